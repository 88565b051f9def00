#pragma once

#include <QString>
#include <QStringList>

// Cuts a ticket template into its tokens: each tag ("<" to ">") one token,
// the literal text between tags one token per run.
class CParsePrinterSetting {
public:
    CParsePrinterSetting() = default;
    virtual ~CParsePrinterSetting() = default;

    // Appends the template's tokens to the list and returns the list's size.
    // A "<cr>" is appended to the template first, so the text behind its
    // last line end still forms a line; line breaks in the text mean nothing.
    int Parse(QString ticketTemplate, QStringList& tokens) const;
};
