// What the module registers once per process when it is loaded: its serializable item
// classes and the clipboard format of the menu transfer.
#pragma once

#include <string>
#include <vector>

struct SerializableClass {
    std::string name;
    int schema;
};

// The name under which menus travel over the clipboard.
inline constexpr const char* kMenuClipboardFormat = "QNL_MENU_DATA";

void RegisterModule();
const std::vector<SerializableClass>& RegisteredClasses();
// The registered clipboard format name; empty before RegisterModule.
const std::string& MenuClipboardFormat();
