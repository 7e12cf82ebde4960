find_package(Threads REQUIRED)
find_package(X11 REQUIRED)

set(libraries Xext Xinerama xcb)
if(QOR_BUILD_TESTS)
    list(APPEND libraries X11_xcb)  # the tests play programs that send through XCB
endif()
foreach(library ${libraries})
    if(NOT TARGET X11::${library})
        message(FATAL_ERROR "lib${library} is missing: ./run and ./check install what is needed")
    endif()
endforeach()
