// The real main scene with the badge's host on a test server on 127.0.0.1 and the real web
// client, with a short time limit. Frames run as the game runs them, a little apart in wall
// time, so that answers can arrive between them.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/game_config.h"
#include "outreach/badge.h"
#include "platform/engine/observables.h"
#include "platform/engine/services.h"
#include "platform/net/http_test_server.h"
#include "platform/net/picture_bytes.h"
#include "platform/net/web_module.h"
#include "platform/services/services_fixture.h"
#include "yard/mainscene_fixture.h"

namespace mb {

class BadgeSceneTest : public MainSceneTest {
  protected:
    static constexpr long TIME_LIMIT_MS = 700;
    using Route = test::HttpTestServer::Route;

    BadgeSceneTest() {
        GameSettings::Of(engine).links.badgeHost = server.Url("/");
        engine.Module<Web>().Use(std::make_unique<CurlWebClient>(WebLimits{
            .maxBodyBytes = 1 << 20, .timeoutMs = TIME_LIMIT_MS, .maxPictureSide = 2048}));
        engine.Module<Runtime>().dataDir = data.Path();
    }

    static std::string ListPath() { return std::string(Badge::LIST_PATH); }
    static std::string PicturePath(int id) {
        return std::string(Badge::PICTURE_PATH_PREFIX) + std::to_string(id) +
               std::string(Badge::PICTURE_PATH_SUFFIX);
    }
    // A distinct picture per entry: its width tells which one is shown.
    static std::string Picture(int id) { return test::PngHeader(100 + id, 100); }
    void ServeList(const std::string& list, const std::vector<int>& pictures) {
        server.Set(ListPath(), {.body = list});
        for (int id : pictures) server.Set(PicturePath(id), {.body = Picture(id)});
    }

    std::string BadgeShows() { return engine.Module<Observables>().Read("badge").value_or("?"); }
    // Width of the picture in the badge, 0 when none has been put in.
    int PictureWidth() {
        const Texture* t =
            Object(Badge::BUTTON_BADGE).GetComponentInChildren<RawImage>()->texture.get();
        return t ? t->width : 0;
    }
    // Runs frames, a millisecond apart, until `done` holds or `limit` of wall time passed.
    bool RunUntilReal(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            const auto start = std::chrono::steady_clock::now();
            Frames(1);
            longestFrame = std::max(longestFrame, std::chrono::steady_clock::now() - start);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool BadgeShown() {
        return RunUntilReal([&] { return Shown(Badge::BUTTON_BADGE); }, std::chrono::seconds(5));
    }
    int ErrorLines() const {
        int n = 0;
        for (const std::string& line : log.Lines()) n += line.rfind("Error: ", 0) == 0 ? 1 : 0;
        return n;
    }

    test::HttpTestServer server;
    test::TempDir data;
    test::LogCapture log;
    std::chrono::steady_clock::duration longestFrame{};
};

}  // namespace mb
