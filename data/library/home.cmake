# The symbol library: biblio.sym, biblio1.aid and the empty custom library perso/bibliop.sym
# in the home, and the library menu bibli.su in every course folder.
file(GLOB LIBRARY_SOURCES CONFIGURE_DEPENDS ${D}/library/*.txt)
set(LIBRARY_COURSES)
set(LIBRARY_MENUS)
file(GLOB LIBRARY_COURSE_DIRS RELATIVE ${D}/courses ${D}/courses/*)
foreach(c ${LIBRARY_COURSE_DIRS})
  if(IS_DIRECTORY ${D}/courses/${c})
    list(APPEND LIBRARY_COURSES ${c})
    list(APPEND LIBRARY_MENUS ${H}/${c}/bibli.su)
  endif()
endforeach()

add_custom_command(
  OUTPUT ${H}/biblio.sym ${H}/biblio1.aid ${H}/perso/bibliop.sym ${LIBRARY_MENUS}
  COMMAND pelor-library compile ${D}/library ${H} ${LIBRARY_COURSES}
  DEPENDS pelor-library ${LIBRARY_SOURCES}
  COMMENT "Symbol library biblio.sym, biblio1.aid, bibli.su")
list(APPEND HOME_EXTRA_FILES ${H}/biblio.sym ${H}/biblio1.aid ${H}/perso/bibliop.sym ${LIBRARY_MENUS})
