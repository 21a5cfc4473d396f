// Small platform services the game asks the system for: open a URI, move the app to the
// background (or quit), vibrate, keep the screen awake. Each is an interface that records every
// request itself, so the headless run and the play-script driver can ask what the game did; a
// backend only adds the part that talks to the system.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace mb {

// --- URI ---

// The form in which `uri` may be handed to the system, or nullopt (with `reason` filled when
// given) when it must not be. Accepted: http/https with a host, and the store schemes market,
// amzn and appmarket with "://". Refused: other schemes (file:, javascript:, intent:, ...),
// control characters, spaces, non-ASCII bytes, and characters a shell would act on. A double
// quote is percent-encoded rather than refused: the store search link quotes the publisher name,
// and %22 means the same to every store and browser.
std::optional<std::string> CheckUri(std::string_view uri, std::string* reason = nullptr);

class UriOpener {
  public:
    static constexpr size_t MAX_URI_LENGTH = 2048;

    virtual ~UriOpener() = default;

    // Checks the URI and hands it to the system. False when refused (logged) or when the system
    // could not be asked. The game checks no result; tests and the driver read the record.
    bool OpenUri(std::string_view uri);

    // The last URI accepted ("" when none), every accepted one in order, and how many were refused.
    const std::string& LastUri() const { return opened_.empty() ? EMPTY : opened_.back(); }
    const std::vector<std::string>& Opened() const { return opened_; }
    int RefusedCount() const { return refused_; }

    // Once per frame, main thread.
    virtual void Poll() {}

  protected:
    // Receives only URIs that passed CheckUri, in their checked form.
    virtual bool Launch(const std::string& uri) = 0;

  private:
    static const std::string EMPTY;
    std::vector<std::string> opened_;
    int refused_ = 0;
};

// Headless: opens nothing, keeps the record.
class HeadlessUriOpener final : public UriOpener {
  protected:
    bool Launch(const std::string&) override { return true; }
};

// Desktop: runs `xdg-open URI` with posix_spawnp, the URI as one argument and no shell between.
// Finished children are reaped in Poll and on destruction, so none is left a zombie for long.
class DesktopUriOpener final : public UriOpener {
  public:
    explicit DesktopUriOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~DesktopUriOpener() override;
    void Poll() override;

  protected:
    bool Launch(const std::string& uri) override;

  private:
    std::string program_;
    std::vector<pid_t> children_;
};

// --- App lifecycle ---

class AppLifecycle {
  public:
    virtual ~AppLifecycle() = default;
    // Sends the app to the background, as the phone's task switcher would; the game keeps running.
    void MoveToBackground() {
        ++backgroundCount_;
        DoMoveToBackground();
    }
    // Asks the front end to end the run after this frame (with the usual quit event).
    void RequestQuit() {
        quitRequested_ = true;
        DoRequestQuit();
    }
    int BackgroundCount() const { return backgroundCount_; }
    bool QuitRequested() const { return quitRequested_; }

  protected:
    virtual void DoMoveToBackground() {}
    virtual void DoRequestQuit() {}

  private:
    int backgroundCount_ = 0;
    bool quitRequested_ = false;
};

// --- Vibration and screen sleep ---

class Vibration {
  public:
    virtual ~Vibration() = default;
    void Vibrate() {
        ++count_;
        DoVibrate();
    }
    int VibrateCount() const { return count_; }

  protected:
    virtual void DoVibrate() {}

  private:
    int count_ = 0;
};

class ScreenSleep {
  public:
    virtual ~ScreenSleep() = default;
    // True keeps the screen on while the game runs; false lets the system dim and lock it.
    void SetNeverSleep(bool never) {
        neverSleep_ = never;
        ++changes_;
        DoSetNeverSleep(never);
    }
    bool NeverSleep() const { return neverSleep_; }
    int ChangeCount() const { return changes_; }

  protected:
    virtual void DoSetNeverSleep(bool) {}

  private:
    bool neverSleep_ = false;
    int changes_ = 0;
};

// --- Module ---

// The current implementation of each service; headless ones until a backend installs its own.
// Installing a new one starts a fresh record. The safe area is the Screen module's.
class Services : public EngineModule {
  public:
    Services();

    UriOpener& Uri() { return *uri_; }
    AppLifecycle& Lifecycle() { return *lifecycle_; }
    Vibration& Vibrator() { return *vibration_; }
    ScreenSleep& Sleep() { return *sleep_; }

    void Use(std::unique_ptr<UriOpener> opener) { uri_ = std::move(opener); }
    void Use(std::unique_ptr<AppLifecycle> lifecycle) { lifecycle_ = std::move(lifecycle); }
    void Use(std::unique_ptr<Vibration> vibration) { vibration_ = std::move(vibration); }
    void Use(std::unique_ptr<ScreenSleep> sleep) { sleep_ = std::move(sleep); }

    void AfterFrame() override { uri_->Poll(); }

  private:
    std::unique_ptr<UriOpener> uri_;
    std::unique_ptr<AppLifecycle> lifecycle_;
    std::unique_ptr<Vibration> vibration_;
    std::unique_ptr<ScreenSleep> sleep_;
};

}  // namespace mb
