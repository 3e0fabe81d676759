#include "system/OsVersion.h"

#include <cstring>

namespace Common {

namespace {

// GetVersionExW fills the extended structure when its size field says so.
BOOL ReadVersion(OSVERSIONINFOEXW& info)
{
    return GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info));
}

}  // namespace

OsVersion::OsVersion()
{
    ReadAndClassify(&ReadVersion);
}

OsVersion::OsVersion(const OSVERSIONINFOEXW& reported)
{
    // Fills what a real call fills for the size it is given: the extended fields only
    // for the size of OSVERSIONINFOEXW.
    ReadAndClassify([&reported](OSVERSIONINFOEXW& info) -> BOOL {
        DWORD size = info.dwOSVersionInfoSize;
        if (size == sizeof(OSVERSIONINFOEXW)) {
            info = reported;
        } else {
            std::memcpy(&info, &reported, sizeof(OSVERSIONINFOW));
        }
        info.dwOSVersionInfoSize = size;
        return TRUE;
    });
}

template <class Reader>
void OsVersion::ReadAndClassify(Reader read)
{
    VersionCode = 0;
    PlatformKind = OtherPlatform;
    std::memset(&VersionInfo, 0, sizeof(VersionInfo));

    WorkstationTable = {{Key(3, 51), 4}, {Key(4, 0), 5},  {Key(5, 0), 6},  {Key(5, 1), 8},
                        {Key(5, 2), 9},  {Key(6, 0), 11}, {Key(6, 1), 14}, {Key(6, 2), 15}};
    ServerTable = {{Key(5, 0), 7}, {Key(5, 2), 10}, {Key(6, 0), 12}, {Key(6, 1), 13}};
    Windows9xTable = {{Key(4, 0), 1}, {Key(4, 10), 2}, {Key(4, 90), 3}};

    // The first read leaves the product type 0, so NT is looked up as a workstation;
    // only from Windows 2000 on is the extended structure asked for.
    VersionInfo.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    if (read(VersionInfo))
        Classify();
    if (VersionCode >= 6) {
        VersionInfo.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXW);
        if (read(VersionInfo))
            Classify();
    }
}

void OsVersion::Classify()
{
    Key key(VersionInfo.dwMajorVersion, VersionInfo.dwMinorVersion);
    switch (VersionInfo.dwPlatformId) {
    case VER_PLATFORM_WIN32_WINDOWS:
        PlatformKind = Windows9x;
        VersionCode = Lookup(Windows9xTable, key);
        break;
    case VER_PLATFORM_WIN32_NT:
        PlatformKind = WindowsNt;
        if (VersionInfo.wProductType == VER_NT_SERVER ||
            VersionInfo.wProductType == VER_NT_DOMAIN_CONTROLLER)
            VersionCode = Lookup(ServerTable, key);
        else
            VersionCode = Lookup(WorkstationTable, key);
        break;
    default:
        PlatformKind = OtherPlatform;
        break;
    }
}

int OsVersion::Lookup(const Table& table, const Key& key)
{
    Table::const_iterator found = table.find(key);
    if (found != table.end())
        return found->second;
    if (!table.empty() && table.rbegin()->first < key)
        return 16;
    return 0;
}

}  // namespace Common
