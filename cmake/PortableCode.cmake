# Portable libraries build and run without a window, an audio device or a
# socket. The build enforces it twice: every portable source is compiled
# with src/core/portable_guard.h forced in front (an SDL or socket header
# then fails to compile), and at the end of configuring no portable library
# may reach SDL through what it links.

set(MEZRIN_PORTABLE_GUARD ${PROJECT_SOURCE_DIR}/src/core/portable_guard.h)

# Marks a whole library as portable.
function(mezrin_portable_library target)
  target_compile_options(${target} PRIVATE -include ${MEZRIN_PORTABLE_GUARD})
  set_property(GLOBAL APPEND PROPERTY MEZRIN_PORTABLE_LIBRARIES ${target})
endfunction()

# Marks the plain files of a library that also holds platform files (given
# relative to the calling directory); the library as a whole must still not link SDL.
function(mezrin_portable_sources target)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "-include;${MEZRIN_PORTABLE_GUARD}")
  set_property(GLOBAL APPEND PROPERTY MEZRIN_PORTABLE_LIBRARIES ${target})
endfunction()

# Collects into `out` the chain of libraries through which `target` reaches SDL, or nothing.
function(_mezrin_sdl_path target seen out)
  set(${out} "" PARENT_SCOPE)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(target ${aliased})
  endif()
  if(target MATCHES "SDL")
    set(${out} ${target} PARENT_SCOPE)
    return()
  endif()
  set(links "")
  get_target_property(imported ${target} IMPORTED)
  if(NOT imported)
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND links ${interface})
  endif()
  foreach(item ${links})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item MATCHES "SDL")
      set(${out} "${target} -> ${item}" PARENT_SCOPE)
      return()
    endif()
    if(TARGET ${item} AND NOT item IN_LIST seen)
      list(APPEND seen ${item})
      _mezrin_sdl_path(${item} "${seen}" path)
      if(path)
        set(${out} "${target} -> ${path}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
endfunction()

# Call once every library is defined.
function(mezrin_check_portable_links)
  get_property(libraries GLOBAL PROPERTY MEZRIN_PORTABLE_LIBRARIES)
  list(REMOVE_DUPLICATES libraries)
  foreach(library ${libraries})
    _mezrin_sdl_path(${library} "${library}" path)
    if(path)
      message(FATAL_ERROR "portable library ${library} links SDL: ${path}")
    endif()
  endforeach()
endfunction()
