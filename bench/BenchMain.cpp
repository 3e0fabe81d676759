// Times the tree operations and a whole product removal against Windows' own
// tools on the same generated input and prints each ratio ours / theirs (medians).
//   removal-bench [runs] [text]   (text: only the comparisons whose title holds it)
#include "Measure.h"
#include "ProductRemoval.h"
#include "TreeGenerators.h"

#include "system/FolderTree.h"
#include "system/RegistryTree.h"
#include "system/UniqueHandle.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

// Highest acceptable ours/theirs ratio for the single-tree comparisons: 1.2 lets ours take 120 ms
// against a 100 ms Windows tool.
const double TreeTarget = 1.2;
// Bound for the whole product comparison: with 1.3, 130 ms against 100 ms still passes.
const double ProductTarget = 1.3;
// Every generated folder tree lives below this folder; the trailing backslash lets child names be
// appended by plain concatenation.
const std::wstring BenchFolder = L"C:\\RemovalToolBench\\";
// Relative to HKEY_CURRENT_USER; every registry tree of the benchmark is built below it.
const std::wstring BenchKey = L"Software\\RemovalToolBench";

// 10 x 10 folders with 100 files each: 10,000 files in 3 levels.
const Bench::TreeShape FolderShape{ { 10, 10, 100 } };
// 10 + 100 + 4,900 keys.
const Bench::TreeShape KeyShape{ { 10, 10, 49 } };
// The product's traces: files over its folders, subkeys below its keys.
const unsigned ProductFiles = 20000;
// Split evenly over the two product keys, this gives 2,500 each, which is 100 + 25 x 96, the form
// the product's key shape requires.
const unsigned ProductSubkeys = 5000;

// Failures become std::runtime_error, which main catches to print the message and return 1.
void Require(bool condition, const char* what)
{
    if (!condition)
        throw std::runtime_error(what);
}

// Deletes the tree only if present, then throws if it survived; the recorded failures are
// discarded because only the end state matters here.
void CleanFolder(const std::wstring& folder)
{
    RemovalTool::FailureMap failures;
    if (Bench::FolderExists(folder))
        Common::DeleteFolderTree(folder, failures, true);
    Require(!Bench::FolderExists(folder), "a benchmark folder cannot be cleaned up");
}

// path must be BenchKey plus a backslash and a remainder: BenchKey is opened and the remainder,
// e.g. "Count" from BenchKey + "\Count", is deleted as a subtree. A missing BenchKey is ignored.
void CleanKey(const std::wstring& path)
{
    Common::RegistryKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, BenchKey.c_str(), 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, key.Receive()) ==
        ERROR_SUCCESS)
        RegDeleteTreeW(key.Get(), path.substr(BenchKey.size() + 1).c_str());
}

Bench::Comparison FolderDeletion()
{
    const std::wstring tree = BenchFolder + L"Delete\\";
    // Shared through a pointer so that the run and check closures, copied separately, see the same
    // map.
    auto failures = std::make_shared<RemovalTool::FailureMap>();
    auto prepare = [tree] {
        CleanFolder(tree);
        Bench::MakeFolderTree(tree, FolderShape);
    };
    auto gone = [tree] { Require(!Bench::FolderExists(tree), "the tree is still there"); };
    return Bench::Comparison{
        "DeleteFolderTree / cmd /c rmdir /s /q",
        { "DeleteFolderTree", prepare,
          [tree, failures] {
              // Cleared on each run because every run reuses the same map.
              failures->clear();
              Common::DeleteFolderTree(tree, *failures, false);
          },
          [gone, failures] {
              gone();
              Require(failures->empty(), "DeleteFolderTree recorded failures");
          } },
        { "rmdir", prepare,
          [tree] { Bench::RunCommand(Bench::CmdLine(L"rmdir /s /q \"" + tree.substr(0, tree.size() - 1) + L"\"")); },
          gone },
        TreeTarget
    };
}

// Lists the tree main built once, so neither side has a prepare. The check expects one path more
// than CountFolderTree's entries, which exclude the root.
Bench::Comparison FolderListing(unsigned entries)
{
    const std::wstring tree = BenchFolder + L"List\\";
    auto listed = std::make_shared<std::vector<std::wstring>>();
    return Bench::Comparison{
        "ListFolderTree / cmd /c dir /s /b",
        { "ListFolderTree", nullptr,
          [tree, listed] {
              listed->clear();
              Common::ListFolderTree(tree, *listed);
          },
          [listed, entries] { Require(listed->size() == entries + 1, "ListFolderTree missed entries"); } },
        { "dir", nullptr,
          [tree] { Require(Bench::RunCommand(Bench::CmdLine(L"dir /s /b \"" + tree + L"\" > NUL")) == 0, "dir failed"); },
          nullptr },
        TreeTarget
    };
}

