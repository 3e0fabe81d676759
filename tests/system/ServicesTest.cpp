/*
 * Tests the service helpers: stopping a service and its dependents within a time budget, stopping
 * a service by name, and checking whether a service exists. It also tests the fixture service
 * program's /unregserver switch. TestService registers a fixture service with a chosen stop
 * behaviour and wait hint, and reports its state and how many stop controls it received. One table
 * of StopCase rows drives both stop entry points through the same starting states. Prepare brings
 * the service into the row's state before each call.
 */
#include "system/Processes.h"
#include "system/Services.h"
#include "system/UniqueHandle.h"

#include "FixturePrograms.h"
#include "TestService.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using Fixtures::ServiceBehaviour;
using Fixtures::TestService;

namespace {

// A name that no registered service has.
const wchar_t MissingService[] = L"RemovalToolTestService-no-such-service";

// What the test does to the service before the call under test.
enum class Before { Nothing, Start, StartAndStop, StartAndBounce };

// One row per starting situation: the service behaviour, its wait hint in milliseconds, what is
// done first, the code the call must give, the state to wait for afterwards, and how many stop
// controls the service saw.
struct StopCase {
    const char* name;
    ServiceBehaviour behaviour;
    DWORD waitHint;
    Before before;
    unsigned long result;
    DWORD stateAfter;
    int stopControlsReceived;  // ours and the test's
};

// Lets gtest print a row by its name instead of dumping the struct's bytes in failure messages.
void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

// The stop-control counts show, for example, that AlreadyStoppingWithinBudget expects 1: the
// test's own RequestStop is counted, so the helper sends no second stop to a service already
// pending. StuckWithZeroWaitHint shows that a zero hint still ends in ERROR_TIMEOUT.
const StopCase StopCases[] = {
    {"NeverStarted", ServiceBehaviour::CleanStop, 0, Before::Nothing, ERROR_SUCCESS, SERVICE_STOPPED, 0},
    {"CleanStop", ServiceBehaviour::CleanStop, 0, Before::Start, ERROR_SUCCESS, SERVICE_STOPPED, 1},
    {"SlowStopWithinBudget", ServiceBehaviour::SlowStop, 300, Before::Start, ERROR_SUCCESS, SERVICE_STOPPED, 1},
    {"AlreadyStoppingWithinBudget", ServiceBehaviour::SlowStop, 300, Before::StartAndStop, ERROR_SUCCESS, SERVICE_STOPPED, 1},
    {"StuckPastBudget", ServiceBehaviour::StuckStop, 500, Before::StartAndStop, ERROR_TIMEOUT, SERVICE_STOP_PENDING, 1},
    {"StuckWithZeroWaitHint", ServiceBehaviour::StuckStop, 0, Before::StartAndStop, ERROR_TIMEOUT, SERVICE_STOP_PENDING, 1},
    {"RefusesTheStopControl", ServiceBehaviour::RefuseStop, 0, Before::Start, ERROR_INVALID_SERVICE_CONTROL,
     SERVICE_RUNNING, 0},
    {"LeavesStopPendingWithoutStopping", ServiceBehaviour::Bounce, 1000, Before::StartAndBounce, ERROR_SUCCESS,
     SERVICE_STOPPED, 1},
};

std::string CaseName(const testing::TestParamInfo<StopCase>& info)
{
    return info.param.name;
}

// The service brought into the case's state before the call under test.
void Prepare(TestService& service, const StopCase& c)
{
    // The order matters: the service has to run before a stop or bounce control can reach it.
    if (c.before != Before::Nothing)
        service.Start();
    if (c.before == Before::StartAndStop)
        service.RequestStop();
    if (c.before == Before::StartAndBounce)
        service.SendBounceControl();
    if (c.before == Before::StartAndStop || c.before == Before::StartAndBounce) {
        // Both pre-stopped cases must be stop-pending when the call under test begins.
        EXPECT_EQ(static_cast<DWORD>(SERVICE_STOP_PENDING), service.State());
    }
}

}  // namespace

class StopServiceCases : public testing::TestWithParam<StopCase> {};

TEST_P(StopServiceCases, StopServiceAndDependentsAnswersTheCasesCode)
{
    const StopCase& c = GetParam();
    TestService service(c.behaviour, c.waitHint);
    Prepare(service, c);

    // A manager handle with connect rights only. The service is opened with query,
    // enumerate-dependents and stop rights, the rights this test grants the helper.
    Common::ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    ASSERT_TRUE(manager.Valid());
    Common::ServiceHandle handle(OpenServiceW(manager.Get(), service.Name().c_str(),
                                              SERVICE_QUERY_STATUS | SERVICE_ENUMERATE_DEPENDENTS | SERVICE_STOP));
    ASSERT_TRUE(handle.Valid());

    // The budget is 3000 ms; the result is the row's code.
    EXPECT_EQ(c.result, Common::StopServiceAndDependents(handle.Get(), manager.Get(), 3000));
    // The service gets up to 5000 ms to settle in the row's final state.
    EXPECT_TRUE(service.WaitForState(c.stateAfter, 5000)) << service.State();
    EXPECT_EQ(c.stopControlsReceived, service.StopControlsReceived());
}

