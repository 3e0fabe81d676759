#include "system/FolderTree.h"

#include "system/UniqueHandle.h"

#include <windows.h>
#include <shlwapi.h>

namespace Common {

namespace {

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

bool IsDriveLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool IsDots(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

// "X:\..." or "\\server\share\..." (also behind the "\\?\" prefix).
bool IsAbsolute(const std::wstring& path)
{
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && IsSeparator(path[2]))
        return true;
    return path.size() >= 5 && IsSeparator(path[0]) && IsSeparator(path[1]) && path[2] != L'.' &&
           !IsSeparator(path[2]);
}

// A drive root or a share root, after "." and ".." are resolved.
bool IsRoot(const std::wstring& path)
{
    std::wstring full = path;
    if (full.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        full.replace(0, 8, L"\\\\");
    else if (full.compare(0, 4, L"\\\\?\\") == 0)
        full.erase(0, 4);
    if (!IsAbsolute(full))
        return true;

    DWORD size = GetFullPathNameW(full.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return true;
    std::wstring resolved(size, L'\0');
    size = GetFullPathNameW(full.c_str(), size, &resolved[0], nullptr);
    if (size == 0 || size >= resolved.size())
        return true;
    resolved.resize(size);
    while (!resolved.empty() && IsSeparator(resolved.back()))
        resolved.pop_back();

    if (resolved.size() <= 2)
        return true;  // "X:" or nothing left
    if (IsSeparator(resolved[0]) && IsSeparator(resolved[1])) {
        // \\server\share: at most one separator after the server name.
        std::size_t separators = 0;
        for (std::size_t i = 2; i < resolved.size(); ++i)
            separators += IsSeparator(resolved[i]) ? 1 : 0;
        return separators < 2;
    }
    return false;
}

// The folder with its trailing "\", or an empty string when it is refused.
std::wstring CheckedFolder(const std::wstring& folder)
{
    if (folder.empty())
        return std::wstring();
    std::wstring checked = folder;
    if (!IsSeparator(checked.back()))
        checked += L'\\';
    if (!IsAbsolute(checked) || IsRoot(checked))
        return std::wstring();
    return checked;
}

bool IsDirectoryLink(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Removes a directory link itself; link is its path with the trailing "\".
void RemoveLink(std::wstring& link, RemovalTool::FailureMap& failures)
{
    link.pop_back();
    const BOOL removed = RemoveDirectoryW(link.c_str());
    const DWORD error = GetLastError();
    const bool stays = !removed && GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES;
    link += L'\\';
    if (stays)
        failures.emplace(link, error);
}

// folder ends with "\"; it is used as the walk's path buffer and given back unchanged.
void DeleteTree(std::wstring& folder, RemovalTool::FailureMap& failures, bool clearReadOnly)
{
    const std::size_t length = folder.size();
    WIN32_FIND_DATAW entry;
    folder += L'*';
    FindHandle search(FindFirstFileW(folder.c_str(), &entry));
    folder.resize(length);
    if (search) {
        do {
            if (IsDots(entry.cFileName))
                continue;
            folder += entry.cFileName;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                folder += L'\\';
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                    RemoveLink(folder, failures);
                else
                    DeleteTree(folder, failures, clearReadOnly);
            } else {
                if (clearReadOnly) {
                    const DWORD attributes = GetFileAttributesW(folder.c_str());
                    if (attributes != INVALID_FILE_ATTRIBUTES)
                        SetFileAttributesW(folder.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
                }
                if (!DeleteFileW(folder.c_str()))
                    failures.emplace(folder, GetLastError());
            }
            folder.resize(length);
        } while (FindNextFileW(search.Get(), &entry));
        search.Reset();
    }

    if (!RemoveDirectoryW(folder.c_str())) {
        const DWORD error = GetLastError();
        if (PathFileExistsW(folder.c_str()))
            failures.emplace(folder, error);
    }
}

void ListTree(std::wstring& folder, std::vector<std::wstring>& out)
{
    const std::size_t length = folder.size();
    WIN32_FIND_DATAW entry;
    folder += L'*';
    FindHandle search(FindFirstFileW(folder.c_str(), &entry));
    folder.resize(length);
    if (search) {
        do {
            if (IsDots(entry.cFileName))
                continue;
            folder += entry.cFileName;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                folder += L'\\';
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                    out.push_back(folder);
                else
                    ListTree(folder, out);
            } else {
                out.push_back(folder);
            }
            folder.resize(length);
        } while (FindNextFileW(search.Get(), &entry));
    }
    out.push_back(folder);
}

}  // namespace

void DeleteFolderTree(const std::wstring& folder, RemovalTool::FailureMap& failures, bool clearReadOnly)
{
    std::wstring path = CheckedFolder(folder);
    if (path.empty())
        return;
    if (IsDirectoryLink(GetFileAttributesW(path.c_str())))
        RemoveLink(path, failures);
    else
        DeleteTree(path, failures, clearReadOnly);
}

void ListFolderTree(const std::wstring& folder, std::vector<std::wstring>& out)
{
    std::wstring path = CheckedFolder(folder);
    if (path.empty())
        return;
    if (IsDirectoryLink(GetFileAttributesW(path.c_str())))
        out.push_back(path);
    else
        ListTree(path, out);
}

}  // namespace Common
