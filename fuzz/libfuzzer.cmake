# The core and the fuzz targets built for libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang only). No Qt: the core links none.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "The fuzz targets need clang (-DCMAKE_CXX_COMPILER=clang++).")
endif()
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g")

set(SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(${SANITIZERS} -fsanitize=fuzzer-no-link)
add_link_options(${SANITIZERS})

set(SRC ${CMAKE_CURRENT_SOURCE_DIR}/../src)
set(PELOR_SRC ${SRC})
include(${SRC}/core_libraries.cmake)

# A home holding the shipped library, for the targets that draw and simulate.
set(FUZZ_HOME ${CMAKE_BINARY_DIR}/home)
add_executable(pelor-library ${CMAKE_CURRENT_SOURCE_DIR}/../tools/pelor_library.cpp)
target_link_libraries(pelor-library PRIVATE pelor_core)
file(GLOB LIBRARY_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/../data/library/*.txt)
add_custom_command(OUTPUT ${FUZZ_HOME}/biblio.sym
  COMMAND ${CMAKE_COMMAND} -E make_directory ${FUZZ_HOME}/perso
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:pelor-library> compile ${CMAKE_CURRENT_SOURCE_DIR}/../data/library ${FUZZ_HOME}
  DEPENDS pelor-library ${LIBRARY_SOURCES}
  COMMENT "Symbol library of the fuzz targets")
add_custom_target(fuzz_home ALL DEPENDS ${FUZZ_HOME}/biblio.sym)

file(GLOB FUZZ_TARGET_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/targets/*.cpp)
foreach(source ${FUZZ_TARGET_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(fuzz_${name} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_support.cpp
                 ${CMAKE_CURRENT_SOURCE_DIR}/simulator_input.cpp ${source})
  target_link_libraries(fuzz_${name} PRIVATE pelor_core)
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(fuzz_${name} PRIVATE PELOR_FUZZ_HOME="${FUZZ_HOME}")
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_${name} fuzz_home)
endforeach()
