/*
 * Checks TextMetrics against GDI directly, for three families at 11, 14 and 21 px taken from
 * FontCache. For each sample text, both the width and the ellipsis fit must equal what
 * GetTextExtentPoint32W and GetTextExtentExPointW report. These GDI calls are made with the same
 * font selected into a fresh memory DC, which is restored and released afterwards. Each width is
 * asked for twice, so a second answer drawn from what the first one stored is checked as well.
 */
#include "kit/paint/FontCache.h"
#include "system/UniqueHandle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What GDI itself answers for the whole text in that font.
int GdiWidth(const HtmlKit::LoadedFont& font, const std::wstring& text)
{
    Common::MemoryDc dc(CreateCompatibleDC(nullptr));
    HGDIOBJ old = SelectObject(dc.Get(), font.font);
    SIZE size = {};
    GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc.Get(), old);
    return size.cx;
}

int GdiFit(const HtmlKit::LoadedFont& font, const std::wstring& text, int room)
{
    Common::MemoryDc dc(CreateCompatibleDC(nullptr));
    HGDIOBJ old = SelectObject(dc.Get(), font.font);
    int fit = 0;
    SIZE size = {};
    // GetTextExtentExPointW stores in fit how many leading characters fit within room pixels.
    GetTextExtentExPointW(dc.Get(), text.c_str(), static_cast<int>(text.size()), room, &fit, nullptr, &size);
    SelectObject(dc.Get(), old);
    return fit;
}

std::vector<const HtmlKit::LoadedFont*> Fonts()
{
    std::vector<const HtmlKit::LoadedFont*> fonts;
    for (const wchar_t* family : {L"Arial", L"Times New Roman", L"Courier New"})
        for (int size : {11, 14, 21}) {
            HtmlKit::FontRequest request;
            request.families = {family};
            request.pixelSize = size;
            // Only the address is kept; Get returns a reference to the font held in the cache.
            fonts.push_back(&HtmlKit::FontCache::Get(request));
        }
    return fonts;
}

// Latin text is measured from the advances of its characters; other text by GDI whole.
const wchar_t* const Texts[] = {
    L"C:\\Program Files (x86)\\Quillmere Desktop\\Resources\\Color Profiles\\Render 417.icc",
    L"HKEY_CURRENT_USER\\Software\\Quillmere Desktop\\Settings\\Window 12",
    L"Wij Tijl, AV To fi ffl \u00C0\u00E9\u00FF \u00DF \u0160\u017E",
    L"  two  spaces  ",
    L"Greek \u03A9 and \u2211 sums",
    L"\u65E5\u672C\u8A9E",
};

}  // namespace

TEST(TextMetrics, WidthsAreWhatGdiMeasuresForTheWholeText)
{
    for (const HtmlKit::LoadedFont* font : Fonts())
        for (const wchar_t* text : Texts) {
            EXPECT_EQ(GdiWidth(*font, text), HtmlKit::TextMetrics::Width(*font, text)) << font->face.c_str();
            // Asked again (from what was learnt), the same.
            EXPECT_EQ(GdiWidth(*font, text), HtmlKit::TextMetrics::Width(*font, text));
        }
}

TEST(TextMetrics, AnEllipsisKeepsWhatGdiFitsBeforeItAndTellsItsWidth)
{
    for (const HtmlKit::LoadedFont* font : Fonts())
        for (const wchar_t* text : Texts)
            for (int width : {0, 20, 90, 250, 2000}) {
                const std::wstring whole(text);
                // The ellipsis is three periods. The expected text is the whole text when it fits.
                // It is the periods alone when they already fill the width, as at width 0.
                // Otherwise it is the prefix GDI fits in the space left, followed by the periods.
                const int room = width - GdiWidth(*font, L"...");
                std::wstring expected;
                if (GdiWidth(*font, whole) <= width)
                    expected = whole;
                else if (room <= 0)
                    expected = L"...";
                else
                    expected = whole.substr(0, static_cast<std::size_t>(GdiFit(*font, whole, room))) + L"...";
                int measured = -1;
                EXPECT_EQ(expected, HtmlKit::TextMetrics::FitWithEllipsis(*font, whole, width, &measured)) << width;
                // measured must be the GDI width of the returned text, with the ellipsis included.
                EXPECT_EQ(GdiWidth(*font, expected), measured) << width;
            }
}
