# What `cmake --install` puts under the prefix, and the Debian packages `cpack -G DEB` makes of
# it: "eurobudget" (the game) and "eurobudget-dev-server" (the development backend as a
# systemd service). The installed program finds its data in ../share/eurobudget from its own
# folder; the build tree keeps using the source tree's assets.
include(GNUInstallDirs)

set(EB_APP_ID "org.eurobudget.Eurobudget")
set(eb_packaging "${CMAKE_SOURCE_DIR}/packaging")

# Installs the template `src` into `destination` with @EB_INSTALL_PREFIX@ and
# @PROJECT_VERSION@ filled in when it is installed: the prefix is known only then (cpack
# installs under /usr whatever the build was configured for).
function(eb_install_template src destination component)
  get_filename_component(name "${src}" NAME)
  set(staged "${CMAKE_BINARY_DIR}/packaging/${component}/${name}")
  install(CODE "set(EB_INSTALL_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
                set(PROJECT_VERSION \"${PROJECT_VERSION}\")
                configure_file(\"${src}\" \"${staged}\" @ONLY)"
          COMPONENT ${component})
  install(FILES "${staged}" DESTINATION "${destination}" COMPONENT ${component})
endfunction()

# The game.
install(TARGETS eurobudget RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT game)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${CMAKE_INSTALL_DATADIR}/eurobudget"
        COMPONENT game)
install(FILES "${eb_packaging}/${EB_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT game)
eb_install_template("${eb_packaging}/${EB_APP_ID}.metainfo.xml"
                    "${CMAKE_INSTALL_DATADIR}/metainfo" game)
eb_install_template("${eb_packaging}/eurobudget.6" "${CMAKE_INSTALL_MANDIR}/man6" game)

# The icon in the theme's sizes and as SVG, drawn by the project's own painter at build time.
set(eb_icons "${CMAKE_BINARY_DIR}/icons")
add_custom_command(
  OUTPUT "${eb_icons}/hicolor/scalable/apps/${EB_APP_ID}.svg"
  COMMAND eurobudget-icon "${eb_icons}" "${EB_APP_ID}"
  DEPENDS eurobudget-icon
  COMMENT "Drawing the desktop icon")
add_custom_target(eb_desktop_icon ALL DEPENDS "${eb_icons}/hicolor/scalable/apps/${EB_APP_ID}.svg")
install(DIRECTORY "${eb_icons}/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons"
        COMPONENT game)

# The development server and its service.
if(TARGET eurobudget-dev-server)
  install(TARGETS eurobudget-dev-server RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
          COMPONENT devserver)
  eb_install_template("${eb_packaging}/dev-server/eurobudget-dev-server.service"
                      "lib/systemd/system" devserver)
  eb_install_template("${eb_packaging}/dev-server/eurobudget-dev-server.8"
                      "${CMAKE_INSTALL_MANDIR}/man8" devserver)
endif()

# Debian packages, one per component, their dependencies computed from the binaries.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "eurobudget")
set(CPACK_PACKAGE_VENDOR "The eurobudget developers")
set(CPACK_PACKAGE_CONTACT "The eurobudget developers <eurobudget@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game devserver)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_GAME_PACKAGE_NAME "eurobudget")
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION "games")
# The font is found through fontconfig at run time, and libcurl, libsecret and ICU (of the
# version built with) are loaded when used rather than linked: shlibdeps cannot see them.
string(REGEX MATCH "^[0-9]+" eb_icu_major "${ICU_VERSION}")
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS
    "fonts-dejavu-core, libcurl4, libsecret-1-0, libicu${eb_icu_major}")
# The first line is the synopsis; the rest is the long description.
string(CONCAT CPACK_DEBIAN_GAME_DESCRIPTION
    "game about handling euro cash and keeping a monthly budget\n"
    "Live through calendar months on a salary paid in notes and coins: pay the bills "
    "and the extras by dragging money from the wallet, get the change back, and keep "
    "the month's budget. Plays offline and is saved after every payment.")
set(CPACK_DEBIAN_DEVSERVER_PACKAGE_NAME "eurobudget-dev-server")
set(CPACK_DEBIAN_DEVSERVER_PACKAGE_SECTION "net")
# useradd comes from passwd, which every Debian system has.
set(CPACK_DEBIAN_DEVSERVER_PACKAGE_DEPENDS "passwd")
string(CONCAT CPACK_DEBIAN_DEVSERVER_DESCRIPTION
    "development backend for the online mode of eurobudget\n"
    "A small REST server speaking the game's backend API, with its data in SQLite, "
    "run as a systemd service under an unprivileged user.")
set(CPACK_DEBIAN_DEVSERVER_PACKAGE_CONTROL_EXTRA
    "${eb_packaging}/dev-server/postinst;${eb_packaging}/dev-server/prerm;${eb_packaging}/dev-server/postrm")
set(CPACK_DEBIAN_DEVSERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

if(EB_BUILD_TESTS)
  add_test(NAME package.deb
           COMMAND bash "${CMAKE_SOURCE_DIR}/tests/package/package_test.sh" "${CMAKE_BINARY_DIR}"
                   "${PROJECT_VERSION}" "${EB_APP_ID}")
  set_tests_properties(package.deb PROPERTIES TIMEOUT 300)
endif()
