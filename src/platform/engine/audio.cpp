/*
 * Turns tone recipes into mono samples, keeps the made samples in a bounded cache and plays them
 * as voices. A play call on a source obtains the samples first, then passes them to the system,
 * which adds a voice and records the play. From then on AdvanceAnimation moves the voice's elapsed
 * time by frame time and decides when it ends, while MixInto moves a separate read position as it
 * fills output buffers. The two share the voice list under a mutex; the play history is touched
 * without that lock, so it must stay on the main thread.
 */
#include "platform/engine/audio.h"

#include <cmath>
#include <iterator>

#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/random.h"

namespace mb {

// --- Clips ---

void AudioClips::Register(ClipRef clip) {
    if (!clip) return;
    if (auto made = madeByName_.find(clip->name); made != madeByName_.end()) Forget(made->second);
    std::string name = clip->name;
    clips_[std::move(name)] = std::move(clip);
}

Samples AudioClips::SamplesOf(const ClipRef& clip) {
    if (!clip->recipe || !clip->samples->empty()) return clip->samples;
    auto it = madeByName_.find(clip->name);
    // The name matches but the clip object does not, so these samples came from another recipe.
    // Forget invalidates the iterator, hence the reset to end(), which leads into the synthesis
    // branch below.
    if (it != madeByName_.end() && it->second->clip != clip) {
        Forget(it->second);
        it = madeByName_.end();
    }
    if (it != madeByName_.end()) {
        // Splicing relinks the node without invalidating iterators, so the one stored in
        // madeByName_ stays good.
        made_.splice(made_.begin(), made_, it->second);
    } else {
        Samples samples = SynthesizeClip(clip->name, *clip->recipe, clip->sampleRate)->samples;
        made_.push_front({clip, samples});
        madeByName_[clip->name] = made_.begin();
        cachedBytes_ += samples->size() * sizeof(float);
    }
    // The clip asked for stays even when it alone is over the bound: it is about to play.
    while (cachedBytes_ > cacheBytes && made_.size() > 1) Forget(std::prev(made_.end()));
    // Both branches put the requested clip at the front, and the loop above drops from the back
    // and stops at one entry, so the front is still that clip.
    return made_.front().samples;
}

// Keeps the byte count, the name index and the list in step. The list node goes last because the
// other two steps read the clip and samples through it.
void AudioClips::Forget(std::list<Made>::iterator made) {
    cachedBytes_ -= made->samples->size() * sizeof(float);
    madeByName_.erase(made->clip->name);
    made_.erase(made);
}

ClipRef AudioClips::Get(std::string_view name) const {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    if (reportedMissing_.insert(std::string(name)).second) Log("audio: no clip named {}", name);
    return nullptr;
}

// --- Synthesis ---

namespace {

uint32_t NameSeed(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a
    // The cast to uint8_t gives the same seed whether char is signed or not.
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

float WaveAt(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2.0f * PI * static_cast<float>(phase));
        case Wave::Triangle:
            return static_cast<float>(4.0 * std::fabs(phase - 0.5) - 1.0);
        case Wave::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Wave::Saw:
            return static_cast<float>(2.0 * phase - 1.0);
        case Wave::Noise:
            return 0;
    }
    return 0;
}

// Adds one segment into `out` from `start` seconds on. A segment with no samples or a start pitch
// of 0 or less adds nothing; that holds for noise segments too.
void Render(const ToneSegment& s, float start, int rate, Random& rng, std::vector<float>& out) {
    const size_t first = static_cast<size_t>(std::lround(start * rate));
    const size_t count = static_cast<size_t>(std::lround(std::max(0.0f, s.duration) * rate));
    if (count == 0 || s.startHz <= 0) return;
    const double dur = static_cast<double>(count) / rate;
    // Natural log of the whole pitch change. From 440 to 880 Hz it is about 0.693; over 2205
    // samples each step multiplies the pitch by about 1.000314, reaching double after the last
    // one.
    const double logRatio = std::log((s.endHz > 0 ? s.endHz : s.startHz) / s.startHz);
    // One-pole low-pass: y += a (x - y).
    const float a =
        s.lowpassHz > 0 ? static_cast<float>(1.0 - std::exp(-2.0 * PI * s.lowpassHz / rate)) : 1;
    // The glide multiplies the pitch by the same factor every sample.
    const double glide = std::exp(logRatio / static_cast<double>(count));
    double glideHz = s.startHz;
    double phase = 0;
    float filtered = 0;
    // Start and count are rounded separately and can together overrun the buffer, so the index is
    // checked as well.
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double u = t / dur;
        double hz = glideHz;
        glideHz *= glide;
        if (s.vibratoHz > 0)
            hz *= 1.0 + s.vibratoDepth * std::sin(static_cast<float>(2.0 * PI * s.vibratoHz * t));
        // Accumulating the phase, rather than computing it from t, keeps the wave continuous while
        // glide and vibrato change the pitch. The wrap below keeps it in WaveAt's range.
        phase += hz / rate;
        phase -= std::floor(phase);
        // Drawn only when needed, from a generator the clip's segments share, so making an earlier
        // segment noisy changes the noise in later ones.
        const float noise = s.wave == Wave::Noise || s.noise > 0 ? rng.Range(-1.0f, 1.0f) : 0.0f;
        float x =
            s.wave == Wave::Noise ? noise : WaveAt(s.wave, phase) * (1 - s.noise) + noise * s.noise;
        filtered += a * (x - filtered);
        double level = s.gain * (1.0 + (s.sustain - 1.0) * u);
        if (s.attack > 0 && t < s.attack) level *= t / s.attack;
        // Attack and release multiply where they overlap. With attack 0.005, release 0.02 and a
        // duration of 0.02, the level at t = 0.0025 is scaled by 0.5 * 0.875 = 0.4375.
        if (s.release > 0 && dur - t < s.release) level *= (dur - t) / s.release;
        if (s.tremoloHz > 0)
            level *=
                1.0 - s.tremoloDepth *
                          (0.5 + 0.5 * std::sin(static_cast<float>(2.0 * PI * s.tremoloHz * t)));
        out[first + i] += static_cast<float>(filtered * level);
    }
}

}  // namespace

