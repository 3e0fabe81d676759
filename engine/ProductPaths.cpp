/*
 * Builds the folders and registry keys where one product leaves traces, from its catalogue record
 * and the shell's special folders. Each path is composed on demand from the shell's current
 * answer, and a missing folder, manager or publisher yields "", so callers can skip it.
 */
#include "engine/ProductPaths.h"

#include "engine/ProductCatalogue.h"
#include "system/Wow64.h"

#include <windows.h>
#include <shlobj.h>

namespace RemovalTool {
namespace {

// The shell's folder for a CSIDL, never created; "" when not available.
std::wstring ShellFolder(int csidl)
{
    wchar_t buffer[MAX_PATH] = {};
    // FALSE as the last argument keeps the shell from creating a folder that does not exist.
    if (!SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE))
        return std::wstring();
    return buffer;
}

// Shell folder + "\" + each name followed by "\"; "" when the folder is not available.
std::wstring Compose(int csidl, std::initializer_list<const std::wstring*> names)
{
    // For CSIDL_COMMON_APPDATA "C:\ProgramData" and the names Pub and Mgr, the result is
    // "C:\ProgramData\Pub\Mgr\".
    std::wstring folder = ShellFolder(csidl);
    if (folder.empty())
        return folder;
    folder += L'\\';
    for (const std::wstring* name : names)
        folder += *name + L'\\';
    return folder;
}

// The Program Files folder of 32-bit programs. A 64-bit build of this code asks
// for it by its own name, so that it sees the machine as the 32-bit program does.
int ProgramFiles32Csidl()
{
#ifdef _WIN64
    return CSIDL_PROGRAM_FILESX86;
#else
    return CSIDL_PROGRAM_FILES;
#endif
}

}  // namespace

std::wstring RemoveX86Marker(const std::wstring& folder)
{
    static const std::wstring marker = L" (x86)";
    std::wstring result;
    result.reserve(folder.size());
    size_t start = 0;
    // Each pass copies the text before the next marker and skips the marker, so every occurrence
    // goes: "C:\Program Files (x86)" becomes "C:\Program Files". Text without the marker comes
    // back unchanged.
    for (size_t found; (found = folder.find(marker, start)) != std::wstring::npos; start = found + marker.size())
        result.append(folder, start, found - start);
    result.append(folder, start, std::wstring::npos);
    return result;
}

std::wstring ShortcutPath(const std::wstring& folder, const std::wstring& name)
{
    if (folder.empty())
        return folder;
    // "C:\Users\Public\Desktop" and "P" give "C:\Users\Public\Desktop\P.lnk"; a folder that
    // already ends in "\" gets no second one.
    return folder + (folder.back() == L'\\' ? L"" : L"\\") + name + L".lnk";
}

ProductPaths::ProductPaths(const ProductInfo& product)
    : m_product(product)
{
}

std::wstring ProductPaths::ProgramFilesFolder() const
{
    return Compose(ProgramFiles32Csidl(), {&m_product.Name});
}

std::wstring ProductPaths::ProgramFiles64Folder() const
{
    // On 32-bit Windows there is no 64-bit folder, so "" is returned.
    if (!Common::Is64BitWindows())
        return std::wstring();
    std::wstring folder = ShellFolder(ProgramFiles32Csidl());
    if (folder.empty())
        return folder;
    return RemoveX86Marker(folder) + L'\\' + m_product.Name + L'\\';
}

std::wstring ProductPaths::CommonAppDataFolder() const
{
    return Compose(CSIDL_COMMON_APPDATA, {&m_product.Name});
}

std::wstring ProductPaths::AppDataFolder() const
{
    return Compose(CSIDL_APPDATA, {&m_product.Name});
}

std::wstring ProductPaths::StartMenuFolder() const
{
    return Compose(CSIDL_COMMON_PROGRAMS, {&m_product.Name});
}

std::wstring ProductPaths::ManagerDataFolder() const
{
    if (m_product.ManagerName.empty())
        return std::wstring();
    return Compose(CSIDL_COMMON_APPDATA, {&m_product.Publisher, &m_product.ManagerName});
}

std::wstring ProductPaths::PublisherAppDataFolder() const
{
    if (m_product.Publisher.empty())
        return std::wstring();
    return Compose(CSIDL_APPDATA, {&m_product.Publisher});
}

std::wstring ProductPaths::UsageReportDllPath() const
{
    // When CommonAppDataFolder is "", this path is relative ("Installation\" plus the DLL name),
    // which UnregisterUsageReportDll refuses.
    return CommonAppDataFolder() + L"Installation\\" + UsageReportDllName;
}

std::wstring ProductPaths::SoftwareKey() const
{
    return L"Software\\" + m_product.Name;
}

std::wstring ProductPaths::DefaultUserSoftwareKey() const
{
    return L".DEFAULT\\Software\\" + m_product.Name;
}

std::wstring ProductPaths::CommonDesktopFolder()
{
    return ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
}

std::wstring ProductPaths::QuickLaunchFolder()
{
    std::wstring folder = ShellFolder(CSIDL_APPDATA);
    if (folder.empty())
        return folder;
    // Unlike CommonDesktopFolder, this result ends with "\", so ShortcutPath adds none.
    return folder + L"\\Microsoft\\Internet Explorer\\Quick Launch\\";
}

}  // namespace RemovalTool
