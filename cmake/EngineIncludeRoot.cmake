# The engine's include root: a folder in the build tree that holds only a
# link engine -> src/engine. The engine compiles against it alone, so
# "engine/core/Log.h" resolves everywhere while an include of the game from
# the engine ("level/...") does not compile; the game's targets add src/ for
# their own headers. scripts/check-layers.sh checks the game's folders
# against each other.
set(ZB_ENGINE_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include-roots/engine)
file(MAKE_DIRECTORY ${ZB_ENGINE_INCLUDE_ROOT})
if(NOT IS_SYMLINK ${ZB_ENGINE_INCLUDE_ROOT}/engine)
  file(REMOVE_RECURSE ${ZB_ENGINE_INCLUDE_ROOT}/engine)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/engine ${ZB_ENGINE_INCLUDE_ROOT}/engine SYMBOLIC)
endif()
