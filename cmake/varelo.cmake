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

# The test programs' own code compiles at -O1 where the build type asks for more, which is quicker
# to compile; the libraries under test keep the build's flags, so the numbers tested are the
# shipped ones. GCC takes a precompiled set only with the same flags: the tests' sets get it too.
set(VARELO_TEST_OPTIMIZE $<$<CONFIG:Release,RelWithDebInfo>:-O1>)

# varelo_tests(<folder> [BLAS] [BATCHES] LINK <libs...>): one GoogleTest binary from tests/<folder>/*.cpp.
# A folder whose tests need an application object (a QApplication for widgets) holds its own
# test_main.cpp (RunTests of tests/common/testmain.h); the others get tests/common/test_main.cpp.
# Every test runs with HOME pointing at the build's test-home, which must stay empty: the test
# programs keep to folders of their own. BLAS labels the tests "blas": their program reaches BLAS
# or LAPACK, and ./test.sh runs them once more on another of OpenBLAS's kernels. BATCHES compiles
# the program's files in batches (varelo_batch_tests).
function(varelo_tests folder)
  cmake_parse_arguments(ARG "BLAS;BATCHES" "" "LINK" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  # a subfolder of tests gets a program of its own: test_shell_scripthost for shell/scripthost
  string(REPLACE "/" "_" target test_${folder})
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/test_main.cpp)
    list(APPEND srcs ${CMAKE_CURRENT_SOURCE_DIR}/common/test_main.cpp)
  endif()
  list(APPEND srcs ${CMAKE_CURRENT_SOURCE_DIR}/common/testpaths.cpp)
  add_executable(${target} ${srcs})
  varelo_refresh_moc(${target} "${srcs}")
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock)
  target_compile_options(${target} PRIVATE ${VARELO_TEST_OPTIMIZE})
  varelo_precompile(${target})
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS)  # otherwise the precompiled set of the tests brings it
    target_compile_options(${target} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/common/qtprinters.h)
  endif()
  # Only the folder's name is compiled in; the checkout's path is read at run time
  # (tests/common/testpaths.h), so the compiler cache serves a clone at any path.
  target_compile_definitions(${target} PRIVATE VARELO_TEST_FOLDER="${folder}")
  set(labels)
  if(ARG_BLAS)
    set(labels blas)
  endif()
  varelo_discover_suites(${target} "${labels}")
  set_property(GLOBAL APPEND PROPERTY VARELO_TEST_TARGETS ${target})
  if(ARG_BATCHES)
    set_property(GLOBAL APPEND PROPERTY VARELO_BATCHED_TEST_TARGETS ${target})
  endif()
  # after the folder's last target_sources: a file two programs share compiles on its own
  get_property(deferred GLOBAL PROPERTY VARELO_TEST_BATCHES_DEFERRED)
  if(NOT deferred)
    set_property(GLOBAL PROPERTY VARELO_TEST_BATCHES_DEFERRED ON)
    cmake_language(DEFER CALL varelo_batch_tests)
  endif()
endfunction()

# One ctest test per GoogleTest suite of the program (cmake/gtestsuites.cmake), found when the
# program is linked.
function(varelo_discover_suites target labels)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${target}> -DPROGRAM=${target} -DOUT=${out}
            -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR} -DHOME=${VARELO_TEST_HOME} "-DLABELS=${labels}"
            -P ${PROJECT_SOURCE_DIR}/cmake/gtestsuites.cmake
    BYPRODUCTS ${out} VERBATIM)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include} "if(EXISTS \"${out}\")\n  include(\"${out}\")\nelse()\n"
                        "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# Files compile in batches: most of a file's compile time goes to loading the precompiled headers
# and to the inline code of Qt, GoogleTest and our headers that every file instantiates again, and
# a batch does that once. The flags stay the target's, so the program computes the same numbers.
# Each batch file includes its files by their path below the checkout, never by an absolute one,
# so that the compiler cache serves a clone at any path. A file compiles on its own where a batch
# cannot hold it: it has compile settings of its own, it belongs to a test program that is not
# batched as well (a batched file is taken out of every program that lists it), or it is marked
# SKIP_UNITY_BUILD_INCLUSION in its folder (its file-scope names clash with a batch-mate's).
set(VARELO_TEST_BATCH_SIZE 8 CACHE STRING "Test files compiled as one (1: each on its own)")
set(VARELO_LIBRARY_BATCH_SIZE 8 CACHE STRING "Files of the program's libraries compiled as one")

