// The drawers' short names for the frame's sides, which their clipping and
// row arithmetic use on nearly every line. Only gfxlib's own files include it.
#pragma once

#include <cstdint>

#include "core/control_block.h"

inline constexpr int32_t W = kScreenWidth;
inline constexpr int32_t H = kScreenHeight;
