/*
 * Turns selector text into Selector values and tests them against elements. A recursive-descent
 * SelectorParser reads comma-separated selectors into compounds joined by combinators and packs a
 * specificity for each. Matching runs right to left: MatchFrom tests the last compound on the
 * element, then walks to parents or earlier siblings as each combinator asks, backtracking for
 * descendant and sibling steps. Tag, attribute and pseudo-class names are lowercased to narrow
 * strings, while ids, classes and attribute values keep their case and are compared exactly.
 */
#include "kit/css/Selector.h"

#include "kit/dom/HtmlText.h"

#include <algorithm>
#include <cwctype>

namespace HtmlKit {
namespace {

// Any code point at or above 0x80 counts as a name character. Digits count too, but ParseCompound
// refuses a tag that starts with one.
bool IsNameChar(wchar_t c)
{
    return std::iswalnum(c) || c == L'-' || c == L'_' || c >= 0x80;
}

// Lowercases ASCII; every non-ASCII character becomes '?', so two different non-ASCII names can
// narrow to the same string.
std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += static_cast<char>(c < 0x80 ? std::towlower(c) : '?');
    return out;
}

// Holds a reference to the text, so the text must outlive the parser; m_at is the only cursor and
// moves forward only.
class SelectorParser {
public:
    explicit SelectorParser(const std::wstring& text)
        : m_text(text)
    {
    }

    // Example: "a, b > c" gives two selectors. A trailing comma fails, because the next
    // ParseSelector finds no compound.
    bool ParseList(std::vector<Selector>& out)
    {
        for (;;) {
            Selector selector;
            SkipSpace();
            if (!ParseSelector(selector))
                return false;
            out.push_back(selector);
            SkipSpace();
            if (AtEnd())
                return true;
            if (Peek() != L',')
                return false;
            // Steps past the comma; ParseSelector stops in front of it without consuming it.
            ++m_at;
        }
    }

private:
    bool AtEnd() const { return m_at >= m_text.size(); }
    // Returns 0 at the end, so callers can compare without a bounds check; 0 is neither a name
    // character nor punctuation the parser looks for.
    wchar_t Peek() const { return AtEnd() ? 0 : m_text[m_at]; }
    void SkipSpace()
    {
        while (!AtEnd() && std::iswspace(m_text[m_at]))
            ++m_at;
    }

    // A backslash escapes exactly the next character, which is kept even if it is not a name
    // character. Example: "a\:b" yields "a:b", with no hex escapes.
    std::wstring Name()
    {
        size_t start = m_at;
        while (!AtEnd()) {
            wchar_t c = m_text[m_at];
            // A backslash at the very end is not an escape; it fails IsNameChar and ends the name.
            if (c == L'\\' && m_at + 1 < m_text.size()) {
                m_at += 2;
                continue;
            }
            if (!IsNameChar(c))
                break;
            ++m_at;
        }
        std::wstring name;
        // The second pass drops each escaping backslash and keeps the character after it.
        for (size_t i = start; i < m_at; ++i) {
            if (m_text[i] == L'\\' && i + 1 < m_at)
                ++i;
            name += m_text[i];
        }
        return name;
    }

    // Stops without consuming at the end, at ',' or at ')'. Whitespace alone means a descendant
    // step, and two compounds with neither whitespace nor a combinator between them fail the whole
    // selector.
    bool ParseSelector(Selector& selector)
    {
        CompoundSelector compound;
        if (!ParseCompound(compound))
            return false;
        selector.compounds.push_back(compound);
        for (;;) {
            size_t before = m_at;
            SkipSpace();
            // Records whether whitespace came before the next token; only then is a bare compound
            // taken as a descendant step.
            bool spaced = m_at != before;
            if (AtEnd() || Peek() == L',' || Peek() == L')') {
                break;
            }
            Combinator combinator = Combinator::Descendant;
            wchar_t c = Peek();
            if (c == L'>' || c == L'+' || c == L'~') {
                combinator = c == L'>' ? Combinator::Child : c == L'+' ? Combinator::Adjacent : Combinator::Sibling;
                ++m_at;
                SkipSpace();
            } else if (!spaced) {
                return false;
            }
            CompoundSelector next;
            if (!ParseCompound(next))
                return false;
            selector.combinators.push_back(combinator);
            selector.compounds.push_back(next);
        }
        unsigned ids = 0, classes = 0, types = 0;
        for (const CompoundSelector& c : selector.compounds)
            Count(c, ids, classes, types);
        // Each count is capped at 255 so it cannot spill into the next byte. Example: "#x .y a"
        // counts 1 id, 1 class and 1 type, giving 0x010101.
        selector.specificity = (std::min(ids, 255u) << 16) | (std::min(classes, 255u) << 8) | std::min(types, 255u);
        return true;
    }

