// Writes the seed records and clipboard payloads from real objects:
//   fuzz_seed_writer CORPUS_DIR   (fills CORPUS_DIR/fuzz_object_record and .../fuzz_clipboard_payload)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/quarnel_extension.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Puts extension objects into several distinct states, turns them into bytes with the module's own
// serializing code and saves those bytes as starting inputs, whole records in one folder and item
// lists in another. Record and Payload fill a byte vector through an archive, and Write replaces
// any earlier file of the same name. AnsiRecord assembles its bytes by hand instead. main builds
// its objects in separate blocks, so settings made for one record do not reach the next, while
// nested.bin extends the list already saved as defaults.bin.
void Write(const std::filesystem::path& path, const Bytes& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An archive made on a vector stores into it, while one made on a pointer and a size loads.
// Serialize serves both directions, which is why the object is not const here.
Bytes Record(CQuarnelExtension& ext)
{
    Bytes bytes;
    CArchive ar(bytes);
    ext.Serialize(ar);
    return bytes;
}

Bytes Payload(std::vector<CMenuBarItem>& records)
{
    Bytes bytes;
    CArchive ar(bytes);
    SerializeItemList(ar, records);
    return bytes;
}

CMenuItem Item(const char16_t* text, const char16_t* url, const char16_t* icon)
{
    CMenuItem item;
    item.text = text;
    item.url = url;
    item.icon = icon;
    return item;
}

// A record whose strings have no UTF-16 marker: single bytes of the system code page, as
// older writers stored them.
Bytes AnsiRecord()
{
    Bytes b;
    // Least significant byte first: 100 becomes the bytes 64 00 00 00.
    auto dword = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // One length byte, then the characters: the first string below has five bytes, so 05 precedes
    // it. Strings here must stay under 255 bytes, because a length byte of FF introduces the
    // longer form.
    auto ansi = [&](const std::string& s) {
        b.push_back(static_cast<std::uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    };
    // Nothing in the bytes names a field, so the order and width of these writes are the format.
    // Leaving one out would shift all that follows.
    dword(100);
    dword(3);
    b.insert(b.end(), {1, 0}); // one item
    ansi("Caf\xc3\xa9");
    ansi("./index.html");
    ansi("_self");
    ansi("home");
    ansi("");
    dword(0xFF000000);
    dword(0x00112233);
    b.insert(b.end(), {0, 0}); // no children
    ansi("th");
    for (int i = 0; i < 6; ++i)
        dword(0x424242);
    for (std::uint32_t v : {0u, 24u, 356u, 1u, 500u, 3u, 1u, 32u, 2u})
        dword(v);
    for (int i = 0; i < 6; ++i)
        dword(0xFFFFFF);
    dword(0);
    ansi("999");
    // A two-byte entry count, then one key and its value, which repeats the 24, 356 and 32 from
    // the nine numbers above.
    b.insert(b.end(), {1, 0});
    ansi("-1");
    ansi("24|356|32");
    ansi("Font Awesome");
    dword(0);
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seed_writer CORPUS_DIR\n");
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    const std::filesystem::path records = dir / "fuzz_object_record";
    const std::filesystem::path payloads = dir / "fuzz_clipboard_payload";

    {
        CQuarnelExtension ext;
        Write(records / "default.rec", Record(ext));
    }
    {
        CQuarnelExtension ext;
        ext.id = 42;
        // The links differ in form: a relative page, a page with a bookmark, a web address, a mail
        // scheme in capitals, a file path with backslashes and a smartlink.
        ext.menuItems = {Item(u"Home", u"./index.html", u"home"),
                         Item(u"Team", u"./about.html#team", u"users"),
                         Item(u"Web", u"https://example.com/", u"globe"),
                         Item(u"Mail", u"MAILTO:a@b.c", u"envelope"),
                         Item(u"Report", u"file://C:\\in\\r.pdf", u"file-pdf-o"),
                         Item(u"Back", u"smartlink://back", u"arrow-left")};
        ext.menuItems[0].itemColor = 0x0000FF;
        ext.menuItems[0].itemHoverColor = 0x00FF00;
        ext.menuItems[0].target = u"_blank";
        ext.menuItems[1].target = u"main";
        ext.menuItems[1].children = {Item(u"Child", u"file:///home/u/a b.jpg", u"image")};
        ext.menuItems[1].children[0].children = {Item(u"Grandchild", u"#top", u"")};
        // These values have an empty part and a part that is no number; the key 01 is, as text,
        // different from 1.
        ext.breakpointData[u"0"] = u"18||40";
        ext.breakpointData[u"2"] = u"x|300|20";
        ext.breakpointData[u"01"] = u"1|2|3";
        ext.zIndex = u"10";
        ext.easingIndex = 7;
        ext.inlineSvgIcons = 1;
        Write(records / "links.rec", Record(ext));
    }
    {
        CQuarnelExtension ext;
        ext.iconFontName = u"Material Icons";
        ext.buttonIcon = u"3d rotation";
        ext.menuItems.resize(2);
        ext.menuItems[0].text = std::u16string(300, u'x'); // a length of FF + two bytes
        ext.menuItems[0].icon = u"home";
        // Three characters but four UTF-16 units, since the last one takes a surrogate pair.
        ext.menuItems[1].text = u"\u00e9\u4e2d\U0001F600";
        ext.menuItems[1].icon = u"check box";
        Write(records / "material.rec", Record(ext));
    }
    {
        CQuarnelExtension ext;
        ext.iconFontName = u"Glyphicons Halflings";
        ext.buttonIcon = u"e001";
        for (auto& item : ext.menuItems)
            item.icon = u"e002";
        ext.itemIconSize = 48;
        ext.wheelSize = 500;
        ext.LoadBreakpointData(1, 0);
        ext.StoreBreakpointData();
        Write(records / "glyphicons.rec", Record(ext));
    }
    Write(records / "ansi.rec", AnsiRecord());

    {
        std::vector<CMenuBarItem> list(1);
        list[0].text = u"A";
        Write(payloads / "one.bin", Payload(list));
    }
    {
        CQuarnelExtension ext;
        std::vector<CMenuBarItem> list;
        // Only the five strings are carried over; colours and children stay behind. The nesting
        // step below indexes list[0], so it relies on a new object having at least one item.
        for (const CMenuItem& item : ext.menuItems) {
            CMenuBarItem r;
            r.text = item.text;
            r.url = item.url;
            r.target = item.target;
            r.icon = item.icon;
            r.extraText = item.extraText;
            list.push_back(r);
        }
        Write(payloads / "defaults.bin", Payload(list));
        // Another producer may nest records.
        list[0].children.resize(2);
        list[0].children[1].text = u"nested";
        list[0].children[1].children.resize(1);
        Write(payloads / "nested.bin", Payload(list));
    }
    {
        // Payload takes a non-const reference, so even an empty list needs a named variable.
        std::vector<CMenuBarItem> none;
        Write(payloads / "empty.bin", Payload(none));
    }
    return 0;
}
