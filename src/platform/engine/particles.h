// Particle effects as data the renderer draws: emitters spawn small coloured quads with a
// lifetime, speed, size and gravity, simulated once per frame after the animators. Each system
// draws from its own seeded random source, so runs under the same frames repeat exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/appearance.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"

namespace mb {

enum class ParticleShapeType { Point, Sphere, Cone, Box };
enum class SimulationSpace { Local, World };
enum class StopBehavior { StopEmitting, StopEmittingAndClear };

// A constant, or a value drawn uniformly from [min, max] for each particle.
struct MinMax {
    float min = 0, max = 0;
    MinMax(float value = 0) : min(value), max(value) {}
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 0;
};

struct Particle {
    Vec3 position;  // in the system's simulation space; ToWorld() gives the world point
    Vec3 velocity;
    Color color;     // now
    float size = 1;  // now
    float age = 0;
    float lifetime = 1;
    Color startColor;
    float startSize = 1;
};

class ParticleSimulation;

// Emits while playing: `rateOverTime` particles a second plus the bursts, for `duration`
// seconds (then again from the start when looping). Stop(StopEmitting) lets the live particles
// finish their lives; IsPlaying() stays true until the last one dies, as engines report it.
// Play, Stop, Pause and Clear reach the systems on active child objects too unless told not to.
// Shapes emit along the object's local +Y: a cone opens `angle` degrees from +Y over a base
// disc of `radius`; sphere and point emit outwards; a box emits from its volume straight up.
// Switching the system off (or its object) stops and clears it. As a Tintable, its colour is
// the start colour of new particles.
class ParticleSystem : public Component, public Tintable {
  public:
    ParticleSystem() = default;
    ~ParticleSystem() override;

    struct MainModule {
        float duration = 5;
        bool loop = true;
        bool playOnAwake = false;  // scenes built in code say when effects start
        MinMax startLifetime{5};
        MinMax startSpeed{5};
        MinMax startSize{1};
        Color startColor{1, 1, 1, 1};
        std::optional<Color> endColor;  // blended towards over each particle's life
        std::optional<float> endSize;   // multiplier of the start size at the end of life
        float gravityModifier = 0;      // times the scene's gravity
        int maxParticles = 1000;
        SimulationSpace simulationSpace = SimulationSpace::Local;
    } main;
    struct EmissionModule {
        bool enabled = true;  // off: neither rate nor bursts emit
        float rateOverTime = 10;
        std::vector<ParticleBurst> bursts;
    } emission;
    struct ShapeModule {
        ParticleShapeType type = ParticleShapeType::Cone;
        float radius = 1;
        float angle = 25;  // cone half-angle, degrees
        Vec3 boxSize{1, 1, 1};
    } shape;
    // 0: a seed the simulation hands out in creation order when the system first wakes.
    // Read at the first emission, so it may be set after AddComponent.
    uint32_t randomSeed = 0;

    // Starts emitting from the cycle's start, or resumes a paused system. Does nothing to a
    // system already emitting, or one that is not active and enabled.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Spawns `count` particles now (up to maxParticles), playing or not.
    void Emit(int count);

    bool IsPlaying() const { return !paused_ && (emitting_ || !particles_.empty()); }
    bool IsEmitting() const { return emitting_; }
    bool IsPaused() const { return paused_; }
    size_t ParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Seconds into the current cycle.
    float Time() const { return static_cast<float>(time_); }
    Vec3 ToWorld(Vec3 particlePosition) const;

    Color GetColor() const override { return main.startColor; }
    void SetColor(Color color) override { main.startColor = color; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class ParticleSimulation;

    template <class Fn>
    void ForSelfAndChildren(bool withChildren, Fn fn);
    void PlaySelf();
    void StopSelf(StopBehavior behavior);
    // One simulation step; runs no game code.
    void Step(float deltaTime);
    void Spawn(int count);

    std::vector<Particle> particles_;
    Random random_;
    double time_ = 0;
    float emitCarry_ = 0;  // fractional particles owed by the rate
    bool emitting_ = false;
    bool paused_ = false;
    uint32_t autoSeed_ = 0;
    bool seeded_ = false;
    ParticleSimulation* simulation_ = nullptr;
    size_t slot_ = 0;
};

// Steps every active and enabled particle system once per frame, after late update.
class ParticleSimulation : public EngineModule {
  public:
    void AdvanceAnimation(float deltaTime) override;
    size_t Count() const { return systems_.size(); }
    uint32_t NextSeed() { return ++seedCounter_; }

  private:
    friend class ParticleSystem;
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    std::vector<ParticleSystem*> systems_;  // joined in OnEnable, left in OnDisable
    uint32_t seedCounter_ = 0;
};

}  // namespace mb
