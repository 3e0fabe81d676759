/*
 * Generates a fixed found list from a private seeded generator: up to three product rows from the
 * catalogue entry's module names, file and folder paths assembled from name pools under the
 * product's folders, and registry key paths under its Software keys. Every value is drawn from one
 * Generator in a fixed order, so adding, removing or reordering a draw shifts all the paths after
 * it.
 */
#include "bench/list/FoundList.h"

#include "engine/ProductCatalogue.h"

#include <cstdint>

namespace ListBench {

namespace {

// A small generator of its own, so that every run and machine lists the same paths.
class Generator {
public:
    // A linear congruential step that wraps modulo 2^32 through unsigned overflow; the shift drops
    // the low eight bits, whose patterns repeat quickly in such a generator, leaving values below
    // 2^24.
    std::uint32_t Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    // Inclusive on both ends: Between(80, 150) is 80 plus Next() % 71.
    int Between(int low, int high) { return low + static_cast<int>(Next() % static_cast<std::uint32_t>(high - low + 1)); }
    template <std::size_t N>
    const wchar_t* Pick(const wchar_t* const (&names)[N]) { return names[Next() % N]; }

private:
    std::uint32_t m_state = 20240611u;
};

const wchar_t* const FolderNames[] = {
    L"Resources", L"Plug-ins", L"Skins", L"Languages", L"Templates", L"Color Profiles", L"Fonts", L"Dictionaries",
    L"Stamps", L"Help", L"en-US", L"ja-JP", L"de-DE", L"Cache", L"Thumbnails", L"Preferences", L"Forms Designer",
    L"Conversion Engine", L"OCR Data", L"Settings", L"Recent Documents", L"Sign and Secure", L"x64", L"Redist"};
const wchar_t* const FileStems[] = {
    L"Render", L"Document Viewer", L"Forms", L"Convert", L"Thumbnail", L"Profile", L"Strings", L"Toolbar",
    L"Annotations", L"Spelling", L"Recent", L"Startup", L"Print Driver", L"Update Settings"};
const wchar_t* const FileTypes[] = {L".dll", L".dat", L".xml", L".bin", L".icc", L".ttf", L".log", L".api", L".lng"};
const wchar_t* const KeyNames[] = {
    L"Settings", L"Window", L"Recent Files", L"Plug-ins", L"Toolbars", L"Forms", L"Converters", L"Printers",
    L"Security", L"Accessibility", L"Document Defaults", L"Page Display", L"Spelling", L"Stamps", L"Updater",
    L"Language Resources", L"Commenting", L"Units and Guides"};

// Writes the low 4 * digits bits as zero-padded upper-case hex from the right, e.g. Hex(0x1A, 4)
// gives 001A; as Next stays below 2^24, an 8-digit group always starts with 00.
std::wstring Hex(std::uint32_t value, int digits)
{
    static const wchar_t digitsOf[] = L"0123456789ABCDEF";
    std::wstring text(static_cast<std::size_t>(digits), L'0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = digitsOf[value & 15];
    return text;
}

std::wstring ProductCode(Generator& g)
{
    // Six draws in the 8-4-4-4-12 brace form, the last group joined from two 6-digit parts.
    return L"{" + Hex(g.Next(), 8) + L"-" + Hex(g.Next(), 4) + L"-" + Hex(g.Next(), 4) + L"-" + Hex(g.Next(), 4) + L"-" +
           Hex(g.Next(), 6) + Hex(g.Next(), 6) + L"}";
}

// Folders below root until the path reaches its length, then (for a file) a file name.
std::wstring FilePath(Generator& g, const std::wstring& root)
{
    const std::size_t length = static_cast<std::size_t>(g.Between(80, 150));
    std::wstring path = root;
    // Folders are added while fewer than 20 characters of the target length are left, leaving room
    // for the file name; the last folder may still carry the path past the target.
    while (path.size() + 20 < length)
        path += std::wstring(g.Pick(FolderNames)) + L"\\";
    // One draw in eight makes the entry a folder.
    if (g.Next() % 8 == 0)
        return path;  // a folder: its path ends with a backslash
    // A stem, a space, a number from 1 to 999 and a type, e.g. Strings 42.dat.
    return path + g.Pick(FileStems) + L" " + std::to_wstring(g.Between(1, 999)) + g.Pick(FileTypes);
}

std::wstring KeyPath(Generator& g, const std::wstring& root)
{
    const std::size_t length = static_cast<std::size_t>(g.Between(80, 150));
    std::wstring path = root;
    // Segments are added until the length reaches the target, so a key overshoots it by up to one
    // segment; a segment gets a number from 1 to 99 when its draw is divisible by 3.
    while (path.size() < length)
        path += L"\\" + std::wstring(g.Pick(KeyNames)) + (g.Next() % 3 == 0 ? L" " + std::to_wstring(g.Between(1, 99)) : L"");
    return path;
}

}  // namespace

FoundList MakeFoundList(int files, int keys)
{
    const RemovalTool::ProductInfo& product = RemovalTool::ProductCatalogue[QuillmereDesktop];
    Generator g;
    FoundList list;
    for (const auto& module : product.ModuleNames) {
        // Modules with an empty name are skipped, and once three rows exist the loop keeps going
        // but adds nothing.
        if (module.second.empty() || list.products.size() == 3)
            continue;
        // Versions read 11.0.d.dddd, e.g. 11.0.3.4821.
        list.products.push_back({module.second, ProductCode(g), L"11.0." + std::to_wstring(g.Between(0, 9)) + L"." +
                                                                    std::to_wstring(g.Between(1000, 9999))});
    }
    const std::wstring roots[] = {
        L"C:\\Program Files (x86)\\" + product.Name + L"\\",
        L"C:\\Program Files\\" + product.Name + L"\\",
        L"C:\\ProgramData\\" + product.Name + L"\\",
        L"C:\\ProgramData\\" + product.Publisher + L"\\" + product.ManagerName + L"\\",
        L"C:\\Users\\Margaret Holloway\\AppData\\Roaming\\" + product.Name + L"\\",
        L"C:\\Users\\Margaret Holloway\\AppData\\Roaming\\" + product.Publisher + L"\\",
    };
    // A count of 0 or less leaves the list empty; each path first draws one of the six roots
    // above.
    for (int i = 0; i < files; ++i)
        list.files.push_back(FilePath(g, roots[g.Next() % (sizeof(roots) / sizeof(roots[0]))]));
    const std::wstring keyRoots[] = {
        L"HKEY_CURRENT_USER\\Software\\" + product.Name,
        L"HKEY_LOCAL_MACHINE\\Software\\" + product.Name,
        L"HKEY_LOCAL_MACHINE\\Software\\Wow6432Node\\" + product.Name,
    };
    // Keys draw one of the three roots the same way, after all file paths, so they depend on every
    // earlier draw.
    for (int i = 0; i < keys; ++i)
        list.keys.push_back(KeyPath(g, keyRoots[g.Next() % (sizeof(keyRoots) / sizeof(keyRoots[0]))]));
    return list;
}

}  // namespace ListBench
