/*
 * Checks the kit's painting to the pixel. The lower-level tests read a font file's family name,
 * register a font from memory, and decode a PNG and draw it through a Canvas into a top-down DIB.
 * The page tests load HTML built by Page into a KitPage, render it to a PixelBuffer and compare
 * single pixels with EXPECT_PIXEL. The positions they check follow from the zero margins and the
 * 10 px line that Page sets, and from the 4 x 6 sprite that SpritePng makes. Files a page refers
 * to are supplied with AddFile before Load.
 */
#include "KitPage.h"
#include "TestFont.h"

#include "kit/layout/Box.h"
#include "kit/paint/Canvas.h"
#include "kit/paint/FontFile.h"
#include "kit/paint/GdiPlusSession.h"
#include "kit/paint/Image.h"
#include "kit/paint/MemoryFonts.h"
#include "kit/paint/PngEncoder.h"
#include "system/UniqueHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using KitTest::KitPage;

namespace {

// Colours are 0xRRGGBB without alpha. A 32-bit DIB pixel reads in the same layout once its top
// byte is masked off.
const DWORD White = 0xFFFFFF;
const DWORD Red = 0xFF0000;
const DWORD Blue = 0x0000FF;

// A 4 x 6 sprite: rows 0-2 red, rows 3-5 blue; optionally the left half transparent.
std::string SpritePng(bool transparentLeft = false)
{
    HtmlKit::PixelBuffer p;
    p.width = 4;
    p.height = 6;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x) {
            // The top byte is alpha and is fully opaque here. In the transparent case the whole
            // pixel is set to zero instead.
            DWORD c = 0xFF000000 | (y < 3 ? Red : Blue);
            if (transparentLeft && x < 2)
                c = 0;
            // Pixels are stored row by row from the top, so a pixel's index is y * 4 + x.
            p.pixels.push_back(c);
        }
    const std::vector<unsigned char> png = HtmlKit::EncodePng(p, true);
    return std::string(png.begin(), png.end());
}

// Every page starts with no margin or padding and a 10 px font on a 10 px line. A block's top edge
// is then the sum of the heights above it, so the tests can name exact pixels.
std::string Page(const std::string& css, const std::string& body)
{
    return "<html><head><style>html, body { margin: 0; padding: 0; font-family: KitBox; font-size: 10px; "
           "line-height: 10px; } " +
           css + "</style></head><body>" + body + "</body></html>";
}

std::string Hex(DWORD c)
{
    char buffer[16];
    // The colour is printed as six upper-case hex digits, so a failed check shows both colours in
    // CSS form, for example C80113.
    snprintf(buffer, sizeof buffer, "%06lX", static_cast<unsigned long>(c));
    return buffer;
}

// The coordinates are streamed after the failure, so the message says which pixel was wrong.
#define EXPECT_PIXEL(shot, x, y, colour) EXPECT_EQ(Hex(colour), Hex((shot).At((x), (y)))) << "at " << (x) << ", " << (y)

TEST(FontFile, ReadsTheFamilyNameOfAFontFile)
{
    const std::vector<unsigned char> font = KitTest::MakeBoxFont(L"Some Family");
    EXPECT_EQ(L"Some Family", HtmlKit::FontFileFamilyName(font.data(), font.size()));
}

TEST(FontFile, GarbageHasNoFamilyName)
{
    const std::string junk = "not a font at all, just some bytes that go on";
    EXPECT_EQ(L"", HtmlKit::FontFileFamilyName(junk.data(), junk.size()));
    const std::vector<unsigned char> font = KitTest::MakeBoxFont(L"Cut");
    // Only the first 40 bytes of a valid font are passed, which cuts the table directory short, so
    // no name can be read.
    EXPECT_EQ(L"", HtmlKit::FontFileFamilyName(font.data(), 40));
    EXPECT_EQ(L"", HtmlKit::FontFileFamilyName(nullptr, 100));
}

