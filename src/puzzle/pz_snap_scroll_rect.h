// The level list's pager: a horizontal scroll view that eases to whole pages. A slow drag lands
// on the nearest page; a flick of 0.15 s or less turns one page in its direction once it moved
// the strip by more than a fifth of a page.
#pragma once

#include <string>
#include <vector>

#include "core/signal.h"
#include "platform/engine/canvas.h"

namespace mb {

struct PZScaleItem {
    bool enabled = false;
    float scaleNormal = 1;
    float scaleTo = 1.2f;
    float time = 0.3f;
};

class PZSnapScrollRect : public Component {
  public:
    static constexpr float FAST_SWIPE_SECONDS = 0.15f;
    static constexpr float FAST_SWIPE_DELAY = 0.1f;
    static constexpr float FAST_SWIPE_SHARE = 0.2f;  // of a page step

    int screens = 1;
    std::vector<float> points;
    int speed = 10;
    float stepSize = 0;
    Handle<ScrollRect> scrollRect;
    bool lerp = false;
    float target = 0;
    int index = 0;
    std::vector<Handle<GameObject>> indicators;
    Handle<Text> tabName;
    std::string tabNamePrefix;
    PZScaleItem scaleItem;
    Signal<int> onPageChanged;
    float beginDragTimer = 0;
    int direction = 1;

    void Awake() override;
    void Update() override;

    void InitPoints(int pageCount);
    void MoveToPage(int pageIndex);
    void SetPage(int pageIndex);
    void NextPage();
    void PreviousPage();
    void UpdateIndicator();
    void ScaleEffect(int pageIndex, bool immediate);
    int FindNearest_SlowSwipe(float f, const std::vector<float>& array) const;
    int FindNearest_FastSwipe(float f, const std::vector<float>& array) const;

    void OnBeginDrag();
    void OnEndDrag();

    float Position() const;

  private:
    void Choose(int pageIndex, bool immediate);
    void SetPosition(float p);
    bool Scrolls() const;

    float easedPosition_ = 0;
};

// A strip of page dots: a press on it turns to the page under the press.
class PZScrollViewContent : public Component {
  public:
    Handle<PZSnapScrollRect> snapScroll;
    int numItems = 1;
    // `x` is the press's distance from the strip's left edge, in the strip's own units.
    void OnClickAt(float x, float stripWidth);
};

}  // namespace mb