Bench::Comparison RegistryDeletion()
{
    const std::wstring path = BenchKey + L"\\Delete";
    // Both sides rebuild the same key tree first. The RegDeleteTreeW side opens BenchKey and
    // deletes its "Delete" child by name.
    auto prepare = [path] {
        CleanKey(path);
        Bench::MakeRegistryTree(HKEY_CURRENT_USER, path, KeyShape, KEY_WOW64_64KEY);
    };
    auto gone = [path] {
        Require(!Bench::RegistryKeyExists(HKEY_CURRENT_USER, path, KEY_WOW64_64KEY), "the key is still there");
    };
    return Bench::Comparison{
        "DeleteRegistryTreeInView / RegDeleteTreeW",
        { "DeleteRegistryTreeInView", prepare,
          [path] { Common::DeleteRegistryTreeInView(HKEY_CURRENT_USER, path, true); }, gone },
        { "RegDeleteTreeW", prepare,
          [] {
              Common::RegistryKey parent;
              if (RegOpenKeyExW(HKEY_CURRENT_USER, BenchKey.c_str(), 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                                parent.Receive()) == ERROR_SUCCESS)
                  RegDeleteTreeW(parent.Get(), L"Delete");
          },
          gone },
        TreeTarget
    };
}

}  // namespace

int main(int argc, char** argv)
{
    // runs is at least 1: atoi yields 0 for text that is not a number, and max lifts 0 or less to
    // 1, so "abc" gives 1. Without an argument, runs is 5.
    const unsigned runs = argc > 1 ? static_cast<unsigned>(std::max(1, std::atoi(argv[1]))) : 5;
    // An empty text matches every title, since finding an empty string returns 0.
    const std::string only = argc > 2 ? argv[2] : "";
    try {
        // Leftovers of an earlier run are removed first, because tree creation throws on an
        // existing folder.
        CleanFolder(BenchFolder);
        Bench::CleanProductRemoval();
        Require(CreateDirectoryW(BenchFolder.c_str(), nullptr) != FALSE, "cannot create the benchmark folder");
        // The listing tree is built once here and reused by every listing run.
        const unsigned files = Bench::MakeFolderTree(BenchFolder + L"List\\", FolderShape);
        const unsigned entries = Bench::CountFolderTree(BenchFolder + L"List\\");
        std::printf("Trees: %u files (%u entries) in 3 levels; %u registry keys.\n", files, entries,
                    Bench::MakeRegistryTree(HKEY_CURRENT_USER, BenchKey + L"\\Count", KeyShape, KEY_WOW64_64KEY));
        std::printf("Product without installed modules: %u files in its folders, %u subkeys below its keys.\n",
                    ProductFiles, ProductSubkeys);
        std::printf("Median of %u runs.\n\n", runs);
        // The Count tree served only the printed key count.
        CleanKey(BenchKey + L"\\Count");
        std::fflush(stdout);

        // The factories only build closures; nothing is timed until Compare.
        const Bench::Comparison comparisons[] = {
            FolderDeletion(), FolderListing(entries), RegistryDeletion(),
            Bench::ProductRemoval(ProductFiles, ProductSubkeys, ProductTarget),
        };
        std::printf("%-44s %12s %12s %8s %8s %12s %10s\n", "ours / theirs", "ours ms", "theirs ms", "ratio",
                    "target", "floor ms", "ours/floor");
        bool withinTarget = true;
        for (const Bench::Comparison& comparison : comparisons) {
            if (comparison.title.find(only) == std::string::npos)
                continue;
            const Bench::ComparisonResult result = Bench::Compare(comparison, runs);
            // Comparisons keep running after one misses its target; the flag only decides the exit
            // code.
            withinTarget = withinTarget && result.WithinTarget();
            std::printf("%-44s %12.1f %12.1f %8.2f %8.1f", result.title.c_str(), result.oursMs, result.theirsMs,
                        result.Ratio(), result.target);
            // HasFloor is false when floorMs is 0, and those columns print dashes.
            if (result.HasFloor())
                std::printf(" %12.1f %10.2f", result.floorMs, result.FloorRatio());
            else
                std::printf(" %12s %10s", "-", "-");
            std::printf("%s\n", result.WithinTarget() ? "" : "  over target");
            std::fflush(stdout);
        }
        std::printf("\nEvery ratio within its target: %s\n", withinTarget ? "yes" : "no");

        CleanFolder(BenchFolder);
        Bench::CleanProductRemoval();
        // BenchKey itself is deleted through its parent, Software, because CleanKey deletes only
        // below BenchKey.
        Common::RegistryKey software;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, software.Receive()) ==
            ERROR_SUCCESS)
            RegDeleteTreeW(software.Get(), L"RemovalToolBench");
        // 0 when every printed ratio is within its target, 2 when any is over, 1 on an exception.
        return withinTarget ? 0 : 2;
    } catch (const std::exception& e) {
        // The cleanup above is skipped here, so generated folders and keys may remain.
        std::printf("benchmark failed: %s\n", e.what());
        return 1;
    }
}
