/*
 * Implements the node that serves as both element and text node, and maps the public handles back
 * to live nodes. Each node registers itself with a process-wide registry on construction and
 * leaves it on destruction, so a handle for a freed node resolves to null. Lifetime follows a
 * reference count: the parent holds one reference per child, and Use adds a further reference on
 * behalf of the caller. Tree, attribute, style, state and value edits each mark styles dirty and
 * call Changed, which reports to the owning Document through NodeChanged. Nodes without a document
 * report nothing.
 */
#include "kit/dom/Element.h"

#include "kit/css/StyleSheet.h"
#include "kit/dom/Document.h"
#include "kit/dom/Controls.h"
#include "kit/dom/HtmlText.h"

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <mutex>

namespace HtmlKit {
namespace {

// Live nodes by handle serial (the handle divided by 4). Serials are never used twice; they
// are filed in pages of consecutive serials, and a page goes once its last node has died.
// Pages of different threads share it, hence the lock.
class Registry {
public:
    // Held by every caller of Add, Remove, Find and Live; the Element methods below take it for
    // each call.
    std::mutex lock;

    // Handles grow by 4, so their low two bits are always zero, and the first handle is 4 (serial
    // 1); a handle of 0 is never issued. Example: the 4097th node gets serial 4097, which is page
    // 1, slot 1. A page freed while serials in its range remain unissued is recreated at the next
    // Add.
    std::uintptr_t Add(Element* node)
    {
        next += 4;
        const std::uintptr_t serial = next / 4;
        const size_t page = static_cast<size_t>(serial / PageSize);
        if (pages.size() <= page)
            pages.resize(page + 1);
        if (!pages[page])
            pages[page].reset(new Page());
        pages[page]->slots[serial % PageSize] = node;
        ++pages[page]->live;
        ++live;
        return next;
    }

    // Unknown, malformed or already removed handles are ignored. The pages vector never shrinks;
    // only the page it points to is freed.
    void Remove(std::uintptr_t handle)
    {
        Page* page = PageOf(handle);
        if (!page || !page->slots[handle / 4 % PageSize])
            return;
        page->slots[handle / 4 % PageSize] = nullptr;
        --live;
        if (--page->live == 0)
            pages[static_cast<size_t>(handle / 4 / PageSize)].reset();
    }

    // Handles that are not multiples of 4, and handles whose page is gone, give null. Because
    // serials are never reissued, a dead node's slot stays null rather than pointing at a newer
    // node.
    Element* Find(std::uintptr_t handle) const
    {
        const Page* page = handle % 4 == 0 ? PageOf(handle) : nullptr;
        return page ? page->slots[handle / 4 % PageSize] : nullptr;
    }

    size_t Live() const { return live; }

private:
    static const std::uintptr_t PageSize = 4096;
    struct Page {
        Element* slots[PageSize] = {};
        size_t live = 0;
    };

    // The page index is serial / PageSize; pages beyond the vector give null.
    Page* PageOf(std::uintptr_t handle) const
    {
        const std::uintptr_t page = handle / 4 / PageSize;
        return page < pages.size() ? pages[static_cast<size_t>(page)].get() : nullptr;
    }

    std::vector<std::unique_ptr<Page>> pages;
    std::uintptr_t next = 0;
    size_t live = 0;
};

Registry& TheRegistry()
{
    static Registry* registry = new Registry();   // never destroyed: nodes may outlive statics
    return *registry;
}

} // namespace

// The handle is the registry's value cast to the handle type, not the node's address.
Element::Element(NodeKind kind)
    : m_kind(kind)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    m_handle = reinterpret_cast<HElement>(registry.Add(this));
}

// After this, FromHandle on the old handle returns null.
Element::~Element()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.Remove(reinterpret_cast<std::uintptr_t>(m_handle));
}

