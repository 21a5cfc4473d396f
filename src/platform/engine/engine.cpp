/*
 * Runs the game frame by frame and owns its scenes, modules and templates. RunFrame moves the
 * clock, then calls modules, components and routines in a fixed order; Destroy and the queued
 * scene loads take effect near the end of the frame, outside the component passes. Scenes own
 * their root objects, and objects own their children and components. Hooks may remove the very
 * object being worked on, so the removal code holds a Handle and checks it between steps. Building
 * a scene or template suspends activation until the builder is done.
 */
#include "platform/engine/engine.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace mb {

namespace {
// An inactive object hides its whole subtree. The highest creation serial wins, so of two matches
// with serials 12 and 40 the second is returned. An object marked for destroy is passed over,
// though its children are still searched.
void CollectActive(const GameObject& o, std::string_view name, GameObject*& best) {
    if (!o.ActiveSelf()) return;
    if (o.Name() == name && !o.IsMarkedForDestroy() &&
        (!best || o.CreationSerial() > best->CreationSerial()))
        best = const_cast<GameObject*>(&o);
    for (auto& child : o.Children()) CollectActive(*child, name, best);
}
}  // namespace

// --- Scene ---

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name) {
    roots_.push_back(std::make_unique<GameObject>(engine_, this, std::move(name)));
    return *roots_.back();
}

GameObject* Scene::Find(std::string_view name) const {
    GameObject* best = nullptr;
    for (auto& root : roots_) CollectActive(*root, name, best);
    return best;
}

// --- Engine: set-up ---

Engine::Engine()
    : routines_(&time_, &frameCount_),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1)) {}

Engine::~Engine() {
    // Tear down with the usual OnDisable / OnDestroy calls while modules still exist.
    while (!scenes_.empty()) {
        UnloadScene(*scenes_.back());
        scenes_.pop_back();
    }
    UnloadScene(*persistent_);
}

void Engine::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
    sceneInfos_.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool Engine::HasScene(std::string_view name) const {
    return std::any_of(sceneInfos_.begin(), sceneInfos_.end(),
                       [&](const SceneInfo& i) { return i.name == name; });
}

std::string Engine::SceneNameOf(int buildIndex) const {
    for (auto& i : sceneInfos_)
        if (i.buildIndex == buildIndex) return i.name;
    return {};
}

void Engine::RegisterTemplate(std::string name, TemplateBuilder builder) {
    templates_[std::move(name)] = std::move(builder);
}

bool Engine::HasTemplate(std::string_view name) const {
    return templates_.contains(name);
}

// --- Engine: the frame ---

void Engine::RunFrame(float rawDeltaSeconds) {
    // Negative time counts as zero, and a long stall is cut to MAX_FRAME_TIME, so the game slows
    // down rather than jumping ahead.
    deltaTime_ = std::clamp(rawDeltaSeconds, 0.0f, MAX_FRAME_TIME);
    time_ += deltaTime_;
    ++frameCount_;
    inFrame_ = true;

    ForEachModule([](EngineModule& m) { m.SampleInput(); });
    RunFixedSteps();
    ForEachModule([](EngineModule& m) { m.BeforeUpdate(); });
    StartAndUpdate();
    routines_.ResumeTimed();
    LateUpdate();
    ForEachModule([this](EngineModule& m) { m.AdvanceAnimation(deltaTime_); });
    // End-of-frame routines run after the animation has advanced and before this frame's queued
    // destroys are applied. Destroys come before scene loads, so those already due run against the
    // old scenes.
    routines_.ResumeEndOfFrame();
    ApplyDestroys();
    ApplySceneLoads();
    ForEachModule([](EngineModule& m) { m.AfterFrame(); });
    inFrame_ = false;
    if (renderHook) renderHook();
}

void Engine::ForEachModule(const std::function<void(EngineModule&)>& fn) {
    // By index: a hook may add a module (Module<T>() on first use), which joins at once.
    for (size_t i = 0; i < modules_.size(); ++i) fn(*modules_[i]);
}

