// Level 2's heavy drawing passes (the blended textured spans, the smear, the
// sky's blend) come twice: in baseline SSE2 and in AVX2, built from the same
// integer arithmetic so that both give the same bytes. The AVX2 versions run
// where the processor has AVX2, unless MEZRIN_SIMD=sse2 is in the environment
// when the program starts. (The small kernels with AVX2 twins under target
// attributes, the blitters' rows and others, choose for themselves.)
#pragma once

// The processor can run the AVX2 versions.
bool WideVectorsAvailable();
// The drawers take their AVX2 versions now.
bool WideVectorsInUse();
// Switches the AVX2 versions on (only where the processor has AVX2) or off;
// returns whether they are in use. Called between frames, never during one.
bool UseWideVectors(bool on);
