/*
 * Checks resources of a program module and reports each failure as a problem string, so an empty
 * list means the check passed. Resource wraps the find, load and lock steps and keeps GetLastError
 * whenever no data comes back; the four Check functions build on it and read the raw bytes through
 * memcpy into packed structs. DataFile maps the program as data only, so its Module() must stay
 * alive while any pointer from Resource is in use, because those pointers point into the mapped
 * image.
 */
#include "tools/ResourceCheck.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <set>

namespace ResourceCheck {

namespace {

const WORD HtmlType = 23;  // RT_HTML

#pragma pack(push, 2)
// Packing to 2 bytes makes the structs match the stored directory layout: a 6-byte header followed
// by 14-byte entries (1+1+1+1+2+2+4+2). With natural alignment each entry would be padded to 16
// bytes.
struct GroupIconHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
struct GroupIconEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// A null data pointer means the resource was not found or not loaded, and error then holds
// GetLastError. Non-null data with size 0 means the resource exists but is empty.
struct Bytes {
    const BYTE* data = nullptr;
    DWORD size = 0;
    DWORD error = 0;
};

Bytes Resource(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    Bytes bytes;
    HRSRC found = FindResourceW(module, name, type);
    if (!found) {
        bytes.error = GetLastError();
        return bytes;
    }
    HGLOBAL loaded = LoadResource(module, found);
    // The size is only read when data was locked, so a failed load reports size 0 together with
    // its error.
    bytes.data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    bytes.size = bytes.data ? SizeofResource(module, found) : 0;
    if (!bytes.data)
        bytes.error = GetLastError();
    return bytes;
}

// Lowers each wide character on its own with towlower; the string keeps its length.
std::wstring Lower(const std::wstring& text)
{
    std::wstring out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return out;
}

// Drops any namespace prefix up to the last colon, so "asmv3:requestedExecutionLevel" becomes
// "requestedExecutionLevel"; a name with no colon is returned whole.
std::wstring LocalName(const wchar_t* name)
{
    const wchar_t* colon = std::wcsrchr(name, L':');
    return colon ? colon + 1 : name;
}

}  // namespace

Problems CheckPages(HMODULE module, const std::vector<std::wstring>& names)
{
    Problems problems;
    // An empty name list counts as a problem, so a check with nothing to look for can never pass.
    if (names.empty())
        problems.push_back(L"no page resource names to look for");
    for (const std::wstring& name : names) {
        const std::wstring lower = Lower(name);
        // Each name is looked up as a string name, lower-cased, under resource type 23.
        const Bytes bytes = Resource(module, lower.c_str(), MAKEINTRESOURCEW(HtmlType));
        if (!bytes.data)
            problems.push_back(L"page resource " + lower + L" not found (error " + std::to_wstring(bytes.error) + L")");
        else if (bytes.size == 0)
            problems.push_back(L"page resource " + lower + L" is empty");
    }
    return problems;
}

// The early returns for a missing, truncated or invalid directory leave sizes untouched. Otherwise
// every entry adds its width to sizes, and a width of 0 stands for 256.
Problems CheckIconGroup(HMODULE module, WORD group, std::vector<int>* sizes)
{
    Problems problems;
    const std::wstring title = L"icon group " + std::to_wstring(group);
    const Bytes directory = Resource(module, MAKEINTRESOURCEW(group), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    if (!directory.data)
        return { title + L" not found (error " + std::to_wstring(directory.error) + L")" };
    GroupIconHeader header = {};
    if (directory.size < sizeof header)
        return { title + L" is truncated" };
    std::memcpy(&header, directory.data, sizeof header);
    // The directory needs 6 bytes plus 14 per entry; with count 3, for example, that is 6 + 3*14 =
    // 48 bytes. The multiplication is done in size_t, and a WORD count cannot overflow it.
    if (header.type != 1 || header.count == 0 || directory.size < sizeof header + header.count * sizeof(GroupIconEntry))
        return { title + L" has no valid icon directory" };
    std::set<int> distinct;
    for (WORD i = 0; i < header.count; ++i) {
        GroupIconEntry entry = {};
        // memcpy copies each entry at offset 6 + 14*i, where a direct cast would read a struct at
        // an unaligned address.
        std::memcpy(&entry, directory.data + sizeof header + i * sizeof entry, sizeof entry);
        const int size = entry.width;
        distinct.insert(size);
        if (sizes)
            sizes->push_back(size);
        const std::wstring image = title + L" image " + std::to_wstring(size ? size : 256) + L" px";
        if (entry.bitCount != 32)
            problems.push_back(image + L" has " + std::to_wstring(entry.bitCount) + L" bits per pixel, not 32");
        const Bytes icon = Resource(module, MAKEINTRESOURCEW(entry.id), MAKEINTRESOURCEW(3));  // RT_ICON
        if (!icon.data) {
            problems.push_back(image + L": icon " + std::to_wstring(entry.id) + L" not found");
            continue;
        }
        if (icon.size != entry.bytes)
            problems.push_back(image + L": icon " + std::to_wstring(entry.id) + L" has another size than its entry");
        static const BYTE PngSignature[4] = { 0x89, 'P', 'N', 'G' };
        BITMAPINFOHEADER bitmap = {};
        // Images that start with the PNG signature carry no BITMAPINFOHEADER, so only the bit
        // count declared in the directory applies to them.
        if (icon.size >= sizeof PngSignature && std::memcmp(icon.data, PngSignature, sizeof PngSignature) == 0)
            continue;
        if (icon.size < sizeof bitmap) {
            problems.push_back(image + L" is truncated");
            continue;
        }
        std::memcpy(&bitmap, icon.data, sizeof bitmap);
        if (bitmap.biBitCount != 32)
            problems.push_back(image + L" is stored with " + std::to_wstring(bitmap.biBitCount) + L" bits per pixel, not 32");
    }
    // Only distinct widths count: two entries of the same width still fail as a single size.
    if (distinct.size() < 2)
        problems.push_back(title + L" holds " + std::to_wstring(distinct.size()) + L" size, not several");
    return problems;
}

Problems CheckManifest(HMODULE module)
{
    const Bytes manifest = Resource(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    if (!manifest.data)
        return { L"manifest 1 not found (error " + std::to_wstring(manifest.error) + L")" };
    pugi::xml_document document;
    // encoding_auto lets pugixml detect the encoding from the buffer, whether UTF-8 or UTF-16.
    if (!document.load_buffer(manifest.data, manifest.size, pugi::parse_default, pugi::encoding_auto))
        return { L"manifest 1 is not well-formed XML" };
    bool administrator = false;
    bool commonControls = false;
    std::wstring level;
    // Walks every element depth-first with an explicit stack, matching on local names so namespace
    // prefixes do not matter. If there are several execution levels, the element visited last
    // decides.
    std::vector<pugi::xml_node> pending{ document.document_element() };
    while (!pending.empty()) {
        const pugi::xml_node element = pending.back();
        pending.pop_back();
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element)
                pending.push_back(child);
        const std::wstring name = LocalName(element.name());
        if (name == L"requestedExecutionLevel") {
            level = element.attribute(L"level").value();
            administrator = level == L"requireAdministrator";
        } else if (name == L"assemblyIdentity" && LocalName(element.parent().name()) == L"dependentAssembly") {
            const std::wstring version = element.attribute(L"version").value();
            if (std::wstring(element.attribute(L"name").value()) == L"Microsoft.Windows.Common-Controls" &&
                version.compare(0, 2, L"6.") == 0)
                commonControls = true;
        }
    }
    Problems problems;
    if (!administrator)
        problems.push_back(level.empty() ? L"manifest asks for no execution level"
                                         : L"manifest asks for execution level " + level + L", not requireAdministrator");
    if (!commonControls)
        problems.push_back(L"manifest does not depend on Microsoft.Windows.Common-Controls 6");
    return problems;
}

Problems CheckVersionInfo(HMODULE module)
{
    const Bytes version = Resource(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16));  // RT_VERSION
    if (!version.data)
        return { L"version information 1 not found (error " + std::to_wstring(version.error) + L")" };
    // VS_VERSIONINFO: three WORDs, the key "VS_VERSION_INFO", padding, then the fixed part.
    const wchar_t key[] = L"VS_VERSION_INFO";
    // The key is 16 wide characters including its terminator, which is 32 bytes: (6 + 32 + 3) & ~3
    // = 40, the next 4-byte boundary after the key.
    const DWORD fixedAt = (6 + sizeof key + 3) & ~3u;
    VS_FIXEDFILEINFO fixed = {};
    // The key is compared at offset 6 together with its terminating null, right after the three
    // WORDs.
    if (version.size < fixedAt + sizeof fixed || std::memcmp(version.data + 6, key, sizeof key) != 0)
        return { L"version information 1 is malformed" };
    std::memcpy(&fixed, version.data + fixedAt, sizeof fixed);
    if (fixed.dwSignature != 0xFEEF04BD)
        return { L"version information 1 has no fixed file information" };
    return {};
}

DataFile::DataFile(const std::wstring& path)
{
    // These flags map the file for its resources only, without running its code; if loading fails,
    // the error is kept for the caller's report.
    m_module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!m_module)
        m_error = GetLastError();
}

DataFile::~DataFile()
{
    // FreeLibrary is only called for a loaded module, and the deleted copy operations keep the
    // module from being freed twice.
    if (m_module)
        FreeLibrary(m_module);
}

}  // namespace ResourceCheck
