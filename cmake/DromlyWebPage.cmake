# The page's program: dromly.js and dromly.wasm, with the data package a
# native build made (DROMLY_WEB_DATA, its build/data) packed beside them as
# dromly.data and mounted at /data before main runs.
set(DROMLY_WEB_DATA "" CACHE PATH "The data package of a native build (build/data)")
if(NOT IS_DIRECTORY "${DROMLY_WEB_DATA}/assets")
  message(FATAL_ERROR "DROMLY_WEB_DATA must name a native build's data folder (run scripts/build first)")
endif()

add_executable(dromly ${CMAKE_CURRENT_SOURCE_DIR}/web/WebMain.cpp)
target_link_libraries(dromly PRIVATE dromly_app)
set_target_properties(dromly PROPERTIES SUFFIX ".js")
set(page_functions _main _dromly_page_callback _dromly_storage_loaded _dromly_storage_save_failed _dromlySaveAgain)
list(JOIN page_functions "," page_function_list)
target_link_options(dromly PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1
  "-sEXPORTED_FUNCTIONS=[${page_function_list}]"
  -sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString,allocateUTF8]
  --preload-file ${DROMLY_WEB_DATA}@/data
  "--exclude-file=*CMakeFiles*" "--exclude-file=*.cmake")
# The package is packed again whenever the native build changed it.
file(GLOB_RECURSE web_data_files CONFIGURE_DEPENDS ${DROMLY_WEB_DATA}/*)
set_property(TARGET dromly APPEND PROPERTY LINK_DEPENDS ${web_data_files})
