#pragma once

// GuiFramework::IStorageItem: the bytes of one opened file, read in place.

#include <cstdint>

namespace GuiFramework {

class IStorageItem {
public:
    // Number of bytes; 0 for an empty item.
    virtual std::uint32_t GetSize() const = 0;
    // The first byte; null for an empty resource item.
    virtual const void* GetData() const = 0;

protected:
    IStorageItem() = default;
    ~IStorageItem() = default;
};

} // namespace GuiFramework
