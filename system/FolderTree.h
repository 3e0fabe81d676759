#pragma once

#include "system/FailureMap.h"

#include <string>
#include <vector>

namespace Common {

// Both functions take an absolute folder path; a missing trailing "\" is added.
// An empty, relative or device path, or one that names a drive or share root, is
// refused: nothing is deleted, recorded or listed. The folder is taken as the full
// path Windows opens for it; below it every entry is reached through the "\\?\"
// form, so names ending in a dot or a blank and paths beyond MAX_PATH are handled
// as they are. Paths handed out (failure keys, the list) are plain. Directory links
// (reparse points) are never entered: the link itself is removed or listed, never
// what it points to.

// Deletes the folder's files and subfolders, then the folder. Each file or folder
// that stays goes into failures with its Win32 error code (folders end with "\").
// clearReadOnly clears the read-only attribute of files before their deletion.
void DeleteFolderTree(const std::wstring& folder, RemovalTool::FailureMap& failures, bool clearReadOnly);

// Appends every file and subfolder below the folder, each folder after its
// contents and ending with "\", and the folder itself last.
void ListFolderTree(const std::wstring& folder, std::vector<std::wstring>& out);

}  // namespace Common
