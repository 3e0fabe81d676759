#pragma once

// Checks of a built program's resources: every page resource is found by its lower-case
// name, icon group 128 holds several sizes at 32 bits per pixel, the manifest asks for
// administrator rights and common controls 6, and the version information is there.
// Each check answers the problems it found; an empty list means the fact holds.

#include <windows.h>

#include <string>
#include <vector>

namespace ResourceCheck {

using Problems = std::vector<std::wstring>;

// RT_HTML resources by name ("/Quillmere/styles/popup.css"), each looked up in lower case.
Problems CheckPages(HMODULE module, const std::vector<std::wstring>& names);

// The icon group: its images' sizes in pixels (0 stands for 256) go to sizes when given.
Problems CheckIconGroup(HMODULE module, WORD group, std::vector<int>* sizes = nullptr);

// The program's manifest (RT_MANIFEST 1).
Problems CheckManifest(HMODULE module);

// VS_VERSIONINFO 1 with its fixed part.
Problems CheckVersionInfo(HMODULE module);

// A program file mapped for its resources only; its code never runs.
class DataFile {
public:
    explicit DataFile(const std::wstring& path);
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    HMODULE Module() const { return m_module; }
    DWORD Error() const { return m_error; }

private:
    HMODULE m_module = nullptr;
    DWORD m_error = 0;
};

}  // namespace ResourceCheck
