/*
 * Builds the sample page entirely in memory: the markup, with one paragraph per found path spliced
 * into the scrolling list, a stylesheet, and images drawn pixel by pixel and encoded with the
 * kit's PNG encoder. Everything goes into a SamplePage whose file map is keyed by the URIs the
 * markup and stylesheet request, so a host can serve them without touching disk. The same path
 * count always yields the same page.
 */
#include "bench/kit/SamplePage.h"

#include "kit/paint/PngEncoder.h"

#include <cstdio>

namespace KitSample {

namespace {

// Fills width * height pixels row by row from the top: rows above split get top, the rest bottom;
// the logo's 222 x 73 with split 40 gives 40 rows of one colour and 33 of the other.
std::string Png(int width, int height, DWORD top, DWORD bottom, int split)
{
    HtmlKit::PixelBuffer p;
    p.width = width;
    p.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels.push_back(y < split ? top : bottom);
    const std::vector<unsigned char> png = HtmlKit::EncodePng(p);
    return std::string(png.begin(), png.end());
}

// Three 21 x 21 states stacked at 0, 22 and 45: a sprite like the window buttons'.
std::string SpritePng(DWORD normal, DWORD hover, DWORD pressed)
{
    HtmlKit::PixelBuffer p;
    p.width = 21;
    p.height = 66;
    // Bands run over rows 0 to 21 (22 rows), 22 to 44 (23 rows) and 45 to 65 (21 rows), matching
    // the stylesheet's background positions 0, -22px and -45px.
    for (int y = 0; y < 66; ++y)
        for (int x = 0; x < 21; ++x) {
            const DWORD c = y < 22 ? normal : y < 45 ? hover : pressed;
            // With r = y % 22, a pixel is on the cross when x == r or x == 20 - r and x lies in
            // 5..15, e.g. r = 5 gives x = 5 and 15, r = 10 only x = 10; since r counts 22-row
            // bands, the third state, starting at row 45, has its cross one row higher than the
            // first.
            const bool cross = (x - 5 == (y % 22) - 5 || x - 5 == 15 - (y % 22)) && x >= 5 && x <= 15;
            p.pixels.push_back(cross ? 0xFFFFFF : c);
        }
    const std::vector<unsigned char> png = HtmlKit::EncodePng(p);
    return std::string(png.begin(), png.end());
}

// Served as /styles/removal-tool-dialog.css, so its url(../images/...) references resolve under
// /images/, where the image files are stored below.
const char* const Styles = R"CSS(
body, html, a, button { margin: 0; padding: 0; font: 14px Arial; }
body { color: #525253; }
.main-container { width: 880px; height: 579px; background-color: white; border: 1px solid #c80113; }
.top { width: 100%; height: 118px; flow: horizontal; position: relative; }
.logo { width: 242px; height: 73px; position: absolute; left: 70px; top: 26px; background: url(../images/product-logo.png) 20px 0 no-repeat; }
.top-text { width: 215px; position: absolute; left: 582px; top: 30px; text-align: right; }
.top-text p { font-size: 21px; font-family: "Segoe UI Light", Arial; line-height: 20px; margin: 0; }
.sys-buttons { width: 42px; height: 21px; margin: 7px 7px 0 auto; position: relative; }
button.minimize-btn, button.close-btn { width: 21px; height: 21px; position: absolute; top: 0; border: none; background-color: transparent; }
button.minimize-btn { right: 21px; background: url(../images/minimize-btn.png) 0 0 no-repeat; }
button.close-btn { right: 0; background: url(../images/close-btn.png) 0 0 no-repeat; }
button.minimize-btn:hover, button.close-btn:hover { background-position: 0 -22px; }
button.minimize-btn:active, button.close-btn:active { background-position: 0 -45px; }
.center { width: 700px; height: 422px; margin: 0 auto; }
.content h2 { font-size: 15px; font-family: "Segoe UI", Arial; color: #c80113; margin: 0 0 8px 0; }
select { width: 270px; }
.remove-list { width: 100%; height: 285px; margin-top: 20px; overflow-y: auto; border: 1px solid #e0e0e0; }
p.path { white-space: nowrap; overflow-x: hidden; text-overflow: ellipsis; margin: 2px 4px; }
.error-code { font-size: 14px; color: #0072c6; }
.bottom-buttons-container { width: 100%; height: 44px; flow: horizontal; }
.bottom-buttons-container p { margin: 30px 0 0 0; width: 400px; }
#find-reference { margin-left: auto; }
button.grey-button { min-width: 78px; height: 24px; padding: 0 10px; background-color: #fff; border: 1px solid #ababab; font-size: 13px; color: #333; text-align: center; margin-top: 30px; margin-left: 8px; }
button.grey-button:hover { background-color: #ffe7b1; border-color: #f1bc56; }
button.grey-button:active { background-color: #feda8d; border-color: #e2b04e; }
button.grey-button:disabled { color: #999; border-color: #d5d5d5; }
)CSS";

}  // namespace

SamplePage MakeSamplePage(int paths)
{
    SamplePage page;
    std::string list;
    // Every third path (i = 0, 3, 6, ...) shows code 5 and the others 32; %03d pads the module and
    // file numbers to three digits, e.g. Module007.
    for (int i = 0; i < paths; ++i) {
        char line[256];
        // The 256-byte buffer holds a line with three-digit numbers; snprintf cuts off anything
        // longer.
        snprintf(line, sizeof line,
                 "<p class=\"path\">C:\\Program Files (x86)\\Quillmere\\Desktop\\Components\\Module%03d\\resources\\"
                 "strings-%03d.dat <span class=\"error-code\">(%d)</span></p>",
                 i, i, i % 3 == 0 ? 5 : 32);
        list += line;
    }
    // The markup is split around the list so the generated paragraphs land inside .remove-list;
    // #state is the line whose text KitBench changes.
    page.html = std::string(R"HTML(<html><head><title>Quillmere Desktop</title>
<link rel="stylesheet" type="text/css" href="styles/removal-tool-dialog.css"/></head>
<body caption-area="">
<div class="main-container">
 <div class="top" caption-area="">
  <div class="logo" caption-area=""></div>
  <div class="top-text" caption-area=""><p caption-area="">Quillmere Desktop Removal Tool</p></div>
  <div class="sys-buttons"><button class="minimize-btn"></button><button class="close-btn"></button></div>
 </div>
 <div class="center"><div class="content">
  <h2>Select Quillmere Desktop Version:</h2>
  <select id="product" type="select-dropdown"><option value="11">Quillmere Desktop</option></select>
  <div class="remove-list">)HTML") +
                list + R"HTML(</div>
  <div class="bottom-buttons-container"><p id="state">Searching in file system...</p>
   <button id="find-reference" class="grey-button">FIND REFERENCES</button>
   <button id="remove-all" class="grey-button">REMOVE ALL</button></div>
 </div></div>
</div></body></html>)HTML";
    // Keys start with / to match the URIs requested under the base / that PageHost::Load passes.
    page.files[L"/styles/removal-tool-dialog.css"] = Styles;
    page.files[L"/images/product-logo.png"] = Png(222, 73, 0xC80113, 0x7A0010, 40);
    // The two button sprites differ only in their three state colours.
    page.files[L"/images/minimize-btn.png"] = SpritePng(0x9A9A9A, 0x5A5A5A, 0x2A2A2A);
    page.files[L"/images/close-btn.png"] = SpritePng(0xC80113, 0xE8404F, 0x8A000C);
    return page;
}

}  // namespace KitSample
