# The core: one static library per folder of src/, each linking only the folders it may
# use, so that the linker refuses a reference that climbs back up (document into the
# editor, the editor into the simulator...). pelor_core gathers them for the programs.
# PELOR_SRC is the src folder.
function(pelor_core_part name)
  add_library(pelor_${name} STATIC)
  target_include_directories(pelor_${name} PUBLIC ${PELOR_SRC})
  foreach(used ${ARGN})
    target_link_libraries(pelor_${name} PUBLIC pelor_${used})
  endforeach()
  add_subdirectory(${PELOR_SRC}/${name} ${CMAKE_CURRENT_BINARY_DIR}/core/${name})
endfunction()

pelor_core_part(common)
pelor_core_part(symbols common)
pelor_core_part(photos common)
pelor_core_part(document common symbols)
pelor_core_part(editor common symbols document)
pelor_core_part(simulator common symbols document)
pelor_core_part(printing common symbols document editor)
pelor_core_part(symbol_editor common symbols)
pelor_core_part(teaching common symbols document editor simulator)

add_library(pelor_core INTERFACE)
target_link_libraries(pelor_core INTERFACE pelor_common pelor_symbols pelor_photos
  pelor_document pelor_editor pelor_simulator pelor_printing pelor_symbol_editor
  pelor_teaching)