// Only ASCII A–Z are lowered, matching LowerName in the public interface, so tag comparisons
// against "input", "select" and "option" work.
Element* Element::NewElement(const std::string& tag)
{
    Element* element = new Element(NodeKind::Element);
    element->m_tag = tag;
    std::transform(element->m_tag.begin(), element->m_tag.end(), element->m_tag.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return element;
}

Element* Element::NewText(const std::wstring& text)
{
    Element* node = new Element(NodeKind::Text);
    node->m_text = text;
    return node;
}

// Null is returned for a zero handle, a handle never issued, and one whose node has been deleted.
Element* Element::FromHandle(HElement handle)
{
    if (!handle)
        return nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.Find(reinterpret_cast<std::uintptr_t>(handle));
}

size_t Element::LiveCount()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.Live();
}

void Element::AddRef()
{
    ++m_refs;
}

// Uses are counted apart from references so that Unuse can refuse to drop more than Use added.
void Element::Use()
{
    ++m_uses;
    AddRef();
}

bool Element::Unuse()
{
    if (m_uses == 0)
        return false;
    --m_uses;
    Release();
    return true;
}

// A count already at zero is left alone. When the count reaches zero, each child loses the
// reference its parent held. A child that keeps another reference (a Use, for example) survives as
// a detached root with no document; its own children keep their parent links.
void Element::Release()
{
    if (m_refs == 0 || --m_refs != 0)
        return;
    // Iterative, so that a long chain of nodes cannot exhaust the stack.
    std::vector<Element*> dying{ this };
    while (!dying.empty()) {
        Element* node = dying.back();
        dying.pop_back();
        for (Element* child : node->m_children) {
            child->m_parent = nullptr;
            child->m_document = nullptr;
            if (--child->m_refs == 0)
                dying.push_back(child);
        }
        node->m_children.clear();
        delete node;
    }
}

std::vector<Element*> Element::ChildElements() const
{
    std::vector<Element*> result;
    for (Element* child : m_children)
        if (!child->IsText())
            result.push_back(child);
    return result;
}

Element* Element::FirstChildElement() const
{
    for (Element* child : m_children)
        if (!child->IsText())
            return child;
    return nullptr;
}

// A linear search of the parent's children; text siblings are skipped.
Element* Element::PreviousElementSibling() const
{
    if (!m_parent)
        return nullptr;
    const auto& siblings = m_parent->m_children;
    auto at = std::find(siblings.begin(), siblings.end(), this);
    while (at != siblings.begin()) {
        --at;
        if (!(*at)->IsText())
            return *at;
    }
    return nullptr;
}

Element* Element::NextElementSibling() const
{
    if (!m_parent)
        return nullptr;
    const auto& siblings = m_parent->m_children;
    auto at = std::find(siblings.begin(), siblings.end(), this);
    for (++at; at < siblings.end(); ++at)
        if (!(*at)->IsText())
            return *at;
    return nullptr;
}

// Only element siblings before this node are counted, so a text node gets the index of the next
// element. Example: in [text, div, text(this)], the result is 1. It is -1 when there is no parent.
int Element::ElementIndex() const
{
    if (!m_parent)
        return -1;
    int index = 0;
    for (Element* sibling : m_parent->m_children) {
        if (sibling == this)
            return index;
        if (!sibling->IsText())
            ++index;
    }
    return -1;
}

// Counts the edges up to the root, so a root has depth 0.
int Element::Depth() const
{
    int depth = 0;
    for (const Element* at = m_parent; at; at = at->m_parent)
        ++depth;
    return depth;
}

// A leaf has height 1; a node with one child level has height 2. The computation is recursive.
int Element::SubtreeHeight() const
{
    int height = 1;
    for (const Element* child : m_children)
        height = std::max(height, child->SubtreeHeight() + 1);
    return height;
}

// Strict: a node is not its own ancestor, and a null other gives false.
bool Element::IsAncestorOf(const Element* other) const
{
    for (const Element* at = other ? other->m_parent : nullptr; at; at = at->m_parent)
        if (at == this)
            return true;
    return false;
}

