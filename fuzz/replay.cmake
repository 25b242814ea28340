# The fuzz targets in the ordinary build: every seed and every regression input replayed.
file(GLOB FUZZ_TARGET_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/targets/*.cpp)
foreach(source ${FUZZ_TARGET_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(fuzz_replay_${name} replay_main.cpp fuzz_support.cpp simulator_input.cpp ${source})
  target_link_libraries(fuzz_replay_${name} PRIVATE pelor_core)
  target_include_directories(fuzz_replay_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  # The shipped library comes from the home the build assembles.
  target_compile_definitions(fuzz_replay_${name} PRIVATE PELOR_FUZZ_HOME="${PELOR_HOME}")
  add_dependencies(fuzz_replay_${name} home)
  set(inputs)
  foreach(folder corpus regressions)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${name})
      list(APPEND inputs ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${name})
    endif()
  endforeach()
  add_test(NAME fuzz_inputs_${name} COMMAND fuzz_replay_${name} ${inputs})
endforeach()

# The seed corpora are written from the shipped data (run it by hand after changing them):
#   build/bin/fuzz_make_seeds build/home data fuzz/corpus
add_executable(fuzz_make_seeds make_seeds.cpp simulator_input.cpp fuzz_support.cpp)
target_link_libraries(fuzz_make_seeds PRIVATE pelor_core)
target_compile_definitions(fuzz_make_seeds PRIVATE PELOR_FUZZ_HOME="${PELOR_HOME}")
