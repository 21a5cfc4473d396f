/*
 * Runs the curl client against an HTTP server on the loopback address, and the recording client
 * against canned answers. A request goes out through GetText or GetPicture and its callback runs
 * later, from Poll on the calling thread, so the tests have to keep polling until an answer is in;
 * Fetch wraps that for one request at a time. A typical curl test sets the server's routes,
 * creates a client with limits that suit the case and compares the response. Others look at when
 * callbacks run, at destruction and at when the library gets loaded.
 */
#include "platform/net/web_client.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "http_test_server.h"
#include "picture_bytes.h"

namespace mb {
namespace {

using namespace std::chrono_literals;
using test::HttpTestServer;
using Route = HttpTestServer::Route;

// Polls the way the engine's frame loop does until `done` holds or `limit` passes.
bool PollUntil(WebClient& client, const std::function<bool()>& done,
               std::chrono::milliseconds limit = 5s) {
    // done() is tested before the clock, so an answer delivered by the last Poll counts even if
    // the limit has passed meanwhile. A condition that already holds returns true without polling
    // at all.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        client.Poll();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Makes one request and polls until its answer is in, turning the asynchronous call into a
// blocking one. After the 5 s default of PollUntil it records a failure and returns a default
// response, so a test that waits for a client's own time limit must set that limit well below 5 s.
WebResponse Fetch(WebClient& client, const std::string& url, bool picture = false) {
    // Shared so that a late answer after a failed wait has somewhere to go.
    auto got = std::make_shared<std::optional<WebResponse>>();
    auto done = [got](const WebResponse& r) { *got = r; };
    if (picture) {
        client.GetPicture(url, done);
    } else {
        client.GetText(url, done);
    }
    if (!PollUntil(client, [&] { return got->has_value(); })) {
        ADD_FAILURE() << "no answer for " << url;
        return {};
    }
    return **got;
}

// The letters a to z over and over, so a shorter pattern is a prefix of a longer one. A body cut
// at 1000 bytes can therefore be compared with Pattern(1000).
std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
    return s;
}

std::string WriteTempFile(const std::string& name, const std::string& content) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// Each test gets its own fixture and so its own server, with no routes left from another test. A
// client created in a test body is destroyed before the server, because the fixture outlives the
// body.
class CurlWebClientTest : public ::testing::Test {
  protected:
    HttpTestServer server;
};

// --- Results ---

TEST_F(CurlWebClientTest, MapsHttpStatusAndKeepsTheBody) {
    const struct {
        const char* path;
        int status;
        const char* body;
        WebResult expected;
    } cases[] = {
        {"/list", 200, "a;b;c", WebResult::Success},
        {"/empty", 200, "", WebResult::Success},
        {"/missing", 404, "nothing here", WebResult::ProtocolError},
        {"/broken", 500, "oops", WebResult::ProtocolError},
    };
    for (const auto& c : cases) server.Set(c.path, Route{.status = c.status, .body = c.body});
    CurlWebClient client;
    for (const auto& c : cases) {
        const WebResponse r = Fetch(client, server.Url(c.path));
        EXPECT_EQ(r.result, c.expected) << c.path;
        EXPECT_EQ(r.httpStatus, c.status) << c.path;
        EXPECT_EQ(r.body, c.body) << c.path;
        EXPECT_EQ(r.url, server.Url(c.path));
        EXPECT_FALSE(r.picture);
        EXPECT_EQ(r.error.empty(), c.expected == WebResult::Success) << c.path << ": " << r.error;
    }
}

TEST_F(CurlWebClientTest, ConnectionFailuresAreConnectionErrors) {
    server.Set("/silent", Route{.hold = true});
    server.Set("/hangup", Route{.hangUp = true});
    server.Set("/partial", Route{.body = Pattern(1000), .sendOnly = 100});
    const struct {
        const char* what;
        std::string url;
        long status = 0;  // of the head, when one arrived
    } cases[] = {
        {"refused", "http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()) + "/x"},
        {"timed out", server.Url("/silent")},
        {"closed without an answer", server.Url("/hangup")},
        {"timed out mid-body", server.Url("/partial"), 200},  // the half body is not handed on
    };
    // Short enough that the two cases that run into it finish well inside the 3 s bound below and
    // the 5 s that Fetch waits.
    CurlWebClient client(WebLimits{.timeoutMs = 300});
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const WebResponse r = Fetch(client, c.url);
        EXPECT_EQ(r.result, WebResult::ConnectionError) << c.what;
        EXPECT_EQ(r.httpStatus, c.status) << c.what;
        EXPECT_TRUE(r.body.empty()) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << c.what;
    }
}

TEST_F(CurlWebClientTest, CutsOversizeBodiesAtTheLimit) {
    // The limit itself is allowed: 1000 bytes pass and 1001 do not. Past it the first 1000 bytes
    // are still handed on, and the size error takes precedence over the status, so the 404 page of
    // 5000 bytes is a DataProcessingError and not a ProtocolError.
    const size_t limit = 1000;
    const struct {
        const char* path;
        int status;
        size_t size;
        WebResult expected;
    } cases[] = {
        {"/exact", 200, limit, WebResult::Success},
        {"/one-over", 200, limit + 1, WebResult::DataProcessingError},
        {"/far-over", 200, 200000, WebResult::DataProcessingError},
        {"/error-page-over", 404, 5000, WebResult::DataProcessingError},
    };
    for (const auto& c : cases) {
        server.Set(c.path, Route{.status = c.status, .body = Pattern(c.size)});
    }
    CurlWebClient client(WebLimits{.maxBodyBytes = limit});
    for (const auto& c : cases) {
        const WebResponse r = Fetch(client, server.Url(c.path));
        EXPECT_EQ(r.result, c.expected) << c.path << ": " << r.error;
        EXPECT_EQ(r.body, Pattern(std::min(c.size, limit))) << c.path;
    }
}

TEST_F(CurlWebClientTest, AbortsAsSoonAsTheBodyPassesTheLimit) {
    // The server sends a little past the limit and then goes quiet: only a client that stops
    // reading at the limit answers before the (long) time limit.
    server.Set("/stalls", Route{.body = Pattern(1 << 20), .sendOnly = 8000});
    // 8000 bytes arrive of 1048576, so a client that waited for the rest would sit until its 30 s
    // limit. Fetch would give up after 5 s, and the 3 s bound would fail as well.
    CurlWebClient client(WebLimits{.maxBodyBytes = 1000, .timeoutMs = 30000});
    const auto start = std::chrono::steady_clock::now();
    const WebResponse r = Fetch(client, server.Url("/stalls"));
    EXPECT_EQ(r.result, WebResult::DataProcessingError) << r.error;
    EXPECT_EQ(r.body, Pattern(1000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

TEST_F(CurlWebClientTest, ChecksDownloadedPictures) {
    // Rows for refused or text bodies leave width and height at 0, which is what the response must
    // then report. The 404 row keeps its ProtocolError although its body is no image, since a
    // failed response is not checked as a picture.
    const struct {
        const char* path;
        Route route;
        bool picture;
        WebResult expected;
        int width = 0, height = 0;
    } cases[] = {
        {"/i0.png", {.body = test::PngHeader(3, 2)}, true, WebResult::Success, 3, 2},
        {"/i1.jpg", {.body = test::JpegHeader(64, 10)}, true, WebResult::Success, 64, 10},
        {"/garbage.png", {.body = "\x13\x37 not a picture"}, true, WebResult::DataProcessingError},
        {"/wide.png", {.body = test::PngHeader(65, 1)}, true, WebResult::DataProcessingError},
        {"/gone.png", {.status = 404, .body = "gone"}, true, WebResult::ProtocolError},
        // The same garbage asked for as text is just text.
        {"/garbage.txt", {.body = "\x13\x37 not a picture"}, false, WebResult::Success},
    };
    for (const auto& c : cases) server.Set(c.path, c.route);
    CurlWebClient client(WebLimits{.maxPictureSide = 64});
    for (const auto& c : cases) {
        const WebResponse r = Fetch(client, server.Url(c.path), c.picture);
        EXPECT_EQ(r.result, c.expected) << c.path << ": " << r.error;
        EXPECT_EQ(r.picture, c.picture) << c.path;
        EXPECT_EQ(r.pictureWidth, c.width) << c.path;
        EXPECT_EQ(r.pictureHeight, c.height) << c.path;
        EXPECT_EQ(r.body, c.route.body) << c.path;  // bytes are handed on as received
    }
}

// --- Schemes ---

TEST_F(CurlWebClientTest, RefusesUrlsThatAreNotHttp) {
    server.Set("/list", Route{.body = "a;b"});
    const std::string secret = WriteTempFile("net_secret.txt", "local secret");
    const std::string port = std::to_string(server.Port());
    // The temp file has content and the network URLs carry the port of the test server, so a
    // client that did try one could return text or show up there. The upper-case row is needed
    // because URL schemes are case-insensitive.
    const std::string urls[] = {
        "file://" + secret,
        "FILE://" + secret,
        "ftp://127.0.0.1:" + port + "/list",
        "gopher://127.0.0.1:" + port + "/list",
        "127.0.0.1:" + port + "/list",  // curl alone would guess http here
        "",
    };
    CurlWebClient client;
    for (const std::string& url : urls) {
        const WebResponse r = Fetch(client, url);
        EXPECT_EQ(r.result, WebResult::ConnectionError) << url;
        EXPECT_TRUE(r.body.empty()) << url;
        EXPECT_EQ(r.url, url);
    }
    // Waits for a request that must not come: true would mean that one arrived, so the full 100 ms
    // pass when the test succeeds.
    EXPECT_FALSE(server.WaitForRequests(1, 100ms)) << "a refused URL reached the server";
}

TEST_F(CurlWebClientTest, FollowsRedirectsOnlyToHttp) {
    const std::string secret = WriteTempFile("net_redirect_secret.txt", "local secret");
    server.Set("/list", Route{.body = "a;b"});
    server.Set("/moved", Route{.status = 302, .headers = {"Location: /list"}});
    CurlWebClient client;
    const WebResponse moved = Fetch(client, server.Url("/moved"));
    EXPECT_EQ(moved.result, WebResult::Success) << moved.error;
    EXPECT_EQ(moved.body, "a;b");

    // The ftp target is this same server: any attempt to follow it would show as a connection.
    const std::string targets[] = {
        "file://" + secret,
        "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/list",
    };
    for (const std::string& target : targets) {
        server.Set("/away", Route{.status = 302, .headers = {"Location: " + target}});
        // Earlier fetches have already been counted, so each target is measured against a fresh
        // starting value. One more connection is the request for /away itself; a second one would
        // be the ftp redirect being followed.
        const int connectionsBefore = server.Connections();
        const WebResponse r = Fetch(client, server.Url("/away"));
        EXPECT_EQ(r.result, WebResult::ConnectionError) << target;
        EXPECT_EQ(r.body.find("secret"), std::string::npos) << target;
        EXPECT_EQ(server.Connections(), connectionsBefore + 1) << target;
    }
}

// --- Delivery ---

TEST_F(CurlWebClientTest, AnswersOnlyFromPollOnTheMainThread) {
    server.Set("/list", Route{.body = "a;b"});
    CurlWebClient client;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Atomic because a client that broke the rule would run the callback on its worker thread
    // while this thread reads the values.
    std::atomic<int> calls{0};
    std::atomic<bool> onMainThread{true};
    auto done = [&](const WebResponse&) {
        if (std::this_thread::get_id() != mainThread) onMainThread = false;
        ++calls;
    };

    client.GetText("ftp://127.0.0.1/list", done);  // refused without any network work
    EXPECT_EQ(calls, 0) << "answered from inside GetText";
    client.GetText(server.Url("/list"), done);
    // Makes sure the request has reached the server before the pause begins; otherwise a slow
    // start could let the check below pass without testing anything.
    ASSERT_TRUE(server.WaitForRequests(1, 5s));
    std::this_thread::sleep_for(200ms);  // ample time for the worker to finish the transfer
    EXPECT_EQ(calls, 0) << "answered without Poll";

    EXPECT_TRUE(PollUntil(client, [&] { return calls == 2; }));
    EXPECT_TRUE(onMainThread);
    client.Poll();
    EXPECT_EQ(calls, 2) << "a callback ran twice";
}

TEST_F(CurlWebClientTest, RequestFromACallbackWaitsForTheNextPoll) {
    CurlWebClient client;
    bool second = false;
    bool first = false;
    // Refused URLs need no server and no transfer, so the nested answer is ready by the next Poll
    // and a single call is enough to tell one round from the next.
    client.GetText("ftp://127.0.0.1/a", [&](const WebResponse&) {
        first = true;
        client.GetText("ftp://127.0.0.1/b", [&](const WebResponse&) { second = true; });
    });
    // PollUntil stops at the first round that sets first, so a nested request answered within that
    // same Poll would already show in second.
    ASSERT_TRUE(PollUntil(client, [&] { return first; }));
    EXPECT_FALSE(second);
    client.Poll();
    EXPECT_TRUE(second);
}

TEST_F(CurlWebClientTest, ServesQueuedRequestsInOrderEachToItsOwnCallback) {
    const int count = 5;
    for (int i = 0; i < count; ++i) {
        server.Set("/r" + std::to_string(i), Route{.body = "body" + std::to_string(i)});
    }
    CurlWebClient client;
    std::vector<std::string> seen;
    for (int i = 0; i < count; ++i) {
        const std::string url = server.Url("/r" + std::to_string(i));
        // url is captured by value since it dies with the loop iteration, while the callbacks run
        // only later in PollUntil. Comparing it with r.url catches an answer handed to the wrong
        // callback.
        client.GetText(url, [&seen, url](const WebResponse& r) {
            EXPECT_EQ(r.url, url);
            seen.push_back(r.body);
        });
    }
    ASSERT_TRUE(PollUntil(client, [&] { return seen.size() == count; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"body0", "body1", "body2", "body3", "body4"}));
}

TEST_F(CurlWebClientTest, DestructorAbortsARequestInFlight) {
    server.Set("/silent", Route{.hold = true});
    server.Set("/list", Route{.body = "a;b"});
    // With a 30 s limit, a destructor that let the held transfer run its course would miss the 3 s
    // bound by far.
    auto client = std::make_unique<CurlWebClient>(WebLimits{.timeoutMs = 30000});
    std::atomic<int> calls{0};
    client->GetText(server.Url("/silent"), [&](const WebResponse&) { ++calls; });
    client->GetText(server.Url("/list"), [&](const WebResponse&) { ++calls; });  // still queued
    // Only once the server has seen the request is there a transfer in flight to abort.
    ASSERT_TRUE(server.WaitForRequests(1, 5s));

    const auto start = std::chrono::steady_clock::now();
    client.reset();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, 3s) << "the destructor waited for the transfer";
    EXPECT_EQ(calls, 0);
    RecordProperty(
        "destructor_ms",
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
}

// --- The library, loaded at the first request ---

bool CurlIsLoaded() {
    // RTLD_NOLOAD yields a handle only when the library is already in the process, so asking does
    // not load it. dlopen still wants RTLD_NOW or RTLD_LAZY beside it.
    void* handle = dlopen(CurlWebClient::LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);  // only drops the reference NOLOAD took
    return handle != nullptr;
}

TEST_F(CurlWebClientTest, LoadsTheLibraryAtItsFirstRequestOnly) {
    // Loading is state of the whole process, so this test says something only when no earlier one
    // left the library loaded, for example when it is run on its own.
    if (CurlIsLoaded()) GTEST_SKIP() << "an earlier test of this process loaded it";
    server.Set("/list", Route{.body = "a;b"});
    CurlWebClient client;
    client.Poll();
    EXPECT_FALSE(CurlIsLoaded()) << "a client that asked for nothing needs no library";
    EXPECT_EQ(Fetch(client, server.Url("/list")).body, "a;b");
    EXPECT_TRUE(CurlIsLoaded());
}

TEST_F(CurlWebClientTest, WithoutTheLibraryEveryRequestIsAConnectionErrorSayingSo) {
    server.Set("/list", Route{.body = "a;b"});
    // The second argument names the library to open. With one that cannot be found, a request
    // still has to be answered through its callback instead of getting lost.
    CurlWebClient client(WebLimits{}, "libcurl-not-installed.so.4");
    // Text, picture, text: repeating the request shows that the failure lasts, and each response
    // has to carry its own picture flag.
    for (bool picture : {false, true, false}) {
        const WebResponse r = Fetch(client, server.Url("/list"), picture);
        EXPECT_EQ(r.result, WebResult::ConnectionError);
        EXPECT_EQ(r.picture, picture);
        EXPECT_EQ(r.url, server.Url("/list"));
        EXPECT_NE(r.error.find("libcurl-not-installed.so.4"), std::string::npos) << r.error;
    }
    EXPECT_EQ(server.Connections(), 0) << "nothing went out";
}

// --- Recording client ---

TEST(RecordingWebClient, RecordsRequestsAndAnswersOnTheNextPoll) {
    RecordingWebClient client;
    WebResponse list;
    list.result = WebResult::Success;
    list.httpStatus = 200;
    list.body = "a;b";
    client.SetResponse("http://host/list.txt", list);

    std::vector<WebResponse> got;
    auto done = [&](const WebResponse& r) { got.push_back(r); };
    client.GetText("http://host/list.txt", done);
    client.GetPicture("http://host/i0.png", done);
    EXPECT_TRUE(got.empty());
    ASSERT_EQ(client.Requests().size(), 2u);
    EXPECT_EQ(client.RequestedUrls(),
              (std::vector<std::string>{"http://host/list.txt", "http://host/i0.png"}));
    EXPECT_FALSE(client.Requests()[0].picture);
    EXPECT_TRUE(client.Requests()[1].picture);

    client.Poll();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].result, WebResult::Success);
    EXPECT_EQ(got[0].body, "a;b");
    EXPECT_EQ(got[0].url, "http://host/list.txt");
    EXPECT_EQ(got[1].result, WebResult::ConnectionError);  // nothing set for it
    EXPECT_TRUE(got[1].picture);
    EXPECT_EQ(got[1].url, "http://host/i0.png");
    EXPECT_FALSE(got[1].error.empty());

    client.Poll();
    EXPECT_EQ(got.size(), 2u) << "a callback ran twice";
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST(RecordingWebClient, RequestFromACallbackWaitsForTheNextPoll) {
    RecordingWebClient client;
    bool first = false;
    bool second = false;
    // The same rule as for the curl client, so code tested with the recording client sees the same
    // order of events. One Poll per round is enough, as no transfer has to finish.
    client.GetText("http://host/a", [&](const WebResponse&) {
        first = true;
        client.GetText("http://host/b", [&](const WebResponse&) { second = true; });
    });
    client.Poll();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    client.Poll();
    EXPECT_TRUE(second);
}

TEST(RecordingWebClient, CannedPicturesAreCheckedLikeDownloads) {
    // The limit reaches canned answers too: all three are stored as Success, and the garbage and
    // the 65 x 65 picture, one past the limit, must come out as DataProcessingError.
    RecordingWebClient client(WebLimits{.maxPictureSide = 64});
    auto success = [](std::string bytes) {
        WebResponse r;
        r.result = WebResult::Success;
        r.httpStatus = 200;
        r.body = std::move(bytes);
        return r;
    };
    client.SetResponse("http://host/ok.png", success(test::PngHeader(4, 5)));
    client.SetResponse("http://host/garbage.png", success("not a picture"));
    client.SetResponse("http://host/huge.png", success(test::PngHeader(65, 65)));

    std::vector<WebResponse> got;
    for (const char* url :
         {"http://host/ok.png", "http://host/garbage.png", "http://host/huge.png"}) {
        client.GetPicture(url, [&](const WebResponse& r) { got.push_back(r); });
    }
    client.Poll();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].result, WebResult::Success);
    EXPECT_EQ(got[0].pictureWidth, 4);
    EXPECT_EQ(got[0].pictureHeight, 5);
    EXPECT_EQ(got[1].result, WebResult::DataProcessingError);
    EXPECT_EQ(got[2].result, WebResult::DataProcessingError);
}

}  // namespace
}  // namespace mb