// Applied to the whole subtree, and each node is marked dirty because its computed style belonged
// to the old document.
void Element::SetDocument(Document* document)
{
    m_document = document;
    styleDirty = true;
    for (Element* child : m_children)
        child->SetDocument(document);
}

// Invalid insertions (null, self, an ancestor, or into a text node) are ignored silently. The
// AddRef must precede Detach, because Detach releases the old parent's reference and could
// otherwise delete the child. When moving within the same parent, the index is clamped after
// removal. Example: for [a, b, c], moving a to index 2 gives [b, c, a].
void Element::InsertNode(Element* child, size_t index)
{
    if (!child || child == this || child->IsAncestorOf(this) || IsText())
        return;
    child->AddRef();   // keeps it alive while it moves
    child->Detach();
    index = std::min(index, m_children.size());
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), child);
    child->m_parent = this;   // the reference taken above becomes the parent's
    child->SetDocument(m_document);
    MarkSiblingsDirty();
    Changed(true);
}

// The batch path runs only when every node is non-null and parentless. Otherwise each node goes
// through InsertNode, and the index advances only when a node was actually inserted, so skipped
// nodes leave no gaps. The batch path reports a single Changed for all nodes.
void Element::InsertNodes(const std::vector<Element*>& nodes, size_t index)
{
    if (IsText())
        return;
    const bool allNew = std::all_of(nodes.begin(), nodes.end(), [](const Element* n) { return n && !n->m_parent; });
    if (!allNew) {
        for (Element* child : nodes) {
            const size_t before = m_children.size();
            InsertNode(child, index);
            index += m_children.size() > before ? 1 : 0;
        }
        return;
    }
    std::vector<Element*> taken;
    taken.reserve(nodes.size());
    for (Element* child : nodes) {
        // A root above this node, or a node already taken, is left out.
        if (child == this || child->m_parent || child->IsAncestorOf(this))
            continue;
        child->AddRef();   // the parent's reference
        child->m_parent = this;
        child->SetDocument(m_document);
        taken.push_back(child);
    }
    if (taken.empty())
        return;
    index = std::min(index, m_children.size());
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), taken.begin(), taken.end());
    MarkSiblingsDirty();
    Changed(true);
}

// Converts an element index into a node index: the new node goes just before the elementIndex-th
// element child, after any text in front of it. Example: for [text, div, text, p] with index 1,
// the node index is 3, which is before p. Past the last element, the node is appended.
void Element::InsertElementAt(Element* child, size_t elementIndex)
{
    size_t nodeIndex = m_children.size();
    size_t seen = 0;
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i]->IsText())
            continue;
        if (seen == elementIndex) {
            nodeIndex = i;
            break;
        }
        ++seen;
    }
    InsertNode(child, nodeIndex);
}

// The parent is notified first, while the node is still listed. Release comes last because it may
// delete this node, so nothing may touch members after it.
void Element::Detach()
{
    Element* parent = m_parent;
    if (!parent)
        return;
    parent->Changed(true);
    auto& siblings = parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
    SetDocument(nullptr);
    parent->MarkSiblingsDirty();
    Release();   // the parent's reference
}

// Swapping first leaves m_children empty before any child is released, since a release may delete
// the child.
void Element::RemoveAllNodes()
{
    if (m_children.empty())
        return;
    std::vector<Element*> children;
    children.swap(m_children);
    for (Element* child : children) {
        child->m_parent = nullptr;
        child->SetDocument(nullptr);
        child->Release();
    }
    MarkStyleDirty();
    Changed(true);
}

// Only the parent is notified, because a text node's content is laid out as part of its parent.
void Element::SetData(const std::wstring& text)
{
    m_text = text;
    if (m_parent)
        m_parent->Changed(true);
}

std::wstring Element::TextContent() const
{
    if (IsText())
        return m_text;
    std::wstring text;
    for (const Element* child : m_children)
        text += child->TextContent();
    return text;
}

