/*
 * Keeps the object tree, its world transforms and the activation hooks in step. Parents, or the
 * scene for roots, own objects through unique pointers, and a null parent_ marks a root. World
 * matrices are computed on demand and cached behind a dirty flag that setters push down the tree.
 * Changes of effective activity flow down to components as Awake, OnEnable and OnDisable, but only
 * while the engine reports ActivationLive().
 */
#include "platform/engine/object.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace mb {

namespace {
// One counter serves the whole process, and the first serial is 1.
uint64_t NextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}
}  // namespace

// --- Transform ---

std::vector<std::unique_ptr<GameObject>>& Transform::Siblings() const {
    // Roots live in their scene; everything else in its parent.
    return owner_.parent_ ? owner_.parent_->children_ : owner_.scene_->roots_;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    localRotation_ = q;
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::MarkDirty() {
    // A dirty transform's descendants are all dirty already: their world matrices were computed
    // through this one.
    if (dirty_) return;
    dirty_ = true;
    ++version_;
    for (auto& child : owner_.children_) child->transform_.MarkDirty();
}

// Asking the parent first cleans every dirty ancestor, so a clean transform has only clean
// ancestors. MarkDirty's early return depends on that. The reference is to the cache, whose
// contents change when the matrix is next recomputed.
const Mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
        world_ = owner_.parent_ ? owner_.parent_->transform_.LocalToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

uint64_t Transform::Version() const {
    return version_;
}

Vec3 Transform::Position() const {
    const Mat4& m = LocalToWorld();
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

// Multiplies the quaternions up the chain instead of reading the matrix, so scale cannot disturb
// the result.
Quat Transform::Rotation() const {
    return owner_.parent_ ? owner_.parent_->transform_.Rotation() * localRotation_ : localRotation_;
}

// Multiplies scales axis by axis and ignores rotations between levels, so it is approximate for a
// rotated child under an unevenly scaled parent.
Vec3 Transform::LossyScale() const {
    return owner_.parent_ ? Scale(owner_.parent_->transform_.LossyScale(), localScale_)
                          : localScale_;
}

// The stored position is relative to the parent: under an unrotated parent at x 10 with scale 2,
// world x 14 is stored as 2.
void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(owner_.parent_ ? owner_.parent_->transform_.InverseTransformPoint(world)
                                    : world);
}

// World rotation is parent times local, so local is the parent's inverse times world. Normalizing
// stops rounding errors from building up.
void Transform::SetRotation(Quat world) {
    SetLocalRotation(owner_.parent_
                         ? (owner_.parent_->transform_.Rotation().Inverse() * world).Normalized()
                         : world);
}

Transform* Transform::Parent() const {
    return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}

size_t Transform::ChildCount() const {
    return owner_.children_.size();
}

Transform* Transform::Child(size_t index) const {
    return index < owner_.children_.size() ? &owner_.children_[index]->transform_ : nullptr;
}

// An empty path returns this transform. Among children of the same name the first wins, with no
// backtracking: if the first "Arm" has no "Hand", "Arm/Hand" gives null even when a second "Arm"
// has one.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& child : at->owner_.children_)
            if (child->name_ == part) {
                next = &child->transform_;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

void Transform::SetParent(Transform* parent, bool keepWorldPosition) {
    GameObject& self = owner_;
    GameObject* newParent = parent ? &parent->owner_ : nullptr;
    if (newParent == self.parent_) return;
    // Climbs from the new parent to its root; meeting this object there means the new parent is
    // its descendant or itself.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == &self) return;  // would make a cycle
    // Pose and activity must be read before relinking, since all three depend on the old
    // ancestors.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    bool wasActive = self.ActiveInHierarchy();

    // Siblings() follows parent_, so the old list has to be fetched before parent_ changes.
    auto& from = Siblings();
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &self; });
    // Ownership is taken out before the erase; erasing a slot that still owned the object would
    // destroy it.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    self.parent_ = newParent;
    if (newParent) {
        self.scene_ = newParent->scene_;
        newParent->children_.push_back(std::move(owned));
    } else {
        self.scene_->roots_.push_back(std::move(owned));
    }
    dirty_ = false;  // force the walk below to reach every descendant
    MarkDirty();
    // Only position and rotation are kept. The local scale stays as it was, so the world size can
    // change under a scaled parent.
    if (keepWorldPosition) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    // Hooks run last, so they see the new parent and the final pose.
    bool nowActive = self.ActiveInHierarchy();
    if (wasActive != nowActive && self.engine_.ActivationLive())
        self.PropagateActivation(nowActive);
}

