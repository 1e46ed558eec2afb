# Warning flags for the project's own targets (never for third-party code).
function(chronel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(CHRONEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# chronel_library(name SOURCES ... LINKS ...): one static library per subsystem folder.
function(chronel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  chronel_warnings(${name})
endfunction()

# chronel_test(name LABEL label SOURCES ... LINKS ...): one GoogleTest executable run by ctest.
function(chronel_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LINKS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  chronel_warnings(${name})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABEL}" ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()
