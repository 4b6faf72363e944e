// The property sheet lives in the editor, which needs Qt; the core knows it only through
// this hook. A program linked with the editor installs it when it starts; the module, which is
// not, loads the editor part beside itself (kEditorPartName) at the first call that asks.
#pragma once

class CQuarnelExtension;
class QWidget;

using PropertiesHandler = void (*)(CQuarnelExtension& extension, QWidget* parent);

void SetPropertiesHandler(PropertiesHandler handler);
// The handler installed, or the one the editor part gives, or null.
PropertiesHandler GetPropertiesHandler();

// The editor part's file, beside the module, and its one export: given the module's path, it
// readies the part's own copy of the core and returns the sheet's handler.
inline constexpr char16_t kEditorPartName[] = u"velquor-editor.so";
inline constexpr char kEditorPartEntry[] = "VelquorEditorPart";
