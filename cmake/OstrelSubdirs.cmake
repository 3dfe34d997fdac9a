# ostrel_add_subdirs(dir...): adds each listed folder that has a CMakeLists.txt.
macro(ostrel_add_subdirs)
  foreach(_d ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_d}/CMakeLists.txt)
      add_subdirectory(${_d})
    endif()
  endforeach()
endmacro()
