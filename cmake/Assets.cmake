# Builds the asset root of the build tree: committed content from assets/,
# the DejaVu fonts, and whatever the generators in tools/ produce (each tool
# adds its own rule with zb_add_generated_assets).
add_custom_target(zb_assets ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZB_ASSET_ROOT}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${ZB_ASSET_ROOT}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZB_FONT_REGULAR} ${ZB_ASSET_ROOT}/fonts/DejaVuSans.ttf
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZB_FONT_BOLD} ${ZB_ASSET_ROOT}/fonts/DejaVuSans-Bold.ttf
  COMMENT "Laying out the asset root")

# Generators: every tools/<name>/CMakeLists.txt builds one host program and
# hooks its output into zb_assets.
file(GLOB ZB_TOOL_DIRS LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*)
foreach(dir ${ZB_TOOL_DIRS})
  if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endforeach()
