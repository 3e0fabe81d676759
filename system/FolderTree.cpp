#include "system/FolderTree.h"

#include "system/PathForms.h"
#include "system/UniqueHandle.h"

#include <windows.h>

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

// "X:\..." or "\\server\share\...".
bool IsAbsolute(const std::wstring& path)
{
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && IsSeparator(path[2]))
        return true;
    return path.size() >= 5 && IsSeparator(path[0]) && IsSeparator(path[1]) && path[2] != L'.' &&
           path[2] != L'?' && !IsSeparator(path[2]);
}

// A drive root or a share root; full is a resolved full path.
bool IsRoot(std::wstring full)
{
    while (!full.empty() && IsSeparator(full.back()))
        full.pop_back();
    if (full.size() <= 2)
        return true;  // "X:" or nothing left
    if (IsSeparator(full[0]) && IsSeparator(full[1])) {
        // \\server\share: at most one separator after the server name.
        std::size_t separators = 0;
        for (std::size_t i = 2; i < full.size(); ++i)
            separators += IsSeparator(full[i]) ? 1 : 0;
        return separators < 2;
    }
    return false;
}

// The folder's full path with its trailing "\" (in the plain form), or an empty
// string when it is refused: relative, a device path, or a root.
std::wstring CheckedFolder(const std::wstring& folder)
{
    if (!IsAbsolute(PlainPath(folder)))
        return std::wstring();
    std::wstring full = PlainPath(ResolveFullPath(folder));
    if (!IsAbsolute(full) || IsRoot(full))
        return std::wstring();
    if (full.back() != L'\\')
        full += L'\\';
    return full;
}

bool IsDirectoryLink(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

void Record(RemovalTool::FailureMap& failures, const std::wstring& path, DWORD error)
{
    failures.emplace(PlainPath(path), error);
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
        Record(failures, link, error);
}

// folder ends with "\" and is in the "\\?\" form, so that names ending in a dot or
// a blank and long paths are reached as they are; it is used as the walk's path
// buffer and given back unchanged. Failures are recorded under plain paths.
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
                    Record(failures, folder, GetLastError());
            }
            folder.resize(length);
        } while (FindNextFileW(search.Get(), &entry));
        search.Reset();
    }

    if (!RemoveDirectoryW(folder.c_str())) {
        const DWORD error = GetLastError();
        if (GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
            Record(failures, folder, error);
    }
}

// folder as in DeleteTree; the list gets plain paths.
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
                    out.push_back(PlainPath(folder));
                else
                    ListTree(folder, out);
            } else {
                out.push_back(PlainPath(folder));
            }
            folder.resize(length);
        } while (FindNextFileW(search.Get(), &entry));
    }
    out.push_back(PlainPath(folder));
}

}  // namespace

void DeleteFolderTree(const std::wstring& folder, RemovalTool::FailureMap& failures, bool clearReadOnly)
{
    const std::wstring checked = CheckedFolder(folder);
    if (checked.empty())
        return;
    std::wstring path = ExtendedLengthPath(checked);
    if (IsDirectoryLink(GetFileAttributesW(path.c_str())))
        RemoveLink(path, failures);
    else
        DeleteTree(path, failures, clearReadOnly);
}

void ListFolderTree(const std::wstring& folder, std::vector<std::wstring>& out)
{
    const std::wstring checked = CheckedFolder(folder);
    if (checked.empty())
        return;
    std::wstring path = ExtendedLengthPath(checked);
    if (IsDirectoryLink(GetFileAttributesW(path.c_str())))
        out.push_back(checked);
    else
        ListTree(path, out);
}

}  // namespace Common
