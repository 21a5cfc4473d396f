/*
 * Screens links before they reach the system and starts the program that opens them. OpenUri runs
 * each URI through CheckUri, counts and logs a refusal, and otherwise records the checked form and
 * passes it to the backend's Launch. The desktop backend spawns a child per URI and remembers its
 * pid until Poll has reaped it, so Poll must keep being called. Services starts out with
 * implementations that only keep records.
 */
#include "platform/engine/services.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// With noopener the opened page gets no window.opener reference back to the game's page.
EM_JS(void, OpenInBrowser, (const char* uri),
      { window.open(UTF8ToString(uri), "_blank", "noopener"); });
#endif

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/engine/log.h"

extern char** environ;

namespace mb {

namespace {

// --- URI check ---

bool IsSchemeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Characters a shell would expand, redirect, chain or quote with. None of the game's links
// needs them, and refusing them keeps the URI harmless to any helper script further down.
constexpr std::string_view SHELL_CHARS = "`$;|&<>\\'(){}[]*!^";

// A short, printable form for the log: a refused URI may come from outside input.
std::string ForLog(std::string_view uri) {
    std::string out;
    for (char c : uri.substr(0, 80)) {
        unsigned char u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u >= 0x7f) ? '?' : c;
    }
    if (uri.size() > 80) out += "...";
    return out;
}

std::optional<std::string> Refuse(std::string* reason, const char* why) {
    if (reason) *reason = why;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckUri(std::string_view uri, std::string* reason) {
    if (uri.empty()) return Refuse(reason, "empty");
    if (uri.size() > UriOpener::MAX_URI_LENGTH) return Refuse(reason, "too long");
    size_t colon = uri.find(':');
    if (colon == std::string_view::npos || colon == 0) return Refuse(reason, "no scheme");
    std::string_view schemeText = uri.substr(0, colon);
    if (!std::all_of(schemeText.begin(), schemeText.end(), IsSchemeChar))
        return Refuse(reason, "bad scheme");
    const std::string scheme = Lower(schemeText);
    const bool web = scheme == "http" || scheme == "https";
    const bool store = scheme == "market" || scheme == "amzn" || scheme == "appmarket";
    if (!web && !store) return Refuse(reason, "scheme not allowed");
    std::string_view rest = uri.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return Refuse(reason, "no \"//\" after the scheme");
    if (web) {
        std::string_view host = rest.substr(2);
        host = host.substr(0, host.find_first_of("/?#"));
        if (host.empty()) return Refuse(reason, "no host");
    }
    std::string out;
    // Each encoded quote adds two bytes, so the spare 8 cover four quotes without a reallocation.
    out.reserve(uri.size() + 8);
    for (char c : uri) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return Refuse(reason, "space, control or non-ASCII character");
        if (SHELL_CHARS.find(c) != std::string_view::npos)
            return Refuse(reason, "shell metacharacter");
        if (c == '"')
            out += "%22";
        else
            out += c;
    }
    return out;
}

// --- UriOpener ---

const std::string UriOpener::EMPTY;

bool UriOpener::OpenUri(std::string_view uri) {
    std::string reason;
    std::optional<std::string> checked = CheckUri(uri, &reason);
    if (!checked) {
        ++refused_;
        Log("URI refused ({}): {}", reason, ForLog(uri));
        return false;
    }
    // Recorded before the launch, so a URI whose program fails to start still counts as accepted.
    opened_.push_back(*checked);
    return Launch(*checked);
}

// One last sweep that does not wait: children still running are left to themselves.
DesktopUriOpener::~DesktopUriOpener() {
    Poll();
}

void DesktopUriOpener::Poll() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        // WNOHANG returns 0 for a child still running, which stays listed; ECHILD means there is
        // nothing left to reap for that pid, so it is dropped too.
        pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

bool DesktopUriOpener::Launch(const std::string& uri) {
#ifdef __EMSCRIPTEN__
    // In a page the browser opens it, in a tab of its own; the URI was checked above.
    OpenInBrowser(uri.c_str());
    return true;
#endif
    Poll();
    // posix_spawn takes non-const argv; the strings outlive the call.
    std::string program = program_;
    std::string argument = uri;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error comes back as the return value, not in errno. Success says only that the child was
    // started; its exit status is not looked at.
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log("URI not opened: {} failed to start ({})", program_, std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
}

// --- Services ---

Services::Services()
    : uri_(std::make_unique<HeadlessUriOpener>()),
      lifecycle_(std::make_unique<AppLifecycle>()),
      vibration_(std::make_unique<Vibration>()),
      sleep_(std::make_unique<ScreenSleep>()) {}

}  // namespace mb
