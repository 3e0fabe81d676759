/*
 * Checks that SystemProgramPath joins the system folder, a backslash and the program name, with no
 * quotes, to a file that exists, and that the caller can quote the result and run it with
 * arguments.
 */
#include "system/Processes.h"
#include "system/SystemFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

TEST(SystemProgramPath, NamesTheProgramInTheSystemFolder)
{
    wchar_t folder[MAX_PATH] = {};
    ASSERT_NE(0u, GetSystemDirectoryW(folder, MAX_PATH));
    const wchar_t* programs[] = {L"msiexec.exe", L"regsvr32.exe"};
    for (const wchar_t* program : programs) {
        const std::wstring path = Common::SystemProgramPath(program);
        EXPECT_EQ(std::wstring(folder) + L"\\" + program, path);
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path.c_str()));
        EXPECT_EQ(std::wstring::npos, path.find(L'"'));
    }
}

TEST(SystemProgramPath, StartsQuotedWithItsArguments)
{
    unsigned long exitCode = 0;
    // cmd ends with exit code 5, which shows both the quoted path and the arguments reached the
    // child.
    ASSERT_TRUE(Common::RunProcessForExitCode(L"\"" + Common::SystemProgramPath(L"cmd.exe") + L"\" /c exit 5", exitCode));
    EXPECT_EQ(5u, exitCode);
}
