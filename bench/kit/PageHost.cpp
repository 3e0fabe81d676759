/*
 * Runs a hidden popup window whose procedure lets the kit handle each message first and falls back
 * to DefWindowProcW otherwise, and answers the kit's load-data notifications. Notify looks each
 * requested URI up in the in-memory file map and, when that misses and a folder is set, reads the
 * file from below that folder. It then hands the bytes back with DataReady, even when there are
 * none. Both callers set the files or folder before Load, since Notify reads them as requests
 * arrive.
 */
#include "bench/kit/PageHost.h"

#include "kit/Events.h"
#include "system/UniqueHandle.h"

namespace KitSample {

namespace {

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    BOOL handled = FALSE;
    const LRESULT result = HtmlKit::WindowProc(window, message, wParam, lParam, &handled);
    return handled ? result : DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool ReadWholeFile(const std::wstring& path, std::string& bytes)
{
    Common::FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size = {};
    // Missing files, size failures and files over 64 MiB are refused; the cap also keeps the size
    // within the DWORD that ReadFile takes.
    if (!file || !GetFileSizeEx(file.Get(), &size) || size.QuadPart > 64 * 1024 * 1024)
        return false;
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file succeeds without a read; otherwise one ReadFile must return every byte.
    return bytes.empty() || (ReadFile(file.Get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size());
}

PageHost::PageHost(int width, int height)
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KitSampleHost";
    // For a second host the class is already registered, so this call fails and the existing
    // class, with the same procedure, is used.
    RegisterClassExW(&wc);
    m_window = CreateWindowExW(0, wc.lpszClassName, L"kit sample", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                               wc.hInstance, nullptr);
    // The callback receives this as self, which is why PageHost cannot be copied.
    HtmlKit::SetNotificationCallback(m_window, Notify, this);
}

PageHost::~PageHost()
{
    if (m_window)
        DestroyWindow(m_window);
}

HtmlKit::Status PageHost::Load(const std::string& html)
{
    return HtmlKit::LoadHtml(m_window, reinterpret_cast<const BYTE*>(html.data()), static_cast<UINT>(html.size()), L"/");
}

LRESULT CALLBACK PageHost::Notify(UINT, WPARAM, LPARAM record, LPVOID self)
{
    PageHost* host = static_cast<PageHost*>(self);
    NMHDR* header = reinterpret_cast<NMHDR*>(record);
    if (header->code != HtmlKit::NotifyLoadData)
        return 0;
    auto* load = reinterpret_cast<HtmlKit::LoadDataRecord*>(record);
    const std::wstring uri = load->uri;
    std::string bytes;
    // The file map is checked first, so an in-memory file hides one with the same name in the
    // folder.
    auto it = host->m_files.find(uri);
    if (it != host->m_files.end()) {
        bytes = it->second;
    } else if (!host->m_folder.empty()) {
        // E.g. folder pages and URI /images/a.png give pages\images\a.png once the slashes are
        // turned round.
        std::wstring path = host->m_folder + uri;
        for (wchar_t& c : path)
            if (c == L'/')
                c = L'\\';
        if (!ReadWholeFile(path, bytes))
            bytes.clear();
    }
    HtmlKit::DataReady(host->m_window, load->uri, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    // Returns 1 only when some bytes were found; an unknown or empty file gets 0 after an empty
    // DataReady.
    return bytes.empty() ? 0 : 1;
}

}  // namespace KitSample
