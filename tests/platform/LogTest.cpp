/*
 * Checks that info and error lines share one captured list, the later one at index 1.
 */
#include <gtest/gtest.h>

#include "platform/util/Log.h"

TEST(Log, CapturesInfoAndErrorLines) {
    hw::Log::Capture(true);
    hw::Log::ClearCaptured();
    hw::Log::Info("first");
    hw::Log::Error("second");
    ASSERT_EQ(hw::Log::Captured().size(), 2u);
    EXPECT_EQ(hw::Log::Captured()[1], "second");
    hw::Log::Capture(false);
}
