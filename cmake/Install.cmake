# What `cmake --install` puts under the prefix. The stand-ins are for this tree only, and stay here.

# In /usr/local this library would take the place of the system's for every program.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set_property(CACHE CMAKE_INSTALL_PREFIX PROPERTY VALUE /opt/qor-gl)
endif()

install(TARGETS GL pxa thread LIBRARY DESTINATION lib)
install(DIRECTORY include/ DESTINATION include)

configure_file(cmake/gl.pc.in gl.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/gl.pc DESTINATION lib/pkgconfig)
