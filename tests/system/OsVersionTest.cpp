/*
 * Tests for Common::OsVersion, which turns an OSVERSIONINFOEXW report into a VersionCode, by
 * looking up major.minor in its workstation, server and 9x tables, and a PlatformKind. Its
 * VersionInfo shows whether the extended data, with the product type, was read. Further tests
 * compare the default-built object with GetVersionExW's report on the running system, and
 * Common::IsWow64 with IsWow64Process.
 */
#include "system/OsVersion.h"
#include "system/Wow64.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// Only the fields the classifier reads are set. The size is the extended one, so whether
// VersionInfo keeps it shows which read was made.
OSVERSIONINFOEXW Reported(DWORD platform, DWORD major, DWORD minor, BYTE productType)
{
    OSVERSIONINFOEXW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    info.dwPlatformId = platform;
    info.dwMajorVersion = major;
    info.dwMinorVersion = minor;
    info.wProductType = productType;
    return info;
}

// Short names for the platform ids and product types used in the case table.
const DWORD Nt = VER_PLATFORM_WIN32_NT;
const DWORD Win9x = VER_PLATFORM_WIN32_WINDOWS;
const BYTE Workstation = VER_NT_WORKSTATION;
const BYTE Server = VER_NT_SERVER;
const BYTE DomainController = VER_NT_DOMAIN_CONTROLLER;

TEST(OsVersion, ClassifiesReportedVersionsByTheReleaseTables)
{
    // As the cases show, a version between or below table entries gives code 0. One above the last
    // entry gives 16 and triggers the extended read, even on 9x. Kind is 1 for NT, 2 for 9x and 0
    // for any other platform.
    struct Case {
        DWORD platform;
        DWORD major;
        DWORD minor;
        BYTE productType;
        int code;
        int kind;
        bool extendedRead;  // the second GetVersionExW call, with the product type
    } cases[] = {
        {Nt, 3, 51, Workstation, 4, 1, false},
        {Nt, 4, 0, Workstation, 5, 1, false},
        {Nt, 4, 0, Server, 5, 1, false},  // below 6: the product type is never read
        {Nt, 5, 0, Workstation, 6, 1, true},
        {Nt, 5, 0, Server, 7, 1, true},
        {Nt, 5, 1, Workstation, 8, 1, true},
        {Nt, 5, 2, Workstation, 9, 1, true},
        {Nt, 5, 2, Server, 10, 1, true},
        {Nt, 6, 0, Workstation, 11, 1, true},
        {Nt, 6, 0, Server, 12, 1, true},
        {Nt, 6, 1, Workstation, 14, 1, true},
        {Nt, 6, 1, Server, 13, 1, true},
        {Nt, 6, 1, DomainController, 13, 1, true},
        {Nt, 6, 2, Workstation, 15, 1, true},
        {Nt, 6, 3, Workstation, 16, 1, true},
        {Nt, 10, 0, Workstation, 16, 1, true},
        {Nt, 6, 2, Server, 16, 1, true},
        {Nt, 10, 0, Server, 16, 1, true},
        {Nt, 5, 3, Workstation, 0, 1, false},   // between entries
        {Nt, 3, 10, Workstation, 0, 1, false},  // below the first entry
        {Win9x, 4, 0, 0, 1, 2, false},
        {Win9x, 4, 10, 0, 2, 2, false},
        {Win9x, 4, 90, 0, 3, 2, false},
        {Win9x, 4, 50, 0, 0, 2, false},
        {Win9x, 5, 0, 0, 16, 2, true},  // 16 asks for the extended data; still 9x
        {VER_PLATFORM_WIN32s, 3, 10, 0, 0, 0, false},
        {3, 6, 1, Workstation, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "platform " << c.platform << ", " << c.major << "."
                                        << c.minor << ", product type " << int(c.productType));
        Common::OsVersion version(Reported(c.platform, c.major, c.minor, c.productType));
        EXPECT_EQ(c.code, version.VersionCode);
        EXPECT_EQ(c.kind, version.PlatformKind);
        // The stored size tells which structure was read; the product type is kept only when the
        // extended read happened and is zero otherwise.
        EXPECT_EQ(c.extendedRead ? sizeof(OSVERSIONINFOEXW) : sizeof(OSVERSIONINFOW),
                  version.VersionInfo.dwOSVersionInfoSize);
        EXPECT_EQ(c.extendedRead ? c.productType : 0, version.VersionInfo.wProductType);
    }
}

TEST(OsVersion, HoldsTheReleaseTables)
{
    Common::OsVersion version(Reported(Nt, 6, 1, Workstation));
    // The workstation table has 8 entries, the server table 4 and the 9x table 3; the three
    // lookups below also check one value in each.
    EXPECT_EQ(8u, version.WorkstationTable.size());
    EXPECT_EQ(4u, version.ServerTable.size());
    EXPECT_EQ(3u, version.Windows9xTable.size());
    // Key packs a major and minor version into the tables' key type.
    EXPECT_EQ(4, version.WorkstationTable.at(Common::OsVersion::Key(3, 51)));
    EXPECT_EQ(13, version.ServerTable.at(Common::OsVersion::Key(6, 1)));
    EXPECT_EQ(3, version.Windows9xTable.at(Common::OsVersion::Key(4, 90)));
}

TEST(OsVersion, ClassifiesTheRunningWindowsAsGetVersionExReportsIt)
{
    OSVERSIONINFOEXW reported = {};
    reported.dwOSVersionInfoSize = sizeof(reported);
    ASSERT_TRUE(GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&reported)));

    // The default constructor reads the running system; it must match an object built from the
    // report GetVersionExW gives here.
    Common::OsVersion running;
    Common::OsVersion expected(reported);
    // The test expects to run on NT-family Windows, where the version must also be found in a
    // table.
    EXPECT_EQ(Common::OsVersion::WindowsNt, running.PlatformKind);
    EXPECT_NE(0, running.VersionCode);
    EXPECT_EQ(expected.VersionCode, running.VersionCode);
    EXPECT_EQ(reported.dwMajorVersion, running.VersionInfo.dwMajorVersion);
    EXPECT_EQ(reported.dwMinorVersion, running.VersionInfo.dwMinorVersion);
    EXPECT_EQ(reported.wProductType, running.VersionInfo.wProductType);
}

TEST(Wow64, AgreesWithIsWow64ProcessOfTheRunningProcess)
{
    BOOL wow64 = FALSE;
    // IsWow64Process gives the reference answer for the current process.
    ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &wow64));
    EXPECT_EQ(wow64 != FALSE, Common::IsWow64());
#ifdef _WIN64
    EXPECT_FALSE(Common::IsWow64());  // a 64-bit process never runs under WOW64
#endif
}

}  // namespace
