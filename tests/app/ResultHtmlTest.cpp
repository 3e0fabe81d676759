/*
 * Checks the result page markup. Found products, files and keys each appear under their own
 * heading, and only when present. Failures are listed one per line with their error code. Every
 * value is HTML-escaped. The search for the first access-denied failure is checked as well.
 */
#include "app/ResultHtml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using RemovalTool::FailureMap;
using RemovalTool::FoundProduct;

namespace {

TEST(FoundItemsHtml, ProductRowsThenFilesThenKeys)
{
    // Products appear in the order given, each row's three texts being name, product code and
    // version.
    const std::vector<FoundProduct> products{{L"Main module", L"{P}", L"4.2.1.7"}, {L"Forms module", L"{F}", L"2.1.5.0"}};
    const std::vector<std::wstring> files{L"C:\\A\\a.txt", L"C:\\A\\"};
    const std::vector<std::wstring> keys{L"HKEY_CURRENT_USER\\Software\\A"};
    const struct {
        const char* name;
        std::vector<FoundProduct> products;
        std::vector<std::wstring> files;
        std::vector<std::wstring> keys;
        std::wstring html;
    } cases[] = {
        {"everything", products, files, keys,
         L"<p><span>Main module found:</span><span>product code:</span>{P} <span>version</span> 4.2.1.7</p>"
         L"<p><span>Forms module found:</span><span>product code:</span>{F} <span>version</span> 2.1.5.0</p>"
         L"<p>Files and folders found:</p><p class=\"path\">C:\\A\\a.txt</p><p class=\"path\">C:\\A\\</p>"
         L"<p>Registry keys found:</p><p class=\"path\">HKEY_CURRENT_USER\\Software\\A</p>"},
        {"folders only", {}, {L"C:\\A\\"}, {}, L"<p>Files and folders found:</p><p class=\"path\">C:\\A\\</p>"},
        {"keys only", {}, {}, keys, L"<p>Registry keys found:</p><p class=\"path\">HKEY_CURRENT_USER\\Software\\A</p>"},
        {"nothing", {}, {}, {}, L""},
    };
    // An empty section also leaves out its heading, so finding nothing gives an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(c.html, FoundItemsHtml(c.products, c.files, c.keys)) << c.name;
}

TEST(FoundItemsHtml, ARowWithoutItsThreeTextsIsRefused)
{
    // A row built from only two texts makes FoundItemsHtml throw std::out_of_range instead of
    // printing an incomplete row.
    EXPECT_THROW(FoundItemsHtml({{L"Main module", L"{P}"}}, {}, {}), std::out_of_range);
}

TEST(NotDeletedFilesHtml, OneLinePerFailureInPathOrderWithItsCode)
{
    // Given out of order, yet the expected lines run C:\A\, C:\A\denied.txt, C:\B\locked.dll,
    // C:\Z, so output follows path order, not insertion order. The largest 32-bit code prints
    // unsigned as 4294967295. Each path gets a period, even after a trailing backslash.
    const FailureMap failures{{L"C:\\B\\locked.dll", 32}, {L"C:\\A\\", 145}, {L"C:\\A\\denied.txt", 5},
                              {L"C:\\Z", 4294967295ul}};
    EXPECT_EQ(L"<p>Files which have not been deleted:</p>"
              L"<p><span class=\"path\">C:\\A\\.</span> <span class=\"error-code\">Error code: 145.</span></p>"
              L"<p><span class=\"path\">C:\\A\\denied.txt.</span> <span class=\"error-code\">Error code: 5.</span></p>"
              L"<p><span class=\"path\">C:\\B\\locked.dll.</span> <span class=\"error-code\">Error code: 32.</span></p>"
              L"<p><span class=\"path\">C:\\Z.</span> <span class=\"error-code\">Error code: 4294967295.</span></p>",
              NotDeletedFilesHtml(failures));
}

// Every value shows as it reads: no name can add markup, lines or blank the list.
TEST(ResultHtml, ValuesAreEscaped)
{
    const struct {
        std::wstring text;
        std::wstring escaped;
    } cases[] = {
        {L"A&B <b>x</b> \"q\"", L"A&amp;B &lt;b&gt;x&lt;/b&gt; &quot;q&quot;"},
        {L"it's", L"it&#39;s"},
        {L"</p><p class=\"path\">forged", L"&lt;/p&gt;&lt;p class=&quot;path&quot;&gt;forged"},
        {L"<!--", L"&lt;!--"},
        {L"&amp;", L"&amp;amp;"},
        {std::wstring(L"a\0b", 3), L"a\xFFFD" L"b"},
        {L"tab\there\nline\r", L"tab\xFFFDhere\xFFFDline\xFFFD"},
        {L"\x1F\xFFFE\xFFFF", L"\xFFFD\xFFFD\xFFFD"},
        {L"C:\\\x00E9t\x00E9\\\xD83D\xDE00", L"C:\\\x00E9t\x00E9\\\xD83D\xDE00"},  // other characters stay
    };
    // Markup characters and both quote kinds become entities, and existing entities are escaped
    // again. NUL, tab, CR, LF, other controls and U+FFFE/U+FFFF become U+FFFD, while accented
    // letters and surrogate pairs pass unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(c.escaped, EscapeHtml(c.text));

    const std::wstring name = L"A&B <b>x</b> \"q\"";
    // Every field of both builders goes through EscapeHtml, including the product code and
    // version.
    EXPECT_EQ(L"<p><span>" + EscapeHtml(name) + L" found:</span><span>product code:</span>" + EscapeHtml(name) +
                  L" <span>version</span> " + EscapeHtml(name) + L"</p><p>Files and folders found:</p><p class=\"path\">" +
                  EscapeHtml(name) + L"</p><p>Registry keys found:</p><p class=\"path\">" + EscapeHtml(name) + L"</p>",
              FoundItemsHtml({{name, name, name}}, {name}, {name}));
    EXPECT_EQ(L"<p>Files which have not been deleted:</p><p><span class=\"path\">" + EscapeHtml(name) +
                  L".</span> <span class=\"error-code\">Error code: 5.</span></p>",
              NotDeletedFilesHtml({{name, 5}}));
}

TEST(FindAccessDeniedEntry, FirstEntryWithCode5OrTheEnd)
{
    const FailureMap none{{L"C:\\a", 32}, {L"C:\\b\\", 145}};
    // Code 145 is not a match. No match and an empty range both yield the end iterator.
    EXPECT_EQ(none.end(), FindAccessDeniedEntry(none.begin(), none.end()));
    const FailureMap some{{L"C:\\a", 32}, {L"C:\\b", 5}, {L"C:\\c", 5}};
    // With two code-5 entries, the first in map order, C:\b, is returned.
    const auto found = FindAccessDeniedEntry(some.begin(), some.end());
    ASSERT_NE(some.end(), found);
    EXPECT_EQ(L"C:\\b", found->first);
    const FailureMap empty;
    EXPECT_EQ(empty.end(), FindAccessDeniedEntry(empty.begin(), empty.end()));
}

}  // namespace
