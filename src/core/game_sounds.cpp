/*
 * Describes the game's sound effects and puzzle music as lists of synthesised tone segments
 * instead of audio files. Small helpers such as Note, Ring and Hiss each fill in a segment with a
 * typical envelope, and BuildGameRecipes combines them into named recipes, writing a segment out
 * by hand where no helper has the needed fields. A segment given no start time follows the one
 * before it, while an explicit time in seconds lets segments overlap or leaves a gap.
 * GameClipRecipes builds the list once, and RegisterGameClips passes it to the clip store.
 */
#include "core/game_sounds.h"

#include <algorithm>
#include <string>

namespace mb {

namespace {

// Equal-tempered notes used by the jingles.
constexpr float C4 = 261.63f, E4 = 329.63f, F4 = 349.23f, FS4 = 369.99f, G4 = 392.00f, C5 = 523.25f,
                E5 = 659.25f, G5 = 783.99f, B5 = 987.77f, C6 = 1046.50f, E6 = 1318.51f,
                G6 = 1567.98f, C7 = 2093.00f;

ToneSegment Note(float hz, float duration, Wave wave = Wave::Triangle, float at = -1) {
    return {.duration = duration,
            .wave = wave,
            .startHz = hz,
            .sustain = 0.35f,
            .release = std::min(0.08f, duration / 2),
            .at = at};
}
// Bell-like tone: a 2 ms attack and no sustain level make it sound struck and dying away, so it
// mostly closes a jingle. It sets no wave and leaves that to the segment's default.
ToneSegment Ring(float hz, float duration, float gain = 1, float at = -1) {
    return {.duration = duration,
            .startHz = hz,
            .gain = gain,
            .sustain = 0,
            .attack = 0.002f,
            .release = duration / 3,
            .at = at};
}
// Glides from one pitch to the other; a rising pair gives a jump or a drop, a falling one a pop or
// a gulp. The wave comes before the start time, so callers that set a time must name the wave too.
ToneSegment Sweep(float fromHz, float toHz, float duration, Wave wave = Wave::Sine, float at = -1) {
    return {.duration = duration,
            .wave = wave,
            .startHz = fromHz,
            .endHz = toHz,
            .sustain = 0.3f,
            .attack = 0.002f,
            .release = duration / 3,
            .at = at};
}
// A burst of noise has no pitch, so the low-pass cutoff sets its character: 9000 Hz is bright and
// crisp, 700 Hz a dull rustle.
ToneSegment Hiss(float duration, float lowpassHz, float gain = 1, float at = -1) {
    return {.duration = duration,
            .wave = Wave::Noise,
            .gain = gain,
            .sustain = 0.2f,
            .attack = 0.005f,
            .release = duration / 2,
            .lowpassHz = lowpassHz,
            .at = at};
}
// A cow's voice: a filtered saw with a slow wobble and some breath.
ToneSegment Moo(float fromHz, float toHz, float duration, float at = -1) {
    return {.duration = duration,
            .wave = Wave::Saw,
            .startHz = fromHz,
            .endHz = toHz,
            .sustain = 0.7f,
            .attack = 0.08f,
            .release = 0.25f,
            .vibratoHz = 5,
            .vibratoDepth = 0.02f,
            .noise = 0.08f,
            .lowpassHz = 900,
            .at = at};
}
// Falls to four fifths of its starting pitch within 0.07 s, so 540 Hz ends at 432 Hz. The start
// time is required because clucks are placed one by one.
ToneSegment Cluck(float hz, float at) {
    return {.duration = 0.07f,
            .wave = Wave::Square,
            .startHz = hz,
            .endHz = hz * 0.8f,
            .sustain = 0.4f,
            .attack = 0.003f,
            .release = 0.03f,
            .lowpassHz = 2500,
            .at = at};
}
// The gain of 0.4 keeps birds in the background, and the pitch may rise or fall depending on the
// order of the two frequencies.
ToneSegment Chirp(float fromHz, float toHz, float duration, float at) {
    return {.duration = duration,
            .startHz = fromHz,
            .endHz = toHz,
            .gain = 0.4f,
            .sustain = 0.5f,
            .attack = 0.01f,
            .release = duration / 2,
            .at = at};
}
// Tremolo at full depth chops the steady 4400 Hz tone into pulses: 28 a second over 0.35 s gives
// about ten.
ToneSegment Cricket(float at) {
    return {.duration = 0.35f,
            .startHz = 4400,
            .gain = 0.3f,
            .attack = 0.02f,
            .release = 0.05f,
            .tremoloHz = 28,
            .tremoloDepth = 1,
            .at = at};
}
// Background wind for the ambiences. The tremolo takes 4 s per cycle, the length both ambiences
// use, so the loudness makes one whole swell and ends at the phase where it began. Another
// duration would cut the swell off partway.
ToneSegment Breeze(float duration, float lowpassHz, float gain) {
    return {.duration = duration,
            .wave = Wave::Noise,
            .gain = gain,
            .attack = 0.05f,
            .release = 0.05f,
            .tremoloHz = 0.25f,
            .tremoloDepth = 0.4f,
            .lowpassHz = lowpassHz};
}
// A 15 ms click, too short to be heard as a note; hz only makes it sound higher or lower.
ToneSegment Tick(float hz, float at) {
    return {.duration = 0.015f,
            .wave = Wave::Square,
            .startHz = hz,
            .sustain = 0,
            .attack = 0.001f,
            .release = 0.01f,
            .lowpassHz = 6000,
            .at = at};
}

// The puzzle's music: a soft pentatonic tune over a slow bass, eight seconds that loop cleanly.
std::vector<ToneSegment> PuzzleMusic() {
    // Seconds per beat. Sixteen beats make the eight-second loop, and every time below is derived
    // from this.
    constexpr float BEAT = 0.5f;
    constexpr float D5 = 587.33f, A5 = 880.00f, A3 = 220.00f, G3 = 196.00f;
    const float tune[] = {C5, E5, G5, A5, G5, E5, D5, E5, C5, D5, E5, G5, E5, D5, C5, G4};
    // One bass note for each four tune notes. F4 / 2 is the F an octave lower, about 174.6 Hz.
    const float bass[] = {C4, A3, F4 / 2, G3};
    std::vector<ToneSegment> music;
    // Each note lasts 0.45 s of its 0.5 s beat, leaving a small gap before the next. Explicit
    // start times keep the tune on the beat despite those gaps.
    for (int i = 0; i < 16; ++i)
        music.push_back({.duration = BEAT * 0.9f,
                         .wave = Wave::Triangle,
                         .startHz = tune[i],
                         .gain = 0.5f,
                         .sustain = 0.3f,
                         .attack = 0.02f,
                         .release = 0.2f,
                         .at = BEAT * static_cast<float>(i)});
    // Bass notes start at 0, 2, 4 and 6 s and last 1.95 s each. They are listed after the tune, so
    // without explicit times they would play after it rather than under it.
    for (int i = 0; i < 4; ++i)
        music.push_back({.duration = BEAT * 4 - 0.05f,
                         .startHz = bass[i],
                         .gain = 0.45f,
                         .sustain = 0.5f,
                         .attack = 0.05f,
                         .release = 0.4f,
                         .at = BEAT * 4 * static_cast<float>(i)});
    // Silent segment from 7.99 to 8 s. The last tune and bass notes both end at 7.95 s, so without
    // it the loop would restart 0.05 s early and the beat would stumble.
    music.push_back({.duration = 0.01f, .gain = 0, .at = BEAT * 16 - 0.01f});
    return music;
}

// The order of the entries is the order of the returned list. Designated initialisers must follow
// the field order of ToneSegment, so a field added to a segment has to go in its proper place.
std::vector<NamedRecipe> BuildGameRecipes() {
    using W = Wave;
    std::vector<NamedRecipe> r;
    // The last argument is the clip's peak level, 0.8 unless given. Square-wave and frequently
    // repeated sounds are mostly given less, since they seem louder at the same peak.
    auto add = [&r](std::string name, std::vector<ToneSegment> segments, float peak = 0.8f) {
        r.push_back({std::move(name), ClipRecipe{std::move(segments), peak}});
    };

    // Interface
    add("click",
        {{.duration = 0.035f,
          .wave = W::Square,
          .startHz = 1800,
          .endHz = 900,
          .sustain = 0.2f,
          .attack = 0.001f,
          .release = 0.015f,
          .lowpassHz = 6000}},
        0.6f);
    // The ring enters at 0.1 s, while the 0.12 s note is still fading, so the two blend.
    add("hint", {Note(E6, 0.12f, W::Sine), Ring(G6, 0.35f, 1, 0.1f)}, 0.6f);
    add("level_required", {Note(G4, 0.15f, W::Square), Note(C4, 0.3f, W::Square)}, 0.5f);
    add("pop_click", {Sweep(900, 200, 0.06f)});
    // High and low ticks alternate a quarter of a second apart.
    add("clock_tick", {Tick(2500, 0), Tick(1800, 0.25f), Tick(2500, 0.5f), Tick(1800, 0.75f)},
        0.5f);

    // Money and progress
    add("buy", {Note(B5, 0.06f), Ring(E6, 0.3f), Hiss(0.2f, 9000, 0.15f, 0.06f)});
    add("purchase", {Note(E6, 0.05f, W::Square), Note(G6, 0.05f, W::Square), Ring(C7, 0.25f)},
        0.6f);
    add("coin", {Note(B5, 0.07f, W::Square), Ring(E6, 0.22f)}, 0.6f);
    add("star_pickup", {Note(E6, 0.06f), Note(G6, 0.06f), Ring(C7, 0.25f)}, 0.6f);
    // The two softer rings start at 0.3 s, just when the three 0.1 s notes are over and C6 begins,
    // so the ending sounds as one chord. Changing a note's length means changing that time too.
    add("level_up", {Note(C5, 0.1f), Note(E5, 0.1f), Note(G5, 0.1f), Ring(C6, 0.7f),
                     Ring(E6, 0.6f, 0.5f, 0.3f), Ring(G5, 0.6f, 0.5f, 0.3f)});
    // Same build as level_up with 0.12 s notes, which puts the chord at 0.36 s.
    add("game_complete",
        {Note(C5, 0.12f, W::Square), Note(E5, 0.12f, W::Square), Note(G5, 0.12f, W::Square),
         Ring(C6, 0.6f), Ring(G5, 0.6f, 0.5f, 0.36f), Ring(E5, 0.6f, 0.5f, 0.36f)});
    // The last note is written out because Note has no vibrato.
    add("congratulations", {Note(G5, 0.1f),
                            Note(C6, 0.1f),
                            Note(E6, 0.1f),
                            {.duration = 0.7f,
                             .wave = W::Triangle,
                             .startHz = G6,
                             .sustain = 0.2f,
                             .release = 0.3f,
                             .vibratoHz = 6,
                             .vibratoDepth = 0.01f}});
    // Steps down by semitones from G4 to E4; the last note starts at 0.75 s and wavers as it dies.
    add("lose", {Note(G4, 0.25f, W::Saw),
                 Note(FS4, 0.25f, W::Saw),
                 Note(F4, 0.25f, W::Saw),
                 {.duration = 0.7f,
                  .wave = W::Saw,
                  .startHz = E4,
                  .sustain = 0.2f,
                  .release = 0.3f,
                  .vibratoHz = 5,
                  .vibratoDepth = 0.03f,
                  .lowpassHz = 1500}});
    // The same pitch twice, neither rising nor falling. The explicit 0.25 s leaves a short rest
    // after the 0.2 s note.
    add("draw", {Note(C5, 0.2f), Ring(C5, 0.35f, 1, 0.25f)});
    add("victory", {Note(C5, 0.12f), Note(G5, 0.12f), Note(C6, 0.12f), Ring(E6, 0.6f),
                    Ring(C6, 0.6f, 0.4f, 0.36f)});
    // Overtones at 1.5 and 2 times C7 enter 0.05 s apart, each softer and shorter than the last,
    // which gives the sparkle.
    add("diamond",
        {Ring(C7, 0.5f), Ring(C7 * 1.5f, 0.35f, 0.5f, 0.05f), Ring(C7 * 2, 0.3f, 0.3f, 0.1f)});

    // The cow
    add("moo", {Moo(125, 105, 1.2f)});
    add("moo_kick", {Moo(210, 140, 0.55f)});
    add("moo_head_1", {Moo(130, 110, 1.0f)});
    // The second moo starts 0.05 s before the first ends, so the voice runs on without a break.
    add("moo_head_2", {Moo(120, 100, 0.6f), Moo(115, 95, 0.6f, 0.55f)});
    add("moo_stumble_1", {Moo(160, 100, 0.8f)});
    add("moo_stumble_2", {Moo(170, 150, 0.25f), Moo(150, 95, 0.7f)});
    add("moo_tickle_1", {Moo(140, 200, 0.6f), Moo(200, 150, 0.4f)});
    add("moo_tickle_2", {Moo(150, 190, 0.25f), Moo(160, 210, 0.25f), Moo(170, 230, 0.35f)});
    add("milk_1", {Hiss(0.18f, 2500)});
    add("milk_2", {Hiss(0.22f, 2000)});
    add("milk_3", {Hiss(0.15f, 3000), Hiss(0.1f, 2200, 0.6f, 0.17f)});
    // Three gulps 0.18 s apart, each 0.12 s long, with slightly different pitches so they don't
    // sound like copies.
    add("drink", {Sweep(320, 160, 0.12f), Sweep(300, 150, 0.12f, W::Sine, 0.18f),
                  Sweep(330, 170, 0.12f, W::Sine, 0.36f)});
    add("eat", {Hiss(0.07f, 3500), Hiss(0.07f, 3000, 0.8f, 0.15f), Hiss(0.08f, 3500, 1, 0.3f)});
    // A rough breath in, a pause of 0.1 s, then a soft breath out that starts at 1.1 s.
    add("snore", {{.duration = 1.0f,
                   .wave = W::Saw,
                   .startHz = 75,
                   .endHz = 95,
                   .attack = 0.4f,
                   .release = 0.4f,
                   .noise = 0.5f,
                   .lowpassHz = 500},
                  Hiss(0.8f, 900, 0.4f, 1.1f)});

    // Yard and farm
    add("windmill", {{.duration = 0.9f,
                      .wave = W::Noise,
                      .attack = 0.25f,
                      .release = 0.4f,
                      .tremoloHz = 3,
                      .tremoloDepth = 0.5f,
                      .lowpassHz = 700},
                     {.duration = 0.3f,
                      .wave = W::Saw,
                      .startHz = 220,
                      .gain = 0.3f,
                      .release = 0.1f,
                      .tremoloHz = 30,
                      .tremoloDepth = 0.8f,
                      .lowpassHz = 1200,
                      .at = 0.1f}});
    add("wind", {{.duration = 1.2f,
                  .wave = W::Noise,
                  .attack = 0.4f,
                  .release = 0.6f,
                  .tremoloHz = 0.8f,
                  .tremoloDepth = 0.4f,
                  .lowpassHz = 500}});
    // The two variants differ in length and flutter: 0.6 s at 15 Hz, then 0.7 s at 18 Hz.
    for (int i = 1; i <= 2; ++i)
        add("leaves_" + std::to_string(i),
            {{.duration = 0.5f + 0.1f * i,
              .wave = W::Noise,
              .attack = 0.1f,
              .release = 0.3f,
              .tremoloHz = 12.0f + 3 * i,
              .tremoloDepth = 0.7f,
              .lowpassHz = 5000}},
            0.6f);
    // The noise carries the rain; the two short rising sweeps at 0.3 and 0.8 s are single drops
    // over it.
    add("rain",
        {{.duration = 1.6f,
          .wave = W::Noise,
          .gain = 0.6f,
          .attack = 0.1f,
          .release = 0.5f,
          .lowpassHz = 5000},
         Sweep(1000, 1800, 0.05f, W::Sine, 0.3f),
         Sweep(900, 1700, 0.05f, W::Sine, 0.8f)},
        0.6f);
    // All three partials start together, so the explicit 0 matters: without it they would ring one
    // after another. The 2.76 ratio, about 2429 Hz, is not a whole multiple of 880, and that gives
    // the metallic colour.
    add("bell", {Ring(880, 1.4f), Ring(880 * 2.76f, 0.8f, 0.35f, 0), Ring(1760, 1.0f, 0.25f, 0)});
    // The second variant has a brighter splash, 2100 Hz against 1800, and a lower plop, starting
    // at 450 Hz against 500.
    for (int i = 1; i <= 2; ++i)
        add("well_" + std::to_string(i),
            {Hiss(0.45f, 1500.0f + 300 * i), Sweep(550.0f - 50 * i, 250, 0.1f, W::Sine, 0.05f)});
    // The 22 Hz tremolo breaks the low saw tone into separate creaks, and the slow vibrato keeps
    // the pitch uneven.
    add("creaking_hinges",
        {{.duration = 0.7f,
          .wave = W::Saw,
          .startHz = 180,
          .endHz = 140,
          .attack = 0.05f,
          .release = 0.15f,
          .vibratoHz = 3,
          .vibratoDepth = 0.05f,
          .tremoloHz = 22,
          .tremoloDepth = 0.8f,
          .lowpassHz = 1400}},
        0.6f);
    // Each drop rises one octave: 900 to 1800 Hz, 1100 to 2200 and 1300 to 2600.
    for (int i = 1; i <= 3; ++i) {
        const float hz = 700.0f + 200 * i;
        add("water_drop_" + std::to_string(i), {Sweep(hz, hz * 2, 0.07f)}, 0.6f);
    }
    // Chirps are grouped as two, one and three with uneven pauses, so the birds don't sound
    // mechanical. The last ends at 3.02 s, within the 4 s breeze, so the breeze sets the clip's
    // length.
    add("day_ambience",
        {Breeze(4, 350, 0.35f), Chirp(2600, 3400, 0.09f, 0.4f), Chirp(2600, 3400, 0.09f, 0.55f),
         Chirp(3000, 2500, 0.12f, 1.6f), Chirp(2800, 3600, 0.08f, 2.7f),
         Chirp(2800, 3600, 0.08f, 2.82f), Chirp(2800, 3600, 0.08f, 2.94f)},
        0.5f);
    // The crickets are unevenly spaced and the last stops at 3.65 s, before the breeze ends.
    add("night_ambience",
        {Breeze(4, 250, 0.25f), Cricket(0.2f), Cricket(0.9f), Cricket(1.8f), Cricket(2.5f),
         Cricket(3.3f)},
        0.5f);

    // Animals
    for (int i = 1; i <= 2; ++i) {
        // Gives 540 and 600 Hz; the second cluck of each clip is a tenth lower.
        const float hz = 480.0f + 60 * i;
        add("chicken_" + std::to_string(i), {Cluck(hz, 0), Cluck(hz * 0.9f, 0.12f)}, 0.6f);
    }
    add("chicken_3",
        {{.duration = 0.25f,
          .wave = W::Saw,
          .startHz = 700,
          .endHz = 900,
          .sustain = 0.5f,
          .release = 0.08f,
          .vibratoHz = 12,
          .vibratoDepth = 0.1f,
          .lowpassHz = 3000}},
        0.6f);
    // A low thump, then a falling squawk that starts at 0.05 s while the thump still sounds.
    add("chicken_hit_ground", {Sweep(140, 60, 0.12f),
                               {.duration = 0.2f,
                                .wave = W::Saw,
                                .startHz = 900,
                                .endHz = 600,
                                .sustain = 0.4f,
                                .release = 0.08f,
                                .vibratoHz = 15,
                                .vibratoDepth = 0.1f,
                                .lowpassHz = 3000,
                                .at = 0.05f}});
    // The sweep's start time of 0 puts the thump under the squawk instead of after it.
    add("chicken_hit", {{.duration = 0.15f,
                         .wave = W::Square,
                         .startHz = 800,
                         .endHz = 1000,
                         .sustain = 0.5f,
                         .release = 0.05f,
                         .vibratoHz = 18,
                         .vibratoDepth = 0.08f,
                         .lowpassHz = 3500},
                        Sweep(160, 70, 0.1f, W::Sine, 0)});
    // Used only by the pig. Fast vibrato on a falling square wave makes the grunt rough; the
    // second, at 0.24 s, follows 0.08 s after the first ends.
    auto oink = [](float at) {
        return ToneSegment{.duration = 0.16f,
                           .wave = W::Square,
                           .startHz = 280,
                           .endHz = 200,
                           .sustain = 0.5f,
                           .release = 0.05f,
                           .vibratoHz = 25,
                           .vibratoDepth = 0.1f,
                           .lowpassHz = 1200,
                           .at = at};
    };
    add("pig", {oink(0), oink(0.24f)}, 0.6f);
    // A falling, quavering whinny, then a snort of noise 0.05 s after it ends.
    add("horse", {{.duration = 0.9f,
                   .wave = W::Saw,
                   .startHz = 900,
                   .endHz = 500,
                   .sustain = 0.5f,
                   .attack = 0.03f,
                   .release = 0.3f,
                   .vibratoHz = 9,
                   .vibratoDepth = 0.06f,
                   .noise = 0.1f,
                   .lowpassHz = 3000},
                  Hiss(0.2f, 1200, 0.7f, 0.95f)});
    add("egg_pop", {{.duration = 0.1f,
                     .startHz = 350,
                     .endHz = 900,
                     .sustain = 0.3f,
                     .attack = 0.002f,
                     .release = 0.04f,
                     .noise = 0.1f}});
    // Coop: an egg lifted from the nest, and the hens murmuring in the straw.
    add("egg_take", {Sweep(500, 1400, 0.12f), Ring(E6, 0.18f, 0.5f, 0.1f)}, 0.6f);
    // Quiet noise for the straw with two low clucks over it; the noise lasts longest and sets the
    // length of 1.6 s.
    add("coop_ambience", {Hiss(1.6f, 700, 0.25f), Cluck(420, 0.5f), Cluck(380, 1.1f)}, 0.4f);

    // Egg tower
    // Music
    add("puzzle_music", PuzzleMusic(), 0.45f);

    add("jump", {Sweep(220, 620, 0.16f)}, 0.6f);
    // The 14 Hz vibrato wobbles about six times during the rise, which gives the springy sound.
    add("bounce_pad", {{.duration = 0.45f,
                        .startHz = 140,
                        .endHz = 700,
                        .sustain = 0.1f,
                        .attack = 0.002f,
                        .release = 0.15f,
                        .vibratoHz = 14,
                        .vibratoDepth = 0.15f}});
    return r;
}

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid
// and later calls cost nothing.
const std::vector<NamedRecipe>& GameClipRecipes() {
    static const std::vector<NamedRecipe> recipes = BuildGameRecipes();
    return recipes;
}

void RegisterGameClips(AudioClips& clips) {
    RegisterRecipes(clips, GameClipRecipes());
}

}  // namespace mb
