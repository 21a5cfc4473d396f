// A scratch folder and a log capture for the platform service tests.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace mb::test {

// Owns a folder that is deleted with its contents on destruction; a copy would delete it twice,
// hence no copying.
class TempDir {
  public:
    TempDir() {
        static int counter = 0;
        // The process id keeps parallel test processes apart, the counter keeps objects within one
        // process apart.
        path_ = std::filesystem::temp_directory_path() /
                ("mb-services-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which would end the program in
        // a destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path Write(const std::string& name, const std::string& content) const {
        std::filesystem::path p = path_ / name;
        // Truncates, so a name can be reused, and closes the file before the path is returned.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << content;
        return p;
    }

  private:
    std::filesystem::path path_;
};

// Takes over the log sink for its lifetime and then restores the previous one, so nested captures
// must end in reverse order. The sink holds this, so the object must not be copied.
class LogCapture {
  public:
    LogCapture() {
        previous_ = SetLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { SetLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(const std::string& part) const {
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    void Clear() { lines_.clear(); }

  private:
    LogSink previous_;
    std::vector<std::string> lines_;
};

}  // namespace mb::test
