# The Debian package's long description reads as the sentences it was
# written as: one text, with no list separator left between its pieces.
# Usage: cmake -DCPACK_CONFIG=build/CPackConfig.cmake -P package_description_test.cmake
include(${CPACK_CONFIG})
set(description "${CPACK_PACKAGE_DESCRIPTION}")
if(description STREQUAL "")
    message(FATAL_ERROR "the package has no description")
endif()
string(FIND "${description}" ";" separator)
if(NOT separator EQUAL -1)
    message(FATAL_ERROR "the package's description holds a ';' where its pieces were joined: ${description}")
endif()
if(NOT description MATCHES "25-room dungeon")
    message(FATAL_ERROR "the package's description does not name the dungeon: ${description}")
endif()
message(STATUS "the package's description: ${description}")
