#include "engine/ServicesCleanup.h"

#include "TestService.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

using Fixtures::ServiceBehaviour;
using Fixtures::TestService;

namespace {

// The services are stopped by name even when the Program Files folders this
// machine lacks leave their executables without a path.
TEST(ServicesCleanup, ServicesAreStoppedWhenTheFoldersAreEmpty)
{
    TestService service(ServiceBehaviour::CleanStop);
    service.Start();
    const std::map<std::wstring, std::wstring> services{{service.Name(), L"NoSuchService.exe"}};
    std::vector<std::wstring> states;

    RemovalTool::StopProductServices(services, L"", L"",
                                     [&states](const std::wstring& text) { states.push_back(text); });

    EXPECT_TRUE(service.WaitForState(SERVICE_STOPPED, 5000));
    EXPECT_EQ(std::vector<std::wstring>{L"Stopping services..."}, states);
}

// The manager's service too: only its program needs the folder.
TEST(ServicesCleanup, ManagerServiceIsStoppedWithoutItsFolder)
{
    TestService service(ServiceBehaviour::CleanStop);
    service.Start();

    RemovalTool::StopAndUnregisterService(L"", service.Name());

    EXPECT_TRUE(service.WaitForState(SERVICE_STOPPED, 5000));
}

}  // namespace
