#pragma once

#include <windows.h>

#include <map>
#include <utility>

namespace Common {

// Reads the Windows version once and maps it to a version code:
// 0 not recognised, 1-15 a known release, 16 newer than every known release.
class OsVersion {
public:
    typedef std::pair<unsigned long, unsigned long> Key;  // (major, minor)
    typedef std::map<Key, int> Table;

    enum PlatformKinds { OtherPlatform = 0, WindowsNt = 1, Windows9x = 2 };

    // Reads the running Windows' version with GetVersionExW.
    OsVersion();
    // Classifies version data as if GetVersionExW had reported it.
    explicit OsVersion(const OSVERSIONINFOEXW& reported);

    Table WorkstationTable;
    Table ServerTable;
    Table Windows9xTable;
    OSVERSIONINFOEXW VersionInfo;
    int VersionCode;
    int PlatformKind;

private:
    template <class Reader>
    void ReadAndClassify(Reader read);
    void Classify();
    static int Lookup(const Table& table, const Key& key);
};

}  // namespace Common
