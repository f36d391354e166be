# Installation where a Linux desktop expects things, and a Debian package:
#   PREFIX/bin/zimblebombs
#   PREFIX/share/zimblebombs/assets/...        (found by the game at run time)
#   PREFIX/share/applications/<id>.desktop
#   PREFIX/share/icons/hicolor/<N>x<N>/apps/<id>.png
#   PREFIX/share/metainfo/<id>.metainfo.xml
#   PREFIX/share/man/man6/zimblebombs.6
include(GNUInstallDirs)

set(ZB_APP_ID org.example.zimblebombs)
set(ZB_DIST_DIR ${CMAKE_SOURCE_DIR}/dist/linux)
configure_file(${ZB_DIST_DIR}/${ZB_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/dist/${ZB_APP_ID}.metainfo.xml @ONLY)
configure_file(${ZB_DIST_DIR}/zimblebombs.6.in ${CMAKE_BINARY_DIR}/dist/zimblebombs.6 @ONLY)

install(TARGETS zimblebombs RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The whole asset root of the build, minus the generator's contact sheets and
# previews, which are for developers.
install(DIRECTORY ${ZB_ASSET_ROOT}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zimblebombs/assets
  PATTERN "contact_*.png" EXCLUDE
  PATTERN "preview_*.png" EXCLUDE
  PATTERN "appicon" EXCLUDE)
install(FILES ${ZB_DIST_DIR}/${ZB_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${ZB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/dist/zimblebombs.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size 16 32 48 64 128 256)
  install(FILES ${ZB_ASSET_ROOT}/appicon/zimblebombs-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${ZB_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME zimblebombs)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pull back a bomb, let it fly and blow away the ground")
set(CPACK_PACKAGE_CONTACT "Zimble Bombs developers <games@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies are the runtime libraries the executable links, as
# dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# FFmpeg's libraries and libcurl are opened at run time (not linked), so
# dpkg-shlibdeps cannot see them: they are named here, FFmpeg's by the major
# versions built against.
set(ZB_FFMPEG_PACKAGES "")
foreach(lib libavformat libavcodec libswscale libavutil)
  string(REGEX MATCH "^[0-9]+" major "${FFMPEG_${lib}_VERSION}")
  list(APPEND ZB_FFMPEG_PACKAGES "${lib}${major}")
endforeach()
list(JOIN ZB_FFMPEG_PACKAGES ", " ZB_FFMPEG_PACKAGES)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libcurl4, ${ZB_FFMPEG_PACKAGES}")
include(CPack)
