// WOFF 1.0: a 44-byte header, a directory of 20-byte table entries, and each table stored as it
// is or compressed with zlib. Every offset and length is checked against the file before it is
// used, and the declared sizes against the limit before anything is allocated.
#include "font_import/sfnt_from_woff.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <zlib.h>

namespace {

constexpr std::size_t kHeaderSize = 44;
constexpr std::size_t kEntrySize = 20;

// Reads big-endian without a bounds check: the caller must know that four bytes exist from at on.
// The casts to unsigned char keep bytes from 0x80 up from being sign-extended over the others.
std::uint32_t Be32(std::string_view b, std::size_t at)
{
    return (std::uint32_t{static_cast<unsigned char>(b[at])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(b[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(b[at + 2])} << 8) | static_cast<unsigned char>(b[at + 3]);
}

std::uint16_t Be16(std::string_view b, std::size_t at)
{
    return static_cast<std::uint16_t>((static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]));
}

// Writes big-endian over existing bytes, so out must already have its full size.
void Put16(std::string& out, std::size_t at, unsigned v)
{
    out[at] = static_cast<char>((v >> 8) & 0xFF);
    out[at + 1] = static_cast<char>(v & 0xFF);
}

void Put32(std::string& out, std::size_t at, std::uint32_t v)
{
    Put16(out, at, v >> 16);
    Put16(out, at + 2, v & 0xFFFF);
}

struct Table {
    std::uint32_t tag, offset, compLength, origLength, checksum;
};

// Rounds up to a multiple of four, where sfnt tables start: 5 gives 8, and 8 stays 8.
std::size_t Padded(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

} // namespace

// Works in two passes: the whole directory is checked and the output size summed, then font is
// allocated once and filled. A refusal in the first pass leaves font as it was; a table that does
// not unpack leaves it empty.
bool SfntFromWoff(std::string_view woff, std::string& font, std::string& error)
{
    const auto fail = [&error](const std::string& why) {
        error = "not a valid WOFF file (" + why + ")";
        return false;
    };
    if (woff.size() < kHeaderSize || woff.substr(0, 4) != "wOFF")
        return fail("no WOFF header");
    if (Be32(woff, 8) != woff.size())
        return fail("damaged or truncated: the header gives another length");
    const std::size_t count = Be16(woff, 12);
    if (count == 0 || Be16(woff, 14) != 0)
        return fail("damaged header");
    const std::size_t directoryEnd = kHeaderSize + count * kEntrySize;
    if (directoryEnd > woff.size())
        return fail("truncated table directory");

    std::vector<Table> tables(count);
    std::size_t total = 12 + 16 * count;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t e = kHeaderSize + i * kEntrySize;
        Table& t = tables[i];
        t = {Be32(woff, e), Be32(woff, e + 4), Be32(woff, e + 8), Be32(woff, e + 12), Be32(woff, e + 16)};
        // The offset is compared with the file size first; otherwise the subtraction could wrap
        // and let a bad length through.
        if (t.offset < directoryEnd || t.offset > woff.size() || t.compLength > woff.size() - t.offset)
            return fail("a table lies outside the file");
        if (t.compLength > t.origLength)
            return fail("a table is longer stored than unpacked");
        // Testing the total before each addition keeps it to about twice the limit at most, so it
        // cannot wrap. The last addition is tested after the loop.
        if (t.origLength > kMaxFontBytes || total > kMaxFontBytes)
            return fail("it unpacks to more than " + std::to_string(kMaxFontBytes >> 20) + " MB");
        total += Padded(t.origLength);
    }
    if (total > kMaxFontBytes)
        return fail("it unpacks to more than " + std::to_string(kMaxFontBytes >> 20) + " MB");
    // An sfnt directory is ordered by tag so that it can be searched by halving; sorting also puts
    // equal tags side by side for the next check.
    std::sort(tables.begin(), tables.end(), [](const Table& a, const Table& b) { return a.tag < b.tag; });
    for (std::size_t i = 1; i < count; ++i)
        if (tables[i].tag == tables[i - 1].tag)
            return fail("a table appears twice");

    // The zeros stay as padding between tables, since later writes cover only the tables' own
    // bytes.
    font.assign(total, '\0');
    Put32(font, 0, Be32(woff, 4)); // the flavour: TrueType or CFF outlines
    Put16(font, 4, static_cast<unsigned>(count));
    // The search fields come from the largest power of two not above count: 10 tables give power 8
    // and log2 3, so the fields are 128, 3 and 160 - 128 = 32.
    unsigned power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    Put16(font, 6, power * 16);
    Put16(font, 8, log2);
    Put16(font, 10, static_cast<unsigned>(count * 16 - power * 16));

    std::size_t at = 12 + 16 * count;
    for (std::size_t i = 0; i < count; ++i) {
        const Table& t = tables[i];
        const std::size_t entry = 12 + 16 * i;
        Put32(font, entry, t.tag);
        Put32(font, entry + 4, t.checksum);
        Put32(font, entry + 8, static_cast<std::uint32_t>(at));
        Put32(font, entry + 12, t.origLength);
        if (t.compLength == t.origLength) {
            std::copy_n(woff.data() + t.offset, t.origLength, font.data() + at);
        } else {
            // length goes in as the room for this table and comes back as the bytes written, so
            // zlib cannot run into the next table.
            uLongf length = t.origLength;
            if (uncompress(reinterpret_cast<Bytef*>(font.data() + at), &length,
                           reinterpret_cast<const Bytef*>(woff.data() + t.offset), t.compLength) != Z_OK ||
                length != t.origLength) {
                font.clear();
                return fail("a table does not unpack");
            }
        }
        at += Padded(t.origLength);
    }
    return true;
}
