// Memory a parse is about to fill, made present in one step.
//
// Fresh room from the system is mapped one page at a time, at its first write: a file read
// into a new buffer, or a tree's first blocks, take one page fault per 4 KiB, and a fault costs
// microseconds (more in a virtual machine). Asking for the pages at once costs a fraction.
#pragma once

#include <cstddef>

namespace platform {

// Makes the whole pages within [room, room + size) present and writable, when the system can
// (Linux 5.14 and later); otherwise, and for pages already present, nothing happens. The
// contents are unchanged either way.
void MakePresent(void* room, std::size_t size);

} // namespace platform
