# Each layer's libraries compile against an include root of their own in the build tree, which
# links the layers they may use and nothing else, so that a toolkit file including a game header
# does not compile (scripts/check-layers says the same before anything is built, and holds the
# engine's folders too). The spelling stays `#include "engine/core/World.h"`: the root holds a
# link named `engine` to the source's engine folder. Tests, benchmarks, fuzz targets and examples
# see the whole source tree.
#
# What each layer may use; docs/architecture.md has the table and scripts/check-layers the same.
set(SHOOTER_LAYER_USES_engine engine)
set(SHOOTER_LAYER_USES_sdk sdk engine)
set(SHOOTER_LAYER_USES_toolkit toolkit engine)
set(SHOOTER_LAYER_USES_framework framework sdk engine)
set(SHOOTER_LAYER_USES_game game framework toolkit engine)
set(SHOOTER_LAYER_USES_app app game framework toolkit sdk engine)
set(SHOOTER_LAYERS engine sdk toolkit framework game app)
set(SHOOTER_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layer-roots)

foreach(_layer IN LISTS SHOOTER_LAYERS)
  set(_root ${SHOOTER_LAYER_ROOTS}/${_layer})
  file(MAKE_DIRECTORY ${_root})
  # Made afresh at every configure, so a layer that may no longer use another loses its link; only
  # the links go (file(REMOVE) does not follow them into the sources).
  file(GLOB _old LIST_DIRECTORIES true ${_root}/*)
  foreach(_entry IN LISTS _old)
    if(IS_SYMLINK ${_entry})
      file(REMOVE ${_entry})
    endif()
  endforeach()
  foreach(_used IN LISTS SHOOTER_LAYER_USES_${_layer})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${_used} ${_root}/${_used} SYMBOLIC)
  endforeach()
endforeach()

# Gives a target of `layer` that layer's root, as its own: a target that links this one does not
# inherit it (it has a root of its own), so no layer reaches another through a third. Installed,
# the framework's libraries point their users at include/orsel instead (packaging/).
function(shooter_layer_includes target layer)
  if(NOT DEFINED SHOOTER_LAYER_USES_${layer})
    message(FATAL_ERROR "shooter_layer_includes: ${layer} is not a layer")
  endif()
  get_target_property(_type ${target} TYPE)
  if(NOT _type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} PRIVATE ${SHOOTER_LAYER_ROOTS}/${layer})
  endif()
endfunction()
