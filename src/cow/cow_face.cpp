#include "cow/cow_face.h"

#include <algorithm>

#include "core/pet_record.h"
#include "cow/cow_controller.h"

namespace mb {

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
    mood_ = MoodOf(*record_);
    eyesClosed_ = record_->IsSleeping;
    for (size_t i = 0; i < moodParts.size(); ++i)
        if (GameObject* part = moodParts[i].Get()) part->SetActive(i == static_cast<size_t>(mood_));
    if (GameObject* open = eyesOpen.Get()) open->SetActive(!eyesClosed_);
    if (GameObject* closed = eyesClosed.Get()) closed->SetActive(eyesClosed_);
}

}  // namespace mb