int Transform::SiblingIndex() const {
    auto& list = Siblings();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &owner_) return static_cast<int>(i);
    return -1;
}

// The index is the final place, counted after removal: moving A to 2 in A B C D gives B C A D.
// Out-of-range values are clamped, which SetAsLastSibling relies on when it passes the list size.
void Transform::SetSiblingIndex(int index) {
    auto& list = Siblings();
    int from = SiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from < 0 || from == to) return;
    auto owned = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(owned));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()));
}

// --- Component ---

Component::~Component() {
    // A component that was never attached has no object and so no engine to ask.
    if (object_) object_->engine_.Routines().StopAllOf(this);
}

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}
Engine& Component::GetEngine() const {
    return object_->GetEngine();
}
const std::string& Component::Name() const {
    return object_->Name();
}

// True from just before OnEnable until just before OnDisable, so it is already true inside
// OnEnable but false inside Awake and OnDisable.
bool Component::IsActiveAndEnabled() const {
    return enableCalled_ && !destroyed_;
}

// The flag is stored even while the object is inactive; ActivateComponent reads it when the object
// becomes active.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (destroyed_ || !object_->ActiveInHierarchy() || !object_->engine_.ActivationLive()) return;
    if (enabled)
        object_->ActivateComponent(*this);
    else
        object_->DeactivateComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetEngine().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetEngine().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    GetEngine().Routines().StopAllOf(this);
}

// --- GameObject ---

GameObject::GameObject(Engine& engine, Scene* scene, std::string name)
    : engine_(engine),
      scene_(scene),
      name_(std::move(name)),
      serial_(NextSerial()),
      transform_(*this) {}

// Members are destroyed in reverse order, components before children, while engine_ is still
// usable by the components' destructors.
GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

// Compares effective activity, so under an inactive parent only the flag changes and no hook runs.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive && engine_.ActivationLive()) PropagateActivation(nowActive);
}

GameObject& GameObject::CreateChild(std::string name) {
    auto child = std::make_unique<GameObject>(engine_, scene_, std::move(name));
    child->parent_ = this;
    GameObject& ref = *child;
    children_.push_back(std::move(child));
    return ref;
}

// The back pointer is set before any hook can use it. On an active object Awake and OnEnable run
// in here, so fields a caller sets on AddComponent's result come after them.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    engine_.RegisterComponent(c);
    if (ActiveInHierarchy() && engine_.ActivationLive()) ActivateComponent(c);
}

// Awake runs once, even for a disabled component. Both flags are set before their hooks, so a hook
// that re-enters this method does not run twice.
void GameObject::ActivateComponent(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have switched things off again.
    if (c.enabled_ && !c.enableCalled_ && !c.destroyed_ && ActiveInHierarchy()) {
        c.enableCalled_ = true;
        c.OnEnable();
    }
}

void GameObject::DeactivateComponent(Component& c) {
    if (!c.enableCalled_) return;
    // Cleared before the hook so that a nested call cannot run OnDisable again.
    c.enableCalled_ = false;
    c.OnDisable();
}

void GameObject::PropagateActivation(bool nowActive) {
    Handle<GameObject> self(this);
    if (!nowActive) engine_.Routines().StopAllOfObject(Id());
    // Hooks may add or remove components and children: walk by index and re-check.
    for (size_t i = 0; i < components_.size() && self.Alive(); ++i) {
        if (nowActive)
            ActivateComponent(*components_[i]);
        else
            DeactivateComponent(*components_[i]);
    }
    for (size_t i = 0; i < children_.size() && self.Alive(); ++i) {
        GameObject& child = *children_[i];
        // A child switched off itself was inactive before and after, so its subtree is skipped.
        // The second test skips a child whose state no longer matches because a hook changed it.
        if (child.activeSelf_ && child.ActiveInHierarchy() == nowActive)
            child.PropagateActivation(nowActive);
    }
}

}  // namespace mb
