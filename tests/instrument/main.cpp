/*
 * Runs the tests under a Qt application object, with the simulator's VISA backend registered
 * first.
 */
#include "simulator/visa_backend.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    sim::registerVisaBackend();
    return RUN_ALL_TESTS();
}