    // Attributes and pseudo-classes count as classes, except :not, which adds the counts of its
    // inner compound instead of its own. '*' adds nothing because it leaves tag empty.
    static void Count(const CompoundSelector& c, unsigned& ids, unsigned& classes, unsigned& types)
    {
        ids += static_cast<unsigned>(c.ids.size());
        classes += static_cast<unsigned>(c.classes.size() + c.attributes.size());
        for (const PseudoClass& p : c.pseudos) {
            if (p.kind == PseudoClass::Not) {
                for (const CompoundSelector& inner : p.not_)
                    Count(inner, ids, classes, types);
            } else {
                ++classes;
            }
        }
        if (!c.tag.empty())
            ++types;
    }

    // Takes an optional '*' or tag, then any mix of #id, .class, [attr] and :pseudo in any order.
    // Returns false when nothing was read, for example where a compound was expected after a
    // combinator.
    bool ParseCompound(CompoundSelector& compound)
    {
        bool any = false;
        if (Peek() == L'*') {
            ++m_at;
            any = true;
        } else if (IsNameChar(Peek()) && !std::iswdigit(Peek())) {
            // The tag is stored lowercased so CompoundSelector::Matches can compare it directly
            // with Tag().
            compound.tag = Narrow(Name());
            any = true;
        }
        for (;;) {
            wchar_t c = Peek();
            if (c == L'#') {
                ++m_at;
                std::wstring id = Name();
                if (id.empty())
                    return false;
                compound.ids.push_back(id);
            } else if (c == L'.') {
                ++m_at;
                std::wstring name = Name();
                if (name.empty())
                    return false;
                compound.classes.push_back(name);
            } else if (c == L'[') {
                ++m_at;
                if (!ParseAttribute(compound))
                    return false;
            } else if (c == L':') {
                ++m_at;
                // A "::" anywhere fails ParseList, so one pseudo-element drops the whole selector
                // list.
                if (Peek() == L':')
                    return false;   // pseudo-elements are not supported
                if (!ParsePseudo(compound))
                    return false;
            } else {
                break;
            }
            any = true;
        }
        return any;
    }

    // The attribute name is lowercased. A quoted value runs up to the next identical quote, with
    // no escapes; an unquoted value must be a non-empty Name, so "[a=]" fails.
    bool ParseAttribute(CompoundSelector& compound)
    {
        SkipSpace();
        AttributeTest test;
        test.name = Narrow(Name());
        if (test.name.empty())
            return false;
        SkipSpace();
        wchar_t c = Peek();
        if (c == L']') {
            ++m_at;
            compound.attributes.push_back(test);
            return true;
        }
        // A lone '=' means Equals; every other operator must be followed at once by '=', so "~ ="
        // fails.
        if (c == L'=') {
            test.op = AttributeTest::Equals;
            ++m_at;
        } else {
            switch (c) {
            case L'~': test.op = AttributeTest::Includes; break;
            case L'|': test.op = AttributeTest::DashMatch; break;
            case L'^': test.op = AttributeTest::Prefix; break;
            case L'$': test.op = AttributeTest::Suffix; break;
            case L'*': test.op = AttributeTest::Substring; break;
            default: return false;
            }
            ++m_at;
            if (Peek() != L'=')
                return false;
            ++m_at;
        }
        SkipSpace();
        // Spaces are allowed between the operator and the value, and before the closing ']'.
        wchar_t quote = Peek();
        if (quote == L'"' || quote == L'\'') {
            ++m_at;
            size_t end = m_text.find(quote, m_at);
            if (end == std::wstring::npos)
                return false;
            test.value = m_text.substr(m_at, end - m_at);
            m_at = end + 1;
        } else {
            test.value = Name();
            if (test.value.empty())
                return false;
        }
        SkipSpace();
        if (Peek() != L']')
            return false;
        ++m_at;
        compound.attributes.push_back(test);
        return true;
    }

