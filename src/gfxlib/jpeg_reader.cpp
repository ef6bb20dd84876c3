// JPEG files through libjpeg's 6b interface. libjpeg reports a fatal error by
// calling the error exit, which must not return; ours jumps back into
// ReadJpeg, which frees what it took and answers failure.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

// libjpeg's headers use FILE without declaring it.
#include <jerror.h>
#include <jpeglib.h>

#include "core/trace.h"
#include "gfxlib/image_files.h"

namespace {

constexpr JDIMENSION kMaxJpegSide = 16384;

struct JpegErrors {
  jpeg_error_mgr manager;  // first, so libjpeg's err pointer leads back here
  void (*standardEmit)(j_common_ptr, int);
  std::jmp_buf back;
};

void TraceJpegMessage(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  info->err->format_message(info, text);
  TraceLog("%s", text);
}

[[noreturn]] void JumpBack(j_common_ptr info) {
  info->err->output_message(info);
  std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->back, 1);
}

// libjpeg shows the missing end of a cut-off file as grey rows and calls it a
// warning; for the game such a file is broken like any other.
void EmitMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) JumpBack(info);
  reinterpret_cast<JpegErrors*>(info->err)->standardEmit(info, level);
}

void StoreRow(const uint8_t* row, JDIMENSION width, int components, uint8_t* to) {
  if (components == 1) {
    for (JDIMENSION i = 0; i < width; ++i) to[i] = row[i];
    return;
  }
  for (JDIMENSION i = 0; i < width; ++i, row += 3, to += 4) {
    to[0] = row[2];
    to[1] = row[1];
    to[2] = row[0];
    to[3] = 0;
  }
}

}  // namespace

int ReadJpeg(const char* path, long offset, Image* image) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return 0;
  if (std::fseek(file, offset, SEEK_SET) != 0) {
    std::fclose(file);
    return 0;
  }
  jpeg_decompress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.standardEmit = errors.manager.emit_message;
  errors.manager.error_exit = JumpBack;
  errors.manager.emit_message = EmitMessage;
  errors.manager.output_message = TraceJpegMessage;
  // Written between setjmp and longjmp, so they must live in memory, not registers.
  uint8_t* volatile pixels = nullptr;
  uint8_t* volatile row = nullptr;
  if (setjmp(errors.back) != 0) {
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    std::free(pixels);
    std::free(row);
    return 0;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  info.do_fancy_upsampling = FALSE;
  info.quantize_colors = FALSE;
  bool sane =
      info.image_width > 0 && info.image_height > 0 && info.image_width <= kMaxJpegSide && info.image_height <= kMaxJpegSide;
  if (sane) jpeg_start_decompress(&info);
  // Only RGB and grey output have a layout of their own; CMYK files get no pixels.
  size_t bytesPerPixel = 0;
  if (sane && info.out_color_space == JCS_RGB && info.output_components == 3) bytesPerPixel = 4;
  if (sane && info.out_color_space == JCS_GRAYSCALE && info.output_components == 1) bytesPerPixel = 1;
  if (bytesPerPixel != 0) {
    void* block = nullptr;
    AllocZeroed(&block, static_cast<size_t>(info.output_width) * bytesPerPixel * info.output_height);
    pixels = static_cast<uint8_t*>(block);
  }
  if (pixels != nullptr) {
    void* block = nullptr;
    AllocZeroed(&block, static_cast<size_t>(info.output_width) * info.output_components);
    row = static_cast<uint8_t*>(block);
  }
  if (pixels == nullptr || row == nullptr) {
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    std::free(pixels);
    return 0;
  }
  size_t rowBytes = static_cast<size_t>(info.output_width) * bytesPerPixel;
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row};
    uint8_t* to = pixels + info.output_scanline * rowBytes;
    if (jpeg_read_scanlines(&info, rows, 1) != 1) {
      info.err->msg_code = JERR_INPUT_EMPTY;
      JumpBack(reinterpret_cast<j_common_ptr>(&info));
    }
    StoreRow(row, info.output_width, info.output_components, to);
  }
  jpeg_finish_decompress(&info);
  image->width = static_cast<int32_t>(info.output_width);
  image->height = static_cast<int32_t>(info.output_height);
  image->format = bytesPerPixel == 1 ? kImageBytes : kImageWords;
  image->pixels = pixels;
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  std::free(row);
  return 1;
}
