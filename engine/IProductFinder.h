#pragma once

#include "engine/FinderCallbacks.h"
#include "engine/IIntrusive.h"

#include <string>
#include <vector>

namespace RemovalTool {

// A finder of one product: finds its traces, reports them, removes them.
class IProductFinder : public Common::IIntrusive {
public:
    virtual void Find() = 0;
    virtual void GetFoundProducts(std::vector<FoundProduct>& rows) = 0;
    virtual void GetFoundFiles(std::vector<std::wstring>& files) = 0;
    virtual void GetFoundRegistryKeys(std::vector<std::wstring>& keys) = 0;
    virtual void Remove() = 0;

protected:
    ~IProductFinder() = default;
};

}  // namespace RemovalTool
