/*
 * Reference-counts GDI+ for the whole process under one lock. The first constructor starts GDI+,
 * the last destructor shuts it down, and a failed startup leaves the token at 0, so Running
 * reports false.
 */
#include "kit/paint/GdiPlusSession.h"

#include <windows.h>
#include "kit/paint/GdiPlus.h"

#include <mutex>

namespace HtmlKit {

namespace {
std::mutex g_lock;
int g_sessions = 0;
ULONG_PTR g_token = 0;
}  // namespace

GdiPlusSession::GdiPlusSession()
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_sessions++ == 0) {
        Gdiplus::GdiplusStartupInput input;
        if (Gdiplus::GdiplusStartup(&g_token, &input, nullptr) != Gdiplus::Ok)
            g_token = 0;
    }
}

GdiPlusSession::~GdiPlusSession()
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (--g_sessions == 0 && g_token != 0) {
        Gdiplus::GdiplusShutdown(g_token);
        g_token = 0;
    }
}

bool GdiPlusSession::Running()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_token != 0;
}

}  // namespace HtmlKit
