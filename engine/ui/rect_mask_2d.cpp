#include "engine/ui/rect_mask_2d.h"

namespace engine {

SY_REGISTER_TYPE(RectMask2D);

}  // namespace engine
