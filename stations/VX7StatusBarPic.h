#pragma once

#include <QByteArray>
#include <QString>

// The two pictures every station's status bar shows at its right end:
// picture 0 the touch buttons, picture 1 the digits. Each comes from a file
// or from the program's built-in resources; a failed load keeps the
// previous picture.
class CVX7StatusBarPic {
public:
    enum Source { SourceNone = -1, SourceResource = 0, SourceFile = 1 };
    enum Which { Buttons = 0, Digits = 1 };

    bool LoadButtonsFile(const QString& path) { return LoadFile(Buttons, path); }
    bool LoadDigitsFile(const QString& path) { return LoadFile(Digits, path); }
    // A built-in picture, ":/<type>/<name>".
    bool LoadButtonsResource(const QString& name, const QString& type) { return LoadResource(Buttons, name, type); }
    bool LoadDigitsResource(const QString& name, const QString& type) { return LoadResource(Digits, name, type); }

    // False for a missing or empty file or resource, or another which.
    bool LoadFile(int which, const QString& path);
    bool LoadResource(int which, const QString& name, const QString& type);

    const QByteArray& GetButtonsData() const { return m_data[Buttons]; }
    const QByteArray& GetDigitsData() const { return m_data[Digits]; }
    int GetButtonsSize() const { return int(m_data[Buttons].size()); }
    int GetDigitsSize() const { return int(m_data[Digits].size()); }
    // Empty for another value of which.
    QByteArray GetData(int which) const;
    int GetSource(int which) const;

private:
    static bool IsPicture(int which) { return which == Buttons || which == Digits; }
    bool Store(int which, const QByteArray& data, Source source);

    QByteArray m_data[2];
    Source m_source[2] = {SourceNone, SourceNone};
};