TEST_P(StopServiceCases, StopServiceIsTrueOnlyForAStoppedService)
{
    const StopCase& c = GetParam();
    TestService service(c.behaviour, c.waitHint);
    Prepare(service, c);

    SetLastError(0);
    // StopService is true only where the row expects ERROR_SUCCESS. Its last error must equal the
    // row's code, and on success rows that is the 0 set just above.
    EXPECT_EQ(c.result == ERROR_SUCCESS, Common::StopService(service.Name().c_str()));
    EXPECT_EQ(c.result, GetLastError());
    EXPECT_TRUE(service.WaitForState(c.stateAfter, 5000)) << service.State();
}

INSTANTIATE_TEST_SUITE_P(Services, StopServiceCases, testing::ValuesIn(StopCases), CaseName);

TEST(StopService, SleepsAWaitHintOnlyForTheBudgetLeft)
{
    // A one-minute wait hint against the 3000 ms budget.
    TestService service(ServiceBehaviour::StuckStop, 60000);
    service.Start();
    service.RequestStop();

    // Elapsed time below 30000 ms, half of the 60000 ms hint, shows the helper does not sleep a
    // full hint past its 3000 ms budget.
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(Common::StopService(service.Name().c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_TIMEOUT), GetLastError());
    EXPECT_LT(GetTickCount64() - start, 30000u);
}

TEST(StopService, AMissingServiceIsNotStopped)
{
    SetLastError(0);
    EXPECT_FALSE(Common::StopService(MissingService));
    EXPECT_EQ(static_cast<DWORD>(ERROR_SERVICE_DOES_NOT_EXIST), GetLastError());
}

TEST(StopService, ANullNameIsFalse)
{
    // A null name gives false, with no call against a service.
    EXPECT_FALSE(Common::StopService(nullptr));
}

TEST(StopService, ANullServiceHandleIsAnInvalidHandle)
{
    Common::ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    // A null service handle comes back as ERROR_INVALID_HANDLE in the return value.
    EXPECT_EQ(static_cast<unsigned long>(ERROR_INVALID_HANDLE),
              Common::StopServiceAndDependents(nullptr, manager.Get(), 3000));
}

TEST(ServiceExists, FollowsTheRegistration)
{
    std::wstring name;
    {
        // The check after the block relies on the registration ending with this object.
        TestService service(ServiceBehaviour::CleanStop);
        name = service.Name();
        EXPECT_TRUE(Common::ServiceExists(name.c_str()));
    }
    EXPECT_FALSE(Common::ServiceExists(name.c_str()));
}

TEST(ServiceExists, MissingOrNullNamesAreFalse)
{
    EXPECT_FALSE(Common::ServiceExists(MissingService));
    EXPECT_FALSE(Common::ServiceExists(nullptr));
}

TEST(FixtureService, UnregserverDeletesTheRegistrationsOfItsOwnFile)
{
    Fixtures::TempProgramFolder folder(L"unreg");
    const std::wstring program = folder.Path() + L"fx-unreg-service.exe";
    // A copy of the service program at a new path. own is registered with that copy and other with
    // the usual program, so /unregserver from the copy must remove only registrations of that
    // file.
    ASSERT_TRUE(CopyFileW(Fixtures::ServiceProgramPath().c_str(), program.c_str(), TRUE));
    TestService own(ServiceBehaviour::CleanStop, TestService::DefaultWaitHint, program);
    TestService other(ServiceBehaviour::CleanStop);

    unsigned long exitCode = 1;
    ASSERT_TRUE(Common::RunProcessForExitCode(L"\"" + program + L"\" /unregserver", exitCode));
    EXPECT_EQ(0u, exitCode);
    EXPECT_FALSE(Common::ServiceExists(own.Name().c_str()));
    EXPECT_TRUE(Common::ServiceExists(other.Name().c_str()));
}

TEST(FixtureService, UnregserverDeletesANamedService)
{
    TestService service(ServiceBehaviour::CleanStop);
    unsigned long exitCode = 1;
    // With a service name after the switch, that named service is removed.
    ASSERT_TRUE(Common::RunProcessForExitCode(
        L"\"" + Fixtures::ServiceProgramPath() + L"\" /unregserver " + service.Name(), exitCode));
    EXPECT_EQ(0u, exitCode);
    EXPECT_FALSE(Common::ServiceExists(service.Name().c_str()));
}
