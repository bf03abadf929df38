# Toolchain of the web build: Debian's emscripten, plus the libraries scripts/web-ports built.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/web/toolchain.cmake ...   (after sourcing <cache>/env.sh)
# The cache folder comes from -DDROMLY_WEB_CACHE, else $DROMLY_WEB_CACHE, else ~/.cache/dromly-web.
if(NOT DROMLY_WEB_CACHE)
  if(DEFINED ENV{DROMLY_WEB_CACHE})
    set(DROMLY_WEB_CACHE "$ENV{DROMLY_WEB_CACHE}")
  else()
    set(DROMLY_WEB_CACHE "$ENV{HOME}/.cache/dromly-web")
  endif()
endif()
set(DROMLY_WEB_CACHE "${DROMLY_WEB_CACHE}" CACHE PATH "Folder scripts/web-ports built the web libraries in")
set(DROMLY_WEB_PREFIX "${DROMLY_WEB_CACHE}/prefix")

# try_compile runs emcc again from CMake's own environment: keep its cache the writable one.
set(ENV{EM_CACHE} "${DROMLY_WEB_CACHE}/emcache")
set(ENV{EM_FROZEN_CACHE} "")
set(ENV{NODE_PATH} "/usr/share/nodejs")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DROMLY_WEB_CACHE)

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Node 20 runs emscripten 3.1.6's output only without its own fetch; emcmake's default emulator
# passes a flag node 20 refuses, which turns every try_run (type sizes...) into garbage.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/node-emulator" CACHE FILEPATH
    "Runs the build's wasm test programs" FORCE)

# Emscripten's toolchain only searches its sysroot; the prefix holds libcrypto, libzip and json.
list(APPEND CMAKE_FIND_ROOT_PATH "${DROMLY_WEB_PREFIX}")
set(OPENSSL_ROOT_DIR "${DROMLY_WEB_PREFIX}")
set(OPENSSL_USE_STATIC_LIBS TRUE)

# The compiler's ports the game and the probe switch on, given alike when compiling and linking:
# a setting seen at one step only makes the other look for a library scripts/web-ports did not
# build, or headers it did not lay. SDL2_image decodes the atlases (PNG) and the board backgrounds
# (JPEG); web-ports builds it for exactly these formats.
set(DROMLY_WEB_PORTS
  -sUSE_SDL=2 -sUSE_SDL_IMAGE=2 -sSDL2_IMAGE_FORMATS=[jpg,png] -sUSE_SDL_TTF=2
  -sUSE_SDL_MIXER=2 -sSDL2_MIXER_FORMATS=[] -sUSE_ZLIB=1)
