// The software graphics library: everything is drawn into the FrameBuffer.
#pragma once

#include "core/image.h"
#include "gfxlib/alpha_images.h"
#include "gfxlib/blit.h"
#include "gfxlib/colour_table.h"
#include "gfxlib/image_files.h"
#include "gfxlib/lines.h"
#include "gfxlib/triangles.h"
