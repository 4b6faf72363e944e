// The module as a host sees it: loaded with dlopen, driven through the SDK header alone.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <vector>

#include "quarnel/extension.h"

namespace {

// The module is loaded once for the suite and its five entry points are kept in static members, so
// both tests call into the same loaded library. One test checks the exported functions that need
// no object; the other creates objects through create, works on them through the interface and
// hands each back to destroy.
class ModuleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // RTLD_NOW resolves the module's symbols at load time, so an unresolved one fails here
        // with dlerror's text and not in the middle of a test.
        handle = dlopen(VELQUOR_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        create = reinterpret_cast<PFN_CreateExtensionObject>(dlsym(handle, "CreateExtensionObject"));
        destroy = reinterpret_cast<PFN_DeleteExtensionObject>(dlsym(handle, "DeleteExtensionObject"));
        toolbarText = reinterpret_cast<PFN_GetToolbarText>(dlsym(handle, "GetToolbarText"));
        description = reinterpret_cast<PFN_GetDescription>(dlsym(handle, "GetDescription"));
        bitmap = reinterpret_cast<PFN_GetToolbarBitmap>(dlsym(handle, "GetToolbarBitmap"));
    }

    static inline void* handle = nullptr;
    static inline PFN_CreateExtensionObject create = nullptr;
    static inline PFN_DeleteExtensionObject destroy = nullptr;
    static inline PFN_GetToolbarText toolbarText = nullptr;
    static inline PFN_GetDescription description = nullptr;
    static inline PFN_GetToolbarBitmap bitmap = nullptr;
};

std::u16string Text(PFN_GetToolbarText fn, int capacity, int* result)
{
    // Four units beyond the capacity are filled with '#', so the terminator that ends the returned
    // string has to come from fn.
    std::vector<char16_t> buffer(static_cast<std::size_t>(capacity) + 4, u'#');
    *result = fn(buffer.data(), capacity);
    return std::u16string(buffer.data());
}

} // namespace

TEST_F(ModuleTest, ExportsAndTexts)
{
    ASSERT_TRUE(create && destroy && toolbarText && description && bitmap);
    int n = 0;
    // A text that fits returns its length without the terminator (7 for "Velquor"). A cut one
    // returns the capacity: with 4, three characters and the terminator are written.
    EXPECT_EQ(Text(toolbarText, 4, &n), u"Vel");
    EXPECT_EQ(n, 4);
    EXPECT_EQ(Text(toolbarText, 100, &n), u"Velquor");
    EXPECT_EQ(n, 7);
    EXPECT_EQ(Text(description, 10, &n), u"An animat");
    EXPECT_EQ(n, 10);
    EXPECT_EQ(Text(description, 100, &n), u"An animated menu with icons.");
    EXPECT_EQ(n, 28);
    char16_t one[2] = {u'#', u'#'};
    EXPECT_EQ(toolbarText(one, 1), 1);
    EXPECT_EQ(one[0], u'\0');
    EXPECT_EQ(one[1], u'#'); // nothing written past the capacity
    EXPECT_EQ(toolbarText(nullptr, 0), 0);

    QnBitmap* b = bitmap();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width, 16);
    EXPECT_EQ(b->height, 16);
    EXPECT_EQ(b->bitsPerPixel, 24);
    QnReleaseBitmap(b);

    destroy(nullptr); // does nothing
}

TEST_F(ModuleTest, ObjectThroughTheInterface)
{
    IQuarnelExtension* ext = create();
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->GetVersion(), 11);
    EXPECT_EQ(ext->UseDIV(), 1);
    int w = 0, h = 0;
    ext->GetMinimumSize(&w, &h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    EXPECT_EQ(ext->GetFontLibrary(), u"Font Awesome");

    EXPECT_EQ(ext->GetURLCount(), 8);
    ext->SetURL(3, u"https://example.test/");
    EXPECT_EQ(ext->GetURL(3), u"https://example.test/");
    // With eight links the valid indices are 0 to 7; one past the end reads as empty text.
    EXPECT_EQ(ext->GetURL(8), u"");

    // A breakpoint switch, then a store/load round trip into a second object.
    ext->LoadBreakpointData(2, 0);
    std::vector<std::uint8_t> bytes;
    {
        // An archive over the vector stores; one over a pointer and size loads.
        CArchive ar(bytes);
        ext->Serialize(ar);
    }
    IQuarnelExtension* copy = create();
    {
        CArchive ar(bytes.data(), bytes.size());
        copy->Serialize(ar);
    }
    EXPECT_EQ(copy->GetURL(3), u"https://example.test/");
    EXPECT_EQ(copy->GetURLCount(), 8);

    // A truncated record surfaces as the SDK's archive exception.
    IQuarnelExtension* third = create();
    // The data starts intact and ends halfway, so the load fails partway through.
    CArchive bad(bytes.data(), bytes.size() / 2);
    EXPECT_THROW(third->Serialize(bad), CArchiveException);

    destroy(third);
    destroy(copy);
    destroy(ext);
}
