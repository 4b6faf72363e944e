// Records that only a hostile project holds; the cases come from fuzzing and from qnhost's
// hostile-input tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/quarnel_extension.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The smallest item: five empty strings without the marker, two colours, then its children's count.
void SmallItem(CArchive& ar, std::uint32_t children)
{
    for (int i = 0; i < 5; ++i)
        ar.WriteByte(0);
    ar << std::uint32_t{0xFF000000} << std::uint32_t{0xFF000000};
    ar.WriteCount(children);
}

// An item list whose first item's children claim as many items as the bytes after them can
// hold, though the items after the first are owed those bytes too.
TEST(HostileRecord, NestedCountsClaimingTheSameBytesAreRefusedAtOnce)
{
    const std::uint32_t n = 1000;
    Bytes bytes;
    CArchive out(bytes);
    out.WriteCount(n);
    SmallItem(out, n - 1);
    const std::size_t innerCountAt = bytes.size() - 2;
    for (std::uint32_t i = 1; i < n; ++i)
        SmallItem(out, 0);

    std::vector<CMenuItem> items;
    CArchive in(bytes.data(), bytes.size());
    try {
        SerializeItemList(in, items);
        FAIL() << "loaded";
    } catch (const CArchiveException& e) {
        EXPECT_NE(std::string(e.what()).find("at byte " + std::to_string(innerCountAt) + " exceeds"), std::string::npos)
            << e.what();
    }

    // The same items, each owing nothing to the others, load.
    Bytes fair;
    CArchive store(fair);
    store.WriteCount(n);
    for (std::uint32_t i = 0; i < n; ++i)
        SmallItem(store, 0);
    CArchive load(fair.data(), fair.size());
    SerializeItemList(load, items);
    EXPECT_EQ(items.size(), n);
}

} // namespace