// On an element, every child is replaced by a single text node, or by none when the text is empty.
void Element::SetTextContent(const std::wstring& text)
{
    if (IsText()) {
        SetData(text);
        return;
    }
    RemoveAllNodes();
    if (!text.empty())
        AppendNode(NewText(text));
    Changed(true);
}

// An exact, case-sensitive linear search; the public callers lowercase names before the lookup.
const std::wstring* Element::GetAttribute(const std::string& name) const
{
    for (const Attribute& attribute : m_attributes)
        if (attribute.name == name)
            return &attribute.value;
    return nullptr;
}

// Attributes keep their insertion order, with new ones appended, and OuterHtml writes them in that
// order. Setting "value" on an input or option discards any value set through SetControlValue, so
// the attribute is shown again.
void Element::SetAttribute(const std::string& name, const std::wstring& value)
{
    auto found = std::find_if(m_attributes.begin(), m_attributes.end(),
                              [&](const Attribute& a) { return a.name == name; });
    if (found != m_attributes.end())
        found->value = value;
    else
        m_attributes.push_back({ name, value });
    if (name == "style")
        ParseStyleAttribute();
    if (name == "value" && (m_tag == "input" || m_tag == "option"))
        m_hasValue = false;
    MarkSelfAndFollowersDirty();
    Changed(true);
}

// When the attribute is absent, false is returned and nothing is marked or notified.
bool Element::RemoveAttribute(const std::string& name)
{
    auto found = std::find_if(m_attributes.begin(), m_attributes.end(),
                              [&](const Attribute& a) { return a.name == name; });
    if (found == m_attributes.end())
        return false;
    m_attributes.erase(found);
    if (name == "style")
        ParseStyleAttribute();
    MarkSelfAndFollowersDirty();
    Changed(true);
    return true;
}

std::wstring Element::Id() const
{
    const std::wstring* id = GetAttribute("id");
    return id ? *id : std::wstring();
}

// Each class token is compared by length and then by characters, case-sensitively. An empty name
// never matches.
bool Element::HasClass(const std::wstring& name) const
{
    return !name.empty() && VisitClasses([&name](const std::wstring& text, size_t at, size_t length) {
        return length == name.size() && text.compare(at, length, name) == 0;
    });
}

// The inline style is built from the style attribute's declarations, with the script-set
// declarations applied over them, so a script value wins for the same property. The document's
// base URL is passed, or "/" when the node is detached.
void Element::ParseStyleAttribute()
{
    const std::wstring* style = GetAttribute("style");
    if (style && !style->empty())
        m_inlineStyle = std::make_shared<DeclarationBlock>(ParseDeclarations(*style, m_document ? m_document->BaseUrl() : L"/"));
    else
        m_inlineStyle.reset();
    if (m_scriptStyle) {
        if (!m_inlineStyle)
            m_inlineStyle = std::make_shared<DeclarationBlock>();
        for (const Declaration& d : m_scriptStyle->declarations)
            m_inlineStyle->Set(d);
    }
}

// The property is parsed as "name:value", so a name that yields several declarations stores each
// of them in the script layer.
void Element::SetStyleProperty(const std::string& name, const std::wstring& value)
{
    if (value.empty()) {
        RemoveStyleProperty(name);
        return;
    }
    if (!m_scriptStyle)
        m_scriptStyle = std::make_shared<DeclarationBlock>();
    DeclarationBlock parsed = ParseDeclarations(std::wstring(name.begin(), name.end()) + L":" + value);
    for (const Declaration& d : parsed.declarations)
        m_scriptStyle->Set(d);
    ParseStyleAttribute();
    MarkStyleDirty();
    Changed(true);
}

// "name:inherit" is parsed only to learn which properties the name yields. Those properties are
// removed from the script layer; declarations from the style attribute remain.
void Element::RemoveStyleProperty(const std::string& name)
{
    if (!m_scriptStyle)
        return;
    DeclarationBlock parsed = ParseDeclarations(std::wstring(name.begin(), name.end()) + L":inherit");
    for (const Declaration& d : parsed.declarations)
        m_scriptStyle->Remove(d.property);
    ParseStyleAttribute();
    MarkStyleDirty();
    Changed(true);
}

