# The home the tests run with: MODE=make empties it before the tests, MODE=check fails when a test
# left anything in it (a test program that wrote into the user's settings, data or cache).
if(MODE STREQUAL "make")
  file(REMOVE_RECURSE "${HOME}")
  file(MAKE_DIRECTORY "${HOME}")
  return()
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${HOME}" "${HOME}/*")
if(left)
  list(JOIN left "\n  " text)
  message(FATAL_ERROR "the tests wrote into the home folder ${HOME}:\n  ${text}")
endif()
message(STATUS "the home folder of the tests is untouched")
