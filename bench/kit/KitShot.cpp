// Renders a page through the HTML kit into a bitmap and writes it as PNG.
//   kit_shot.exe out.png                     the built-in sample page (900 x 600)
//   kit_shot.exe out.png page.htm [w h]      a page from disk; its files from its folder

#include "bench/kit/PageHost.h"
#include "bench/kit/SamplePage.h"
#include "kit/Kit.h"
#include "kit/paint/PngEncoder.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kit_shot out.png [page.htm [width height]]\n");
        return 2;
    }
    const std::wstring out = argv[1];
    // Width and height are taken only when both are given (argc above 4); otherwise they stay 0
    // and the page's own size is measured after loading.
    int width = argc > 4 ? _wtoi(argv[3]) : 0;
    int height = argc > 4 ? _wtoi(argv[4]) : 0;
    HtmlKit::Startup(GetModuleHandleW(nullptr), true);

    std::string html;
    // The window starts at 900 x 600 and is resized once the final size is known.
    KitSample::PageHost host(900, 600);
    if (argc > 2) {
        const std::wstring path = argv[2];
        if (!KitSample::ReadWholeFile(path, html)) {
            std::fprintf(stderr, "cannot read the page\n");
            return 1;
        }
        // The folder is everything before the last slash or backslash, e.g. pages\a.htm gives
        // pages; a bare file name gives ".", so its files are read relative to the current
        // directory.
        const std::size_t slash = path.find_last_of(L"\\/");
        host.SetFolder(slash == std::wstring::npos ? L"." : path.substr(0, slash));
    } else {
        const KitSample::SamplePage page = KitSample::MakeSamplePage(200);
        html = page.html;
        host.SetFiles(page.files);
    }
    const HtmlKit::Status status = host.Load(html);
    if (status != HtmlKit::StatusOk) {
        std::fprintf(stderr, "the page did not load (status %d)\n", static_cast<int>(status));
        return 1;
    }
    if (width <= 0 || height <= 0) {
        // Width is the page's minimum width, and height the minimum height at that width.
        width = static_cast<int>(HtmlKit::GetMinWidth(host.Window()));
        height = static_cast<int>(HtmlKit::GetMinHeight(host.Window(), static_cast<UINT>(width)));
    }
    SetWindowPos(host.Window(), nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

    HBITMAP bitmap = nullptr;
    if (HtmlKit::RenderToBitmap(host.Window(), static_cast<UINT>(width), static_cast<UINT>(height), &bitmap) != HtmlKit::StatusOk) {
        std::fprintf(stderr, "rendering failed\n");
        return 1;
    }
    DIBSECTION dib = {};
    // GetObjectW fills the DIBSECTION, whose bmBits points at the pixels; the copy below takes
    // width * height 32-bit values from there, so it counts on a 32-bit bitmap of exactly that
    // size.
    GetObjectW(bitmap, sizeof(dib), &dib);
    HtmlKit::PixelBuffer picture;
    picture.width = width;
    picture.height = height;
    const DWORD* bits = static_cast<const DWORD*>(dib.dsBm.bmBits);
    picture.pixels.assign(bits, bits + static_cast<std::size_t>(width) * height);
    // The bitmap is deleted once its pixels are copied.
    DeleteObject(bitmap);
    const bool saved = HtmlKit::SavePng(picture, out);
    // The kit is shut down before the save result is checked, so both outcomes pass through it.
    HtmlKit::Startup(GetModuleHandleW(nullptr), false);
    if (!saved) {
        std::fprintf(stderr, "cannot write the PNG\n");
        return 1;
    }
    std::printf("wrote %dx%d\n", width, height);
    return 0;
}
