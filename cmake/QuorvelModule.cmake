# Each module is a static library whose headers are reachable only through its own include root,
# build/include/<module>/<module> -> src/<module>. A module sees another's headers only when it links
# that module, so an include that climbs a floor fails to build.
function(quorvel_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  set(target quorvel_${name})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${name})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${name} SYMBOLIC)
  endif()
  if(M_SOURCES)
    add_library(${target} STATIC ${M_SOURCES})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${M_DEPS} ${M_LIBS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${M_DEPS} ${M_LIBS})
  endif()
endfunction()

# One GoogleTest executable per suite, registered as one ctest test (ARGS: its command line, such
# as a --gtest_filter that leaves cases to another entry).
function(quorvel_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS;ARGS;LABELS;RESOURCE_LOCK" ${ARGN})
  set(target test_${name})
  add_executable(${target} ${T_SOURCES})
  # Test files keep helpers of the same names in their anonymous namespaces, so each compiles
  # alone.
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(${target} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${target} ${T_ARGS})
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if(T_RESOURCE_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_RESOURCE_LOCK}")
  endif()
endfunction()
