#pragma once

#include <windows.h>

#include <string>
#include <tuple>

namespace Common {

// What names one file or folder on disk, however its path is spelt: the volume's
// serial number and the file's index on it.
struct FileIdentity {
    DWORD Volume = 0;
    DWORD IndexHigh = 0;
    DWORD IndexLow = 0;
};

inline bool operator==(const FileIdentity& a, const FileIdentity& b)
{
    return a.Volume == b.Volume && a.IndexHigh == b.IndexHigh && a.IndexLow == b.IndexLow;
}

inline bool operator<(const FileIdentity& a, const FileIdentity& b)
{
    return std::tie(a.Volume, a.IndexHigh, a.IndexLow) < std::tie(b.Volume, b.IndexHigh, b.IndexLow);
}

// The identity of the file or folder that the path opens (links on the way and at
// the end are followed, as any program opening the path would). False when the path
// does not open.
bool ReadFileIdentity(const std::wstring& path, FileIdentity& identity);

// The path Windows gives for the file or folder that the path opens, after every
// link, drive alias and short name on the way (GetFinalPathNameByHandleW), in the
// plain form. "" when the path does not open.
std::wstring FinalPath(const std::wstring& path);

}  // namespace Common