// Clearing is applied after setting, so a bit in both masks ends up cleared. Nothing is marked or
// notified when the state is unchanged. A state change does not request remeasuring.
void Element::SetState(unsigned setBits, unsigned clearBits)
{
    unsigned before = m_state;
    m_state |= setBits;
    m_state &= ~clearBits;
    if (m_state != before) {
        MarkSelfAndFollowersDirty();
        Changed(false);
    }
}

// Disabled when this node or any ancestor has StateDisabled set.
bool Element::IsDisabled() const
{
    for (const Element* at = this; at; at = at->m_parent)
        if (at->m_state & StateDisabled)
            return true;
    return false;
}

// For a select, the value of its selected option, or empty when none is selected. For an input,
// the script-set value if one exists, otherwise the value attribute. For an option, OptionValue.
// For anything else, the text content.
std::wstring Element::ControlValue() const
{
    if (m_tag == "select") {
        const Element* option = SelectedOption(this);
        return option ? OptionValue(option) : std::wstring();
    }
    if (m_tag == "input") {
        if (m_hasValue)
            return m_value;
        const std::wstring* value = GetAttribute("value");
        return value ? *value : std::wstring();
    }
    if (m_tag == "option")
        return OptionValue(this);
    return TextContent();
}

// For a select with no option of that value, nothing changes. For an input, the value is stored
// apart from the attribute, which stays unchanged.
void Element::SetControlValue(const std::wstring& value)
{
    if (m_tag == "select") {
        for (Element* option : Options(this))
            if (OptionValue(option) == value) {
                ChooseOption(this, option);
                return;
            }
        return;
    }
    if (m_tag == "input") {
        m_value = value;
        m_hasValue = true;
        Changed(true);
        return;
    }
    SetTextContent(value);
}

void Element::MarkStyleDirty()
{
    // The cascade recomputes the whole subtree of a dirty node, so one mark is enough.
    styleDirty = true;
    if (m_document)
        m_document->m_stylesDirty = true;
}

// Marks this parent, whose restyle covers all of its children, so every sibling is restyled. Text
// nodes carry no style to mark.
void Element::MarkSiblingsDirty()
{
    if (IsText())
        return;
    MarkStyleDirty();
}

// When sibling rules are in use, the parent is marked so that later siblings, whose matching may
// depend on this node, are restyled too.
void Element::MarkSelfAndFollowersDirty()
{
    if (m_parent && m_document && m_document->SiblingRulesInUse())
        m_parent->MarkStyleDirty();
    else
        MarkStyleDirty();
}

// Detached nodes notify no one.
void Element::Changed(bool remeasure)
{
    if (m_document)
        m_document->NodeChanged(this, remeasure);
}

// Childless elements are written self-closing, for example <img src="a" />. Attribute values are
// always double-quoted and escaped with the attribute flag set; text is escaped without it.
std::wstring Element::OuterHtml() const
{
    if (IsText())
        return EscapeHtml(m_text, false);
    std::wstring html = L"<" + std::wstring(m_tag.begin(), m_tag.end());
    for (const Attribute& attribute : m_attributes)
        html += L" " + std::wstring(attribute.name.begin(), attribute.name.end()) + L"=\""
                + EscapeHtml(attribute.value, true) + L"\"";
    if (m_children.empty())
        return html + L" />";
    return html + L">" + InnerHtml() + L"</" + std::wstring(m_tag.begin(), m_tag.end()) + L">";
}

// The children's outer HTML concatenated in node order, text nodes included.
std::wstring Element::InnerHtml() const
{
    std::wstring html;
    for (const Element* child : m_children)
        html += child->OuterHtml();
    return html;
}

} // namespace HtmlKit
