/*
 * Builds a page's element tree from markup through pugixml, tracks the style sheets and other
 * resources the page refers to, and computes styles over the tree. LoadHtml and ParseFragment
 * preprocess the text, parse it as XML and convert the nodes into Elements under a temporary
 * holder. ContentInserted then walks new content to register <style>, stylesheet <link> and <img>
 * elements. Sheets live in ordered slots: a linked sheet's slot stays empty until ProvideData
 * supplies its bytes, and each change rebuilds the flat sheet list and marks styles dirty.
 * ComputeStyles later runs the cascade over dirty elements, letting alike siblings share one
 * computed style.
 */
#include "kit/dom/Document.h"

#include "kit/css/Cascade.h"
#include "kit/css/StyleSheet.h"
#include "kit/css/Tokenizer.h"
#include "kit/dom/HtmlText.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cwctype>

namespace HtmlKit {
namespace {

// ASCII letters are lower-cased and each non-ASCII character becomes '_', so "DIV" gives "div" and
// comparisons such as Tag() == "body" match regardless of source case.
std::string NarrowName(const wchar_t* name)
{
    std::string out;
    for (const wchar_t* c = name; *c; ++c)
        out += static_cast<char>(*c < 0x80 ? std::towlower(*c) : '_');
    return out;
}

// Returns true only for whitespace-only text that contains a line break. "\n  " is dropped, but a
// lone " " between inline elements is kept, and "" returns false.
bool IsFormattingSpace(const wchar_t* text)
{
    bool newline = false;
    for (const wchar_t* c = text; *c; ++c) {
        if (*c == L'\n' || *c == L'\r')
            newline = true;
        else if (!std::iswspace(*c))
            return false;
    }
    return newline;
}

// Converts a pugixml subtree; false when it nests deeper than allowed.
bool Convert(const pugi::xml_node& source, Element* parent, int depth)
{
    // Depth starts at 1 for the holder's children. It is checked before anything at this level is
    // appended; a false result makes both callers release the whole holder.
    if (depth > MaxTreeDepth)
        return false;
    for (pugi::xml_node node = source.first_child(); node; node = node.next_sibling()) {
        switch (node.type()) {
        case pugi::node_element: {
            // The element is attached before its attributes and children are converted, so on a
            // depth failure it is still owned by the partial tree that goes with the holder.
            Element* element = Element::NewElement(NarrowName(node.name()));
            parent->AppendNode(element);
            for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute())
                element->SetAttribute(NarrowName(attribute.name()), attribute.value());
            if (!Convert(node, element, depth + 1))
                return false;
            break;
        }
        // CDATA is always kept as text; only pcdata is tested for formatting whitespace.
        case pugi::node_pcdata:
        case pugi::node_cdata:
            // Line breaks with indentation only are source formatting, not content.
            if (node.type() == pugi::node_pcdata && IsFormattingSpace(node.value()))
                break;
            parent->AppendNode(Element::NewText(node.value()));
            break;
        default:
            break;
        }
    }
    return true;
}

// A '<' counts as a tag start only when followed by a letter, '/', '!', '?' or '_'; any other '<'
// becomes "&lt;". "a < b" turns into "a &lt; b", while "a<b" is left alone. A final '<' sees a
// space and is escaped.
std::string EscapeStrayLessThan(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        char next = i + 1 < bytes.size() ? bytes[i + 1] : ' ';
        bool tag = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next == '/' || next == '!' || next == '?' || next == '_';
        if (bytes[i] == '<' && !tag)
            out += "&lt;";
        else
            out += bytes[i];
    }
    return out;
}

// parse_ws_pcdata keeps whitespace-only text nodes, so IsFormattingSpace decides which ones to
// drop rather than pugixml.
const unsigned ParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

std::wstring DescribeParseError(const pugi::xml_parse_result& result)
{
    return std::wstring(L"malformed page at byte ") + std::to_wstring(result.offset) + L": "
           + Utf8ToWide(result.description(), std::char_traits<char>::length(result.description()));
}

std::wstring SheetText(const std::vector<std::uint8_t>& data)
{
    // A UTF-8 byte order mark is skipped so it does not become the sheet's first character.
    size_t skip = data.size() >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF ? 3 : 0;
    return Utf8ToWide(reinterpret_cast<const char*>(data.data()) + skip, data.size() - skip);
}

} // namespace

Document::Document() = default;

Document::~Document()
{
    Clear();
}

