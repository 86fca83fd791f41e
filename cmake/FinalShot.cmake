# Helpers shared by every layer's CMakeLists.

# fs_library(NAME SOURCES... [DEPS targets...]): one library target per layer, with src/ as the
# include root so headers are included as "platform/engine/World.h".
function(fs_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# fs_test(NAME LABEL SOURCES... [DEPS targets...]): one GoogleTest binary per layer, registered
# with CTest under LABEL so that `ctest -L LABEL` runs one layer alone.
function(fs_test name label)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gtest_main GTest::gmock)
    include(GoogleTest)
    gtest_discover_tests(${name} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()
