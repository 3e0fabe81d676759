#pragma once

#include "engine/CreateProductFinder.h"
#include "engine/IProductFinder.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace AppFixtures {

// A finder whose Find and Remove do what the test says, for the paths of the main
// window that the machine cannot easily produce (a throwing search, an uninstall
// error, a slow finder). It keeps the callbacks it was made with.
class FakeFinder : public RemovalTool::IProductFinder {
public:
    struct Script {
        std::function<void(FakeFinder&)> find;
        std::function<void(FakeFinder&)> remove;
        std::vector<std::wstring> files;
    };

    FakeFinder(const Script& script, const RemovalTool::StateCallback& state,
               const RemovalTool::CompletedCallback& completed);

    void Find() override;
    void GetFoundProducts(std::vector<RemovalTool::FoundProduct>& rows) override;
    void GetFoundFiles(std::vector<std::wstring>& files) override;
    void GetFoundRegistryKeys(std::vector<std::wstring>& keys) override;
    void Remove() override;

    RemovalTool::StateCallback state;
    RemovalTool::CompletedCallback completed;

    static std::atomic<int> finds;
    static std::atomic<int> living;

protected:
    ~FakeFinder();

private:
    Script m_script;
};

// A main window factory of fake finders that all run the script.
boost::function<RemovalTool::ProductFinderRef(ProductID, const RemovalTool::StateCallback&,
                                              const RemovalTool::CompletedCallback&)>
FakeFinders(const FakeFinder::Script& script);

}  // namespace AppFixtures
