#pragma once

#include <utility>
#include <vector>

namespace DrovaneTools::Menus {

// Tag masks: bit i set means tag index i + 1. Bits 0 to 29 are used, besides -1 (every tag).
class MasksUtility {
public:
    // The 1-based indexes of the set bits, highest first (5 gives [3, 1]); empty for masks <= 0.
    static std::vector<int> MaskIndexes(int mask);

private:
    friend class MasksUtilityTestAccess;
    // (largest power of two not above value, its 1-based bit position); (0, 0) for 0, (0, 1) for a
    // negative value.
    static std::pair<int, int> GreaterPowerOfTwoAndIndex(int value);
};

}  // namespace DrovaneTools::Menus
