/*
 * Exercises the process helpers: running a command line and waiting for it, reading the child's
 * exit code, and ending every process with a given image name. The child processes come from a
 * fixture sleeper program. These tests hand it a delay, an exit code and, in one test, a marker
 * file path. RunningSleeper starts a copy under a chosen image name. Each termination test also
 * runs near-miss names beside the targets, to show which processes must survive.
 */
#include "system/Processes.h"

#include "FixturePrograms.h"
#include "RunningSleeper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Fixtures::RunningSleeper;

namespace {

// Wraps a path in double quotes so that a path with blanks stays one program token on the command
// line; quotes inside the path are not escaped.
std::wstring Quoted(const std::wstring& path)
{
    return L"\"" + path + L"\"";
}

// Any readable attributes count, so a folder with that name would also pass.
bool FileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

TEST(RunProcess, StoresTheChildsExitCodeUnchanged)
{
    // The last code is above 2^31, so the value has to pass through as unsigned, with no sign
    // change or truncation.
    const unsigned long codes[] = {0, 1, 7, 1603, 1612, 3221225477ul};
    for (unsigned long code : codes) {
        // Starts at a value that is not in the list, so a call that never wrote the code cannot
        // pass the equality check.
        unsigned long exitCode = 12345;
        const std::wstring commandLine = Quoted(Fixtures::SleeperProgramPath()) + L" 0 " + std::to_wstring(code);
        EXPECT_TRUE(Common::RunProcessForExitCode(commandLine, exitCode)) << code;
        EXPECT_EQ(code, exitCode);
    }
}

TEST(RunProcess, ReturnsOnlyAfterTheProgramEnded)
{
    Fixtures::TempProgramFolder folder(L"run");
    const std::wstring marker = folder.Path() + L"ended";
    // The sleeper gets 300 ms, exit code 0 and the marker path. The marker is there as soon as the
    // call returns, which shows the call waited for the child instead of returning once the child
    // started.
    const std::wstring commandLine = Quoted(Fixtures::SleeperProgramPath()) + L" 300 0 " + Quoted(marker);

    ASSERT_TRUE(Common::RunProcessAndWait(commandLine));
    EXPECT_TRUE(FileExists(marker));

    // Removed so that the second run has to create the marker again; otherwise the first run's
    // file would satisfy the check.
    DeleteFileW(marker.c_str());
    // Starts at 1 so that the later check for 0 proves the call wrote the code.
    unsigned long exitCode = 1;
    ASSERT_TRUE(Common::RunProcessForExitCode(commandLine, exitCode));
    EXPECT_TRUE(FileExists(marker));
    EXPECT_EQ(0u, exitCode);
}

TEST(RunProcess, StartsAQuotedProgramWhosePathHasBlanks)
{
    // Both the folder and the file name hold blanks. Unquoted, the command line would split at the
    // first blank and name a program that does not exist.
    Fixtures::TempProgramFolder folder(L"run with blanks");
    const std::wstring program = folder.Path() + L"sleeper copy.exe";
    ASSERT_TRUE(CopyFileW(Fixtures::SleeperProgramPath().c_str(), program.c_str(), TRUE));

    unsigned long exitCode = 0;
    EXPECT_TRUE(Common::RunProcessForExitCode(Quoted(program) + L" 0 42", exitCode));
    EXPECT_EQ(42u, exitCode);
}

TEST(RunProcess, AProgramThatCannotStartNeverReadsAsExitCodeZero)
{
    Fixtures::TempProgramFolder folder(L"run");
    // A quoted missing path with an argument, an unquoted missing path, a bare name found nowhere,
    // and an empty line.
    const std::vector<std::wstring> commandLines = {
        Quoted(folder.Path() + L"missing program.exe") + L" /quiet",
        folder.Path() + L"missing.exe",
        L"fixture-no-such-program-anywhere.exe /x",
        L"",
    };
    for (const std::wstring& commandLine : commandLines) {
        SCOPED_TRACE(std::string(commandLine.begin(), commandLine.end()));
        unsigned long exitCode = 0;
        // Cleared first, so a non-zero last error after the call can only come from the call.
        SetLastError(0);
        EXPECT_FALSE(Common::RunProcessForExitCode(commandLine, exitCode));
        const DWORD error = GetLastError();
        EXPECT_NE(0u, error);
        // On a failed start the last error is stored as the exit code, so a caller that reads only
        // the code sees a non-zero value and never a clean 0.
        EXPECT_EQ(error, exitCode);

        SetLastError(0);
        EXPECT_FALSE(Common::RunProcessAndWait(commandLine));
        EXPECT_NE(0u, GetLastError());
    }
}

TEST(RunProcess, AMissingProgramGivesFileNotFound)
{
    Fixtures::TempProgramFolder folder(L"run");
    unsigned long exitCode = 0;
    EXPECT_FALSE(Common::RunProcessForExitCode(Quoted(folder.Path() + L"missing.exe"), exitCode));
    EXPECT_EQ(static_cast<unsigned long>(ERROR_FILE_NOT_FOUND), exitCode);
}

TEST(TerminateProcesses, EndsEveryProcessOfTheName)
{
    std::vector<std::unique_ptr<RunningSleeper>> sleepers;
    for (int i = 0; i < 3; ++i)
        sleepers.push_back(std::make_unique<RunningSleeper>(L"fx-three-of-a-name.exe"));
    // The bystander's name starts with the target name, so matching by prefix would end it.
    RunningSleeper bystander(L"fx-three-of-a-name-not.exe");

    EXPECT_TRUE(Common::TerminateProcessesByName(L"fx-three-of-a-name.exe"));
    // Each target gets up to 5000 ms to exit after the call returns.
    for (const auto& sleeper : sleepers)
        EXPECT_TRUE(sleeper->WaitForExit(5000));
    EXPECT_TRUE(bystander.IsRunning());
}

TEST(TerminateProcesses, MatchesImageNamesCaseInsensitively)
{
    RunningSleeper upper(L"FX-LETTER-CASE.EXE");
    RunningSleeper lower(L"fx-letter-case.exe");
    RunningSleeper mixed(L"Fx-Letter-Case.exe");
    // The same name in three letter cases, plus one with an extra character before the extension
    // that must keep running.
    RunningSleeper other(L"fx-letter-case2.exe");

    EXPECT_TRUE(Common::TerminateProcessesByName(L"fx-letter-case.exe"));
    EXPECT_TRUE(upper.WaitForExit(5000));
    EXPECT_TRUE(lower.WaitForExit(5000));
    EXPECT_TRUE(mixed.WaitForExit(5000));
    EXPECT_TRUE(other.IsRunning());
}

TEST(TerminateProcesses, ANameWithoutMatchEndsNothingAndSucceeds)
{
    RunningSleeper bystander(L"fx-no-match-bystander.exe");
    // The bystander's name without its extension must not match it, so names are compared whole.
    // An empty name or a null name also returns true.
    const wchar_t* names[] = {L"fx-no-match-nobody-runs-this.exe", L"fx-no-match-bystander", L"", nullptr};
    for (const wchar_t* name : names)
        EXPECT_TRUE(Common::TerminateProcessesByName(name));
    EXPECT_TRUE(bystander.IsRunning());
}
