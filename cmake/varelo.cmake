# Moc does not notice when the globbed file list of a target changes (a new Q_OBJECT header
# then links without its meta-object code): drop its stamp whenever the list differs.
function(varelo_refresh_moc target srcs)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  if(EXISTS ${list_file})
    file(READ ${list_file} old)
    if(NOT old STREQUAL "${srcs}")
      file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
  endif()
  file(WRITE ${list_file} "${srcs}")
endfunction()

# varelo_library(<name> LINK <libs...>): one static library from every source of the calling folder.
function(varelo_library name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${srcs})
  varelo_refresh_moc(${name} "${srcs}")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()

# varelo_tests(<folder> LINK <libs...>): one GoogleTest binary from tests/<folder>/*.cpp.
# A folder whose tests need an application object (a QApplication for widgets) holds its own
# test_main.cpp (RunTests of tests/common/testmain.h); the others get tests/common/test_main.cpp.
# Every test runs with HOME pointing at the build's test-home, which must stay empty: the test
# programs keep to folders of their own.
function(varelo_tests folder)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  # a subfolder of tests gets a program of its own: test_shell_scripthost for shell/scripthost
  string(REPLACE "/" "_" target test_${folder})
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/test_main.cpp)
    list(APPEND srcs ${CMAKE_CURRENT_SOURCE_DIR}/common/test_main.cpp)
  endif()
  add_executable(${target} ${srcs})
  varelo_refresh_moc(${target} "${srcs}")
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock)
  target_compile_options(${target} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/common/qtprinters.h)
  target_compile_definitions(${target} PRIVATE
    VARELO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/${folder}/data"
    VARELO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VARELO_TEST_OUTPUT="${PROJECT_BINARY_DIR}/test-output")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "HOME=${VARELO_TEST_HOME}"
               FIXTURES_REQUIRED TestHome)
endfunction()
