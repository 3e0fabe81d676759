#include "system/RegistryTree.h"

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

struct DefaultView {
    LONG Delete(HKEY root, const std::wstring& subkey) const { return RegDeleteKeyW(root, subkey.c_str()); }
    LONG Open(HKEY root, const std::wstring& subkey, HKEY* key) const
    {
        return RegOpenKeyExW(root, subkey.c_str(), 0, KEY_READ, key);
    }
};

struct ExplicitView {
    REGSAM flag;
    LONG Delete(HKEY root, const std::wstring& subkey) const
    {
        return RegDeleteKeyExW(root, subkey.c_str(), flag, 0);
    }
    LONG Open(HKEY root, const std::wstring& subkey, HKEY* key) const
    {
        return RegOpenKeyExW(root, subkey.c_str(), 0, KEY_ALL_ACCESS | flag, key);
    }
};

// Depth first, the key itself last. A child that stays is stepped past, so the
// walk ends; the key then stays too. An access-denied final delete of a key that
// kept no child gets one more attempt (mayRetry).
template <class View>
LONG DeleteTree(const View& view, HKEY root, const std::wstring& subkey, bool mayRetry)
{
    LONG result = view.Delete(root, subkey);
    if (result == ERROR_SUCCESS)
        return ERROR_SUCCESS;

    RegistryKey key;
    result = view.Open(root, subkey, key.Receive());
    if (result != ERROR_SUCCESS)
        return result;

    wchar_t name[NameLength];
    DWORD length = NameLength;
    DWORD index = 0;
    result = RegEnumKeyExW(key.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result != ERROR_SUCCESS)
        return result;

    std::wstring path = subkey;
    path += L'\\';
    const std::size_t prefixLength = path.size();
    std::wstring handled;
    for (;;) {
        handled.assign(name, length);
        path.resize(prefixLength);
        path += handled;
        try {
            DeleteTree(view, root, path, true);
        } catch (const WinEx& e) {
            return static_cast<LONG>(e.Error());
        }
        for (;;) {
            length = NameLength;
            result = RegEnumKeyExW(key.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (result != ERROR_SUCCESS || handled.compare(0, std::wstring::npos, name, length) != 0)
                break;
            ++index;  // the child stayed
        }
        if (result == ERROR_SUCCESS)
            continue;
        if (result != ERROR_NO_MORE_ITEMS)
            return result;

        key.Reset();
        result = view.Delete(root, subkey);
        if (result == ERROR_ACCESS_DENIED && mayRetry && index == 0)
            result = DeleteTree(view, root, subkey, false);
        return result;
    }
}

}  // namespace

LONG DeleteRegistryTree(HKEY root, const std::wstring& subkey)
{
    if (!IsSubkeyPath(subkey))
        return ERROR_INVALID_PARAMETER;
    return DeleteTree(DefaultView(), root, subkey, true);
}

LONG DeleteRegistryTreeInView(HKEY root, const std::wstring& subkey, bool view64)
{
    if (!IsSubkeyPath(subkey))
        return ERROR_INVALID_PARAMETER;
    return DeleteTree(ExplicitView{ static_cast<REGSAM>(view64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY) }, root, subkey, true);
}

boost::shared_ptr<std::list<std::wstring>> ListRegistrySubkeys(HKEY root, const std::wstring& subkey)
{
    boost::shared_ptr<std::list<std::wstring>> names;
    RegistryKey key;
    if (RegOpenKeyExW(root, subkey.c_str(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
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
    DeleteRegistryTree(HKEY_CLASSES_ROOT, classKey + L"\\shell\\open");
}

void DeleteShellPrintKey(const std::wstring& classKey)
{
    DeleteRegistryTree(HKEY_CLASSES_ROOT, classKey + L"\\shell\\print");
}

}  // namespace Common