void Engine::RunFixedSteps() {
    Scene* scene = ActiveScene();
    float step = scene && scene->fixedTimeStep > 0 ? scene->fixedTimeStep : 0.02f;
    // Time is saved up until it fills whole steps: with a step of 0.02 and a frame of 0.05, two
    // steps run and 0.01 carries over.
    fixedAccumulator_ += deltaTime_;
    // The small tolerance keeps rounding from delaying a step that is due. It can leave the
    // remainder slightly below zero, which is reset after the loop.
    while (fixedAccumulator_ >= step - 1e-6f) {
        fixedAccumulator_ -= step;
        ForEachModule([step](EngineModule& m) { m.FixedStep(step); });
        ForEachLiveComponent([](Component& c) {
            if (!(c.skipSteps_ & Component::SKIP_FIXED_UPDATE)) c.FixedUpdate();
        });
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

// Two passes, so the Start calls made here come before the first Update. A component that appears
// after the first pass has not started and gets no Update until a later frame's Start pass.
void Engine::StartAndUpdate() {
    ForEachLiveComponent([](Component& c) {
        if (!c.started_) {
            c.started_ = true;
            c.Start();
        }
    });
    ForEachLiveComponent([](Component& c) {
        if (c.started_ && !(c.skipSteps_ & Component::SKIP_UPDATE)) c.Update();
    });
}

void Engine::LateUpdate() {
    ForEachLiveComponent([](Component& c) {
        if (c.started_ && !(c.skipSteps_ & Component::SKIP_LATE_UPDATE)) c.LateUpdate();
    });
}

void Engine::SendApplicationFocus(bool hasFocus) {
    hasFocus_ = hasFocus;
    ForEachLiveComponent([hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void Engine::SendApplicationQuit() {
    ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

size_t Engine::ComponentCount() const {
    return std::count_if(components_.begin(), components_.end(),
                         [](const Handle<Component>& h) { return h.Alive(); });
}

void Engine::CompactComponents() {
    std::erase_if(components_, [](const Handle<Component>& h) { return !h.Alive(); });
}

// --- Engine: objects ---

GameObject& Engine::CreateObject(std::string name) {
    Scene* scene = ActiveScene();
    return (scene ? *scene : *persistent_).CreateObject(std::move(name));
}

std::vector<Scene*> Engine::AllScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

GameObject* Engine::Find(std::string_view name) const {
    GameObject* best = nullptr;
    for (Scene* s : AllScenes())
        for (auto& root : s->Roots()) CollectActive(*root, name, best);
    return best;
}

void Engine::Destroy(GameObject& object, float delay) {
    // Marked at once, so Find stops returning it although it lives until ApplyDestroys. With a
    // delay it stays findable: queued at time 10 with a delay of 1.5, it goes in the first frame
    // that reaches 11.5.
    if (delay <= 0) object.markedForDestroy_ = true;
    pendingDestroys_.push_back({Handle<Object>(&object), false, time_ + std::max(0.0f, delay)});
}

void Engine::Destroy(Component& component, float delay) {
    pendingDestroys_.push_back({Handle<Object>(&component), true, time_ + std::max(0.0f, delay)});
}

void Engine::DestroyImmediate(GameObject& object) {
    RemoveObject(object);
}

void Engine::DestroyImmediate(Component& component) {
    RemoveComponent(component);
}

void Engine::ApplyDestroys() {
    // Destroy hooks may queue more destroys; those due now run in this same pass.
    for (size_t i = 0; i < pendingDestroys_.size();) {
        // A copy, as the entry is erased before the removal runs, and hooks may add to the list
        // and move its storage. After an erase the index stays, because the next entry has slid
        // into its place.
        PendingDestroy d = pendingDestroys_[i];
        if (d.at > time_ + 1e-9) {
            ++i;
            continue;
        }
        pendingDestroys_.erase(pendingDestroys_.begin() + static_cast<long>(i));
        Object* target = d.target.Get();  // already gone: nothing to do
        if (!target) continue;
        if (d.isComponent)
            RemoveComponent(*static_cast<Component*>(target));
        else
            RemoveObject(*static_cast<GameObject*>(target));
    }
    // Compacting waits until over half the handles are dead in a list longer than 64: 100 handles
    // with 49 alive are compacted, with 50 alive they are not.
    if (components_.size() > 64 && ComponentCount() * 2 < components_.size()) CompactComponents();
}

void Engine::RemoveComponent(Component& c) {
    if (c.destroyed_) return;
    Handle<Component> handle(&c);
    GameObject& owner = c.GetGameObject();
    owner.DeactivateComponent(c);
    if (!handle.Alive()) return;
    // Set before OnDestroy, so a hook that removes the component again returns at the first line
    // instead of recursing.
    c.destroyed_ = true;
    routines_.StopAllOf(&c);
    if (c.awoken_) c.OnDestroy();
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Engine::RemoveObject(GameObject& object) {
    Handle<GameObject> self(&object);
    object.markedForDestroy_ = true;
    if (object.ActiveInHierarchy()) {
        object.activeSelf_ = false;
        object.PropagateActivation(false);
        if (!self.Alive()) return;
    }
    routines_.StopAllOfObject(object.Id());
    // Children first, so a parent's OnDestroy still sees a consistent (shrinking) tree.
    while (self.Alive() && !object.children_.empty()) RemoveObject(*object.children_.back());
    if (!self.Alive()) return;
    // By index with the size read anew, since OnDestroy may change the list. Components are only
    // flagged here and are freed along with the object.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.destroyed_) continue;
        c.destroyed_ = true;
        routines_.StopAllOf(&c);
        if (c.awoken_) c.OnDestroy();
        if (!self.Alive()) return;
    }
    auto& list = object.GetTransform().Siblings();
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
    if (it != list.end()) {
        std::unique_ptr<GameObject> owned = std::move(*it);
        list.erase(it);
    }
}

void Engine::ActivateBuilt(GameObject& root) {
    if (root.ActiveInHierarchy()) root.PropagateActivation(true);
}

GameObject* Engine::Instantiate(std::string_view name, Transform* parent) {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        Log("no template named {}", name);
        return nullptr;
    }
    std::string objectName = std::string(name) + "(Clone)";
    GameObject& root =
        parent ? parent->GetGameObject().CreateChild(objectName) : CreateObject(objectName);
    Handle<GameObject> handle(&root);
    // A counter rather than a flag, so a template that instantiates another inside its builder
    // does not lift the outer suspension early.
    ++activationSuspended_;
    it->second(root);
    --activationSuspended_;
    if (handle.Alive()) ActivateBuilt(root);
    return handle.Get();
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    if (object.Parent() || object.scene_ == persistent_.get()) return;
    auto& roots = object.scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == &object; });
    if (it == roots.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots.erase(it);
    // Each object stores its scene, so the entire subtree has to be switched along with the root.
    // The objects keep their addresses, as just the owning pointer moves.
    std::vector<GameObject*> stack{owned.get()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = persistent_.get();
        for (auto& c : o->children_) stack.push_back(c.get());
    }
    persistent_->roots_.push_back(std::move(owned));
}

// --- Engine: scenes ---

void Engine::LoadScene(std::string_view name, LoadMode mode) {
    // Only queued, so the calling component's scene outlives the call. If FrameBeingRun gives 10,
    // this load is due in frame 10 and the async forms in frame 11.
    pendingLoads_.push_back({std::string(name), mode, false, FrameBeingRun(), nullptr});
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name, LoadMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    pendingLoads_.push_back({std::string(name), mode, false, FrameBeingRun() + 1, op});
    return op;
}

std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    pendingLoads_.push_back({std::string(name), LoadMode::Additive, true, FrameBeingRun() + 1, op});
    return op;
}

// Bypasses the queue: in Single mode, with a registered name, the scenes loaded so far are
// destroyed before this returns, the caller's own included.
void Engine::LoadSceneNow(std::string_view name, LoadMode mode) {
    ApplyLoad({std::string(name), mode, false, frameCount_, nullptr});
}

Scene* Engine::GetScene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

void Engine::ApplySceneLoads() {
    // Due loads are taken out first, because builders and hooks may queue more; those wait for a
    // later call.
    std::vector<PendingLoad> due;
    std::erase_if(pendingLoads_, [&](PendingLoad& p) {
        if (p.applyAtFrame > frameCount_) return false;
        due.push_back(std::move(p));
        return true;
    });
    for (auto& load : due) ApplyLoad(load);
}

// Hooks may create new roots in this scene during teardown; the loop runs until those are gone
// too.
void Engine::UnloadScene(Scene& scene) {
    while (!scene.roots_.empty()) RemoveObject(*scene.roots_.back());
}

void Engine::ApplyLoad(const PendingLoad& load) {
    // Called on each way out, even for an unknown name, so code waiting on the operation is not
    // left hanging.
    auto finish = [&] {
        if (load.operation) {
            load.operation->progress = 1;
            load.operation->isDone = true;
        }
    };
    if (load.unload) {
        auto it = std::find_if(scenes_.begin(), scenes_.end(),
                               [&](auto& s) { return s->Name() == load.name; });
        if (it != scenes_.end()) {
            UnloadScene(**it);
            // Searched again, as the hooks run by UnloadScene may have changed the list and made
            // the iterator stale.
            scenes_.erase(std::find_if(scenes_.begin(), scenes_.end(),
                                       [&](auto& s) { return s->Name() == load.name; }));
        }
        finish();
        return;
    }
    auto info = std::find_if(sceneInfos_.begin(), sceneInfos_.end(),
                             [&](const SceneInfo& i) { return i.name == load.name; });
    // Checked before the teardown below, so a mistyped name leaves the current scenes running.
    if (info == sceneInfos_.end()) {
        Log("no scene named {}", load.name);
        finish();
        return;
    }
    if (load.mode == LoadMode::Single) {
        while (!scenes_.empty()) {
            UnloadScene(*scenes_.back());
            scenes_.pop_back();
        }
        // Drops queued destroys whose targets went with the scenes. Those for surviving objects,
        // such as persistent ones, stay queued.
        pendingDestroys_.erase(
            std::remove_if(pendingDestroys_.begin(), pendingDestroys_.end(),
                           [](const PendingDestroy& d) { return !d.target.Alive(); }),
            pendingDestroys_.end());
    }
    scenes_.push_back(std::make_unique<Scene>(*this, info->name, info->buildIndex));
    Scene& scene = *scenes_.back();
    ++activationSuspended_;
    info->builder(scene);
    --activationSuspended_;
    for (size_t i = 0; i < scene.roots_.size(); ++i) ActivateBuilt(*scene.roots_[i]);
    ForEachModule([&scene](EngineModule& m) { m.OnSceneLoaded(scene); });
    finish();
}

}  // namespace mb
