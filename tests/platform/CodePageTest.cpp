#include "platform/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, EncodesAccentsInEachControllerPage)
{
    const struct {
        int page;
        char eAcute;
    } cases[] = {{437, char(0x82)}, {850, char(0x82)}, {852, char(0x82)}, {857, char(0x82)},
                 {1252, char(0xE9)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(CodePage::encode(QStringLiteral("caf\u00e9"), c.page), QByteArray("caf") + c.eAcute);
    }
    // A page-specific letter: "ş" exists in 857 (0x9F) and 852 has "ő" (0x8B).
    EXPECT_EQ(CodePage::encode(QStringLiteral("\u015f"), 857), QByteArray("\x9f"));
    EXPECT_EQ(CodePage::encode(QStringLiteral("\u0151"), 852), QByteArray("\x8b"));
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks)
{
    // The euro sign is missing from 437; a character beyond the basic plane
    // (a surrogate pair) and a lone surrogate each give one "?".
    EXPECT_EQ(CodePage::encode(QStringLiteral("a\u20acb"), 437), QByteArray("a?b"));
    EXPECT_EQ(CodePage::encode(QString::fromUtf8("x\xF0\x9F\x98\x80y"), 850), QByteArray("x?y"));
    QString lone = QStringLiteral("ab");
    lone.insert(1, QChar(0xD800));
    EXPECT_EQ(CodePage::encode(lone, 1252), QByteArray("a?b"));
    EXPECT_EQ(CodePage::encode(QStringLiteral("\u20ac"), 1252), QByteArray("\x80"));
}

TEST(CodePage, UnknownPageGivesNull)
{
    EXPECT_TRUE(CodePage::encode(QStringLiteral("abc"), 12345).isNull());
    EXPECT_TRUE(CodePage::iconvName(12345).isEmpty());
    EXPECT_EQ(CodePage::encode(QStringLiteral("\u00e9"), CodePage::Utf8), QByteArray("\xc3\xa9"));
}

TEST(CodePage, DecodesEachPageBackToText)
{
    const QString text = QStringLiteral("caf\u00e9 \u2500");
    for (int page : {437, 850}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(CodePage::decode(CodePage::encode(text, page), page), text);
    }
    EXPECT_EQ(CodePage::decodeByte(0x9F, 857), U'\u015f');
    EXPECT_EQ(CodePage::decodeByte(0x80, 1252), U'\u20ac');
    // 0x81 is undefined in 1252; an unknown page reads every byte as "?".
    EXPECT_EQ(CodePage::decodeByte(0x81, 1252), U'?');
    EXPECT_EQ(CodePage::decode("ab", 12345), QStringLiteral("??"));
    EXPECT_EQ(CodePage::decode("\xc3\xa9", CodePage::Utf8), QStringLiteral("\u00e9"));
}