TEST(MemoryFonts, AFontFromMemoryIsFoundByItsFaceName)
{
    // The system has no face of this name: finding it proves it came from memory.
    const std::vector<unsigned char> font = KitTest::MakeBoxFont(L"KitMemoryOnly");
    // Add takes the CSS family name and returns the face name read from the font. Has is expected
    // to match the CSS name whatever its case, as the lower-case lookup shows.
    EXPECT_EQ(L"KitMemoryOnly", HtmlKit::MemoryFonts::Add(L"Css Name", font.data(), font.size()));
    EXPECT_TRUE(HtmlKit::MemoryFonts::Has(L"css name"));
    EXPECT_EQ(L"KitMemoryOnly", HtmlKit::MemoryFonts::FaceFor(L"Css Name"));
    // A negative height asks GDI for a character height of 10 px. GDI can give back this face name
    // only if the font was registered.
    Common::FontHandle hfont(CreateFontW(-10, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                                         CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, L"KitMemoryOnly"));
    Common::MemoryDc dc(CreateCompatibleDC(nullptr));
    HGDIOBJ old = SelectObject(dc.Get(), hfont.Get());
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc.Get(), LF_FACESIZE, face);
    SIZE size = {};
    GetTextExtentPoint32W(dc.Get(), L"abcd", 4, &size);
    SelectObject(dc.Get(), old);
    EXPECT_STREQ(L"KitMemoryOnly", face);
    // Four box glyphs at 10 px advance 6 px each, so the width is 4 x 6 = 24.
    EXPECT_EQ(24, size.cx);
}

TEST(MemoryFonts, BytesThatAreNoFontAreRefused)
{
    const std::string junk(200, 'x');
    // A refused font gives an empty face name and is not registered under its CSS name.
    EXPECT_EQ(L"", HtmlKit::MemoryFonts::Add(L"Junk", junk.data(), junk.size()));
    EXPECT_FALSE(HtmlKit::MemoryFonts::Has(L"Junk"));
}

TEST(Image, DecodesAPngWithAlphaFromMemory)
{
    const std::string png = SpritePng(true);
    std::shared_ptr<HtmlKit::Image> image = HtmlKit::Image::Decode(png.data(), png.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(4, image->Width());
    EXPECT_EQ(6, image->Height());

    // An 8 x 8, 32-bit DIB with a negative height is top-down, so p[y * 8 + x] is column x of row
    // y. The colour is held in each pixel's low three bytes.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 8;
    info.bmiHeader.biHeight = -8;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    Common::BitmapHandle dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    Common::MemoryDc dc(CreateCompatibleDC(nullptr));
    HGDIOBJ old = SelectObject(dc.Get(), dib.Get());
    {
        HtmlKit::Canvas canvas(dc.Get());
        canvas.FillBox(RECT{0, 0, 8, 8}, HtmlKit::Rgba::Opaque(255, 255, 255));
        // Drawn at the origin with no repeat, the 4 x 6 image covers columns 0-3 and rows 0-5. The
        // rest keeps the white fill.
        canvas.DrawImage(*image, RECT{0, 0, 8, 8}, 0, 0, HtmlKit::ImageRepeat::None);
    }
    // GDI may batch drawing calls, so it is flushed before the bits are read directly.
    GdiFlush();
    const DWORD* p = static_cast<const DWORD*>(bits);
    EXPECT_EQ(Hex(White), Hex(p[1 * 8 + 0] & 0xFFFFFF));  // transparent: background shows
    // Column 3 is in the opaque right half. Row 1 falls in the red rows 0-2, and row 4 falls in
    // the blue rows 3-5.
    EXPECT_EQ(Hex(Red), Hex(p[1 * 8 + 3] & 0xFFFFFF));
    EXPECT_EQ(Hex(Blue), Hex(p[4 * 8 + 3] & 0xFFFFFF));
    EXPECT_EQ(Hex(White), Hex(p[1 * 8 + 5] & 0xFFFFFF));  // no repeat
    SelectObject(dc.Get(), old);
}

TEST(Image, BytesThatAreNoImageGiveNothing)
{
    // A PNG signature followed by junk must still fail to decode, and so must a null pointer.
    const std::string junk = "\x89PNG broken";
    EXPECT_FALSE(HtmlKit::Image::Decode(junk.data(), junk.size()));
    EXPECT_FALSE(HtmlKit::Image::Decode(nullptr, 0));
}

TEST(PagePaint, BackgroundColourAndBorder)
{
    KitPage page(100, 50);
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("#b { width: 50px; height: 30px; background-color: #336699; border: 2px solid #c80113; }",
                             "<div id='b'></div>")));
    const HtmlKit::PixelBuffer shot = page.Render();
    // The box is 50 x 30 plus a 2 px border on each side, so it spans x 0-53 and y 0-33. (1, 1)
    // and (53, 33) are on the border, (10, 10) is inside, and (60, 10) and (10, 40) are outside
    // it.
    EXPECT_PIXEL(shot, 1, 1, 0xC80113u);
    EXPECT_PIXEL(shot, 53, 33, 0xC80113u);
    EXPECT_PIXEL(shot, 10, 10, 0x336699u);
    EXPECT_PIXEL(shot, 60, 10, White);
    EXPECT_PIXEL(shot, 10, 40, White);
}

