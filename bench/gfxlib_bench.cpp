// The drawing operations at the sizes the scenes use, each beside the plain
// memcpy of the same bytes and, where one exists, pixman's equivalent.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/control_block.h"
#include "gfxlib/blit.h"
#include "gfxlib/colour_table.h"
#include "gfxlib/image_files.h"
#include "gfxlib/lines.h"
#include "gfxlib/triangles.h"

#if MEZRIN_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

// Measures the software drawing calls on a fixed set of made pictures, with raw memcpy and pixman
// runs of similar size to set the figures against. The pictures, the colour table and the frame
// buffer are made once, on the first call of TheScene(), and shared by the benchmarks after that.
// Copies, blits and textured quads go through Repeat, which reports bytes per second from a
// nominal pixel count. Lines go through LineFan, which reports pixels per second. The target is
// not refilled between iterations, so a call that reads it works on what the previous one left
// there.
struct Scene {
  Image frame;    // 800 x 600, a full-screen picture
  Image sprite;   // 291 x 170, a typical animation frame
  Image texture;  // 256 x 256 with weights in the top byte
  std::vector<uint8_t> table;

  // The order matters: the buffers are allocated before the loop below writes to FrameBuffer, and
  // the table is filled before ColourTable points to it.
  Scene() {
    AllocateFrameBuffers();
    ImageCreate(&frame, kScreenWidth, kScreenHeight);
    ImageCreate(&sprite, 291, 170);
    ImageCreate(&texture, 256, 256);
    for (int i = 0; i < kScreenPixels; ++i) {
      // The multiplier is odd, so the low 24 bits differ for all indices below 2^24. Only the
      // first word of the frame is therefore 0, while the sprite has a 0 in every seven words.
      ImageWords(frame)[i] = (static_cast<uint32_t>(i) * 2654435761u) & 0x00FFFFFF;
      FrameBuffer[i] = (static_cast<uint32_t>(i) * 40503u) & 0x00FFFFFF;
    }
    // Since 291 leaves 4 when divided by 7, the zero words shift from row to row: row 0 has them
    // at x = 0, 7, 14, row 1 at x = 3, 10, 17.
    for (int i = 0; i < 291 * 170; ++i)
      ImageWords(sprite)[i] = (i % 7 == 0) ? 0 : (static_cast<uint32_t>(i) * 977u) & 0xFFFFFF;
    // A rock-like texture: colours and weights change smoothly, the weight
    // falling from the middle to the rim.
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        // Twice the distance from the middle, capped at 255. At distance 100 d is 200 and the
        // weight 55; from distance 127.5 outwards the weight is 0. Without the cap, 255 - d would
        // go negative in the corners and wrap in the cast.
        int d = std::min(255, static_cast<int>(std::hypot(x - 128, y - 128) * 2));
        ImageWords(texture)[y * 256 + x] = static_cast<uint32_t>(255 - d) << 24 | static_cast<uint32_t>(x) << 16 |
                                           static_cast<uint32_t>(y) << 8 | 0x40;
      }
    table.resize(kColourTableRows * 256);
    // The row is the weight and the column the colour: row 64, column 200 gives 64 * 200 / 127 =
    // 100, rounded down. Row 127 returns the colour unchanged, so no entry exceeds 255.
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(((i >> 8) % 128) * (i & 0xFF) / 127);
    // ColourTable points into the vector, so the table must not be resized after this and the
    // Scene must outlive all drawing.
    ColourTable = table.data();
    InitRowOffsets();
  }
};

// A function-local static is built on the first call and lives until the program ends, which keeps
// ColourTable valid.
Scene& TheScene() {
  static Scene scene;
  return scene;
}

// Call this after the timing loop, when iterations() holds the number of passes run.
void CountBytes(benchmark::State& state, int64_t pixels) { state.SetBytesProcessed(state.iterations() * pixels * 4); }

// Runs one drawing call per iteration; pixels counts the 32-bit words it touches.
template <typename Draw>
void Repeat(benchmark::State& state, int64_t pixels, Draw draw) {
  // Builds the pictures before the loop, so that their cost stays out of the first timed pass.
  TheScene();
  for (auto _ : state) {
    draw();
    // Makes the compiler treat the written pixels as read, so it cannot drop the drawing as dead
    // stores.
    benchmark::ClobberMemory();
  }
  CountBytes(state, pixels);
}

