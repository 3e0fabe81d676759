// Checks the resources of a built program without running it:
//   resource-check <program.exe>
// Prints one line per fact and every problem found; exits 0 when all hold, 1 when a
// fact does not hold, 2 when the file cannot be read as a program.

#include "Html/PageResourceNames.h"
#include "tools/ResourceCheck.h"

#include <windows.h>

#include <cstdio>
#include <iterator>
#include <string>

namespace {

void Print(const std::wstring& text)
{
    // The first call measures the UTF-8 length and the second fills the buffer; empty text gives
    // size 0 and prints an empty line.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &utf8[0], size, nullptr, nullptr);
    std::printf("%s\n", utf8.c_str());
}

// The "ok:" and "FAIL:" prefixes have the same width, and each problem is indented to sit under
// its fact; returns true only when there are no problems.
bool Report(const std::wstring& fact, const ResourceCheck::Problems& problems)
{
    Print((problems.empty() ? L"ok:   " : L"FAIL: ") + fact);
    for (const std::wstring& problem : problems)
        Print(L"      " + problem);
    return problems.empty();
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: resource-check <program.exe>\n");
        return 2;
    }
    // The program is mapped as data, and failing to map it exits with 2, which is kept apart from
    // a failed check.
    ResourceCheck::DataFile program(argv[1]);
    if (!program.Module()) {
        Print(L"cannot read " + std::wstring(argv[1]) + L" as a program (error " + std::to_wstring(program.Error()) + L")");
        return 2;
    }
    const std::vector<std::wstring> names(std::begin(RemovalToolResources::PageResourceNames),
                                          std::end(RemovalToolResources::PageResourceNames));
    std::vector<int> sizes;
    bool ok = Report(std::to_wstring(names.size()) + L" page resources (RT_HTML) found by their lower-case names",
                     ResourceCheck::CheckPages(program.Module(), names));
    const ResourceCheck::Problems icon = ResourceCheck::CheckIconGroup(program.Module(), 128, &sizes);
    std::wstring list;
    // Lists the widths CheckIconGroup collected, showing 0 as 256, in the heading of the icon
    // fact.
    for (int size : sizes)
        list += (list.empty() ? L"" : L", ") + std::to_wstring(size ? size : 256);
    // Report is called before "&& ok" is applied, so every check prints its result even after an
    // earlier one has failed; writing "ok && Report(...)" would skip the output once ok is false.
    ok = Report(L"icon group 128: several sizes at 32 bits per pixel" + (list.empty() ? L"" : L" (" + list + L")"), icon) && ok;
    ok = Report(L"manifest: requireAdministrator, common controls 6", ResourceCheck::CheckManifest(program.Module())) && ok;
    ok = Report(L"version information", ResourceCheck::CheckVersionInfo(program.Module())) && ok;
    return ok ? 0 : 1;
}
