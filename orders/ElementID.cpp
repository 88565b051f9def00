/*
 * Builds and reads the fixed-column key of an order line. SetField writes and GetField reads a
 * trimmed field, so a blank field comes back as empty text. The flag in the last column decides
 * both how SetField aligns and whether the columns from 50 on are taken as an item ID or a line
 * token. The flag therefore has to be set before the other fields.
 */
#include "orders/ElementID.h"

#include "common/GlobalFunction.h"

#include <algorithm>
#include <climits>


CElementID::CElementID()
{
    Reset();
}

// Every element starts from one shared blank key: most are copied over or
// read at once, and a write makes the key its own.
void CElementID::Reset()
{
    static const QString blank = [] {
        QString text(kLength, u' ');
        // A fresh key is an order element, so its fields are right-aligned until it is marked as a
        // display line.
        text[kFlagPos] = u'0';
        return text;
    }();
    m_text = blank;
}

void CElementID::SetField(int start, const QString& text, int width)
{
    const qsizetype length = m_text.size();
    // SetText accepts a text of any length, so the field may not lie wholly inside it; such a key
    // is put together anew below.
    if (width > 0 && start >= 0 && start + width <= length) {
        // In place, as the key is written for every line of every layout.
        const qsizetype used = std::min<qsizetype>(text.size(), width);
        // The non-const data() detaches the text, so the shared blank key is not written to.
        QChar* field = m_text.data() + start;
        const QChar* from = text.constData();
        // In a two-column field an order element stores "123" as "23" and "7" as " 7"; a display
        // line stores "12" and "7 ".
        if (IsOrderElement()) {
            std::fill(field, field + (width - used), QChar(u' '));
            std::copy(from + text.size() - used, from + text.size(), field + (width - used));
        } else {
            std::copy(from, from + used, field);
            std::fill(field + used, field + width, QChar(u' '));
        }
        return;
    }
    const QString field = IsOrderElement() ? RightAligned(text, width) : PadText(text, width, false).left(width);
    // The tail is counted from the end, as the text may be shorter than usual.
    const qsizetype tail = std::max<qsizetype>(0, length - start - width);
    m_text = m_text.left(start) + field + (tail > 0 ? m_text.right(tail) : QString());
}

void CElementID::SetAddon(const QString& group, const QString& addon)
{
    SetField(kAddonGroupStart, group, kNumberWidth);
    SetField(kAddonNoStart, addon, kNumberWidth);
}

QString CElementID::GetField(int start, int width) const
{
    if (start >= m_text.size())
        return QString();
    return m_text.mid(start, width).trimmed();
}

bool CElementID::FlagIs(char16_t flag) const
{
    // A text too short to have the flag column is neither an order element nor a display line.
    return m_text.size() > kFlagPos && m_text.at(kFlagPos) == flag;
}

QString CElementID::PadItemID(const QString& text)
{
    return RightAligned(text, kItemIDWidth);
}

QString CElementID::PadNumber(const QString& text)
{
    return RightAligned(text, kNumberWidth);
}

// PadText(text, width, true).right(width) in one allocation at most: every
// lookup of an item or a condiment by its ID pads the ID first.
QString CElementID::RightAligned(const QString& text, int width)
{
    if (text.size() >= width)
        return text.right(width);
    QString field(width, u' ');
    std::copy(text.cbegin(), text.cend(), field.begin() + (width - text.size()));
    return field;
}

QString CElementID::PadText(const QString& text, int width, bool blanksFirst)
{
    const QString blanks(std::max(0, width), u' ');
    return blanksFirst ? blanks + text : text + blanks;
}

bool CElementID::HasCondimentNo() const
{
    return !IsDisplayLine() && !GetCondimentNo().isEmpty();
}

bool CElementID::IsItem() const
{
    if (IsDisplayLine() || !GetCondimentNo().isEmpty())
        return false;
    // Without an item ID, both the add-on group and the add-on number are needed.
    return !GetItemID().isEmpty() || (!GetAddonGroup().isEmpty() && !GetAddonNo().isEmpty());
}

bool CElementID::DisplayTokenContains(const QString& part) const
{
    // A part is looked for because some tokens carry a number, as in "CAP3".
    return IsDisplayLine() && GetLineToken().contains(part);
}

int CElementID::GetCaptionLine() const
{
    if (!IsDisplayLine())
        return -2;
    const QString token = GetLineToken();
    // The two characters after a three-letter prefix: "12" from "CAP12", "-1" from "FTR-1". An
    // extra caption line does not use them and gives 2 whatever its number.
    const int number = CGlobalFunction::StrToInt(token.mid(3, 2).trimmed());
    if (token.contains(QLatin1String("CAP")))
        return number;
    if (token.contains(QLatin1String("FTR")))
        return number == -1 ? -1 : -2;
    if (token.contains(QLatin1String("CPEX")))
        return 2;
    return -2;
}

bool CElementID::ComposeLineID(const QString& orderID, int kind, int number)
{
    // Marked first, because SetField aligns by the flag: the order ID and the token must go in
    // left-aligned.
    MarkDisplayLine();
    SetOrderID(orderID);
    QString token;
    switch (kind) {
    case LineCaption: token = QStringLiteral("CAP") + QString::number(number); break;
    case LineAddon: token = QStringLiteral("ADDON"); break;
    case LineCondiment: token = QStringLiteral("CON"); break;
    case LineFooter: token = QStringLiteral("FTR") + QString::number(number); break;
    case LineEmpty: token = QStringLiteral("NUL"); break;
    case LineSeparator: token = QStringLiteral("SEP"); break;
    case LineCaptionExtra: token = QStringLiteral("CPEX") + QString::number(number); break;
    case LineSeat: token = QStringLiteral("SEAT"); break;
    // By now the key is already marked as a display line and has the new order ID; only the token
    // is unchanged.
    default: return false;
    }
    // Padded to nine columns, so a short token such as "SEP" fully replaces a longer one.
    SetLineToken(token);
    return true;
}
