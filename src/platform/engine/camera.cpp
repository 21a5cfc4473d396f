#include "platform/engine/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/canvas.h"
#include "platform/engine/screen.h"

namespace mb {

// --- Finding cameras ---

Camera* Camera::Main(Engine& engine) {
    auto* registry = engine.GetModule<CameraRegistry>();
    if (!registry) return nullptr;
    Camera *tagged = nullptr, *first = nullptr;
    for (Camera* c : registry->Cameras()) {
        uint64_t serial = c->GetGameObject().CreationSerial();
        if (c->GetGameObject().CompareTag(MAIN_CAMERA_TAG) &&
            (!tagged || serial > tagged->GetGameObject().CreationSerial()))
            tagged = c;
        if (!first || serial < first->GetGameObject().CreationSerial()) first = c;
    }
    return tagged ? tagged : first;
}

std::vector<Camera*> Camera::AllCameras(Engine& engine) {
    auto* registry = engine.GetModule<CameraRegistry>();
    if (!registry) return {};
    std::vector<Camera*> out = registry->Cameras();
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->GetGameObject().CreationSerial() < b->GetGameObject().CreationSerial();
    });
    return out;
}

void Camera::OnEnable() {
    GetEngine().Module<CameraRegistry>().Add(*this);
}

void Camera::OnDisable() {
    if (auto* r = GetEngine().GetModule<CameraRegistry>()) r->Remove(*this);
}

void CameraRegistry::Add(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end())
        cameras_.push_back(&camera);
}

void CameraRegistry::Remove(Camera& camera) {
    std::erase(cameras_, &camera);
}

// --- Matrices ---

Rect Camera::PixelRect() const {
    const Screen& screen = GetEngine().Module<Screen>();
    const float w = static_cast<float>(std::max(1, screen.width));
    const float h = static_cast<float>(std::max(1, screen.height));
    if (!fitCanvas) return {0, 0, w, h};
    const Vec2 low = CanvasToScreenPoint(screen, {0, 0});
    const Vec2 high = CanvasToScreenPoint(screen, {REFERENCE_WIDTH, REFERENCE_HEIGHT});
    return {low.x, low.y, std::max(high.x - low.x, 1.0f), std::max(high.y - low.y, 1.0f)};
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    return r.width / r.height;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    return Mat4::TRS(t.Position(), t.Rotation(), {1, 1, 1}).Inverse();
}

Mat4 Camera::ProjectionMatrix() const {
    return Mat4::Perspective(fieldOfView, Aspect(), nearClip, farClip);
}

// --- Screen and world ---

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& t = GetTransform();
    Vec3 view = t.Rotation().Inverse() * (world - t.Position());
    Vec4 clip = ProjectionMatrix().Multiply({view.x, view.y, view.z, 1});
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const Rect r = PixelRect();
    return {r.x + (clip.x / w + 1) * 0.5f * r.width, r.y + (clip.y / w + 1) * 0.5f * r.height,
            view.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    const Rect r = PixelRect();
    float ndcX = 2 * (s.x - r.x) / r.width - 1, ndcY = 2 * (s.y - r.y) / r.height - 1;
    float tanHalf = std::tan(fieldOfView * DEG2RAD * 0.5f);
    Vec3 view{ndcX * s.z * tanHalf * (r.width / r.height), ndcY * s.z * tanHalf, s.z};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * view;
}

Ray Camera::ScreenPointToRay(Vec2 screenPixels) const {
    Vec3 onNear = ScreenToWorldPoint({screenPixels.x, screenPixels.y, nearClip});
    Vec3 onFar = ScreenToWorldPoint({screenPixels.x, screenPixels.y, nearClip + 1});
    return {onNear, (onFar - onNear).Normalized()};
}

}  // namespace mb
