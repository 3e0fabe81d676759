#pragma once

// One node of a page: an element or a text run. Nodes are reference counted: a parent
// holds one reference on each child, every HElement user holds one, and a node dies when
// its count reaches 0. Handles are serial numbers looked up in a registry, so a handle of
// a dead node is refused even when its memory has been reused.

#include "kit/Kit.h"
#include "kit/css/ComputedStyle.h"

#include <cwctype>
#include <memory>
#include <string>
#include <vector>

namespace HtmlKit {

class Document;
struct DeclarationBlock;

enum class NodeKind : std::uint8_t { Element, Text };

struct Attribute {
    std::string name;     // lower-case
    std::wstring value;
};

// Per-node data owned by layout and painting; the DOM only deletes it.
class RenderObject {
public:
    virtual ~RenderObject() = default;
};

// The deepest nesting a document may have; deeper input is refused.
const int MaxTreeDepth = 256;

class Element {
public:
    static Element* NewElement(const std::string& tag);   // count 0
    static Element* NewText(const std::wstring& text);    // count 0

    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    // ---- references and handles ----
    void AddRef();
    void Release();
    unsigned RefCount() const { return m_refs; }
    // References of handle users (UseElement/UnuseElement): a release without a
    // matching use is refused, so a caller can never free a node its parent holds.
    void Use();
    bool Unuse();
    unsigned UseCount() const { return m_uses; }
    HElement Handle() const { return m_handle; }
    static Element* FromHandle(HElement handle);   // null for null or dead handles
    static size_t LiveCount();                     // nodes alive in the process

    // ---- tree ----
    NodeKind Kind() const { return m_kind; }
    bool IsText() const { return m_kind == NodeKind::Text; }
    const std::string& Tag() const { return m_tag; }
    Element* Parent() const { return m_parent; }
    Document* Doc() const { return m_document; }
    const std::vector<Element*>& Nodes() const { return m_children; }   // elements and text
    std::vector<Element*> ChildElements() const;
    Element* FirstChildElement() const;
    Element* PreviousElementSibling() const;
    Element* NextElementSibling() const;
    int ElementIndex() const;   // among the parent's element children, -1 without parent
    int Depth() const;          // 0 for a node without parent
    int SubtreeHeight() const;  // 1 for a leaf
    bool IsAncestorOf(const Element* other) const;

    // Inserts child (detaching it first) at node index (clamped: past the end appends).
    void InsertNode(Element* child, size_t index);
    void AppendNode(Element* child) { InsertNode(child, m_children.size()); }
    // Inserts new nodes (each once, none with a parent, as a parse gives them) at node
    // index as one change: the page hears of it once, however many nodes there are.
    // A node that has a parent goes in as InsertNode puts it.
    void InsertNodes(const std::vector<Element*>& nodes, size_t index);
    // Inserts at an index counted among element children (AppendIndex and beyond append).
    void InsertElementAt(Element* child, size_t elementIndex);
    void Detach();
    void RemoveAllNodes();

    // ---- text ----
    const std::wstring& Data() const { return m_text; }   // a text node's characters
    void SetData(const std::wstring& text);
    std::wstring TextContent() const;                     // all text below, in order
    void SetTextContent(const std::wstring& text);        // replaces every child

    // ---- attributes ----
    const std::vector<Attribute>& Attributes() const { return m_attributes; }
    const std::wstring* GetAttribute(const std::string& name) const;
    void SetAttribute(const std::string& name, const std::wstring& value);
    bool RemoveAttribute(const std::string& name);
    std::wstring Id() const;
    bool HasClass(const std::wstring& name) const;
    // Calls visit(text, at, length) for each name of the "class" attribute (names stand
    // between white space) until it answers true; answers whether one did.
    template <class Visit>
    bool VisitClasses(Visit visit) const
    {
        const std::wstring* classes = GetAttribute("class");
        if (!classes)
            return false;
        const std::wstring& text = *classes;
        size_t at = 0;
        while (at < text.size()) {
            while (at < text.size() && std::iswspace(text[at]))
                ++at;
            size_t end = at;
            while (end < text.size() && !std::iswspace(text[end]))
                ++end;
            if (end > at && visit(text, at, end - at))
                return true;
            at = end;
        }
        return false;
    }

    // Inline style: the "style" attribute merged with SetStyleAttribute's properties.
    const DeclarationBlock* InlineStyle() const { return m_inlineStyle.get(); }
    void SetStyleProperty(const std::string& name, const std::wstring& value);   // empty removes
    void RemoveStyleProperty(const std::string& name);

    // ---- state ----
    unsigned State() const { return m_state; }
    void SetState(unsigned setBits, unsigned clearBits);   // set first, then clear
    bool IsDisabled() const;                               // itself or an ancestor disabled

    // ---- control values ----
    std::wstring ControlValue() const;
    void SetControlValue(const std::wstring& value);

    // ---- style ----
    ComputedStyle style;
    bool styleDirty = true;
    void MarkStyleDirty();       // this node; the cascade then recomputes its subtree
    void MarkSiblingsDirty();    // parent subtree (for :first-child, :nth-child)
    void MarkSelfAndFollowersDirty();   // this node, or its parent when sibling rules are in use

    // Layout and painting data.
    std::unique_ptr<RenderObject> render;

    // Serialization.
    std::wstring OuterHtml() const;
    std::wstring InnerHtml() const;

private:
    Element(NodeKind kind);
    ~Element();
    void SetDocument(Document* document);
    void ParseStyleAttribute();
    void Changed(bool remeasure);

    friend class Document;

    NodeKind m_kind;
    unsigned m_refs = 0;
    unsigned m_uses = 0;
    HElement m_handle = nullptr;
    std::string m_tag;
    std::wstring m_text;
    Element* m_parent = nullptr;
    Document* m_document = nullptr;
    std::vector<Element*> m_children;
    std::vector<Attribute> m_attributes;
    std::shared_ptr<DeclarationBlock> m_inlineStyle;
    std::shared_ptr<DeclarationBlock> m_scriptStyle;   // SetStyleAttribute's properties
    unsigned m_state = 0;
    std::wstring m_value;                              // value of input-like elements
    bool m_hasValue = false;
};

} // namespace HtmlKit
