# The layers of the code and what each may include, the one table that the build checks every
# source against (cmake/CheckLayers.cmake) and that each layer's library follows in what it
# links. A layer is a folder, except that the extension object (core/quarnel_extension.*),
# the adapter between the host's interface and the layers below it, is a layer of its own on
# top of output/ and preview/. Each list names every layer the layer's sources may include
# from, besides their own: the lower layers written out, not implied.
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
#   host         qnhost, which knows the module only through the SDK
set(VELQUOR_LAYERS sdk platform core icons output preview extension controls editor module font_import web_font host)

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
set(VELQUOR_LAYER_USES_host font_import web_font platform sdk)
# Headers of a layer that a layer not allowed the rest of it may include: the setting
# declaration and its limits are macros and constants only, shared by the module and qnhost
# without qnhost linking the module's code.
set(VELQUOR_LAYER_FILES_host core/setting_declarations.h core/setting_limits.h)

# The layers whose sources may include a Qt header.
set(VELQUOR_QT_LAYERS controls editor host)

# Sets out_var to the layer of a source path relative to the source root (empty for a file in
# no layer: tests, benchmarks, fuzzers and tools use any layer).
function(velquor_layer_of path out_var)
  set(layer "")
  if(path MATCHES "^include/quarnel/")
    set(layer sdk)
  elseif(path MATCHES "^core/quarnel_extension\\.(h|cpp)$")
    set(layer extension)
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
