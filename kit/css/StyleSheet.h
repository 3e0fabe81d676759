#pragma once

// Style sheets: rules, declarations (shorthands expanded), @media, @font-face, @import.

#include "kit/css/Selector.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace HtmlKit {

struct Declaration {
    std::string property;    // lower-case longhand name
    std::wstring value;      // trimmed; url(...) references already resolved
    bool important = false;
};

struct DeclarationBlock {
    std::vector<Declaration> declarations;
    void Set(const Declaration& declaration);   // replaces one of the same property
    void Remove(const std::string& property);
    const Declaration* Find(const std::string& property) const;
};

// Parses "name: value; ..." and expands shorthands (margin, padding, border*, background,
// font, overflow, border-radius). References in url() are resolved against baseUrl.
DeclarationBlock ParseDeclarations(const std::wstring& text, const std::wstring& baseUrl = L"/");

// A media condition: terms joined by "or"/","; each term "and"-joined tests of
// "name == value", "name != value", or a media type. Unknown tests are false.
struct MediaCondition {
    struct Test {
        std::wstring name;
        std::wstring value;
        enum Kind { Equals, NotEquals, True, False } kind = False;
    };
    std::vector<std::vector<Test>> alternatives;
    bool Evaluate(const std::map<std::wstring, std::wstring>& variables) const;
    static MediaCondition Parse(const std::wstring& text);
};

struct StyleRule {
    std::vector<Selector> selectors;
    std::shared_ptr<DeclarationBlock> block;
    std::shared_ptr<MediaCondition> media;   // null: always
    size_t order = 0;                        // position in the sheet
};

struct FontFaceRule {
    std::wstring family;
    std::vector<std::wstring> urls;          // resolved, in order of preference
    int weight = 400;
    bool italic = false;
    std::shared_ptr<MediaCondition> media;
};

class StyleSheet {
public:
    // Never fails: what cannot be parsed is skipped, as CSS requires.
    static std::shared_ptr<StyleSheet> Parse(const std::wstring& text, const std::wstring& baseUrl);

    const std::wstring& BaseUrl() const { return m_baseUrl; }
    const std::vector<StyleRule>& Rules() const { return m_rules; }
    const std::vector<FontFaceRule>& FontFaces() const { return m_fontFaces; }
    const std::vector<std::wstring>& Imports() const { return m_imports; }   // resolved
    // Every url() of a background in the sheet (resolved), for prefetching images.
    const std::vector<std::wstring>& ImageUrls() const { return m_images; }

private:
    void ParseBlockContent(const std::wstring& text, const std::shared_ptr<MediaCondition>& media, int nesting);
    void AddFontFace(const std::wstring& body, const std::shared_ptr<MediaCondition>& media);

    std::wstring m_baseUrl;
    std::vector<StyleRule> m_rules;
    std::vector<FontFaceRule> m_fontFaces;
    std::vector<std::wstring> m_imports;
    std::vector<std::wstring> m_images;
};

// The kit's own sheet, applied before the page's.
const std::shared_ptr<StyleSheet>& DefaultStyleSheet();

} // namespace HtmlKit
