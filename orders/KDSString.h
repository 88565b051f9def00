#pragma once

#include <QString>

// A text with a number; elements keep their name and colour attribute in it.
class CKDSString {
public:
    CKDSString() = default;

    void Set(const QString& text, int value)
    {
        Text = text;
        Value = value;
    }
    void SetText(const QString& text) { Text = text; }

    QString Text;
    int Value = 0;
};
