# The game's icon as bitmaps, drawn at build time from the title window's icon picture by our own
# tool: the window icon at the sizes window systems ask for (compiled into the game, so that
# nothing has to draw it at start), and the icon theme's sizes for the install.
set(DOKASUKA_ICON ${PROJECT_SOURCE_DIR}/assets/Form1_Icon.svg)
set(DOKASUKA_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons)
add_executable(render_icon tools/render_icon.cpp)
target_link_libraries(render_icon PRIVATE Qt6::Gui Qt6::Svg)
set(DOKASUKA_ICON_PNGS)
foreach(size 16 24 32 48 64 128 256)
  set(png ${DOKASUKA_ICON_DIR}/Form1_Icon-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DOKASUKA_ICON_DIR}
    COMMAND render_icon ${DOKASUKA_ICON} ${size} ${png}
    DEPENDS render_icon ${DOKASUKA_ICON}
    COMMENT "Drawing the ${size}x${size} icon" VERBATIM)
  list(APPEND DOKASUKA_ICON_PNGS ${png})
endforeach()
