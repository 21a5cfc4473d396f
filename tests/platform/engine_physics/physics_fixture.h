// A loaded empty scene to build physics cases in, and a listener that records contact events.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/physics.h"

namespace mb::testing {

constexpr float FRAME = 1.0f / 60.0f;

// Both lists grow in the order the handlers run and are not cleared here, so a test that loops
// over cases makes a new log for each one.
struct EventLog {
    std::vector<std::string> lines;
    std::vector<Collision> collisions;  // pointers are only meaningful inside the handler
    // Matches whole lines exactly, so a misspelt name counts zero and looks the same as an event
    // that did not happen.
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

// Writes "trigger:Self<Other" and "collision:Self<Other".
class Listener : public Component {
  public:
    // The listener borrows the log, so the log must stay alive for as long as frames run with this
    // listener in the scene.
    explicit Listener(EventLog* log) : log_(log) {}
    void OnTriggerEnter(Collider& other) override {
        log_->lines.push_back("trigger:" + Name() + "<" + other.Name());
    }
    void OnCollisionEnter(const Collision& c) override {
        log_->lines.push_back("collision:" + Name() + "<" + c.gameObject->Name());
        log_->collisions.push_back(c);
    }

  private:
    EventLog* log_;
};

class PhysicsScene : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.RegisterScene("Test", 0, [](Scene&) {});
        engine.LoadSceneNow("Test");
    }
    Scene& ActiveScene() { return *engine.ActiveScene(); }
    // The reference must not be used after the object is destroyed.
    GameObject& Make(const std::string& name, Vec3 position = {}) {
        GameObject& o = engine.CreateObject(name);
        o.GetTransform().SetPosition(position);
        return o;
    }
    // Frames are not physics steps: 30 frames are 0.5 s, which at a fixedTimeStep of 0.01 makes
    // about 50 steps.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(FRAME);
    }

    Engine engine;
};

}  // namespace mb::testing
