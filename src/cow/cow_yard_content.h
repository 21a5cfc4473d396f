// The yard content the cow's actions play on: the milk bucket and the camera moves of milking,
// the milk jets, the one-time milking hint, the night sky with its moonlight, and the Zzz and
// moonlight sparkles. Built in code next to the farmyard; the states are the ones CowController
// asks for by name, each with a real length and motion.
#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/particles.h"

namespace mb {

class CowMilkSurface;

struct CowYardNames {
    CowYardNames() = delete;
    static constexpr std::string_view MILK_BUCKET = "Milk_Bucket";
    static constexpr std::string_view MILK_IN_BUCKET = "Milk_In_Bucket";
    static constexpr std::string_view MILK_JETS = "Milk_Jets";
    static constexpr std::string_view TEMPLATE_MILK_JET_0 = "Incomming_Milk_0";
    static constexpr std::string_view TEMPLATE_MILK_JET_1 = "Incomming_Milk_1";
    static constexpr std::string_view TEMPLATE_HINT_MILKING = "Hint_Milking";
    static constexpr std::string_view BACKGROUND_NIGHT = "Background_Night";
    static constexpr std::string_view MOONLIGHT = "Moonlight";
    static constexpr std::string_view PARTICLES_ZZZ = "Particles_Zzz";
    static constexpr std::string_view PARTICLES_MOONLIGHT = "Particles_Moonlight";
    // On the main canvas: the offer of a video for sleep and its button.
    static constexpr std::string_view SLEEP_VIDEO_AD_OFFER = "Sleep_Video_Ad";
    static constexpr std::string_view BUTTON_SLEEP_VIDEO_AD = "Button_Sleep_Video_Ad";
    // The resting states the controllers start in.
    static constexpr std::string_view CAMERA_IDLE = "Camera_Idle";
    static constexpr std::string_view BUCKET_IDLE = "Bucket_Idle";
    static constexpr std::string_view NIGHT_DAY_IDLE = "Day_Idle";
    static constexpr std::string_view MOONLIGHT_IDLE = "Moon_Idle";
};

struct CowYardParts {
    Animator* animatorCamera = nullptr;
    Animator* animatorMilkBucket = nullptr;
    CowMilkSurface* milkInBucket = nullptr;
    GameObject* milkJets = nullptr;  // the jets are created under it
    Animator* animatorBackgroundNight = nullptr;
    Animator* animatorMoonlight = nullptr;
    ParticleSystem* particleZzz = nullptr;
    ParticleSystem* particleMoonlight = nullptr;
};

// Builds the pieces into `scene` and registers the jet and hint templates with its engine.
// `camera` is the main camera's object, `cow` the cow's root.
CowYardParts BuildCowYard(Scene& scene, GameObject& camera, GameObject& cow);

}  // namespace mb
