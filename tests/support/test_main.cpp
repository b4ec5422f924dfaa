#include <gtest/gtest.h>

#include "engine/core/random.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Every test program starts from the same generator state so that failures reproduce.
    engine::Random::InitState(12345);
    return RUN_ALL_TESTS();
}
