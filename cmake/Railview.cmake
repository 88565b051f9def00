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
  # The time limit only ends a hang: the heaviest case takes under half a
  # minute of CPU under the sanitizers, and a busy two-core machine may give
  # it a fifth of a core.
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 LABELS ${name}
               RUN_SERIAL ${ARG_SERIAL})
endfunction()