// m_root is reset and its document link cut before the reference is dropped, so the document never
// points at a released tree. m_baseUrl, m_media and the host survive; everything else loaded is
// reset.
void Document::Clear()
{
    if (m_root) {
        m_root->SetDocument(nullptr);
        Element* root = m_root;
        m_root = nullptr;
        root->Release();
    }
    m_slots.clear();
    m_sheets.clear();
    m_fontFaces.clear();
    m_pending.clear();
    m_requested.clear();
    m_resources.clear();
    m_loadError.clear();
    m_stylesDirty = true;
}

Status Document::LoadHtml(const char* utf8, size_t size, const std::wstring& baseUrl)
{
    Clear();
    // The base is normalized through ResolveUrl from "/", so a base with a scheme or a leading
    // "//" resolves to empty and falls back to "/".
    m_baseUrl = baseUrl.empty() ? L"/" : ResolveUrl(L"/", baseUrl);
    if (m_baseUrl.empty())
        m_baseUrl = L"/";
    if (!utf8 || size == 0) {
        m_loadError = L"empty page";
        return StatusParseError;
    }
    std::string bytes = ReplaceNamedEntities(utf8, size);
    pugi::xml_document xml;
    pugi::xml_parse_result result = xml.load_buffer(bytes.data(), bytes.size(), ParseOptions, pugi::encoding_utf8);
    if (!result) {
        m_loadError = DescribeParseError(result);
        return StatusParseError;
    }
    // Exactly one top-level element is required; other top-level nodes, such as comments, are not
    // counted.
    int roots = 0;
    for (pugi::xml_node node = xml.first_child(); node; node = node.next_sibling())
        roots += node.type() == pugi::node_element ? 1 : 0;
    if (roots != 1) {
        m_loadError = roots ? L"page has more than one root element" : L"page has no element";
        return StatusParseError;
    }
    // The tree is built under a holder so that a failed conversion is undone by a single Release.
    Element* holder = Element::NewElement("#document");
    holder->AddRef();
    bool ok = Convert(xml, holder, 1);
    Element* root = holder->FirstChildElement();
    if (!ok || !root) {
        holder->Release();
        m_loadError = ok ? L"page has no element" : L"page nests too deeply";
        return StatusParseError;
    }
    // The root takes its own reference before the holder goes, so it survives as a detached tree.
    root->AddRef();
    holder->Release();   // root's parent reference goes with the holder
    m_root = root;
    m_root->SetDocument(this);
    // This registers the page's sheets and requests its resources before any styles are computed.
    ContentInserted(m_root);
    m_stylesDirty = true;
    return StatusOk;
}

Status Document::ParseFragment(const char* utf8, size_t size, std::vector<Element*>& nodes)
{
    if (!utf8 || size == 0)
        return StatusInvalidParameter;
    std::string bytes = CloseVoidElements(ReplaceNamedEntities(utf8, size));
    pugi::xml_document xml;
    // parse_fragment allows several top-level nodes and bare text. The stray-'<' escape is tried
    // only after a failure, and if escaping changes nothing, a retry would fail the same way.
    pugi::xml_parse_result result = xml.load_buffer(bytes.data(), bytes.size(), ParseOptions | pugi::parse_fragment, pugi::encoding_utf8);
    if (!result) {
        // Text written in unescaped ("a < b") gets one more chance with its stray '<' escaped.
        std::string escaped = EscapeStrayLessThan(bytes);
        if (escaped == bytes)
            return StatusParseError;
        xml.reset();
        result = xml.load_buffer(escaped.data(), escaped.size(), ParseOptions | pugi::parse_fragment, pugi::encoding_utf8);
        if (!result)
            return StatusParseError;
    }
    Element* holder = Element::NewElement("#fragment");
    holder->AddRef();
    if (!Convert(xml, holder, 1)) {
        holder->Release();
        return StatusParseError;
    }
    // Each top-level node gets a reference for the caller before the holder is released. Results
    // are appended to nodes without clearing it first.
    for (Element* node : holder->Nodes()) {
        node->AddRef();
        nodes.push_back(node);
    }
    holder->Release();   // nodes are detached now, each with the caller's reference
    return StatusOk;
}

// The root itself may be the body. Otherwise only its direct children are searched, so a body
// nested deeper is not found.
Element* Document::Body() const
{
    if (!m_root)
        return nullptr;
    if (m_root->Tag() == "body")
        return m_root;
    for (Element* child : m_root->Nodes())
        if (child->Tag() == "body")
            return child;
    return nullptr;
}

Element* Document::Head() const
{
    if (!m_root)
        return nullptr;
    for (Element* child : m_root->Nodes())
        if (child->Tag() == "head")
            return child;
    return nullptr;
}

