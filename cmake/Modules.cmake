# eb_module(NAME [DEPS target...])
#
# Declares one module from the folder of the calling CMakeLists.txt: every .cpp there becomes
# the static library eb_NAME, and every .cpp in the mirrored folder under tests/ becomes the
# test program test_NAME, registered with ctest. Modules depend on each other by target name
# (eb_money, eb_engine_core, ...), so folders can be added without touching the top level.
function(eb_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  set_property(GLOBAL APPEND PROPERTY EB_MODULES eb_${name})
  if(sources)
    add_library(eb_${name} STATIC ${sources})
    target_include_directories(eb_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(eb_${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(eb_${name} INTERFACE)
    target_include_directories(eb_${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(eb_${name} INTERFACE ${ARG_DEPS})
  endif()
  if(EB_BUILD_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${rel}/*.cpp")
    if(tests)
      add_executable(test_${name} ${tests})
      target_include_directories(test_${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
      target_link_libraries(test_${name} PRIVATE eb_${name} eb_testsupport GTest::gtest GTest::gmock eb_testmain)
      target_compile_definitions(test_${name} PRIVATE EB_ASSETS_DIR="${EB_ASSETS_DIR}"
                                                      EB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
      gtest_discover_tests(test_${name} WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
                           DISCOVERY_TIMEOUT 60
                           PROPERTIES ENVIRONMENT "EB_ASSETS_DIR=${EB_ASSETS_DIR}")
    endif()
  endif()
endfunction()
