// The badge against a real web server: which app it advertises, what a tap records and opens,
// and that every kind of bad answer only hides it, with one log line, while the game runs on.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "badge_fixture.h"

namespace mb {
namespace {

using namespace std::chrono_literals;
using Route = test::HttpTestServer::Route;

// The game's own identifier sits between two other apps: it is skipped, and the third app keeps
// its place (and so its picture) in the list.
TEST_F(BadgeSceneTest, AdvertisesEachOtherAppOnceInTheListsOrder) {
    ServeList("com.example.alpha;com.valdora.meadowby;com.example.gamma", {0, 1, 2});
    StartScene();
    ASSERT_TRUE(BadgeShown());
    EXPECT_EQ(BadgeShows(), "Id: 0, Url: com.example.alpha");
    EXPECT_EQ(PictureWidth(), 100);
    EXPECT_EQ(Store().GetString(Badge::PREF_LOCAL_BADGE_URLS0), "com.valdora.meadowby");

    Press(Badge::BUTTON_BADGE);
    EXPECT_EQ(engine.Module<Services>().Uri().LastUri(), "market://details?id=com.example.alpha");
    EXPECT_EQ(Store().GetString(Badge::PREF_LOCAL_BADGE_URLS0),
              "com.valdora.meadowby;com.example.alpha");
    ASSERT_TRUE(BadgeShown());
    EXPECT_EQ(BadgeShows(), "Id: 2, Url: com.example.gamma");
    EXPECT_EQ(PictureWidth(), 102);

    Press(Badge::BUTTON_BADGE);
    EXPECT_EQ(engine.Module<Services>().Uri().LastUri(), "market://details?id=com.example.gamma");
    Frames(30);
    EXPECT_EQ(BadgeShows(), "hidden");
    EXPECT_FALSE(Shown(Badge::BUTTON_BADGE));

    // The next start downloads the list again and finds nothing left to show.
    StartScene();
    EXPECT_FALSE(RunUntilReal([&] { return Shown(Badge::BUTTON_BADGE); }, 500ms));
    EXPECT_EQ(BadgeShows(), "hidden");
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(BadgeSceneTest, APictureOnceDownloadedIsTakenFromTheDataFolder) {
    ServeList("com.example.alpha;com.example.beta", {0});
    StartScene();
    ASSERT_TRUE(BadgeShown());

    server.Set(PicturePath(0), {.status = 404, .body = "gone"});
    StartScene();
    ASSERT_TRUE(BadgeShown());
    EXPECT_EQ(PictureWidth(), 100);
    EXPECT_EQ(ErrorLines(), 0);
    // Named by a hash, never by what the server sent.
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(data.Path() / Badge::CACHE_FOLDER))
        names.push_back(f.path().filename().string());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].size(), std::string("badge_").size() + 16) << names[0];
    EXPECT_EQ(names[0].find("alpha"), std::string::npos);
}

struct BadAnswer {
    const char* name;
    Route list;
    Route picture;
    const char* logged;  // part of the one log line
};

class BadgeBadAnswerTest : public BadgeSceneTest,
                           public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(BadgeBadAnswerTest, HidesTheBadgeAndLogsOneLine) {
    server.Set(ListPath(), GetParam().list);
    server.Set(PicturePath(0), GetParam().picture);
    StartScene();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(RunUntilReal([&] { return ErrorLines() > 0; }, 5s));
    const auto took = std::chrono::steady_clock::now() - start;
    // Past the answer: nothing more is logged and nothing shows up late.
    RunUntilReal([] { return false; }, 300ms);
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_EQ(BadgeShows(), "hidden");
    EXPECT_FALSE(Shown(Badge::BUTTON_BADGE));
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_TRUE(log.Contains(GetParam().logged)) << log.Lines().back();
    // The time limit ends a request that never finishes, and no frame waited for it.
    EXPECT_LT(took, 3s);
    EXPECT_LT(longestFrame, std::chrono::milliseconds(TIME_LIMIT_MS / 2));
    EXPECT_EQ(engine.ActiveScene()->Name(), "Main");
}

const std::string GOOD_LIST = "com.example.alpha;com.example.beta";
const Route GOOD_PICTURE{.body = test::PngHeader(100, 100)};

INSTANTIATE_TEST_SUITE_P(
    Answers, BadgeBadAnswerTest,
    ::testing::Values(
        BadAnswer{
            "MissingList", {.status = 404, .body = "com.example.alpha"}, GOOD_PICTURE, "HTTP 404"},
        BadAnswer{"GarbageJson",
                  {.body = "{\"apps\": [\"com.example.alpha\"; 12,"},
                  GOOD_PICTURE,
                  "not a list of app identifiers"},
        BadAnswer{
            "ListNeverFinishes", {.body = GOOD_LIST, .sendOnly = 8}, GOOD_PICTURE, "timed out"},
        BadAnswer{"HugeList",
                  {.body = GOOD_LIST + ";" + std::string(50 << 20, 'a')},
                  GOOD_PICTURE,
                  "larger than"},
        BadAnswer{"MissingPicture", {.body = GOOD_LIST}, {.status = 404, .body = "no"}, "HTTP 404"},
        BadAnswer{"PictureNotAPicture",
                  {.body = GOOD_LIST},
                  {.body = "<html>hello</html>"},
                  "not a PNG or JPEG"},
        BadAnswer{"PictureNeverFinishes",
                  {.body = GOOD_LIST},
                  {.body = test::PngHeader(100, 100) + std::string(4000, 'x'), .sendOnly = 40},
                  "timed out"}),
    [](const ::testing::TestParamInfo<BadAnswer>& info) { return info.param.name; });

TEST_F(BadgeSceneTest, NoServerAtAllHidesTheBadgeToo) {
    GameSettings::Of(engine).links.badgeHost =
        "http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort());
    StartScene();
    EXPECT_TRUE(RunUntilReal([&] { return ErrorLines() > 0; }, 5s));
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_EQ(BadgeShows(), "hidden");
}

class BadgeOtherStoreTest : public BadgeSceneTest,
                            public ::testing::WithParamInterface<TargetStore> {};

TEST_P(BadgeOtherStoreTest, NeitherDownloadsNorShows) {
    GameSettings::Of(engine).store = GetParam();
    ServeList(GOOD_LIST, {0, 1});
    StartScene();
    RunUntilReal([] { return false; }, 300ms);
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_EQ(BadgeShows(), "hidden");
    EXPECT_FALSE(Shown(Badge::BUTTON_BADGE));
}

INSTANTIATE_TEST_SUITE_P(Stores, BadgeOtherStoreTest,
                         ::testing::Values(TargetStore::Amazon, TargetStore::Huawei));

}  // namespace
}  // namespace mb
