// A list of listeners that one owner tells about a change. Listeners are called in the order they
// connected; one connected while the signal is being sent first hears the next change.
#pragma once

#include <functional>
#include <utility>
#include <deque>

namespace mb {

template <class... Args>
class Signal {
  public:
    using Listener = std::function<void(Args...)>;

    void Connect(Listener listener) { listeners_.push_back(std::move(listener)); }

    void Emit(Args... args) const {
        // A deque keeps its elements in place as it grows, so a listener may connect another.
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i) listeners_[i](args...);
    }

  private:
    std::deque<Listener> listeners_;
};

}  // namespace mb
