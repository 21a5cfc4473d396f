// A seedable random source with the engine's usual ranges: integers are max-exclusive, floats
// include both ends. Same seed, same sequence on every run: the generator (PCG32) and the mapping
// to ranges are our own, not the standard library's implementation-defined distributions.
#pragma once

#include <cstdint>

namespace mb {

class Random {
  public:
    Random() { Seed(0); }
    explicit Random(uint32_t seed) { Seed(seed); }

    void Seed(uint32_t seed);

    uint32_t NextU32();
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [min, max], both ends reachable; the order of the two bounds does not matter.
    float Range(float min, float max);
    // A float in [0, 1], both ends reachable.
    float Value();

  private:
    uint64_t state_ = 0;
};

}  // namespace mb
