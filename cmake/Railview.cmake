# Helpers shared by the subsystem folders.

# Headers nearly every file includes, compiled once per target: parsing Qt
# and GoogleTest again for every source was most of the build's time.
option(RAILVIEW_PCH "Precompile the common headers" ON)
set(RAILVIEW_PCH_HEADERS
  <QByteArray> <QDateTime> <QList> <QObject> <QString> <QStringList>
  <algorithm> <functional> <map> <memory> <mutex> <string> <vector>)

function(railview_precompile target)
  if(RAILVIEW_PCH)
    target_precompile_headers(${target} PRIVATE ${RAILVIEW_PCH_HEADERS} ${ARGN})
  endif()
endfunction()

# A subsystem library: every .cpp and .h of the calling folder. Sources are
# globbed so that adding a class is adding its two files.
function(railview_library name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_library(${name} STATIC ${sources})
  # A folder may hold only headers while its first classes arrive.
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PUBLIC
    RAILVIEW_VERSION="${PROJECT_VERSION}" QT_NO_KEYWORDS)
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  railview_precompile(${name})
endfunction()

# The suite's time limits are a quiet machine's times this factor: every
# test's own limit, 300 s, which only ends a hang, and the wait limit of
# tools/WaitLimit.h, 30 s, which every test has in its environment.
# scripts/test.sh chooses it (through scripts/configure.sh) to leave room for
# a busy machine; 1 elsewhere.
set(RAILVIEW_TIME_FACTOR 1 CACHE STRING "The suite's time limits are a quiet machine's times this")
if(NOT RAILVIEW_TIME_FACTOR MATCHES "^[1-9][0-9]?$")
  message(FATAL_ERROR "RAILVIEW_TIME_FACTOR must be a whole number from 1 to 99, not '${RAILVIEW_TIME_FACTOR}'")
endif()
math(EXPR RAILVIEW_TEST_TIMEOUT "300 * ${RAILVIEW_TIME_FACTOR}")
# The factor in its own property: gtest_discover_tests cannot pass on a list.
set(RAILVIEW_TEST_PROPERTIES
  TIMEOUT ${RAILVIEW_TEST_TIMEOUT}
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  ENVIRONMENT_MODIFICATION "RAILVIEW_TIME_FACTOR=set:${RAILVIEW_TIME_FACTOR}")

# The suite's limit and environment on tests added one by one.
function(railview_test_limits)
  set_tests_properties(${ARGN} PROPERTIES ${RAILVIEW_TEST_PROPERTIES})
endfunction()

# Each case of a GoogleTest executable as a test of its own, labelled with
# the executable's name; SERIAL runs them alone.
function(railview_discover_tests name)
  cmake_parse_arguments(ARG "SERIAL" "" "" ${ARGN})
  # Listing the cases runs the executable once as it is built.
  math(EXPR discovery "60 * ${RAILVIEW_TIME_FACTOR}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT ${discovery}
    PROPERTIES ${RAILVIEW_TEST_PROPERTIES} LABELS ${name} RUN_SERIAL ${ARG_SERIAL})
endfunction()

# One GoogleTest executable per tested folder, each case its own process.
function(railview_test name)
  # SERIAL: the suite's cases run alone, for those that lose their loopback
  # peers when many sanitized processes run beside them.
  cmake_parse_arguments(ARG "SERIAL" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(RAILVIEW_SANITIZE STREQUAL "thread")
    # The thread-sanitizer build runs only the concurrency tests, so it
    # compiles only them.
    list(FILTER sources INCLUDE REGEX "(Concurrency[^/]*|\\.h)$")
    list(APPEND sources "${PROJECT_SOURCE_DIR}/tests/support/TsanSuppressions.cpp")
  endif()
  add_executable(${name} ${sources})
  if(RAILVIEW_SANITIZE)
    # The tests' own code is mostly GoogleTest's templates: unoptimised it
    # compiles in half the time, and the sanitizers check it all the same.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  if(RAILVIEW_FUZZ)
    # Coverage counting guides only the fuzz targets; the tests would pay
    # for it at every comparison. Its ignore list then goes unused.
    target_compile_options(${name} PRIVATE -fno-sanitize=fuzzer-no-link -Wno-unused-command-line-argument)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LINK} testsupport GTest::gtest GTest::gmock)
  railview_precompile(${name} <gtest/gtest.h> <gmock/gmock.h>)
  if(ARG_SERIAL)
    railview_discover_tests(${name} SERIAL)
  else()
    railview_discover_tests(${name})
  endif()
endfunction()
