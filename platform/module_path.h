// Where the module's own file lies, for the files that ship beside it (the manual).
#pragma once

#include <string>

namespace platform {

// The full path of the shared object that holds this code, or empty when it cannot be told.
std::u16string ModuleFilePath();

} // namespace platform
