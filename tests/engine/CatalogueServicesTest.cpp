// Every row of the catalogue's service table: each product's services in iteration
// order, each named with the role of its executable. One file name per role.
#include "engine/ProductCatalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using RemovalTool::ProductCatalogue;

namespace {

// One value per kind of executable. The second test requires all five to occur and each to map to
// a different file.
enum class Role { Helper, Conversion, CrashHandler, ServiceHost, Creator };

struct ServiceRow {
    int product;
    const wchar_t* name;
    Role role;
};

// Indexed by product ID. Within a product the rows are in ordinal name order, capitals before
// lowercase, so "brenwick CrashHandler" comes last. The first test demands that the catalogue
// yield them in exactly this order. Products 10 and 11 list the same three names.
const ServiceRow Rows[] = {
    {0, L"Tavo PDF 5 Helper Service", Role::Helper},
    {0, L"Tavo PDF 5 Service", Role::Conversion},
    {1, L"Tarvel Software CrashHandler", Role::CrashHandler},
    {1, L"Tavo PDF 6", Role::ServiceHost},
    {1, L"Tavo PDF 6 Creator", Role::Creator},
    {2, L"Tavo PDF 7", Role::ServiceHost},
    {2, L"Tavo PDF 7 Crash Handler", Role::CrashHandler},
    {2, L"Tavo PDF 7 Creator", Role::Creator},
    {3, L"PDF Ostrel Helper Service", Role::Helper},
    {3, L"PDF Ostrel Service", Role::Conversion},
    {4, L"PDF Ostrel 2", Role::ServiceHost},
    {4, L"PDF Ostrel 2 Creator", Role::Creator},
    {4, L"brenwick CrashHandler", Role::CrashHandler},
    {5, L"PDF Ostrel 3", Role::ServiceHost},
    {5, L"PDF Ostrel 3 Creator", Role::Creator},
    {5, L"brenwick CrashHandler", Role::CrashHandler},
    {6, L"Tavo PDF 8", Role::ServiceHost},
    {6, L"Tavo PDF 8 Crash Handler", Role::CrashHandler},
    {6, L"Tavo PDF 8 Creator", Role::Creator},
    {7, L"PDF Ostrel 4", Role::ServiceHost},
    {7, L"PDF Ostrel 4 Creator", Role::Creator},
    {7, L"brenwick CrashHandler", Role::CrashHandler},
    {8, L"HOLLIS MARROW CrashHandler", Role::CrashHandler},
    {8, L"Morvel Enhanced", Role::ServiceHost},
    {8, L"Morvel Enhanced Creator", Role::Creator},
    {9, L"Halcyra CrashHandler", Role::CrashHandler},
    {9, L"PDF Canto 2016", Role::ServiceHost},
    {9, L"PDF Canto 2016 Creator", Role::Creator},
    {10, L"Tavo PDF Desktop", Role::ServiceHost},
    {10, L"Tavo PDF Desktop Crash Handler", Role::CrashHandler},
    {10, L"Tavo PDF Desktop Creator", Role::Creator},
    {11, L"Tavo PDF Desktop", Role::ServiceHost},
    {11, L"Tavo PDF Desktop Crash Handler", Role::CrashHandler},
    {11, L"Tavo PDF Desktop Creator", Role::Creator},
};

}  // namespace

TEST(CatalogueServices, EveryProductHasExactlyItsRowsInTableOrder)
{
    // A product with no rows here must have no services, since its expected list is then empty.
    for (int id = 0; id < RemovalTool::ProductCount; ++id) {
        SCOPED_TRACE(id);
        std::vector<std::wstring> expected;
        for (const ServiceRow& row : Rows)
            if (row.product == id)
                expected.push_back(row.name);
        std::vector<std::wstring> actual;
        // Only the service names are compared here; their executables are checked below.
        for (const auto& service : ProductCatalogue[static_cast<size_t>(id)].Services)
            actual.push_back(service.first);
        EXPECT_EQ(expected, actual);
    }
}

TEST(CatalogueServices, EachRoleHasOneExecutableOfItsOwn)
{
    std::map<Role, std::set<std::wstring>> executables;
    for (const ServiceRow& row : Rows) {
        const auto& services = ProductCatalogue[static_cast<size_t>(row.product)].Services;
        const auto service = services.find(row.name);
        // ASSERT inside the loop ends the test at the first service name the catalogue lacks for
        // that product.
        ASSERT_NE(services.end(), service) << row.product;
        executables[row.role].insert(service->second);
    }
    // Each of the five roles must occur in at least one row.
    ASSERT_EQ(5u, executables.size());
    std::set<std::wstring> all;
    for (const auto& role : executables) {
        ASSERT_EQ(1u, role.second.size()) << "one file name per role";
        const std::wstring& name = *role.second.begin();
        // Names of four characters or fewer are compared whole, so substr never gets a start past
        // the end.
        EXPECT_EQ(L".exe", name.size() > 4 ? name.substr(name.size() - 4) : name);
        // Rejects backslashes, slashes and quotes, so the value cannot carry a folder or quoting.
        EXPECT_EQ(std::wstring::npos, name.find_first_of(L"\\/\"")) << "a plain file name";
        all.insert(name);
    }
    // With five roles each holding one name, five distinct names means no two roles share a file.
    EXPECT_EQ(5u, all.size()) << "roles do not share a file name";
}
