#pragma once

// The cascade: matches the sheets' rules against an element, orders the declarations by
// importance, origin, specificity and position, and computes the element's style from them
// and its parent's.

#include "kit/css/ComputedStyle.h"
#include "kit/css/StyleSheet.h"
#include "kit/dom/Element.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace HtmlKit {

// Styles computed in one pass over a tree, by the parent's style and the declarations that
// applied, in the order they applied: an element alike in both gets a copy of the style
// without the declarations being applied again (long lists of alike siblings). Parents are
// told apart by address, so one lives for one pass, while the parents' styles stay as they are.
// It also keeps the cascade's working lists from one element to the next.
class MatchedStyles {
public:
    const ComputedStyle* Find(const ComputedStyle* parent, const std::vector<const Declaration*>& applied) const;
    void Add(const ComputedStyle* parent, const std::vector<const Declaration*>& applied, const ComputedStyle& style);

    // Working lists of the cascade, kept from one element to the next.
    struct Match {
        const Declaration* declaration;
        int layer;             // 0 kit, 1 page, 2 inline
        unsigned specificity;
        size_t order;
        size_t position;       // in the order found: declarations of one rule keep theirs
    };
    std::vector<size_t> candidates;
    std::vector<Match> matches;
    std::vector<const Declaration*> applied;
    // Selectors whose last step is to a parent or an ancestor, by what the part before it
    // gives for a parent: siblings ask it once.
    bool MatchesAbove(const Selector& selector, const Element* parent);

private:
    struct PairHash {
        std::size_t operator()(const std::pair<const Selector*, const Element*>& key) const
        {
            return std::hash<const void*>()(key.first) * 1000003u ^ std::hash<const void*>()(key.second);
        }
    };
    std::unordered_map<std::pair<const Selector*, const Element*>, bool, PairHash> m_above;

private:
    struct Entry {
        const ComputedStyle* parent;
        std::vector<const Declaration*> applied;
        ComputedStyle style;
    };
    static std::size_t Hash(const ComputedStyle* parent, const std::vector<const Declaration*>& applied);
    std::unordered_map<std::size_t, std::vector<Entry>> m_styles;
};

// The rules whose media apply, the kit's sheet first, then the page sheets in order, each
// filed under what the last compound of its selectors requires (an id, else a class, else
// a tag): an element is tried only against the rules that could match it. The sheets and
// media variables must stay as they are while it is used.
class RuleIndex {
public:
    struct Candidate {
        const StyleRule* rule;
        int layer;      // 0 the kit's sheet, 1 a page sheet
        size_t order;   // the sheet's place << 20 + the rule's place in it
    };

    RuleIndex(const std::vector<std::shared_ptr<StyleSheet>>* sheets, const std::map<std::wstring, std::wstring>* media);
    // The rules that may match element (as numbers for Rule), in cascade order.
    void Candidates(const Element& element, std::vector<size_t>& out) const;
    const Candidate& Rule(size_t number) const { return m_rules[number]; }

private:
    void File(size_t rule);

    std::vector<Candidate> m_rules;
    std::vector<size_t> m_any;
    std::unordered_map<std::wstring, std::vector<size_t>> m_byId;
    std::unordered_map<std::wstring, std::vector<size_t>> m_byClass;
    std::unordered_map<std::string, std::vector<size_t>> m_byTag;
};

struct StyleContext {
    const std::vector<std::shared_ptr<StyleSheet>>* sheets = nullptr;   // page sheets, in order
    const std::map<std::wstring, std::wstring>* media = nullptr;
    const RuleIndex* rules = nullptr;   // of sheets and media; null: made for each element
    MatchedStyles* matched = nullptr;   // null: every style is computed from its declarations
};

// Computes element.style; parent is null for the root.
void ComputeElementStyle(Element& element, const ComputedStyle* parent, const StyleContext& context);

// Applies one declaration to style (parent for inherit and em); false when the value is invalid.
bool ApplyDeclaration(ComputedStyle& style, const ComputedStyle& parent, const Declaration& declaration);

// Parses a colour ("#abc", "#aabbcc", "rgb()", "rgba()", names); false when it is none.
bool ParseColor(const std::wstring& text, Color& color);

// Largest length the kit accepts, in px; larger values are clamped.
const float MaxLength = 1000000.0f;

} // namespace HtmlKit
