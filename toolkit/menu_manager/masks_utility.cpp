/*
 * Splits a tag mask into bit positions by taking off its highest set bit until nothing is left.
 */
#include "toolkit/menu_manager/masks_utility.h"

#include <bit>

namespace DrovaneTools::Menus {

std::pair<int, int> MasksUtility::GreaterPowerOfTwoAndIndex(int value) {
    if (value < 0) return {0, 1};
    if (value == 0) return {0, 0};
    const auto bits = static_cast<unsigned>(value);
    // For 5 (binary 101) the width is 3, which gives the pair (4, 3).
    const int index = std::bit_width(bits);  // 1-based position of the highest set bit
    return {static_cast<int>(1u << (index - 1)), index};
}

std::vector<int> MasksUtility::MaskIndexes(int mask) {
    std::vector<int> indexes;
    while (mask > 0) {
        const auto [power, index] = GreaterPowerOfTwoAndIndex(mask);
        indexes.push_back(index);
        mask -= power;
    }
    return indexes;
}

}  // namespace DrovaneTools::Menus
