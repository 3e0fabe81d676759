#include "engine/SafeFolder.h"

#include "engine/ProductPaths.h"
#include "system/FileIdentity.h"
#include "system/KnownFolders.h"
#include "system/PathForms.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <set>
#include <vector>

namespace RemovalTool {
namespace {

bool IsDriveLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// A path as Windows compares folder names: letter case aside, each name without
// its trailing dots and blanks, "\" between names and at the end.
std::wstring Comparable(const std::wstring& path)
{
    std::wstring text;
    text.reserve(path.size() + 1);
    std::size_t nameStart = 0;
    for (wchar_t c : path) {
        if (IsSeparator(c)) {
            while (text.size() > nameStart && (text.back() == L'.' || text.back() == L' '))
                text.pop_back();
            text += L'\\';
            nameStart = text.size();
        } else {
            text += c;
        }
    }
    while (text.size() > nameStart && (text.back() == L'.' || text.back() == L' '))
        text.pop_back();
    if (text.empty() || text.back() != L'\\')
        text += L'\\';
    if (!text.empty())
        CharLowerBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

bool StartsWith(const std::wstring& text, const std::wstring& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The folder and each parent of it up to the drive root ("X:\"), folder first.
std::vector<std::wstring> FolderAndParents(const std::wstring& folder)
{
    std::vector<std::wstring> chain;
    std::wstring path = WithTrailingBackslash(folder);
    while (path.size() > 3) {
        chain.push_back(path);
        const std::size_t last = path.find_last_of(L"\\/", path.size() - 2);
        if (last == std::wstring::npos)
            break;
        path.resize(last + 1);
    }
    return chain;
}

std::wstring ShellFolder(int csidl)
{
    wchar_t buffer[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_DONT_VERIFY, nullptr, SHGFP_TYPE_CURRENT, buffer)))
        return std::wstring();
    return buffer;
}

std::vector<std::wstring> WindowsFolders()
{
    std::vector<std::wstring> folders{ShellFolder(CSIDL_WINDOWS)};
    wchar_t buffer[MAX_PATH] = {};
    UINT length = GetWindowsDirectoryW(buffer, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        folders.push_back(buffer);
    length = GetSystemWindowsDirectoryW(buffer, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        folders.push_back(buffer);
    folders.erase(std::remove(folders.begin(), folders.end(), std::wstring()), folders.end());
    return folders;
}

}  // namespace

// Everything a deletion must keep, as text and as identities on disk.
struct SafeFolderJudge::KeptFolders {
    // Nothing inside these, nor themselves.
    std::vector<std::wstring> windowsTexts;
    std::set<Common::FileIdentity> windowsIdentities;
    // Not these, nor a parent of one.
    std::vector<std::wstring> keptTexts;
    std::set<Common::FileIdentity> keptIdentities;
    // Not a folder directly inside these (a profile).
    std::vector<std::wstring> profileParentTexts;
    std::set<Common::FileIdentity> profileParentIdentities;

    KeptFolders();

    bool KeepsByText(const std::wstring& comparable) const;
    bool KeepsByIdentity(const std::wstring& folder) const;

private:
    void Keep(const std::wstring& folder);
};

namespace {

void AddIdentity(std::set<Common::FileIdentity>& identities, const std::wstring& path)
{
    Common::FileIdentity identity;
    if (Common::ReadFileIdentity(Common::ExtendedLengthPath(Common::ResolveFullPath(path)), identity))
        identities.insert(identity);
}

}  // namespace

void SafeFolderJudge::KeptFolders::Keep(const std::wstring& folder)
{
    for (const std::wstring& path : {folder, RemoveX86Marker(folder)})
        keptTexts.push_back(Comparable(path));
}

SafeFolderJudge::KeptFolders::KeptFolders()
{
    for (const std::wstring& folder : WindowsFolders()) {
        windowsTexts.push_back(Comparable(folder));
        AddIdentity(windowsIdentities, folder);
    }

    const std::vector<std::wstring> known = Common::KnownFolderPaths();
    const std::vector<std::wstring> profiles = Common::ProfileFolders();
    for (const std::wstring& folder : known)
        Keep(folder);
    for (const std::wstring& profile : profiles)
        Keep(profile);

    // This user's known folders as they would lie in every other profile.
    const std::wstring ownProfile = Comparable(ShellFolder(CSIDL_PROFILE));
    if (ownProfile.size() > 3) {
        for (const std::wstring& folder : known) {
            const std::wstring text = Comparable(folder);
            if (text.size() > ownProfile.size() && StartsWith(text, ownProfile))
                for (const std::wstring& profile : profiles)
                    keptTexts.push_back(Comparable(profile) + text.substr(ownProfile.size()));
        }
    }

    // The users' folder: the parent of each profile, and what the profile list names.
    for (const std::wstring& profile : profiles) {
        const std::vector<std::wstring> chain = FolderAndParents(profile);
        if (chain.size() >= 2) {
            profileParentTexts.push_back(Comparable(chain[1]));
            AddIdentity(profileParentIdentities, chain[1]);
        }
    }

    std::sort(keptTexts.begin(), keptTexts.end());
    keptTexts.erase(std::unique(keptTexts.begin(), keptTexts.end()), keptTexts.end());
    std::set<std::wstring> identified;
    for (const std::wstring& text : keptTexts)
        for (const std::wstring& path : FolderAndParents(text))
            if (identified.insert(path).second)
                AddIdentity(keptIdentities, path);
}

namespace {

// "X:\" and at least two names below it, none of them empty.
bool IsDeepLocalFolder(const std::wstring& folder)
{
    if (folder.size() < 3 || !IsDriveLetter(folder[0]) || folder[1] != L':' || folder[2] != L'\\' ||
        folder.back() != L'\\')
        return false;
    std::size_t levels = 0;
    for (std::size_t i = 3; i < folder.size(); ++i) {
        if (folder[i] == L'\\') {
            if (folder[i - 1] == L'\\')
                return false;
            ++levels;
        }
    }
    return levels >= 2;
}

}  // namespace

// The Windows folder or inside it; a kept folder or a parent of one; a profile.
bool SafeFolderJudge::KeptFolders::KeepsByText(const std::wstring& text) const
{
    for (const std::wstring& windows : windowsTexts)
        if (StartsWith(text, windows))
            return true;
    for (const std::wstring& folder : keptTexts)
        if (StartsWith(folder, text))
            return true;  // the folder itself or one of its parents
    const std::vector<std::wstring> chain = FolderAndParents(text);
    if (chain.size() >= 2)
        for (const std::wstring& users : profileParentTexts)
            if (chain[1] == users)
                return true;
    return false;
}

// The same rules on the identities of the folder and of its parents.
bool SafeFolderJudge::KeptFolders::KeepsByIdentity(const std::wstring& folder) const
{
    const std::vector<std::wstring> chain = FolderAndParents(folder);
    for (std::size_t level = 0; level < chain.size(); ++level) {
        Common::FileIdentity identity;
        if (!Common::ReadFileIdentity(Common::ExtendedLengthPath(chain[level]), identity))
            continue;
        if (windowsIdentities.count(identity))
            return true;
        if (level == 0 && keptIdentities.count(identity))
            return true;
        if (level == 1 && profileParentIdentities.count(identity))
            return true;
    }
    return false;
}

std::wstring WithTrailingBackslash(const std::wstring& folder)
{
    if (folder.empty() || folder.back() == L'\\')
        return folder;
    return folder + L'\\';
}

std::wstring ResolveInstallLocation(const std::wstring& location)
{
    // "X:\" or "X:/", and no stream name after the drive.
    if (location.size() < 3 || !IsDriveLetter(location[0]) || location[1] != L':' || !IsSeparator(location[2]) ||
        location.find(L':', 2) != std::wstring::npos)
        return std::wstring();
    return WithTrailingBackslash(Common::ResolveFullPath(location));
}

bool IsSafeFolderToDelete(const std::wstring& location)
{
    return SafeFolderJudge().IsSafeToDelete(location);
}

SafeFolderJudge::SafeFolderJudge()
    : m_kept(new KeptFolders)
{
}

SafeFolderJudge::~SafeFolderJudge() = default;

bool SafeFolderJudge::IsSafeToDelete(const std::wstring& location) const
{
    const std::wstring folder = ResolveInstallLocation(location);
    if (!IsDeepLocalFolder(folder))
        return false;
    if (m_kept->KeepsByText(Comparable(folder)))
        return false;
    // The same folder under the name Windows ends at (links, drive aliases).
    const std::wstring final = Common::FinalPath(Common::ExtendedLengthPath(folder));
    if (!final.empty() && m_kept->KeepsByText(Comparable(final)))
        return false;
    return !m_kept->KeepsByIdentity(folder);
}

}  // namespace RemovalTool
