#include "platform/engine/camera.h"

#include <algorithm>
#include <cmath>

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

float Camera::Aspect() const {
    const Screen& screen = GetEngine().Module<Screen>();
    return screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height)
                             : 1.0f;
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
    const Screen& screen = GetEngine().Module<Screen>();
    return {(clip.x / w + 1) * 0.5f * static_cast<float>(screen.width),
            (clip.y / w + 1) * 0.5f * static_cast<float>(screen.height), view.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    const Screen& screen = GetEngine().Module<Screen>();
    float w = std::max(1, screen.width), h = std::max(1, screen.height);
    float ndcX = 2 * s.x / w - 1, ndcY = 2 * s.y / h - 1;
    float tanHalf = std::tan(fieldOfView * DEG2RAD * 0.5f);
    Vec3 view{ndcX * s.z * tanHalf * Aspect(), ndcY * s.z * tanHalf, s.z};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * view;
}

Ray Camera::ScreenPointToRay(Vec2 screenPixels) const {
    Vec3 onNear = ScreenToWorldPoint({screenPixels.x, screenPixels.y, nearClip});
    Vec3 onFar = ScreenToWorldPoint({screenPixels.x, screenPixels.y, nearClip + 1});
    return {onNear, (onFar - onNear).Normalized()};
}

}  // namespace mb
