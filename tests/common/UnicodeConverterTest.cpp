/*
 * Pins the exact output of CUnicodeConverter for byte decoding, code pages, ANSI and UTF-8. The
 * decoding table feeds raw byte runs to DecodeUtf8Bytes and compares the UTF-16 units and their
 * count. The other tests go through the QString conversions, where a null result, an empty result
 * and a reported length are told apart.
 */
#include "common/UnicodeConverter.h"

#include <gtest/gtest.h>
#include <vector>

TEST(UnicodeConverter, DecodeUtf8BytesFollowsTheByteTable)
{
    // A sequence that lacks a proper trail byte comes out byte for byte, so 0xE2 0x82 gives two
    // units. A complete four-byte sequence gives one unit, the high surrogate: 0x1F600 - 0x10000 =
    // 0xF600, shifted right by 10 is 0x3D, plus 0xD800 is 0xD83D.
    const struct {
        std::vector<unsigned char> bytes;
        std::vector<char16_t> units;
    } cases[] = {
        {{0x41, 0xC3, 0xA9, 0x42}, {0x41, 0xE9, 0x42}},
        {{0xC3, 0x41}, {0xC3, 0x41}},
        {{0xE2, 0x82, 0xAC}, {0x20AC}},
        {{0xE2, 0x82}, {0xE2, 0x82}},
        {{0xF0, 0x9F, 0x98, 0x80}, {0xD83D}},
        {{0xF0, 0x9F, 0x98}, {0xF0, 0x9F, 0x98}},
        {{0xFF, 0x41}, {0xFF, 0x41}},
        {{0x80, 0xF8, 0x7F}, {0x80, 0xF8, 0x7F}},
        {{0xE2, 0x41, 0xAC}, {0xE2, 0x41, 0xAC}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // No case gives more units than bytes, so the extra slot always holds a marker at
        // out[count].
        std::vector<char16_t> out(c.bytes.size() + 1, 0xBEEF);
        const int count = CUnicodeConverter::DecodeUtf8Bytes(out.data(), c.bytes.data(), int(c.bytes.size()));
        ASSERT_EQ(count, int(c.units.size()));
        EXPECT_EQ(std::vector<char16_t>(out.begin(), out.begin() + count), c.units);
        EXPECT_EQ(out[size_t(count)], 0xBEEF); // nothing written past the units
    }
    char16_t untouched = 0xBEEF;
    const unsigned char one = 0x41;
    EXPECT_EQ(CUnicodeConverter::DecodeUtf8Bytes(&untouched, &one, -1), 0);
    EXPECT_EQ(untouched, 0xBEEF);
}

TEST(UnicodeConverter, CodePagesAndEmptyTexts)
{
    for (int page : {437, 850, 852, 857}) {
        SCOPED_TRACE(page);
        int length = -1;
        EXPECT_EQ(CUnicodeConverter::WideToCodePage(QStringLiteral("\u00e9"), page, &length), QByteArray("\x82"));
        EXPECT_EQ(length, 1);
        EXPECT_EQ(CUnicodeConverter::WideToCodePage(QStringLiteral("\u4e2d"), page), QByteArray("?"));
    }
    // A null text resets the length to 0, and an unknown page number gives a null array.
    int length = -1;
    EXPECT_TRUE(CUnicodeConverter::WideToCodePage(QString(), 437, &length).isNull());
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(CUnicodeConverter::WideToCodePage(QStringLiteral("a"), 99999).isNull());

    EXPECT_EQ(CUnicodeConverter::WideToAnsi(QStringLiteral("\u00e9\u20ac")), QByteArray("\xe9\x80"));
    EXPECT_TRUE(CUnicodeConverter::WideToAnsi(QString()).isNull());

    // Unlike the two conversions above, UTF-8 turns a null text into an empty array that is not
    // null.
    const QByteArray empty = CUnicodeConverter::WideToUtf8(QString(), &length);
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(length, 0);
    EXPECT_EQ(CUnicodeConverter::WideToUtf8(QStringLiteral("\u00e9"), &length), QByteArray("\xc3\xa9"));
    EXPECT_EQ(length, 2);
}

TEST(UnicodeConverter, Utf8ToWide)
{
    // The count alone bounds the read here.
    const char hello[5] = {'h', 'e', 'l', 'l', 'o'}; // no terminator
    EXPECT_EQ(CUnicodeConverter::Utf8ToWideN(hello, 5), "hello");
    EXPECT_TRUE(CUnicodeConverter::Utf8ToWideN(hello, 0).isNull());
    EXPECT_EQ(CUnicodeConverter::Utf8ToWide("caf\xc3\xa9"), QStringLiteral("caf\u00e9"));
    EXPECT_TRUE(CUnicodeConverter::Utf8ToWide("").isNull());
    EXPECT_EQ(CUnicodeConverter::Utf8SequenceToChar("\xe2\x82\xac"), u'\u20ac');
    EXPECT_EQ(CUnicodeConverter::Utf8SequenceToChar(""), 0);
    EXPECT_TRUE(CUnicodeConverter::IsUtf8Trail(0x80));
    EXPECT_FALSE(CUnicodeConverter::IsUtf8Trail(0xC0));
    EXPECT_TRUE(CUnicodeConverter::IsUtf8Lead4(0xF7));
    EXPECT_FALSE(CUnicodeConverter::IsUtf8Lead4(0xF8));
}
