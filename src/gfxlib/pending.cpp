// Temporary: empty gfxlib operations the shell calls, until the library lands.
#include "gfxlib/gfxlib.h"
#include "gfxlib/image_writers.h"

uint8_t* ColourTable = nullptr;
int32_t RowOffsetTable[kRowOffsetCount];
void GfxInit() {}
void InitRowOffsets() {}
void LoadImage(const char*, Image*) {}
void ImageFree(Image*) {}
void BlitKeyed(int32_t, int32_t, int32_t, int32_t, const Image*, int32_t, int32_t, uint32_t) {}
bool WritePng(const std::string&, const uint32_t*, int, int) { return false; }
