/*
 * Starts GoogleTest, then the user interface unless tests are only being listed, and runs the
 * tests.
 */
#include "common/app.h"
#include "platform/ui/userint.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    RegisterApplication();
    if (!testing::GTEST_FLAG(list_tests)) InitUserInterface(&argc, argv);
    return RUN_ALL_TESTS();
}
