#include "icons/font_file.h"

#include <unistd.h>

#include <string>

#include "platform/file_search.h"
#include "platform/safe_output.h"

namespace icons {

FT_Error NewFontFace(FT_Library library, std::u16string_view path, FT_Face* face)
{
    *face = nullptr;
    const std::filesystem::path fsPath = platform::ToFsPath(path);
    std::uint64_t size = 0;
    std::string error;
    const int fd = platform::OpenRegularFile(fsPath, platform::kMaxFontFileSize, size, error);
    if (fd < 0)
        return FT_Err_Cannot_Open_Resource;
    // FreeType opens the checked file again through its descriptor; where /proc is missing,
    // by its name.
    const std::string byDescriptor = "/proc/self/fd/" + std::to_string(fd);
    FT_Error result = FT_New_Face(library, byDescriptor.c_str(), 0, face);
    if (result == FT_Err_Cannot_Open_Resource && access("/proc/self/fd", F_OK) != 0)
        result = FT_New_Face(library, fsPath.c_str(), 0, face);
    close(fd);
    return result;
}

} // namespace icons
