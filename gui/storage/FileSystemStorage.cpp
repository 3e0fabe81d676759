/*
 * Resolves storage paths under a normalised root folder and opens each file as a read-only
 * mapping.
 */
#include "gui/storage/FileSystemStorage.h"

#include "gui/storage/FileSystemItem.h"
#include "system/TextConversion.h"

#include <boost/interprocess/exceptions.hpp>
#include <boost/make_shared.hpp>

namespace GuiFramework {

FileSystemStorage::FileSystemStorage(const std::filesystem::path& root)
    : m_root(root.lexically_normal())
{
}

// Example: "/pages/../../x" has no root name, relative_path drops the leading "/", and normalising
// gives "../x". Its first element is "..", so the result is empty.
std::filesystem::path FileSystemStorage::FullName(const std::wstring& path) const
{
    const std::filesystem::path requested(path);
    if (requested.has_root_name())
        return std::filesystem::path();   // "C:...", "\\server\share", "\\?\..."
    const std::filesystem::path relative = requested.relative_path().lexically_normal();
    // Checking only the first element is enough, because lexical normalisation leaves any ".." at
    // the front.
    if (!relative.empty() && *relative.begin() == L"..")
        return std::filesystem::path();
    return (m_root / relative).lexically_normal();
}

boost::shared_ptr<IStorageItem> FileSystemStorage::Open(const std::wstring& path)
{
    const std::filesystem::path full = FullName(path);
    // A path that leaves the root is reported with the same exception type as a missing file.
    if (full.empty())
        throw boost::interprocess::interprocess_exception(
            boost::interprocess::error_info(boost::interprocess::not_found_error));
    // The full name is narrowed to the ANSI code page that FileSystemItem expects.
    return boost::make_shared<FileSystemItem>(Common::ToNarrow(full.wstring()));
}

} // namespace GuiFramework
