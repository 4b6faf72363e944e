# The layer check (cmake/CheckLayers.cmake) on two small trees written here: one whose includes
# keep to the layers passes, one with an include against the grain of each kind fails and names
# each offending line, and nothing else.
#
#   cmake -DCHECK=<CheckLayers.cmake> -DWORK=<empty folder> -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.24)
file(REMOVE_RECURSE ${WORK})

function(write_tree root)
  set(files ${ARGN})
  while(files)
    list(POP_FRONT files path text)
    # ' stands for a double quote, and @SEMI@, @LB@ and @RB@ for what a CMake list would split on.
    string(REPLACE "'" "\"" text "${text}")
    string(REPLACE "@SEMI@" ";" text "${text}")
    string(REPLACE "@LB@" "[" text "${text}")
    string(REPLACE "@RB@" "]" text "${text}")
    file(WRITE ${root}/${path} "${text}")
  endwhile()
endfunction()

function(run_check root out_result out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${root} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

# Every layer using what it may: the layers below it, the SDK as "quarnel/...", Qt where Qt is
# allowed, the setting declaration from qnhost, the readers' private headers from a reader, and
# files of no layer's (beside the source).
write_tree(${WORK}/kept
  include/quarnel/types.h "#include <cstdint>\n"
  platform/text.cpp "#include 'platform/text.h'\n#include 'quarnel/types.h'\n"
  core/menu_item.cpp "int a@SEMI@ int b@LB@2@RB@ = {1, 2}@SEMI@\n\n#include 'platform/text.h'\n"
  core/quarnel_extension.h "#include 'output/markup.h'\n#include 'preview/draw.h'\n"
  icons/glyph.cpp "#include 'core/text_helpers.h'\n#include <ft2build.h>\n"
  icons/xml_document.cpp "#include 'icons/xml_tree.h'\n#include 'icons/xml_arena.h'\n"
  output/markup.cpp "#include 'icons/icon_library.h'\n#include 'core/menu_settings.h'\n"
  editor/page.cpp "#include <QWidget>\n#include 'core/quarnel_extension.h'\n#include 'controls/picker.h'\n"
  module/entry.cpp "#include 'editor/sheet.h'\n"
  host/cli/main.cpp "#include 'core/setting_declarations.h'\n#include 'host/cli/args.h'\n#include <QString>\n"
  host/main.cpp "#include 'host/cli/command_line.h'\n#include 'host/serve/server.h'\n"
  host/project/project.cpp "#include 'host/base/host_error.h'\n#include 'core/setting_limits.h'\n"
  host/session/session.h "#include 'host/project/project.h'\n#include 'host/font/libraries.h'\n"
  host/serve/server.cpp "#include 'host/publish/site_files.h'\n#include 'host/session/session.h'\n"
  host/publish/command_publish.cpp "#include 'host/cli/commands.h'\n#include 'host/publish/site.h'\n"
  font_import/utf8.h "#include 'quarnel/codepage.h'\n#include 'local.h'\n")
run_check(${WORK}/kept result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a tree that keeps to the layers failed the check:\n${text}")
endif()

# One fault of each kind, each on a line of its own after lines a CMake list would split.
write_tree(${WORK}/against
  icons/map.cpp "// @LB@x@SEMI@ y@RB@\nint a@SEMI@\n#include 'output/markup.h'\n"
  core/record.cpp "#include 'core/quarnel_extension.h'\n"
  output/css.cpp "  #  include 'preview/draw.h'\n"
  preview/draw.cpp "#include <QPainter>\n"
  controls/box.cpp "#include 'editor/sheet.h'\n"
  host/publish/site.cpp "\n#include 'core/menu_item.h'\n"
  host/project/file.cpp "#include 'host/session/host_session.h'\n"
  host/publish/site_check.cpp "#include 'host/cli/commands.h'\n"
  host/tools/thing.cpp "#include 'host/base/host_error.h'\n"
  font_import/utf8.h "#include 'include/quarnel/codepage.h'\n"
  editor/dialog.cpp "#include 'icons/xml_document.h'\n#include 'icons/xml_tree.h'\n"
  icons/icon_map.cpp "#include 'icons/xml_arena.h'\n")
run_check(${WORK}/against result text)
if(result EQUAL 0)
  message(FATAL_ERROR "a tree with includes against the layers passed the check:\n${text}")
endif()
foreach(expected
    "icons/map.cpp:3: includes \"output/markup.h\": the icons layer may not use output"
    "core/record.cpp:1: includes \"core/quarnel_extension.h\": the core layer may not use extension"
    "output/css.cpp:1: includes \"preview/draw.h\": the output layer may not use preview"
    "preview/draw.cpp:1: includes <QPainter>: the preview layer uses no Qt"
    "controls/box.cpp:1: includes \"editor/sheet.h\": the controls layer may not use editor"
    "host/publish/site.cpp:2: includes \"core/menu_item.h\": the host_publish layer may not use core"
    "host/project/file.cpp:1: includes \"host/session/host_session.h\": the host_project layer may not use host_session"
    "host/publish/site_check.cpp:1: includes \"host/cli/commands.h\": the host_publish layer may not use host_cli"
    "host/tools/thing.cpp:1: host/tools/ is a room that cmake/Layers.cmake does not name"
    "font_import/utf8.h:1: includes \"include/quarnel/codepage.h\": name the SDK's headers as \"quarnel/...\""
    "editor/dialog.cpp:2: includes \"icons/xml_tree.h\": a header private to icons/xml_arena.cpp, icons/xml_document.cpp, icons/json_reader.cpp"
    "icons/icon_map.cpp:1: includes \"icons/xml_arena.h\": a header private to icons/xml_arena.cpp"
    "12 include(s) against the layers")
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check does not say: ${expected}\nIt says:\n${text}")
  endif()
endforeach()
message(STATUS "the layer check passes a tree that keeps to the layers and names each include against them")
