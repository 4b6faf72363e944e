# The layers of the code and what each may include, the one table that the build checks every
# source against (cmake/CheckLayers.cmake) and that each layer's library follows in what it
# links. A layer is a folder, except that the extension object (core/quarnel_extension.*),
# the adapter between the host's interface and the layers below it, is a layer of its own on
# top of output/ and preview/, and that qnhost's rooms (host/ROOM/) are layers each, with the
# commands of every room (host/ROOM/command_*.cpp), the parts' entry points (part_*.cpp) and
# main.cpp in the top one beside the command line. Each list names every layer the layer's
# sources may include from, besides their own: the lower layers written out, not implied.
#
#   sdk          include/quarnel/, included as "quarnel/..."
#   platform     stand-ins for the system's services
#   core         the settings, menu items, the record, link numbering, text helpers
#   icons        the icon library, maps, tables, the XML and JSON readers, glyph outlines
#   output       markup, stylesheets, script, resources, linked files
#   preview      the design-view drawing
#   extension    CQuarnelExtension, answering the host's interface from the layers above
#   controls     Qt widgets the editor's pages are made of
#   editor       the property sheet, its pages and dialogs
#   module       the module's exports and the editor part's entry
#   font_import  icon fonts as they ship made into font-library folders
#   web_font     icon fonts cut down to a page's glyphs
#   host_*       qnhost, which knows the module only through the SDK, in rooms:
#   host_base      what every room shares: HostError, safe output, standard output, where the
#                  installed files are, the session's options, name and link checks
#   host_project   the project file, its objects' records, the menu JSON, answers as JSON
#   host_font      the font libraries the session hands the module
#   host_session   the loaded module, the project and the font libraries of one command
#   host_publish   the published site: collected, checked, written
#   host_serve     the preview server, which publishes as publish does
#   host_edit      the property sheet's window and the design view's drawing
#   host_cli       the command table, parser, help and parts, every room's commands, main.cpp
set(VELQUOR_HOST_LAYERS host_base host_project host_font host_session host_publish host_serve host_edit host_cli)
set(VELQUOR_LAYERS sdk platform core icons output preview extension controls editor module font_import web_font
    ${VELQUOR_HOST_LAYERS})

set(VELQUOR_LAYER_USES_sdk "")
set(VELQUOR_LAYER_USES_platform sdk)
set(VELQUOR_LAYER_USES_core platform sdk)
set(VELQUOR_LAYER_USES_icons core platform sdk)
set(VELQUOR_LAYER_USES_output icons core platform sdk)
set(VELQUOR_LAYER_USES_preview icons core platform sdk)
set(VELQUOR_LAYER_USES_extension output preview icons core platform sdk)
set(VELQUOR_LAYER_USES_controls icons core platform sdk)
set(VELQUOR_LAYER_USES_editor controls extension icons core platform sdk)
set(VELQUOR_LAYER_USES_module editor extension core platform sdk)
set(VELQUOR_LAYER_USES_font_import platform sdk)
set(VELQUOR_LAYER_USES_web_font sdk)
set(VELQUOR_LAYER_USES_host_base platform sdk)
set(VELQUOR_LAYER_USES_host_project host_base platform sdk)
set(VELQUOR_LAYER_USES_host_font host_base platform sdk)
set(VELQUOR_LAYER_USES_host_session host_project host_font host_base platform sdk)
set(VELQUOR_LAYER_USES_host_publish host_session host_project host_font host_base web_font platform sdk)
set(VELQUOR_LAYER_USES_host_serve host_publish host_session host_project host_font host_base web_font platform sdk)
set(VELQUOR_LAYER_USES_host_edit host_session host_project host_font host_base platform sdk)
set(VELQUOR_LAYER_USES_host_cli host_serve host_publish host_edit host_session host_project host_font host_base
    font_import web_font platform sdk)
# Headers of a layer that a layer not allowed the rest of it may include: the setting
# declaration and its limits are macros and constants only, shared by the module and qnhost
# without qnhost linking the module's code.
foreach(layer ${VELQUOR_HOST_LAYERS})
  set(VELQUOR_LAYER_FILES_${layer} core/setting_declarations.h core/setting_limits.h)
endforeach()

# Headers private to a few sources of their own layer, each with the sources that may include
# it: the XML and JSON readers' tree (the node layout, its strings and attribute sets) and the
# arena it is cut from. Every other source, in icons/ or above, reads a tree through
# icons/xml_document.h. Tests, benchmarks and fuzzers, in no layer, may look inside.
set(VELQUOR_XML_READERS icons/xml_arena.cpp icons/xml_document.cpp icons/json_reader.cpp)
set(VELQUOR_PRIVATE_HEADERS icons/xml_tree.h icons/xml_arena.h)
set(VELQUOR_PRIVATE_USERS_icons/xml_tree.h ${VELQUOR_XML_READERS})
set(VELQUOR_PRIVATE_USERS_icons/xml_arena.h ${VELQUOR_XML_READERS})

# The layers whose sources may include a Qt header.
set(VELQUOR_QT_LAYERS controls editor ${VELQUOR_HOST_LAYERS})

# Sets out_var to the layer of a source path relative to the source root (empty for a file in
# no layer: tests, benchmarks, fuzzers and tools use any layer).
function(velquor_layer_of path out_var)
  set(layer "")
  if(path MATCHES "^include/quarnel/")
    set(layer sdk)
  elseif(path MATCHES "^core/quarnel_extension\\.(h|cpp)$")
    set(layer extension)
  elseif(path MATCHES "^host/main\\.cpp$" OR path MATCHES "^host/[a-z_]+/(command|part)_[a-z_]+\\.cpp$")
    set(layer host_cli)
  elseif(path MATCHES "^host/([a-z_]+)/")
    # A room the table does not name is a layer of that name still, which the check refuses.
    set(layer host_${CMAKE_MATCH_1})
  elseif(path MATCHES "^([a-z_]+)/")
    set(folder ${CMAKE_MATCH_1})
    if(folder IN_LIST VELQUOR_LAYERS)
      set(layer ${folder})
    endif()
  endif()
  set(${out_var} ${layer} PARENT_SCOPE)
endfunction()

# Sets out_var to the layer an include of the form "first/..." reaches, "" for an include
# of no layer's (a file beside the source), or "!" for a path that names a layer's folder
# by another way (such as "include/quarnel/...").
function(velquor_layer_of_include path out_var)
  if(path MATCHES "^quarnel/")
    set(layer sdk)
  elseif(path MATCHES "^include/")
    set(layer "!")
  else()
    velquor_layer_of("${path}" layer)
  endif()
  set(${out_var} "${layer}" PARENT_SCOPE)
endfunction()
