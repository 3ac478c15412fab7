# Installing the game (cmake --install) and packing it for Debian (cpack -G DEB).
include(GNUInstallDirs)

install(TARGETS wyrmdelve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/wyrmdelve.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME wyrmdelve)
set(CPACK_PACKAGE_VENDOR "Wyrmdelve developers")
set(CPACK_PACKAGE_CONTACT "Wyrmdelve developers <wyrmdelve@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player text role-playing game for the terminal")
# One string: set() with several would join them with ';' into the package.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Create a hero, buy arms in a walled town and fight the monsters of the 25-room "
       "dungeon beneath it until the mayor deems you worthy. Needs an 80x25 colour terminal.")
set(CPACK_STRIP_FILES ON)
# A package installs into the system's tree, whatever prefix a local install used.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The wide-character curses library (and the terminfo library it is split
# from) are named outright, so the package is right even where the library
# scan below is not available.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libncursesw6 (>= 6), libtinfo6 (>= 6)")
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
    # Adds the C and C++ runtime libraries with the versions the build used.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
