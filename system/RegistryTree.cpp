#include "system/RegistryTree.h"

#include "system/RegistryLink.h"
#include "system/UniqueHandle.h"
#include "system/WinEx.h"

namespace Common {

namespace {

// Key names are at most 255 characters.
const DWORD NameLength = 260;

// "\" only between non-empty levels: anything else would reach a whole root.
bool IsSubkeyPath(const std::wstring& subkey)
{
    return !subkey.empty() && subkey.front() != L'\\' && subkey.back() != L'\\' &&
           subkey.find(L"\\\\") == std::wstring::npos;
}

// Deeper than the registry lets keys nest: the walks stop there.
const int MaxDepth = 512;

// Every key of a walk is opened as itself, never through a link.
const REGSAM WalkAccess = DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE;

// Deletes the open key: a link as itself; any other key depth first, each child's
// whole subtree before the next child, the key itself last. A child that stays is
// stepped past, so the walk ends; the key then stays too (childStayed).
LONG DeleteOpenKey(HKEY key, REGSAM view, int depth, bool& childStayed)
{
    childStayed = false;
    // A key without subkeys goes at once; so does a link, which never has any.
    const LONG first = DeleteOpenRegistryKey(key);
    if (first == ERROR_SUCCESS || IsRegistryLink(key))
        return first;
    if (depth >= MaxDepth) {
        childStayed = true;
        return first;
    }

    wchar_t name[NameLength];
    DWORD index = 0;
    std::wstring handled;
    for (;;) {
        DWORD length = NameLength;
        const LONG result = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result != ERROR_SUCCESS)
            return result;
        if (handled.compare(0, std::wstring::npos, name, length) == 0) {
            ++index;  // the child stayed
            childStayed = true;
            continue;
        }
        handled.assign(name, length);
        RegistryKey child;
        if (RegOpenKeyExW(key, handled.c_str(), REG_OPTION_OPEN_LINK, WalkAccess | view, child.Receive()) ==
            ERROR_SUCCESS) {
            bool grandchildStayed = false;
            try {
                DeleteOpenKey(child.Get(), view, depth + 1, grandchildStayed);
            } catch (const WinEx& e) {
                return static_cast<LONG>(e.Error());
            }
        }
    }
    return DeleteOpenRegistryKey(key);
}

// An access-denied final delete of a key that kept no child gets one more attempt.
LONG DeleteTree(HKEY root, const std::wstring& subkey, REGSAM view, bool mayRetry)
{
    RegistryKey key;
    LONG result = OpenRegistryKeyNoFollow(root, subkey, WalkAccess | view, key);
    if (result != ERROR_SUCCESS)
        return result;
    bool childStayed = false;
    result = DeleteOpenKey(key.Get(), view, 0, childStayed);
    key.Reset();
    if (result == ERROR_ACCESS_DENIED && mayRetry && !childStayed)
        result = DeleteTree(root, subkey, view, false);
    return result;
}

// True when the class key or its "shell" key is a link: nothing is reached through it.
bool ShellKeyIsLinked(const std::wstring& classKey)
{
    for (const std::wstring& path : { classKey, classKey + L"\\shell" }) {
        RegistryKey key;
        if (OpenRegistryKeyNoFollow(HKEY_CLASSES_ROOT, path, KEY_QUERY_VALUE, key) == ERROR_SUCCESS &&
            IsRegistryLink(key.Get()))
            return true;
    }
    return false;
}

}  // namespace

LONG DeleteRegistryTree(HKEY root, const std::wstring& subkey)
{
    if (!IsSubkeyPath(subkey))
        return ERROR_INVALID_PARAMETER;
    return DeleteTree(root, subkey, 0, true);
}

LONG DeleteRegistryTreeInView(HKEY root, const std::wstring& subkey, bool view64)
{
    if (!IsSubkeyPath(subkey))
        return ERROR_INVALID_PARAMETER;
    return DeleteTree(root, subkey, view64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY, true);
}

boost::shared_ptr<std::list<std::wstring>> ListRegistrySubkeys(HKEY root, const std::wstring& subkey)
{
    boost::shared_ptr<std::list<std::wstring>> names;
    RegistryKey key;
    // A link has no subkeys of its own; its target's are not listed.
    if (OpenRegistryKeyNoFollow(root, subkey, KEY_READ, key) != ERROR_SUCCESS || IsRegistryLink(key.Get()))
        return names;

    wchar_t name[NameLength];
    // Ends at the first answer that is not a name (259 or an error), so a key
    // that keeps failing cannot hold the listing.
    for (DWORD index = 0; RegEnumKeyW(key.Get(), index, name, NameLength) == ERROR_SUCCESS; ++index) {
        if (!names)
            names.reset(new std::list<std::wstring>);
        names->push_back(name);
    }
    return names;
}

void DeleteShellOpenKey(const std::wstring& classKey)
{
    if (!ShellKeyIsLinked(classKey))
        DeleteRegistryTree(HKEY_CLASSES_ROOT, classKey + L"\\shell\\open");
}

void DeleteShellPrintKey(const std::wstring& classKey)
{
    if (!ShellKeyIsLinked(classKey))
        DeleteRegistryTree(HKEY_CLASSES_ROOT, classKey + L"\\shell\\print");
}

}  // namespace Common
