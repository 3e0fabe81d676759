// The window half of the kit's public interface.

#include "kit/Kit.h"
#include "kit/dom/Element.h"
#include "kit/paint/GdiPlusSession.h"
#include "kit/paint/MemoryFonts.h"
#include "kit/window/KitWindow.h"
#include "system/UniqueHandle.h"

#include <memory>
#include <mutex>
#include <vector>

namespace HtmlKit {

namespace {

// Serializes Startup, so two threads cannot create or reset the graphics session at the same time.
std::mutex g_startLock;
// Never destroyed, like the kit's other process-lifetime objects (exit handlers may still stop the kit).
std::unique_ptr<GdiPlusSession>& Session()
{
    static auto* session = new std::unique_ptr<GdiPlusSession>();
    return *session;
}

// Largest page file LoadFile reads.
const LONGLONG MaxPageFile = 64ll * 1024 * 1024;

}  // namespace

// With start true, a session is made only when none exists, so repeated starts share one session.
// The result reports whether the session is running, not whether this call created it. With start
// false, the session is released and every memory font is removed, even if Startup was never
// called with true.
Status Startup(HINSTANCE, bool start)
{
    std::lock_guard<std::mutex> guard(g_startLock);
    if (start) {
        if (!Session())
            Session().reset(new GdiPlusSession);
        return GdiPlusSession::Running() ? StatusOk : StatusFailed;
    }
    Session().reset();
    MemoryFonts::RemoveAll();
    return StatusOk;
}

LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled)
{
    // The host sees TRUE only when KitWindow::Handle sets it, since every path begins with FALSE.
    if (handled)
        *handled = FALSE;
    // The page goes with WM_DESTROY: a host may stop passing messages after it, and the
    // handle may then be given to a new window, which must start without the old page.
    if (message == WM_DESTROY || message == WM_NCDESTROY) {
        KitWindow::Forget(window);
        return 0;
    }
    // Both creation messages throw away any state filed under this handle and register fresh
    // state, so a reused handle never sees an earlier page. The state made at WM_NCCREATE is
    // replaced again at WM_CREATE.
    if (message == WM_NCCREATE || message == WM_CREATE) {
        KitWindow::Forget(window);
        KitWindow::For(window, true);
        return 0;
    }
    // Other messages never create state. A window that is unregistered or already forgotten gets
    // 0, with handled left FALSE.
    std::shared_ptr<KitWindow> state = KitWindow::For(window, false);
    if (!state)
        return 0;
    return state->Handle(message, wParam, lParam, handled);
}

Status SetNotificationCallback(HWND window, NotifyProc procedure, LPVOID parameter)
{
    std::shared_ptr<KitWindow> state = KitWindow::For(window);
    if (!state)
        return StatusInvalidHandle;
    state->SetNotify(procedure, parameter);
    return StatusOk;
}

Status AttachEventHandler(HWND window, ElementEventProc procedure, LPVOID tag, UINT groupMask)
{
    std::shared_ptr<KitWindow> state = KitWindow::For(window);
    if (!state)
        return StatusInvalidHandle;
    if (!procedure)
        return StatusInvalidParameter;
    state->AttachHandler(procedure, tag, groupMask);
    return StatusOk;
}

Status LoadHtml(HWND window, const BYTE* bytes, UINT count, LPCWSTR baseUrl)
{
    std::shared_ptr<KitWindow> state = KitWindow::For(window);
    if (!state)
        return StatusInvalidHandle;
    // A null base URL becomes "/".
    return state->Load(bytes, count, baseUrl ? baseUrl : L"/");
}

Status LoadFile(HWND window, LPCWSTR path)
{
    std::shared_ptr<KitWindow> state = KitWindow::For(window);
    if (!state)
        return StatusInvalidHandle;
    // A null or empty path still swaps the current page for an empty one before the parameter
    // error is returned. Every read failure below does the same, so a failed LoadFile leaves a
    // blank page rather than the previous one.
    if (!path || !*path) {
        state->Load(nullptr, 0, L"/");
        return StatusInvalidParameter;
    }
    // The page file itself is the one file the kit reads; everything it refers to is
    // asked for through the load-data notification, relative to the page's folder.
    Common::FileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size = {};
    // A size over MaxPageFile (64 MiB) is refused before any allocation, which also keeps the size
    // within the DWORD and UINT casts that follow.
    if (!file || !GetFileSizeEx(file.Get(), &size) || size.QuadPart > MaxPageFile) {
        state->Load(nullptr, 0, L"/");
        return StatusFailed;
    }
    std::vector<BYTE> bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    // A zero-byte file skips ReadFile and loads as an empty page. A read that returns fewer bytes
    // than the file size counts as a failure.
    if (!bytes.empty() && (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size())) {
        state->Load(nullptr, 0, L"/");
        return StatusFailed;
    }
    return state->Load(bytes.data(), static_cast<UINT>(bytes.size()), L"/");
}

