# The browser build (emcmake): the same engine, toolkit and game sources, without the desktop
# backends. Emscripten's sysroot hides /usr/include, and putting it on the path would pull in the
# host's libc headers, so the header-only packages come through a folder of symlinks instead.
set(SY_WEB ON)
set(SY_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(SY_BUILD_BENCH OFF CACHE BOOL "" FORCE)

set(web_include "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${web_include}")
foreach(pkg nlohmann)
  if(NOT EXISTS "/usr/include/${pkg}")
    message(FATAL_ERROR "/usr/include/${pkg} is missing: run scripts/deps")
  endif()
  file(CREATE_LINK "/usr/include/${pkg}" "${web_include}/${pkg}" SYMBOLIC)
endforeach()
foreach(dir stb recastnavigation)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/deps")
  endif()
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}")
add_library(PkgConfig::STB INTERFACE IMPORTED)
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "/usr/include/stb")
add_library(Threads::Threads INTERFACE IMPORTED)
# Debian ships Recast/Detour headers only as a host library; the web link needs them built for wasm.
foreach(lib Recast Detour DetourCrowd)
  add_library(RecastNavigation::${lib} INTERFACE IMPORTED)
  set_target_properties(RecastNavigation::${lib} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "/usr/include/recastnavigation")
endforeach()

# libc++ 13 has the coroutine library only under <experimental/coroutine>; web/include holds a
# <coroutine> that maps it into std. Symmetric transfer needs tail calls in wasm, at compile and link.
add_library(sy_web_options INTERFACE)
target_include_directories(sy_web_options SYSTEM BEFORE INTERFACE "${PROJECT_SOURCE_DIR}/cmake/web-include")
target_compile_options(sy_web_options INTERFACE -mtail-call -fwasm-exceptions
  -Wno-deprecated-experimental-coroutine)
target_link_options(sy_web_options INTERFACE -mtail-call -fwasm-exceptions)
