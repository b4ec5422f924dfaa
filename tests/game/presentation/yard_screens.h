#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/math/rect.h"
#include "support/shipped_yard.h"

namespace sy_test {

struct ScreenCase {
    const char* name;
    int width, height;
    engine::Rect safeArea;
};

// The two phones the yard is judged on: a 9:16 one, and a 9:19.5 one with a notch at the top and a
// home strip at the bottom (the desktop window's default).
inline const ScreenCase kYardScreens[] = {
    {"Phone540x960", 540, 960, {0, 0, 540, 960}},
    {"Notched540x1170", 540, 1170, {0, 34, 540, 1092}},
};

inline std::string ScreenCaseName(const ::testing::TestParamInfo<ScreenCase>& c) { return c.param.name; }

// The shipped yard on the screen of the test's parameter.
class ShippedYardOnScreenTest : public ShippedYardTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    ShippedYardOnScreenTest() {
        screenWidth = GetParam().width;
        screenHeight = GetParam().height;
        safeArea = GetParam().safeArea;
    }
};

}  // namespace sy_test
