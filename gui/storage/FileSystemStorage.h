#pragma once

// GuiFramework::FileSystemStorage: the files of a folder as pages, mapped read-only.
// A path is relative to the root; one leading "/" or "\" (as the kit asks for page files)
// still means the root. A path that would leave the root ("..", a drive letter, a UNC
// name) is a missing file. A missing, inaccessible or empty file makes Open throw
// boost::interprocess::interprocess_exception.

#include "gui/storage/IStorage.h"

#include <filesystem>

namespace GuiFramework {

class FileSystemStorage : public IStorage {
public:
    explicit FileSystemStorage(const std::filesystem::path& root);
    virtual ~FileSystemStorage() = default;

    boost::shared_ptr<IStorageItem> Open(const std::wstring& path) override;

    // The file a path names under the root (normalised); empty when the path leaves the root.
    std::filesystem::path FullName(const std::wstring& path) const;

private:
    std::filesystem::path m_root;
};

} // namespace GuiFramework
