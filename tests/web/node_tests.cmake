# The unit tests that need no window, sound device or database, built for wasm and run under node, so
# the web build's compiler, libc++ and 32-bit wasm are checked by the same tests as the desktop.
# GoogleTest comes from Debian's source package (/usr/src/googletest): Debian ships it built for the
# host only.
set(SY_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest source tree to build for the web")
if(NOT EXISTS "${SY_GTEST_SOURCE_DIR}/CMakeLists.txt")
  message(FATAL_ERROR "SY_GTEST_SOURCE_DIR=${SY_GTEST_SOURCE_DIR} has no GoogleTest sources: run scripts/deps")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory("${SY_GTEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
foreach(lib gtest gmock)
  target_compile_options(${lib} PRIVATE -fwasm-exceptions -w)
endforeach()

find_program(SY_NODE NAMES node nodejs REQUIRED)
# The folders whose programs run under node. Left out: backends (SDL, GL, SQLite, OpenAL), the
# program's own tests (they start the desktop binary), and the folders that draw or play sound.
set(sy_node_test_folders
  engine/core engine/data engine/math engine/tween engine/routine engine/prefs engine/scene
  engine/input engine/nav engine/physics engine/anim engine/vcam engine/ui engine/platform engine/audio engine/render
  toolkit/prefs_property toolkit/save toolkit/bank toolkit/datastores toolkit/design_patterns
  toolkit/pooling toolkit/level_manager toolkit/build_setting toolkit/device toolkit/effects toolkit/tessel
  toolkit/camera_manager toolkit/menu_manager toolkit/menu_manager/utils toolkit/mobile_inputs toolkit/sdk
  toolkit/touch_input toolkit/tween_animations toolkit/virtual_joysticks
  game/trade game/storages game/flow game/menus game/minigame game/presentation
  examples)

# Node sees the real file system (the tests read the shipped assets and write temporary folders) and
# the real environment; the program's exit status is the test's. The stb code, which the desktop
# takes from libstb, is compiled here as the web program's backend does.
add_library(sy_node_stb STATIC "${PROJECT_SOURCE_DIR}/engine/backends/web/stb_implementations.cpp")
target_link_libraries(sy_node_stb PRIVATE PkgConfig::STB)
target_compile_options(sy_node_stb PRIVATE -w)
add_library(sy_node_test_options INTERFACE)
target_link_libraries(sy_node_test_options INTERFACE sy_node_stb)
# Linked unoptimised: the optimiser would take longer than the tests run.
target_link_options(sy_node_test_options INTERFACE -O0 -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/node_env.js")
