# ostrel_add_module(name SOURCES source...
#                   [DESCRIPTION file.xml]
#                   [LIBRARIES target...]
#                   [TCL_PACKAGE package version])
#
# Builds a module plug-in the host loads: a shared library lib<name>.so in
# the modules folder of the build (OSTREL_MODULE_OUTPUT_DIRECTORY, default
# <build>/lib/Modules), installed into the host's modules folder
# (OSTREL_INSTALL_MODULEDIR, default lib/ostrel/Modules under the prefix).
# It links the host's module framework (Ostrel::BaseGUI and what that
# brings: BaseLogic, XDOC, KWWidgets, vtkTcl, VTK, Tcl/Tk) and LIBRARIES.
#
# The sources define the factories GetLoadableModuleGUI and
# GetLoadableModuleLogic and the Tcl initialiser the description names.
# With DESCRIPTION, the module's description (root <loadable> with <name>,
# <shortname>, <guiname>, <tclinitname> and <message>) is compiled in from
# the XML file as the text <name>ModuleDescription with the export
# GetLoadableModuleDescription; without it the sources define both.
#
# TCL_PACKAGE writes <modules folder>/../<package>/pkgIndex.tcl, so that
# `package require <package> <version>` loads the plug-in relative to the
# index's folder, in the build tree and the installed tree alike.
#
# The same function builds the host's own modules and modules built against
# an installed host with find_package(Ostrel).
function(ostrel_add_module name)
  cmake_parse_arguments(M "" "DESCRIPTION" "SOURCES;LIBRARIES;TCL_PACKAGE" ${ARGN})
  if(NOT M_SOURCES)
    message(FATAL_ERROR "ostrel_add_module(${name}): no SOURCES")
  endif()
  if(M_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ostrel_add_module(${name}): unknown arguments ${M_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT DEFINED OSTREL_MODULE_OUTPUT_DIRECTORY)
    set(OSTREL_MODULE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/Modules)
  endif()
  if(NOT DEFINED OSTREL_INSTALL_MODULEDIR)
    include(GNUInstallDirs)
    set(OSTREL_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/ostrel/Modules)
  endif()

  set(_sources ${M_SOURCES})
  set(_init_prefix)
  if(M_DESCRIPTION)
    get_filename_component(_xml ${M_DESCRIPTION} ABSOLUTE)
    _ostrel_module_description(${name} ${_xml} _generated _init_prefix)
    list(APPEND _sources ${_generated})
  endif()

  add_library(${name} SHARED ${_sources})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>)
  target_link_libraries(${name} PUBLIC Ostrel::BaseGUI ${M_LIBRARIES})
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${OSTREL_MODULE_OUTPUT_DIRECTORY}
    # Installed beside the host's libraries: lib/ostrel/Modules/..
    INSTALL_RPATH "$ORIGIN/.."
    OSTREL_INSTALLED TRUE)
  install(TARGETS ${name} LIBRARY DESTINATION ${OSTREL_INSTALL_MODULEDIR})

  if(M_TCL_PACKAGE)
    list(LENGTH M_TCL_PACKAGE _n)
    if(NOT _n EQUAL 2)
      message(FATAL_ERROR "ostrel_add_module(${name}): TCL_PACKAGE needs a name and a version")
    endif()
    list(GET M_TCL_PACKAGE 0 _package)
    list(GET M_TCL_PACKAGE 1 _version)
    get_filename_component(_modules_name ${OSTREL_MODULE_OUTPUT_DIRECTORY} NAME)
    set(_index ${OSTREL_MODULE_OUTPUT_DIRECTORY}/../${_package}/pkgIndex.tcl)
    # Without an explicit prefix Tcl's load derives the initialiser from the
    # file name (libProbePoints.so: Probepoints_Init).
    set(_load "load [file join $dir .. ${_modules_name} $<TARGET_FILE_NAME:${name}>]")
    if(_init_prefix)
      string(APPEND _load " ${_init_prefix}")
    endif()
    file(GENERATE OUTPUT ${_index} CONTENT "package ifneeded ${_package} ${_version} [list ${_load}]\n")
    get_filename_component(_install_modules_name ${OSTREL_INSTALL_MODULEDIR} NAME)
    if(NOT _install_modules_name STREQUAL _modules_name)
      message(FATAL_ERROR "ostrel_add_module(${name}): the build and install modules folders must have the same name")
    endif()
    get_filename_component(_install_libdir ${OSTREL_INSTALL_MODULEDIR} DIRECTORY)
    install(FILES ${_index} DESTINATION ${_install_libdir}/${_package})
  endif()
endfunction()

# Reads a module description file, checks it and writes the C++ source that
# exports it. Sets <out_source> and <out_prefix> (the initialiser's prefix,
# "Fiducialbutton" for <tclinitname>Fiducialbutton_Init</tclinitname>).
function(_ostrel_module_description name xml out_source out_prefix)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${xml})
  file(READ ${xml} _text)
  if(NOT _text MATCHES "<loadable>")
    message(FATAL_ERROR "${xml}: the module description has no <loadable> element")
  endif()
  foreach(_element name shortname guiname tclinitname message)
    if(NOT _text MATCHES "<${_element}>[^<]+</${_element}>")
      message(FATAL_ERROR "${xml}: the module description has no <${_element}> element")
    endif()
  endforeach()
  string(REGEX MATCH "<tclinitname>([^<]+)</tclinitname>" _m "${_text}")
  set(_init ${CMAKE_MATCH_1})
  if(NOT _init MATCHES "^([A-Za-z][A-Za-z0-9_]*)_Init$")
    message(FATAL_ERROR "${xml}: <tclinitname> must be <Prefix>_Init, not \"${_init}\"")
  endif()
  set(${out_prefix} ${CMAKE_MATCH_1} PARENT_SCOPE)

  # The text as C string literals, one per line, byte for byte.
  string(REPLACE "\\" "\\\\" _text "${_text}")
  string(REPLACE "\"" "\\\"" _text "${_text}")
  string(REPLACE "\t" "\\t" _text "${_text}")
  string(REPLACE "\r" "\\r" _text "${_text}")
  string(REPLACE "\n" "\\n\"\n    \"" _text "${_text}")
  set(OSTREL_DESCRIPTION_TEXT "    \"${_text}\"")
  set(OSTREL_DESCRIPTION_SYMBOL ${name}ModuleDescription)
  set(OSTREL_DESCRIPTION_FILE ${xml})
  set(_out ${CMAKE_CURRENT_BINARY_DIR}/${name}ModuleDescription.cxx)
  configure_file(${_OSTREL_MODULE_CMAKE_DIR}/OstrelModuleDescription.cxx.in ${_out} @ONLY)
  set(${out_source} ${_out} PARENT_SCOPE)
endfunction()

set(_OSTREL_MODULE_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