    // Reads everything up to the first ')', drops whitespace and lowercases it. Examples: "odd"
    // gives 2n+1, "3" gives a=0 b=3, "-n+3" gives a=-1 b=3, and "2n" gives b=0.
    bool ParseNth(PseudoClass& pseudo)
    {
        size_t end = m_text.find(L')', m_at);
        if (end == std::wstring::npos)
            return false;
        std::wstring arg;
        for (size_t i = m_at; i < end; ++i)
            if (!std::iswspace(m_text[i]))
                arg += static_cast<wchar_t>(std::towlower(m_text[i]));
        m_at = end + 1;
        if (arg == L"odd") {
            pseudo.a = 2;
            pseudo.b = 1;
            return true;
        }
        if (arg == L"even") {
            pseudo.a = 2;
            pseudo.b = 0;
            return true;
        }
        size_t n = arg.find(L'n');
        // Accepts an optional sign followed by digits, at most six characters in all, so std::stoi
        // always stays within int range.
        auto number = [](const std::wstring& s, int& out) {
            if (s.empty() || s.size() > 6)
                return false;
            size_t i = (s[0] == L'+' || s[0] == L'-') ? 1 : 0;
            if (i == s.size())
                return false;
            for (size_t j = i; j < s.size(); ++j)
                if (!std::iswdigit(s[j]))
                    return false;
            out = std::stoi(s);
            return true;
        };
        if (n == std::wstring::npos) {
            pseudo.a = 0;
            return number(arg, pseudo.b);
        }
        // b keeps its sign: "2n-1" gives a "2" and b "-1".
        std::wstring a = arg.substr(0, n), b = arg.substr(n + 1);
        if (a.empty() || a == L"+")
            pseudo.a = 1;
        else if (a == L"-")
            pseudo.a = -1;
        else if (!number(a, pseudo.a))
            return false;
        pseudo.b = 0;
        return b.empty() || number(b, pseudo.b);
    }

    // An unknown name fails the whole list. kind starts as Hover and is always overwritten by the
    // branch that matches the name.
    bool ParsePseudo(CompoundSelector& compound)
    {
        std::string name = Narrow(Name());
        PseudoClass pseudo;
        pseudo.kind = PseudoClass::Hover;
        if (name == "hover") pseudo.kind = PseudoClass::Hover;
        else if (name == "active") pseudo.kind = PseudoClass::Active;
        else if (name == "focus") pseudo.kind = PseudoClass::Focus;
        else if (name == "disabled") pseudo.kind = PseudoClass::Disabled;
        else if (name == "enabled") pseudo.kind = PseudoClass::Enabled;
        else if (name == "checked") pseudo.kind = PseudoClass::Checked;
        else if (name == "first-child") pseudo.kind = PseudoClass::FirstChild;
        else if (name == "last-child") pseudo.kind = PseudoClass::LastChild;
        else if (name == "only-child") pseudo.kind = PseudoClass::OnlyChild;
        else if (name == "empty") pseudo.kind = PseudoClass::Empty;
        else if (name == "root") pseudo.kind = PseudoClass::Root;
        else if (name == "nth-child") {
            pseudo.kind = PseudoClass::NthChild;
            if (Peek() != L'(')
                return false;
            ++m_at;
            if (!ParseNth(pseudo))
                return false;
        } else if (name == "not") {
            // :not takes exactly one compound, without combinators or a list, so ":not(a b)" fails
            // at the ')' check.
            pseudo.kind = PseudoClass::Not;
            if (Peek() != L'(')
                return false;
            ++m_at;
            SkipSpace();
            CompoundSelector inner;
            if (!ParseCompound(inner))
                return false;
            SkipSpace();
            if (Peek() != L')')
                return false;
            ++m_at;
            pseudo.not_.push_back(inner);
        } else {
            return false;
        }
        compound.pseudos.push_back(pseudo);
        return true;
    }

