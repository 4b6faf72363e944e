/*
 * Cuts a font down to the requested code points with HarfBuzz and compresses the result to WOFF2.
 * The caller's bytes become a face, the face and a set of code points become a smaller face, and
 * that one's bytes go to the encoder. HarfBuzz objects are held by owning pointers, so an early
 * return releases them. Encoding is serialised by a mutex because it redirects the stderr of the
 * whole process.
 */
#include "web_font/font_subset.h"

#include <hb-subset.h>
#include <hb.h>
#include <woff2/encode.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// HarfBuzz counts references: destroying gives up this holder's one, and the object lives on while
// another holds it.
struct BlobDeleter {
    void operator()(hb_blob_t* b) const { hb_blob_destroy(b); }
};
struct FaceDeleter {
    void operator()(hb_face_t* f) const { hb_face_destroy(f); }
};
struct InputDeleter {
    void operator()(hb_subset_input_t* i) const { hb_subset_input_destroy(i); }
};
using Blob = std::unique_ptr<hb_blob_t, BlobDeleter>;
using Face = std::unique_ptr<hb_face_t, FaceDeleter>;

// A face over the caller's bytes, which outlive it; null when HarfBuzz finds no glyphs in them.
Face OpenFace(std::string_view font)
{
    // HarfBuzz takes the length as an unsigned int; without this test 4294967296 bytes would be
    // cast to 0.
    if (font.size() > static_cast<std::size_t>(UINT32_MAX))
        return nullptr;
    const Blob blob(hb_blob_create_or_fail(font.data(), static_cast<unsigned>(font.size()), HB_MEMORY_MODE_READONLY,
                                           nullptr, nullptr));
    if (!blob)
        return nullptr;
    // The face takes its own reference to the blob, so the local one may go at return. A font that
    // cannot be read gives an empty face, not null, hence the glyph count.
    Face face(hb_face_create(blob.get(), 0));
    if (!face || hb_face_get_glyph_count(face.get()) == 0)
        return nullptr;
    return face;
}

// Debian's woff2 encoder reports each font's compressed size on stderr; a published page is no
// place for that line, so the encoder runs with stderr sent to /dev/null (one at a time).
class QuietStderr {
public:
    QuietStderr()
    {
        // Sends out what was already buffered while stderr still leads to its real target.
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when the old descriptor was saved, since otherwise it could not be
        // restored.
        if (m_saved >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            close(null);
    }
    ~QuietStderr()
    {
        // What the encoder left in the buffer must go to /dev/null, so the flush comes before the
        // restore.
        std::fflush(stderr);
        if (m_saved >= 0) {
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};

bool EncodeWoff2(const std::uint8_t* sfnt, std::size_t length, std::string& woff2)
{
    // Two overlapping redirections could save /dev/null as the original and leave stderr there.
    static std::mutex encoding;
    const std::lock_guard<std::mutex> lock(encoding);
    // Goes in as the buffer's capacity and comes back as the length written, to which out is then
    // cut.
    std::size_t size = woff2::MaxWOFF2CompressedSize(sfnt, length);
    std::string out(size, '\0');
    bool done = false;
    {
        const QuietStderr quiet;
        done = woff2::ConvertTTFToWOFF2(sfnt, length, reinterpret_cast<std::uint8_t*>(out.data()), &size);
    }
    if (!done)
        return false;
    out.resize(size);
    woff2 = std::move(out);
    return true;
}

} // namespace

bool SubsetFontToWoff2(std::string_view font, const std::vector<char32_t>& codes, std::string& woff2,
                       std::string& error)
{
    const Face face = OpenFace(font);
    if (!face) {
        error = "not a font HarfBuzz can read";
        return false;
    }
    const std::unique_ptr<hb_subset_input_t, InputDeleter> input(hb_subset_input_create_or_fail());
    if (!input) {
        error = "out of memory";
        return false;
    }
    // The set belongs to the input and is not released here; adding a code twice changes nothing.
    hb_set_t* unicodes = hb_subset_input_unicode_set(input.get());
    for (const char32_t code : codes)
        hb_set_add(unicodes, code);
    // Icons are drawn large and in one colour: hinting buys nothing for them.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_NO_HINTING);
    const Face subset(hb_subset_or_fail(face.get(), input.get()));
    if (!subset) {
        error = "HarfBuzz cannot subset the font";
        return false;
    }
    // data points into this blob, so it has to live until the encoder is done.
    const Blob bytes(hb_face_reference_blob(subset.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(bytes.get(), &length);
    if (!data || length == 0) {
        error = "HarfBuzz gave an empty font";
        return false;
    }
    if (!EncodeWoff2(reinterpret_cast<const std::uint8_t*>(data), length, woff2)) {
        error = "the WOFF2 encoder refused the subset font";
        return false;
    }
    return true;
}
