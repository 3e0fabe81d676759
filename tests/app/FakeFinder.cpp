#include "FakeFinder.h"

#include "engine/DerivedIntrusive.h"

namespace AppFixtures {

std::atomic<int> FakeFinder::finds{0};
std::atomic<int> FakeFinder::living{0};

FakeFinder::FakeFinder(const Script& script, const RemovalTool::StateCallback& stateCallback,
                       const RemovalTool::CompletedCallback& completedCallback)
    : state(stateCallback)
    , completed(completedCallback)
    , m_script(script)
{
    ++living;
}

FakeFinder::~FakeFinder()
{
    --living;
}

void FakeFinder::Find()
{
    ++finds;
    if (m_script.find)
        m_script.find(*this);
}

void FakeFinder::GetFoundProducts(std::vector<RemovalTool::FoundProduct>&)
{
}

void FakeFinder::GetFoundFiles(std::vector<std::wstring>& files)
{
    files = m_script.files;
}

void FakeFinder::GetFoundRegistryKeys(std::vector<std::wstring>& keys)
{
    keys.clear();
}

void FakeFinder::Remove()
{
    if (m_script.remove)
        m_script.remove(*this);
}

boost::function<RemovalTool::ProductFinderRef(ProductID, const RemovalTool::StateCallback&,
                                              const RemovalTool::CompletedCallback&)>
FakeFinders(const FakeFinder::Script& script)
{
    return [script](ProductID, const RemovalTool::StateCallback& state, const RemovalTool::CompletedCallback& completed) {
        return RemovalTool::ProductFinderRef(Common::MakeIntrusive<FakeFinder>(script, state, completed));
    };
}

}  // namespace AppFixtures
