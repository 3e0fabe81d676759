/*
 * Gathers the disk folders that Windows names, from the known-folder manager, a fixed list of
 * known folder IDs, CSIDL numbers, environment variables, the Windows directory calls and the
 * registry's profile list. Each candidate goes through Add, which trims trailing "\" and drops
 * anything that is not a drive or share path, so callers get only disk paths, possibly repeated.
 * The shell lookups run twice: with a null token for the calling user, and with DefaultUserToken
 * for the default profile. Each public function opens its own ComScope before the shell calls.
 */
#include "system/KnownFolders.h"

#include "system/UniqueHandle.h"

#include <windows.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace Common {
namespace {

// COM for the known-folder manager, on whatever thread asks.
class ComScope {
public:
    // A failed init, for example on a thread already in another apartment mode, is remembered so
    // the destructor makes no unmatched CoUninitialize; the shell calls still go ahead.
    ComScope()
        : m_initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
    {
    }
    ~ComScope()
    {
        if (m_initialised)
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool m_initialised;
};

// The default profile's folders are asked for with this token.
const HANDLE DefaultUserToken = reinterpret_cast<HANDLE>(-1);

// A folder on disk: "X:\..." or "\\server\...", not a shell namespace item.
bool IsDiskFolder(const std::wstring& path)
{
    // Only position 1 is checked for ":", so "C:\Windows" passes without the letter itself being
    // tested.
    const bool drive = path.size() >= 3 && path[1] == L':' && path[2] == L'\\';
    const bool share = path.size() >= 3 && path[0] == L'\\' && path[1] == L'\\';
    // A "::" anywhere rejects the path, which keeps out shell namespace parsing names.
    return (drive || share) && path.find(L"::") == std::wstring::npos;
}

void Add(std::vector<std::wstring>& folders, std::wstring path)
{
    // Trimming stops at three characters, so "C:\" keeps its root separator while "C:\Temp\\"
    // becomes "C:\Temp".
    while (path.size() > 3 && path.back() == L'\\')
        path.pop_back();
    if (IsDiskFolder(path))
        folders.push_back(path);
}

void AddKnownFolder(std::vector<std::wstring>& folders, REFKNOWNFOLDERID id, HANDLE token)
{
    PWSTR path = nullptr;
    // KF_FLAG_DONT_VERIFY gives the path even when the folder does not exist yet.
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, token, &path)) && path)
        Add(folders, path);
    // The path is freed whether or not the call succeeded; CoTaskMemFree accepts null.
    CoTaskMemFree(path);
}

// Known folders that have no CSIDL; asked for by themselves in case the shell's
// list cannot be had.
const KNOWNFOLDERID* const ExtraKnownFolders[] = {
    &FOLDERID_Downloads,      &FOLDERID_Public,          &FOLDERID_PublicDownloads, &FOLDERID_UserProfiles,
    &FOLDERID_SavedGames,     &FOLDERID_Links,           &FOLDERID_Contacts,        &FOLDERID_SavedSearches,
    &FOLDERID_LocalAppDataLow, &FOLDERID_PublicLibraries, &FOLDERID_Libraries,      &FOLDERID_UserProgramFiles,
    &FOLDERID_ProgramFilesX64, &FOLDERID_ProgramFilesCommonX64, &FOLDERID_Profile,  &FOLDERID_ProgramData,
};

// An unset variable is left as "%NAME%" by the expansion, which IsDiskFolder then rejects.
const wchar_t* const FolderVariables[] = {
    L"SystemRoot",         L"windir",                   L"ProgramFiles",       L"ProgramFiles(x86)",
    L"ProgramW6432",       L"CommonProgramFiles",       L"CommonProgramFiles(x86)", L"CommonProgramW6432",
    L"ProgramData",        L"ALLUSERSPROFILE",          L"PUBLIC",             L"USERPROFILE",
    L"APPDATA",            L"LOCALAPPDATA",             L"TEMP",               L"TMP",
};

std::wstring Expanded(const std::wstring& text)
{
    std::wstring buffer(MAX_PATH + 1, L'\0');
    // The return value counts the terminating null and, when the buffer is too small, gives the
    // size needed, so one larger retry suffices unless the environment changes between the calls.
    DWORD size = ExpandEnvironmentStringsW(text.c_str(), &buffer[0], static_cast<DWORD>(buffer.size()));
    if (size > buffer.size()) {
        buffer.assign(size, L'\0');
        size = ExpandEnvironmentStringsW(text.c_str(), &buffer[0], static_cast<DWORD>(buffer.size()));
    }
    if (size == 0 || size > buffer.size())
        return std::wstring();
    // Drops the counted null: "%TEMP%" expanding to "C:\Temp" returns 8 and keeps 7 characters.
    buffer.resize(size - 1);
    return buffer;
}

