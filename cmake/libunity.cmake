# The program's libraries compile their files in batches (CMake's unity build): most of a file's
# compile time goes to the inline code of Qt and our headers that every file instantiates again,
# and a batch does that once. The flags stay the build's, so the numbers are the same. CMake
# keeps a file with compile options of its own (-ffp-contract=off) out of the batches; a file whose
# file-scope names clash with another file's of its batch is marked SKIP_UNITY_BUILD_INCLUSION in
# its folder. Test programs and benchmarks are not touched here.
option(VARELO_UNITY_LIBS "Compile the program's libraries in batches of files" ON)
set(VARELO_UNITY_LIBS_BATCH_SIZE 8 CACHE STRING "Library files compiled as one")

function(varelo_unity_libraries dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                            UNITY_BUILD_BATCH_SIZE ${VARELO_UNITY_LIBS_BATCH_SIZE})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    if(NOT subdir MATCHES "^${PROJECT_SOURCE_DIR}/(tests|bench)(/|$)")
      varelo_unity_libraries(${subdir})
    endif()
  endforeach()
endfunction()

if(VARELO_UNITY_LIBS)
  varelo_unity_libraries(${PROJECT_SOURCE_DIR})
endif()
