/*
 * Turns the program's arguments into a CommandLine, refusing what it does not know.
 * ParseCommandLine walks the words from left to right, fetches an option's value through a small
 * lambda that moves the index on, and checks formats on the spot; the rule that spans two options
 * comes after the loop. On failure it returns false with the reason in error, and out may hold the
 * options read so far.
 */
#include "platform/runner/command_line.h"

#include <charconv>

namespace mb {

namespace {
bool ParseSize(std::string_view s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    // from_chars stops at the first character that is no digit, so both end pointers are compared:
    // "540x960" passes, while "540x960px" leaves the second pointer short and fails. Each side
    // must lie in 64 to 8192. w and h can be overwritten even when the result is false.
    auto a = std::from_chars(s.data(), s.data() + x, w);
    auto b = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
    return a.ec == std::errc() && a.ptr == s.data() + x && b.ec == std::errc() &&
           b.ptr == s.data() + s.size() && w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}
}  // namespace

#ifndef MEADOWBY_VERSION
// Used when the build defines no version.
#define MEADOWBY_VERSION "unknown"
#endif

const char* Version() {
    return MEADOWBY_VERSION;
}

bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return nullptr;
            }
            // The index moves past the value here, so the loop does not read it as an option of
            // its own.
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--script") {
            const char* v = value();
            if (!v) return false;
            out.script = v;
        } else if (a == "--data-dir") {
            const char* v = value();
            if (!v) return false;
            out.dataDir = v;
        } else if (a == "--now") {
            const char* v = value();
            if (!v) return false;
            out.now = ParseDateText(v);
            if (!out.now) {
                error = "--now wants \"yyyy-MM-dd HH:mm:ss\"";
                return false;
            }
        } else if (a == "--size") {
            const char* v = value();
            if (!v) return false;
            if (!ParseSize(v, out.width, out.height)) {
                error = "--size wants WxH, e.g. 540x960";
                return false;
            }
        } else if (a == "--store") {
            const char* v = value();
            if (!v) return false;
            out.store = v;
            if (out.store != "default" && out.store != "amazon" && out.store != "huawei") {
                error = "--store is default, amazon or huawei";
                return false;
            }
        } else if (a == "--config") {
            const char* v = value();
            if (!v) return false;
            out.configFile = v;
        } else if (a == "--scene") {
            const char* v = value();
            if (!v) return false;
            out.scene = v;
        } else if (a == "--stats") {
            out.stats.overlay = true;
            // The file is optional: a next word that is not an option names it.
            if (i + 1 < argc && std::string_view(argv[i + 1]).rfind("--", 0) != 0)
                out.stats.csvFile = argv[++i];
        } else {
            error = "unknown option " + std::string(a);
            return false;
        }
    }
    // Help and version need no script, so this return comes before the headless check; an unknown
    // option elsewhere on the line has still failed by now.
    if (out.help || out.version) return true;
    if (out.headless && out.script.empty()) {
        error = "--headless needs --script FILE";
        return false;
    }
    return true;
}

}  // namespace mb