    const std::wstring& m_text;
    size_t m_at = 0;
};

// A missing attribute fails every operator, Exists included. All comparisons are case-sensitive.
bool AttributeMatches(const AttributeTest& test, const Element* element)
{
    const std::wstring* value = element->GetAttribute(test.name);
    if (!value)
        return false;
    const std::wstring& v = *value;
    const std::wstring& t = test.value;
    switch (test.op) {
    case AttributeTest::Exists: return true;
    case AttributeTest::Equals: return v == t;
    // Splits on single spaces: "a b" contains "b". An empty test value never matches.
    case AttributeTest::Includes: {
        if (t.empty())
            return false;
        size_t at = 0;
        while (at <= v.size()) {
            size_t end = v.find(L' ', at);
            if (end == std::wstring::npos)
                end = v.size();
            if (v.compare(at, end - at, t) == 0 && end - at == t.size())
                return true;
            at = end + 1;
        }
        return false;
    }
    // "en" matches "en" and "en-US" but not "english".
    case AttributeTest::DashMatch: return v == t || (v.size() > t.size() && v.compare(0, t.size(), t) == 0 && v[t.size()] == L'-');
    case AttributeTest::Prefix: return !t.empty() && v.compare(0, t.size(), t) == 0;
    case AttributeTest::Suffix: return !t.empty() && v.size() >= t.size() && v.compare(v.size() - t.size(), t.size(), t) == 0;
    case AttributeTest::Substring: return !t.empty() && v.find(t) != std::wstring::npos;
    }
    return false;
}

// Example for -n+3 (a=-1, b=3): position 1 gives diff -2 and -2/-1 = 2, so it matches; position 4
// gives diff 1 and 1/-1 = -1, so it does not. Positions 1 to 3 match.
bool NthMatches(int a, int b, int position)   // position counts from 1
{
    if (a == 0)
        return position == b;
    int diff = position - b;
    return diff % a == 0 && diff / a >= 0;
}

// First, last, only and nth child all need a parent, so a root element never matches them.
bool PseudoMatches(const PseudoClass& pseudo, const Element* element)
{
    switch (pseudo.kind) {
    case PseudoClass::Hover: return (element->State() & StateHover) != 0;
    case PseudoClass::Active: return (element->State() & StateActive) != 0;
    case PseudoClass::Focus: return (element->State() & StateFocus) != 0;
    case PseudoClass::Disabled: return element->IsDisabled();
    case PseudoClass::Enabled: return !element->IsDisabled();
    // The checked or selected attribute being present counts as checked whatever its value.
    case PseudoClass::Checked: return (element->State() & StateChecked) != 0 || element->GetAttribute("checked") || element->GetAttribute("selected");
    case PseudoClass::FirstChild: return element->Parent() && !element->PreviousElementSibling();
    case PseudoClass::LastChild: return element->Parent() && !element->NextElementSibling();
    case PseudoClass::OnlyChild: return element->Parent() && !element->PreviousElementSibling() && !element->NextElementSibling();
    case PseudoClass::NthChild: return element->Parent() && NthMatches(pseudo.a, pseudo.b, element->ElementIndex() + 1);
    // True only when Nodes() is empty, so any child node makes it false.
    case PseudoClass::Empty: return element->Nodes().empty();
    // A parentless element matches only while Doc() returns one.
    case PseudoClass::Root: return !element->Parent() && element->Doc();
    case PseudoClass::Not:
        for (const CompoundSelector& inner : pseudo.not_)
            if (inner.Matches(element))
                return false;
        return true;
    }
    return false;
}

// index names the compound to test on element, and combinators[index - 1] joins it to the compound
// on its left. Returns true once compound 0 matches.
bool MatchFrom(const Selector& selector, int index, const Element* element)
{
    if (!selector.compounds[static_cast<size_t>(index)].Matches(element))
        return false;
    if (index == 0)
        return true;
    // Descendant and Sibling try every ancestor or every earlier sibling in turn, so a failure
    // further left makes the walk try the next candidate.
    Combinator combinator = selector.combinators[static_cast<size_t>(index - 1)];
    switch (combinator) {
    case Combinator::Child:
        return element->Parent() && MatchFrom(selector, index - 1, element->Parent());
    case Combinator::Descendant:
        for (const Element* at = element->Parent(); at; at = at->Parent())
            if (MatchFrom(selector, index - 1, at))
                return true;
        return false;
    case Combinator::Adjacent: {
        const Element* previous = element->PreviousElementSibling();
        return previous && MatchFrom(selector, index - 1, previous);
    }
    case Combinator::Sibling:
        for (const Element* at = element->PreviousElementSibling(); at; at = at->PreviousElementSibling())
            if (MatchFrom(selector, index - 1, at))
                return true;
        return false;
    }
    return false;
}

} // namespace