TEST(PagePaint, BackgroundImageSpriteOffsetAndNoRepeat)
{
    KitPage page(100, 50);
    // The page refers to images/sprite.png. The file is registered under the path that this
    // reference resolves to from the page root.
    page.AddFile(L"/images/sprite.png", SpritePng());
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("div { width: 8px; height: 3px; } "
                             "#top { background: url(images/sprite.png) 0 0 no-repeat; } "
                             "#low { background: url(images/sprite.png) 0 -3px no-repeat; } "
                             "#tiled { background-image: url(images/sprite.png); }",
                             "<div id='top'></div><div id='low'></div><div id='tiled'></div>")));
    const HtmlKit::PixelBuffer shot = page.Render();
    // The three 8 x 3 divs stack at rows 0-2, 3-5 and 6-8. Row 4 is row 1 of #low, where the
    // sprite is shifted up 3 px, so it shows sprite row 4 (blue). Column 6 of #tiled shows sprite
    // column 2 repeated, and its row 1 is red.
    EXPECT_PIXEL(shot, 1, 1, Red);
    EXPECT_PIXEL(shot, 6, 1, White);  // no-repeat
    EXPECT_PIXEL(shot, 1, 4, Blue);   // sprite moved up by 3 px
    EXPECT_PIXEL(shot, 6, 7, Red);    // repeated horizontally
}

TEST(PagePaint, ImageElementTakesItsNaturalSize)
{
    KitPage page(100, 50);
    page.AddFile(L"/images/sprite.png", SpritePng());
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page("", "<div><img id='i' src='images/sprite.png'/></div>")));
    // With no width or height in CSS, the img box takes the PNG's 4 x 6 pixels.
    const RECT r = page.Rect("#i");
    EXPECT_EQ(4, r.right - r.left);
    EXPECT_EQ(6, r.bottom - r.top);
    const HtmlKit::PixelBuffer shot = page.Render();
    // Row 4 of the image lies in its blue lower half.
    EXPECT_PIXEL(shot, r.left + 1, r.top + 4, Blue);
}

TEST(PagePaint, TextIsDrawnInItsColourWithThePageFont)
{
    KitPage page(100, 30);
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page("#t { color: #ff0000; }", "<div id='t'>AB</div>")));
    const HtmlKit::PixelBuffer shot = page.Render();
    // Box glyphs: columns 1-5 and 7-11, rows 1-7 (baseline at 8).
    EXPECT_PIXEL(shot, 3, 4, Red);
    EXPECT_PIXEL(shot, 9, 4, Red);
    // Row 9 is below the baseline, and x 20 is past the two 6 px advances, so both pixels stay
    // white.
    EXPECT_PIXEL(shot, 3, 9, White);
    EXPECT_PIXEL(shot, 20, 4, White);
}

TEST(PagePaint, FontFaceFileIsAskedForAndUsed)
{
    KitPage page(100, 30);
    const std::vector<unsigned char> font = KitTest::MakeBoxFont(L"KitPageFace");
    page.AddFile(L"/fonts/box.ttf", std::string(font.begin(), font.end()));
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load("<html><head><style>@font-face { font-family: 'Page Box'; src: url(../fonts/box.ttf); } "
                        "body { margin: 0; font-family: 'Page Box'; font-size: 20px; line-height: 20px; color: #0000ff; }"
                        "</style></head><body>W</body></html>"));
    EXPECT_NE(page.Requests().end(), std::find(page.Requests().begin(), page.Requests().end(), L"/fonts/box.ttf"));
    const HtmlKit::PixelBuffer shot = page.Render();
    // A 20 px box glyph covers columns 1-11 and rows 2-15.
    EXPECT_PIXEL(shot, 6, 10, Blue);
    EXPECT_PIXEL(shot, 10, 3, Blue);
}

TEST(PagePaint, RoundedBorderLeavesTheCornerOut)
{
    // The bordered box is 36 + 2 * 2 = 40 px square, with a 12 px corner radius.
    KitPage page(60, 60);
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("#r { width: 36px; height: 36px; border: 2px solid #000000; border-radius: 12px; }",
                             "<div id='r'></div>")));
    const HtmlKit::PixelBuffer shot = page.Render();
    // The corner pixel (0, 0) lies outside the arc. The middles of the top and left edges are
    // border, and the centre has no background, so it stays white.
    EXPECT_PIXEL(shot, 0, 0, White);
    EXPECT_PIXEL(shot, 20, 0, 0x000000u);
    EXPECT_PIXEL(shot, 0, 20, 0x000000u);
    EXPECT_PIXEL(shot, 20, 20, White);
}

