/*
 * Hands out registry slots and recycles freed ones, giving each use a new generation so that
 * handles to a former occupant stop resolving.
 */
#include "platform/engine/handle.h"

namespace mb {

HandleId ObjectRegistry::Register(Object* object) {
    if (slots_.empty()) slots_.emplace_back();  // the empty slot 0
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.object = object;
    // A slot last used at generation 4 comes back as 5; overflow skips to 1.
    if (++slot.generation == 0) slot.generation = 1;
    return {index, slot.generation};
}

void ObjectRegistry::Unregister(HandleId id) {
    if (id.index == 0 || id.index >= slots_.size() || slots_[id.index].generation != id.generation)
        return;
    slots_[id.index].object = nullptr;
    freeSlots_.push_back(id.index);
}

}  // namespace mb
