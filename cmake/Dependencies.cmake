# Every dependency is a Debian package found through its own CMake config.
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d 2.4 REQUIRED CONFIG)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED CONFIG)
# The maker's server: cpp-httplib (built by Debian with OpenSSL support) on OpenSSL.
find_package(OpenSSL 3 REQUIRED)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(SQLite3 REQUIRED)
# PostgreSQL: the store several server processes share (newsletter, leaderboard).
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
# Video decoding and encoding (engine/video) on FFmpeg's libraries.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
if(ZB_BUILD_TESTS)
  find_package(GTest REQUIRED CONFIG)
endif()
if(ZB_BUILD_BENCH)
  find_package(benchmark REQUIRED CONFIG)
endif()

# The shared reference data lives beside the checkout.
get_filename_component(ZB_TESTDATA_DIR ${CMAKE_SOURCE_DIR}/../shared/testdata ABSOLUTE)

# Fonts come from the DejaVu package and are copied into the build's assets.
find_file(ZB_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)
find_file(ZB_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)