// Only a direct <title> child of head is used; the first one wins and its text is trimmed.
std::wstring Document::Title() const
{
    if (Element* head = Head())
        for (Element* child : head->Nodes())
            if (child->Tag() == "title")
                return Trim(child->TextContent());
    return std::wstring();
}

// Returns a rooted, normalized path, or empty when the reference is refused. A colon before the
// first slash counts as a scheme, and a leading "//" is refused too. Query and fragment are cut
// off. A relative reference joins the base's directory: base "/css/a.css" with "../img/b.png"
// becomes "/css/../img/b.png", then "/img/b.png". ".." at the root is ignored, so "/../../x" gives
// "/x". A trailing slash is kept, and "/" or "/." resolves to empty.
std::wstring Document::ResolveUrl(const std::wstring& base, const std::wstring& reference)
{
    std::wstring ref = Trim(reference);
    if (ref.empty())
        return std::wstring();
    std::replace(ref.begin(), ref.end(), L'\\', L'/');
    // A scheme ("http:", "file:", "c:") is never followed: pages see only their own root.
    size_t colon = ref.find(L':');
    size_t slash = ref.find(L'/');
    if (colon != std::wstring::npos && (slash == std::wstring::npos || colon < slash))
        return std::wstring();
    if (ref.compare(0, 2, L"//") == 0)
        return std::wstring();
    size_t cut = ref.find_first_of(L"?#");
    if (cut != std::wstring::npos)
        ref = ref.substr(0, cut);
    if (ref.empty())
        return std::wstring();
    std::wstring path;
    if (ref[0] == L'/') {
        path = ref;
    } else {
        std::wstring b = base.empty() ? L"/" : base;
        std::replace(b.begin(), b.end(), L'\\', L'/');
        size_t last = b.rfind(L'/');
        path = (last == std::wstring::npos ? L"/" : b.substr(0, last + 1)) + ref;
        if (path[0] != L'/')
            path = L"/" + path;
    }
    std::vector<std::wstring> segments;
    size_t at = 1;
    while (at <= path.size()) {
        size_t end = path.find(L'/', at);
        if (end == std::wstring::npos)
            end = path.size();
        std::wstring segment = path.substr(at, end - at);
        if (segment == L"..") {
            if (!segments.empty())
                segments.pop_back();   // never above the root
        } else if (!segment.empty() && segment != L".") {
            segments.push_back(segment);
        }
        at = end + 1;
    }
    std::wstring resolved;
    for (const std::wstring& segment : segments)
        resolved += L"/" + segment;
    if (resolved.empty())
        return std::wstring();
    bool directory = path.back() == L'/';
    return directory ? resolved + L"/" : resolved;
}

// Each URL is queued once until Clear; a repeat is ignored even when its type differs.
void Document::Request(const std::wstring& url, ResourceType type)
{
    if (url.empty() || m_requested.count(url))
        return;
    m_requested[url] = type;
    m_pending.push_back({ url, type });
}

// The queue is handed over and left empty; the URLs stay in m_requested, so they are never queued
// again.
std::vector<ResourceRequest> Document::TakePendingRequests()
{
    std::vector<ResourceRequest> pending;
    pending.swap(m_pending);
    return pending;
}

bool Document::IsRequested(const std::wstring& url) const
{
    return m_requested.count(url) != 0;
}

// Settled means nothing is waiting to be taken and ProvideData has been called for every requested
// URL, even with no data.
bool Document::AllResourcesSettled() const
{
    if (!m_pending.empty())
        return false;
    for (const auto& request : m_requested)
        if (!m_resources.count(request.first))
            return false;
    return true;
}

// A resource provided with no bytes reads the same as one never provided: null.
const std::vector<std::uint8_t>* Document::ResourceData(const std::wstring& url) const
{
    auto found = m_resources.find(url);
    if (found == m_resources.end() || found->second.empty())
        return nullptr;
    return &found->second;
}

// Null or empty data is stored as an empty entry, which still settles the URL. Only the first slot
// waiting on this URL is filled; its sheet is parsed with the URL as its base, so its own
// references resolve against the sheet's location.
void Document::ProvideData(const std::wstring& url, const std::uint8_t* data, size_t size)
{
    std::vector<std::uint8_t>& stored = m_resources[url];
    if (data && size)
        stored.assign(data, data + size);
    else
        stored.clear();
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].url != url || m_slots[i].sheet)
            continue;
        // Empty data yields an empty sheet, so the slot counts as filled and is not parsed again.
        m_slots[i].sheet = StyleSheet::Parse(stored.empty() ? std::wstring() : SheetText(stored), url);
        SheetResources(i);
        RebuildSheets();
        MarkStylesDirty();
        break;
    }
    if (m_host)
        m_host->Invalidate(m_root, true);
}

