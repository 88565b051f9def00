#pragma once

#include <QChar>
#include <QString>

// The ticket printers a station can drive, by the codes they understand and
// the line end they want (key "TcktPrn").
enum class PrinterType {
    Epson = 0,
    Citizen = 1,
    Star = 2,
    RQ310 = 3, // line feed only
    RQ320 = 4, // line feed only, raw bytes with its own ticket mode
    Customer = 5,
};

// Characters with a meaning of their own inside queued ticket text.
constexpr char16_t NulPlaceholder = 0x0300;  // a 00 byte of a printer code
constexpr char16_t TicketStartMark = 0x0301; // a line of its own before each ticket
constexpr char16_t TicketEndMark = 0x0302;   // a line of its own after each ticket

inline bool IsTicketControlChar(QChar c)
{
    return c.unicode() >= NulPlaceholder && c.unicode() <= TicketEndMark;
}

// The tags of the ticket template language, as recognised after trimming
// and upper-casing. A tag outside the vocabulary prints as written.
enum class TicketTag {
    Other,
    LineEnd,    // <CR>
    Centre,     // <C>
    Right,      // <R>
    Tab,        // <Tn>
    BoldOn,     // <B>
    BoldOff,    // </B>
    ItalicOff,  // </I>
    RedOff,     // </RED>
    ItalicOn,   // <I>
    PaperCut,   // <PC>
    RedOn,      // <RED>
    StationNumber,
    OrderNumber,
    Addon,
    TableNumber,
    OrderType,
    Employee,
    OrderDestination,
    OrderUserDefined,
    OrderStatus,
    OrderTime,
    OrderTime12h,
    Qty,
    Void,
    Items,
    Condiments,
    Date,
    Time,
};

// The tag of a token already trimmed and in upper case.
TicketTag TicketTagOf(const QString& normalisedToken);
// The index of a layout tag's printer code (t0 to t6); -1 for other tags.
int LayoutCodeIndex(TicketTag tag);
// Trimmed and in upper case, as tags are compared.
inline QString NormalisedToken(const QString& token)
{
    return token.trimmed().toUpper();
}
