# Installing (cmake --install BUILD --prefix DIR):
#   <prefix>/lib/pelorandix/    the program home: executables beside their files, as the
#                               programs expect (glyphor in perso/)
#   <prefix>/bin/trazel, trazel-cli, glyphor   links to them
#   <prefix>/share/applications, share/icons   desktop entries and icons
# The installed home is meant to be read-only: each user's writable files (pelor.ini, Temp/,
# perso/bibliop.sym) then live in their own folder, made on the first start from the pristine
# copies installed here (not the build home's, which running the programs changes).
include(GNUInstallDirs)
set(PELOR_PRISTINE ${CMAKE_BINARY_DIR}/pristine)
add_custom_command(
  OUTPUT ${PELOR_PRISTINE}/pelor.ini ${PELOR_PRISTINE}/perso/bibliop.sym
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PELOR_PRISTINE}/perso
  COMMAND pelor-data text ${D}/pelor.ini ${PELOR_PRISTINE}/pelor.ini
  COMMAND pelor-library compile ${D}/library ${PELOR_PRISTINE}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${PELOR_PRISTINE}/biblio.sym ${PELOR_PRISTINE}/biblio1.aid
  DEPENDS pelor-data pelor-library ${D}/pelor.ini ${LIBRARY_SOURCES}
  COMMENT "Pristine pelor.ini and custom library for installing")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/icons/trazel.png ${CMAKE_BINARY_DIR}/icons/glyphor.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:pelor-icons>
          ${CMAKE_BINARY_DIR}/icons
  DEPENDS pelor-icons
  COMMENT "Desktop icons")
add_custom_target(install_extras ALL
  DEPENDS ${PELOR_PRISTINE}/pelor.ini ${PELOR_PRISTINE}/perso/bibliop.sym
          ${CMAKE_BINARY_DIR}/icons/trazel.png ${CMAKE_BINARY_DIR}/icons/glyphor.png)

set(PELOR_INSTALL_HOME ${CMAKE_INSTALL_LIBDIR}/pelorandix)
install(DIRECTORY ${H}/ DESTINATION ${PELOR_INSTALL_HOME} USE_SOURCE_PERMISSIONS
  REGEX "/Temp/.+" EXCLUDE
  REGEX "/pelor\\.ini$" EXCLUDE
  REGEX "/perso/bibliop\\.sym$" EXCLUDE
  REGEX "\\.(~nouveau|~ancien)[0-9]*$" EXCLUDE)
install(FILES ${PELOR_PRISTINE}/pelor.ini DESTINATION ${PELOR_INSTALL_HOME})
install(FILES ${PELOR_PRISTINE}/perso/bibliop.sym DESTINATION ${PELOR_INSTALL_HOME}/perso)
install(FILES ${D}/install/pelorandix-trazel.desktop ${D}/install/pelorandix-glyphor.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/icons/trazel.png DESTINATION
  ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME pelorandix-trazel.png)
install(FILES ${CMAKE_BINARY_DIR}/icons/glyphor.png DESTINATION
  ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME pelorandix-glyphor.png)
# The commands: relative links, so that the installation can be moved (DESTDIR, packages).
foreach(link trazel trazel-cli perso/glyphor)
  get_filename_component(name ${link} NAME)
  install(CODE "
    set(bindir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bindir}\")
    file(RELATIVE_PATH target \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\"
         \"\${CMAKE_INSTALL_PREFIX}/${PELOR_INSTALL_HOME}/${link}\")
    file(CREATE_LINK \"\${target}\" \"\${bindir}/${name}\" SYMBOLIC)
    message(STATUS \"Link: \${bindir}/${name} -> \${target}\")")
endforeach()
