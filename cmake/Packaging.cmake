# Installing the game (cmake --install) and packing it for Debian (cpack -G DEB).
include(GNUInstallDirs)

# The manual page goes out compressed, as man reads it and Debian ships it.
find_program(GZIP gzip)
set(MANUAL_PAGE ${PROJECT_SOURCE_DIR}/wyrmdelve.6)
if(GZIP)
    set(MANUAL_PAGE ${PROJECT_BINARY_DIR}/wyrmdelve.6.gz)
    # -n leaves out the name and time, so the same page packs the same bytes.
    add_custom_command(OUTPUT ${MANUAL_PAGE}
                       COMMAND ${GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/wyrmdelve.6 > ${MANUAL_PAGE}
                       DEPENDS ${PROJECT_SOURCE_DIR}/wyrmdelve.6 VERBATIM)
    add_custom_target(wyrmdelve_manual_page ALL DEPENDS ${MANUAL_PAGE})
endif()

# A plain install puts the game in bin/ (on a user's PATH, as ~/.local/bin
# is); the Debian package puts it where Debian puts games, /usr/games. Each
# is a component of its own and cpack packs only the package's.
install(TARGETS wyrmdelve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(TARGETS wyrmdelve RUNTIME DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL)
# The packaged program goes without the compilers' notes of their versions
# (the .comment section), which nothing reads when it runs.
if(CMAKE_OBJCOPY)
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section .comment
                                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/wyrmdelve\"
                                  COMMAND_ERROR_IS_FATAL ANY)"
            COMPONENT debian EXCLUDE_FROM_ALL)
endif()
install(FILES ${MANUAL_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${MANUAL_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT debian
        EXCLUDE_FROM_ALL)

# The server's kit, in the Debian package alone: the scripts that add and
# remove players (in /usr/sbin, for root, with their manual pages) and the
# sshd fragment, which the admin copies into /etc/ssh/sshd_config.d when
# the machine is to be a server (doc/hosting.md): installed there by the
# package, it would open sshd to players on every machine the game is on.
set(server_pages)
foreach(script wyrmdelve-add-player wyrmdelve-remove-player)
    set(page ${PROJECT_SOURCE_DIR}/server/${script}.8)
    if(GZIP)
        set(page ${PROJECT_BINARY_DIR}/${script}.8.gz)
        add_custom_command(OUTPUT ${page}
                           COMMAND ${GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/server/${script}.8 > ${page}
                           DEPENDS ${PROJECT_SOURCE_DIR}/server/${script}.8 VERBATIM)
    endif()
    list(APPEND server_pages ${page})
    install(PROGRAMS ${PROJECT_SOURCE_DIR}/server/${script} DESTINATION ${CMAKE_INSTALL_SBINDIR}
            COMPONENT debian EXCLUDE_FROM_ALL)
endforeach()
if(GZIP)
    add_custom_target(wyrmdelve_server_pages ALL DEPENDS ${server_pages})
endif()
install(FILES ${server_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT debian
        EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/server/wyrmdelve.conf
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/wyrmdelve/sshd_config.d COMPONENT debian
        EXCLUDE_FROM_ALL)

# Whoever builds a package for others to install is its maintainer: as
# Debian's own tools do, the name and address come from DEBFULLNAME and
# DEBEMAIL when they are set. Otherwise the package names the project at a
# host under .invalid, the top-level domain kept for addresses that can
# never reach anyone (RFC 6761): no mail goes astray to a stranger.
if(DEFINED ENV{DEBEMAIL} AND DEFINED ENV{DEBFULLNAME})
    set(default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
    set(default_maintainer "The Wyrmdelve developers <developers@wyrmdelve.invalid>")
endif()
set(WYRMDELVE_PACKAGE_MAINTAINER "${default_maintainer}"
    CACHE STRING "The Debian package's maintainer: name <address>")

# The package's documents, as Debian's policy asks for them: the copyright
# file (machine-readable, from LICENSE) and the changelog, compressed.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${license}")
set(WYRMDELVE_COPYRIGHT "${CMAKE_MATCH_1}")
# The permission text alone, one space in, an empty line as " .".
string(REGEX REPLACE "^.*\nPermission" "Permission" license_text "${license}")
string(STRIP "${license_text}" license_text)
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text "${license_text}")
set(WYRMDELVE_LICENSE_TEXT " ${license_text}")
set(debian_docs ${PROJECT_BINARY_DIR}/debian-docs)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in ${debian_docs}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${debian_docs}/changelog @ONLY)
file(STRINGS ${debian_docs}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^wyrmdelve \\(${PROJECT_VERSION}\\) ")
    message(WARNING "packaging/debian/changelog.in has no entry for ${PROJECT_VERSION} "
                    "at its top: the package's changelog will not name its own version")
endif()
set(changelog_files ${debian_docs}/changelog)
if(GZIP)
    execute_process(COMMAND ${GZIP} -9 -n -f ${debian_docs}/changelog)
    set(changelog_files ${debian_docs}/changelog.gz)
endif()
install(FILES ${debian_docs}/copyright ${changelog_files}
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME wyrmdelve)
set(CPACK_PACKAGE_VENDOR "The Wyrmdelve developers")
set(CPACK_PACKAGE_CONTACT "${WYRMDELVE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player text role-playing game for the terminal")
# One string: set() with several would join them with ';' into the package.
# Its lines stay within 80 columns, as on the terminal that shows them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Create a hero, buy arms in a walled town and fight the monsters of the\n"
       "25-room dungeon beneath it until the mayor deems you worthy. Needs an\n"
       "80x25 colour terminal.")
set(CPACK_STRIP_FILES ON)
# A package installs into the system's tree, whatever prefix a local install used.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# One package, of the Debian component alone.
set(CPACK_COMPONENTS_ALL debian)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
    # The libraries the game links (the wide-character curses library, the
    # terminfo one it is split from, the C and C++ runtimes), each once, with
    # the versions the build used.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    # Named outright where the library scan is not available.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libncursesw6 (>= 6), libtinfo6 (>= 6), libsqlite3-0 (>= 3.31)")
endif()

# The store on PostgreSQL loads libpq when a lobby chooses it, so the library
# scan does not see it: the game runs without it, but a host of a world on
# PostgreSQL needs it, and installs it with the package unless told not to.
if(TARGET wyrmdelve_postgres_store)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libpq5")
endif()

include(CPack)
