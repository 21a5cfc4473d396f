/*
 * Plays a script against a running game session and reports the first line that fails. Run hands
 * each line to Execute, which acts on the session or reads a value through Query, to print it or
 * to compare it for expect. Touch and key commands queue events on the Input module, and most then
 * call Frames so the game handles them in its frame loop. The driver owns the session and replaces
 * it on restart or kill, so options_ and webAnswers_ hold what must outlive one. A hook or
 * statistics failure sets stopped_, which ends the run.
 */
#include "platform/runner/driver.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <ostream>

#include <fmt/format.h>

#include "platform/ads/ad_networks.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/event_system.h"
#include "platform/engine/input.h"
#include "platform/engine/keyboard_focus.h"
#include "platform/engine/number_text.h"
#include "platform/engine/observables.h"
#include "platform/engine/physics.h"
#include "platform/engine/runtime.h"
#include "platform/engine/screen.h"
#include "platform/engine/services.h"
#include "platform/net/web_module.h"
#include "platform/notify/notifications.h"
#include "platform/store/prefs.h"

namespace mb {

namespace {

template <class T>
std::optional<T> ParseNumber(const std::string& s) {
    return ParseNumberText<T>(s);
}

// A finite number; "inf" and "nan" are refused.
template <class T>
std::optional<T> ParseFinite(const std::string& s) {
    // An unreadable word and a number that is not finite both give an empty result, so callers
    // need one check.
    std::optional<T> v = ParseNumber<T>(s);
    if (v && !std::isfinite(*v)) return std::nullopt;
    return v;
}

// Signed seconds like "+30", "-2.5" or "45", within the clock's limit.
std::optional<double> ParseSignedSeconds(const std::string& s) {
    if (s.empty()) return std::nullopt;
    // One leading plus is removed before parsing; a minus stays with the number, so "+30" gives 30
    // and "-2.5" gives -2.5.
    std::optional<double> v = ParseFinite<double>(s[0] == '+' ? s.substr(1) : s);
    if (v && std::fabs(*v) > PlayDriver::MAX_CLOCK_SECONDS) return std::nullopt;
    return v;
}

// The frames a span of game time takes, or nothing for a span that is negative, not finite or
// over the limit.
std::optional<int64_t> FramesFor(const std::string& seconds) {
    const std::optional<double> s = ParseFinite<double>(seconds);
    if (!s || *s < 0) return std::nullopt;
    // Rounded to the nearest whole frame, so a span shorter than half a frame gives 0. The limit
    // is compared as a double, before the cast, because casting a value too large for int64_t is
    // undefined.
    const double frames = std::round(*s / PlayDriver::FRAME);
    if (frames > static_cast<double>(PlayDriver::MAX_FRAMES)) return std::nullopt;
    return static_cast<int64_t>(frames);
}

// Error messages quote script words; a very long one is cut so the message stays readable.
std::string Shortened(const std::string& message) {
    constexpr size_t LONGEST_WORD = 60;
    std::string out;
    size_t run = 0;
    for (char c : message) {
        // run counts characters since the last space. The 61st adds the dots once and the rest of
        // that word is dropped, so a word of 100 letters shows 60 and "...".
        run = c == ' ' ? 0 : run + 1;
        if (run <= LONGEST_WORD) out += c;
        if (run == LONGEST_WORD + 1) out += "...";
    }
    return out;
}

// Any object with this name, active or not; the newest wins.
GameObject* FindAny(const GameObject& o, std::string_view name, GameObject* best) {
    if (o.Name() == name && (!best || o.CreationSerial() > best->CreationSerial()))
        best = const_cast<GameObject*>(&o);
    for (auto& c : o.Children()) best = FindAny(*c, name, best);
    return best;
}

// Serves the active query, which must also find objects that are switched off; the other lookups
// by name go through Engine::Find.
GameObject* FindIncludingInactive(Engine& e, std::string_view name) {
    GameObject* best = nullptr;
    std::vector<Scene*> scenes = e.LoadedScenes();
    scenes.push_back(&e.PersistentScene());
    for (Scene* s : scenes)
        for (auto& root : s->Roots()) best = FindAny(*root, name, best);
    return best;
}

// Objects with this name, active or not, that are not about to be removed.
int CountNamed(const GameObject& o, std::string_view name) {
    // An object marked for removal is not counted, but its children are still visited and judged
    // by their own mark.
    int n = o.Name() == name && !o.IsMarkedForDestroy() ? 1 : 0;
    for (auto& c : o.Children()) n += CountNamed(*c, name);
    return n;
}

int CountNamed(Engine& e, std::string_view name) {
    std::vector<Scene*> scenes = e.LoadedScenes();
    scenes.push_back(&e.PersistentScene());
    int n = 0;
    for (Scene* s : scenes)
        for (auto& root : s->Roots()) n += CountNamed(*root, name);
    return n;
}

Animator* AnimatorOnOrBelow(GameObject& o) {
    // The object's own animator wins. Below it the search goes level by level, so a child's
    // animator is preferred to a grandchild's even when the grandchild sits in an earlier branch.
    if (auto* a = o.GetComponent<Animator>()) return a;
    // Nearest descendant: breadth first.
    std::vector<GameObject*> level{&o};
    while (!level.empty()) {
        std::vector<GameObject*> next;
        for (GameObject* g : level)
            for (auto& c : g->Children()) {
                if (auto* a = c->GetComponent<Animator>()) return a;
                next.push_back(c.get());
            }
        level = std::move(next);
    }
    return nullptr;
}

}  // namespace

PlayDriver::PlayDriver(SessionOptions options, SceneSetup setup, std::ostream& out,
                       std::ostream& err)
    : options_(std::move(options)), setup_(std::move(setup)), out_(out), err_(err) {
    std::string error;
    // The error is kept, not reported, because a constructor has no status to return; Run prints
    // it and returns CANNOT_RUN before a line is executed.
    if (!options_.stats.csvFile.empty() && !stats_.OpenCsv(options_.stats.csvFile, error))
        statsError_ = error;
    StartSession();
}

PlayDriver::~PlayDriver() = default;

void PlayDriver::StartSession() {
    session_ = std::make_unique<GameSession>(options_, setup_);
    // A new session has its own web client, so the script's answers so far are installed again in
    // the order they were given.
    for (const auto& [url, body] : webAnswers_) AnswerWeb(url, body);
}

// Headless sessions answer the web from canned responses; one from the script replaces the
// connection error every unknown URL gets.
void PlayDriver::AnswerWeb(const std::string& url, const std::string& body) {
    // With another kind of client the cast gives null and the answer is ignored.
    if (auto* web =
            dynamic_cast<RecordingWebClient*>(&session_->GetEngine().Module<Web>().Client()))
        web->SetResponse(url, {.result = WebResult::Success, .httpStatus = 200, .body = body});
}

// The clock is read first, while the session still exists. Without a fixed wall clock nothing is
// saved here; the clock and away commands keep their shift in options_ instead.
void PlayDriver::EndSession(bool kill) {
    // The wall clock carries on across the restart.
    if (options_.wallClock) options_.wallClock = session_->Now();
    if (kill)
        session_->Kill();
    else
        session_->Quit();
    session_.reset();
}

void PlayDriver::Frames(int64_t count) {
    // Once stopped, the rest of the command runs no frames.
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    for (int64_t i = 0; i < count && !stopped_; ++i) {
        // The first figure recorded covers the game logic and the hook, the second the logic
        // alone: 4 ms of logic and 9 ms of hook are recorded as 13 and 4.
        const Clock::time_point start = Clock::now();
        session_->Frame(FRAME);
        const Clock::time_point logicDone = Clock::now();
        // The hook runs after each frame, and a text it returns ends the run; a statistics failure
        // in the same frame does not replace that text.
        if (frameHook_) stopped_ = frameHook_(session_->GetEngine());
        if (!stats_.Record(ms(Clock::now() - start), ms(logicDone - start)) && !stopped_)
            stopped_ = "the frame statistics file could not be written";
    }
}

int PlayDriver::Run(const ParsedScript& script) {
    if (script.error) {
        err_ << *script.error << "\n";
        return CANNOT_RUN;
    }
    scriptFolder_ = script.folder;
    if (statsError_) {
        err_ << *statsError_ << "\n";
        return CANNOT_RUN;
    }
    for (const ScriptLine& line : script.lines) {
        auto failure = Execute(line);
        // stopped_ goes first, because a command cut short by it may report a failure that is only
        // a consequence.
        if (stopped_) {
            err_ << "line " << line.number << ": " << *stopped_ << "\n";
            return CANNOT_RUN;
        }
        if (failure) {
            err_ << "line " << line.number << ": " << Shortened(failure->message) << "\n";
            return failure->status;
        }
    }
    return OK;
}

// --- Input through the real path ---

Vec2 PlayDriver::ReferenceToScreen(Vec2 reference) {
    return CanvasToScreenPoint(ScreenOf(session_->GetEngine()), reference);
}

// The three pointer methods only queue the event; a caller that wants the game to act on it must
// follow with Frames.
void PlayDriver::PointerDown(Vec2 p) {
    session_->GetEngine().Module<Input>().QueuePointerDown(p);
}
void PlayDriver::PointerMove(Vec2 p) {
    session_->GetEngine().Module<Input>().QueuePointerMove(p);
}
void PlayDriver::PointerUp(Vec2 p) {
    session_->GetEngine().Module<Input>().QueuePointerUp(p);
}

std::optional<Vec2> PlayDriver::ButtonPoint(const std::string& name, std::string& error) {
    GameObject* o = session_->GetEngine().Find(name);
    if (!o) {
        error = "no active object " + name;
        return std::nullopt;
    }
    auto* rect = o->GetComponent<RectTransform>();
    if (!rect || !o->GetComponent<Button>()) {
        error = name + " is not a canvas button";
        return std::nullopt;
    }
    return ScreenPointOf(*rect);
}

std::optional<Vec2> PlayDriver::ColliderPoint(const std::string& name, std::string& error) {
    Engine& e = session_->GetEngine();
    GameObject* o = e.Find(name);
    if (!o) {
        error = "no active object " + name;
        return std::nullopt;
    }
    auto* collider = o->GetComponent<Collider>();
    if (!collider || !collider->IsActiveAndEnabled()) {
        error = name + " has no active collider";
        return std::nullopt;
    }
    Camera* camera = Camera::Main(e);
    if (!camera) {
        error = "no main camera to tap through";
        return std::nullopt;
    }
    Vec3 s = camera->WorldToScreenPoint(collider->BoundsCenter());
    // A point behind the camera still projects to screen coordinates, so without this check the
    // tap would land on a spot unrelated to the object.
    if (s.z <= 0) {
        error = name + " is behind the camera";
        return std::nullopt;
    }
    return Vec2{s.x, s.y};
}

std::optional<Vec2> PlayDriver::TargetPoint(const std::string& name, std::string& error) {
    GameObject* o = session_->GetEngine().Find(name);
    // A canvas object must be a button here, for hold and drag; ElementPoint, used by drop, takes
    // other canvas elements too.
    if (o && o->GetComponent<RectTransform>()) return ButtonPoint(name, error);
    return ColliderPoint(name, error);
}

std::optional<Vec2> PlayDriver::ElementPoint(const std::string& name, std::string& error) {
    GameObject* o = session_->GetEngine().Find(name);
    if (o)
        if (auto* rect = o->GetComponent<RectTransform>()) return ScreenPointOf(*rect);
    return ColliderPoint(name, error);
}

bool PlayDriver::DropOnto(const std::string& name, Vec2 from, Vec2 target, int64_t steps, bool held,
                          std::string& error) {
    // The dragged thing may lag or float off the finger (a piece held above it), so every step
    // aims the finger by where the thing is now, not where it started.
    constexpr int SETTLE_FRAMES = 30;
    Vec2 finger = from;
    PointerDown(finger);
    Frames(1);
    steps = std::max<int64_t>(1, steps);
    for (int64_t i = 0; i < steps + SETTLE_FRAMES && !stopped_; ++i) {
        std::optional<Vec2> now = ElementPoint(name, error);
        if (!now) {
            PointerUp(finger);
            Frames(1);
            return false;
        }
        const Vec2 left = target - *now;
        // The planned steps are run in full. After them up to 30 extra frames let a lagging thing
        // catch up, ending once it is within half a pixel; running out of them is no error.
        if (i >= steps && left.Length() < 0.5f) break;
        // Each step covers an equal part of what is left: with 4 steps the shares are 1/4, 1/3,
        // 1/2 and 1, so a thing that follows exactly moves evenly and arrives on the last.
        // Settling steps aim for the whole remainder.
        const float share = i < steps ? 1.0f / static_cast<float>(steps - i) : 1.0f;
        finger = finger + left * share;
        PointerMove(finger);
        Frames(1);
    }
    // The finger stays down for later commands; release lifts it.
    if (held) return true;
    PointerUp(finger);
    Frames(1);
    return true;
}

void PlayDriver::Gesture(Vec2 from, Vec2 delta, int64_t steps) {
    PointerDown(from);
    Frames(1);
    steps = std::max<int64_t>(1, steps);
    for (int64_t i = 1; i <= steps && !stopped_; ++i) {
        // Positions are computed from the start, not added up, so rounding does not build up: 4
        // steps of a delta of 100 go to 25, 50, 75 and 100.
        PointerMove(from + delta * (static_cast<float>(i) / steps));
        Frames(1);
    }
    PointerUp(from + delta);
    Frames(1);
}

// --- Queries ---

std::optional<std::string> PlayDriver::Query(const std::vector<std::string>& w, size_t& at,
                                             std::string& error) {
    if (at >= w.size()) {
        error = "missing query";
        return std::nullopt;
    }
    Engine& e = session_->GetEngine();
    // at moves past the words the query uses, so the caller knows where the operator or the end of
    // the line must be.
    const std::string& q = w[at++];
    auto argument = [&]() -> const std::string* {
        if (at >= w.size()) {
            error = q + " needs a name";
            return nullptr;
        }
        return &w[at++];
    };
    if (q == "pref") {
        const std::string* key = argument();
        if (!key) return std::nullopt;
        return e.Module<Prefs>().ValueText(*key).value_or("<missing>");
    }
    // The active object named by the next word, or null with the error set.
    auto activeObject = [&]() -> GameObject* {
        const std::string* name = argument();
        if (!name) return nullptr;
        GameObject* o = e.Find(*name);
        if (!o) error = "no active object " + *name;
        return o;
    };
    if (q == "text") {
        GameObject* o = activeObject();
        if (!o) return std::nullopt;
        if (auto* field = o->GetComponent<InputField>()) return field->GetText();
        if (auto* text = o->GetComponentInChildren<Text>()) return text->text;
        error = o->Name() + " shows no text";
        return std::nullopt;
    }
    if (q == "state") {
        GameObject* o = activeObject();
        if (!o) return std::nullopt;
        Animator* a = AnimatorOnOrBelow(*o);
        if (!a) {
            error = o->Name() + " has no animator";
            return std::nullopt;
        }
        return a->GetCurrentStateInfo(0).name;
    }
    if (q == "active") {
        const std::string* name = argument();
        if (!name) return std::nullopt;
        GameObject* o = FindIncludingInactive(e, *name);
        if (!o) {
            error = "no object " + *name;
            return std::nullopt;
        }
        return o->ActiveInHierarchy() ? "true" : "false";
    }
    if (q == "count") {
        const std::string* name = argument();
        if (!name) return std::nullopt;
        return std::to_string(CountNamed(e, *name));
    }
    if (q == "focused") {
        const KeyboardFocus* focus = e.GetModule<KeyboardFocus>();
        // With no focus module or no visible ring the answer is empty text, not an error, so a
        // script can expect it.
        return focus && focus->RingShown() ? focus->Focused()->Name() : std::string();
    }
    if (q == "ad")
        return DescribeAds(e.Module<Ads>(), at < w.size() && w[at] == "banner" ? w[at++] : "");
    if (q == "scene") return e.ActiveScene() ? e.ActiveScene()->Name() : std::string();
    if (q == "hint") return e.Module<Observables>().Read("hint").value_or("");
    if (q == "uri") return e.Module<Services>().Uri().LastUri();
    if (q == "sound") {
        auto last = e.Module<AudioSystem>().LastPlayed();
        return last ? last->clip : std::string();
    }
    if (q == "frame_ms") {
        const std::string* which = argument();
        if (!which) return std::nullopt;
        if (*which == "last") return fmt::format("{:.3f}", stats_.Last().frameMs);
        if (*which == "worst") return fmt::format("{:.3f}", stats_.WorstFrameMs());
        error = "frame_ms last|worst, not " + *which;
        return std::nullopt;
    }
    if (q == "background")
        return std::to_string(e.Module<Services>().Lifecycle().BackgroundCount());
    if (q == "notifications") return std::to_string(e.Module<Notifications>().Scheduled().size());
    if (q == "notification") {  // the Nth pending one from 1, soonest first
        const std::string* n = argument();
        if (!n) return std::nullopt;
        // A word that is no number becomes 0, which PendingText refuses, so it ends in the same
        // error as a number past the end.
        auto text = e.Module<Notifications>().PendingText(ParseNumber<size_t>(*n).value_or(0));
        if (!text) error = "no pending notification " + *n;
        return text;
    }
    // Comes last, so a built-in query name wins over an observable of the same name.
    if (auto v = e.Module<Observables>().Read(q)) return v;
    error = "unknown query " + q;
    return std::nullopt;
}

// --- Commands ---

std::optional<PlayDriver::Failure> PlayDriver::Execute(const ScriptLine& line) {
    const auto& w = line.words;
    const std::string& cmd = w[0];
    auto cannot = [](std::string message) { return Failure{CANNOT_RUN, std::move(message)}; };
    auto needs = [&](size_t n) { return w.size() == n; };
    std::string error;

    if (cmd == "frames" || cmd == "wait") {
        if (!needs(2)) return cannot(cmd + " takes one number");
        if (cmd == "frames") {
            auto n = ParseNumber<int64_t>(w[1]);
            if (!n || *n < 0 || *n > MAX_FRAMES)
                return cannot("bad frame count " + w[1] + " (0 to thirty days of frames)");
            Frames(*n);
        } else {
            auto n = FramesFor(w[1]);
            if (!n) return cannot("bad seconds " + w[1] + " (0 to thirty days)");
            Frames(*n);
        }
        return std::nullopt;
    }
    if (cmd == "press" || cmd == "tap") {
        if (!needs(2)) return cannot(cmd + " takes one name");
        auto p = cmd == "press" ? ButtonPoint(w[1], error) : ColliderPoint(w[1], error);
        if (!p) return cannot(error);
        // Down and up go into separate frames, so the game sees the finger pressed for one frame
        // before it is lifted.
        PointerDown(*p);
        Frames(1);
        PointerUp(*p);
        Frames(1);
        return std::nullopt;
    }
    if (cmd == "hold" || cmd == "drag") {
        bool drag = cmd == "drag";
        if (!needs(drag ? 5 : 3)) return cannot(drag ? "drag NAME DX DY S" : "hold NAME S");
        auto p = TargetPoint(w[1], error);
        if (!p) return cannot(error);
        auto steps = FramesFor(w.back());
        // hold shares the drag path with a delta of 0, so the finger stays in place while the
        // frames pass.
        std::optional<float> dx = drag ? ParseFinite<float>(w[2]) : 0.0f;
        std::optional<float> dy = drag ? ParseFinite<float>(w[3]) : 0.0f;
        if (!steps || !dx || !dy) return cannot("bad number in " + cmd);
        // Converting both the point and the origin and subtracting cancels the canvas offset,
        // leaving just the scaled distance.
        Vec2 delta = ReferenceToScreen({*dx, *dy}) - ReferenceToScreen({0, 0});
        Gesture(*p, delta, *steps);
        return std::nullopt;
    }
    if (cmd == "drop") {
        const bool held = needs(5) && w[4] == "held";
        if (!needs(4) && !held) return cannot("drop NAME TARGET S [held]");
        auto from = ElementPoint(w[1], error);
        // The target is looked up only when the first name was found, so error speaks of the first
        // one that failed.
        auto to = from ? ElementPoint(w[2], error) : std::nullopt;
        auto steps = FramesFor(w[3]);
        if (!from || !to) return cannot(error);
        if (!steps) return cannot("bad seconds in drop");
        if (!DropOnto(w[1], *from, *to, *steps, held, error)) return cannot(error);
        return std::nullopt;
    }
    if (cmd == "release") {
        Input& input = session_->GetEngine().Module<Input>();
        if (!needs(1) || !input.PointerHeld()) return cannot("release: no finger is down");
        // Lifted where the finger is now, so the release adds no movement.
        PointerUp(input.PointerPosition());
        Frames(1);
        return std::nullopt;
    }
    if (cmd == "pointer") {
        if (!needs(4)) return cannot("pointer down|move|up X Y");
        auto x = ParseFinite<float>(w[2]), y = ParseFinite<float>(w[3]);
        if (!x || !y) return cannot("bad pointer position");
        // No frame runs in this command, so the script decides how many pass between two pointer
        // events.
        Vec2 p = ReferenceToScreen({*x, *y});
        if (w[1] == "down")
            PointerDown(p);
        else if (w[1] == "move")
            PointerMove(p);
        else if (w[1] == "up")
            PointerUp(p);
        else
            return cannot("pointer down|move|up, not " + w[1]);
        return std::nullopt;
    }
    if (cmd == "swipe") {
        if (!needs(2) || (w[1] != "left" && w[1] != "right")) return cannot("swipe left|right");
        float dir = w[1] == "left" ? -1.0f : 1.0f;
        // Left starts at x 840 and ends at 240, right goes from 240 to 840, both at y 960 in
        // reference units and over 0.15 seconds.
        Vec2 from = ReferenceToScreen({540 - dir * 300, 960});
        Vec2 delta = ReferenceToScreen({600 * dir, 0}) - ReferenceToScreen({0, 0});
        Gesture(from, delta, std::lround(0.15f / FRAME));
        return std::nullopt;
    }
    if (cmd == "key") {
        static constexpr std::pair<std::string_view, KeyCode> KEYS[] = {
            {"back", KeyCode::Back},    {"escape", KeyCode::Back},
            {"tab", KeyCode::Tab},      {"shift-tab", KeyCode::BackTab},
            {"left", KeyCode::Left},    {"right", KeyCode::Right},
            {"up", KeyCode::Up},        {"down", KeyCode::Down},
            {"enter", KeyCode::Return}, {"space", KeyCode::Space},
            {"delete", KeyCode::Delete}};
        // `key NAME S` holds the key down for S seconds.
        const auto* key = w.size() == 2 || w.size() == 3
                              ? std::find_if(std::begin(KEYS), std::end(KEYS),
                                             [&](const auto& k) { return k.first == w[1]; })
                              : std::end(KEYS);
        // std::end(KEYS) stands for an unknown name and a wrong word count alike, so one check
        // reports both.
        if (key == std::end(KEYS))
            return cannot(
                "key back|escape|tab|shift-tab|left|right|up|down|enter|space|delete [S]");
        Input& input = session_->GetEngine().Module<Input>();
        if (w.size() == 2) {
            input.QueueKey(key->second);
            Frames(1);
            return std::nullopt;
        }
        auto held = FramesFor(w[2]);
        if (!held) return cannot("bad seconds " + w[2]);
        input.QueueKeyHold(key->second);
        // At least one frame runs between press and release, even for 0 seconds.
        Frames(std::max<int64_t>(1, *held));
        input.QueueKeyRelease(key->second);
        Frames(1);
        return std::nullopt;
    }
    if (cmd == "focus") {
        if (!needs(2) || (w[1] != "lost" && w[1] != "gained")) return cannot("focus lost|gained");
        session_->GetEngine().SendApplicationFocus(w[1] == "gained");
        return std::nullopt;
    }
    if (cmd == "away" || cmd == "clock") {
        if (!needs(2)) return cannot(cmd + " takes seconds");
        auto s = ParseSignedSeconds(w[1]);
        if (!s || (cmd == "away" && *s < 0)) return cannot("bad seconds " + w[1]);
        // For away, focus is lost before the clock moves and regained after, so the jump falls
        // between the two focus events; clock moves the time with the focus unchanged. No frame
        // runs here in either case.
        if (cmd == "away") session_->GetEngine().SendApplicationFocus(false);
        session_->GetEngine().Module<Runtime>().MoveClock(*s);
        // The shift adds up in options_, which the next session is built from: 60 and then -20
        // leave 40. With a fixed wall clock EndSession saves the time itself, so adding here would
        // count the move twice.
        if (!options_.wallClock) options_.clockShiftSeconds += *s;
        if (cmd == "away") session_->GetEngine().SendApplicationFocus(true);
        return std::nullopt;
    }
    if (cmd == "restart" || cmd == "kill") {
        if (!needs(1)) return cannot(cmd + " takes nothing");
        // Must come before StartSession, which builds the new session from the clock that
        // EndSession stores in options_.
        EndSession(cmd == "kill");
        StartSession();
        return std::nullopt;
    }
    if (cmd == "set") {
        if (!needs(4)) return cannot("set KEY int|float|string VALUE");
        Prefs& prefs = session_->GetEngine().Module<Prefs>();
        if (w[2] == "int") {
            auto v = ParseNumber<int>(w[3]);
            if (!v) return cannot("bad int " + w[3]);
            prefs.SetInt(w[1], *v);
        } else if (w[2] == "float") {
            auto v = ParseNumber<float>(w[3]);
            if (!v) return cannot("bad float " + w[3]);
            prefs.SetFloat(w[1], *v);
        } else if (w[2] == "string") {
            prefs.SetString(w[1], w[3]);
        } else {
            return cannot("set type must be int, float or string");
        }
        // Saved at once, so the value does not depend on how the session ends.
        if (!prefs.Save()) return cannot("the store could not save");
        return std::nullopt;
    }
    if (cmd == "seed") {
        auto n = needs(2) ? ParseNumber<uint32_t>(w[1]) : std::nullopt;
        if (!n) return cannot("seed N");
        // Stored for sessions started later, then applied to the running one.
        options_.seed = *n;
        session_->GetEngine().Module<Runtime>().random.Seed(*n);
        return std::nullopt;
    }
    if (cmd == "ads") {
        error = RunAdsCommand(session_->GetEngine().Module<Ads>(), w);
        return error.empty() ? std::nullopt : std::optional(cannot(error));
    }
    if (cmd == "web") {
        if (!needs(3)) return cannot("web URL FILE");
        // Relative to the script's own folder, not the working directory; an absolute path
        // replaces the folder.
        std::ifstream in(scriptFolder_ / w[2], std::ios::binary);
        if (!in.is_open()) return cannot("cannot read " + w[2]);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Kept for StartSession, which installs it again after a restart or kill.
        webAnswers_.emplace_back(w[1], body);
        AnswerWeb(w[1], body);
        return std::nullopt;
    }
    // Taken before the query fallback below, because Query accepts only last and worst after
    // frame_ms.
    if (cmd == "frame_ms" && w.size() == 2 && w[1] == "reset") {
        stats_.ResetWorst();
        return std::nullopt;
    }
    if (cmd == "screenshot") {
        if (!needs(2)) return cannot("screenshot FILE");
        if (!screenshotter_) return cannot("this build has no renderer for screenshots");
        if (!screenshotter_(session_->GetEngine(), w[1], error)) return cannot(error);
        return std::nullopt;
    }
    if (cmd == "expect") {
        size_t at = 1;
        auto actual = Query(w, at, error);
        if (!actual) return cannot(error);
        // Exactly an operator and a value must remain. For "expect text Score == 5", Query starts
        // at 1 and stops at 3, and 3 + 2 matches the 5 words.
        if (at + 2 != w.size()) return cannot("expect QUERY OP VALUE");
        auto held = CompareValues(*actual, w[at], w[at + 1]);
        // An empty result means the comparison itself was impossible, which differs from a false
        // one: it ends with CANNOT_RUN, not EXPECT_FAILED.
        if (!held) return cannot("cannot compare with " + w[at] + " here");
        if (!*held)
            return Failure{EXPECT_FAILED,
                           "expected " + w[at] + " " + w[at + 1] + ", got " + *actual};
        return std::nullopt;
    }
    // What is no command is tried as a query and printed, e.g. "text Score = 5".
    size_t at = 0;
    if (auto value = Query(w, at, error)) {
        if (at != w.size()) return cannot("extra words after the query");
        std::string shown;
        for (size_t i = 0; i < at; ++i) shown += (i ? " " : "") + w[i];
        // Flushed at once: a tool reading the run line by line sees each answer as it comes.
        out_ << shown << " = " << *value << std::endl;
        return std::nullopt;
    }
    // A first word that is neither command nor query is reported as an unknown command; a known
    // query that failed keeps its own message.
    return cannot(error.rfind("unknown query", 0) == 0 ? "unknown command " + cmd : error);
}

}  // namespace mb
