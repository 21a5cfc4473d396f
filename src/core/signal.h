// A list of listeners that one owner tells about a change. Listeners are called in the order they
// connected; one connected while the signal is being sent first hears the next change.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace mb {

template <class... Args>
class Signal {
  public:
    using Listener = std::function<void(Args...)>;

    void Connect(Listener listener) { listeners_.push_back(std::move(listener)); }

    void Emit(Args... args) const {
        // A copy, so a listener may connect another without moving the one that runs.
        const std::vector<Listener> listeners = listeners_;
        for (const Listener& listener : listeners) listener(args...);
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace mb
