#pragma once

// CSS selectors: parsing, matching against elements, specificity.

#include "kit/dom/Element.h"

#include <string>
#include <vector>

namespace HtmlKit {

struct AttributeTest {
    enum Op { Exists, Equals, Includes, DashMatch, Prefix, Suffix, Substring };
    std::string name;
    Op op = Exists;
    std::wstring value;
};

struct CompoundSelector;

struct PseudoClass {
    enum Kind { Hover, Active, Focus, Disabled, Enabled, Checked, FirstChild, LastChild, OnlyChild, NthChild, Empty, Root, Not };
    Kind kind = Hover;
    int a = 0, b = 0;                        // NthChild: an+b
    std::vector<CompoundSelector> not_;     // Not: one compound
};

struct CompoundSelector {
    std::string tag;                         // empty: any
    std::vector<std::wstring> ids;
    std::vector<std::wstring> classes;
    std::vector<AttributeTest> attributes;
    std::vector<PseudoClass> pseudos;
    bool Matches(const Element* element) const;
};

enum class Combinator { Descendant, Child, Adjacent, Sibling };

struct Selector {
    std::vector<CompoundSelector> compounds;  // left to right
    std::vector<Combinator> combinators;      // between compounds: size = compounds - 1
    unsigned specificity = 0;                 // ids << 16 | classes << 8 | types

    bool Matches(const Element* element) const;
    // Whether the last combinator is a child or descendant one: what the compounds before
    // the last ask of an element then depends on its parent alone (MatchesAbove).
    bool LastStepUpward() const;
    // The compounds before the last, asked of an element whose parent is parent.
    bool MatchesAbove(const Element* parent) const;
};

// Parses a comma-separated list. False (and nothing useful in out) when any part is invalid.
bool ParseSelectorList(const std::wstring& text, std::vector<Selector>& out);
bool ParseSelectorList(const std::string& text, std::vector<Selector>& out);

// True when element matches any selector of the list.
bool MatchesAny(const std::vector<Selector>& selectors, const Element* element);

} // namespace HtmlKit
