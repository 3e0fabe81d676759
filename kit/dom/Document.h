#pragma once

// A page: its element tree, style sheets, media variables, page files and fonts.
// The document never reads a file: every file a page refers to is queued as a request;
// the window takes the queue (TakePendingRequests, again until it is empty, since a style
// sheet that arrives can ask for more), turns each into a load-data notification and
// answers with ProvideData.

#include "kit/Events.h"
#include "kit/Kit.h"
#include "kit/dom/Element.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace HtmlKit {

class StyleSheet;

// What the document tells the window it lives in.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    // Content, style or state changed; remeasure: layout must run again.
    virtual void Invalidate(Element* element, bool remeasure) {}
};

struct FontFace {
    std::wstring family;
    std::wstring url;         // resolved
    int weight = 400;
    FontStyle style = FontStyle::Normal;
};

struct ResourceRequest {
    std::wstring url;         // resolved, starts with "/"
    ResourceType type;
};

class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Parses a UTF-8 XHTML page. On failure the document is left empty and the
    // result says why (StatusParseError for malformed or too deeply nested input).
    Status LoadHtml(const char* utf8, size_t size, const std::wstring& baseUrl);
    const std::wstring& LoadError() const { return m_loadError; }

    Element* Root() const { return m_root; }       // <html>, null when empty
    Element* Body() const;
    Element* Head() const;
    std::wstring Title() const;
    const std::wstring& BaseUrl() const { return m_baseUrl; }

    // Resolves a page reference against base (a URL of the page or a style sheet).
    // The result starts with "/" and never climbs above the page root; schemes
    // such as "http:" or "file:" give an empty result.
    static std::wstring ResolveUrl(const std::wstring& base, const std::wstring& reference);

    // ---- host ----
    void SetHost(DocumentHost* host) { m_host = host; }
    DocumentHost* Host() const { return m_host; }

    // ---- page files ----
    std::vector<ResourceRequest> TakePendingRequests();
    bool IsRequested(const std::wstring& url) const;
    // Answer to a request; a null or empty answer marks the file as missing.
    void ProvideData(const std::wstring& url, const std::uint8_t* data, size_t size);
    const std::vector<std::uint8_t>* ResourceData(const std::wstring& url) const;
    bool AllResourcesSettled() const;   // every request answered

    // ---- styles ----
    void AddStyleSheet(const std::wstring& text, const std::wstring& baseUrl);
    const std::vector<std::shared_ptr<StyleSheet>>& StyleSheets() const { return m_sheets; }
    const std::vector<FontFace>& FontFaces() const { return m_fontFaces; }
    void SetMediaVariable(const std::wstring& name, const std::wstring& value);
    const std::map<std::wstring, std::wstring>& MediaVariables() const { return m_media; }
    // Recomputes the style of every element marked dirty.
    void ComputeStyles();
    bool StylesDirty() const { return m_stylesDirty; }
    void MarkStylesDirty();

    // True when a rule looks at preceding siblings ("+", "~", :nth-child), so a change of
    // one element's attributes or state may restyle its later siblings.
    bool SiblingRulesInUse() const { return !m_shareStyles; }

    // Called by elements when they change.
    void NodeChanged(Element* element, bool remeasure);
    // Queues the files that newly inserted content refers to (images, style sheets).
    void ContentInserted(Element* element);

    // Parses a UTF-8 fragment into detached nodes (each holding one reference).
    static Status ParseFragment(const char* utf8, size_t size, std::vector<Element*>& nodes);

private:
    void Clear();
    void CollectResources(Element* element);
    void Request(const std::wstring& url, ResourceType type);
    void SheetResources(size_t slot);
    void RebuildSheets();
    void ComputeSubtree(Element* element, const ComputedStyle* parent, bool force, const void* context);
    void UpdateSharingRules();

    Element* m_root = nullptr;
    std::wstring m_baseUrl = L"/";
    std::wstring m_loadError;
    DocumentHost* m_host = nullptr;
    std::vector<std::shared_ptr<StyleSheet>> m_sheets;
    std::vector<FontFace> m_fontFaces;
    std::map<std::wstring, std::wstring> m_media;
    std::vector<ResourceRequest> m_pending;
    std::map<std::wstring, ResourceType> m_requested;
    std::map<std::wstring, std::vector<std::uint8_t>> m_resources;
    struct SheetSlot {
        std::wstring url;                   // empty for <style> and the like
        std::shared_ptr<StyleSheet> sheet;  // null until the file arrives
    };
    std::vector<SheetSlot> m_slots;         // in cascade order
    bool m_stylesDirty = true;
    // Siblings alike in tag, attributes and state share one computed style, unless
    // a rule depends on what siblings precede them.
    bool m_shareStyles = true;
    bool m_keyNeedsPosition = false;   // :first-child, :last-child, :only-child in use
    bool m_keyNeedsEmptiness = false;  // :empty in use

    friend class Element;
};

} // namespace HtmlKit
