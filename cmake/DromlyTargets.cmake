# Helpers that turn folders into targets, so that adding a source file or a
# test folder never needs a CMake edit.

# A static library from every .cpp below DIR. An empty tree still yields a
# library, so dependants link before the first source lands.
function(dromly_library NAME DIR)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${DIR}/*.cpp)
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${NAME}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(sources ${stub})
  endif()
  add_library(${NAME} STATIC ${sources})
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
