/*
 * Simulates particle effects on the CPU. Enabled systems register with ParticleSimulation, whose
 * AdvanceAnimation steps each one: live particles age and move, then the emission cycle advances
 * and decides how many to spawn. Emit reaches the same Spawn directly, whether or not the system
 * is playing. Disabling or destroying a system takes it off the list, so the simulation's raw
 * pointers stay valid.
 */
#include "platform/engine/particles.h"

#include <algorithm>
#include <cmath>

namespace mb {

namespace {

constexpr Vec3 DEFAULT_GRAVITY{0, -9.81f, 0};
constexpr float MIN_DURATION = 0.01f;  // keeps a zero-length cycle from spinning

// Equal ends draw no random number, so turning a fixed value into a range shifts every later draw
// from the same seed.
float Sample(Random& random, const MinMax& range) {
    return range.min == range.max ? range.min : random.Range(range.min, range.max);
}

// An even z with an even angle covers the sphere evenly. The max guards the square root against a
// slightly negative value from rounding.
Vec3 RandomDirection(Random& random) {
    const float z = random.Range(-1.0f, 1.0f);
    const float a = random.Range(0.0f, 2 * PI);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace

// --- ParticleSystem: control ---

ParticleSystem::~ParticleSystem() {
    if (simulation_) simulation_->Remove(*this);
}

template <class Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    // The systems are gathered before any is called; systems on inactive descendants are left out.
    std::vector<ParticleSystem*> systems;
    GetGameObject().GetComponentsInChildren(systems);
    // The object itself may be inactive: it still hears its own call.
    if (std::find(systems.begin(), systems.end(), this) == systems.end()) fn(*this);
    for (ParticleSystem* s : systems) fn(*s);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& s) { s.StopSelf(behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        // Marking a system that is not playing would make the next Play merely lift the pause
        // instead of starting a cycle.
        if (s.IsPlaying()) s.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

// A paused system resumes where it was, and one already emitting is left alone. Otherwise the
// cycle restarts at 0, while particles still alive from an earlier run remain.
void ParticleSystem::PlaySelf() {
    if (!IsActiveAndEnabled()) return;
    if (paused_) {
        paused_ = false;
        return;
    }
    if (emitting_) return;
    emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
}

void ParticleSystem::StopSelf(StopBehavior behavior) {
    emitting_ = false;
    paused_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    if (count > 0) Spawn(count);
}

Vec3 ParticleSystem::ToWorld(Vec3 p) const {
    return main.simulationSpace == SimulationSpace::Local ? GetTransform().TransformPoint(p) : p;
}

void ParticleSystem::Awake() {
    if (autoSeed_ == 0) autoSeed_ = GetEngine().Module<ParticleSimulation>().NextSeed();
}

void ParticleSystem::OnEnable() {
    GetEngine().Module<ParticleSimulation>().Add(*this);
    // PlaySelf refuses inactive systems, but IsActiveAndEnabled() is already true by the time
    // OnEnable runs.
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    if (simulation_) simulation_->Remove(*this);
    StopSelf(StopBehavior::StopEmittingAndClear);
}

// --- ParticleSystem: simulation ---

void ParticleSystem::Step(float dt) {
    // A stopped system keeps stepping until its last particle has died.
    if (paused_ || (!emitting_ && particles_.empty())) return;

    // Age, move and shade the live particles; the dead are swapped out (order carries nothing).
    Vec3 gravity{};
    if (main.gravityModifier != 0) {
        const Scene* scene = GetGameObject().GetScene();
        gravity = (scene ? scene->gravity : DEFAULT_GRAVITY) * main.gravityModifier;
        // Local particles live in the object's frame, so gravity is turned into it and still pulls
        // down in the world when the object is tilted.
        if (main.simulationSpace == SimulationSpace::Local)
            gravity = GetTransform().WorldToLocal().MultiplyVector(gravity);
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // i is not advanced here: the particle moved in from the end has not been aged yet and
            // is handled next.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float t = p.age / p.lifetime;
        p.color = main.endColor ? Lerp(p.startColor, *main.endColor, t) : p.startColor;
        // endSize is a factor on the starting size, not a size: start 2 and endSize 0.5 give 1.5
        // at half life.
        p.size = p.startSize * (main.endSize ? Lerp(1.0f, *main.endSize, t) : 1.0f);
        ++i;
    }

    if (!emitting_) return;
    // Walk the cycle in pieces so a step across its end fires the bursts on both sides.
    const double duration = std::max(main.duration, MIN_DURATION);
    double remaining = dt;
    int due = 0;
    // With duration 1 and looping, a step of 0.3 from 0.9 covers 0.9 to 1, then 0 to 0.2. Without
    // looping it ends at 1.
    while (remaining > 0 && emitting_) {
        const double end = std::min(time_ + remaining, duration);
        if (emission.enabled) {
            // The start of a piece counts and its end does not, so a burst on the boundary between
            // two pieces fires once.
            for (const ParticleBurst& b : emission.bursts)
                if (b.time >= time_ && b.time < end) due += std::max(0, b.count);
            // Fractions carry over between steps: at 10 per second and steps of 0.016 each adds
            // 0.16, so the seventh reaches 1.12, spawns one and keeps 0.12.
            emitCarry_ += static_cast<float>(std::max(0.0f, emission.rateOverTime) * (end - time_));
        }
        remaining -= end - time_;
        time_ = end;
        if (time_ >= duration) {
            if (main.loop)
                time_ = 0;
            else
                emitting_ = false;
        }
    }
    const float whole = std::floor(emitCarry_);
    emitCarry_ -= whole;
    // Spawning comes after the ageing loop, so new particles start at age 0 and first move on the
    // next step.
    Spawn(due + static_cast<int>(whole));
}

void ParticleSystem::Spawn(int count) {
    // Comparing before subtracting keeps the unsigned difference from wrapping when the limit is
    // below the live count. Spawns beyond the room are dropped, not postponed: limit 100 with 95
    // alive and 20 asked gives 5.
    const size_t room = main.maxParticles > static_cast<int>(particles_.size())
                            ? static_cast<size_t>(main.maxParticles) - particles_.size()
                            : 0;
    const size_t n = std::min(room, static_cast<size_t>(std::max(0, count)));
    const bool world = main.simulationSpace == SimulationSpace::World;
    // Seeding waits for the first spawn, so a randomSeed assigned after Awake still counts; later
    // changes do not.
    if (n > 0 && !seeded_) {
        seeded_ = true;
        random_.Seed(randomSeed != 0 ? randomSeed : autoSeed_);
    }
    for (size_t k = 0; k < n; ++k) {
        Vec3 position, direction{0, 1, 0};
        switch (shape.type) {
            case ParticleShapeType::Point:
                direction = RandomDirection(random_);
                break;
            case ParticleShapeType::Sphere:
                direction = RandomDirection(random_);
                // The cube root keeps the density even: half the radius holds an eighth of the
                // volume, and a draw of 0.125 lands exactly there.
                position = direction * (shape.radius * std::cbrt(random_.Value()));
                break;
            case ParticleShapeType::Cone: {
                const float a = random_.Range(0.0f, 2 * PI);
                // The square root does the same for a disc: a draw of 0.25 gives half the radius.
                const float u = std::sqrt(random_.Value());
                const Vec3 radial{std::cos(a), 0, std::sin(a)};
                position = radial * (shape.radius * u);
                // Particles further out on the base lean further out, as a cone's surface.
                const float spread = shape.angle * DEG2RAD * u;
                // Both parts are perpendicular, so the direction has unit length. With angle 30
                // and u 0.5 it leans 15 degrees from the Y axis.
                direction = Vec3{0, std::cos(spread), 0} + radial * std::sin(spread);
                break;
            }
            case ParticleShapeType::Box:
                position = {random_.Range(-0.5f, 0.5f) * shape.boxSize.x,
                            random_.Range(-0.5f, 0.5f) * shape.boxSize.y,
                            random_.Range(-0.5f, 0.5f) * shape.boxSize.z};
                break;
        }
        Particle p;
        p.lifetime = Sample(random_, main.startLifetime);
        p.startSize = p.size = Sample(random_, main.startSize);
        p.startColor = p.color = main.startColor;
        const float speed = Sample(random_, main.startSpeed);
        // Skipped after the draws, so it uses up one of the n spawns without adding a particle.
        if (p.lifetime <= 0) continue;
        // World particles are converted once at birth and do not follow the object afterwards. The
        // direction takes only the rotation, so the object's scale does not alter speed.
        if (world) {
            position = GetTransform().TransformPoint(position);
            direction = GetTransform().Rotation() * direction;
        }
        p.position = position;
        p.velocity = direction * speed;
        particles_.push_back(p);
    }
}

// --- ParticleSimulation ---

void ParticleSimulation::AdvanceAnimation(float deltaTime) {
    for (ParticleSystem* s : systems_) s->Step(deltaTime);
}

// The back pointer makes a repeated Add harmless, and the slot lets Remove find the entry without
// a search.
void ParticleSimulation::Add(ParticleSystem& system) {
    if (system.simulation_) return;
    system.simulation_ = this;
    system.slot_ = systems_.size();
    systems_.push_back(&system);
}

// The last system fills the freed slot and its slot_ is updated to match, so list order is not
// kept. It also works when the removed system is itself the last.
void ParticleSimulation::Remove(ParticleSystem& system) {
    if (system.simulation_ != this) return;
    ParticleSystem* last = systems_.back();
    systems_[system.slot_] = last;
    last->slot_ = system.slot_;
    systems_.pop_back();
    system.simulation_ = nullptr;
}

}  // namespace mb
