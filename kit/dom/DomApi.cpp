// The DOM half of the kit's public interface.

#include "kit/Kit.h"

#include "kit/css/Selector.h"
#include "kit/dom/Document.h"
#include "kit/dom/Element.h"

#include <cstring>

namespace HtmlKit {
namespace {

// Only ASCII A–Z are lowered; other bytes, including UTF-8 sequences, pass unchanged, so "DIV"
// becomes "div". Tag, attribute and style names are lowered this way so that they match the
// lowercase names stored on elements.
std::string LowerName(const char* name)
{
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A pre-order, depth-first walk that tests the starting node itself, so a matching root comes
// first. Text nodes are skipped. The recursion depth equals the tree depth, which InsertElement
// and SetElementHtml keep within MaxTreeDepth.
void CollectMatches(Element* element, const std::vector<Selector>& selectors, std::vector<Element*>& out)
{
    if (element->IsText())
        return;
    if (MatchesAny(selectors, element))
        out.push_back(element);
    for (Element* child : element->Nodes())
        CollectMatches(child, selectors, out);
}

// The inserted subtree's deepest node lands at the parent's depth plus the child's height, so the
// test keeps that at most MaxTreeDepth. Example: a parent at depth 3 and a child of height 2 put
// the deepest node at depth 5; the test computes 3 + 1 + 2 = 6, which passes when MaxTreeDepth is
// at least 5. A detached parent's depth is measured from its own root.
bool FitsDepth(const Element* parent, const Element* child)
{
    return parent->Depth() + 1 + child->SubtreeHeight() <= MaxTreeDepth + 1;
}

} // namespace

// All matches are gathered before the first callback runs, so changes the callback makes to the
// tree do not alter the list. A selector that matches nothing still returns StatusOk.
Status SelectElements(HElement root, const char* selector, SelectCallback callback, LPVOID parameter)
{
    Element* element = Element::FromHandle(root);
    if (!element)
        return StatusInvalidHandle;
    if (!selector || !callback)
        return StatusInvalidParameter;
    std::vector<Selector> selectors;
    if (!ParseSelectorList(std::string(selector), selectors))
        return StatusInvalidParameter;
    std::vector<Element*> matches;
    CollectMatches(element, selectors, matches);
    // Held while the callback runs, so that it may change the page.
    for (Element* match : matches)
        match->AddRef();
    // A nonzero return from the callback stops the enumeration; the matches not yet visited are
    // still released below.
    for (Element* match : matches)
        if (callback(match->Handle(), parameter))
            break;
    // This balances the AddRef above. A match the callback detached and no longer holds is deleted
    // here.
    for (Element* match : matches)
        match->Release();
    return StatusOk;
}

// The walk starts at the element itself, which is level 0. A depth of 0 means unlimited; 1 tests
// only the element; 3 tests the element, its parent and its grandparent. No match still returns
// StatusOk, with a null result.
Status SelectParent(HElement handle, const char* selector, UINT depth, HElement* parent)
{
    // Cleared first so that the caller sees null on every failure path.
    if (parent)
        *parent = nullptr;
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    if (!selector || !parent)
        return StatusInvalidParameter;
    std::vector<Selector> selectors;
    if (!ParseSelectorList(std::string(selector), selectors))
        return StatusInvalidParameter;
    UINT level = 0;
    for (Element* at = element; at && (depth == 0 || level < depth); at = at->Parent(), ++level)
        if (MatchesAny(selectors, at)) {
            *parent = at->Handle();
            break;
        }
    return StatusOk;
}

// Use raises both the use count and the reference count, so the node outlives its detachment until
// UnuseElement.
Status UseElement(HElement handle)
{
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    element->Use();
    return StatusOk;
}

Status UnuseElement(HElement handle)
{
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    // Unuse returns false when no Use remains to undo. The reference count is then left unchanged,
    // so an extra call cannot free the node.
    return element->Unuse() ? StatusOk : StatusFailed;
}

// The new element starts detached, with no document, so nothing it refers to is queued until
// InsertElement places it in a page. The caller holds one use, dropped with UnuseElement. A text
// child is added only when the text is non-empty.
Status CreateElement(const char* tag, LPCWSTR text, HElement* out)
{
    if (out)
        *out = nullptr;
    if (!tag || !*tag || !out)
        return StatusInvalidParameter;
    Element* element = Element::NewElement(LowerName(tag));
    element->Use();
    if (text && *text)
        element->AppendNode(Element::NewText(text));
    *out = element->Handle();
    return StatusOk;
}

Status InsertElement(HElement handle, HElement parentHandle, UINT index)
{
    Element* element = Element::FromHandle(handle);
    Element* parent = Element::FromHandle(parentHandle);
    if (!element || !parent)
        return StatusInvalidHandle;
    // These cases would make a cycle or exceed the depth limit. InsertNode would ignore the cycles
    // silently; here they get a status.
    if (parent->IsText() || element == parent || element->IsAncestorOf(parent) || !FitsDepth(parent, element))
        return StatusInvalidParameter;
    // The index counts element children only; an index past the last element appends.
    parent->InsertElementAt(element, index);
    // Runs after insertion so that the subtree already belongs to the document; the files its
    // nodes refer to are queued.
    if (Document* document = parent->Doc())
        document->ContentInserted(element);
    return StatusOk;
}

Status DetachElement(HElement handle)
{
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    // Detaching a node that has no parent does nothing. Otherwise the parent's reference is
    // dropped, so a node that has no use or other reference is deleted and its handle goes stale.
    element->Detach();
    return StatusOk;
}

Status SetElementHtml(HElement handle, const BYTE* utf8, UINT count, UINT placement)
{
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    // Trailing zero bytes are trimmed, so a count that includes the terminator also works.
    // Example: "<b/>" with a count of 5 becomes 4.
    while (utf8 && count && utf8[count - 1] == 0)
        --count;
    if (!utf8 || count == 0 || element->IsText() || placement > HtmlAppend)
        return StatusInvalidParameter;
    std::vector<Element*> nodes;
    Status status = Document::ParseFragment(reinterpret_cast<const char*>(utf8), count, nodes);
    if (status != StatusOk)
        return status;
    // Every node is checked before anything changes. On failure the parsed nodes are released and
    // the element is left untouched.
    bool fits = true;
    for (Element* node : nodes)
        fits = fits && FitsDepth(element, node);
    if (!fits) {
        for (Element* node : nodes)
            node->Release();
        return StatusParseError;
    }
    if (placement == HtmlReplaceContent)
        element->RemoveAllNodes();
    // The size is read after RemoveAllNodes, so replacing inserts at 0. Prepending goes before any
    // existing text nodes as well.
    element->InsertNodes(nodes, placement == HtmlPrepend ? 0 : element->Nodes().size());
    // Called while the parse references still hold the nodes.
    if (Document* document = element->Doc())
        for (Element* node : nodes)
            document->ContentInserted(node);
    // Drops the one reference ParseFragment gave each node; the parent's own reference keeps each
    // inserted node alive.
    for (Element* node : nodes)
        node->Release();
    return StatusOk;
}

Status SetElementText(HElement handle, LPCWSTR text, UINT count)
{
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    if (!text && count)
        return StatusInvalidParameter;
    // The count is in characters and the text need not be zero-terminated. A null text with a
    // count of 0 clears the content.
    element->SetTextContent(text ? std::wstring(text, count) : std::wstring());
    return StatusOk;
}

Status GetElementText(HElement handle, TextReceiver receiver, LPVOID parameter)
{
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    if (!receiver)
        return StatusInvalidParameter;
    // The concatenation of every descendant text node in document order. The buffer is valid only
    // during the receiver call.
    std::wstring text = element->TextContent();
    receiver(text.c_str(), static_cast<UINT>(text.size()), parameter);
    return StatusOk;
}

Status GetElementHtml(HElement handle, bool outer, TextReceiver receiver, LPVOID parameter)
{
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    if (!receiver)
        return StatusInvalidParameter;
    // Outer HTML includes the element's own tag and attributes; inner HTML is only its children.
    // The buffer lives only for the call.
    std::wstring html = outer ? element->OuterHtml() : element->InnerHtml();
    receiver(html.c_str(), static_cast<UINT>(html.size()), parameter);
    return StatusOk;
}

Status GetAttribute(HElement handle, const char* name, LPCWSTR* value)
{
    if (value)
        *value = nullptr;
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    if (!name || !value)
        return StatusInvalidParameter;
    // The pointer refers to the element's attribute storage and stays valid until that attribute
    // changes or the element is freed. A missing attribute gives null with StatusOk.
    if (const std::wstring* found = element->GetAttribute(LowerName(name)))
        *value = found->c_str();
    return StatusOk;
}

Status SetAttribute(HElement handle, const char* name, LPCWSTR value)
{
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    if (!name || !*name || element->IsText())
        return StatusInvalidParameter;
    // A null value removes the attribute; an empty string keeps it with an empty value.
    if (value)
        element->SetAttribute(LowerName(name), value);
    else
        element->RemoveAttribute(LowerName(name));
    return StatusOk;
}

Status SetStyleAttribute(HElement handle, const char* name, LPCWSTR value)
{
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    if (!name || !*name || element->IsText())
        return StatusInvalidParameter;
    // Unlike SetAttribute, an empty string also removes the property.
    if (value && *value)
        element->SetStyleProperty(LowerName(name), value);
    else
        element->RemoveStyleProperty(LowerName(name));
    return StatusOk;
}

Status SetElementState(HElement handle, UINT setBits, UINT clearBits, BOOL update)
{
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    // SetState already reports a change without remeasuring when the bits differ. The update flag
    // sends a further notification, even when nothing changed.
    element->SetState(setBits, clearBits);
    if (update && element->Doc())
        element->Doc()->NodeChanged(element, false);
    return StatusOk;
}

Status GetElementState(HElement handle, UINT* state)
{
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    if (!state)
        return StatusInvalidParameter;
    *state = element->State();
    return StatusOk;
}

Status UpdateElement(HElement handle, BOOL remeasure)
{
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    // A detached element notifies no one, yet still returns StatusOk.
    if (Document* document = element->Doc())
        document->NodeChanged(element, remeasure != FALSE);
    return StatusOk;
}

Status GetControlValue(HElement handle, Value* value)
{
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    if (!value)
        return StatusInvalidParameter;
    std::wstring text = element->ControlValue();
    return ValueSetString(value, text.c_str(), static_cast<UINT>(text.size()), 0);
}

Status SetControlValue(HElement handle, const Value* value)
{
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    if (!value)
        return StatusInvalidParameter;
    std::wstring text;
    switch (value->type) {
    case ValueString: {
        LPCWSTR characters = nullptr;
        UINT count = 0;
        ValueGetString(value, &characters, &count);
        text.assign(characters, count);
        break;
    }
    case ValueInt:
        // Only the low 32 bits are kept, read as signed: a payload of 0xFFFFFFFF becomes "-1".
        text = std::to_wstring(static_cast<int>(static_cast<std::uint32_t>(value->payload)));
        break;
    case ValueBool:
        text = value->payload ? L"true" : L"false";
        break;
    // Undefined and null set an empty value; any type not listed is rejected before the element is
    // touched.
    case ValueUndefined:
    case ValueNull:
        break;
    default:
        return StatusInvalidParameter;
    }
    element->SetControlValue(text);
    return StatusOk;
}

Status GetElementTag(HElement handle, const char** tag)
{
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    if (!tag)
        return StatusInvalidParameter;
    *tag = element->Tag().c_str();
    return StatusOk;
}

Status GetParentElement(HElement handle, HElement* parent)
{
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    if (!parent)
        return StatusInvalidParameter;
    *parent = element->Parent() ? element->Parent()->Handle() : nullptr;
    return StatusOk;
}

Status GetChildCount(HElement handle, UINT* count)
{
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    if (!count)
        return StatusInvalidParameter;
    *count = static_cast<UINT>(element->ChildElements().size());
    return StatusOk;
}

Status GetChild(HElement handle, UINT index, HElement* child)
{
    if (child)
        *child = nullptr;
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    if (!child)
        return StatusInvalidParameter;
    std::vector<Element*> children = element->ChildElements();
    // Past the last element child, StatusNotFound is returned and the result stays null.
    if (index >= children.size())
        return StatusNotFound;
    *child = children[index]->Handle();
    return StatusOk;
}

Status GetElementIndex(HElement handle, UINT* index)
{
    Element* element = Element::FromHandle(handle);
    if (!element)
        return StatusInvalidHandle;
    if (!index)
        return StatusInvalidParameter;
    int at = element->ElementIndex();
    *index = at < 0 ? 0 : static_cast<UINT>(at);
    return StatusOk;
}

} // namespace HtmlKit