// The cursor follows the previous segment, not the latest end. With 0.5 s, then 0.2 s at 0.1, then
// 0.1 s unplaced, the third runs from 0.3 to 0.4 and the length stays 0.5. SynthesizeClip must
// place segments by the same rule, or sounds get cut off.
float RecipeLength(const ClipRecipe& recipe) {
    float cursor = 0, end = 0;
    for (const ToneSegment& s : recipe.segments) {
        cursor = (s.at >= 0 ? s.at : cursor) + std::max(0.0f, s.duration);
        end = std::max(end, cursor);
    }
    return end;
}

std::shared_ptr<AudioClip> SynthesizeClip(std::string name, const ClipRecipe& recipe,
                                          int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->lengthSeconds = RecipeLength(recipe);
    if (sampleRate > 0) {
        clip->sampleRate = sampleRate;
        auto samples = std::make_shared<std::vector<float>>(
            static_cast<size_t>(std::ceil(clip->lengthSeconds * sampleRate)), 0.0f);
        Random rng(NameSeed(name));
        float cursor = 0;
        for (const ToneSegment& s : recipe.segments) {
            const float start = s.at >= 0 ? s.at : cursor;
            Render(s, start, sampleRate, rng, *samples);
            cursor = start + std::max(0.0f, s.duration);
        }
        float peak = 0;
        for (float v : *samples) peak = std::max(peak, std::fabs(v));
        // Scales quiet clips up as well as loud ones down, so segment gains matter only relative
        // to each other: a raw peak of 1.6 with a recipe peak of 0.8 gives 0.5. An all-silent clip
        // is left alone to avoid dividing by zero.
        if (peak > 0) {
            const float gain = std::clamp(recipe.peak, 0.0f, 1.0f) / peak;
            for (float& v : *samples) v *= gain;
        }
        clip->samples = std::move(samples);
    }
    // Moved only now because the noise seed above reads the name.
    clip->name = std::move(name);
    return clip;
}

