// The cow's face, so the player sees how it feels at a glance: its lowest need sets the mood
// (sad below 20 %, happy when every need is above 80 %, content between) and its eyes close while
// it sleeps. It listens to the record's needs and the cow's activity and changes no value.
#pragma once

#include <array>
#include <string_view>

#include "platform/engine/appearance.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace mb {

class CowController;
class PetRecord;

enum class CowMood { Sad, Content, Happy };

class CowFace : public Component {
  public:
    static constexpr int SAD_BELOW = 20;
    static constexpr int HAPPY_ABOVE = 80;
    // The face's parts under the cow's head. The mouth (an arc) and the brow take a pose per
    // mood; the mark is a tear when sad and a blush when happy.
    static constexpr std::string_view FACE = "Cow_Face";
    static constexpr std::string_view MOUTH = "Mouth";
    static constexpr std::string_view BROW = "Brow";
    static constexpr std::string_view MARK = "Mood_Mark";
    static constexpr std::string_view EYE_SHINE_PREFIX = "Eye_Shine";

    // From the water, food, fun and sleep needs (milk is not a need).
    static CowMood MoodOf(const PetRecord& record);

    // Shows the record now and follows its needs and the cow's activity from then on; both live
    // as long as the scene.
    void Bind(PetRecord& record, CowController& cow);
    CowMood Mood() const { return mood_; }
    bool EyesClosed() const { return eyesClosed_; }

    // Set by BuildCowFace.
    Handle<MeshRenderer> mouth;
    Handle<GameObject> brow;
    Handle<MeshRenderer> mark;
    std::array<Handle<GameObject>, 2> eyes;    // near, far
    std::array<Handle<GameObject>, 2> shines;  // near, far

  private:
    void Show();

    PetRecord* record_ = nullptr;
    CowMood mood_ = CowMood::Content;
    bool eyesClosed_ = false;
    bool shown_ = false;  // nothing is posed before the first Show
};

// Builds the eyes and the mood's marks on the cow's head (which faces +x, its near side -z) and
// the CowFace that poses them, on a child named FACE.
CowFace& BuildCowFace(GameObject& head);

}  // namespace mb
