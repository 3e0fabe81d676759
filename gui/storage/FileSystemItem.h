#pragma once

// GuiFramework::FileSystemItem: one whole file mapped read-only; the bytes stay valid
// until the item goes. boost::interprocess::interprocess_exception when the file cannot
// be opened or mapped (missing, not accessible, or empty).

#include "gui/storage/IStorageItem.h"

#include <boost/interprocess/file_mapping.hpp>
#include <boost/interprocess/mapped_region.hpp>
#include <boost/noncopyable.hpp>

#include <string>

namespace GuiFramework {

class FileSystemItem : public IStorageItem, private boost::noncopyable {
public:
    // fileName: the full name in the ANSI code page.
    explicit FileSystemItem(const std::string& fileName);
    virtual ~FileSystemItem() = default;

    std::uint32_t GetSize() const override { return static_cast<std::uint32_t>(m_region.get_size()); }
    const void* GetData() const override { return m_region.get_address(); }

private:
    boost::interprocess::file_mapping m_mapping;
    boost::interprocess::mapped_region m_region;
};

} // namespace GuiFramework