// Walks the inserted subtree depth-first. A <style> is parsed at once against the page base. A
// stylesheet <link> reserves its slot now, so sheet order follows document order even though the
// data arrives later. Rel must equal "stylesheet" as a whole, ignoring case, and an href that
// resolves to empty gets no slot.
void Document::ContentInserted(Element* element)
{
    if (!element || element->IsText())
        return;
    const std::string& tag = element->Tag();
    if (tag == "style") {
        m_slots.push_back({ std::wstring(), StyleSheet::Parse(element->TextContent(), m_baseUrl) });
        SheetResources(m_slots.size() - 1);
        RebuildSheets();
        MarkStylesDirty();
    } else if (tag == "link") {
        const std::wstring* rel = element->GetAttribute("rel");
        const std::wstring* href = element->GetAttribute("href");
        if (rel && href && EqualsNoCase(Trim(*rel), L"stylesheet")) {
            std::wstring url = ResolveUrl(m_baseUrl, *href);
            if (!url.empty()) {
                m_slots.push_back({ url, nullptr });
                Request(url, ResourceStyle);
            }
        }
    } else if (tag == "img") {
        if (const std::wstring* src = element->GetAttribute("src"))
            Request(ResolveUrl(m_baseUrl, *src), ResourceImage);
    }
    for (Element* child : element->Nodes())
        ContentInserted(child);
}

// The shared_ptr is copied because inserting import slots shifts m_slots. Imports take slots just
// before the importing sheet, in source order; an import already requested anywhere gets no new
// slot. Each font face requests only its first URL.
void Document::SheetResources(size_t slot)
{
    std::shared_ptr<StyleSheet> sheet = m_slots[slot].sheet;
    if (!sheet)
        return;
    // Imported sheets go before the one that imports them.
    size_t insertAt = slot;
    for (const std::wstring& url : sheet->Imports()) {
        if (m_requested.count(url))
            continue;
        m_slots.insert(m_slots.begin() + static_cast<std::ptrdiff_t>(insertAt++), SheetSlot{ url, nullptr });
        Request(url, ResourceStyle);
    }
    for (const FontFaceRule& face : sheet->FontFaces()) {
        FontFace font;
        font.family = face.family;
        font.url = face.urls.front();
        font.weight = face.weight;
        font.style = face.italic ? FontStyle::Italic : FontStyle::Normal;
        m_fontFaces.push_back(font);
        Request(font.url, ResourceFont);
    }
    for (const std::wstring& url : sheet->ImageUrls())
        Request(url, ResourceImage);
}

// m_sheets holds the sheets in slot order, skipping slots still waiting for data.
void Document::RebuildSheets()
{
    m_sheets.clear();
    for (const SheetSlot& slot : m_slots)
        if (slot.sheet)
            m_sheets.push_back(slot.sheet);
}

// An empty baseUrl falls back to the page base. The sheet goes after every existing slot,
// including links still loading.
void Document::AddStyleSheet(const std::wstring& text, const std::wstring& baseUrl)
{
    m_slots.push_back({ std::wstring(), StyleSheet::Parse(text, baseUrl.empty() ? m_baseUrl : baseUrl) });
    SheetResources(m_slots.size() - 1);
    RebuildSheets();
    MarkStylesDirty();
}

// m_media is passed to the rule index and the style context, so any change dirties every element's
// style.
void Document::SetMediaVariable(const std::wstring& name, const std::wstring& value)
{
    m_media[name] = value;
    MarkStylesDirty();
    if (m_host)
        m_host->Invalidate(m_root, true);
}

void Document::MarkStylesDirty()
{
    m_stylesDirty = true;
    if (m_root)
        m_root->MarkStyleDirty();
}

void Document::NodeChanged(Element* element, bool remeasure)
{
    if (m_host)
        m_host->Invalidate(element, remeasure);
}

