# Common compile settings for every target of the project.
add_library(sy_options INTERFACE)
if(SY_WEB)
  target_link_libraries(sy_options INTERFACE sy_web_options)
endif()
target_compile_options(sy_options INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
  -Wno-missing-field-initializers)
# Floating point as written: a fused multiply-add rounds once where the source rounds twice, and a
# build for a machine that has one would play a seeded game differently from one that has none.
target_compile_options(sy_options INTERFACE -ffp-contract=off)
# Clang has no counterpart of GCC's local-only shadow warning; its -Wshadow also flags the
# constructor parameters that are named after the fields they set, which the code does on purpose.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(sy_options INTERFACE -Wshadow=local)
endif()
# GCC 12 reports impossible overlapping copies inside std::string at -O2/-O3 (GCC bug 105329); the
# warning fires on plain string concatenation, so it is off there rather than worked around per line.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(sy_options INTERFACE -Wno-restrict)
endif()
if(SY_WARNINGS_AS_ERRORS)
  target_compile_options(sy_options INTERFACE -Werror)
endif()
# Every program links the objects of all its layers, so each test program of a debug build carries
# the whole debug information again; compressed, a debug build takes a fraction of the disk.
if(NOT SY_WEB)
  target_link_options(sy_options INTERFACE $<$<CONFIG:Debug>:LINKER:--compress-debug-sections=zlib>)
endif()
# Optimised desktop programs leave out the functions and data nothing reaches: less code to map
# and page in at every start.
if(NOT SY_WEB)
  target_compile_options(sy_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:-ffunction-sections;-fdata-sections>)
  target_link_options(sy_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:LINKER:--gc-sections>)
endif()
if(SY_SANITIZE)
  target_compile_options(sy_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(sy_options INTERFACE -fsanitize=address,undefined)
  # Clang 14's function-type check cannot compile coroutines ("Cannot represent a difference across
  # sections"); the rest of the undefined-behaviour checks stay on.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(sy_options INTERFACE -fno-sanitize=function)
    target_link_options(sy_options INTERFACE -fno-sanitize=function)
    # A callback that outlives the locals it captured by reference writes into a later frame's
    # stack; only frames kept aside by the sanitizer catch that.
    target_compile_options(sy_options INTERFACE -fsanitize-address-use-after-return=always)
  endif()
endif()
if(SY_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SY_FUZZ needs Clang (libFuzzer)")
  endif()
  # Coverage for the fuzzers' guidance in everything they reach; libFuzzer itself is linked only into
  # the fuzz targets, so the other programs keep their own main.
  target_compile_options(sy_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# A layer is an OBJECT library built from every source under its folder but the sub-folders named
# after EXCLUDE (which hold layers of their own). Object libraries keep the self-registering type
# tables (components, assets, auto-created singletons) in every program that links the layer, which a
# static archive would silently drop.
function(sy_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCLUDE")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER sources EXCLUDE REGEX "/CMakeLists.txt$")
  foreach(folder ${arg_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} OBJECT ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC sy_options)
  else()
    # A layer with no sources yet still carries its dependencies.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE sy_options)
  endif()
endfunction()

# Every target that `target` links, directly or through link interfaces, into `out`.
function(sy_link_closure target out)
  set(seen "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    set(props INTERFACE_LINK_LIBRARIES)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND props LINK_LIBRARIES)
    endif()
    foreach(prop ${props})
      get_target_property(links ${current} ${prop})
      if(links)
        foreach(link ${links})
          # Generator expressions of the form $<LINK_ONLY:x> still name x.
          string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
          list(APPEND pending ${link})
        endforeach()
      endif()
    endforeach()
  endwhile()
  list(REMOVE_ITEM seen ${target})
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The platform libraries that only backends may link.
set(SY_PLATFORM_LIBRARIES SDL2::SDL2 SDL2::SDL2main SDL2::SDL2-static PkgConfig::GLES SQLite::SQLite3
  OpenAL::OpenAL)

# Fails the configuration when a platform-free layer reaches a platform library: its sources would
# then see that library's headers and link its symbols without anyone noticing.
function(sy_require_platform_free)
  foreach(target ${ARGN})
    sy_link_closure(${target} closure)
    foreach(lib ${closure})
      if(lib IN_LIST SY_PLATFORM_LIBRARIES OR lib MATCHES "^engine_(sdl|gles|sqlite|headless|openal|web)$"
         OR lib MATCHES "(^|/|^-l)(lib)?(SDL2|GLESv2|GLESv3|EGL|GL|sqlite3|openal)(\\.|$)")
        message(FATAL_ERROR "${target} must stay platform-free but links ${lib} "
          "(only the backends under engine/backends/ and the programs may)")
      endif()
    endforeach()
  endforeach()
endfunction()

# Object files reach only direct dependents, so a program names every layer it uses.
function(sy_link_layers target)
  foreach(layer ${ARGN})
    target_link_libraries(${target} PRIVATE ${layer})
  endforeach()
endfunction()
