// The milk surface inside the bucket. It stands in for a mesh with one blend shape: weight 0 is
// an empty bucket, 100 a full one; the surface rises and widens with the weight.
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace mb {

class CowMilkSurface : public Component {
  public:
    static constexpr float MAX_WEIGHT = 100.0f;

    // The surface's local pose at weight 0 and at weight 100 (height and scale).
    Vec3 emptyPosition{0, 0.02f, 0};
    Vec3 fullPosition{0, 0.5f, 0};
    Vec3 emptyScale{0.42f, 0.02f, 0.42f};
    Vec3 fullScale{0.56f, 0.02f, 0.56f};

    // Only shape 0 exists; other indices are ignored. The weight is clamped to 0..100.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;

    void Awake() override;

  private:
    void Apply();
    float weight_ = 0;
};

}  // namespace mb
