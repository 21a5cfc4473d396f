// Weak handles to engine objects that may be destroyed.
// Every object and component takes a slot in one registry; a handle holds the slot index and the
// generation it saw, so asking it after the target died gives nullptr instead of a dangling
// pointer.
#pragma once

#include <cstdint>
#include <vector>

namespace mb {

class Object;

struct HandleId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    constexpr bool operator==(const HandleId&) const = default;
};

class ObjectRegistry {
  public:
    static HandleId Register(Object* object);
    static void Unregister(HandleId id);
    // Inline: a frame resolves hundreds of handles.
    static Object* Resolve(HandleId id) {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

  private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    // Slot 0 stays empty (taken by the first Register), so a zero handle never resolves.
    static inline std::vector<Slot> slots_;
    static inline std::vector<uint32_t> freeSlots_;
};

// Base of everything a handle can point at.
class Object {
  public:
    Object() : id_(ObjectRegistry::Register(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { ObjectRegistry::Unregister(id_); }
    HandleId Id() const { return id_; }

  private:
    HandleId id_;
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(T* target) : id_(target ? target->Id() : HandleId{}) {}
    T* Get() const { return static_cast<T*>(ObjectRegistry::Resolve(id_)); }
    bool Alive() const { return Get() != nullptr; }
    explicit operator bool() const { return Alive(); }
    T* operator->() const { return Get(); }
    HandleId Id() const { return id_; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }

  private:
    HandleId id_;
};

}  // namespace mb
