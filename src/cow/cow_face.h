// The cow's face, so the player sees how it feels at a glance: its lowest need sets the mood
// (sad below 20 %, happy when every need is above 80 %, content between) and its eyes close while
// it sleeps. It listens to the record's needs and the cow's activity and changes no value.
#pragma once

#include <array>
#include <string_view>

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
    // The face's parts under the cow's head: one group per mood, and the open and closed eyes.
    static constexpr std::string_view FACE = "Cow_Face";
    static constexpr std::string_view FACE_SAD = "Face_Sad";
    static constexpr std::string_view FACE_CONTENT = "Face_Content";
    static constexpr std::string_view FACE_HAPPY = "Face_Happy";
    static constexpr std::string_view EYES_OPEN = "Eyes_Open";
    static constexpr std::string_view EYES_CLOSED = "Eyes_Closed";

    // From the water, food, fun and sleep needs (milk is not a need).
    static CowMood MoodOf(const PetRecord& record);

    // Shows the record now and follows its needs and the cow's activity from then on; both live
    // as long as the scene.
    void Bind(PetRecord& record, CowController& cow);
    CowMood Mood() const { return mood_; }
    bool EyesClosed() const { return eyesClosed_; }

    // Set by BuildCowFace.
    std::array<Handle<GameObject>, 3> moodParts;  // indexed by CowMood
    Handle<GameObject> eyesOpen;
    Handle<GameObject> eyesClosed;

  private:
    void Show();

    PetRecord* record_ = nullptr;
    CowMood mood_ = CowMood::Content;
    bool eyesClosed_ = false;
};

// Builds the eyes, mouths and marks of every mood on the cow's head (which faces +x, its near
// side -z) and the CowFace that switches them, on a child named FACE.
CowFace& BuildCowFace(GameObject& head);

}  // namespace mb
