# Helpers that turn folders into targets, so that adding a source file or a
# test folder never needs a CMake edit.

# A static library from every .cpp below DIR. An empty tree still yields a
# library, so dependants link before the first source lands.
function(dromly_library NAME DIR)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${DIR}/*.cpp)
  dromly_static_library(${NAME} "${sources}")
endfunction()

function(dromly_static_library NAME SOURCES)
  if(NOT SOURCES)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${NAME}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(SOURCES ${stub})
  endif()
  add_library(${NAME} STATIC ${SOURCES})
endfunction()

# Every folder below ROOT that holds .cpp files, as paths relative to ROOT.
function(dromly_source_folders OUT ROOT)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${ROOT} ${ROOT}/*.cpp)
  set(folders "")
  foreach(file IN LISTS files)
    get_filename_component(folder ${file} DIRECTORY)
    list(APPEND folders ${folder})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${OUT} ${folders} PARENT_SCOPE)
endfunction()

# A name for a target made from a folder: tests/platform/codec -> platform_codec.
function(dromly_folder_target_name OUT FOLDER)
  string(REPLACE "/" "_" name "${FOLDER}")
  string(REPLACE "-" "_" name "${name}")
  set(${OUT} ${name} PARENT_SCOPE)
endfunction()

# A static library from every .cpp in the listed folders below ROOT (each
# searched recursively) or, for ".", directly in ROOT.
function(dromly_library_of NAME ROOT)
  set(sources "")
  foreach(folder IN LISTS ARGN)
    if(folder STREQUAL ".")
      file(GLOB found CONFIGURE_DEPENDS ${ROOT}/*.cpp)
    else()
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ROOT}/${folder}/*.cpp)
    endif()
    list(APPEND sources ${found})
  endforeach()
  dromly_static_library(${NAME} "${sources}")
endfunction()

# The folders right below ROOT, but those in EXCEPT.
function(dromly_subfolders OUT ROOT)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${ROOT} CONFIGURE_DEPENDS ${ROOT}/*)
  set(folders "")
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${ROOT}/${entry} AND NOT entry IN_LIST ARG_EXCEPT)
      list(APPEND folders ${entry})
    endif()
  endforeach()
  set(${OUT} ${folders} PARENT_SCOPE)
endfunction()

# Gives TARGET an include folder in the build tree that shows only the listed
# paths of ROOT (by links), under the same relative names: "core/utils" lets
# the target include "core/utils/X.h" and nothing else of ROOT. Dependants
# see it too. This is how a layer is kept from including the layers above it.
function(dromly_header_view TARGET ROOT)
  set(view ${PROJECT_BINARY_DIR}/include/${TARGET})
  foreach(path IN LISTS ARGN)
    get_filename_component(parent ${view}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${ROOT}/${path} ${view}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${TARGET} PUBLIC ${view})
endfunction()
