find_package(Threads REQUIRED)
find_package(X11 REQUIRED)

foreach(library Xext Xinerama xcb X11_xcb)
    if(NOT TARGET X11::${library})
        message(FATAL_ERROR "lib${library} is missing: ./run and ./check install what is needed")
    endif()
endforeach()
