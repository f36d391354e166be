# The web build (emcmake, see scripts/web-build.sh): the same engine and game
# sources for WebAssembly, linked with the libraries scripts/web-deps.sh
# builds from Debian's sources, into a folder of static files: index.html,
# zimblebombs.js, zimblebombs.wasm and zimblebombs.data (the packed assets).
# The asset root comes from a desktop build (ZB_WEB_ASSETS): its generators
# are host programs. The maker's server, the tools, the tests and the
# benchmarks are desktop-only.

set(ZB_WEB_ASSETS "" CACHE PATH "A desktop build's asset root to pack")
if(NOT IS_DIRECTORY "${ZB_WEB_ASSETS}")
  message(FATAL_ERROR "ZB_WEB_ASSETS must name a desktop build's asset root (build/assets)")
endif()

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(Vorbis REQUIRED CONFIG)
find_package(box2d 2.4 REQUIRED CONFIG)
find_package(nlohmann_json 3 REQUIRED CONFIG)
# The static builds export only their -static targets.
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()

# emscripten 3.1.6's libc++ has coroutines only as <experimental/coroutine>;
# web/compat/coroutine brings them into std (clang 14 then warns that the
# experimental place goes away in LLVM 15, which this toolchain is not).
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# clang takes a sequence that starts its own next run (a looping tween) for
# endless recursion; the call only makes a new coroutine.
add_compile_options(-Wno-infinite-recursion)

# Exceptions are caught as on the desktop (emscripten aborts on a throw by default).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Desktop-only engine parts: FFmpeg's video and libcurl's web client. Their browser counterparts are the *Web.cpp files, which the
# desktop build leaves out.
file(GLOB_RECURSE ZB_ENGINE_SOURCES CONFIGURE_DEPENDS src/engine/*.cpp)
list(FILTER ZB_ENGINE_SOURCES EXCLUDE REGEX "src/engine/testing/")
list(FILTER ZB_ENGINE_SOURCES EXCLUDE REGEX
  "src/engine/(video/(FfmpegLibraries|VideoDecoder|VideoEncoder)|web/(CurlLibrary|WebWorker))\\.cpp$")
include(cmake/EngineIncludeRoot.cmake)
add_library(zb_engine STATIC ${ZB_ENGINE_SOURCES})
target_include_directories(zb_engine PUBLIC ${ZB_ENGINE_INCLUDE_ROOT})
target_link_libraries(zb_engine PUBLIC
  SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer Vorbis::vorbisfile
  box2d::box2d nlohmann_json::nlohmann_json)
target_compile_definitions(zb_engine PUBLIC ZB_VERSION="${PROJECT_VERSION}")

file(GLOB_RECURSE ZB_GAME_SOURCES CONFIGURE_DEPENDS
  src/state/*.cpp src/level/*.cpp src/bombs/*.cpp src/frontend/*.cpp
  src/support/*.cpp src/services/*.cpp src/scenes/*.cpp)
add_library(zb_game STATIC ${ZB_GAME_SOURCES})
target_include_directories(zb_game PUBLIC src)
target_link_libraries(zb_game PUBLIC zb_engine)

add_executable(zimblebombs src/main.cpp)
target_link_libraries(zimblebombs PRIVATE zb_game)
set_target_properties(zimblebombs PROPERTIES SUFFIX ".js")

set(ZB_BUILD_INFO ${CMAKE_BINARY_DIR}/generated/BuildInfo.h)
add_custom_target(zb_build_info
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${ZB_BUILD_INFO} -P ${CMAKE_SOURCE_DIR}/cmake/BuildInfo.cmake
  BYPRODUCTS ${ZB_BUILD_INFO})
add_dependencies(zimblebombs zb_build_info)
target_include_directories(zimblebombs PRIVATE ${CMAKE_BINARY_DIR}/generated)

# SDL's audio needs two JavaScript helpers emscripten adds only for its own
# SDL port; the "$" in their names does not survive CMake's command line, so
# they come from a response file.
set(ZB_WEB_LINK_RSP ${CMAKE_BINARY_DIR}/web-link.rsp)
file(WRITE ${ZB_WEB_LINK_RSP} "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
# The trailer is a video for the desktop's FFmpeg; the browser build shows its
# still instead and leaves the video out of the download.
set(ZB_WEB_PACK_EXCLUDES --exclude-file "*.mp4")
target_link_options(zimblebombs PRIVATE
  @${ZB_WEB_LINK_RSP}
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,callMain
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  --preload-file ${ZB_WEB_ASSETS}@/assets ${ZB_WEB_PACK_EXCLUDES}
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js)
set_property(TARGET zimblebombs APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)

# The folder to serve: the page and what it loads.
set(ZB_WEB_SITE ${CMAKE_BINARY_DIR}/site)
add_custom_command(TARGET zimblebombs POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZB_WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html ${ZB_WEB_SITE}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${CMAKE_BINARY_DIR}/zimblebombs.js ${CMAKE_BINARY_DIR}/zimblebombs.wasm ${CMAKE_BINARY_DIR}/zimblebombs.data
          ${ZB_WEB_SITE}/
  VERBATIM)
