// The checks every downloaded entry passes before it can reach a store link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outreach/badge.h"

namespace mb {
namespace {

TEST(BadgeList, OnlyPackageIdentifiersPass) {
    for (const char* good : {"com.example.app", "a.b", "Com.Example_2.x9", "com.valdora.meadowby"})
        EXPECT_TRUE(IsPackageIdentifier(good)) << good;
    for (const char* bad : {"", "app", "com..example", ".com.example", "com.example.", "com.1app",
                            "com.example app", "com.example/../x", "com.example?id=x",
                            "market://details", "com.exa\xc3\xa9mple", " com.example.app"})
        EXPECT_FALSE(IsPackageIdentifier(bad)) << bad;
    EXPECT_FALSE(IsPackageIdentifier("a." + std::string(300, 'b')));
}

TEST(BadgeList, SplitsAtEverySeparatorAndSkipsOnlyMatchingEntries) {
    EXPECT_EQ(SplitBadgeList("a.b;;c.d;"), (std::vector<std::string>{"a.b", "", "c.d", ""}));
    // One removal per local identifier: a listed-twice app stays once.
    const std::vector<BadgeItem> left =
        RemainingBadgeItems({" a.b ", "c.d", "", "a.b", "e.f"}, {"a.b", "e.f", "x.y"});
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].ToString(), "Id: 1, Url: c.d");
    EXPECT_EQ(left[1].ToString(), "Id: 3, Url: a.b");
}

}  // namespace
}  // namespace mb
