# Files holding the AVX2 versions of drawers, which the game picks at run
# time (src/core/wide_vectors.h): compiled for AVX2 on x86 and kept out of
# unity builds, so that no other file is compiled for AVX2 with them. On
# other processors they build empty and the baseline versions run.
function(mezrin_avx2_sources)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|amd64|i.86")
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -mavx2)
  endif()
  set_property(SOURCE ${ARGN} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