void RegisterRecipes(AudioClips& clips, const std::vector<NamedRecipe>& recipes) {
    for (const NamedRecipe& r : recipes) {
        // Rate 0 computes the length alone; the recipe attached below lets SamplesOf make the
        // samples later.
        auto clip = SynthesizeClip(r.name, r.recipe, 0);
        if (clips.withSamples) {
            clip->sampleRate = clips.sampleRate;
            clip->recipe = std::make_shared<const ClipRecipe>(r.recipe);
        }
        clips.Register(std::move(clip));
    }
}

// --- Sources ---

namespace {

Samples SamplesToPlay(Engine& engine, const ClipRef& clip) {
    auto* clips = engine.GetModule<AudioClips>();
    return clips ? clips->SamplesOf(clip) : clip->samples;
}

}  // namespace

void AudioSource::Play() {
    if (!IsActiveAndEnabled() || !clip) return;
    Engine& e = GetEngine();
    e.Module<AudioSystem>().StartVoice(*this, clip, SamplesToPlay(e, clip), 1, false, e.Time());
}

void AudioSource::PlayOneShot(ClipRef oneShot, float volumeScale) {
    if (!IsActiveAndEnabled() || !oneShot) return;
    Engine& e = GetEngine();
    // Fetched in its own statement because the next one moves from oneShot. Any synthesis also
    // finishes before StartVoice takes the lock, so it does not hold up the mixer.
    Samples samples = SamplesToPlay(e, oneShot);
    e.Module<AudioSystem>().StartVoice(*this, std::move(oneShot), std::move(samples), volumeScale,
                                       true, e.Time());
}

void AudioSource::Stop() {
    if (auto* system = GetEngine().GetModule<AudioSystem>()) system->StopVoices(*this);
}

bool AudioSource::IsPlaying() const {
    auto* system = GetEngine().GetModule<AudioSystem>();
    return system && system->MainElapsed(*this).has_value();
}

float AudioSource::PlaybackTime() const {
    auto* system = GetEngine().GetModule<AudioSystem>();
    return system ? static_cast<float>(system->MainElapsed(*this).value_or(0)) : 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

// --- System ---

void AudioSystem::StartVoice(AudioSource& source, ClipRef clip, Samples samples, float volumeScale,
                             bool oneShot, double now) {
    Voice v;
    v.source = Handle<AudioSource>(&source);
    v.clip = std::move(clip);
    v.samples = std::move(samples);
    v.startTime = now;
    v.volumeScale = std::max(0.0f, volumeScale);
    v.oneShot = oneShot;
    // Needs volumeScale and oneShot already set. It also fills in the gain that the record below
    // copies before the voice is moved away.
    Refresh(v, source);

    PlayedSound record{v.clip->name, source.Name(), v.gain, now, oneShot};
    {
        std::lock_guard lock(mutex_);
        // Play() restarts the source's own clip rather than layering a second copy.
        if (!oneShot) {
            // A source has at most one voice that is not a one-shot, so the search stops at the
            // first. The last voice fills the gap, as order does not matter to a sum.
            for (size_t i = 0; i < voices_.size(); ++i)
                if (!voices_[i].oneShot && voices_[i].source == v.source) {
                    voices_[i] = std::move(voices_.back());
                    voices_.pop_back();
                    break;
                }
        }
        voices_.push_back(std::move(v));
    }
    if (history_.size() >= HISTORY_LIMIT) history_.pop_front();
    history_.push_back(std::move(record));
    ++playedCount_;
}

void AudioSystem::StopVoices(const AudioSource& source) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.source.Id() == source.Id(); });
}

