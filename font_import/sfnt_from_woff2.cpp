#include "font_import/sfnt_from_woff2.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include <woff2/decode.h>
#include <woff2/output.h>

#include "font_import/sfnt_from_woff.h"

namespace {

// A UIntBase128 of the table directory; false when it is not a valid one.
bool ReadBase128(std::string_view bytes, std::size_t& at, std::uint64_t& value)
{
    value = 0;
    for (int i = 0; i < 5; ++i) {
        if (at >= bytes.size())
            return false;
        const auto b = static_cast<std::uint8_t>(bytes[at++]);
        if (i == 0 && b == 0x80)
            return false; // a leading zero
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80))
            return value <= 0xFFFFFFFFu;
    }
    return false;
}

// What the decoder allocates for the tables before it unpacks any: the sum of the lengths the
// table directory gives, once as stored (the transformed length where a table is transformed)
// and once as restored. False when the directory cannot be read; the decoder refuses it then.
bool TableDirectorySums(std::string_view woff2, std::uint64_t& stored, std::uint64_t& restored)
{
    constexpr std::size_t kHeaderSize = 48;
    constexpr unsigned kGlyf = 10, kLoca = 11; // indices of the known-tag table
    if (woff2.size() < kHeaderSize)
        return false;
    const unsigned tables =
        static_cast<unsigned>(static_cast<std::uint8_t>(woff2[12]) << 8 | static_cast<std::uint8_t>(woff2[13]));
    std::size_t at = kHeaderSize;
    stored = restored = 0;
    for (unsigned t = 0; t < tables; ++t) {
        if (at >= woff2.size())
            return false;
        const auto flags = static_cast<std::uint8_t>(woff2[at++]);
        const unsigned known = flags & 0x3F;
        bool glyfOrLoca = known == kGlyf || known == kLoca;
        if (known == 0x3F) {
            if (at + 4 > woff2.size())
                return false;
            const std::string_view tag = woff2.substr(at, 4);
            glyfOrLoca = tag == "glyf" || tag == "loca";
            at += 4;
        }
        std::uint64_t length = 0;
        if (!ReadBase128(woff2, at, length))
            return false;
        restored += length;
        const unsigned version = flags >> 6;
        if (glyfOrLoca ? version != 3 : version != 0) {
            if (!ReadBase128(woff2, at, length))
                return false;
        }
        stored += length;
    }
    return true;
}

} // namespace

bool SfntFromWoff2(std::string_view woff2, std::string& font, std::string& error)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(woff2.data());
    // The decoder takes room for every table the directory lists before it checks them
    // against the font's size, so a directory that claims gigabytes is refused first.
    std::uint64_t stored = 0, restored = 0;
    if (TableDirectorySums(woff2, stored, restored) && (stored > kMaxFontBytes || restored > kMaxFontBytes)) {
        error = "the WOFF2 file's tables unpack to more than " + std::to_string(kMaxFontBytes >> 20) + " MB";
        return false;
    }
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
