// main() of the application's test programs that need nothing else before their tests.
#include "common/app.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    RegisterApplication();
    return RUN_ALL_TESTS();
}
