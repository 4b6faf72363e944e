// What the fuzz targets share: a failed-property abort, input slicing and a scratch folder
// for readers that take a path.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "quarnel/codepage.h"

// A property that must hold for every input; a failure is a finding, like a crash.
#define FUZZ_CHECK(cond)                                                                                               \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond);                           \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)

namespace fuzz {

// Takes bytes off the front of the input; what runs out reads as zero.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t Byte()
    {
        if (m_pos >= m_size)
            return 0;
        return m_data[m_pos++];
    }
    std::uint32_t DWord()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return v;
    }
    const std::uint8_t* Rest() const { return m_data + m_pos; }
    std::size_t RestSize() const { return m_size - m_pos; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

inline std::u16string Text(const std::uint8_t* data, std::size_t size)
{
    return quarnel::DecodeSystemCodePage(reinterpret_cast<const char*>(data), size);
}

// A folder of this process, on a memory file system when there is one, removed at exit.
inline const std::filesystem::path& ScratchDir()
{
    // Never destroyed, so the exit handler below can still read it.
    static const std::filesystem::path* dir = [] {
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        auto* d = new std::filesystem::path(base / ("velquor-fuzz-" + std::to_string(getpid())));
        std::filesystem::create_directories(*d);
        return d;
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*dir, ignored);
        });
        return true;
    }();
    (void)cleanup;
    return *dir;
}

inline void WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FUZZ_CHECK(out.good());
}

// A folder path as the module takes it: UTF-16, ending with '/'.
inline std::u16string ModuleFolder(const std::filesystem::path& dir)
{
    return quarnel::DecodeSystemCodePage(dir.string() + "/");
}

} // namespace fuzz
