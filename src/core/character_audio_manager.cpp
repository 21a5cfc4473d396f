/*
 * Plays sounds through two sources held by handle, each looked up again at every use, so a call
 * does nothing when its source is gone. The one-shot overloads all end in the one that takes a
 * loop flag, while both intros share one looping source. Silence is a matter of source volume
 * alone: no play path checks the sound setting.
 */
#include "core/character_audio_manager.h"

#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/runtime.h"

namespace mb {

namespace {

// A list of variants "<stem>_1" ... "<stem>_<count>", as the engine names them.
std::vector<ClipRef> Variants(const AudioClips& clips, std::string_view stem, int count) {
    std::vector<ClipRef> out;
    // Stem "milk" with count 3 asks for milk_1, milk_2 and milk_3; a missing one is skipped, so
    // the list may come out shorter or empty.
    for (int i = 1; i <= count; ++i)
        if (ClipRef c = clips.Get(std::string(stem) + "_" + std::to_string(i))) out.push_back(c);
    return out;
}

}  // namespace

void CharacterAudioManager::Play(ClipRef clip) {
    Play(std::move(clip), false);
}

void CharacterAudioManager::Play(ClipRef clip, bool loop) {
    AudioSource* src = audioSrc.Get();
    if (src == nullptr || clip == nullptr) return;
    src->loop = loop;
    src->PlayOneShot(std::move(clip));
}

// The argument's type picks the overload: 0.5f delays and true sets looping, but a plain 0.5 is
// ambiguous and does not compile.
void CharacterAudioManager::Play(ClipRef clip, float delay) {
    StartRoutine(IPlayDelayed(std::move(clip), delay));
}

void CharacterAudioManager::Play(const std::vector<ClipRef>& clips) {
    // Must precede the pick, which indexes the list.
    if (clips.empty()) return;
    const int pick = GetEngine().Module<Runtime>().random.Range(0, static_cast<int>(clips.size()));
    Play(clips[static_cast<size_t>(pick)]);
}

void CharacterAudioManager::Stop() {
    if (AudioSource* src = audioSrc.Get()) src->Stop();
}

void CharacterAudioManager::PlayDayIntro() {
    PlayIntro(audioDay);
}

void CharacterAudioManager::PlayNightIntro() {
    PlayIntro(audioNight);
}

void CharacterAudioManager::ApplySoundSetting(bool audioAppStopped) {
    if (AudioSource* src = audioSrc.Get()) src->volume = audioAppStopped ? 0.0f : VOLUME_ONE_SHOT;
    if (AudioSource* loop = audioSrcIntroLoop.Get())
        loop->volume = audioAppStopped ? 0.0f : VOLUME_AMBIENCE;
}

void CharacterAudioManager::UseDefaultClips(const AudioClips& clips) {
    audioDay = clips.Get("day_ambience");
    audioNight = clips.Get("night_ambience");
    audioClick = clips.Get("click");
    audioKick = clips.Get("moo_kick");
    audiosTickle = Variants(clips, "moo_tickle", 2);
    audiosHead = Variants(clips, "moo_head", 2);
    audiosLegs = Variants(clips, "moo_stumble", 2);
    audioDrink = clips.Get("drink");
    audioEat = clips.Get("eat");
    audioBuy = clips.Get("buy");
    audioWindmill = clips.Get("windmill");
    audioIncommingMilk = Variants(clips, "milk", 3);
    audioLevelUp = clips.Get("level_up");
    audioChicken = clips.Get("chicken_hit");
    audioChickenHitTheGround = clips.Get("chicken_hit_ground");
}

// The clip is taken by value so the coroutine keeps it through the wait; the source is looked up
// only afterwards.
Routine CharacterAudioManager::IPlayDelayed(ClipRef clip, float delay) {
    co_await WaitSeconds(delay);
    Play(std::move(clip));
}

void CharacterAudioManager::PlayIntro(const ClipRef& clip) {
    AudioSource* loop = audioSrcIntroLoop.Get();
    // Without a clip the source is left untouched, so an ambience already running goes on.
    if (loop == nullptr || clip == nullptr) return;
    loop->clip = clip;
    loop->loop = true;
    loop->Play();
}

}  // namespace mb
