/*
 * Turns a runtime ProductID into a finder for that product. Each id gets its own NewProductFinder
 * instantiation, and these are gathered at compile time into a table of function pointers.
 * CreateProductFinder checks the id against the bounds and calls the matching entry.
 */
#include "engine/CreateProductFinder.h"

#include "engine/DerivedIntrusive.h"
#include "engine/ProductFinder.h"

#include <boost/format.hpp>

#include <stdexcept>
#include <utility>

namespace RemovalTool {

template <ProductID N>
ProductFinderRef NewProductFinder(const StateCallback& stateCallback, const CompletedCallback& completedCallback)
{
    // MakeIntrusive returns an object with a count of 0, and the IntrusiveRef constructor raises
    // it to 1.
    return ProductFinderRef(Common::MakeIntrusive<ProductFinder<N> >(stateCallback, completedCallback));
}

namespace {

typedef ProductFinderRef (*FinderCreator)(const StateCallback&, const CompletedCallback&);

template <std::int32_t... Ids>
constexpr std::array<FinderCreator, sizeof...(Ids)> CreatorTable(std::integer_sequence<std::int32_t, Ids...>)
{
    // Entry i holds NewProductFinder<ProductID(i)>, so the table index equals the id's numeric
    // value for each id in 0..ProductCount-1.
    return {{&NewProductFinder<static_cast<ProductID>(Ids)>...}};
}

const std::array<FinderCreator, ProductCount> Creators =
    CreatorTable(std::make_integer_sequence<std::int32_t, ProductCount>());

}  // namespace

ProductFinderRef CreateProductFinder(ProductID id, const StateCallback& stateCallback,
                                     const CompletedCallback& completedCallback)
{
    ProductFinderRef result;
    // The unsigned cast turns a negative id into a large value, for example -1 becomes 4294967295,
    // so this one comparison rejects both ends.
    if (static_cast<std::uint32_t>(id) < static_cast<std::uint32_t>(ProductCount)) {
        result = Creators[static_cast<std::size_t>(id)](stateCallback, completedCallback);
        return result;
    }
    throw std::runtime_error(
        (boost::format("\"%1%\" is not valid ProductID enumeration") % static_cast<std::int32_t>(id)).str());
}

}  // namespace RemovalTool
