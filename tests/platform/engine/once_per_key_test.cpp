/*
 * Sixteen threads ask at the same time for values under two keys. Each key's value must be made
 * once, and all who ask for it must get the same address.
 */
#include "platform/engine/once_per_key.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace mb {
namespace {

struct Made {
    std::string from;
};

std::atomic<int> makes{0};

Made MakeSlowly(const std::string& key) {
    ++makes;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the other askers pile up
    return {key};
}

TEST(OncePerKey, ManyThreadsAskingMakeEachKeyOnceAndSeeTheSameValue) {
    std::vector<std::thread> askers;
    std::vector<const Made*> seen(16);
    // Each thread writes its own element of a vector that is never resized, so no lock is needed;
    // the joins come before the reads.
    for (size_t i = 0; i < seen.size(); ++i)
        askers.emplace_back(
            [&seen, i] { seen[i] = &OncePerKey<Made>(i % 2 ? "curl" : "image", MakeSlowly); });
    for (auto& t : askers) t.join();
    EXPECT_EQ(makes, 2);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], seen[i % 2]) << i;
        EXPECT_EQ(seen[i]->from, i % 2 ? "curl" : "image");
    }
}

}  // namespace
}  // namespace mb
