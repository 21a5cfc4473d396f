// The base of the game's scene tests: an engine with a manual wall clock, frames of 1/60 s that
// move that clock as the play-script driver does, and input through the real path: a press is
// pointer down on a canvas button's centre and up one frame later (the event system and the
// dispatcher), a tap the same on a collider's centre as the main camera sees it (the ray cast).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/physics.h"
#include "platform/engine/runtime.h"
#include "platform/store/prefs.h"

namespace mb {

// A store file in a fresh temporary folder of the running test's own, removed with it.
class TempStoreFile {
  public:
    TempStoreFile() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               (std::string("meadowby_store_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~TempStoreFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempStoreFile(const TempStoreFile&) = delete;
    TempStoreFile& operator=(const TempStoreFile&) = delete;
    std::filesystem::path Path() const { return dir_ / "prefs.db"; }

  private:
    std::filesystem::path dir_;
};

class GameTest : public ::testing::Test {
  protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    // `clockMoves` false: frames leave the wall clock where it stands.
    explicit GameTest(DateTime start, bool clockMoves = true) : clockMoves_(clockMoves) {
        engine.Module<Runtime>().UseManualClock(start);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (clockMoves_) engine.Module<Runtime>().MoveClock(FRAME);
            engine.RunFrame(FRAME);
        }
    }
    // Frames until `s` seconds of game time have passed.
    void Seconds(double s) {
        const double end = engine.Time() + s;
        while (engine.Time() < end - 1e-9) Frames(1);
    }
    // Runs frames until `done` holds; false if it did not within `maxSeconds`.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        const int limit = static_cast<int>(std::lround(maxSeconds / FRAME));
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    Prefs& Store() { return engine.Module<Prefs>(); }
    Input& In() { return engine.Module<Input>(); }

    GameObject* Find(std::string_view name) { return engine.Find(name); }
    // The newest-first look-up leaves out what is switched off; this one finds it too, in any
    // loaded scene or among the objects that outlive scene loads.
    GameObject* FindIncludingInactive(std::string_view name) {
        std::vector<Scene*> scenes = engine.LoadedScenes();
        scenes.push_back(&engine.PersistentScene());
        for (Scene* s : scenes)
            for (auto& root : s->Roots())
                if (GameObject* o = FindIn(*root, name)) return o;
        return nullptr;
    }
    // The object exists and is active with all its parents.
    bool Shown(std::string_view name) {
        GameObject* o = FindIncludingInactive(name);
        return o && o->ActiveInHierarchy();
    }
    // The active object, or a failed test.
    GameObject& Object(std::string_view name) {
        GameObject* o = engine.Find(name);
        EXPECT_NE(o, nullptr) << "no active object " << name;
        if (!o) throw std::runtime_error("no active object " + std::string(name));
        return *o;
    }

    void Press(std::string_view name) {
        PressAt(ScreenPointOf(*Object(name).GetComponent<RectTransform>()));
    }
    void PressAt(Vec2 point) {
        In().QueuePointerDown(point);
        Frames(1);
        In().QueuePointerUp(point);
        Frames(1);
    }
    // The screen point a tap on the collider aims at: its centre, seen by the main camera now.
    Vec2 TapPoint(std::string_view collider) {
        Collider* c = Object(collider).GetComponent<Collider>();
        const Vec3 s = Camera::Main(engine)->WorldToScreenPoint(c->BoundsCenter());
        return {s.x, s.y};
    }
    void Tap(std::string_view collider) { PressAt(TapPoint(collider)); }

    Engine engine;

  private:
    static GameObject* FindIn(GameObject& o, std::string_view name) {
        if (o.Name() == name) return &o;
        for (auto& c : o.Children())
            if (GameObject* found = FindIn(*c, name)) return found;
        return nullptr;
    }

    bool clockMoves_;
};

}  // namespace mb
