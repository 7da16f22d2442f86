# The game program, and the tests that run it whole.
add_executable(eurobudget "${CMAKE_SOURCE_DIR}/src/main.cpp")
target_link_libraries(eurobudget PRIVATE eb_scenes eb_engine_sdl)
target_compile_definitions(eurobudget PRIVATE EB_VERSION="${PROJECT_VERSION}")
# Every shared library named here is loaded and relocated before main: the program keeps
# only those it calls into.
target_link_options(eurobudget PRIVATE "LINKER:--as-needed")

if(EB_BUILD_TESTS AND EXISTS "${CMAKE_SOURCE_DIR}/tests/e2e/CMakeLists.txt")
  add_subdirectory("${CMAKE_SOURCE_DIR}/tests/e2e" "${CMAKE_BINARY_DIR}/tests/e2e")
endif()

# The scene tests draw what they build with the real renderer.
if(TARGET test_scenes)
  target_link_libraries(test_scenes PRIVATE eb_engine_sdl)
endif()
