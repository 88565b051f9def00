/*
 * Makes elements by cloning a bare model element and renaming the copy. The document itself is
 * asked only while there is no model yet or when a name falls outside the plain ASCII form.
 */
#include "common/DomElementMaker.h"

#include <algorithm>

namespace {

bool IsAsciiLetter(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsPlainName(QStringView name)
{
    if (name.isEmpty() || !(IsAsciiLetter(name.front().unicode()) || name.front() == u'_' || name.front() == u':'))
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return IsAsciiLetter(u) || (u >= '0' && u <= '9') || u == '_' || u == ':' || u == '.' || u == '-';
    });
}

} // namespace

QDomElement DomElementMaker::Make(QDomDocument& document, const QString& name)
{
    if (!m_model.isNull() && IsPlainName(name)) {
        QDomElement element = m_model.cloneNode(false).toElement();
        element.setTagName(name);
        return element;
    }
    const QDomElement element = document.createElement(name);
    // The clone is shallow and taken before the caller gets the element, so attributes and
    // children added later never reach the model.
    if (m_model.isNull() && !element.isNull())
        m_model = element.cloneNode(false).toElement();
    return element;
}