// A null element or a text node never matches. Every listed id must equal the id attribute, so
// "#a#b" matches nothing unless a and b are the same.
bool CompoundSelector::Matches(const Element* element) const
{
    if (!element || element->IsText())
        return false;
    if (!tag.empty() && tag != element->Tag())
        return false;
    if (!ids.empty()) {
        const std::wstring* id = element->GetAttribute("id");
        for (const std::wstring& wanted : ids)
            if (!id || *id != wanted)
                return false;
    }
    for (const std::wstring& name : classes)
        if (!element->HasClass(name))
            return false;
    for (const AttributeTest& test : attributes)
        if (!AttributeMatches(test, element))
            return false;
    for (const PseudoClass& pseudo : pseudos)
        if (!PseudoMatches(pseudo, element))
            return false;
    return true;
}

bool Selector::LastStepUpward() const
{
    return !combinators.empty() &&
           (combinators.back() == Combinator::Child || combinators.back() == Combinator::Descendant);
}

// Parsing keeps combinators at one fewer than compounds, so a non-empty combinators list means
// index before is at least 0. A Child step tests parent alone; a Descendant step also tries each
// ancestor above it.
bool Selector::MatchesAbove(const Element* parent) const
{
    if (!LastStepUpward() || !parent)
        return false;
    const int before = static_cast<int>(compounds.size()) - 2;
    if (combinators.back() == Combinator::Child)
        return MatchFrom(*this, before, parent);
    for (const Element* at = parent; at; at = at->Parent())
        if (MatchFrom(*this, before, at))
            return true;
    return false;
}

// A default-constructed Selector with no compounds matches nothing.
bool Selector::Matches(const Element* element) const
{
    if (compounds.empty())
        return false;
    return MatchFrom(*this, static_cast<int>(compounds.size()) - 1, element);
}

// Parses into a local vector, so out is left untouched on failure; on success the new selectors
// are appended and earlier contents are kept.
bool ParseSelectorList(const std::wstring& text, std::vector<Selector>& out)
{
    std::vector<Selector> parsed;
    SelectorParser parser(text);
    if (!parser.ParseList(parsed))
        return false;
    out.insert(out.end(), parsed.begin(), parsed.end());
    return true;
}

// The UTF-8 text is widened first, so both overloads parse the same way.
bool ParseSelectorList(const std::string& text, std::vector<Selector>& out)
{
    return ParseSelectorList(Utf8ToWide(text.data(), text.size()), out);
}

// An empty list matches nothing.
bool MatchesAny(const std::vector<Selector>& selectors, const Element* element)
{
    for (const Selector& selector : selectors)
        if (selector.Matches(element))
            return true;
    return false;
}

} // namespace HtmlKit
