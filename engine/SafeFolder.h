#pragma once

#include <memory>
#include <string>

namespace RemovalTool {

// A folder read from outside (an install location) with its trailing "\".
std::wstring WithTrailingBackslash(const std::wstring& folder);

// The folder Windows opens for an install location, with its trailing "\": its full
// path ("/" as "\", "." and ".." levels and trailing dots resolved as Windows does)
// with the long names of its parts. "" for text that is not a local absolute path
// ("X:\..."): relative and drive-relative paths, network and device paths, and
// paths naming a stream (":" after the drive) are not resolved.
std::wstring ResolveInstallLocation(const std::wstring& location);

// Whether an install location may be deleted with everything in it. It is judged as
// the folder Windows opens for it (ResolveInstallLocation), which must be at least
// two levels below its drive, and is refused when it is the Windows folder or lies
// inside it; when it is a known folder of this user, of the public or the default
// profile, of either Program Files view, or a parent of one of them; when it is the
// users' folder or a profile folder, or the same folder of another profile as a
// known folder of this user. Folders are compared by their text (letter case and the
// trailing dots and blanks of names aside) and, where they exist, by their identity
// on disk, so that other spellings of one folder (short names, links, other drive
// letters) are refused as well.
bool IsSafeFolderToDelete(const std::wstring& location);

// The same judgement for several locations: the folders to keep are gathered once.
class SafeFolderJudge {
public:
    SafeFolderJudge();
    ~SafeFolderJudge();
    SafeFolderJudge(const SafeFolderJudge&) = delete;
    SafeFolderJudge& operator=(const SafeFolderJudge&) = delete;

    bool IsSafeToDelete(const std::wstring& location) const;

private:
    struct KeptFolders;
    std::unique_ptr<const KeptFolders> m_kept;
};

}  // namespace RemovalTool
