#include "engine/SafeFolder.h"

#include "engine/ProductPaths.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

namespace RemovalTool {
namespace {

std::wstring Lower(std::wstring text)
{
    if (!text.empty())
        CharLowerBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

std::vector<std::wstring> SpecialFolders()
{
    static const int csidls[] = {
        CSIDL_WINDOWS,          CSIDL_SYSTEM,           CSIDL_SYSTEMX86,
        CSIDL_PROGRAM_FILES,    CSIDL_PROGRAM_FILESX86, CSIDL_PROGRAM_FILES_COMMON,
        CSIDL_PROGRAM_FILES_COMMONX86, CSIDL_COMMON_APPDATA, CSIDL_PROFILE,
        CSIDL_APPDATA,          CSIDL_LOCAL_APPDATA,    CSIDL_DESKTOPDIRECTORY,
        CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_STARTMENU, CSIDL_COMMON_STARTMENU,
        CSIDL_PROGRAMS,         CSIDL_COMMON_PROGRAMS,
    };
    std::vector<std::wstring> folders;
    for (int csidl : csidls) {
        wchar_t buffer[MAX_PATH] = {};
        if (!SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE) || !buffer[0])
            continue;
        const std::wstring folder = Lower(WithTrailingBackslash(buffer));
        folders.push_back(folder);
        // The 64-bit twins of the 32-bit Program Files folders.
        const std::wstring twin = RemoveX86Marker(folder);
        if (twin != folder)
            folders.push_back(twin);
    }
    return folders;
}

bool IsDriveLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

}  // namespace

std::wstring WithTrailingBackslash(const std::wstring& folder)
{
    if (folder.empty() || folder.back() == L'\\')
        return folder;
    return folder + L'\\';
}

bool IsSafeFolderToDelete(const std::wstring& folder)
{
    // "X:\" and at least two names below it; no network, device or relative path.
    if (folder.size() < 3 || !IsDriveLetter(folder[0]) || folder[1] != L':' || folder[2] != L'\\' ||
        folder.back() != L'\\')
        return false;
    size_t levels = 0;
    for (size_t i = 3; i < folder.size(); ++i) {
        if (folder[i] == L'\\') {
            if (folder[i - 1] == L'\\')
                return false;  // an empty name
            ++levels;
        }
    }
    if (levels < 2 || folder.find(L"\\..\\") != std::wstring::npos || folder.find(L"\\.\\") != std::wstring::npos)
        return false;

    const std::wstring lower = Lower(folder);
    for (const std::wstring& special : SpecialFolders())
        if (special.compare(0, lower.size(), lower) == 0)
            return false;  // the special folder itself or one of its parents
    return true;
}

}  // namespace RemovalTool
