# The browser build (emcmake): the libraries come from scripts/web-deps.sh, built from Debian's
# source packages into QZ_WEB_DEPS; emscripten's own ports would download at build time.
set(QZ_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "The libraries built for the web")
if(NOT EXISTS "${QZ_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no libraries for the web in ${QZ_WEB_DEPS}: run scripts/web-deps.sh")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${QZ_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${QZ_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${QZ_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(JPEG_LIBRARY "${QZ_WEB_DEPS}/lib/libjpeg.a" CACHE FILEPATH "")
set(JPEG_INCLUDE_DIR "${QZ_WEB_DEPS}/include" CACHE PATH "")
set(ZLIB_LIBRARY "${QZ_WEB_DEPS}/lib/libz.a" CACHE FILEPATH "")
set(ZLIB_INCLUDE_DIR "${QZ_WEB_DEPS}/include" CACHE PATH "")
set(RAPIDJSON_INCLUDE_DIR "${QZ_WEB_DEPS}/include" CACHE PATH "")
set(box2d_DIR "${QZ_WEB_DEPS}/lib/cmake/box2d" CACHE PATH "")
# Our own SDL2, not emscripten's; failures are not thrown, but a library's exception must still
# be caught where the code catches it.
add_compile_options(-sUSE_SDL=0 -sDISABLE_EXCEPTION_CATCHING=0)
# RapidJSON's iterators trip clang's C++20 reversed-operator warning in every user.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-ambiguous-reversed-operator>)
add_link_options(-sUSE_SDL=0 -sDISABLE_EXCEPTION_CATCHING=0)
