/*
 * Registers fonts supplied as bytes with the process and tracks them in one lock-guarded registry.
 * faces maps folded CSS family names and face names to the face name read from the file. added
 * ensures each face is passed to AddFontMemResourceEx only once, and the resulting handles stay in
 * resources until RemoveAll clears all three containers.
 */
#include "kit/paint/MemoryFonts.h"

#include "kit/paint/FontFile.h"
#include "system/UniqueHandle.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <map>
#include <mutex>
#include <vector>

namespace HtmlKit {
namespace MemoryFonts {

namespace {

std::wstring Folded(const std::wstring& s)
{
    std::wstring out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return out;
}

struct Registry {
    std::mutex lock;
    std::vector<Common::FontResource> resources;
    std::map<std::wstring, std::wstring> faces;  // folded family -> face name
    std::map<std::wstring, std::wstring> added;  // folded face name -> face name (dedupe)
};

// Never destroyed, like the kit's other process-lifetime objects.
Registry& Fonts()
{
    static auto* registry = new Registry();
    return *registry;
}

}  // namespace

// The file's own family name is read first, so bytes that are not a font are rejected before GDI
// sees them. A face already added is not added again, but the new cssFamily is still mapped; for
// example, two rules naming the same file "A" and "B" both resolve to that one face.
std::wstring Add(const std::wstring& cssFamily, const void* data, std::size_t size)
{
    const std::wstring face = FontFileFamilyName(data, size);
    if (face.empty() || size > 0x7FFFFFFF)
        return std::wstring();
    Registry& r = Fonts();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.added.find(Folded(face)) == r.added.end()) {
        DWORD installed = 0;
        Common::FontResource handle(AddFontMemResourceEx(const_cast<void*>(data), static_cast<DWORD>(size), nullptr, &installed));
        if (!handle || installed == 0)
            return std::wstring();
        r.resources.push_back(std::move(handle));
        r.added[Folded(face)] = face;
    }
    r.faces[Folded(face)] = face;
    if (!cssFamily.empty())
        r.faces[Folded(cssFamily)] = face;
    return face;
}

std::wstring FaceFor(const std::wstring& family)
{
    Registry& r = Fonts();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.faces.find(Folded(family));
    // An unknown family is returned unchanged, so callers can pass any name to CreateFont.
    return it == r.faces.end() ? family : it->second;
}

bool Has(const std::wstring& family)
{
    Registry& r = Fonts();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.faces.count(Folded(family)) != 0;
}

void RemoveAll()
{
    Registry& r = Fonts();
    std::lock_guard<std::mutex> guard(r.lock);
    r.faces.clear();
    r.added.clear();
    r.resources.clear();
}

}  // namespace MemoryFonts
}  // namespace HtmlKit
