/*
 * Covers the path of a link from the game to the desktop. CheckUri decides whether a URI may leave
 * and in what spelling; the engine's default opener then merely records it, while DesktopUriOpener
 * starts a program with it. The check is tested with tables of accepted and refused URIs, the
 * desktop opener with a small script in place of the real program.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "services_fixture.h"

namespace mb {
namespace {

TEST(UriOpener, HeadlessRecordsAcceptedUrisAndSkipsRefusedOnes) {
    Engine engine;
    UriOpener& uri = engine.Module<Services>().Uri();
    EXPECT_EQ(uri.LastUri(), "");
    EXPECT_TRUE(uri.OpenUri("market://details?id=com.valdora.meadowby"));
    EXPECT_TRUE(uri.OpenUri("https://www.example.com/a?b=1"));
    test::LogCapture log;
    EXPECT_FALSE(uri.OpenUri("file:///etc/passwd"));
    EXPECT_TRUE(log.Contains("URI refused"));
    // A refused URI is counted but neither replaces the last one nor joins the opened list.
    EXPECT_EQ(uri.LastUri(), "https://www.example.com/a?b=1");
    EXPECT_EQ(uri.Opened(), (std::vector<std::string>{"market://details?id=com.valdora.meadowby",
                                                      "https://www.example.com/a?b=1"}));
    EXPECT_EQ(uri.RefusedCount(), 1);
}

// Pairs each URI with the text handed on. They are equal except for the double quotes, which
// become %22, and the upper-case HTTP shows that the scheme matches in any case but keeps its
// spelling.
TEST(CheckUri, AcceptsTheGamesWebAndStoreLinks) {
    const struct {
        const char* uri;
        const char* handedOver;
    } cases[] = {
        {"market://details?id=com.valdora.meadowby", "market://details?id=com.valdora.meadowby"},
        {"market://search?q=pub:\"Valdora\"", "market://search?q=pub:%22Valdora%22"},
        {"amzn://apps/android?s=Halvik", "amzn://apps/android?s=Halvik"},
        {"appmarket://details?id=com.example.otherapp",
         "appmarket://details?id=com.example.otherapp"},
        {"https://www.amazon.com/gp/mas/dl/android?p=com.valdora.meadowby",
         "https://www.amazon.com/gp/mas/dl/android?p=com.valdora.meadowby"},
        {"https://m.example.com/sharer.php?u=https://www.example.com/cow/x.php?val=12",
         "https://m.example.com/sharer.php?u=https://www.example.com/cow/x.php?val=12"},
        {"HTTP://Example.com", "HTTP://Example.com"},
        {"https://example.com:8443/p%20q#top", "https://example.com:8443/p%20q#top"},
    };
    for (const auto& c : cases) {
        std::string reason;
        std::optional<std::string> checked = CheckUri(c.uri, &reason);
        ASSERT_TRUE(checked.has_value()) << c.uri << ": " << reason;
        EXPECT_EQ(*checked, c.handedOver);
    }
}

// What the desktop opener would hand to xdg-open is decided here, before any process exists.
TEST(CheckUri, RefusesOtherSchemesAndAnythingAShellWouldActOn) {
    // The prefix alone has 20 characters, so the whole is 20 over the limit.
    const std::string tooLong =
        "https://example.com/" + std::string(UriOpener::MAX_URI_LENGTH, 'a');
    // Besides foreign schemes this lists known schemes without // or without a host, characters
    // with a meaning in a shell, blanks and control characters, and bytes outside ASCII. An & is
    // refused even in a web address, where it would normally separate parameters.
    const char* cases[] = {
        "",
        "file:///etc/passwd",
        "FILE:///etc/passwd",
        "javascript:alert(1)",
        "intent://scan#Intent;end",
        "ftp://example.com/x",
        "example.com",
        "--help",
        ":no-scheme",
        "http:example.com",
        "https:///path-without-host",
        "https://?q=1",
        "market:details?id=a.b",
        "https://example.com/$HOME",
        "https://example.com/(x)",
        "https://example.com/`id`",
        "https://example.com/a;id",
        "https://example.com/a|id",
        "https://example.com/a&b=1",
        "https://example.com/a>out",
        "https://example.com/it's",
        "https://example.com/a b",
        "https://example.com/a\tb",
        "https://example.com/a\nb",
        "https://example.com/\xc3\xa9",
        "ht!tp://example.com",
    };
    for (const char* uri : cases) {
        std::string reason;
        EXPECT_FALSE(CheckUri(uri, &reason).has_value()) << uri;
        EXPECT_FALSE(reason.empty()) << uri;
    }
    // The reason is optional and may be left out.
    EXPECT_FALSE(CheckUri(tooLong).has_value());
}

// The URI reaches the program as exactly one argument; a program standing in for xdg-open writes
// what it was given.
TEST(DesktopUriOpener, PassesTheUriAsOneArgumentWithoutAShell) {
    test::TempDir dir;
    const std::filesystem::path out = dir.Path() / "args";
    // The script writes the argument count and the first argument to a .part file and then renames
    // it. The final name thus appears only once both lines are complete, which the wait below
    // relies on.
    const std::filesystem::path fake = dir.Write(
        "fake-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out.string() +
                         ".part' && mv '" + out.string() + ".part' '" + out.string() + "'\n");
    // Write creates a plain file, which cannot be started until its owner has execute permission.
    chmod(fake.c_str(), 0700);
    DesktopUriOpener opener(fake.string());
    const std::string uri = "https://m.example.com/sharer.php?u=https://x.com/p.php?val=50";
    ASSERT_TRUE(opener.OpenUri(uri));
    // OpenUri does not wait for the program to finish, so the test polls for the file for up to
    // 500 times 10 ms, about 5 seconds. If it never appears, both strings stay empty and the
    // checks fail.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, uri);
    opener.Poll();
}

// The URI itself is acceptable, so the false result comes from the program path, which names
// nothing in a fresh folder. The failure is known by the time OpenUri returns.
TEST(DesktopUriOpener, ReportsAProgramThatCannotStart) {
    test::TempDir dir;
    DesktopUriOpener opener((dir.Path() / "no-such-program").string());
    test::LogCapture log;
    EXPECT_FALSE(opener.OpenUri("https://example.com"));
    EXPECT_TRUE(log.Contains("failed to start"));
}

}  // namespace
}  // namespace mb
