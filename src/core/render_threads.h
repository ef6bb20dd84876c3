// The render threads: the heavy drawing passes split the frame's rows into
// horizontal bands and draw them at once, one band per thread. A band writes
// only its own rows and reads only what the pass does not change (or its own
// rows), so the frame has the same bytes at any thread count.
//
// The threads are made once at start-up (`StartRenderThreads`); a frame
// allocates nothing. Until they are started, and with one thread, every band
// call draws its rows whole on the calling thread.
#pragma once

#include <cstdint>

constexpr int32_t kMostRenderThreads = 4;

// Draws rows firstRow .. endRow - 1.
using RowBandDrawer = void (*)(const void* context, int32_t firstRow, int32_t endRow);

// Splits rows firstRow .. endRow - 1 into up to RenderThreadCount() bands of
// at least minimumRows rows each, draws them on the render threads (the
// calling thread draws the first) and returns when every band is drawn.
// Called from the main thread only; a drawer never calls it again.
void DrawInBands(int32_t firstRow, int32_t endRow, int32_t minimumRows, RowBandDrawer draw, const void* context);

// The same with any callable taking (firstRow, endRow); it lives on the
// caller's stack, so nothing is allocated.
template <typename Draw>
void DrawInBands(int32_t firstRow, int32_t endRow, int32_t minimumRows, const Draw& draw) {
  DrawInBands(
      firstRow, endRow, minimumRows,
      [](const void* context, int32_t first, int32_t end) { (*static_cast<const Draw*>(context))(first, end); }, &draw);
}

// Starts count - 1 workers beside the calling thread (0: one thread per core,
// at most kMostRenderThreads). Threads that cannot be made are done without.
// Returns the thread count in force. Starting again first stops the others.
int32_t StartRenderThreads(int32_t count);
// Ends the workers; band calls draw on the calling thread again.
void StopRenderThreads();
// The threads drawing bands now, the calling thread counted: 1 and up.
int32_t RenderThreadCount();

// `--render-threads N` (0: the machine's cores, at most 4), and what it asked for.
void RegisterRenderThreadSettings();
int32_t RenderThreadSetting();
