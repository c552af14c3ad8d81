# libspng and zlib, for every PNG that zukpal reads and writes: the same
# library and the same code on every target.
#
# On Linux they are Debian's (libspng-dev, zlib1g-dev). For Windows and the
# web, Debian's source packages of the same versions are compiled here, with
# the project's compiler and flags: scripts/png_sources.sh unpacks them into
# ZUK_PNG_SOURCES (the windows and web presets give a folder of the build's
# own), and the targets below are made from them.
#
# Either way the target zuk_png_libraries brings <spng.h> and links both.
add_library(zuk_png_libraries INTERFACE)
if(WIN32 OR EMSCRIPTEN)
  set(ZUK_PNG_SOURCES "" CACHE PATH "The unpacked source packages of libspng and zlib (scripts/png_sources.sh DIR)")
  set(spng_dir ${ZUK_PNG_SOURCES}/libspng)
  set(zlib_dir ${ZUK_PNG_SOURCES}/zlib)
  if(NOT EXISTS ${spng_dir}/spng/spng.c OR NOT EXISTS ${zlib_dir}/deflate.c)
    message(FATAL_ERROR "No sources of libspng and zlib in '${ZUK_PNG_SOURCES}': "
                        "run bash scripts/png_sources.sh DIR and configure with -DZUK_PNG_SOURCES=DIR")
  endif()
  enable_language(C)
  # zlib without its gz* file functions, which nothing here calls.
  add_library(zuk_zlib STATIC
    ${zlib_dir}/adler32.c ${zlib_dir}/compress.c ${zlib_dir}/crc32.c ${zlib_dir}/deflate.c
    ${zlib_dir}/infback.c ${zlib_dir}/inffast.c ${zlib_dir}/inflate.c ${zlib_dir}/inftrees.c
    ${zlib_dir}/trees.c ${zlib_dir}/uncompr.c ${zlib_dir}/zutil.c)
  target_include_directories(zuk_zlib SYSTEM PUBLIC ${zlib_dir})
  add_library(zuk_spng STATIC ${spng_dir}/spng/spng.c)
  target_include_directories(zuk_spng SYSTEM PUBLIC ${spng_dir}/spng)
  target_compile_definitions(zuk_spng PUBLIC SPNG_STATIC)
  target_link_libraries(zuk_spng PUBLIC zuk_zlib)
  # Their own code, held to their own warnings.
  set_target_properties(zuk_zlib zuk_spng PROPERTIES COMPILE_WARNING_AS_ERROR OFF C_STANDARD 99)
  target_link_libraries(zuk_png_libraries INTERFACE zuk_spng)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
  find_package(ZLIB REQUIRED)
  target_link_libraries(zuk_png_libraries INTERFACE PkgConfig::SPNG ZLIB::ZLIB)
endif()
