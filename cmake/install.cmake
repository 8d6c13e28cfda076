# Installing the game like any desktop program, and its Debian package. Everything the game needs
# at run time (pictures, the walkthrough) is compiled into the binary; what is installed beside
# it is for the desktop: the menu entry, the icon theme, the software centre and man.
include(GNUInstallDirs)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(DOKASUKA_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

# The game links only system libraries: no run path, which Qt's project setup would otherwise add.
set_target_properties(dokasuka2 PROPERTIES INSTALL_RPATH "")
install(TARGETS dokasuka2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${DOKASUKA_PACKAGING}/${DOKASUKA_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DOKASUKA_PACKAGING}/${DOKASUKA_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The game's icon for the desktop's icon theme: the SVG itself, and the PNGs drawn from it
# (cmake/icons.cmake) at each size the theme lists, for desktops that want bitmaps.
install(FILES ${DOKASUKA_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${DOKASUKA_APP_ID}.svg)
foreach(size 16 32 48 64 128 256)
  install(FILES ${DOKASUKA_ICON_DIR}/Form1_Icon-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${DOKASUKA_APP_ID}.png)
endforeach()

# Manual page and changelog compressed as Debian wants them; -n keeps the bytes reproducible.
set(DOKASUKA_MANUAL ${CMAKE_CURRENT_BINARY_DIR}/dokasuka2.6.gz)
set(DOKASUKA_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
foreach(pair "dokasuka2.6|${DOKASUKA_MANUAL}" "changelog|${DOKASUKA_CHANGELOG}")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 zipped)
  get_filename_component(plain ${zipped} NAME_WLE)
  add_custom_command(OUTPUT ${zipped}
    COMMAND ${CMAKE_COMMAND} -E copy ${DOKASUKA_PACKAGING}/${source} ${plain}
    COMMAND gzip -9nf ${plain}
    DEPENDS ${DOKASUKA_PACKAGING}/${source}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} VERBATIM)
endforeach()
install(FILES ${DOKASUKA_MANUAL} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${DOKASUKA_CHANGELOG} ${DOKASUKA_PACKAGING}/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
add_custom_target(desktop_files ALL DEPENDS ${DOKASUKA_ICON_PNGS} ${DOKASUKA_MANUAL}
  ${DOKASUKA_CHANGELOG})

# The Debian package: scripts/package.sh.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dokasuka2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "ドカスカ2 developers <dokasuka2@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/dokasuka2/dokasuka2)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small Japanese adventure game about a cow in town")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ドカスカ2 is a single-player adventure game for the desktop, in Japanese.
You guide a cow whose boss has ordered him to plant a home-made bomb (a
plastic bottle filled with dry ice) on the city mayor: explore the town,
meet people, collect items, earn and spend money, fight three battles and
play short mouse games. There is no randomness: what happens follows from
your clicks and their timing alone.")
# The libraries come from the binary itself; the rest it loads at run time: the Wayland platform
# plugin, and the two fonts every caption is drawn in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland, fonts-ipafont-gothic, fonts-ipafont-mincho")
# Debian keeps games in /usr/games, while an install into any other prefix uses bin/ like every
# program; the package's tree is moved there after CPack has installed it.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian_games_dir.cmake)
include(CPack)
