// The object record inside a project file: Serialize loading on any bytes.
//
// A record is either rejected with CArchiveException or loads into an object that stores
// back to a record that loads into an equal object. A loaded object then answers the host's
// publishing calls, so hostile settings reach the writers too.
#include <cstdint>
#include <vector>

#include "core/quarnel_extension.h"
#include "fuzz_support.h"
#include "platform/text.h"
#include "record_compare.h"

namespace {

std::vector<std::uint8_t> Store(CQuarnelExtension& ext)
{
    std::vector<std::uint8_t> bytes;
    CArchive ar(bytes);
    ext.Serialize(ar);
    return bytes;
}

void Publish(CQuarnelExtension& ext)
{
    // Empty folders: no font is found, so the writers take their fallbacks quickly.
    static const std::u16string library = fuzz::ModuleFolder(fuzz::ScratchDir() / "library");
    static const std::u16string fontAwesome = fuzz::ModuleFolder(fuzz::ScratchDir() / "fontawesome");
    ext.SetID(1);
    ext.SetPublishFolders({u"pdf|files", u"jpg|images"});
    ext.SetFontLibraryFolder(library, fontAwesome);

    const int links = ext.GetURLCount();
    FUZZ_CHECK(links >= 0);
    for (int i = 0; i < links && i < 64; ++i)
        (void)ext.GetURL(i);
    (void)ext.GetHtml(u"");
    (void)ext.GetCSS();
    (void)ext.GetDocumentReadyScript();
    QnStringArray resources;
    ext.IncludeResource(resources);
    (void)ext.GetFontLibrary();

    // Every breakpoint the record holds, whatever its key and value look like.
    std::vector<std::u16string> keys;
    for (const auto& entry : ext.breakpointData)
        keys.push_back(entry.first);
    for (std::size_t i = 0; i < keys.size() && i < 16; ++i) {
        const int breakpoint = platform::ToInt(keys[i]);
        (void)ext.GetBreakPointCSS(0, 40, breakpoint, 0);
        ext.LoadBreakpointData(breakpoint, 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CQuarnelExtension loaded;
    try {
        CArchive ar(data, size);
        loaded.Serialize(ar);
    } catch (const CArchiveException& e) {
        FUZZ_CHECK(e.what()[0] != '\0');
        return 0;
    }

    const std::vector<std::uint8_t> stored = Store(loaded);
    CQuarnelExtension again;
    {
        CArchive ar(stored.data(), stored.size());
        again.Serialize(ar); // a record we wrote ourselves must load
        FUZZ_CHECK(ar.GetRemaining() == 0);
    }
    FUZZ_CHECK(fuzz::SameRecord(loaded, again));
    FUZZ_CHECK(Store(again).size() == stored.size());

    Publish(loaded);
    return 0;
}
