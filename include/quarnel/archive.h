// Quarnel host SDK: the archive that the host makes over its project file's bytes and hands
// to an extension's Serialize.
//
// The byte forms are the host's persisted format: little-endian numbers, counts of 2 or 2 + 4
// bytes, strings with the FF FE FF marker and a 1, 1 + 2 or 1 + 2 + 4 byte length. Every read
// is checked against the bytes that remain; a short or malformed stream throws
// CArchiveException, never reads past the end and never allocates from an unchecked length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "quarnel/codepage.h"

class CArchiveException : public std::exception {
public:
    enum Cause { endOfFile = 1, badFormat = 2, badNesting = 3, writeToLoading = 4, readFromStoring = 5 };

    CArchiveException(Cause cause, std::string message) : m_cause(cause), m_message(std::move(message)) {}

    Cause cause() const noexcept { return m_cause; }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    Cause m_cause;
    std::string m_message;
};

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    // An archive for storing: everything written is appended to out.
    explicit CArchive(std::vector<std::uint8_t>& out) : m_mode(store), m_out(&out) {}

    // An archive for loading from size bytes at data; the bytes must outlive the archive.
    CArchive(const std::uint8_t* data, std::size_t size) : m_mode(load), m_data(data), m_size(size) {}

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }

    // Bytes not yet read (loading) and the read position.
    std::size_t GetRemaining() const { return m_size - m_pos; }
    std::size_t GetPosition() const { return m_pos; }

    void Close() {}

    // Makes room for count more bytes to be stored, so that a large record is written without
    // its bytes being moved as they grow.
    void Reserve(std::size_t count)
    {
        if (IsStoring())
            m_out->reserve(m_out->size() + count);
    }

    // The bytes that WriteCount and WriteString write, to size a record before writing it.
    static std::size_t CountSize(std::uint32_t count) { return count < 0xFFFF ? 2 : 6; }
    static std::size_t StringSize(std::u16string_view text)
    {
        const std::size_t n = text.size();
        return 3 + (n < 0xFF ? 1 : n < 0xFFFE ? 3 : 7) + 2 * n;
    }

    // --- raw bytes -------------------------------------------------------------------------

    void Write(const void* bytes, std::size_t count)
    {
        if (!IsStoring())
            throw CArchiveException(CArchiveException::writeToLoading,
                                    "archive: write to an archive opened for loading");
        const auto* p = static_cast<const std::uint8_t*>(bytes);
        m_out->insert(m_out->end(), p, p + count);
    }

    // Reads exactly count bytes or throws.
    void Read(void* bytes, std::size_t count)
    {
        Require(count);
        std::memcpy(bytes, m_data + m_pos, count);
        m_pos += count;
    }

    // Throws unless count more bytes can be read.
    void Require(std::size_t count) const
    {
        if (!IsLoading())
            throw CArchiveException(CArchiveException::readFromStoring,
                                    "archive: read from an archive opened for storing");
        if (count > m_size - m_pos)
            throw CArchiveException(CArchiveException::endOfFile,
                                    "archive: unexpected end of data at byte " + std::to_string(m_pos));
    }

    // --- numbers ---------------------------------------------------------------------------

    void WriteByte(std::uint8_t v) { Write(&v, 1); }
    void WriteWord(std::uint16_t v)
    {
        const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
        Write(b, 2);
    }
    void WriteDWord(std::uint32_t v)
    {
        const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
        Write(b, 4);
    }
    std::uint8_t ReadByte()
    {
        std::uint8_t v;
        Read(&v, 1);
        return v;
    }
    std::uint16_t ReadWord()
    {
        std::uint8_t b[2];
        Read(b, 2);
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::uint32_t ReadDWord()
    {
        std::uint8_t b[4];
        Read(b, 4);
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }

    CArchive& operator<<(std::int32_t v)
    {
        WriteDWord(static_cast<std::uint32_t>(v));
        return *this;
    }
    CArchive& operator<<(std::uint32_t v)
    {
        WriteDWord(v);
        return *this;
    }
    CArchive& operator<<(std::uint16_t v)
    {
        WriteWord(v);
        return *this;
    }
    CArchive& operator<<(std::uint8_t v)
    {
        WriteByte(v);
        return *this;
    }
    CArchive& operator>>(std::int32_t& v)
    {
        v = static_cast<std::int32_t>(ReadDWord());
        return *this;
    }
    CArchive& operator>>(std::uint32_t& v)
    {
        v = ReadDWord();
        return *this;
    }
    CArchive& operator>>(std::uint16_t& v)
    {
        v = ReadWord();
        return *this;
    }
    CArchive& operator>>(std::uint8_t& v)
    {
        v = ReadByte();
        return *this;
    }

    // --- counts ----------------------------------------------------------------------------

    void WriteCount(std::uint32_t count)
    {
        if (count < 0xFFFF) {
            WriteWord(static_cast<std::uint16_t>(count));
        } else {
            WriteWord(0xFFFF);
            WriteDWord(count);
        }
    }

    std::uint32_t ReadCount()
    {
        const std::uint16_t w = ReadWord();
        if (w != 0xFFFF)
            return w;
        const std::uint32_t d = ReadDWord();
        if (d == 0xFFFFFFFF)
            throw CArchiveException(CArchiveException::badFormat,
                                    "archive: count too large at byte " + std::to_string(m_pos));
        return d;
    }

    // --- strings ---------------------------------------------------------------------------

    void WriteString(std::u16string_view text)
    {
        WriteByte(0xFF);
        WriteWord(0xFFFE);
        const std::size_t n = text.size();
        if (n < 0xFF) {
            WriteByte(static_cast<std::uint8_t>(n));
        } else if (n < 0xFFFE) {
            WriteByte(0xFF);
            WriteWord(static_cast<std::uint16_t>(n));
        } else {
            WriteByte(0xFF);
            WriteWord(0xFFFF);
            WriteDWord(static_cast<std::uint32_t>(n));
        }
        // Encode straight into the output, without a temporary per string.
        const std::size_t at = m_out->size();
        m_out->resize(at + n * 2);
        std::uint8_t* p = m_out->data() + at;
        for (std::size_t i = 0; i < n; ++i) {
            p[2 * i] = static_cast<std::uint8_t>(text[i]);
            p[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
        }
    }

    std::u16string ReadString()
    {
        bool wide = false;
        std::uint32_t length = ReadStringLength(wide);
        if (wide) {
            if (length > GetRemaining() / 2)
                throw CArchiveException(CArchiveException::endOfFile,
                                        "archive: string length runs past the end at byte " + std::to_string(m_pos));
            std::u16string text(length, u'\0');
            const std::uint8_t* p = m_data + m_pos;
            for (std::uint32_t i = 0; i < length; ++i)
                text[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
            m_pos += static_cast<std::size_t>(length) * 2;
            return text;
        }
        Require(length);
        std::u16string text = quarnel::DecodeSystemCodePage(reinterpret_cast<const char*>(m_data + m_pos), length);
        m_pos += length;
        return text;
    }

private:
    std::uint32_t ReadStringLength(bool& wide)
    {
        std::uint8_t b = ReadByte();
        if (b < 0xFF)
            return b;
        std::uint16_t w = ReadWord();
        if (w == 0xFFFE) {
            // The UTF-16 marker; the length follows.
            wide = true;
            b = ReadByte();
            if (b < 0xFF)
                return b;
            w = ReadWord();
        }
        if (w < 0xFFFF)
            return w;
        const std::uint32_t d = ReadDWord();
        if (d == 0xFFFFFFFF)
            throw CArchiveException(CArchiveException::badFormat,
                                    "archive: string too long at byte " + std::to_string(m_pos));
        return d;
    }

    Mode m_mode;
    std::vector<std::uint8_t>* m_out = nullptr;
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_pos = 0;
};
