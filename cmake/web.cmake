# The browser build, with emscripten (the `web` preset):
#
#   build/web/zukremap.js, build/web/zukpal.js  the tools for node, on the
#                                               machine's own files, with the
#                                               native tools' command lines
#   build/web/site/                             the page: web/ and its module,
#                                               zukpal-worker.js
#
# Everything runs on one thread (usable_processors() is 1 there), so no pass
# starts a thread and no shared memory is needed.

set(ZUK_WEB_COMMON_LINK -sALLOW_MEMORY_GROWTH=1)

# node: the real file system, the exit status handed to node, the
# WebAssembly beside the script (TOOL.wasm), read as it is: as text inside
# the script it would be parsed and decoded at every start. web/node_tool.js,
# linked before the module, reads it and runs the tool in a worker thread, so
# that a signal finds a thread free to remove the temporary files of a run it
# ends.
foreach(tool zukremap zukpal)
  target_link_options(${tool} PRIVATE ${ZUK_WEB_COMMON_LINK} -sENVIRONMENT=node -sNODERAWFS=1
                      -sEXIT_RUNTIME=1 --pre-js ${PROJECT_SOURCE_DIR}/web/node_tool.js)
  set_property(TARGET ${tool} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/node_tool.js)
endforeach()

# The page's module runs in a Web Worker: web/worker.js, linked before it,
# receives the page's command lines, runs zukpal on them with the user's
# files mounted (never copied whole) and its outputs streamed into blobs.
# The WebAssembly is inside the script, and the script is wrapped into one
# function that the page starts as a worker, so that the page works opened
# from the disk as well as served.
set(ZUK_WEB_SITE ${CMAKE_BINARY_DIR}/site)
add_executable(zukpal_page src/page_module/main.cpp)
target_link_libraries(zukpal_page PRIVATE zuk_web zukpal_run zuk_warnings)
set_target_properties(zukpal_page PROPERTIES OUTPUT_NAME zukpal-module RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/module
                      LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/worker.js)
target_link_options(zukpal_page PRIVATE ${ZUK_WEB_COMMON_LINK} -sENVIRONMENT=worker -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
                    -sFORCE_FILESYSTEM=1 -sSINGLE_FILE=1 -lworkerfs.js "-sEXPORTED_FUNCTIONS=_main,_fflush,_malloc,_free"
                    --pre-js ${PROJECT_SOURCE_DIR}/web/worker.js)
add_custom_command(TARGET zukpal_page POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DINPUT=$<TARGET_FILE:zukpal_page> -DOUTPUT=${ZUK_WEB_SITE}/zukpal-worker.js
          -P ${PROJECT_SOURCE_DIR}/cmake/wrap_worker.cmake
  COMMENT "Wrapping the page's module for its worker")

# The page's own files, beside the module: the page, its style, its ES
# modules in page/, and page-disk.js, which runs them joined into one
# classic script, page-joined.js, where a page opened from the disk may
# load no module.
set(ZUK_WEB_PAGE_MODULES
    art_files canvas_view choosing colour console_view dom downloads files grid history lump_index lump_list main new_palette
    palette_editor palette_tools pixel_tools refresh report_view settings steps words worker_link writes)
set(ZUK_WEB_PAGE_FILES index.html page.css page-disk.js)
foreach(module ${ZUK_WEB_PAGE_MODULES})
  list(APPEND ZUK_WEB_PAGE_FILES page/${module}.js)
  list(APPEND ZUK_WEB_MODULE_SOURCES ${PROJECT_SOURCE_DIR}/web/page/${module}.js)
endforeach()
foreach(file ${ZUK_WEB_PAGE_FILES})
  add_custom_command(OUTPUT ${ZUK_WEB_SITE}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/${file} ${ZUK_WEB_SITE}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${file})
  list(APPEND ZUK_WEB_SITE_FILES ${ZUK_WEB_SITE}/${file})
endforeach()
find_program(ZUK_NODE NAMES node nodejs REQUIRED)
add_custom_command(OUTPUT ${ZUK_WEB_SITE}/page-joined.js
  COMMAND ${ZUK_NODE} ${PROJECT_SOURCE_DIR}/cmake/join_page_modules.mjs ${ZUK_WEB_SITE}/page-joined.js
          ${ZUK_WEB_MODULE_SOURCES}
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/join_page_modules.mjs ${ZUK_WEB_MODULE_SOURCES}
  COMMENT "Joining the page's modules for the page opened from the disk")
list(APPEND ZUK_WEB_SITE_FILES ${ZUK_WEB_SITE}/page-joined.js)
add_custom_target(web_page ALL DEPENDS ${ZUK_WEB_SITE_FILES})

# The release: zukremap-VERSION-web.zip, the page ready to serve, with the
# README and the pictures it shows.
install(DIRECTORY ${ZUK_WEB_SITE}/ DESTINATION .)
install(FILES README.md CHANGELOG.md CONTRIBUTING.md LICENSE DESTINATION .)
install(FILES packaging/copyright DESTINATION . RENAME COPYRIGHT.txt)
install(DIRECTORY docs/ DESTINATION docs)
