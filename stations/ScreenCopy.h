#pragma once

#include <QByteArray>
#include <QString>

// The on-screen copy of a station's controller screen, as its link mirrors
// drawing into it. The emulated station screen implements it; the link holds
// only this view so that it does not depend on the window classes.
class CScreenCopy {
public:
    virtual ~CScreenCopy() = default;

    // Controller screen mode 1-6, the value of command 5.
    virtual bool SetMode(int mode) = 0;
    // Cell text as sent (code-page or UTF-8 bytes).
    virtual int PutBytes(int column, int row, const QByteArray& bytes, quint16 attribute) = 0;
    // The text itself, before conversion.
    virtual void PutString(int column, int row, quint16 attribute, const QString& text) = 0;
    // A character of 0 changes only the attributes.
    virtual int FillRect(int column, int row, int width, int height, int character, quint16 attribute) = 0;
    virtual int DrawFrame(int column, int row, int width, int height, quint16 attribute) = 0;
};
