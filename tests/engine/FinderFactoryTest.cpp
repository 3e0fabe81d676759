/*
 * Tests the product finder factory and the intrusive reference counting its finders rely on. Each
 * catalogue id is expanded at compile time into its own factory call, and each new finder is
 * checked for a single reference, catalogue tables equal to its record, and result getters that
 * hand back empty lists. Ids outside the catalogue must throw with the id quoted and leave the
 * caller's holder alone. The IntrusiveRef tests trace the counter through copies, moves and
 * replacement, and through concurrent releases.
 */
#include "engine/CreateProductFinder.h"
#include "engine/DerivedIntrusive.h"
#include "engine/ProductCatalogue.h"
#include "engine/ProductFinder.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace RemovalTool;

namespace {

// Non-empty no-op callbacks, so these factory calls never depend on how empty callbacks are
// handled.
StateCallback IgnoreState()
{
    return [](const std::wstring&) {};
}

CompletedCallback IgnoreCompleted()
{
    return [](bool, FailureMap&) {};
}

// A counted object that tells when it is destroyed.
class Probe : public Common::IIntrusive {
public:
    explicit Probe(int* destroyed)
        : m_destroyed(destroyed)
    {
    }

protected:
    // The protected destructor means code outside the class hierarchy cannot delete a Probe
    // directly; destruction only comes through the counted wrapper, which bumps the shared counter
    // exactly when it happens.
    ~Probe() { ++*m_destroyed; }

private:
    int* m_destroyed;
};

// This is the type MakeIntrusive returns, so the test can read ReferenceCount on the raw pointer.
typedef Common::DerivedIntrusive<Probe> CountedProbe;

template <ProductID N>
void ExpectFreshFinder()
{
    SCOPED_TRACE(static_cast<int>(N));
    ProductFinderRef finder = CreateProductFinder(N, IgnoreState(), IgnoreCompleted());
    ASSERT_TRUE(finder);
    // The downcast assumes the factory builds DerivedIntrusive<ProductFinder<N>> for id N, which
    // is what lets the test read the counter and the copied catalogue tables.
    auto* concrete = static_cast<Common::DerivedIntrusive<ProductFinder<N> >*>(finder.Get());
    // A count of 1 means the returned holder is the finder's only owner.
    EXPECT_EQ(1, concrete->ReferenceCount());
    const ProductInfo& record = ProductCatalogue[N];
    EXPECT_EQ(record.ModuleNames, concrete->ModuleNames());
    EXPECT_EQ(record.UpgradeCodes, concrete->UpgradeCodes());
    EXPECT_EQ(record.Services, concrete->Services());

    // The outputs start with one and two stale entries, so the getters must replace their
    // contents, not append to them.
    std::vector<std::wstring> files(1, L"stale"), keys(2, L"stale");
    std::vector<FoundProduct> rows;
    finder->GetFoundFiles(files);
    finder->GetFoundRegistryKeys(keys);
    finder->GetFoundProducts(rows);
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(rows.empty());
}

// The fold calls ExpectFreshFinder once per id, because N must be a compile-time template
// argument.
template <std::int32_t... Ids>
void ExpectFreshFinders(std::integer_sequence<std::int32_t, Ids...>)
{
    (ExpectFreshFinder<static_cast<ProductID>(Ids)>(), ...);
}

}  // namespace

TEST(FinderFactory, CreatesAFreshFinderForEveryProduct)
{
    ExpectFreshFinders(std::make_integer_sequence<std::int32_t, ProductCount>());
}

TEST(FinderFactory, RefusesIdsOutsideTheCatalogue)
{
    // -1 and 12 sit just below and just above the valid ids, and INT_MIN checks that the message
    // prints the id as a signed decimal.
    const struct {
        std::int32_t id;
        const char* message;
    } cases[] = {
        {-1, "\"-1\" is not valid ProductID enumeration"},
        {12, "\"12\" is not valid ProductID enumeration"},
        {INT_MIN, "\"-2147483648\" is not valid ProductID enumeration"},
    };
    for (const auto& c : cases) {
        // The holder is filled with a valid finder first, so the test can tell whether a throwing
        // call changed it.
        ProductFinderRef holder = CreateProductFinder(QuillmereDesktop, IgnoreState(), IgnoreCompleted());
        IProductFinder* before = holder.Get();
        try {
            holder = CreateProductFinder(static_cast<ProductID>(c.id), IgnoreState(), IgnoreCompleted());
            ADD_FAILURE() << "no exception for " << c.id;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(c.message, error.what());
        }
        // The exception leaves before the assignment, so the holder must still point at the first
        // finder.
        EXPECT_EQ(before, holder.Get()) << "the caller's holder must stay untouched";
    }
}

