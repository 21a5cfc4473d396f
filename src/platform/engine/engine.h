// The engine: scenes of objects, the frame loop that drives them, templates, routines and modules.
// One Engine runs one game; nothing in it is global except the handle registry. RunFrame() is the
// whole frame, in the order its body lists.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace mb {

class Engine;

// --- Scene ---

class Scene {
  public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    Engine& GetEngine() const { return engine_; }

    GameObject& CreateObject(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    // The most recently created active object with this name, or nullptr.
    GameObject* Find(std::string_view name) const;

    // Physics settings of this scene.
    float fixedTimeStep = 0.02f;
    Vec3 gravity{0, -9.81f, 0};

  private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    Engine& engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// --- Modules ---

// An engine module takes part in the frame at fixed points (input, physics, animation, audio, UI).
class EngineModule {
  public:
    virtual ~EngineModule() = default;
    virtual void SampleInput() {}
    virtual void FixedStep(float /*step*/) {}
    virtual void BeforeUpdate() {}  // after physics, before components update
    virtual void AdvanceAnimation(float /*deltaTime*/) {}
    virtual void AfterFrame() {}  // after destroys and scene loads, before render
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
};

enum class LoadMode { Single, Additive };

struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
};

using SceneBuilder = std::function<void(Scene&)>;
// A template fills in a fresh root object (already named and parented) with children and
// components.
using TemplateBuilder = std::function<void(GameObject& root)>;

// --- Engine ---

class Engine {
  public:
    static constexpr float MAX_FRAME_TIME = 1.0f / 3.0f;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Frame: runs one frame with the given elapsed real time (clamped to MAX_FRAME_TIME).
    void RunFrame(float rawDeltaSeconds);
    float DeltaTime() const { return deltaTime_; }
    double Time() const { return time_; }
    uint64_t FrameCount() const { return frameCount_; }
    // Set by the backend: what "render" means in this run (empty when headless).
    std::function<void()> renderHook;

    // Scenes
    void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    std::string SceneNameOf(int buildIndex) const;
    // Replaces (Single) or adds to (Additive) the loaded scenes at the end of this frame.
    void LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    // As LoadScene, but applied at the end of the next frame.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadMode mode = LoadMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    // Loads at once, outside the frame loop (start-up, tests).
    void LoadSceneNow(std::string_view name, LoadMode mode = LoadMode::Single);
    Scene* ActiveScene() const { return scenes_.empty() ? nullptr : scenes_.front().get(); }
    Scene* GetScene(std::string_view name) const;
    std::vector<Scene*> LoadedScenes() const;
    Scene& PersistentScene() { return *persistent_; }
    // Moves a root object into the scene that survives loads.
    void DontDestroyOnLoad(GameObject& object);
    // Nothing is cached between scenes, so there is nothing to release; kept for callers.
    void ReleaseUnusedAssets() {}

    // Objects
    // A root object in the active scene (or the persistent one when no scene is loaded).
    GameObject& CreateObject(std::string name);
    // The most recently created active object with this name in any loaded scene.
    GameObject* Find(std::string_view name) const;
    template <class T>
    T* FindComponent() const {
        for (auto* s : AllScenes())
            for (auto& root : s->Roots())
                if (T* t = root->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    // Marks for removal at the end of the frame, or once `delay` seconds have passed.
    void Destroy(GameObject& object, float delay = 0);
    void Destroy(Component& component, float delay = 0);
    // Removes at once: OnDisable and OnDestroy run now, handles die now.
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);

    // Templates
    void RegisterTemplate(std::string name, TemplateBuilder builder);
    bool HasTemplate(std::string_view name) const;
    // Builds "<name>(Clone)" under `parent` (a root of the active scene when null).
    GameObject* Instantiate(std::string_view name, Transform* parent = nullptr);

    RoutineScheduler& Routines() { return routines_; }

    // Application events, delivered to every active and enabled component.
    void SendApplicationFocus(bool hasFocus);
    // What the last focus event said; true before the first.
    bool HasFocus() const { return hasFocus_; }
    void SendApplicationQuit();

    // Modules
    template <class T, class... Args>
    T& AddModule(Args&&... args) {
        auto m = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *m;
        moduleIndex_[typeid(T)] = m.get();
        modules_.push_back(std::move(m));
        return ref;
    }
    // The module of type T, added (default-constructed) on first use.
    template <class T>
    T& Module() {
        if (T* m = GetModule<T>()) return *m;
        return AddModule<T>();
    }
    template <class T>
    T* GetModule() const {
        auto it = moduleIndex_.find(typeid(T));
        return it == moduleIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Counts for tests and benchmarks.
    size_t ComponentCount() const;

    // False while a scene or template is being built: Awake and OnEnable wait until the whole
    // tree exists, so a component may look up its siblings and children in Awake.
    bool ActivationLive() const { return activationSuspended_ == 0; }

  private:
    friend class GameObject;
    friend class Component;

    struct PendingLoad {
        std::string name;
        LoadMode mode;
        bool unload;
        uint64_t applyAtFrame;
        std::shared_ptr<AsyncOperation> operation;
    };
    struct PendingDestroy {
        Handle<Object> target;
        bool isComponent;
        double at;
    };
    struct SceneInfo {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };

    // The frame now running, or between frames the one that will run next.
    uint64_t FrameBeingRun() const { return inFrame_ ? frameCount_ : frameCount_ + 1; }
    std::vector<Scene*> AllScenes() const;  // loaded scenes, then the persistent one
    void RegisterComponent(Component& c) { components_.push_back(&c); }
    void ForEachModule(const std::function<void(EngineModule&)>& fn);
    // Components added during the walk join from the next walk on.
    template <class Fn>
    void ForEachLiveComponent(Fn&& fn) {
        const size_t count = components_.size();
        for (size_t i = 0; i < count; ++i)
            if (Component* c = components_[i].Get(); c && c->IsActiveAndEnabled()) fn(*c);
    }
    void RunFixedSteps();
    void StartAndUpdate();
    void LateUpdate();
    void ApplyDestroys();
    void ApplySceneLoads();
    void ApplyLoad(const PendingLoad& load);
    void UnloadScene(Scene& scene);
    void RemoveObject(GameObject& object);
    void RemoveComponent(Component& component);
    void CompactComponents();
    // Runs Awake / OnEnable on a freshly built tree once building is over.
    void ActivateBuilt(GameObject& root);

    double time_ = 0;
    float deltaTime_ = 0;
    uint64_t frameCount_ = 0;
    bool inFrame_ = false;
    bool hasFocus_ = true;
    float fixedAccumulator_ = 0;
    RoutineScheduler routines_;
    std::vector<SceneInfo> sceneInfos_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
    std::vector<PendingLoad> pendingLoads_;
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<Handle<Component>> components_;  // creation order, compacted now and then
    int activationSuspended_ = 0;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::map<std::type_index, EngineModule*> moduleIndex_;
};

}  // namespace mb
