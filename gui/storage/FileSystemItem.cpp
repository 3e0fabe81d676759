/*
 * Maps the named file read-only and views all of it as one region.
 */
#include "gui/storage/FileSystemItem.h"

namespace GuiFramework {

FileSystemItem::FileSystemItem(const std::string& fileName)
    : m_mapping(fileName.c_str(), boost::interprocess::read_only)
    , m_region(m_mapping, boost::interprocess::read_only)
{
}

} // namespace GuiFramework
