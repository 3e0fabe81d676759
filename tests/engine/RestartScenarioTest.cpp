// Steps of a scenario that restarts its own Wine prefix between them
// (restart-scenario.sh); elsewhere they are skipped.
#include "engine/CreateProductFinder.h"
#include "engine/ProductCatalogue.h"
#include "engine/ProductPaths.h"

#include "PendingDeletions.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace RemovalTool;

namespace {

// Only the exact value "1" enables the scenario; any other value, or no variable at all, skips
// both tests.
bool InRestartScenario()
{
    const char* flag = std::getenv("REMOVAL_TOOL_RESTART_SCENARIO");
    return flag && std::string(flag) == "1";
}

const ProductPaths& Paths()
{
    // A function-local static builds the paths once, on first use.
    static const ProductPaths paths(ProductCatalogue[PdfOstrel]);
    return paths;
}

std::wstring ReadOnlyFile()
{
    // Both tests name the same file, because the second runs after the restart and checks what the
    // first left scheduled.
    return Paths().AppDataFolder() + L"Cache\\readonly.dat";
}

}  // namespace

TEST(RestartScenario, RemoveSchedulesTheAccessDeniedFile)
{
    if (!InRestartScenario())
        GTEST_SKIP() << "runs only in its own prefix";
    std::filesystem::create_directories(std::filesystem::path(ReadOnlyFile()).parent_path());
    std::ofstream(std::filesystem::path(ReadOnlyFile())) << "x";
    // The read-only attribute makes the deletion fail, so Remove has to schedule it for the
    // restart.
    ASSERT_TRUE(SetFileAttributesW(ReadOnlyFile().c_str(), FILE_ATTRIBUTE_READONLY));
    Fixtures::ClearPendingDeletions();

    FailureMap failures;
    ProductFinderRef finder = CreateProductFinder(
        PdfOstrel, [](const std::wstring&) {}, [&failures](bool, FailureMap& map) { failures = map; });
    finder->Find();
    finder->Remove();
    EXPECT_EQ(5u, failures[ReadOnlyFile()]);
    EXPECT_EQ(std::vector<std::wstring>{ReadOnlyFile()}, Fixtures::PendingDeletions());
}

TEST(RestartScenario, ScheduledFileIsGoneAfterTheRestart)
{
    if (!InRestartScenario())
        GTEST_SKIP() << "runs only in its own prefix";
    // After the restart the scheduled deletion has run and the schedule is empty.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(ReadOnlyFile().c_str()));
    EXPECT_TRUE(Fixtures::PendingDeletions().empty());
    // Removes the folder so the prefix holds no leftovers of the scenario.
    std::filesystem::remove_all(std::filesystem::path(Paths().AppDataFolder()));
}
