/*
 * Builds a small world and a canvas whose components turn presses, taps and collisions into values
 * in Prefs, where a test can read them. Registration merely hands the build function to the engine
 * under the scene's name. The probes work independently of each other, and the one reaction inside
 * the scene is a button that sets off the lamp's animator.
 */
#include "test_yard_scene.h"

#include "platform/engine/animator.h"
#include "platform/engine/appearance.h"
#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/input.h"
#include "platform/engine/physics.h"
#include "platform/store/prefs.h"

namespace mb {

namespace {

// Routes every button of the scene, by the pressed object's name.
class YardDispatcher : public Component {
  public:
    // The press is recorded before the save, so Button_Save stores its own press too: with Presses
    // at 2, the saved value is 3.
    void OnButton(GameObject& pressed) {
        Prefs& prefs = GetEngine().Module<Prefs>();
        prefs.SetString("Last_Button", pressed.Name());
        prefs.SetInt("Presses", prefs.GetInt("Presses") + 1);
        if (pressed.Name() == "Button_Save") prefs.Save();
        // The lamp is looked up at each press, and without one nothing happens. If found, it must
        // have an Animator, which BuildTestYard gives it.
        if (pressed.Name() == "Button_Lamp")
            if (auto* lamp = GetEngine().Find("Lamp"))
                lamp->GetComponent<Animator>()->SetTrigger("Switch");
    }
};

// World taps: a ray from the main camera through the press, as the game's scenes do.
class TapProbe : public Component {
  public:
    void Update() override {
        Input& input = GetEngine().Module<Input>();
        // Last_Hit keeps its old value on frames without a press for the world, so "none" means a
        // tap that missed, not the absence of a tap.
        if (!input.PointerDownForWorld()) return;
        Camera* camera = Camera::Main(GetEngine());
        RaycastHit hit;
        // Without a main camera the ray cast is skipped and the tap counts as a miss. The hit is
        // read only when this is true.
        bool any = camera &&
                   Physics::Raycast(GetEngine(), camera->ScreenPointToRay(input.PointerPosition()),
                                    1000, hit);
        GetEngine().Module<Prefs>().SetString("Last_Hit", any ? hit.collider->Name() : "none");
    }
};

class BallProbe : public Component {
  public:
    // Counts each new contact, so a bounce that leaves the ground and lands again adds one more.
    void OnCollisionEnter(const Collision&) override {
        Prefs& prefs = GetEngine().Module<Prefs>();
        prefs.SetInt("Ball_Hits", prefs.GetInt("Ball_Hits") + 1);
    }
};

// Position and size are relative to the parent. No collider is added, so a caller that wants the
// object to be hit by rays adds one to the returned object.
GameObject& Mesh(GameObject& parent, const char* name, Primitive p, Color c, Vec3 at, Vec3 size) {
    GameObject& o = parent.CreateChild(name);
    o.GetTransform().SetLocalPosition(at);
    o.GetTransform().SetLocalScale(size);
    o.AddComponent<MeshRenderer>(p, c);
    return o;
}

GameObject& UiChild(GameObject& parent, const char* name, Vec2 at, Vec2 size) {
    GameObject& o = parent.CreateChild(name);
    auto& rect = o.AddComponent<RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return o;
}

void AddButton(GameObject& canvas, YardDispatcher& dispatcher, const char* name, Vec2 at) {
    GameObject& o = UiChild(canvas, name, at, {300, 140});
    o.AddComponent<Image>("rounded", Color::Rgb(90, 170, 90));
    // The button holds a handle instead of the reference, so a press after the dispatcher is gone
    // does nothing.
    o.AddComponent<Button>().onClick = [h = Handle<YardDispatcher>(&dispatcher)](GameObject& b) {
        if (auto* d = h.Get()) d->OnButton(b);
    };
    // The text sits on a child called Label, which leaves the button's own name unique for lookups
    // and counts.
    UiChild(o, "Label", {0, 0}, {300, 140}).AddComponent<Text>(name, 36);
}

void BuildTestYard(Scene& scene) {
    GameObject& world = scene.CreateObject("World");
    GameObject& camera = world.CreateChild("Main Camera");
    camera.SetTag(Camera::MAIN_CAMERA_TAG);
    // The height of 0.5 is that of both crates, so Crate_Hidden at x 0 lies straight ahead.
    camera.GetTransform().SetLocalPosition({0, 0.5f, -10});
    camera.AddComponent<Camera>();
    world.AddComponent<TapProbe>();

    GameObject& ground =
        Mesh(world, "Ground", Primitive::Plane, Color::Rgb(120, 190, 90), {0, -2, 0}, {40, 1, 40});
    ground.AddComponent<PlaneCollider>();
    // On the screen centre, under the button "Button_Over".
    Mesh(world, "Crate_Hidden", Primitive::Box, Color::Rgb(170, 120, 70), {0, 0.5f, 0}, {1, 1, 1})
        .AddComponent<BoxCollider>();
    Mesh(world, "Crate", Primitive::Box, Color::Rgb(170, 120, 70), {-3, 0.5f, 0}, {1, 1, 1})
        .AddComponent<BoxCollider>();
    // The ball's centre starts at 3 and the ground lies at -2. With a radius of 0.5 it touches
    // down at -1.5, after a fall of 4.5.
    GameObject& ball =
        Mesh(world, "Ball", Primitive::Sphere, Color::Rgb(240, 240, 240), {3, 3, 0}, {1, 1, 1});
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<BallProbe>();

    GameObject& lamp = Mesh(world, "Lamp", Primitive::Cylinder, Color::Rgb(250, 220, 90), {0, 3, 2},
                            {0.5f, 0.5f, 0.5f});
    // Switch leads from Off to On, which passes into Glow by itself. Glow has no way out, so
    // further presses do not turn the lamp off. The growth in On starts from 0.5, the lamp's own
    // scale, which avoids a jump.
    lamp.AddComponent<Animator>().SetController(
        ControllerBuilder("Lamp")
            .State("Off", 1.0f, true)
            .To("On", 0.25f)
            .OnTrigger("Switch")
            .State("On", 0.5f)
            .Next("Glow")
            .Scale({{0, {0.5f, 0.5f, 0.5f}}, {1, {1, 1, 1}}})
            .State("Glow", 1.0f, true)
            .Build());

    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    // Must exist before the buttons, since each one is wired to it.
    auto& dispatcher = canvas.AddComponent<YardDispatcher>();
    AddButton(canvas, dispatcher, "Button_Over", {0, 0});
    AddButton(canvas, dispatcher, "Button_Save", {-300, -700});
    AddButton(canvas, dispatcher, "Button_Lamp", {300, -700});
    UiChild(canvas, "Title", {0, 800}, {900, 100})
        .AddComponent<Text>("Test <color=#ff0000>yard</color>");
    GameObject& field = UiChild(canvas, "Field_Name", {0, 600}, {600, 120});
    field.AddComponent<Image>("rounded");
    // The store gets the name when editing ends, not letter by letter.
    field.AddComponent<InputField>().onEndEdit = [&engine =
                                                      scene.GetEngine()](const std::string& t) {
        engine.Module<Prefs>().SetString("Name", t);
    };
    GameObject& hidden = UiChild(canvas, "Banner", {0, -900}, {1080, 100});
    hidden.AddComponent<Image>();
    // Stays in the scene but inactive, which lets a test check that pressing an existing, inactive
    // object is refused.
    hidden.SetActive(false);
}

}  // namespace

void RegisterTestYardScene(Engine& engine) {
    engine.RegisterScene(TEST_YARD_SCENE, 0, BuildTestYard);
}

}  // namespace mb
