// The walk scene's pictures, drawn in code: the star rating for 0-3 stars and the cloud strip
// that scrolls behind the playing screen's top bar.
#pragma once

#include <memory>

#include "platform/engine/canvas.h"

namespace mb {

std::shared_ptr<Texture> StarRatingPicture(int stars);
std::shared_ptr<Texture> CloudStripPicture();

}  // namespace mb
