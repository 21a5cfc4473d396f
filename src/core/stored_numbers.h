// How the game keeps numbers in the settings store: booleans as the integers 1 and 0 (only a
// stored 1 reads as true), and counts and balances that stop at the ends of the int range
// instead of wrapping when they grow.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/store/prefs.h"

namespace mb {

inline bool ReadStoredBool(const Prefs& prefs, std::string_view key) {
    return prefs.GetInt(key, 0) == 1;
}

inline void WriteStoredBool(Prefs& prefs, std::string_view key, bool value) {
    prefs.SetInt(key, value ? 1 : 0);
}

// value + delta, held inside the int range.
inline int SaturatingAdd(int value, int64_t delta) {
    const int64_t sum = int64_t{value} + delta;
    return static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace mb