void BM_MemcpyFullFrame(benchmark::State& state) {
  Repeat(state, kScreenPixels, [] { std::memcpy(FrameBuffer, TheScene().frame.pixels, kScreenPixels * 4); });
}
BENCHMARK(BM_MemcpyFullFrame);

void BM_BlitCopyFullFrame(benchmark::State& state) {
  Repeat(state, kScreenPixels, [] { BlitCopy(0, 0, -1, -1, &TheScene().frame, 0, 0); });
}
BENCHMARK(BM_BlitCopyFullFrame);

void BM_BlitAddFullFrame(benchmark::State& state) {
  Repeat(state, kScreenPixels, [] { BlitAdd(0, 0, -1, -1, &TheScene().frame, 0, 0); });
}
BENCHMARK(BM_BlitAddFullFrame);

void BM_BlitKeyedFullFrame(benchmark::State& state) {
  Repeat(state, kScreenPixels, [] { BlitKeyed(0, 0, -1, -1, &TheScene().frame, 0, 0, 0); });
}
BENCHMARK(BM_BlitKeyedFullFrame);

// A sprite-sized copy, row by row as the blitters must do it.
void BM_MemcpySpriteRows(benchmark::State& state) {
  // The target moves on by a screen row and the source by 291 words. The copy covers columns 200
  // to 490 and rows 100 to 269, wholly on the screen.
  Repeat(state, 291 * 170, [] {
    for (int y = 0; y < 170; ++y)
      std::memcpy(FrameBuffer + (100 + y) * kScreenWidth + 200, ImageWords(TheScene().sprite) + y * 291, 291 * 4);
  });
}
BENCHMARK(BM_MemcpySpriteRows);

void BM_BlitCopySprite(benchmark::State& state) {
  Repeat(state, 291 * 170, [] { BlitCopy(200, 100, -1, -1, &TheScene().sprite, 0, 0); });
}
BENCHMARK(BM_BlitCopySprite);

void BM_BlitAddSprite(benchmark::State& state) {
  Repeat(state, 291 * 170, [] { BlitAdd(200, 100, -1, -1, &TheScene().sprite, 0, 0); });
}
BENCHMARK(BM_BlitAddSprite);

void BM_BlitKeyedSprite(benchmark::State& state) {
  Repeat(state, 291 * 170, [] { BlitKeyed(200, 100, -1, -1, &TheScene().sprite, 0, 0, 0); });
}
BENCHMARK(BM_BlitKeyedSprite);

