/*
 * Runs full removals of the sample product and checks the progress texts, a single completion, no
 * failures, that every trace is gone, and that each decoy module keeps its product code and
 * component count. RemovalRun records the callbacks; SampleRemoval installs the product before
 * each test and uninstalls it after. The second test shows that one finder's removal leaves
 * another finder's found files unchanged, and that a later finder reuses the installer user-data
 * location remembered for the product.
 */
#include "SampleMachine.h"

#include "engine/CreateProductFinder.h"
#include "engine/InstallerUserData.h"
#include "engine/ProductCatalogue.h"
#include "system/WindowsInstaller.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace RemovalTool;

namespace {

struct RemovalRun {
    // Members are initialised in declaration order, so the finder exists before states and the
    // others; its callbacks only use them later, during Find and Remove.
    ProductFinderRef finder = CreateProductFinder(
        QuillmereDesktop, [this](const std::wstring& text) { states.push_back(text); },
        [this](bool removed, FailureMap& map) {
            ++completions;
            removedFlag = removed;
            failures = map;
        });
    std::vector<std::wstring> states;
    int completions = 0;
    bool removedFlag = false;
    FailureMap failures;
};

// Everything of the sample product is gone; its decoys are all there, each with all
// its components.
void ExpectProductGoneAndDecoysIntact(const Fixtures::SampleProduct& product,
                                      const std::vector<size_t>& decoyComponentCounts)
{
    EXPECT_EQ(std::vector<std::wstring>(), product.RemainingTraces());
    EXPECT_EQ(std::vector<std::wstring>(), product.MissingDecoys());
    for (size_t i = 0; i < product.DecoyModules().size(); ++i) {
        const Fixtures::SampleModule& decoy = product.DecoyModules()[i];
        EXPECT_EQ(decoy.productCode, decoy.InstalledProductCode()) << decoy.name.c_str();
        // Counts taken before the removal are compared here, so losing a shared component would
        // show up.
        EXPECT_EQ(decoyComponentCounts[i], Common::GetProductComponents(decoy.productCode).size())
            << "the decoy lost a component";
    }
}

// Must be called before Remove so the counts reflect the intact decoys.
std::vector<size_t> DecoyComponentCounts(const Fixtures::SampleProduct& product)
{
    std::vector<size_t> counts;
    for (const Fixtures::SampleModule& decoy : product.DecoyModules())
        counts.push_back(Common::GetProductComponents(decoy.productCode).size());
    return counts;
}

class SampleRemoval : public ::testing::Test {
protected:
    void SetUp() override { product.Install(); }
    void TearDown() override { product.Uninstall(); }

    Fixtures::SampleProduct product;
};

}  // namespace

TEST_F(SampleRemoval, RemovesEveryTraceAndNothingElse)
{
    const std::vector<size_t> decoyComponents = DecoyComponentCounts(product);
    RemovalRun run;
    run.finder->Find();
    run.finder->Remove();

    std::vector<std::wstring> expected = {L"Searching in file system...", L"Searching in registry..."};
    const std::vector<Fixtures::SampleModule>& modules = product.Modules();
    // Modules are uninstalled in the reverse of the fixture's order.
    for (auto module = modules.rbegin(); module != modules.rend(); ++module) {
        expected.push_back(L"Uninstalling: " + module->name);
        // A module marked dropsCache adds a service stop and a reference cleanup after its
        // uninstall text.
        if (module->dropsCache) {
            expected.push_back(L"Stopping services...");
            expected.push_back(L"Removing component's references for " + module->name);
        }
    }
    expected.push_back(L"Removing files...");
    expected.push_back(L"Removing registry keys...");
    EXPECT_EQ(expected, run.states);
    EXPECT_EQ(1, run.completions);
    EXPECT_TRUE(run.removedFlag);
    // The streamed key is evaluated only when the expectation fails, so begin() then points at a
    // real entry.
    EXPECT_TRUE(run.failures.empty()) << run.failures.begin()->first.c_str();

    ExpectProductGoneAndDecoysIntact(product, decoyComponents);
}

TEST_F(SampleRemoval, SecondFinderRemovesAndTheUserDataRecordOutlivesIt)
{
    const std::vector<size_t> decoyComponents = DecoyComponentCounts(product);
    RemovalRun first, second;
    first.finder->Find();
    // Both finders search before either removes, so the first holds a report of traces that are
    // about to go.
    second.finder->Find();
    std::vector<std::wstring> foundBefore;
    first.finder->GetFoundFiles(foundBefore);

    second.finder->Remove();
    EXPECT_TRUE(second.failures.empty());
    ExpectProductGoneAndDecoysIntact(product, decoyComponents);
    std::vector<std::wstring> foundAfter;
    first.finder->GetFoundFiles(foundAfter);
    // The first finder's list is a snapshot that the second finder's removal does not touch.
    EXPECT_EQ(foundBefore, foundAfter);

    // The module without a package found its registration under one SID; the next
    // removal of the product, by a new finder, starts from there.
    const InstallerUserData remembered = InstallerUserDataOf(QuillmereDesktop);
    EXPECT_FALSE(remembered.Sid.empty());
    EXPECT_EQ(L"Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\" + remembered.Sid,
              remembered.KeyPath);

    // The product is uninstalled and installed again so a third finder meets the same traces.
    product.UninstallProduct();
    product.Install();
    RemovalRun third;
    third.finder->Find();
    third.finder->Remove();
    EXPECT_EQ(1, third.completions);
    EXPECT_TRUE(third.failures.empty());
    // The third finder ends up with the same user-data key path as before.
    EXPECT_EQ(remembered.KeyPath, InstallerUserDataOf(QuillmereDesktop).KeyPath);
    ExpectProductGoneAndDecoysIntact(product, decoyComponents);
}
