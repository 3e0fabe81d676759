#pragma once

// GuiFramework::SelfStorage: the RT_HTML (23) resources of a module as pages. The path
// "styles/popup.css" under the root "Quillmere" is the resource "/Quillmere/styles/popup.css"
// (names compare without regard to case). A missing or empty resource is an empty item;
// Open never fails.

#include "gui/storage/IStorage.h"

#include <boost/noncopyable.hpp>

#include <windows.h>

#include <string>

namespace GuiFramework {

class SelfStorage : public IStorage, private boost::noncopyable {
public:
    static constexpr WORD ResourceType = 23;   // RT_HTML

    // root: the resource folder name without slashes.
    SelfStorage(HINSTANCE instance, const std::wstring& root);
    virtual ~SelfStorage() = default;

    boost::shared_ptr<IStorageItem> Open(const std::wstring& path) override;

private:
    HINSTANCE m_instance;
    std::wstring m_root;
};

} // namespace GuiFramework
