/*
 * Identifies files on disk through a handle opened only for attribute reads, which also works for
 * folders. ReadFileIdentity returns the volume serial number and file index, which together pick
 * out one file on that volume. FinalPath asks the handle for its normalized DOS-style path. Both
 * return false or empty when the open or the query fails.
 */
#include "system/FileIdentity.h"

#include "system/PathForms.h"
#include "system/UniqueHandle.h"

namespace Common {

namespace {

// Reading attributes needs no right to the contents; folders need backup semantics.
HANDLE OpenForAttributes(const std::wstring& path)
{
    return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

bool ReadFileIdentity(const std::wstring& path, FileIdentity& identity)
{
    FileHandle file(OpenForAttributes(path));
    if (!file)
        return false;
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file.Get(), &information))
        return false;
    identity.Volume = information.dwVolumeSerialNumber;
    identity.IndexHigh = information.nFileIndexHigh;
    identity.IndexLow = information.nFileIndexLow;
    return true;
}

std::wstring FinalPath(const std::wstring& path)
{
    FileHandle file(OpenForAttributes(path));
    if (!file)
        return std::wstring();
    std::wstring buffer(MAX_PATH + 1, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = GetFinalPathNameByHandleW(file.Get(), &buffer[0], static_cast<DWORD>(buffer.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        // Zero means the query failed rather than that the buffer was small.
        if (length == 0)
            return std::wstring();
        // On success the length excludes the terminator, so it is below the buffer size. A larger
        // value is the size needed, and the buffer is regrown to it for one more try.
        if (length < buffer.size()) {
            buffer.resize(length);
            return PlainPath(buffer);
        }
        buffer.assign(length + 1, L'\0');
    }
    return std::wstring();
}

}  // namespace Common