void BM_PutPixel(benchmark::State& state) {
  uint32_t i = 0;
  for (auto _ : state) {
    // x runs from -50 to 849 and y from -50 to 649, so some points miss the screen on each side.
    // The cast comes before the subtraction because unsigned arithmetic would wrap below zero.
    for (int n = 0; n < 1000; ++n, i += 7919)
      PutPixel(static_cast<int32_t>(i % 900) - 50, static_cast<int32_t>(i % 700) - 50, i);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PutPixel);

void BM_DrawNoisyCircle(benchmark::State& state) {
  TheScene();
  RgbColour colour{90, 160, 255};
  for (auto _ : state) {
    DrawNoisyCircle(400, 300, 60, 200, &colour);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawNoisyCircle);

// A fan of 64 lines from the centre, partly off the screen, as the arcs and
// the crane arm draw them.
template <typename Draw>
void LineFan(benchmark::State& state, Draw draw) {
  TheScene();
  int pixels = 0;
  // A line has one pixel per step along its longer axis, plus the first: k = 0 gives 501, k = 8
  // gives 359. Parts beyond the screen edge are counted too.
  for (int k = 0; k < 64; ++k)
    pixels += 1 + static_cast<int>(std::max(std::abs(500 * std::cos(k * 0.1)), std::abs(500 * std::sin(k * 0.1))));
  // The end points are worked out inside the timed loop, at the same cost for all four kinds of
  // line.
  for (auto _ : state) {
    for (int k = 0; k < 64; ++k)
      draw(400, 300, 400 + static_cast<int32_t>(500 * std::cos(k * 0.1)),
           300 + static_cast<int32_t>(500 * std::sin(k * 0.1)));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pixels);
}

const RgbColour kLineColour{200, 220, 255};
void BM_DrawLine(benchmark::State& state) {
  LineFan(state, [](int a, int b, int c, int d) { DrawLine(a, b, c, d, &kLineColour); });
}
BENCHMARK(BM_DrawLine);
void BM_DrawLineDotted(benchmark::State& state) {
  LineFan(state, [](int a, int b, int c, int d) { DrawLineDotted(a, b, c, d, &kLineColour); });
}
BENCHMARK(BM_DrawLineDotted);
void BM_DrawLineBlend(benchmark::State& state) {
  LineFan(state, [](int a, int b, int c, int d) { DrawLineBlend(a, b, c, d, &kLineColour, 32); });
}
BENCHMARK(BM_DrawLineBlend);
void BM_DrawLineBlendDotted(benchmark::State& state) {
  LineFan(state, [](int a, int b, int c, int d) { DrawLineBlendDotted(a, b, c, d, &kLineColour, 16); });
}
BENCHMARK(BM_DrawLineBlendDotted);

void BM_FillTriangle(benchmark::State& state) {
  TheScene();
  // The corners enclose (260 * 300 - 50 * 110) / 2 = 36,250 pixels. The triangle holds pointers to
  // them, so they must stay alive through the loop.
  TriangleVertex a{1, 300, 150, 0, 0}, b{1, 560, 260, 0, 0}, c{1, 350, 450, 0, 0};
  Triangle triangle{&a, &b, &c};
  RgbColour colour{10, 200, 30};
  for (auto _ : state) {
    FillTriangle(&triangle, &colour);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillTriangle);

// A ship-sized figure: 24 triangles in three colours, turned and scaled.
void BM_DrawTriangleShape(benchmark::State& state) {
  TheScene();
  std::vector<int32_t> shape;
  // Each group is a colour, a triangle count and six coordinates per triangle; the 8 pushed here
  // must match the loop below. The closing -1 stands where another colour would.
  for (int group = 0; group < 3; ++group) {
    shape.push_back(0x204080 * (group + 1));
    shape.push_back(8);
    for (int t = 0; t < 8; ++t) {
      double a0 = t * 0.785, a1 = a0 + 0.785;
      int r = 20 + group * 15;
      // The centre, then two rim points an eighth of a turn apart, cut to whole numbers: the first
      // triangle is 0,0, 20,0, 14,14.
      for (int v : {0, 0, static_cast<int>(r * std::cos(a0)), static_cast<int>(r * std::sin(a0)),
                    static_cast<int>(r * std::cos(a1)), static_cast<int>(r * std::sin(a1))})
        shape.push_back(v);
    }
  }
  shape.push_back(-1);
  float angle = 0;
  for (auto _ : state) {
    // The angle grows with each pass, so the time is an average over many orientations.
    DrawTriangleShape(shape.data(), 0, 0, 1.5f, 400, 300, angle += 0.01f);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawTriangleShape);

// The rotated, scaled image of level 2: two triangles sharing a diagonal,
// depth 1 at every corner, 256 x 256 texels onto about 300 x 300 pixels.
void RotatedQuad(uint8_t blend, float angle, const Image* texture) {
  // Half a side is 150. At angle 0 the corners are (250, 150) to (550, 450); at 0.5 the first one
  // lands on (341, 97).
  float c = std::cos(angle) * 150, s = std::sin(angle) * 150;
  TriangleVertex corners[4] = {
      {1, 400 + static_cast<int32_t>(-c + s), 300 + static_cast<int32_t>(-s - c), 0, 0},
      {1, 400 + static_cast<int32_t>(c + s), 300 + static_cast<int32_t>(s - c), 1, 0},
      {1, 400 + static_cast<int32_t>(c - s), 300 + static_cast<int32_t>(s + c), 1, 1},
      {1, 400 + static_cast<int32_t>(-c - s), 300 + static_cast<int32_t>(-s + c), 0, 1},
  };
  // Both triangles use corners 0 and 2, the ends of the shared diagonal.
  TexturedTriangle first{&corners[0], &corners[1], &corners[2], texture};
  TexturedTriangle second{&corners[0], &corners[2], &corners[3], texture};
  DrawTexturedTriangle(&first, blend);
  DrawTexturedTriangle(&second, blend);
}

void BM_TexturedQuadBlend(benchmark::State& state) {
  // 300 * 300 is the nominal area of the quad, not a count of the pixels drawn.
  Repeat(state, 300 * 300, [] { RotatedQuad(1, 0.5f, &TheScene().texture); });
}
BENCHMARK(BM_TexturedQuadBlend);

void BM_TexturedQuadCopy(benchmark::State& state) {
  Repeat(state, 300 * 300, [] { RotatedQuad(0, 0.5f, &TheScene().texture); });
}
BENCHMARK(BM_TexturedQuadCopy);

#if MEZRIN_HAVE_PIXMAN
// pixman works directly on the caller's words and takes the row stride in bytes.
pixman_image_t* Wrap(uint32_t* words, int width, int height, pixman_format_code_t format) {
  return pixman_image_create_bits(format, width, height, words, width * 4);
}

void PixmanFullFrame(benchmark::State& state, pixman_op_t op, pixman_format_code_t format) {
  // Must come before the wrapping below, because it allocates FrameBuffer.
  Scene& s = TheScene();
  pixman_image_t* source = Wrap(ImageWords(s.frame), kScreenWidth, kScreenHeight, format);
  pixman_image_t* target = Wrap(FrameBuffer, kScreenWidth, kScreenHeight, format);
  for (auto _ : state) {
    pixman_image_composite32(op, source, nullptr, target, 0, 0, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
    benchmark::ClobberMemory();
  }
  // Releases only the wrappers; the pixels still belong to the scene and the frame buffer.
  pixman_image_unref(source);
  pixman_image_unref(target);
  CountBytes(state, kScreenPixels);
}

void BM_PixmanSrcFullFrame(benchmark::State& state) { PixmanFullFrame(state, PIXMAN_OP_SRC, PIXMAN_x8r8g8b8); }
BENCHMARK(BM_PixmanSrcFullFrame);
// a8r8g8b8 takes pixman's fastest ADD path.
void BM_PixmanAddFullFrame(benchmark::State& state) { PixmanFullFrame(state, PIXMAN_OP_ADD, PIXMAN_a8r8g8b8); }
BENCHMARK(BM_PixmanAddFullFrame);

// The same rotated quad as OVER with a transform, nearest filter.
void BM_PixmanOverRotatedQuad(benchmark::State& state) {
  Scene& s = TheScene();
  // Here the top byte of the texture is read as alpha, while the target's format ignores its own.
  pixman_image_t* source = Wrap(ImageWords(s.texture), 256, 256, PIXMAN_a8r8g8b8);
  pixman_image_t* target = Wrap(FrameBuffer, kScreenWidth, kScreenHeight, PIXMAN_x8r8g8b8);
  // Screen to texture: centre, turn back by the angle, scale 256 / 300, centre of the texture.
  double angle = 0.5, scale = 256.0 / 300.0;
  pixman_f_transform forward;
  pixman_f_transform_init_identity(&forward);
  pixman_f_transform_translate(&forward, nullptr, -400, -300);
  pixman_f_transform_rotate(&forward, nullptr, std::cos(-angle), std::sin(-angle));
  pixman_f_transform_scale(&forward, nullptr, scale, scale);
  pixman_f_transform_translate(&forward, nullptr, 128, 128);
  pixman_transform transform;
  // The matrix is built in doubles, but an image takes it in 16.16 fixed point.
  pixman_transform_from_pixman_f_transform(&transform, &forward);
  pixman_image_set_transform(source, &transform);
  pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, target, 0, 0, 0, 0, 188, 88, 424, 424);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(source);
  pixman_image_unref(target);
  CountBytes(state, 300 * 300);
}
BENCHMARK(BM_PixmanOverRotatedQuad);
#endif

}  // namespace

// By default the benchmarks run in the order registered, in one process, so each finds the frame
// buffer as the last one left it.
BENCHMARK_MAIN();
