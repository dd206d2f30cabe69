# Installs the built tree into a scratch prefix and uses it as an application would: the CMake
# package from a consumer project, pkg-config, `package require sip` in a plain tclsh, and the
# README's application.
# Run with -DBUILD=<build folder> -DWORK=<scratch folder> -DTCLSH=<tclsh> -DVERSION=<package version>
# -DREADME=<README.md>.
cmake_minimum_required(VERSION 3.25)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGN}\n${out}${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})

run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/consumer -B ${WORK}/consumer -G Ninja
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK}/consumer)
run(${WORK}/consumer/consumer)
if(NOT out STREQUAL "INVITE\n")
    message(FATAL_ERROR "consumer printed '${out}'")
endif()

file(GLOB_RECURSE pc ${prefix}/*/sip.pc)
get_filename_component(pcdir "${pc}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pcdir})
run(pkg-config --modversion sip)
if(NOT out STREQUAL "${VERSION}\n")
    message(FATAL_ERROR "pkg-config gives version '${out}'")
endif()
run(pkg-config --variable=includedir sip)
string(STRIP "${out}" includedir)
file(REAL_PATH "${includedir}" includedir)
if(NOT EXISTS "${includedir}/sip/sip.h")
    message(FATAL_ERROR "pkg-config names the headers at '${includedir}'")
endif()
run(pkg-config --libs sip)
if(NOT out MATCHES "-lsip")
    message(FATAL_ERROR "pkg-config gives '${out}'")
endif()

file(GLOB_RECURSE index ${prefix}/*/pkgIndex.tcl)
get_filename_component(tcldir "${index}" DIRECTORY)
get_filename_component(tcldir "${tcldir}" DIRECTORY)
set(ENV{TCLLIBPATH} ${tcldir})
file(WRITE ${WORK}/require.tcl "puts \[package require sip\]\n")
run(${TCLSH} ${WORK}/require.tcl)
if(NOT out STREQUAL "${VERSION}\n")
    message(FATAL_ERROR "package require sip gives '${out}'")
endif()

# The answering application of the README, built as its reader would, against the installed tree,
# with the README's two CMake lines and no language standard of its own.
file(READ ${README} readme)
string(REGEX MATCH "```cpp\n([^`]*)```" block "${readme}")
if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "the README holds no application")
endif()
file(WRITE ${WORK}/readme-app/answer.cpp "${CMAKE_MATCH_1}")
file(WRITE ${WORK}/readme-app/CMakeLists.txt
    "cmake_minimum_required(VERSION 3.25)\nproject(answer LANGUAGES CXX)\n"
    "find_package(sip 4.0 REQUIRED)\nadd_executable(answer answer.cpp)\ntarget_link_libraries(answer PRIVATE sip::sip)\n")
run(${CMAKE_COMMAND} -S ${WORK}/readme-app -B ${WORK}/readme-app/build -G Ninja -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK}/readme-app/build)
