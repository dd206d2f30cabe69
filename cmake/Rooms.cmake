# A room is a folder of sip/ built as a static library of its own, so that a room and its tests
# build without the rooms above it.
set(SIP_ROOMS "")

add_library(sip_deps INTERFACE)
target_include_directories(sip_deps INTERFACE
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_include_directories(sip_deps INTERFACE $<BUILD_INTERFACE:${TCL_INCLUDE_PATH}>)
target_link_libraries(sip_deps INTERFACE
    $<BUILD_INTERFACE:${TCL_LIBRARY}> $<BUILD_INTERFACE:OpenSSL::SSL> $<BUILD_INTERFACE:OpenSSL::Crypto>
    $<BUILD_INTERFACE:PkgConfig::CARES>)

function(sip_room path)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/sip/${path}/*.cpp
         ${PROJECT_SOURCE_DIR}/sip/${path}/*.c)
    if(NOT sources)
        return()
    endif()
    string(REPLACE "/" "_" name "sip_${path}")
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC sip_deps)
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET default)
    # A call between two functions of the library may be bound and inlined at build time: only the
    # host's trace functions and mask are the host's to replace.
    target_compile_options(${name} PRIVATE -fno-semantic-interposition)
    set(SIP_ROOMS ${SIP_ROOMS} ${name} PARENT_SCOPE)
endfunction()

# Links a test or tool against every room, resolving references between rooms in any order.
function(sip_link_all target)
    target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${SIP_ROOMS}>" sip_deps)
endfunction()
