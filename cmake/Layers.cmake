# The layers of the build, kept by the include roots: every layer is given only
# the roots of what it may use, so that an include of a layer above it, or of a
# backend outside engine/backends, does not compile.
#
#   the engine core   engine/<module>/ and engine/<module>.h (no backends)
#   the backends      engine/backends/ (and the core)
#   the game          Classes/ (and the core: no backend, no program)
#   the program       desktop/ (and all of the above)
#
# The engine's headers are named from the source root ("engine/scene/Node.h"),
# which holds every layer; so the engine's roots are folders of symbolic links
# into the sources, made at configure time, that hold their part alone.
# `shyglimpse_layer_checks()` adds the build's own check of the roots and a
# test that no source climbs out of its folder with "../", past the roots.

# Makes ${CMAKE_BINARY_DIR}/layers/<name> with a link for each path (relative to
# the source root) and sets SHYGLIMPSE_<name>_ROOT to it.
function(shyglimpse_include_root name)
  set(root "${CMAKE_BINARY_DIR}/layers/${name}")
  # Links of paths that are gone would still be seen.
  file(REMOVE_RECURSE "${root}")
  foreach(path IN LISTS ARGN)
    get_filename_component(parent "${root}/${path}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${path}" "${root}/${path}" SYMBOLIC)
  endforeach()
  set(SHYGLIMPSE_${name}_ROOT "${root}" PARENT_SCOPE)
endfunction()

# One object library per layer compiles a probe with that layer's include
# directories: the build stops when a layer sees what it must not.
function(shyglimpse_layer_checks)
  set(probes "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/layers")
  add_library(layer_check_engine OBJECT "${probes}/engine_layer.cpp")
  target_link_libraries(layer_check_engine PRIVATE shyglimpse::engine)
  add_library(layer_check_backends OBJECT "${probes}/backends_layer.cpp")
  target_link_libraries(layer_check_backends PRIVATE shyglimpse::engine_headless)
  add_library(layer_check_game OBJECT "${probes}/game_layer.cpp")
  target_link_libraries(layer_check_game PRIVATE shyglimpse::game)
endfunction()
