// What the scene benchmarks share: a data folder of their own and a headless session on it at a
// fixed morning, so runs compare.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/runner/game_session.h"

namespace mb {

// Emptied when made and removed when done. Declare it before the session that uses it, so the
// session has closed its store by the time the folder goes.
struct BenchDataDir {
    std::filesystem::path path;
    explicit BenchDataDir(std::string_view name)
        : path(std::filesystem::temp_directory_path() / name) {
        std::filesystem::remove_all(path);
    }
    ~BenchDataDir() { std::filesystem::remove_all(path); }
    BenchDataDir(const BenchDataDir&) = delete;
    BenchDataDir& operator=(const BenchDataDir&) = delete;
};

inline SessionOptions BenchOptions(const BenchDataDir& dir) {
    SessionOptions options;
    options.dataDir = dir.path;
    options.wallClock = *DateTime::FromParts(2026, 5, 4, 10, 0, 0);
    return options;
}

}  // namespace mb