std::optional<double> AudioSystem::MainElapsed(const AudioSource& source) const {
    std::lock_guard lock(mutex_);
    for (const Voice& v : voices_)
        if (!v.oneShot && v.source.Id() == source.Id()) return v.elapsed;
    return std::nullopt;
}

// Takes no lock itself: StartVoice calls it on a voice not yet in the list, AdvanceAnimation with
// the mutex held.
void AudioSystem::Refresh(Voice& v, const AudioSource& source) const {
    v.gain = source.EffectiveVolume() * v.volumeScale * MasterVolume();
    v.pitch = source.pitch;
    v.loop = !v.oneShot && source.loop;
}

void AudioSystem::AdvanceAnimation(float deltaTime) {
    std::lock_guard lock(mutex_);
    mixerPaused_ = paused;
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        const AudioSource* source = v.source.Get();
        bool ended = !source || !source->IsActiveAndEnabled();
        if (!ended) {
            Refresh(v, *source);
            // The first step only clears the flag, even while paused.
            if (v.fresh) {
                v.fresh = false;
            } else if (!paused && v.pitch > 0) {
                v.elapsed += static_cast<double>(deltaTime) * v.pitch;
                const double length = v.clip->lengthSeconds;
                if (v.elapsed >= length) {
                    if (v.loop && length > 0)
                        v.elapsed = std::fmod(v.elapsed, length);
                    else
                        ended = true;
                }
            }
        }
        if (ended) {
            // The last voice moves into this slot, so the index stays put to visit it next.
            v = std::move(voices_.back());
            voices_.pop_back();
        } else {
            ++i;
        }
    }
}

void AudioSystem::MixInto(float* out, int frames, int sampleRate) {
    if (frames <= 0) return;
    // Silence is written before the checks below, so a paused mixer still hands back a defined
    // buffer.
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(mutex_);
    if (mixerPaused_ || sampleRate <= 0) return;
    for (Voice& v : voices_) {
        const std::vector<float>& s = *v.samples;
        const size_t n = s.size();
        // Clip samples to advance per output sample: a 22050 Hz clip at 44100 Hz and pitch 1 moves
        // 0.5, and linear interpolation fills in between. A step of 0 or less holds the position.
        const double step = static_cast<double>(v.clip->sampleRate) / sampleRate * v.pitch;
        if (v.drained || n == 0 || step <= 0) continue;
        for (int i = 0; i < frames; ++i) {
            const size_t at = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(at));
            // Past the last sample a loop blends towards its first, anything else towards silence.
            const float next = at + 1 < n ? s[at + 1] : (v.loop ? s[0] : 0.0f);
            out[i] += (s[at] + (next - s[at]) * frac) * v.gain;
            v.position += step;
            if (v.position >= static_cast<double>(n)) {
                if (!v.loop) {
                    // The voice is only skipped from here on; AdvanceAnimation removes it once
                    // game time reaches the clip's length.
                    v.drained = true;
                    break;
                }
                // Keeps the fractional position across the seam and the index inside the samples,
                // even when one step exceeds the clip.
                v.position = std::fmod(v.position, static_cast<double>(n));
            }
        }
    }
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioSystem::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

size_t AudioSystem::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

std::vector<VoiceInfo> AudioSystem::Voices() const {
    std::lock_guard lock(mutex_);
    std::vector<VoiceInfo> out;
    out.reserve(voices_.size());
    for (const Voice& v : voices_) {
        const AudioSource* source = v.source.Get();
        // A voice can outlast its source until the next step, so the name may be empty.
        out.push_back({v.clip->name, source ? source->Name() : std::string(), v.oneShot, v.loop,
                       v.gain, v.elapsed, v.position});
    }
    return out;
}

std::optional<PlayedSound> AudioSystem::LastPlayed() const {
    if (history_.empty()) return std::nullopt;
    return history_.back();
}

}  // namespace mb
