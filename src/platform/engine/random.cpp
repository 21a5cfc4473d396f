#include "platform/engine/random.h"

#include <algorithm>

namespace mb {

namespace {
constexpr uint64_t PCG_MULTIPLIER = 6364136223846793005ULL;
constexpr uint64_t PCG_INCREMENT = 1442695040888963407ULL;
}  // namespace

void Random::Seed(uint32_t seed) {
    // The reference PCG32 seeding: step once, mix the seed in, step again.
    state_ = 0;
    NextU32();
    state_ += seed;
    NextU32();
}

uint32_t Random::NextU32() {
    const uint64_t old = state_;
    state_ = old * PCG_MULTIPLIER + PCG_INCREMENT;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rotation = static_cast<uint32_t>(old >> 59);
    return (xorShifted >> rotation) | (xorShifted << ((32 - rotation) & 31));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened so INT_MIN..INT_MAX fits; Lemire's multiply-and-reject keeps every value equally
    // likely.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t product = static_cast<uint64_t>(NextU32()) * span;
    if (static_cast<uint32_t>(product) < span) {
        const uint32_t threshold = (0u - span) % span;
        while (static_cast<uint32_t>(product) < threshold) {
            product = static_cast<uint64_t>(NextU32()) * span;
        }
    }
    return static_cast<int>(minInclusive + static_cast<int64_t>(product >> 32));
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1.0 reachable.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    const double t = Value();
    const auto value = static_cast<float>(min + (static_cast<double>(max) - min) * t);
    // Rounding to float may step just past an end; the result must stay inside.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

}  // namespace mb
