/*
 * Parses trimmed station and user texts into numbers; an empty user text becomes 0 without calling
 * LeadingInt.
 */
#include "orders/InfoXml.h"

#include "orders/DocumentValue.h"

#include "common/TextHelpers.h"

void CInfoXml::SetStation(const QString& text)
{
    Station = DocumentValue::Number(text.trimmed());
}

void CInfoXml::SetUser(const QString& text)
{
    const QString user = text.trimmed();
    User = user.isEmpty() ? 0 : LeadingInt(user);
}
