#pragma once

#include <QString>

// Kinds of the display lines that the screen code composes.
enum LineToken {
    LineCaption = 0,
    LineAddon = 1,
    LineCondiment = 2,
    LineFooter = 3,
    LineEmpty = 4,
    LineSeparator = 5,
    LineNone = 6,
    LineCaptionExtra = 7,
    LineSeat = 8,
};

// The fixed-width key of every order line. Its fields sit in fixed columns;
// an order element (flag "0") right-aligns them and keeps their tails, a
// display line (flag "1") left-aligns them and keeps their heads. The text
// is stored as the serialid of item and condiment rows.
class CElementID {
public:
    static constexpr int kLength = 108;
    static constexpr int kOrderIDStart = 0, kOrderIDWidth = 50;
    static constexpr int kItemIDStart = 50, kItemIDWidth = 50;
    static constexpr int kTokenStart = 50, kTokenWidth = 9;
    static constexpr int kAddonGroupStart = 101, kAddonNoStart = 103;
    static constexpr int kCondimentNoStart = 105, kNumberWidth = 2;
    static constexpr int kFlagPos = 107;

    CElementID();

    void Reset();
    void SetText(const QString& text) { m_text = text; }
    const QString& GetText() const { return m_text; }

    void SetField(int start, const QString& text, int width);
    void SetOrderID(const QString& id) { SetField(kOrderIDStart, id, kOrderIDWidth); }
    void SetItemID(const QString& id) { SetField(kItemIDStart, id, kItemIDWidth); }
    void SetAddon(const QString& group, const QString& addon);
    void SetCondimentNo(const QString& number) { SetField(kCondimentNoStart, number, kNumberWidth); }
    void SetLineToken(const QString& token) { SetField(kTokenStart, token, kTokenWidth); }
    void MarkOrderElement() { SetField(kFlagPos, QStringLiteral("0"), 1); }
    void MarkDisplayLine() { SetField(kFlagPos, QStringLiteral("1"), 1); }

    QString GetOrderID() const { return GetField(kOrderIDStart, kOrderIDWidth); }
    QString GetItemID() const { return GetField(kItemIDStart, kItemIDWidth); }
    QString GetAddonGroup() const { return GetField(kAddonGroupStart, kNumberWidth); }
    QString GetAddonNo() const { return GetField(kAddonNoStart, kNumberWidth); }
    QString GetCondimentNo() const { return GetField(kCondimentNoStart, kNumberWidth); }
    QString GetLineFlag() const { return GetField(kFlagPos, 1); }
    QString GetLineToken() const { return GetField(kTokenStart, kTokenWidth); }
    // The same fields as views into the text, for comparing without a copy.
    QStringView ItemIDView() const { return FieldView(kItemIDStart, kItemIDWidth); }
    QStringView CondimentNoView() const { return FieldView(kCondimentNoStart, kNumberWidth); }

    static QString PadItemID(const QString& text);
    static QString PadNumber(const QString& text);
    static QString PadText(const QString& text, int width, bool blanksFirst);
    // The text's last width characters, blanks ahead to make up the width.
    static QString RightAligned(const QString& text, int width);

    bool IsOrderElement() const { return FlagIs(u'0'); }
    bool IsDisplayLine() const { return FlagIs(u'1'); }
    bool HasCondimentNo() const;
    bool IsItem() const;
    bool IsCondimentLine() const { return DisplayTokenContains(QStringLiteral("CON")); }
    bool IsCaptionLine() const { return DisplayTokenContains(QStringLiteral("CAP")); }
    bool IsCpexLine() const { return DisplayTokenContains(QStringLiteral("CPEX")); }

    // Caption line number of a display line; -1 for the closing footer,
    // -2 for anything else.
    int GetCaptionLine() const;
    // Builds a display-line ID; false for a kind without a token.
    bool ComposeLineID(const QString& orderID, int kind, int number);

    bool operator==(const CElementID& other) const { return m_text == other.m_text; }

private:
    QString GetField(int start, int width) const;
    QStringView FieldView(int start, int width) const { return QStringView(m_text).mid(start, width).trimmed(); }
    bool FlagIs(char16_t flag) const;
    bool DisplayTokenContains(const QString& part) const;

    QString m_text;
};
