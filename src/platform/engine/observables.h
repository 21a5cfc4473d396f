// Named values the game publishes for tools that watch it (the play-script driver's queries such
// as the visible hint). A component registers a reader while it is enabled and removes it after.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"

namespace mb {

class Observables : public EngineModule {
  public:
    using Reader = std::function<std::string()>;
    void Publish(std::string name, Reader reader) { readers_[std::move(name)] = std::move(reader); }
    void Withdraw(std::string_view name) {
        if (auto it = readers_.find(name); it != readers_.end()) readers_.erase(it);
    }
    // The current value, or nullopt when nothing publishes that name.
    std::optional<std::string> Read(std::string_view name) const {
        auto it = readers_.find(name);
        if (it == readers_.end()) return std::nullopt;
        return it->second();
    }

  private:
    std::map<std::string, Reader, std::less<>> readers_;
};

}  // namespace mb
