/*
 * Runs the product finder against real traces of one catalogue product: the user software key, the
 * machine uninstall key, AppData and ProgramData folders, and shortcuts. These traces are created
 * per test and removed in TearDown. Each test makes a finder whose state callback records status
 * texts, calls Find and reads back the found products, files or keys. The tests check result
 * order, that a second Find starts over, that an empty state callback throws, and that two finders
 * keep separate results.
 */
#include "engine/CreateProductFinder.h"
#include "engine/ProductCatalogue.h"
#include "engine/ProductPaths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <boost/function.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace RemovalTool;

namespace {

// Traces of one catalogue product that no fixture installs, made and removed here.
const ProductID Product = MorvelEnhanced;

const ProductInfo& Record()
{
    return ProductCatalogue[Product];
}

void CreateKey(HKEY root, const std::wstring& path)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr));
    RegCloseKey(key);
}

void CreateFileAt(const std::wstring& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(std::filesystem::path(path)) << "x";
}

class FindOnTraces : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Both keys are deleted whether or not the test made them, and failures are ignored, so a
        // test that creates nothing tears down without error.
        RegDeleteTreeW(HKEY_CURRENT_USER, paths.SoftwareKey().c_str());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, Record().UninstallKey.c_str());
        // Folders are removed recursively. Shortcuts live in shared folders, so only the files
        // themselves are deleted.
        for (const std::wstring& folder : createdFolders)
            std::filesystem::remove_all(std::filesystem::path(folder));
        for (const std::wstring& file : createdFiles)
            DeleteFileW(file.c_str());
    }

    ProductFinderRef NewFinder()
    {
        // The completion callback does nothing, so only status texts are observed.
        return CreateProductFinder(Product, [this](const std::wstring& text) { states.push_back(text); },
                                   [](bool, FailureMap&) {});
    }

    std::vector<std::wstring> Files(IProductFinder& finder)
    {
        std::vector<std::wstring> files;
        finder.GetFoundFiles(files);
        return files;
    }

    std::vector<std::wstring> Keys(IProductFinder& finder)
    {
        std::vector<std::wstring> keys;
        finder.GetFoundRegistryKeys(keys);
        return keys;
    }

    const ProductPaths paths{Record()};
    std::vector<std::wstring> createdFolders, createdFiles, states;
};

}  // namespace

TEST_F(FindOnTraces, CleanMachineFindsNothingButSendsBothTexts)
{
    ProductFinderRef finder = NewFinder();
    finder->Find();
    std::vector<FoundProduct> rows;
    finder->GetFoundProducts(rows);
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(Files(*finder).empty());
    EXPECT_TRUE(Keys(*finder).empty());
    // Both status texts are sent even when nothing is found, file system first.
    EXPECT_EQ((std::vector<std::wstring>{L"Searching in file system...", L"Searching in registry..."}), states);
}

TEST_F(FindOnTraces, RegistryKeysComeUninstallFirstThenChildrenBeforeParents)
{
    const std::wstring software = paths.SoftwareKey();
    CreateKey(HKEY_CURRENT_USER, software + L"\\A\\A1");
    CreateKey(HKEY_CURRENT_USER, software + L"\\B");
    CreateKey(HKEY_LOCAL_MACHINE, Record().UninstallKey);

    ProductFinderRef finder = NewFinder();
    finder->Find();
    const std::wstring user = L"HKEY_CURRENT_USER\\" + software;
    // The uninstall key leads. In the software subtree each child precedes its parent, and here B
    // comes before A, so a key is listed only after all its subkeys.
    EXPECT_EQ((std::vector<std::wstring>{L"HKEY_LOCAL_MACHINE\\" + Record().UninstallKey, user + L"\\B",
                                         user + L"\\A\\A1", user + L"\\A", user}),
              Keys(*finder));
}

TEST_F(FindOnTraces, UninstallKeyAloneIsFound)
{
    CreateKey(HKEY_LOCAL_MACHINE, Record().UninstallKey);
    ProductFinderRef finder = NewFinder();
    finder->Find();
    EXPECT_EQ(std::vector<std::wstring>{L"HKEY_LOCAL_MACHINE\\" + Record().UninstallKey}, Keys(*finder));
}

TEST_F(FindOnTraces, FilesFollowTheCandidateSetOrderThenTheShortcuts)
{
    // These folder values are joined straight to file names, so the test relies on them ending in
    // a separator; the desktop folder is joined with an explicit backslash.
    const std::wstring appData = paths.AppDataFolder(), publisher = paths.PublisherAppDataFolder();
    const std::wstring programData = paths.CommonAppDataFolder();
    const std::wstring desktopLink = ProductPaths::CommonDesktopFolder() + L"\\" + Record().Name + L".lnk";
    const std::wstring quickLaunchLink = ProductPaths::QuickLaunchFolder() + Record().Name + L".lnk";
    CreateFileAt(appData + L"settings.ini");
    CreateFileAt(publisher + L"shared.dat");
    CreateFileAt(programData + L"Cache\\page.bin");
    CreateFileAt(desktopLink);
    CreateFileAt(quickLaunchLink);
    // Registered for TearDown, so the test's files and folders are removed even when an
    // expectation fails.
    createdFolders = {appData, publisher, programData};
    createdFiles = {desktopLink, quickLaunchLink};

    ProductFinderRef finder = NewFinder();
    finder->Find();

    // ProgramData sorts before the AppData folders; the publisher's folder name
    // ("HOLLIS MARROW") sorts before the product's ("Morvel Enhanced").
    const std::vector<std::wstring> expected = {
        programData + L"Cache\\page.bin", programData + L"Cache\\", programData,
        publisher + L"shared.dat", publisher,
        appData + L"settings.ini", appData,
        desktopLink, quickLaunchLink,
    };
    // Within each folder, files precede the folders holding them, and the shortcuts come after all
    // folders.
    EXPECT_EQ(expected, Files(*finder));
}

TEST_F(FindOnTraces, SecondFindStartsFromEmptyResults)
{
    CreateKey(HKEY_LOCAL_MACHINE, Record().UninstallKey);
    ProductFinderRef finder = NewFinder();
    finder->Find();
    ASSERT_EQ(1u, Keys(*finder).size());
    // If results accumulated across calls, the stale key would still be reported.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, Record().UninstallKey.c_str());
    finder->Find();
    EXPECT_TRUE(Keys(*finder).empty());
}

TEST_F(FindOnTraces, EmptyStateCallbackFailsAtTheFirstStatusText)
{
    // Default-constructed boost::function callbacks throw bad_function_call when invoked, here at
    // the first status text.
    ProductFinderRef finder = CreateProductFinder(Product, StateCallback(), CompletedCallback());
    EXPECT_THROW(finder->Find(), boost::bad_function_call);
}

TEST_F(FindOnTraces, FindersOfOneProductShareNothing)
{
    CreateKey(HKEY_LOCAL_MACHINE, Record().UninstallKey);
    ProductFinderRef first = NewFinder(), second = NewFinder();
    first->Find();
    EXPECT_EQ(1u, Keys(*first).size());
    EXPECT_TRUE(Keys(*second).empty());
}
