// A fast 64-bit hash of a block of memory: two runs that drew the same frame
// give the same value, so state logs can be compared frame by frame without
// storing the frames. Plain integer arithmetic, the same on every compiler.
#pragma once

#include <cstddef>
#include <cstdint>

uint64_t HashBytes(const void* data, size_t size, uint64_t seed = 0);

// The machine's vector units only make it faster: each kernel gives the same value.
enum class HashKernel { kPortable, kSse2, kAvx2 };
bool HashKernelAvailable(HashKernel kernel);
// With a kernel the machine lacks, the portable one runs.
uint64_t HashBytesUsing(HashKernel kernel, const void* data, size_t size, uint64_t seed = 0);

// The frame buffer as it stands (800 x 600 words).
uint64_t HashFrameBuffer();
