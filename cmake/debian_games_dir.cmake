# Run by CPack on its staging tree before it builds the package: the game moves from usr/bin to
# usr/games, where Debian keeps games (users' PATH includes it, so the menu entry's Exec holds).
set(staged "${CPACK_TEMPORARY_DIRECTORY}/usr")
if(NOT EXISTS "${staged}/bin/dokasuka2")
  message(FATAL_ERROR "the staged package has no usr/bin/dokasuka2")
endif()
file(MAKE_DIRECTORY "${staged}/games")
file(RENAME "${staged}/bin/dokasuka2" "${staged}/games/dokasuka2")
file(GLOB left "${staged}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${staged}/bin")
endif()
