#pragma once

#include <QByteArray>

// A language file whose root holds the given elements.
inline QByteArray LanguageFile(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language><Name>Test</Name>" + body + "</Language>";
}
