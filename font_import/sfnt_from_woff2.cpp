#include "font_import/sfnt_from_woff2.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include <woff2/decode.h>
#include <woff2/output.h>

#include "font_import/sfnt_from_woff.h"

bool SfntFromWoff2(std::string_view woff2, std::string& font, std::string& error)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(woff2.data());
    // The size the header declares; the decoder never writes beyond it.
    const std::size_t size = woff2::ComputeWOFF2FinalSize(data, woff2.size());
    if (size == 0) {
        error = "not a valid WOFF2 file (damaged or truncated)";
        return false;
    }
    if (size > kMaxFontBytes) {
        error = "the WOFF2 file unpacks to more than " + std::to_string(kMaxFontBytes >> 20) + " MB";
        return false;
    }
    font.clear();
    font.reserve(size);
    woff2::WOFF2StringOut out(&font);
    out.SetMaxSize(size);
    if (!woff2::ConvertWOFF2ToTTF(data, woff2.size(), &out)) {
        font.clear();
        error = "not a valid WOFF2 file (damaged or truncated)";
        return false;
    }
    font.resize(out.Size());
    return true;
}
