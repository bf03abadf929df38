# The libraries of the browser build, in place of the desktop's packages
# (made by scripts/web-ports, found through cmake/web/toolchain.cmake):
# libcrypto, libzip and the JSON header from the web prefix, SDL2 with its
# image, font and sound libraries and zlib as the compiler's ports. The
# ports are switched on by flags, the same when compiling and linking.
find_package(nlohmann_json 3.11 REQUIRED)
find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
find_package(ZLIB REQUIRED)
find_package(libzip REQUIRED)
# zlib's headers are the sysroot's own: named again as a system folder they
# would come before the C++ library's wrappers of the C headers.
set_target_properties(ZLIB::ZLIB PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "")
# DROMLY_WEB_PORTS, the port flags, comes from cmake/web/toolchain.cmake.

add_library(dromly_web_libraries INTERFACE)
target_compile_options(dromly_web_libraries INTERFACE ${DROMLY_WEB_PORTS})
target_link_options(dromly_web_libraries INTERFACE ${DROMLY_WEB_PORTS})
target_link_libraries(dromly_web_libraries INTERFACE
  nlohmann_json::nlohmann_json OpenSSL::Crypto libzip::zip ZLIB::ZLIB)

# The older standard library of the compiler lacks a few functions the code
# uses; one header of our own gives them to every source of this build.
add_compile_options(-include ${PROJECT_SOURCE_DIR}/platform/web/StdCompat.h)

# The game throws and catches (a failed frame is reported, not fatal).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