TEST(PagePaint, OverflowHiddenClipsChildren)
{
    KitPage page(100, 50);
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("#c { width: 10px; height: 10px; overflow: hidden; } #c div { width: 50px; height: 50px; "
                             "background-color: #0000ff; }",
                             "<div id='c'><div></div></div>")));
    const HtmlKit::PixelBuffer shot = page.Render();
    // The 50 x 50 blue child is cut to its parent's 10 x 10 box, so only pixels with both
    // coordinates under 10 turn blue.
    EXPECT_PIXEL(shot, 5, 5, Blue);
    EXPECT_PIXEL(shot, 20, 5, White);
    EXPECT_PIXEL(shot, 5, 20, White);
}

TEST(PagePaint, ScrollBarTakesItsColoursFromTheStyle)
{
    const std::string rows = "<div class='row'></div><div class='row'></div><div class='row'></div>";
    // There are three cases: no scrollbar-color, both thumb and track colours, and one colour
    // only. The last case is expected to paint like the first, with the default colours.
    for (const char* colours : { "", "scrollbar-color: #336699 rgb(200, 1, 19);", "scrollbar-color: #336699;" }) {
        SCOPED_TRACE(colours);
        // Only the case that names a track colour is expected to change the bar. rgb(200, 1, 19)
        // is C80113.
        const bool styled = std::string(colours).find("rgb") != std::string::npos;
        KitPage page(100, 50);
        ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page(std::string("#list { width: 60px; height: 40px; overflow-y: auto; ") +
                                                        colours + " } .row { height: 30px; }",
                                                    "<div id='list'>" + rows + "</div>")));
        const HtmlKit::PixelBuffer shot = page.Render();
        // The list is 60 px wide, and three 30 px rows overflow its 40 px height, so a vertical
        // bar sits at its right edge. This x is the middle of that bar.
        const int middle = 60 - HtmlKit::ScrollBarWidth / 2;
        EXPECT_PIXEL(shot, middle, 10, styled ? 0x336699u : 0xC1C1C1u);  // thumb, at the top
        EXPECT_PIXEL(shot, middle, 38, styled ? 0xC80113u : 0xF0F0F0u);  // track below it
    }
}

TEST(PagePaint, HiddenElementPaintsNothing)
{
    KitPage page(100, 50);
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("#h { visibility: hidden; width: 20px; height: 20px; background-color: #0000ff; }",
                             "<div id='h'></div>")));
    const HtmlKit::PixelBuffer shot = page.Render();
    // With visibility: hidden, even the element's own background is not painted.
    EXPECT_PIXEL(shot, 5, 5, White);
}

TEST(PagePaint, PngOfARenderedPageHasItsSize)
{
    KitPage page(30, 20);
    ASSERT_EQ(HtmlKit::StatusOk, page.Load(Page("body { background-color: #00ff00; }", "<div>x</div>")));
    // The rendered page is encoded and then decoded again, and the decoded size must match the 30
    // x 20 page.
    const std::vector<unsigned char> png = HtmlKit::EncodePng(page.Render());
    std::shared_ptr<HtmlKit::Image> back = HtmlKit::Image::Decode(png.data(), png.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(30, back->Width());
    EXPECT_EQ(20, back->Height());
}

}  // namespace

namespace {

TEST(PagePaint, AnInlineElementsBackgroundLiesUnderItsText)
{
    KitPage page(100, 30);
    ASSERT_EQ(HtmlKit::StatusOk,
              page.Load(Page("#m { background-color: #00ff00; color: #ff0000; }", "<div>ab<span id='m'>cd</span></div>")));
    // "ab" takes columns 0-11 at 6 px each, so the span starts at column 12 and its glyph "c"
    // covers columns 13-17 and rows 1-7. Row 9 is still inside the 10 px line, so the span's green
    // shows below the glyph.
    const HtmlKit::PixelBuffer shot = page.Render();
    EXPECT_PIXEL(shot, 3, 9, White);       // under "a": the block has no background
    EXPECT_PIXEL(shot, 12, 9, 0x00FF00u);  // under "c", below the glyph box
    EXPECT_PIXEL(shot, 15, 4, Red);        // the glyph itself
}

}  // namespace
