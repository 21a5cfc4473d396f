#include "cow/cow_face.h"

#include <algorithm>
#include <cmath>

#include "core/pet_record.h"
#include "cow/cow_controller.h"

namespace mb {

namespace {

// The marks lie just outside the near faces of the snout (mouth) and the skull (brow, mark).
constexpr float SNOUT_NEAR = -0.305f;
constexpr float SKULL_NEAR = -0.325f;
constexpr float LINE = 0.032f;  // a stroke's thickness

// The mouth is part of a ring standing on the snout's near side: its middle, its width across,
// and the arc drawn (degrees about the ring's axis: 0 is straight down, 180 straight up).
struct MouthPose {
    Vec2 centre;
    float width, start, degrees;
};
// Per mood: sad, content, happy.
constexpr MouthPose MOUTHS[3] = {{{0.6f, -0.085f}, 0.2f, 115, 130},
                                 {{0.6f, 0.17f}, 0.4f, 332, 56},
                                 {{0.6f, 0.07f}, 0.24f, 285, 150}};
// A brow from a to b: raised towards the snout when sad, lifted high when happy.
struct Stroke {
    Vec2 a, b;
};
constexpr Stroke BROWS[3] = {{{0.37f, 0.46f}, {0.51f, 0.51f}},
                             {{0.38f, 0.50f}, {0.50f, 0.50f}},
                             {{0.38f, 0.50f}, {0.50f, 0.50f}}};
// The tear under the eye, the blush on the cheek.
constexpr Color TEAR = Color::Rgb(120, 196, 255);
constexpr Color BLUSH = Color::Rgb(255, 136, 160);
constexpr Vec3 TEAR_AT{0.47f, 0.2f, SKULL_NEAR - 0.03f}, TEAR_SIZE{0.05f, 0.08f, 0.03f};
constexpr Vec3 BLUSH_AT{0.27f, 0.14f, SKULL_NEAR}, BLUSH_SIZE{0.17f, 0.09f, 0.02f};

// Open eyes and the thin dark line of a closed one.
constexpr Vec3 EYE_OPEN_AT{0.44f, 0.34f, 0.32f}, EYE_OPEN_SIZE{0.15f, 0.17f, 0.08f};
constexpr Vec3 EYE_SHUT_AT{0.44f, 0.32f, 0.325f}, EYE_SHUT_SIZE{0.16f, 0.035f, 0.08f};

void Pose(GameObject* stroke, Stroke s, float z) {
    if (stroke == nullptr) return;
    const Vec2 d{s.b.x - s.a.x, s.b.y - s.a.y};
    Transform& t = stroke->GetTransform();
    t.SetLocalPosition({(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2, z});
    t.SetLocalScale({std::hypot(d.x, d.y) + LINE * 0.6f, LINE, 0.02f});
    t.SetLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * RAD2DEG});
}

void Pose(MeshRenderer* mouth, const MouthPose& p) {
    if (mouth == nullptr) return;
    Transform& t = mouth->GetTransform();
    t.SetLocalPosition({p.centre.x, p.centre.y, SNOUT_NEAR});
    t.SetLocalScale({p.width, 0.02f, p.width});
    t.SetLocalEulerAngles({90, 0, 0});
    mouth->arcStartDegrees = p.start;
    mouth->arcDegrees = p.degrees;
    mouth->innerRadius = 0.5f - LINE / p.width;
}

void SetShown(GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}

}  // namespace

CowMood CowFace::MoodOf(const PetRecord& r) {
    const int lowest = std::min({r.WaterPercent, r.FoodPercent, r.FunPercent, r.SleepPercent});
    if (lowest < SAD_BELOW) return CowMood::Sad;
    if (lowest > HAPPY_ABOVE) return CowMood::Happy;
    return CowMood::Content;
}

// The listeners hold a handle: the record's signals outlive this component while the scene
// goes away.
void CowFace::Bind(PetRecord& record, CowController& cow) {
    record_ = &record;
    const Handle<CowFace> self(this);
    record.needChanged.Connect([self](Need need) {
        CowFace* face = self.Get();
        if (face && need != Need::Milk) face->Show();
    });
    cow.activityChanged.Connect([self] {
        if (CowFace* face = self.Get()) face->Show();
    });
    Show();
}

void CowFace::Show() {
    if (record_ == nullptr) return;
    const CowMood mood = MoodOf(*record_);
    const bool closed = record_->IsSleeping;
    if (mood == mood_ && closed == eyesClosed_ && shown_) return;
    mood_ = mood;
    eyesClosed_ = closed;
    shown_ = true;

    const size_t m = static_cast<size_t>(mood);
    Pose(mouth.Get(), MOUTHS[m]);
    Pose(brow.Get(), BROWS[m], SKULL_NEAR);
    SetShown(brow.Get(), mood != CowMood::Content);
    if (MeshRenderer* r = mark.Get()) {
        const bool sad = mood == CowMood::Sad;
        r->color = sad ? TEAR : BLUSH;
        r->unlit = sad;
        r->GetTransform().SetLocalPosition(sad ? TEAR_AT : BLUSH_AT);
        r->GetTransform().SetLocalScale(sad ? TEAR_SIZE : BLUSH_SIZE);
        SetShown(&r->GetGameObject(), mood != CowMood::Content);
    }
    for (size_t i = 0; i < eyes.size(); ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        if (GameObject* eye = eyes[i].Get()) {
            const Vec3 at = closed ? EYE_SHUT_AT : EYE_OPEN_AT;
            eye->GetTransform().SetLocalPosition({at.x, at.y, at.z * side});
            eye->GetTransform().SetLocalScale(closed ? EYE_SHUT_SIZE : EYE_OPEN_SIZE);
        }
        SetShown(shines[i].Get(), !closed);
    }
}

}  // namespace mb
