#include "engine/ProductFinder.h"

#include "engine/ProductCatalogue.h"

namespace RemovalTool {

template <ProductID N>
ProductFinder<N>::ProductFinder(const StateCallback& stateCallback, const CompletedCallback& completedCallback)
    : m_stateCallback(stateCallback)
    , m_completedCallback(completedCallback)
{
    const ProductInfo& info = ProductCatalogue[N];
    m_moduleNames = info.ModuleNames;
    m_upgradeCodes = info.UpgradeCodes;
    m_services = info.Services;
}

template <ProductID N>
ProductFinder<N>::~ProductFinder() = default;

template <ProductID N>
void ProductFinder<N>::Find()
{
    m_foundModules.clear();
    m_foundFiles.clear();
    m_foundRegistryKeys.clear();
}

template <ProductID N>
void ProductFinder<N>::GetFoundProducts(std::vector<FoundProduct>& rows)
{
}

template <ProductID N>
void ProductFinder<N>::GetFoundFiles(std::vector<std::wstring>& files)
{
    files = m_foundFiles;
}

template <ProductID N>
void ProductFinder<N>::GetFoundRegistryKeys(std::vector<std::wstring>& keys)
{
    keys = m_foundRegistryKeys;
}

template <ProductID N>
void ProductFinder<N>::Remove()
{
}

template class ProductFinder<TavoPdf5>;
template class ProductFinder<TavoPdf6>;
template class ProductFinder<TavoPdf7>;
template class ProductFinder<PdfOstrel>;
template class ProductFinder<PdfOstrel2>;
template class ProductFinder<PdfOstrel3>;
template class ProductFinder<TavoPdf8>;
template class ProductFinder<PdfOstrel4>;
template class ProductFinder<MorvelEnhanced>;
template class ProductFinder<PdfCanto2016>;
template class ProductFinder<TavoPdfDesktop>;
template class ProductFinder<QuillmereDesktop>;

}  // namespace RemovalTool
