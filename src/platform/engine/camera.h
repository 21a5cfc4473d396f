// Perspective cameras: view and projection, and the mapping between screen pixels and the world.
// Screen points are pixels of the Screen module, origin bottom-left, y up. A camera looks along its
// object's +Z with +Y up (left-handed); its object's scale is ignored.
#pragma once

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/physics.h"

namespace mb {

class Camera : public Component {
  public:
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    Color backgroundColor = Color::Rgb(49, 77, 121);
    float depth = 0;  // cameras draw in increasing depth
    // Draw into the canvas's letterbox (the reference portrait, centred and scaled as the canvas
    // is) rather than over the whole screen, so every window size shows the same picture.
    bool fitCanvas = false;

    // The latest created active camera tagged "MainCamera", else the first active camera, else
    // null.
    static Camera* Main(Engine& engine);
    // Active cameras in drawing order (depth, then creation).
    static std::vector<Camera*> AllCameras(Engine& engine);

    // Where on the screen the camera draws, in screen pixels: the whole screen, or the canvas's
    // letterbox when fitCanvas is set.
    Rect PixelRect() const;
    float Aspect() const;     // PixelRect's width / height
    Mat4 ViewMatrix() const;  // world to camera space
    Mat4 ProjectionMatrix() const;

    // From the near plane through the pixel; the direction is unit length.
    Ray ScreenPointToRay(Vec2 screenPixels) const;
    // x, y in pixels; z is the distance in front of the camera along its forward axis.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The inverse: z is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screenPixelsAndDepth) const;

    void OnEnable() override;
    void OnDisable() override;
};

// The cameras that are active and enabled; Camera registers itself here.
class CameraRegistry : public EngineModule {
  public:
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    void Add(Camera& camera);
    void Remove(Camera& camera);

  private:
    std::vector<Camera*> cameras_;  // in the order they were enabled
};

}  // namespace mb
