install(TARGETS sip EXPORT sipTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY sip/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/sip FILES_MATCHING PATTERN "*.h")
install(EXPORT sipTargets NAMESPACE sip:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/sip)

include(CMakePackageConfigHelpers)
configure_package_config_file(cmake/sipConfig.cmake.in ${PROJECT_BINARY_DIR}/sipConfig.cmake
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/sip)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/sipConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/sipConfig.cmake ${PROJECT_BINARY_DIR}/sipConfigVersion.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/sip)

# sip.pc finds the prefix from its own place, so that the installed tree can be moved.
file(RELATIVE_PATH SIP_PC_TO_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
configure_file(cmake/sip.pc.in ${PROJECT_BINARY_DIR}/sip.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/sip.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

configure_file(cmake/pkgIndex.tcl.in ${PROJECT_BINARY_DIR}/pkgIndex.tcl @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/pkgIndex.tcl DESTINATION ${CMAKE_INSTALL_LIBDIR}/tcltk/sip)