std::wstring StringValue(HKEY key, const wchar_t* name)
{
    DWORD type = 0, size = 0;
    // The first query, with no buffer, gets only the type and byte size; values that are not
    // strings or have less than one character of data give "".
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || size < sizeof(wchar_t))
        return std::wstring();
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&text[0]), &size) != ERROR_SUCCESS)
        return std::wstring();
    text.resize(size / sizeof(wchar_t));
    // Stored strings may or may not carry their terminator, so every trailing null is removed
    // before expansion.
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    // REG_EXPAND_SZ values such as "%SystemDrive%\Users" become full paths here; plain REG_SZ text
    // passes through the same expansion.
    return Expanded(text);
}

}  // namespace

std::vector<std::wstring> KnownFolderPaths()
{
    std::vector<std::wstring> folders;
    const ComScope com;
    for (const HANDLE token : {HANDLE(nullptr), DefaultUserToken}) {
        IKnownFolderManager* manager = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_KnownFolderManager, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_IKnownFolderManager, reinterpret_cast<void**>(&manager)))) {
            KNOWNFOLDERID* ids = nullptr;
            UINT count = 0;
            if (SUCCEEDED(manager->GetFolderIds(&ids, &count)) && ids) {
                for (UINT i = 0; i < count; ++i)
                    AddKnownFolder(folders, ids[i], token);
            }
            CoTaskMemFree(ids);
            manager->Release();
        }
        for (const KNOWNFOLDERID* id : ExtraKnownFolders)
            AddKnownFolder(folders, *id, token);
        // CSIDL numbers 0 to 0x3F are all tried; numbers with no folder fail and are skipped.
        for (int csidl = 0; csidl < 0x40; ++csidl) {
            wchar_t path[MAX_PATH] = {};
            if (SUCCEEDED(SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_DONT_VERIFY, token, SHGFP_TYPE_CURRENT, path)))
                Add(folders, path);
        }
    }
    for (const wchar_t* variable : FolderVariables)
        Add(folders, Expanded(std::wstring(L"%") + variable + L"%"));
    wchar_t path[MAX_PATH] = {};
    // Unsigned wrap accepts only lengths 1 to MAX_PATH - 1: a failure returning 0 becomes
    // 0xFFFFFFFF, and a too-small buffer returns at least MAX_PATH.
    if (GetWindowsDirectoryW(path, MAX_PATH) - 1u < MAX_PATH - 1u)
        Add(folders, path);
    if (GetSystemWindowsDirectoryW(path, MAX_PATH) - 1u < MAX_PATH - 1u)
        Add(folders, path);
    return folders;
}

std::vector<std::wstring> ProfileFolders()
{
    std::vector<std::wstring> folders;
    RegistryKey list;
    // KEY_WOW64_64KEY reads the 64-bit view even from a 32-bit process.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList", 0,
                      KEY_READ | KEY_WOW64_64KEY, list.Receive()) == ERROR_SUCCESS) {
        for (const wchar_t* name : {L"ProfilesDirectory", L"Default", L"Public", L"AllUsersProfile"})
            Add(folders, StringValue(list.Get(), name));
        wchar_t sid[260];
        // Subkeys are enumerated by index until the first failure; one that cannot be opened is
        // skipped.
        for (DWORD index = 0; RegEnumKeyW(list.Get(), index, sid, 260) == ERROR_SUCCESS; ++index) {
            RegistryKey profile;
            if (RegOpenKeyExW(list.Get(), sid, 0, KEY_READ | KEY_WOW64_64KEY, profile.Receive()) == ERROR_SUCCESS)
                Add(folders, StringValue(profile.Get(), L"ProfileImagePath"));
        }
    }
    const ComScope com;
    for (const HANDLE token : {HANDLE(nullptr), DefaultUserToken}) {
        AddKnownFolder(folders, FOLDERID_UserProfiles, token);
        AddKnownFolder(folders, FOLDERID_Profile, token);
        AddKnownFolder(folders, FOLDERID_Public, token);
    }
    return folders;
}

}  // namespace Common
