// The property sheet lives in the editor, which needs Qt; the core knows it only through
// this hook, which the editor installs when the module is loaded.
#pragma once

class CQuarnelExtension;
class QWidget;

using PropertiesHandler = void (*)(CQuarnelExtension& extension, QWidget* parent);

void SetPropertiesHandler(PropertiesHandler handler);
PropertiesHandler GetPropertiesHandler();
