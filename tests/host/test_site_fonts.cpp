// The code points a page's stylesheet shows: each declaration found without a pattern match at
// every offset, where the pattern "(^|[{;\s])content\s*:" tried there finds it.
#include <gtest/gtest.h>

#include "host/publish/site_fonts.h"

#include <QRegularExpression>
#include <random>
#include <vector>

namespace {

// Compares ContentPropertyEnd with a regular expression tried at the same offset, first on chosen
// stylesheets and then on random ones. Both give the offset just past the colon, or -1 where no
// declaration starts. A last test checks the code points that ContentCodes reads from such
// declarations.
qsizetype EndByPattern(const QString& css, qsizetype at)
{
    // Static, so the pattern is compiled once and not for each offset.
    static const QRegularExpression property(QStringLiteral("(^|[{;\\s])content\\s*:"));
    const QRegularExpressionMatch m =
        property.match(css, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    return m.hasMatch() ? m.capturedEnd() : -1;
}

void ExpectSameAtEveryOffset(const QString& css)
{
    // Stops at the first offset that differs, as later ones would mostly repeat the failure.
    for (qsizetype at = 0; at < css.size(); ++at)
        ASSERT_EQ(ContentPropertyEnd(css, at), EndByPattern(css, at)) << css.toStdString() << " at " << at;
}

TEST(SiteFonts, ContentDeclarationsFoundWhereThePatternFindsThem)
{
    // Near misses such as xcontent and contents, text that ends before the colon, and spaces
    // outside ASCII, where both sides must agree on what counts as a space.
    for (const char16_t* css :
         {u"content:\"a\"", u".a:before{content:\"\\f101\"}", u".a{color:red;content :  'b'}\n.c\t{\tcontent\n:\"c\"}",
          u".a{xcontent:1;contents:2;Content:3;content-x:4}",
          u".a{\v"
          u"content:1;\f"
          u"content:2;\r"
          u"content:3}",
          u".a{\u00A0content:1}", u".a{\u2003content:1}", u".a{;content", u"content", u" content:",
          u"{content\u00A0:1}"})
        ExpectSameAtEveryOffset(QString::fromUtf16(css));

    // Random stylesheets made of the pieces that matter.
    const QStringList pieces = {QStringLiteral("content"), QStringLiteral("conten"), QStringLiteral(":"),
                                QStringLiteral(" "),       QStringLiteral("\t"),     QStringLiteral("\n"),
                                QStringLiteral(";"),       QStringLiteral("{"),      QStringLiteral("}"),
                                QStringLiteral("\""),      QStringLiteral("a")};
    // The fixed seed makes a failing stylesheet come up again on the next run.
    std::mt19937 random(28);
    for (int round = 0; round < 3000; ++round) {
        QString css;
        for (int n = std::uniform_int_distribution<int>(1, 16)(random); n > 0; --n)
            css += pieces[std::uniform_int_distribution<int>(0, static_cast<int>(pieces.size()) - 1)(random)];
        ExpectSameAtEveryOffset(css);
    }
}

TEST(SiteFonts, ContentCodesOfTheDeclarations)
{
    const QString css = QStringLiteral(".a:before{content:\"\\f101\"}\n/* content:\"x\" */\n"
                                       ".b{color:red; content : '\\1F600 ' \"z\"}.c{xcontent:\"y\"}");
    // The commented-out x and the y of xcontent are left out. The space after \1F600 ends the
    // escape and gives no code of its own, and the second string of the same declaration still
    // counts.
    EXPECT_EQ(ContentCodes(css), (std::vector<char32_t>{0xF101, 0x1F600, U'z'}));
}

} // namespace
