/*
 * Steps a ParticleSystem through an Engine at a fixed frame length and checks particle counts,
 * motion, colours and play state. The fixture creates the engine, the object and the component,
 * then sets a long lifetime and a steady rate that tests override as needed. A test sets fields,
 * calls Play, advances frames and reads the live particles back. Loops that reuse the system for
 * several cases stop and clear it first, since leftovers would count towards the next case. The
 * seed test builds separate engines instead, so that whole runs can be compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/particles.h"

namespace mb {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Declaration order matters: effect is initialised from engine, and ps from effect, so engine has
// to stay first.
struct ParticlesTest : ::testing::Test {
    Engine engine;
    GameObject& effect = engine.CreateObject("Rain");
    ParticleSystem& ps = effect.AddComponent<ParticleSystem>();

    void SetUp() override {
        // Ten seconds outlasts the longest run here (3 s), so counts fall through ageing only
        // where a test shortens the lifetime.
        ps.main.startLifetime = 10;
        ps.main.startSpeed = 1;
        ps.emission.rateOverTime = 20;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(FRAME);
    }
    // Rounds to the nearest frame, because a float quotient just under a whole number would lose a
    // frame if truncated. 0.5 s becomes 30 frames and 1.6 s becomes 96.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / FRAME))); }
};

// --- Emission ---

TEST_F(ParticlesTest, RateAndBurstsEmitTheirCountsOverTheCycle) {
    struct Case {
        const char* name;
        float rate;
        // Each burst is a time within the cycle followed by a count: {0.5f, 7} emits 7 particles
        // half a second in.
        std::vector<ParticleBurst> bursts;
        float duration;
        bool loop;
        float seconds;
        int expected;
    };
    // Looping for 1.6 s over a 1 s cycle passes both burst times twice, giving 2 * (5 + 7) = 24;
    // without the loop they pass once, giving 12. In the last row emission ends with the 0.5 s
    // cycle, so 20 * 0.5 = 10 despite the 2 s run.
    const Case cases[] = {
        {"rate over one second", 20, {}, 5, true, 1, 20},
        {"rate over three seconds", 20, {}, 5, true, 3, 60},
        {"burst at the start", 0, {{0, 5}}, 1, true, 0.1f, 5},
        {"bursts within a cycle", 0, {{0, 5}, {0.5f, 7}}, 1, true, 0.9f, 12},
        {"bursts again next cycle", 0, {{0, 5}, {0.5f, 7}}, 1, true, 1.6f, 24},
        {"no next cycle without loop", 0, {{0, 5}, {0.5f, 7}}, 1, false, 1.6f, 12},
        {"rate stops with the cycle", 20, {}, 0.5f, false, 2, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ps.Stop(true, StopBehavior::StopEmittingAndClear);
        ps.emission.rateOverTime = c.rate;
        ps.emission.bursts = c.bursts;
        ps.main.duration = c.duration;
        ps.main.loop = c.loop;
        ps.Play();
        Seconds(c.seconds);
        // The margin of one allows for a particle due right at the edge of the last frame.
        EXPECT_NEAR(static_cast<int>(ps.ParticleCount()), c.expected, 1);
    }
}

TEST_F(ParticlesTest, MaxParticlesCapsTheCount) {
    ps.main.maxParticles = 7;
    // Both the burst of 50 and the running rate push past the limit, and no particle dies within
    // the second to make room, so the count must be exactly 7.
    ps.emission.bursts = {{0, 50}};
    ps.Play();
    Seconds(1);
    EXPECT_EQ(ps.ParticleCount(), 7u);
}

TEST_F(ParticlesTest, DisabledEmissionEmitsNothingButEmitStillSpawns) {
    ps.emission.enabled = false;
    ps.emission.bursts = {{0, 5}};
    ps.Play();
    Seconds(1);
    EXPECT_EQ(ps.ParticleCount(), 0u);
    // IsEmitting follows Play and Stop, not the emission.enabled flag, so it stays true while
    // nothing is emitted.
    EXPECT_TRUE(ps.IsEmitting());
    ps.Emit(3);
    EXPECT_EQ(ps.ParticleCount(), 3u);
}

// --- Stopping ---

TEST_F(ParticlesTest, StopEmittingLetsLiveParticlesDieThenReportsStopped) {
    ps.main.startLifetime = 0.5f;
    ps.Play();
    Seconds(1);
    const size_t live = ps.ParticleCount();
    // At 20 per second and a 0.5 s lifetime about ten particles are alive at once, so more than
    // five leaves some slack.
    ASSERT_GT(live, 5u);
    ps.Stop();
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsPlaying()) << "particles are still alive";
    // Ten frames are a third of the lifetime: long enough for the oldest particles to expire, too
    // short for the youngest.
    Frames(10);
    EXPECT_LT(ps.ParticleCount(), live) << "no new ones, old ones dying";
    EXPECT_TRUE(ps.IsPlaying());
    // With the ten frames above this makes 40 frames since Stop, past the 30-frame lifetime of
    // even the last particle emitted.
    Seconds(0.5f);
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_FALSE(ps.IsPlaying());
    // And it can start again.
    ps.Play();
    Frames(6);
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_GT(ps.ParticleCount(), 0u);
}

TEST_F(ParticlesTest, StopEmittingAndClearEndsAtOnce) {
    ps.Play();
    Seconds(1);
    ps.Stop(true, StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_FALSE(ps.IsPlaying());
    // Half a second at the set rate would add about ten particles if emission were still running.
    Frames(30);
    EXPECT_EQ(ps.ParticleCount(), 0u);
}

TEST_F(ParticlesTest, PauseFreezesAndPlayResumes) {
    ps.Play();
    Seconds(0.5f);
    ps.Pause();
    const size_t count = ps.ParticleCount();
    // The age shows that simulation is frozen too; an unchanged count alone would only show that
    // nothing spawned or died.
    const float age = ps.Particles()[0].age;
    Frames(30);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsPaused());
    EXPECT_EQ(ps.ParticleCount(), count);
    EXPECT_EQ(ps.Particles()[0].age, age);
    ps.Play();
    Frames(30);
    EXPECT_TRUE(ps.IsPlaying());
    // 30 frames before the pause and 30 after it make 1.0 s. Counting the paused frames would give
    // 1.5 s.
    EXPECT_NEAR(ps.Time(), 1.0f, 2 * FRAME) << "the cycle went on from where it paused";
}

TEST_F(ParticlesTest, SwitchingTheObjectOffStopsAndClears) {
    ps.Play();
    Seconds(0.5f);
    effect.SetActive(false);
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_FALSE(ps.IsPlaying());
    ps.Play();  // not active: ignored
    // Reactivation must not carry out the ignored Play later: ten frames at this rate would
    // already show about three particles.
    effect.SetActive(true);
    Frames(10);
    EXPECT_EQ(ps.ParticleCount(), 0u);
    ps.main.playOnAwake = true;
    // The object is already active when playOnAwake is set, so it goes off and on again to pass
    // through activation with the flag in place.
    effect.SetActive(false);
    effect.SetActive(true);
    Frames(10);
    EXPECT_TRUE(ps.IsEmitting());
}

TEST_F(ParticlesTest, ChildSystemsFollowPlayAndStop) {
    // Sparks sits under Leaves, not directly under the effect, so the test also covers
    // grandchildren.
    GameObject& leaves = effect.CreateChild("Leaves");
    GameObject& sparks = leaves.CreateChild("Sparks");
    GameObject& hidden = effect.CreateChild("Hidden");
    auto& a = leaves.AddComponent<ParticleSystem>();
    auto& b = sparks.AddComponent<ParticleSystem>();
    auto& off = hidden.AddComponent<ParticleSystem>();
    hidden.SetActive(false);
    // SetUp configures only ps, so the child systems need their own long lifetime.
    for (ParticleSystem* s : {&a, &b}) s->main.startLifetime = 10;

    ps.Play(false);
    EXPECT_TRUE(ps.IsEmitting());
    EXPECT_FALSE(a.IsEmitting());
    ps.Play();
    EXPECT_TRUE(a.IsEmitting());
    EXPECT_TRUE(b.IsEmitting());
    EXPECT_FALSE(off.IsEmitting()) << "an inactive child does not play";
    Seconds(0.5f);
    EXPECT_GT(b.ParticleCount(), 0u);

    a.Stop(false);
    EXPECT_FALSE(a.IsEmitting());
    EXPECT_TRUE(b.IsEmitting()) << "withChildren false leaves the children alone";
    // By now a has stopped emitting but may still hold particles, so the clear has to reach it,
    // and b beneath it, as well.
    ps.Stop(true, StopBehavior::StopEmittingAndClear);
    for (ParticleSystem* s : {&ps, &a, &b}) {
        EXPECT_FALSE(s->IsPlaying()) << s->Name();
        EXPECT_EQ(s->ParticleCount(), 0u) << s->Name();
    }
}

// --- Motion ---

TEST_F(ParticlesTest, GravityPullsParticlesDown) {
    // A point shape with zero start speed leaves gravity as the only source of motion, which is
    // why x must stay at zero.
    ps.shape.type = ParticleShapeType::Point;
    ps.main.startSpeed = 0;
    ps.main.gravityModifier = 0.5f;
    ps.emission.rateOverTime = 0;
    ps.emission.bursts = {{0, 1}};
    ps.Play();
    Seconds(1);
    ASSERT_EQ(ps.ParticleCount(), 1u);
    const Particle& p = ps.Particles()[0];
    // Fall under half of 9.81 for (1 s - the spawn frame), stepped once a frame.
    const float t = 1 - FRAME;
    EXPECT_NEAR(p.velocity.y, -0.5f * 9.81f * t, 0.01f);
    // The expected drop is about 2.37. The margin is wider than for velocity because stepping by
    // frames differs from the exact formula by roughly half a frame at the final speed, 4.82 / 120
    // = 0.04.
    EXPECT_NEAR(p.position.y, -0.25f * 9.81f * t * t, 0.1f);
    EXPECT_NEAR(p.position.x, 0, 1e-5);
}

TEST_F(ParticlesTest, LocalParticlesMoveWithTheObjectWorldParticlesStayBehind) {
    for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
        const bool local = space == SimulationSpace::Local;
        SCOPED_TRACE(local ? "local" : "world");
        ps.Stop(true, StopBehavior::StopEmittingAndClear);
        // The first pass leaves the object at y = 5, so it is put back before the next particle
        // spawns.
        effect.GetTransform().SetPosition({10, 0, 0});
        ps.main.simulationSpace = space;
        ps.main.startSpeed = 0;
        ps.shape.type = ParticleShapeType::Point;
        ps.emission.rateOverTime = 0;
        ps.emission.bursts = {{0, 1}};
        ps.Play();
        Frames(1);
        ASSERT_EQ(ps.ParticleCount(), 1u);
        EXPECT_TRUE(ApproxEqual(ps.ToWorld(ps.Particles()[0].position), {10, 0, 0}));
        effect.GetTransform().SetPosition({10, 5, 0});
        Frames(1);
        // The particle has no speed of its own. In local space its stored position is unchanged
        // and ToWorld applies the object's new place; in world space it stays where it spawned.
        EXPECT_TRUE(ApproxEqual(ps.ToWorld(ps.Particles()[0].position),
                                local ? Vec3{10, 5, 0} : Vec3{10, 0, 0}));
    }
}

TEST_F(ParticlesTest, ShapesEmitFromWhereAndTowardsWhereTheySay) {
    struct Case {
        ParticleShapeType type;
        std::function<bool(const Particle&)> holds;
    };
    const float speed = 2;
    // The lambdas capture speed by reference, so it must outlive the table. The sphere check skips
    // direction near the centre, where normalising a tiny position gives no dependable direction.
    // In the cone check, y divided by length is the cosine of the angle from +Y.
    const Case cases[] = {
        {ParticleShapeType::Point,
         [&](const Particle& p) {
             return p.position.Length() < 1e-5f && ApproxEqual(p.velocity.Length(), speed);
         }},
        {ParticleShapeType::Sphere,
         [&](const Particle& p) {
             // Outwards from the centre, from inside the radius (new particles have not moved).
             return p.position.Length() <= 1.0f + 1e-4f &&
                    (p.position.Length() < 1e-3f ||
                     Dot(p.position.Normalized(), p.velocity.Normalized()) > 0.999f);
         }},
        {ParticleShapeType::Cone,
         [&](const Particle& p) {
             // Within 25 degrees of +Y.
             return p.velocity.y / p.velocity.Length() >= std::cos(25 * DEG2RAD) - 1e-4f;
         }},
        {ParticleShapeType::Box,
         [&](const Particle& p) {
             return std::fabs(p.position.x) <= 0.5f && std::fabs(p.position.z) <= 0.5f &&
                    ApproxEqual(p.velocity, {0, speed, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ps.Stop(true, StopBehavior::StopEmittingAndClear);
        ps.shape.type = c.type;
        ps.main.startSpeed = speed;
        ps.emission.bursts = {{0, 40}};
        ps.Play();
        Frames(1);
        // At least 40, not exactly 40, because the rate from SetUp runs alongside the burst.
        ASSERT_GE(ps.ParticleCount(), 40u);
        for (const Particle& p : ps.Particles()) EXPECT_TRUE(c.holds(p));
    }
}

TEST_F(ParticlesTest, ColourAndSizeBlendOverLifetime) {
    ps.main.startLifetime = 1;
    ps.main.startSize = 2;
    ps.main.endSize = 0;
    ps.SetColor({1, 0, 0, 1});
    ps.main.endColor = Color{0, 0, 1, 0};
    ps.emission.rateOverTime = 0;
    ps.emission.bursts = {{0, 1}};
    ps.Play();
    // The spawn frame does not age the particle, so 31 frames give 30 steps of ageing, half of the
    // 1 s lifetime. Each blended value is then midway: size from 2 to 0 reads 1, red from 1 to 0
    // reads 0.5.
    Frames(31);  // age 0.5 s
    ASSERT_EQ(ps.ParticleCount(), 1u);
    const Particle& p = ps.Particles()[0];
    EXPECT_NEAR(p.age, 0.5f, 1e-4);
    EXPECT_NEAR(p.size, 1.0f, 1e-3);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-3);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-3);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3);
}

// --- Repeatability ---

std::vector<Vec3> RunEffect(uint32_t seed) {
    // A fresh engine per call restarts the counter that supplies the seed when randomSeed is 0.
    Engine engine;
    auto& ps = engine.CreateObject("Fx").AddComponent<ParticleSystem>();
    ps.randomSeed = seed;
    ps.main.startSpeed = MinMax(1, 3);
    ps.main.startLifetime = 10;
    ps.shape.type = ParticleShapeType::Sphere;
    ps.Play();
    for (int i = 0; i < 60; ++i) engine.RunFrame(FRAME);
    std::vector<Vec3> out;
    // Positions are copied out because the engine and its particles are destroyed on return.
    for (const Particle& p : ps.Particles()) out.push_back(p.position);
    return out;
}

TEST(Particles, SameSeedSameParticlesOtherSeedOthers) {
    const auto a = RunEffect(0), b = RunEffect(0), c = RunEffect(99);
    // Two empty runs would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b) << "seeds from the engine's counter repeat run to run";
    // Equal sizes ensure that the inequality below comes from the positions, not from a different
    // count.
    ASSERT_EQ(a.size(), c.size());
    EXPECT_NE(a, c);
}

}  // namespace
}  // namespace mb
