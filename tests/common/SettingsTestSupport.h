#pragma once

#include "SettingUsers.h"
#include "TempDirTest.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QStringList>

// A temporary folder holding "zentabo.xml", with helpers that inspect the
// written file through the DOM directly rather than through the classes
// under test.
class SettingsFileTest : public TempDirTest {
protected:
    static constexpr const char* kFile = "zentabo.xml";

    void writeSettings(const QString& body) const
    {
        writeFile(kFile, (QStringLiteral("<Setting Version=\"1.0.0.2\">") + body + QStringLiteral("</Setting>")).toUtf8());
    }

    QDomDocument document() const
    {
        QDomDocument doc;
        doc.setContent(readFile(kFile));
        return doc;
    }

    // "Setting/VX3/UserA": element names from the document element down;
    // null when any step is missing.
    QDomElement element(const QString& path) const
    {
        const QStringList names = path.split(QLatin1Char('/'));
        // Elements live only as long as their document.
        m_document = document();
        QDomElement e = m_document.documentElement();
        if (e.tagName() != names.first())
            return {};
        for (int i = 1; i < names.size() && !e.isNull(); ++i)
            e = e.firstChildElement(names[i]);
        return e;
    }

    bool has(const QString& path, const QString& key) const
    {
        return !element(path).firstChildElement(key).isNull();
    }

    QString text(const QString& path, const QString& key) const
    {
        return element(path).firstChildElement(key).text();
    }

    QStringList childNames(const QString& path) const
    {
        QStringList names;
        for (QDomElement c = element(path).firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            names << c.tagName();
        return names;
    }

private:
    mutable QDomDocument m_document;
};
