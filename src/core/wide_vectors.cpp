#include "core/wide_vectors.h"

#include <cstdlib>
#include <cstring>

namespace {

bool ProcessorHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  // Also from static initialisation, before the library's own start-up may have run.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

// Asked once, before the first frame: the answer stays for the whole run
// unless a test switches it.
bool gInUse = [] {
  const char* chosen = std::getenv("MEZRIN_SIMD");
  return ProcessorHasAvx2() && !(chosen != nullptr && std::strcmp(chosen, "sse2") == 0);
}();

}  // namespace

bool WideVectorsAvailable() { return ProcessorHasAvx2(); }

bool WideVectorsInUse() { return gInUse; }

bool UseWideVectors(bool on) {
  gInUse = on && ProcessorHasAvx2();
  return gInUse;
}
