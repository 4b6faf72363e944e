// Copies into an output folder: the kernel's copy and the copy in pieces give the source's
// bytes, whatever file system the source is on and whether its size is known beforehand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/safe_output.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ScratchFolder {
    fs::path path;
    explicit ScratchFolder(const fs::path& parent)
    {
        std::string name = (parent / "velquor-copy-XXXXXX").string();
        path = mkdtemp(name.data()) ? fs::path(name) : fs::path();
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!path.empty())
            fs::remove_all(path, ec);
    }
};

} // namespace

TEST(OutputFolderCopy, GivesTheSourcesBytesFromAnyFileSystem)
{
    ScratchFolder out(fs::temp_directory_path());
    ASSERT_FALSE(out.path.empty());
    std::vector<fs::path> parents{fs::temp_directory_path()};
    if (fs::is_directory("/dev/shm"))
        parents.push_back("/dev/shm"); // another file system: the kernel may refuse to copy across
    std::mt19937 random(7);
    for (const fs::path& parent : parents) {
        ScratchFolder source(parent);
        ASSERT_FALSE(source.path.empty());
        // Empty, one piece, and several pieces of the kernel's copy with a short last one.
        for (const std::size_t size : {std::size_t{0}, std::size_t{1000}, std::size_t{3 * 1024 * 1024 + 17}}) {
            std::string bytes(size, '\0');
            for (char& c : bytes)
                c = static_cast<char>(random());
            const fs::path file = source.path / ("font-" + std::to_string(size));
            std::ofstream(file, std::ios::binary) << bytes;
            platform::OutputFolder folder(out.path);
            const std::string name = "sub/copy-" + std::to_string(size);
            ASSERT_TRUE(folder.CopyFile(name, file)) << parent << " " << size << ": " << folder.error();
            EXPECT_EQ(ReadBytes(out.path / name), bytes) << parent << " " << size;
            if (size > 0) {
                EXPECT_FALSE(folder.CopyFile("small", file, size - 1)) << parent << " " << size;
            }
        }
    }
    EXPECT_FALSE(fs::exists(out.path / "small"));
}

// A regular file whose size the kernel does not know beforehand (it says 4096 or 0 for what a
// read then gives) is copied as a read gives it.
TEST(OutputFolderCopy, AFileWhoseSizeIsNotKnownIsCopiedAsItReads)
{
    const fs::path source = "/sys/kernel/mm/transparent_hugepage/enabled";
    std::error_code ec;
    if (!fs::is_regular_file(source, ec))
        GTEST_SKIP() << source << " is not here";
    ScratchFolder out(fs::temp_directory_path());
    platform::OutputFolder folder(out.path);
    ASSERT_TRUE(folder.CopyFile("copy", source)) << folder.error();
    EXPECT_EQ(ReadBytes(out.path / "copy"), ReadBytes(source));
    EXPECT_FALSE(ReadBytes(source).empty());
}
