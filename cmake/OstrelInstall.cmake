# Where an installed Ostrel puts its files (GNU layout under the prefix), the
# library install helper, the CMake package and the Debian package.
#
#   bin/                          ostrel, the probes
#   lib/ostrel/                   the libraries, the Python bridge
#   lib/ostrel/<package>/         pkgIndex.tcl of each Tcl package
#   lib/ostrel/Modules/           the module plug-ins the host loads
#   lib/cmake/Ostrel/             OstrelConfig.cmake, the exported targets
#   include/ostrel/               the headers
#   share/ostrel/examples/        the examples, their data, the module template
#
# The libraries live in a folder of their own because their names (libXDOC,
# libTRK, ...) are the project's, not the system's. Every RPATH is relative
# to $ORIGIN, so the installed tree works from any prefix and can be moved.
include(GNUInstallDirs)

set(OSTREL_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
set(OSTREL_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/ostrel)
set(OSTREL_INSTALL_MODULEDIR ${OSTREL_INSTALL_LIBDIR}/Modules)
set(OSTREL_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/ostrel)
set(OSTREL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Ostrel)
set(OSTREL_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/ostrel)

file(RELATIVE_PATH _ostrel_bin_to_lib
  /${OSTREL_INSTALL_BINDIR} /${OSTREL_INSTALL_LIBDIR})
set(OSTREL_EXECUTABLE_RPATH "$ORIGIN/${_ostrel_bin_to_lib}")

# ostrel_install_program(target...): installs programs into bin/, finding
# the libraries relative to themselves.
function(ostrel_install_program)
  foreach(t ${ARGN})
    set_target_properties(${t} PROPERTIES INSTALL_RPATH "${OSTREL_EXECUTABLE_RPATH}")
    install(TARGETS ${t} RUNTIME DESTINATION ${OSTREL_INSTALL_BINDIR})
  endforeach()
endfunction()

# ostrel_install_library(target [EXPORT_NAME name] [NO_EXPORT] [DEPENDS pkg...]):
# installs a shared library of the project with its headers (every .h of the
# folder that defines it) and its Tcl package index (ostrel_tcl_package),
# and exports it as Ostrel::<name> (default: the target name without a
# leading "Ostrel": OstrelBaseGUI -> Ostrel::BaseGUI, TRK -> Ostrel::TRK).
# In the build tree the same name is an alias of the target. The include
# folders of the source and build trees become the installed include folder.
# DEPENDS names packages that OstrelConfig.cmake must find for the target's
# link interface (VTK and Tcl are always found). NO_EXPORT installs a
# library that the host opens at run time and nothing links (no headers,
# no target).
function(ostrel_install_library target)
  cmake_parse_arguments(L "NO_EXPORT" "EXPORT_NAME" "DEPENDS" ${ARGN})
  if(NOT L_EXPORT_NAME)
    string(REGEX REPLACE "^Ostrel(.)" "\\1" L_EXPORT_NAME ${target})
  endif()
  get_target_property(_src ${target} SOURCE_DIR)
  if(L_NO_EXPORT)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN" OSTREL_INSTALLED TRUE)
    install(TARGETS ${target} LIBRARY DESTINATION ${OSTREL_INSTALL_LIBDIR})
    _ostrel_install_tcl_index(${target})
    return()
  endif()

  # Source and build folders are valid in the build tree only.
  get_target_property(_incs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  set(_new)
  foreach(_i ${_incs})
    if(_i MATCHES "^\\$<" OR NOT (_i MATCHES "^${CMAKE_SOURCE_DIR}/" OR _i MATCHES "^${CMAKE_BINARY_DIR}/"))
      list(APPEND _new "${_i}")
    else()
      list(APPEND _new "$<BUILD_INTERFACE:${_i}>")
    endif()
  endforeach()
  list(APPEND _new "$<INSTALL_INTERFACE:${OSTREL_INSTALL_INCLUDEDIR}>")
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_new}"
    INSTALL_RPATH "$ORIGIN"
    OSTREL_INSTALLED TRUE)

  file(GLOB _headers ${_src}/*.h)
  install(FILES ${_headers} DESTINATION ${OSTREL_INSTALL_INCLUDEDIR})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${L_EXPORT_NAME})
  install(TARGETS ${target} EXPORT OstrelTargets LIBRARY DESTINATION ${OSTREL_INSTALL_LIBDIR})
  add_library(Ostrel::${L_EXPORT_NAME} ALIAS ${target})
  set_property(GLOBAL APPEND PROPERTY OSTREL_EXPORT_DEPENDENCIES ${L_DEPENDS})
  _ostrel_install_tcl_index(${target})
endfunction()

# Installs the package index of a target, once both the index is written
# (ostrel_tcl_package) and the target is installed, in whichever order.
function(_ostrel_install_tcl_index target)
  get_target_property(_installed ${target} OSTREL_INSTALLED)
  get_target_property(_index ${target} OSTREL_TCL_INDEX)
  get_target_property(_done ${target} OSTREL_TCL_INDEX_INSTALLED)
  if(_installed AND _index AND NOT _done)
    get_target_property(_package ${target} OSTREL_TCL_PACKAGE)
    install(FILES ${_index} DESTINATION ${OSTREL_INSTALL_LIBDIR}/${_package})
    set_target_properties(${target} PROPERTIES OSTREL_TCL_INDEX_INSTALLED TRUE)
  endif()
endfunction()

# The CMake package and the Debian package, once every target is defined.
function(ostrel_install_package)
  include(CMakePackageConfigHelpers)
  get_property(_deps GLOBAL PROPERTY OSTREL_EXPORT_DEPENDENCIES)
  set(OSTREL_CONFIG_DEPENDENCIES "")
  if(_deps)
    list(REMOVE_DUPLICATES _deps)
    foreach(_d ${_deps})
      string(APPEND OSTREL_CONFIG_DEPENDENCIES "find_dependency(${_d})\n")
    endforeach()
  endif()
  install(EXPORT OstrelTargets NAMESPACE Ostrel:: DESTINATION ${OSTREL_INSTALL_CMAKEDIR})
  configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/OstrelConfig.cmake.in
    ${CMAKE_BINARY_DIR}/OstrelConfig.cmake
    INSTALL_DESTINATION ${OSTREL_INSTALL_CMAKEDIR}
    PATH_VARS OSTREL_INSTALL_LIBDIR OSTREL_INSTALL_MODULEDIR OSTREL_INSTALL_BINDIR)
  write_basic_package_version_file(${CMAKE_BINARY_DIR}/OstrelConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES
    ${CMAKE_BINARY_DIR}/OstrelConfig.cmake
    ${CMAKE_BINARY_DIR}/OstrelConfigVersion.cmake
    ${CMAKE_SOURCE_DIR}/cmake/OstrelModule.cmake
    ${CMAKE_SOURCE_DIR}/cmake/OstrelModuleDescription.cxx.in
    DESTINATION ${OSTREL_INSTALL_CMAKEDIR})

  set(CPACK_PACKAGE_NAME ostrel)
  set(CPACK_PACKAGE_VENDOR "Ostrel developers")
  set(CPACK_PACKAGE_CONTACT "Ostrel developers <ostrel@localhost>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Desktop host for medical image computing with tracking modules")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_STRIP_FILES ON)
  # Found by no linker: Python scripts import tkinter's Python half, and
  # _ostrel NumPy. Building modules needs the development packages.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3-tk, python3-numpy")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cmake, g++, libvtk9-dev, tcl8.6-dev, tk8.6-dev")
  set(CPACK_GENERATOR DEB)
  include(CPack)
endfunction()
