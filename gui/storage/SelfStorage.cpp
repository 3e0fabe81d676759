/*
 * Turns a storage path into a resource name and reads that resource in place from the module.
 */
#include "gui/storage/SelfStorage.h"

#include "gui/storage/SelfStorageItem.h"

#include <boost/make_shared.hpp>

namespace GuiFramework {

SelfStorage::SelfStorage(HINSTANCE instance, const std::wstring& root)
    : m_instance(instance)
    , m_root(root)
{
}

boost::shared_ptr<IStorageItem> SelfStorage::Open(const std::wstring& path)
{
    std::wstring name = path;
    // Only a forward slash counts as a leading separator. An empty path becomes "/", which names
    // "/root/".
    if (name.empty() || name[0] != L'/')
        name.insert(0, L"/");
    // Example: root "R" and path "img/a.png" give "/img/a.png", then "/R/img/a.png".
    name = L"/" + m_root + name;

    const void* data = nullptr;
    DWORD size = 0;
    if (HRSRC found = FindResourceW(m_instance, name.c_str(), MAKEINTRESOURCEW(ResourceType)))
        if (HGLOBAL loaded = LoadResource(m_instance, found)) {
            data = LockResource(loaded);
            size = SizeofResource(m_instance, found);
        }
    // A failure at any step, or a zero size, gives the empty item rather than an error.
    if (!data || size == 0)
        return boost::make_shared<SelfStorageItem>(nullptr, 0);
    return boost::make_shared<SelfStorageItem>(data, size);
}

} // namespace GuiFramework
