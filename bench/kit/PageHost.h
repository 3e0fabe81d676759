#pragma once

#include "kit/Kit.h"

#include <windows.h>

#include <map>
#include <string>

namespace KitSample {

// A hidden kit window that answers the page's file requests from memory or, for a page
// loaded from disk, from the page's folder (the host reads files; the kit never does).
class PageHost {
public:
    PageHost(int width, int height);
    ~PageHost();
    PageHost(const PageHost&) = delete;
    PageHost& operator=(const PageHost&) = delete;

    HWND Window() const { return m_window; }
    void SetFiles(const std::map<std::wstring, std::string>& files) { m_files = files; }
    void SetFolder(const std::wstring& folder) { m_folder = folder; }
    HtmlKit::Status Load(const std::string& html);

private:
    static LRESULT CALLBACK Notify(UINT, WPARAM, LPARAM record, LPVOID self);

    HWND m_window = nullptr;
    std::map<std::wstring, std::string> m_files;
    std::wstring m_folder;
};

// Reads a whole file; false when it cannot.
bool ReadWholeFile(const std::wstring& path, std::string& bytes);

}  // namespace KitSample
