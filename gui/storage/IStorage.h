#pragma once

// GuiFramework::IStorage: a source of pages and the files they refer to, by a path
// relative to the storage's root.

#include "gui/storage/IStorageItem.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace GuiFramework {

class IStorage {
public:
    virtual boost::shared_ptr<IStorageItem> Open(const std::wstring& path) = 0;

protected:
    IStorage() = default;
    ~IStorage() = default;
};

} // namespace GuiFramework
