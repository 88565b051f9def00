/*
 * Takes the calls a controller link makes to its owner, a dialog or a device, and to its on-screen
 * copy, and turns them into text a test can compare. Each object puts its different calls into one
 * list, so their order can be checked as well as their arguments. The lists have no lock, so read
 * them once no other thread is calling.
 */
#pragma once

#include "FakeDevice.h"

#include "stations/ScreenCopy.h"
#include "stations/SocketDlg.h"

#include <QString>
#include <QStringList>

// Owners of a controller link that record each call as one readable line.

class RecordingSocketDlg : public CSocketDlg {
public:
    void OnLinkControllerReset(int value) override { calls << QStringLiteral("ControllerReset(%1)").arg(value); }
    void OnLinkPrinterReady(int port) override { calls << QStringLiteral("PrinterReady(%1)").arg(port); }
    void OnLinkEvent18(int value) override { calls << QStringLiteral("Event18(%1)").arg(value); }
    void OnLinkKey(int code, int make, CKeyboardStatus&) override
    {
        // The code is written in lower-case hex without padding and make in decimal: code 27 with
        // make 1 gives "Key(0x1b,1)".
        calls << QStringLiteral("Key(0x%1,%2)").arg(code, 0, 16).arg(make);
    }
    // Idle calls are counted and kept out of the list, so a test can compare calls exactly however
    // often the link idles.
    void OnLinkIdle() override { ++idles; }
    void OnLinkClose() override { calls << QStringLiteral("Close"); }
    void OnLinkConnect(CVX7Socket&) override { calls << QStringLiteral("Connect"); }
    void OnLinkData(int first, const QByteArray& data, int length) override
    {
        calls << QStringLiteral("Data(%1,%2,%3)").arg(first).arg(QString::fromLatin1(data)).arg(length);
    }

    QStringList calls;
    int idles = 0;
};

// The link events alone; the order side is a fake station's.
class RecordingSocketDevice : public FakeDevice {
public:
    // Always reports success, so a caller never sees a refresh fail here.
    bool Refresh() override
    {
        calls << QStringLiteral("Refresh");
        return true;
    }
    int OnConnect(CVX7Socket&) override
    {
        calls << QStringLiteral("Connect");
        return 0;
    }
    int OnIdle(CVX7Socket&) override
    {
        ++idles;
        return 0;
    }
    int OnDisconnect(CVX7Socket&) override
    {
        calls << QStringLiteral("Disconnect");
        return 0;
    }
    bool OnKey(int code, int make, CKeyboardStatus&) override
    {
        calls << QStringLiteral("Key(0x%1,%2)").arg(code, 0, 16).arg(make);
        return true;
    }
    void OnPrinterReady(int port) override { calls << QStringLiteral("PrinterReady(%1)").arg(port); }
    void OnEvent18() override { calls << QStringLiteral("Event18"); }
    // Bytes are listed in hex with spaces between, so unprintable ones stay readable: 0x02 0x41
    // gives "Data(02 41)". The dialog above writes its data as Latin-1 text instead.
    void OnData(const QByteArray& data) override { calls << QStringLiteral("Data(%1)").arg(QString::fromLatin1(data.toHex(' '))); }
    void OnControllerReset(int value) override { calls << QStringLiteral("ControllerReset(%1)").arg(value); }
    void OnPrinterStatus(int port, int status) override
    {
        calls << QStringLiteral("PrinterStatus(%1,%2)").arg(port).arg(status);
    }
    void OnEvent45(int first, int second) override { calls << QStringLiteral("Event45(%1,%2)").arg(first).arg(second); }
    void OnTouch(int column, int row) override { calls << QStringLiteral("Touch(%1,%2)").arg(column).arg(row); }
    void OnControllerStatus(int status) override { calls << QStringLiteral("ControllerStatus(%1)").arg(status); }
    // Answers with the field a test can set beforehand; the call itself leaves no line in the
    // list.
    int GetCodePageType() override { return codePageType; }
    void OnPictureClosed() override { calls << QStringLiteral("PictureClosed"); }

    QStringList calls;
    int idles = 0;
    int codePageType = 0;
};

// The station's on-screen copy, as the link mirrors into it.
class RecordingScreenCopy : public CScreenCopy {
public:
    // Nothing is drawn in this class: the overrides note their arguments and those with a result
    // return a fixed true or 1, whatever the position or size.
    bool SetMode(int mode) override
    {
        calls << QStringLiteral("SetMode(%1)").arg(mode);
        return true;
    }
    int PutBytes(int column, int row, const QByteArray& bytes, quint16 attribute) override
    {
        calls << QStringLiteral("PutBytes(%1,%2,%3,0x%4)").arg(column).arg(row).arg(QString::fromLatin1(bytes)).arg(attribute, 0, 16);
        return 1;
    }
    void PutString(int column, int row, quint16 attribute, const QString& text) override
    {
        calls << QStringLiteral("PutString(%1,%2,%3,0x%4)").arg(column).arg(row).arg(text).arg(attribute, 0, 16);
    }
    int FillRect(int column, int row, int width, int height, int character, quint16 attribute) override
    {
        // Only the attribute is in hex; the character is its decimal code, so a row of 80 spaces
        // at row 2 with attribute 7 gives "FillRect(0,2,80,1,32,0x7)".
        calls << QStringLiteral("FillRect(%1,%2,%3,%4,%5,0x%6)").arg(column).arg(row).arg(width).arg(height)
                     .arg(character).arg(attribute, 0, 16);
        return 1;
    }
    int DrawFrame(int column, int row, int width, int height, quint16 attribute) override
    {
        calls << QStringLiteral("DrawFrame(%1,%2,%3,%4,0x%5)").arg(column).arg(row).arg(width).arg(height).arg(attribute, 0, 16);
        return 1;
    }

    QStringList calls;
};
