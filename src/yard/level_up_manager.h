// Presents a level-up in the main scene: raises the level, opens the level-up form with the new
// level and what it unlocks (or what it won), pays the ten bonus coins, plays the sound and the
// particles, and opens the share link on request. The XP rule that calls it is CharacterValues'.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/canvas.h"
#include "platform/engine/object.h"
#include "platform/engine/particles.h"
#include "ui/form_controller.h"

namespace mb {

class Main;

// It is the level-up form's controller: the celebration stops when the form closes.
class LevelUpManager : public Component, public FormController {
  public:
    static constexpr std::string_view PATTERN_LEVEL_UP_UNLOCKED_ITEM =
        "Congratulations!\nYou reached <color=\"#C3E32C\">level {0}</color> and<color=\"#C3E32C\"> "
        "unlocked</color> follow item:";
    static constexpr std::string_view PATTERN_LEVEL_UP_WON =
        "Congratulations!\nYou reached <color=\"#C3E32C\">level {0}</color>\nand won:";
    static constexpr std::string_view RESOURCES_LEVELUP_UNLOCKED_PREFIX = "LevelUnlocked/";
    // Levels at which the shop makes an animal or a skin available.
    static constexpr std::array<int, 14> UNLOCKING_LEVELS = {2,  5,  8,  11, 16, 24, 32,
                                                             40, 48, 56, 64, 72, 80, 99};
    static constexpr int COINS_PER_LEVEL = 10;
    // Slots of the level-up form's components record.
    static constexpr size_t TEXT_SLOT_LEVEL = 0;
    static constexpr size_t TEXT_SLOT_MESSAGE = 1;
    static constexpr size_t TEXT_SLOT_COINS = 2;  // the coins paid, beside the coin picture
    static constexpr size_t RAW_IMAGE_SLOT_UNLOCKED = 0;

    // Set by the scene builder.
    ParticleSystem* particlesGOLeafs = nullptr;
    ParticleSystem* particlesGORainbowLights = nullptr;
    // Loads a picture asset by path ("LevelUnlocked/8"); null when there is none. The pictures
    // are scene content, so the scene builder provides them.
    std::function<std::shared_ptr<Texture>(const std::string& path)> pictureLoader;

    Main* main = nullptr;  // set by Initialize

    // Stores main and shows the XP, which performs a level-up earned in a side scene.
    void Initialize(Main& main);
    void ShowFormLevelUp();
    void UpdateUnlockedItem(int level);
    void LoadUnlockedRawImage(int level);
    void NoUnlockedItems(int level);
    void ShowParticles(bool enable);
    // Opens the level share link with the current level appended.
    void LevelUpShare();
    // The form's slots are filled by ShowFormLevelUp, which opened it.
    void OnFormOpened(GameObject&) override {}
    void OnFormHiding() override { ShowParticles(false); }

    static bool IsUnlockingLevel(int level);
    static std::string UnlockedPicturePath(int level);

  private:
    // The accepted level-up form's text / raw-image slot, or null (refused form, missing slot).
    Text* FormText(size_t slot) const;
    RawImage* FormRawImage(size_t slot) const;
    bool formAccepted_ = false;
};

}  // namespace mb
