// A value made on the first ask for its key and kept until exit, safe to ask for from any
// thread: for what a process must do once, such as loading a library when it is first needed.
#pragma once

#include <map>
#include <mutex>
#include <string>

namespace mb {

// `make(key)` runs once per key (under a lock, so a second asker waits for the first); a made
// value is never replaced, so a failure it records is not tried again.
template <class Value, class Make>
const Value& OncePerKey(const std::string& key, Make make) {
    static std::mutex mutex;
    static std::map<std::string, Value, std::less<>> made;
    std::lock_guard lock(mutex);
    auto it = made.find(key);
    if (it == made.end()) it = made.emplace(key, make(key)).first;
    return it->second;
}

}  // namespace mb
