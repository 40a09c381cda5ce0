# Run after a test program is linked (cmake -P): lists its GoogleTest suites and writes one ctest
# test per suite, which runs the suite's tests in one process. Starting a test program (loading
# Qt and OpenBLAS, making the application object) costs more than most of its tests take, so a
# process per test spent most of the suite's time on starts.
# Input: EXE, PROGRAM (its name), WORKDIR (where it runs), OUT (the file to write), HOME (the
# tests' home), LABELS.
execute_process(COMMAND ${EXE} --gtest_list_tests WORKING_DIRECTORY ${WORKDIR}
                OUTPUT_VARIABLE listing RESULT_VARIABLE code TIMEOUT 60)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${code}):\n${listing}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)\\.( +#.*)?$")
    set(suite ${CMAKE_MATCH_1})
    list(APPEND suites ${suite})
    set(count_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()
set(script "")
foreach(suite IN LISTS suites)
  set(name "${PROGRAM}:${suite}")
  string(APPEND script "add_test([==[${name}]==] ${EXE} [==[--gtest_filter=${suite}.*]==])\n")
  set(props "WORKING_DIRECTORY ${WORKDIR} ENVIRONMENT [==[HOME=${HOME}]==] FIXTURES_REQUIRED TestHome")
  if(LABELS)
    string(APPEND props " LABELS ${LABELS}")
  endif()
  # A suite of one test that skips itself is reported as skipped; in a larger suite the others
  # still count, and GoogleTest's output names the skipped one.
  if(count_${suite} EQUAL 1)
    string(APPEND props " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
  endif()
  string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES ${props})\n")
endforeach()
file(WRITE ${OUT} "${script}")
