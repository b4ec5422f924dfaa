# Common compile settings for every target of the project.
add_library(sy_options INTERFACE)
target_compile_options(sy_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
  -Wno-missing-field-initializers)
# GCC 12 reports impossible overlapping copies inside std::string at -O2/-O3 (GCC bug 105329); the
# warning fires on plain string concatenation, so it is off there rather than worked around per line.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(sy_options INTERFACE -Wno-restrict)
endif()
if(SY_WARNINGS_AS_ERRORS)
  target_compile_options(sy_options INTERFACE -Werror)
endif()
if(SY_SANITIZE)
  target_compile_options(sy_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(sy_options INTERFACE -fsanitize=address,undefined)
endif()

# A layer is an OBJECT library built from every source under its folder. Object libraries keep the
# self-registering type tables (components, assets, auto-created singletons) in every program that
# links the layer, which a static archive would silently drop.
function(sy_layer name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER sources EXCLUDE REGEX "/CMakeLists.txt$")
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

# Object files reach only direct dependents, so a program names every layer it uses.
function(sy_link_layers target)
  foreach(layer ${ARGN})
    target_link_libraries(${target} PRIVATE ${layer})
  endforeach()
endfunction()
