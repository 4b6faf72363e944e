// The stylesheet's digest: the processor's SHA instructions give Qt's digest, for every length
// around the block and padding edges and for a page-sized text.
#include <gtest/gtest.h>

#include <random>

#include "host/publish/published_page.h"
#include "host/publish/sha256.h"

TEST(Sha256, GivesQtsDigestForEveryLength)
{
    EXPECT_EQ(Sha256("abc").toHex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256("").toHex(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    std::mt19937 random(28);
    QByteArray bytes;
    for (int size = 0; size <= 300; ++size) {
        EXPECT_EQ(Sha256(bytes), PortableSha256(bytes)) << size << " bytes";
        bytes += static_cast<char>(random());
    }
    QByteArray page(400 * 1024 + 37, Qt::Uninitialized);
    for (char& c : page)
        c = static_cast<char>(random());
    EXPECT_EQ(Sha256(page), PortableSha256(page));
}

// The style-src source of a stylesheet: the digest of its UTF-8 text with every CRLF and lone CR
// made one LF, as a browser's parser gives the element's text.
TEST(Sha256, StyleHashSourceHashesTheTextWithOneLfPerLineEnd)
{
    const auto source = [](const QByteArray& hashed) {
        return "'sha256-" + QString::fromLatin1(PortableSha256(hashed).toBase64()) + "'";
    };
    const struct {
        QString text;
        QByteArray hashed;
    } cases[] = {
        {"", ""},
        {"a{b:c}\r\n", "a{b:c}\n"},
        {"\r\r\n\n\r", "\n\n\n\n"},
        {"x\ry", "x\ny"},
        {QString::fromUtf8("\xC3\xA9\r\n\xF0\x9F\x98\x80\r"), "\xC3\xA9\n\xF0\x9F\x98\x80\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StyleHashSource(c.text), source(c.hashed)) << c.text.toStdString();
    // The same text twice in a row gives the kept source.
    EXPECT_EQ(StyleHashSource("x\ry"), source("x\ny"));
}
