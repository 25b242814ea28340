# glyphor's own message file, in its program folder perso/ beside the custom library.
add_custom_command(OUTPUT ${H}/perso/texte.rst
  COMMAND ${CMAKE_COMMAND} -E make_directory ${H}/perso
  COMMAND pelor-data messages ${D}/glyphor/texte_fr.txt ${H}/perso/texte.rst
  DEPENDS pelor-data ${D}/glyphor/texte_fr.txt
  COMMENT "glyphor's message file perso/texte.rst")
list(APPEND HOME_EXTRA_FILES ${H}/perso/texte.rst)
