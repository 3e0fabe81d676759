#include "app/RestartComputer.h"

#include "WindowsRestartStandIn.h"

#include <gtest/gtest.h>

namespace {

// The restart lets programs close (never EWX_FORCE) and reports a refusal.
TEST(RestartComputer, AsksForARestartThatLetsProgramsCloseAndReportsARefusal)
{
    for (const BOOL answer : {TRUE, FALSE}) {
        Fixtures::WindowsRestartStandIn windows(answer);
        EXPECT_EQ(answer != FALSE, RestartComputer());
        ASSERT_EQ(1u, windows.Requests().size());
        EXPECT_EQ(static_cast<UINT>(EWX_REBOOT | EWX_FORCEIFHUNG), windows.Requests()[0]);
        EXPECT_EQ(0u, windows.Reasons()[0]);
    }
}

}  // namespace