Status DataReady(HWND window, LPCWSTR uri, const BYTE* data, UINT count)
{
    // Only a window that already has state can be answered. A null data pointer with a zero count
    // goes on to Answer as empty data.
    std::shared_ptr<KitWindow> state = KitWindow::For(window, false);
    if (!state)
        return StatusInvalidHandle;
    if (!uri)
        return StatusInvalidParameter;
    return state->Answer(uri, data, count);
}

UINT GetMinWidth(HWND window)
{
    std::shared_ptr<KitWindow> state = KitWindow::For(window, false);
    // Zero is returned both for an unknown window and for a page with no width.
    return state ? state->MinWidth() : 0;
}

UINT GetMinHeight(HWND window, UINT width)
{
    std::shared_ptr<KitWindow> state = KitWindow::For(window, false);
    return state ? state->MinHeight(width) : 0;
}

Status UpdateWindow(HWND window)
{
    std::shared_ptr<KitWindow> state = KitWindow::For(window, false);
    if (!state)
        return StatusInvalidHandle;
    state->Update();
    return StatusOk;
}

Status SetMediaVars(HWND window, const Value* map)
{
    std::shared_ptr<KitWindow> state = KitWindow::For(window);
    if (!state)
        return StatusInvalidHandle;
    if (!map || map->type != ValueMap)
        return StatusInvalidParameter;
    UINT count = 0;
    if (ValueMapCount(map, &count) != StatusOk)
        return StatusInvalidParameter;
    std::map<std::wstring, std::wstring> variables;
    // Any entry whose key or value cannot be read as a string is skipped. A null value string maps
    // to an empty one, and a later duplicate key overwrites an earlier one.
    for (UINT i = 0; i < count; ++i) {
        Value key, entry;
        ValueInit(&key);
        ValueInit(&entry);
        LPCWSTR k = nullptr, v = nullptr;
        UINT kn = 0, vn = 0;
        if (ValueMapEntryAt(map, i, &key, &entry) == StatusOk && ValueGetString(&key, &k, &kn) == StatusOk &&
            ValueGetString(&entry, &v, &vn) == StatusOk && k)
            variables[std::wstring(k, kn)] = v ? std::wstring(v, vn) : std::wstring();
        // Both values are cleared on every round, skipped entries included, so whatever
        // ValueMapEntryAt filled in is released.
        ValueClear(&key);
        ValueClear(&entry);
    }
    state->SetMediaVariables(variables);
    return StatusOk;
}

Status GetRootElement(HWND window, HElement* root)
{
    // The out parameter is set to null before any other check, so every later failure leaves the
    // caller holding null.
    if (!root)
        return StatusInvalidParameter;
    *root = nullptr;
    std::shared_ptr<KitWindow> state = KitWindow::For(window, false);
    if (!state)
        return StatusInvalidHandle;
    Element* e = state->Root();
    if (!e)
        return StatusNotFound;
    *root = e->Handle();
    return StatusOk;
}

Status FindElementAt(HWND window, POINT clientPoint, HElement* element)
{
    if (!element)
        return StatusInvalidParameter;
    *element = nullptr;
    std::shared_ptr<KitWindow> state = KitWindow::For(window, false);
    if (!state)
        return StatusInvalidHandle;
    Element* e = state->ElementAt(clientPoint);
    if (!e)
        return StatusNotFound;
    *element = e->Handle();
    return StatusOk;
}

Status RenderToBitmap(HWND window, UINT width, UINT height, HBITMAP* bitmap)
{
    if (!bitmap)
        return StatusInvalidParameter;
    *bitmap = nullptr;
    // Each side must be between 1 and 16384, which caps the 32-bit pixel buffer at 16384 × 16384 ×
    // 4 bytes, that is 1 GiB.
    if (width == 0 || height == 0 || width > 16384 || height > 16384)
        return StatusInvalidParameter;
    std::shared_ptr<KitWindow> state = KitWindow::For(window, false);
    if (!state)
        return StatusInvalidHandle;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    // A negative height makes the DIB top-down, so row 0 is the top of the page, matching client
    // coordinates.
    info.bmiHeader.biHeight = -static_cast<LONG>(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Common::BitmapHandle dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    Common::MemoryDc dc(CreateCompatibleDC(nullptr));
    if (!dib || !dc)
        return StatusFailed;
    HGDIOBJ old = SelectObject(dc.Get(), dib.Get());
    state->Render(dc.Get(), static_cast<int>(width), static_cast<int>(height));
    // Flushing makes sure all queued drawing has reached the bits before the bitmap is deselected
    // and handed out.
    GdiFlush();
    // The memory DC's original object is selected back, so the bitmap is no longer held by that DC
    // when ownership passes to the caller.
    SelectObject(dc.Get(), old);
    *bitmap = dib.Release();  // the caller owns the bitmap
    return StatusOk;
}

}  // namespace HtmlKit
