# The browser build (emcmake): the same engine, toolkit and game sources, without the desktop
# backends. Emscripten's sysroot hides /usr/include, and putting it on the path would pull in the
# host's libc headers, so the header-only packages come through a folder of symlinks instead.
set(SY_WEB ON)
# Tests in the web build are the ones that need no window, run under node (tests/web/node_tests.cmake).
option(SY_WEB_TESTS "Build the unit tests that need no window, to run under node" OFF)
set(SY_BUILD_TESTS ${SY_WEB_TESTS} CACHE BOOL "" FORCE)
set(SY_BUILD_BENCH OFF CACHE BOOL "" FORCE)
# Code built for size, so the page (code and assets) fits a playable-ad slot. -Os objects drew no 3D
# scene while sibling calls were on (see sy_web_options below); with them off they draw what -O2 does.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")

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
# Debian ships Recast/Detour only as a host library. The web link builds them for wasm from Debian's
# source package (scripts/web fetches it into SY_RECAST_SOURCE_DIR); without it the sources still
# compile against the installed headers, but no program links.
set(SY_RECAST_SOURCE_DIR "" CACHE PATH "Recast/Detour source tree to build for the web")
foreach(lib Recast Detour DetourCrowd)
  if(SY_RECAST_SOURCE_DIR)
    file(GLOB recast_sources "${SY_RECAST_SOURCE_DIR}/${lib}/Source/*.cpp")
    if(NOT recast_sources)
      message(FATAL_ERROR "SY_RECAST_SOURCE_DIR=${SY_RECAST_SOURCE_DIR} has no ${lib}/Source/*.cpp")
    endif()
    add_library(sy_web_${lib} STATIC ${recast_sources})
    target_include_directories(sy_web_${lib} SYSTEM PUBLIC "${SY_RECAST_SOURCE_DIR}/${lib}/Include")
    target_compile_options(sy_web_${lib} PRIVATE -fwasm-exceptions -w)
    add_library(RecastNavigation::${lib} ALIAS sy_web_${lib})
  else()
    add_library(RecastNavigation::${lib} INTERFACE IMPORTED)
    set_target_properties(RecastNavigation::${lib} PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES "/usr/include/recastnavigation")
  endif()
endforeach()
if(SY_RECAST_SOURCE_DIR)
  target_link_libraries(sy_web_DetourCrowd PUBLIC sy_web_Detour)
endif()

# Debian has no SQLite amalgamation; the web build compiles the one an npm package ships
# (scripts/deps --web fetches it into SY_SQLITE_SOURCE_DIR). Without it the preferences stay in memory.
set(SY_SQLITE_SOURCE_DIR "" CACHE PATH "Folder holding sqlite3.c and sqlite3.h to build for the web")
if(SY_SQLITE_SOURCE_DIR)
  if(NOT EXISTS "${SY_SQLITE_SOURCE_DIR}/sqlite3.c")
    message(FATAL_ERROR "SY_SQLITE_SOURCE_DIR=${SY_SQLITE_SOURCE_DIR} has no sqlite3.c")
  endif()
  add_library(sy_web_sqlite3 STATIC "${SY_SQLITE_SOURCE_DIR}/sqlite3.c")
  target_include_directories(sy_web_sqlite3 SYSTEM PUBLIC "${SY_SQLITE_SOURCE_DIR}")
  # One thread and no loadable extensions in a page.
  target_compile_definitions(sy_web_sqlite3 PRIVATE SQLITE_OMIT_LOAD_EXTENSION SQLITE_THREADSAFE=0
    SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_OMIT_DEPRECATED)
  target_compile_options(sy_web_sqlite3 PRIVATE -Os -w)
  add_library(SQLite::SQLite3 ALIAS sy_web_sqlite3)
endif()
# Emscripten's own OpenAL over Web Audio: no library to build, only a link flag.
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_OPTIONS "-lopenal")

# libc++ 13 has the coroutine library only under <experimental/coroutine>; web/include holds a
# <coroutine> that maps it into std. Symmetric transfer needs tail calls in wasm, at compile and link.
add_library(sy_web_options INTERFACE)
target_include_directories(sy_web_options SYSTEM BEFORE INTERFACE "${PROJECT_SOURCE_DIR}/cmake/web-include")
# Only those: clang 14 turns an ordinary call in tail position into a wasm tail call even when it
# passes a by-value struct, whose copy lives in the caller's stack frame that the tail call has just
# popped (this-adjusting thunks forwarding a std::string_view read garbage). Sibling-call
# optimisation off keeps tail calls to the coroutine resumes, which require them.
target_compile_options(sy_web_options INTERFACE -mtail-call -fno-optimize-sibling-calls -fwasm-exceptions
  -Wno-deprecated-experimental-coroutine)
target_link_options(sy_web_options INTERFACE -mtail-call -fwasm-exceptions)
