/*
 * Throws a ring of sprites out from a point and flies them into a counter, on signals from the cow
 * and the pet record. Build hands over the canvas and counter, Bind connects the signals, and each
 * signal ends in Burst, which drops a flight still running, makes fresh pieces and starts the
 * routine that moves them frame by frame. Build has to come before the first burst, since without
 * a canvas no pieces are made. Canvas, counter and pieces are held through handles and checked
 * when used, so one that has gone is skipped.
 */
#include "yard/reward_burst.h"

#include <algorithm>
#include <cmath>

#include "core/pet_record.h"
#include "cow/cow_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/screen.h"

namespace mb {

namespace {

// The udder, in the cow root's frame: the bucket stands under it.
constexpr Vec3 UDDER_LOCAL{-0.22f, 0.62f, 0};
constexpr float OUT_PART = 0.3f;  // of a flight: thrown out; the rest: flying home

Vec2 Mix(Vec2 a, Vec2 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}

float EaseOut(float t) {
    return 1 - (1 - t) * (1 - t);
}

float EaseIn(float t) {
    return t * t;
}

}  // namespace

void RewardBurst::Build(GameObject& canvas, RectTransform& counter) {
    canvas_ = &canvas;
    counter_ = &counter;
}

void RewardBurst::MakePieces(std::string_view sprite) {
    GameObject* canvas = canvas_.Get();
    if (canvas == nullptr) return;
    // Last on the canvas, so the pieces fly over open forms too.
    GameObject& holder = canvas->CreateChild(std::string(HOLDER));
    holder.AddComponent<RectTransform>().Stretch();
    for (int i = 0; i < PIECES; ++i) {
        GameObject& piece = holder.CreateChild(std::string(PIECE_PREFIX) + std::to_string(i));
        RectTransform& rt = piece.AddComponent<RectTransform>();
        // Both anchors sit in the holder's lower left corner, so anchoredPosition is a plain
        // canvas coordinate, the same kind that BucketPoint returns.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0.5f, 0.5f};
        rt.sizeDelta = {PIECE_SIZE, PIECE_SIZE};
        rt.GetTransform().SetLocalScale({0, 0, 1});
        piece.AddComponent<Image>(std::string(sprite)).raycastTarget = false;
        pieces_[static_cast<size_t>(i)] = &rt;
    }
    holder_ = &holder;
}

// The listeners hold a handle: the record's signals outlive this component while the scene
// goes away.
void RewardBurst::Bind(PetRecord& record, CowController& cow) {
    cow_ = &cow;
    // Taken at binding, so a milking already under way still bursts when it ends.
    wasMilking_ = cow.IsStartMilking;
    const Handle<RewardBurst> self(this);
    cow.activityChanged.Connect([self] {
        RewardBurst* burst = self.Get();
        const CowController* c = burst ? burst->cow_.Get() : nullptr;
        if (c == nullptr) return;
        // A milking only ends by filling its bucket.
        if (burst->wasMilking_ && !c->IsStartMilking)
            burst->Burst(SPRITE_BUCKET, burst->BucketPoint());
        burst->wasMilking_ = c->IsStartMilking;
    });
    record.levelUp.Connect([self] {
        if (RewardBurst* burst = self.Get()) burst->Burst(SPRITE_LEVEL, LEVEL_FROM);
    });
}

Vec2 RewardBurst::BucketPoint() const {
    const CowController* cow = cow_.Get();
    const Camera* camera = Camera::Main(GetEngine());
    if (cow == nullptr || camera == nullptr) return LEVEL_FROM;
    const Vec3 udder = cow->animatorCow.Get()
                           ? cow->animatorCow.Get()->GetTransform().TransformPoint(UDDER_LOCAL)
                           : Vec3{};
    const Vec3 s = camera->WorldToScreenPoint(udder);
    return ScreenToCanvasPoint(GetEngine().Module<Screen>(), {s.x, s.y});
}

void RewardBurst::Burst(std::string_view sprite, Vec2 from) {
    // The old routine stops before new pieces are made, or it would move those too, as both work
    // through pieces_. A counter caught in mid-bounce is set back to scale 1 by the new flight's
    // first frame.
    StopRoutine(flight_);
    if (GameObject* old = holder_.Get()) GetEngine().Destroy(*old);
    MakePieces(sprite);
    flight_ = StartRoutine(IFly(from));
}

int RewardBurst::Flying() const {
    int n = 0;
    for (const Handle<RectTransform>& p : pieces_)
        if (const RectTransform* rt = p.Get(); rt && rt->GetGameObject().ActiveSelf()) ++n;
    return n;
}

void RewardBurst::Place(int piece, Vec2 centre, float scale) {
    RectTransform* rt = pieces_[static_cast<size_t>(piece)].Get();
    if (rt == nullptr) return;
    rt->anchoredPosition = centre;
    rt->GetTransform().SetLocalScale({scale, scale, 1});
}

Routine RewardBurst::IFly(Vec2 from) {
    for (int i = 0; i < PIECES; ++i) Place(i, from, 0);
    const RectTransform* counter = counter_.Get();
    const Vec2 home = counter ? counter->WorldRect().Center() : Vec2{};
    // The last piece leaves 0.06 * 7 = 0.42 s after the first, so all are home at 1.42 s and the
    // routine runs on to 1.67 s for the bounce.
    const float total = FLIGHT_SECONDS + STAGGER_SECONDS * (PIECES - 1);
    float elapsed = 0;
    while (elapsed < total + BOUNCE_SECONDS) {
        co_await NextFrame{};
        elapsed += GetEngine().DeltaTime();
        for (int i = 0; i < PIECES; ++i) {
            // Each piece runs on its own clock from 0 to 1; one still waiting is held at 0, at the
            // start point and half size.
            const float t = std::clamp(
                (elapsed - STAGGER_SECONDS * static_cast<float>(i)) / FLIGHT_SECONDS, 0.0f, 1.0f);
            // Eight pieces stand 45 degrees apart, and the extra 0.4 rad keeps them off the axes.
            const float angle = 6.2832f * static_cast<float>(i) / PIECES + 0.4f;
            const Vec2 out{from.x + SPREAD * std::cos(angle), from.y + SPREAD * std::sin(angle)};
            if (t >= 1) {
                if (RectTransform* rt = pieces_[static_cast<size_t>(i)].Get())
                    rt->GetGameObject().SetActive(false);
            } else if (t < OUT_PART) {
                const float u = EaseOut(t / OUT_PART);
                Place(i, Mix(from, out, u), 0.5f + 0.7f * u);
            } else {
                const float u = EaseIn((t - OUT_PART) / (1 - OUT_PART));
                Place(i, Mix(out, home, u), 1.2f - 0.5f * u);
            }
        }
        // The counter bounces once the first pieces are home.
        if (RectTransform* c = counter_.Get()) {
            // Runs from 0 at 1 s, when the first piece lands, to 1 at 1.67 s; the half sine swells
            // the counter to 1.12 midway, and outside that span the scale is exactly 1.
            const float b = (elapsed - FLIGHT_SECONDS) / (total + BOUNCE_SECONDS - FLIGHT_SECONDS);
            const float k = b > 0 && b < 1 ? 1 + 0.12f * std::sin(b * 3.1416f) : 1;
            c->GetTransform().SetLocalScale({k, k, 1});
        }
    }
    if (GameObject* holder = holder_.Get()) GetEngine().Destroy(*holder);
}

}  // namespace mb
