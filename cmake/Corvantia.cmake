# Shared build rules. Every folder under src/ is one shared library whose sources are
# all .cpp files below it; tests under tests/<folder>/ make one GoogleTest program.

add_compile_options(-Wall -Wextra -Wno-unused-parameter -ffp-contract=off -fno-fast-math)

find_program(CORVANTIA_CCACHE ccache)
if(CORVANTIA_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${CORVANTIA_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CORVANTIA_CCACHE})
endif()

find_program(CORVANTIA_MOLD mold)
if(CORVANTIA_MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# corvantia_library(<folder> [OUTPUT_NAME <name>] [DEPENDS <targets...>] [PRIVATE_DEPENDS <targets...>])
# Makes the library target `corvantia_<folder>` from src/<folder>/**/*.cpp.
function(corvantia_library folder)
    cmake_parse_arguments(ARG "" "OUTPUT_NAME" "DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.c)
    set(target corvantia_${folder})
    add_library(${target} SHARED ${sources})
    add_library(corvantia::${folder} ALIAS ${target})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
    if(ARG_OUTPUT_NAME)
        set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
    else()
        string(SUBSTRING ${folder} 0 1 first)
        string(TOUPPER ${first} first)
        string(SUBSTRING ${folder} 1 -1 rest)
        set_target_properties(${target} PROPERTIES OUTPUT_NAME Corvantia${first}${rest})
    endif()
    install(TARGETS ${target} LIBRARY DESTINATION lib)
endfunction()

# corvantia_tests(<folder> [DEPENDS <targets...>] [WINDOW])
# One test program `test_<folder>` from tests/<folder>/**/*.cpp. WINDOW marks tests that need a display;
# ./check runs the whole suite under xvfb-run, so they only get a label. Each program runs with user folders of
# its own (tests/support/PrivateUserFolders.cpp).
function(corvantia_tests folder)
    cmake_parse_arguments(ARG "WINDOW" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
    set(target test_${folder})
    add_executable(${target} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/PrivateUserFolders.cpp)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${target} PRIVATE
        CORVANTIA_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
        CORVANTIA_DATA="${CMAKE_SOURCE_DIR}/data")
    set(labels ${folder})
    if(ARG_WINDOW)
        list(APPEND labels window)
    endif()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${labels}")
endfunction()