TEST(FinderFactory, AcceptsEmptyCallbacks)
{
    ProductFinderRef finder = CreateProductFinder(QuillmereDesktop, StateCallback(), CompletedCallback());
    EXPECT_TRUE(finder);
}

TEST(IntrusiveRef, CopiesCountAndDestructionReleases)
{
    int destroyed = 0;
    // MakeIntrusive hands back a raw pointer with count 0; only IntrusiveRef holders add to it.
    CountedProbe* probe = Common::MakeIntrusive<Probe>(&destroyed);
    EXPECT_EQ(0, probe->ReferenceCount());
    {
        Common::IntrusiveRef<Probe> first(probe);
        EXPECT_EQ(1, probe->ReferenceCount());
        {
            Common::IntrusiveRef<Probe> second(first);
            Common::IntrusiveRef<Probe> third;
            // Both copy construction and copy assignment add one, giving 3.
            third = second;
            EXPECT_EQ(3, probe->ReferenceCount());
        }
        EXPECT_EQ(1, probe->ReferenceCount());
        EXPECT_EQ(0, destroyed);
    }
    // When the last holder leaves scope the count goes from 1 to 0 and the object is destroyed
    // once.
    EXPECT_EQ(1, destroyed);
}

TEST(IntrusiveRef, MovesPassTheReferenceWithoutCounting)
{
    int destroyed = 0;
    CountedProbe* probe = Common::MakeIntrusive<Probe>(&destroyed);
    Common::IntrusiveRef<Probe> source(probe);
    // Moves hand over the pointer, leave the source empty and keep the count at 1.
    Common::IntrusiveRef<Probe> moved(std::move(source));
    EXPECT_FALSE(source);
    EXPECT_EQ(1, probe->ReferenceCount());
    Common::IntrusiveRef<Probe> assigned;
    assigned = std::move(moved);
    EXPECT_FALSE(moved);
    EXPECT_EQ(1, probe->ReferenceCount());
    EXPECT_EQ(0, destroyed);
}

TEST(IntrusiveRef, MoveAssignmentReleasesTheOldObjectAfterStoringTheNew)
{
    int oldDestroyed = 0, newDestroyed = 0;
    Common::IntrusiveRef<Probe> holder(Common::MakeIntrusive<Probe>(&oldDestroyed));
    CountedProbe* newer = Common::MakeIntrusive<Probe>(&newDestroyed);
    // The temporary is moved in: the old object drops to 0 and is destroyed, and once the
    // temporary dies the new one is left at count 1.
    holder = Common::IntrusiveRef<Probe>(newer);
    EXPECT_EQ(1, oldDestroyed);
    EXPECT_EQ(0, newDestroyed);
    EXPECT_EQ(newer, holder.Get());
    EXPECT_EQ(1, newer->ReferenceCount());
}

TEST(IntrusiveRef, RacingReleasesDestroyExactlyOnce)
{
    // Twenty rounds give the threads more chances to interleave their releases.
    for (int round = 0; round < 20; ++round) {
        int destroyed = 0;
        CountedProbe* probe = Common::MakeIntrusive<Probe>(&destroyed);
        const int threads = 8, perThread = 500;
        // 8 × 500 = 4000 AddRefs from count 0, so the 4000 releases reach 0 only on the last one,
        // which alone must destroy.
        for (int i = 0; i < threads * perThread; ++i)
            probe->AddRef();
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([probe] {
                for (int i = 0; i < perThread; ++i)
                    probe->Release();
            });
        for (std::thread& worker : workers)
            worker.join();
        ASSERT_EQ(1, destroyed);
    }
}