function(varelo_batch_tests)
  get_property(targets GLOBAL PROPERTY VARELO_TEST_TARGETS)
  get_property(batched GLOBAL PROPERTY VARELO_BATCHED_TEST_TARGETS)
  set(unbatched_srcs)
  foreach(target ${targets})
    if(NOT target IN_LIST batched)
      varelo_absolute_sources(${target} srcs)
      list(APPEND unbatched_srcs ${srcs})
    endif()
  endforeach()
  foreach(target ${batched})
    varelo_batch_target(${target} ${VARELO_TEST_BATCH_SIZE} "${unbatched_srcs}")
  endforeach()
endfunction()

# The static libraries of the folder and those below it. A library that reaches Python is left as
# it is: Python.h must come before every standard header of a file.
function(varelo_batch_libraries dir)
  varelo_targets_below(${dir} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(source ${target} SOURCE_DIR)
    if(type STREQUAL "STATIC_LIBRARY" AND NOT "${links}" MATCHES "pybind11::"
       AND NOT source MATCHES "^${PROJECT_SOURCE_DIR}/(tests|bench)(/|$)")
      varelo_batch_target(${target} ${VARELO_LIBRARY_BATCH_SIZE} "")
    endif()
  endforeach()
endfunction()

# The targets of the folder and of the folders below it, each folder's before its subfolders'.
function(varelo_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    varelo_targets_below(${subdir} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The target's .cpp files in batches of size, in the order the target lists them; files in the
# list kept compile on their own.
function(varelo_batch_target target size kept)
  if(size LESS 2)
    return()
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  varelo_absolute_sources(${target} srcs)
  set(batch)
  set(index 0)
  foreach(src ${srcs})
    get_source_file_property(skip ${src} DIRECTORY ${dir} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(options ${src} DIRECTORY ${dir} COMPILE_OPTIONS)
    get_source_file_property(definitions ${src} DIRECTORY ${dir} COMPILE_DEFINITIONS)
    if(NOT src MATCHES "\\.cpp$" OR src IN_LIST kept OR skip OR options OR definitions)
      continue()
    endif()
    list(APPEND batch ${src})
    list(LENGTH batch length)
    if(length EQUAL size)
      varelo_write_batch(${target} ${index} ${batch})
      math(EXPR index "${index} + 1")
      set(batch)
    endif()
  endforeach()
  varelo_write_batch(${target} ${index} ${batch})
endfunction()

function(varelo_absolute_sources target out)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(srcs ${target} SOURCES)
  set(result)
  foreach(src ${srcs})
    get_filename_component(src ${src} ABSOLUTE BASE_DIR ${dir})
    list(APPEND result ${src})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# One batch file of the target; its files stay in the target (moc reads them) but compile only
# through the batch. A batch of one file is still made: the file may be in another program's batch,
# which takes it out of this one.
function(varelo_write_batch target index)
  if(ARGC LESS 3)
    return()
  endif()
  set(content "// Generated: files of ${target} compiled as one.\n")
  foreach(src ${ARGN})
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${src})
    string(APPEND content "#include \"${path}\"\n")
  endforeach()
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(bindir ${target} BINARY_DIR)
  set(file ${bindir}/${target}_batches/batch${index}.cpp)
  file(CONFIGURE OUTPUT ${file} CONTENT "${content}")
  set_source_files_properties(${ARGN} DIRECTORY ${dir} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${file})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# Precompiled headers. The standard library, Qt and GoogleTest take most of the compile time of
# nearly every file, so each kind of target shares one precompiled set. GCC takes a precompiled
# header only where the compile flags and the macros its headers look at match, hence one set per
# kind.
set(VARELO_PCH_CORE
  <algorithm> <array> <atomic> <bit> <chrono> <cmath> <cstdint> <cstring> <functional> <limits>
  <map> <memory> <numbers> <numeric> <optional> <string> <thread> <utility> <vector>
  <QBuffer> <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash>
  <QIODevice> <QObject> <QPointer> <QString> <QStringList> <QTimer>)
# Only for targets that link Qt Widgets themselves: the computation libraries must not see it.
set(VARELO_PCH_WIDGETS
  <QAction> <QClipboard> <QFontMetrics> <QGuiApplication> <QImage> <QKeyEvent> <QMouseEvent>
  <QPainter> <QApplication> <QButtonGroup> <QCheckBox> <QComboBox> <QDialog> <QGridLayout>
  <QGroupBox> <QHBoxLayout> <QLabel> <QLineEdit> <QMdiSubWindow> <QMenu> <QPlainTextEdit>
  <QProgressBar> <QPushButton> <QRadioButton> <QScrollBar> <QSpinBox> <QTableWidget> <QTabWidget>
  <QTextBrowser> <QToolBar> <QToolButton> <QVBoxLayout> <QWidget>)
set(VARELO_PCH_TESTS <gtest/gtest.h> <QTemporaryDir> \"tests/common/qtprinters.h\")

# The link items of the given items, all the way down, without link-only ones (they bring no
# headers).
function(varelo_linked_closure out)
  set(seen)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo item)
    if(item IN_LIST seen OR item MATCHES "^\\$<LINK_ONLY:")
      continue()
    endif()
    list(APPEND seen ${item})
    if(TARGET ${item})
      get_target_property(more ${item} INTERFACE_LINK_LIBRARIES)
      if(more)
        list(APPEND todo ${more})
      endif()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The precompiled set of one target and the name of the kind it shares it with (empty: none).
function(varelo_pch_kind target out_kind out_headers)
  set(${out_kind} "" PARENT_SCOPE)
  get_target_property(type ${target} TYPE)
  get_target_property(direct ${target} LINK_LIBRARIES)
  if(NOT direct OR "${direct}" MATCHES "pybind11::")
    return()  # Python.h must come before every standard header
  endif()
  varelo_linked_closure(all ${direct})
  if(type STREQUAL "STATIC_LIBRARY")
    set(kind lib)
    set(widgets_from direct)
  elseif(type STREQUAL "EXECUTABLE" AND ("GTest::gtest" IN_LIST direct OR "benchmark::benchmark" IN_LIST direct))
    set(kind program)
    set(widgets_from all)
  else()
    return()
  endif()
  set(headers ${VARELO_PCH_CORE})
  if("Qt6::Widgets" IN_LIST ${widgets_from})
    string(APPEND kind _widgets)
    list(APPEND headers ${VARELO_PCH_WIDGETS})
  endif()
  if("GTest::gtest" IN_LIST direct)
    string(APPEND kind _tests)
    list(APPEND headers ${VARELO_PCH_TESTS})
    if("Qt6::Test" IN_LIST direct)
      # QTest's headers differ with the Qt modules the program links.
      list(APPEND headers <QTest>)
      foreach(module Gui Widgets Network)
        if("Qt6::${module}" IN_LIST all)
          string(APPEND kind _${module})
        endif()
      endforeach()
    endif()
  endif()
  if("benchmark::benchmark" IN_LIST direct)
    string(APPEND kind _bench)
    list(APPEND headers <benchmark/benchmark.h>)
  endif()
  set(${out_kind} ${kind} PARENT_SCOPE)
  set(${out_headers} ${headers} PARENT_SCOPE)
endfunction()

# Gives the target the precompiled set of its kind. Each set is compiled by a target of its own
# that links what the first target of the kind links: the per-target macros of a test program (its
# data folder) would make GCC refuse a set compiled with them for every other test program.
function(varelo_precompile target)
  varelo_pch_kind(${target} kind headers)
  if(NOT kind)
    return()
  endif()
  set(donor varelo_pch_${kind})
  if(NOT TARGET ${donor})
    file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${donor}.cpp CONTENT "")
    add_library(${donor} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${donor}.cpp)
    get_target_property(links ${target} LINK_LIBRARIES)
    target_link_libraries(${donor} PRIVATE ${links})
    target_include_directories(${donor} PRIVATE ${PROJECT_SOURCE_DIR})
    set_target_properties(${donor} PROPERTIES AUTOMOC OFF)
    target_precompile_headers(${donor} PRIVATE ${headers})
    if(kind MATCHES "_tests")
      target_compile_options(${donor} PRIVATE ${VARELO_TEST_OPTIMIZE})
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()

# A file with compile options of its own (-ffp-contract=off) compiles without the precompiled set:
# GCC would give its functions with a target attribute the options the set was compiled with.
function(varelo_skip_precompiled_for_own_options target)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(srcs ${target} SOURCES)
  foreach(src ${srcs})
    get_source_file_property(options ${src} DIRECTORY ${dir} COMPILE_OPTIONS)
    if(options)
      set_source_files_properties(${src} DIRECTORY ${dir} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# varelo_precompile for every library of the folder and those below it. (Programs call it where
# they are made: QtTest's macros name the folder of the target.)
function(varelo_precompile_headers dir)
  varelo_targets_below(${dir} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      varelo_precompile(${target})
    endif()
    if(NOT type STREQUAL "UTILITY" AND NOT type STREQUAL "INTERFACE_LIBRARY")
      varelo_skip_precompiled_for_own_options(${target})
    endif()
  endforeach()
endfunction()
