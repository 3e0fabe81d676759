#pragma once

#include "engine/IProductFinder.h"
#include "engine/IntrusiveRef.h"
#include "engine/ProductID.h"

namespace RemovalTool {

typedef Common::IntrusiveRef<IProductFinder> ProductFinderRef;

// A new finder of product N in a holder with its only reference.
template <ProductID N>
ProductFinderRef NewProductFinder(const StateCallback& stateCallback, const CompletedCallback& completedCallback);

// A new finder of the product; std::runtime_error for an id outside the catalogue.
ProductFinderRef CreateProductFinder(ProductID id, const StateCallback& stateCallback,
                                     const CompletedCallback& completedCallback);

}  // namespace RemovalTool
