// Where the module's own file lies, for the files that ship beside it (the manual).
#pragma once

#include <string>

namespace platform {

// The full path of the shared object that holds this code, or empty when it cannot be told.
std::u16string ModuleFilePath();

// Makes ModuleFilePath give path from now on: for a part that the module loads, whose code asks
// for the files beside the module, not beside the part.
void SetModuleFilePath(std::u16string path);

} // namespace platform
