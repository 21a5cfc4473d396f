// A canvas on a headless engine, with helpers to place elements by their rect and to press them
// through queued pointer events and real frames.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_system.h"
#include "platform/engine/input.h"
#include "platform/engine/screen.h"

namespace mb {

constexpr float FRAME = 1.0f / 60.0f;

class UiTest : public ::testing::Test {
  protected:
    UiTest() {
        canvasObject = &engine.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
    }

    // An element at `r`, measured from the parent's bottom-left corner (anchored there).
    RectTransform& Place(GameObject& parent, const std::string& name, Rect r) {
        GameObject& o = parent.CreateChild(name);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {r.x, r.y};
        rt.sizeDelta = {r.width, r.height};
        return rt;
    }
    RectTransform& Place(const std::string& name, Rect r) { return Place(*canvasObject, name, r); }

    // A button with an image, logging each click by the object name it reports.
    Button& MakeButton(GameObject& parent, const std::string& name, Rect r) {
        RectTransform& rt = Place(parent, name, r);
        rt.GetGameObject().AddComponent<Image>("rounded");
        auto& b = rt.GetGameObject().AddComponent<Button>();
        b.onClick = [this](GameObject& pressed) { clicks.push_back(pressed.Name()); };
        return b;
    }
    Button& MakeButton(const std::string& name, Rect r) {
        return MakeButton(*canvasObject, name, r);
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.RunFrame(FRAME);
    }
    Input& In() { return engine.Module<Input>(); }
    EventSystem& Events() { return engine.Module<EventSystem>(); }
    Vec2 Centre(const Component& c) { return ScreenPointOf(*c.GetComponent<RectTransform>()); }

    // Down in one frame, up in the next (as the driver's `press` does).
    void Press(Vec2 screen) {
        In().QueuePointerDown(screen);
        Frame();
        In().QueuePointerUp(screen);
        Frame();
    }

    Engine engine;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    std::vector<std::string> clicks;
};

}  // namespace mb
