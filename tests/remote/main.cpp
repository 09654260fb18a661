#include "common/app.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("ZEMPRA_VISA_SIM", "RQ7320", 1);   // the simulated generator, for every test here
    ::testing::InitGoogleTest(&argc, argv);
    RegisterApplication();
    return RUN_ALL_TESTS();
}