namespace {

// Raises flags for pseudo-classes that depend on siblings. :nth-child counts like a sibling
// combinator; first, last and only-child need neighbours in the key; :empty needs children in the
// key. Selectors inside :not count too.
void ScanCompound(const CompoundSelector& compound, bool& sibling, bool& position, bool& empty)
{
    for (const PseudoClass& pseudo : compound.pseudos) {
        switch (pseudo.kind) {
        case PseudoClass::NthChild: sibling = true; break;
        case PseudoClass::FirstChild:
        case PseudoClass::LastChild:
        case PseudoClass::OnlyChild: position = true; break;
        case PseudoClass::Empty: empty = true; break;
        case PseudoClass::Not:
            for (const CompoundSelector& inner : pseudo.not_)
                ScanCompound(inner, sibling, position, empty);
            break;
        default: break;
        }
    }
}

// What decides an element's matches besides its parent: tag, attributes, state, position.
bool SharingKey(const Element* element, bool position, bool emptiness, std::wstring& key)
{
    // An element with an inline style is never shared. Control characters separate the fields; for
    // <p class="x"> in state 0 the key is p, \x1, 0, \x1, class, \x2, x. Attribute order is part
    // of the key, so the same attributes listed differently just miss sharing.
    if (element->InlineStyle())
        return false;
    key.assign(element->Tag().begin(), element->Tag().end());
    key += L'\x1';
    key += std::to_wstring(element->State());
    for (const Attribute& attribute : element->Attributes()) {
        key += L'\x1';
        key.append(attribute.name.begin(), attribute.name.end());
        key += L'\x2';
        key += attribute.value;
    }
    if (position) {
        key += element->PreviousElementSibling() ? L'\x3' : L'\x4';
        key += element->NextElementSibling() ? L'\x3' : L'\x4';
    }
    if (emptiness)
        key += element->Nodes().empty() ? L'\x5' : L'\x6';
    return true;
}

} // namespace

// Sharing is switched off whenever any rule, in the kit's sheet or the page's, uses a sibling
// combinator or :nth-child, since equal keys could then still match differently. The position and
// emptiness flags only widen the key.
void Document::UpdateSharingRules()
{
    bool sibling = false, position = false, empty = false;
    auto scan = [&](const StyleSheet& sheet) {
        for (const StyleRule& rule : sheet.Rules())
            for (const Selector& selector : rule.selectors) {
                for (Combinator combinator : selector.combinators)
                    if (combinator == Combinator::Adjacent || combinator == Combinator::Sibling)
                        sibling = true;
                for (const CompoundSelector& compound : selector.compounds)
                    ScanCompound(compound, sibling, position, empty);
            }
    };
    scan(*DefaultStyleSheet());
    for (const auto& sheet : m_sheets)
        scan(*sheet);
    m_shareStyles = !sibling;
    m_keyNeedsPosition = position;
    m_keyNeedsEmptiness = empty;
}

// An element is recomputed when forced or dirty, and a recomputed parent forces its whole subtree.
// Among children being recomputed, the first with a given key is computed and remembered. A later
// sibling with the same key copies that style, and only its own children are computed, forced,
// beneath the copy. Sharing stays among siblings because the key leaves out ancestry.
void Document::ComputeSubtree(Element* element, const ComputedStyle* parent, bool force, const void* context)
{
    bool recompute = force || element->styleDirty;
    if (recompute)
        ComputeElementStyle(*element, parent, *static_cast<const StyleContext*>(context));
    std::map<std::wstring, const Element*> alike;
    std::wstring key;
    for (Element* child : element->Nodes()) {
        bool childRecompute = recompute || child->styleDirty;
        if (childRecompute && m_shareStyles && !child->IsText()
            && SharingKey(child, m_keyNeedsPosition, m_keyNeedsEmptiness, key)) {
            auto found = alike.find(key);
            if (found != alike.end()) {
                child->style = found->second->style;
                child->styleDirty = false;
                for (Element* grandchild : child->Nodes())
                    ComputeSubtree(grandchild, &child->style, true, context);
                continue;
            }
            ComputeSubtree(child, &element->style, recompute, context);
            alike.emplace(key, child);
            continue;
        }
        ComputeSubtree(child, &element->style, recompute, context);
    }
}

// Does nothing until something marks styles dirty. The rule index and matched-style scratch exist
// only for this pass and reach ComputeSubtree through the untyped context pointer.
void Document::ComputeStyles()
{
    if (!m_stylesDirty || !m_root)
        return;
    UpdateSharingRules();
    const RuleIndex rules(&m_sheets, &m_media);
    MatchedStyles matched;
    StyleContext context;
    context.sheets = &m_sheets;
    context.media = &m_media;
    context.rules = &rules;
    context.matched = &matched;
    ComputeSubtree(m_root, nullptr, false, &context);
    m_stylesDirty = false;
}

} // namespace HtmlKit
