#pragma once

// GuiFramework::SelfStorageItem: the bytes of one resource, in the module's image (not
// owned; valid while the module is loaded). Null and 0 for an empty item.

#include "gui/storage/IStorageItem.h"

#include <boost/noncopyable.hpp>

namespace GuiFramework {

class SelfStorageItem : public IStorageItem, private boost::noncopyable {
public:
    SelfStorageItem(const void* data, std::uint32_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    virtual ~SelfStorageItem() = default;

    std::uint32_t GetSize() const override { return m_size; }
    const void* GetData() const override { return m_data; }

private:
    const void* m_data;
    std::uint32_t m_size;
};

} // namespace GuiFramework
