#include <gtest/gtest.h>

#include "platform/util/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through Log::Captured(); stderr stays readable.
    hw::Log::SetEcho(false);
    return RUN_ALL_TESTS();
}
