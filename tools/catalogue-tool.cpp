// Prints catalogue records as "field=value" lines in UTF-8, for fixture scripts:
//   catalogue-tool [product id]
// Plain C++ so that it also builds for the build machine, where fixtures are generated.
#include "engine/ProductCatalogue.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Encodes UTF-8 by hand, so it works whether wchar_t is 2 bytes (surrogate pairs are joined) or 4
// bytes (each unit is already a code point).
std::string ToUtf8(const std::wstring& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Keeps the value within 32 bits whatever width and signedness wchar_t has.
        unsigned long c = static_cast<unsigned long>(text[i]) & 0xFFFFFFFFul;
        // Units are paired only when a following unit exists; a high surrogate at the very end is
        // written as a three-byte sequence of its own.
        if (sizeof(wchar_t) == 2 && c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            unsigned long low = static_cast<unsigned long>(text[i + 1]) & 0xFFFF;
            // Example: 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
            // which the last branch writes as four bytes.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void Line(const std::wstring& field, const std::wstring& value)
{
    // The newline is added before conversion, so each record field becomes exactly one line.
    std::fputs(ToUtf8(field + L"=" + value + L"\n").c_str(), stdout);
}

// The id must already be range-checked by the caller. Map fields print one line per entry, with
// the key appended to the field name, as in "UpgradeCode.<key>".
void PrintProduct(int id)
{
    const RemovalTool::ProductInfo& p = RemovalTool::ProductCatalogue[static_cast<size_t>(id)];
    Line(L"Id", std::to_wstring(id));
    Line(L"Name", p.Name);
    Line(L"ManagerName", p.ManagerName);
    Line(L"MainExe", p.MainExe);
    Line(L"InstallerExe", p.InstallerExe);
    Line(L"UninstallKey", p.UninstallKey);
    Line(L"Publisher", p.Publisher);
    for (const auto& code : p.UpgradeCodes)
        Line(L"UpgradeCode." + std::to_wstring(code.first), code.second);
    for (const auto& name : p.ModuleNames)
        Line(L"ModuleName." + std::to_wstring(name.first), name.second);
    for (const auto& service : p.Services)
        Line(L"Service." + service.first, service.second);
    Line(L"MainX64ModuleKey", std::to_wstring(p.MainX64ModuleKey));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        int id = std::atoi(argv[1]);
        // An id outside [0, ProductCount) exits with 2 before anything is printed, including the
        // plugin lines.
        if (id < 0 || id >= RemovalTool::ProductCount)
            return 2;
        PrintProduct(id);
    } else {
        for (int id = 0; id < RemovalTool::ProductCount; ++id)
            PrintProduct(id);
    }
    // The plugin and usage-report lines follow the products on every successful run, whether one
    // product or all were asked for.
    for (const std::wstring& dll : RemovalTool::PluginDllNames())
        Line(L"PluginDll", dll);
    Line(L"UsageReportDll", RemovalTool::UsageReportDllName);
    return 0;
}
