# The component photos: each line of photos.txt draws one BMP of a photo folder from an SVG
# of data/photos/svg (offscreen: no display is needed to build).
file(GLOB PHOTO_SOURCES CONFIGURE_DEPENDS ${D}/photos/svg/*.svg)
file(STRINGS ${D}/photos/photos.txt PHOTO_LINES REGEX "^[^#]")
set(PHOTO_FILES)
foreach(line ${PHOTO_LINES})
  string(REGEX MATCHALL "[^ \t]+" words "${line}")
  list(LENGTH words n)
  if(n EQUAL 3)
    list(GET words 0 folder)
    list(GET words 1 bitmap)
    list(APPEND PHOTO_FILES ${H}/${folder}/${bitmap})
  endif()
endforeach()
add_custom_command(OUTPUT ${PHOTO_FILES}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:pelor-photos> ${D}/photos/photos.txt ${D}/photos/svg ${H}
  DEPENDS pelor-photos ${D}/photos/photos.txt ${PHOTO_SOURCES}
  COMMENT "Component photos")
list(APPEND HOME_EXTRA_FILES ${PHOTO_FILES})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${D}/photos/photos.txt)
