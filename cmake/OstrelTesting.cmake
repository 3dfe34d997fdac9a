# Helpers that register the suite's tests with CTest.

# ostrel_add_gtest(name source... LIBS lib...)
function(ostrel_add_gtest name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Several C++ tests fork a child to kill it mid-write or to limit its file
  # size; a child forked while VTK's thread pool runs can deadlock in it, so
  # the C++ tests run VTK's parallel loops on the calling thread.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT
      "OSTREL_BUILD_LIB=${CMAKE_BINARY_DIR}/lib;OSTREL_SOURCE_DIR=${CMAKE_SOURCE_DIR};VTK_SMP_BACKEND_IN_USE=Sequential")
endfunction()

# ostrel_add_tcl_tests(file...): every .tcl test file is one CTest test, run
# by a plain Tcl shell (ostrel-tclsh: tclsh built with the project's flags,
# so sanitizer builds cover the test scripts too) with build/lib on auto_path.
function(ostrel_add_tcl_tests)
  foreach(f ${ARGN})
    get_filename_component(base ${f} NAME_WE)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "." prefix "${rel}")
    add_test(NAME tcl.${prefix}.${base}
      COMMAND $<TARGET_FILE:ostrel-tclsh> ${CMAKE_CURRENT_SOURCE_DIR}/${f}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(tcl.${prefix}.${base} PROPERTIES
      ENVIRONMENT "TCLLIBPATH=${CMAKE_BINARY_DIR}/lib;OSTREL_BUILD_LIB=${CMAKE_BINARY_DIR}/lib;OSTREL_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
      FAIL_REGULAR_EXPRESSION "Failed[ \t]+[1-9][0-9]*|tcltest-failure")
  endforeach()
endfunction()

# ostrel_tcl_package(target package version [PREFIX prefix] [GLOBAL]): writes
# build/lib/<package>/pkgIndex.tcl so `package require <package> <version>`
# loads the library from the index's parent folder ($dir/..), in the build
# tree and, when the library is installed (ostrel_install_library), in the
# installed tree too. PREFIX names the initialiser's prefix when it is not
# the one Tcl's load derives from the file name. GLOBAL loads the library
# with global symbol scope (`load -global`), for a library whose own
# dependencies must serve the libraries opened after it.
function(ostrel_tcl_package target package version)
  cmake_parse_arguments(P "GLOBAL" "PREFIX" "" ${ARGN})
  set(dir ${CMAKE_BINARY_DIR}/lib/${package})
  file(MAKE_DIRECTORY ${dir})
  # A plug-in lies in a subfolder of build/lib (Modules), as once installed.
  set(path "$dir ..")
  get_target_property(out ${target} LIBRARY_OUTPUT_DIRECTORY)
  if(out AND NOT out STREQUAL "${CMAKE_BINARY_DIR}/lib")
    file(RELATIVE_PATH sub ${CMAKE_BINARY_DIR}/lib ${out})
    string(APPEND path " ${sub}")
  endif()
  set(load "load")
  if(P_GLOBAL)
    string(APPEND load " -global")
  endif()
  string(APPEND load " [file join ${path} $<TARGET_FILE_NAME:${target}>]")
  if(P_PREFIX)
    string(APPEND load " ${P_PREFIX}")
  endif()
  file(GENERATE OUTPUT ${dir}/pkgIndex.tcl CONTENT
"package ifneeded ${package} ${version} [list ${load}]\n")
  set_target_properties(${target} PROPERTIES
    OSTREL_TCL_INDEX ${dir}/pkgIndex.tcl OSTREL_TCL_PACKAGE ${package})
  if(COMMAND _ostrel_install_tcl_index)
    _ostrel_install_tcl_index(${target})
  endif()
endfunction()

# ostrel_add_host_tests(file... [OWN_DISPLAY] [MODULES path...] [ARGS arg...]): every .tcl
# file is one CTest test "host.<folder>.<file>" run inside the host
# (build/bin/ostrel --test [--modules path]... [args] file), with the same
# environment and failure rule as ostrel_add_tcl_tests. The host loads the
# plug-ins of build/lib/Modules (plus the MODULES paths) and ends after the
# file with status 1 when a test failed.
function(ostrel_add_host_tests)
  cmake_parse_arguments(T "OWN_DISPLAY" "" "MODULES;ARGS" ${ARGN})
  set(options --test)
  # Tests that type keys need the keyboard focus, which tests sharing one X
  # display take from each other: OWN_DISPLAY runs the host on an X server
  # of its own.
  set(launcher)
  if(T_OWN_DISPLAY)
    set(launcher xvfb-run -a -s "-screen 0 1280x1024x24")
  endif()
  foreach(m ${T_MODULES})
    list(APPEND options --modules ${m})
  endforeach()
  list(APPEND options ${T_ARGS})
  foreach(f ${T_UNPARSED_ARGUMENTS})
    get_filename_component(base ${f} NAME_WE)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "." prefix "${rel}")
    add_test(NAME host.${prefix}.${base}
      COMMAND ${launcher} ${CMAKE_BINARY_DIR}/bin/ostrel ${options} ${CMAKE_CURRENT_SOURCE_DIR}/${f}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(host.${prefix}.${base} PROPERTIES
      ENVIRONMENT "TCLLIBPATH=${CMAKE_BINARY_DIR}/lib;OSTREL_BUILD_LIB=${CMAKE_BINARY_DIR}/lib;OSTREL_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
      FAIL_REGULAR_EXPRESSION "Failed[ \t]+[1-9][0-9]*|tcltest-failure"
      TIMEOUT 300)
  endforeach()
endfunction()

# ostrel_add_fuzzer(name source... LIBS lib... [CORPUS folder] [MAX_LEN n]
#                   [DEPENDS target...]): a libFuzzer target, built only with
# OSTREL_FUZZ. Every target is listed in <build>/fuzzers.txt (name, seed
# corpus folder, longest input), which scripts/fuzz.sh runs one after another.
function(ostrel_add_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS;MAX_LEN" "LIBS;DEPENDS" ${ARGN})
  if(NOT OSTREL_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  if(F_DEPENDS)
    add_dependencies(${name} ${F_DEPENDS})
  endif()
  if(NOT F_CORPUS)
    set(F_CORPUS "-")
  elseif(NOT IS_ABSOLUTE "${F_CORPUS}")
    set(F_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/${F_CORPUS})
  endif()
  if(NOT F_MAX_LEN)
    set(F_MAX_LEN 4096)
  endif()
  set_property(GLOBAL APPEND PROPERTY OSTREL_FUZZERS "${name} ${F_CORPUS} ${F_MAX_LEN}")
endfunction()

# Writes <build>/fuzzers.txt; called once, after every folder is added.
function(ostrel_write_fuzzer_list)
  get_property(fuzzers GLOBAL PROPERTY OSTREL_FUZZERS)
  string(REPLACE ";" "\n" lines "${fuzzers}")
  file(WRITE ${CMAKE_BINARY_DIR}/fuzzers.txt "${lines}\n")
  add_custom_target(fuzzers)
  foreach(f ${fuzzers})
    string(REGEX REPLACE " .*" "" name "${f}")
    add_dependencies(fuzzers ${name})
  endforeach()
endfunction()
