#pragma once

#include "tools/vxsim/HostFrameCutter.h"
#include "tools/vxsim/SimScreen.h"

#include <QByteArray>
#include <QString>

// The host's screen-changing commands (mode, code page, fills, texts, status
// row, pictures, boxes) applied to a simulated screen as a controller applies
// them. The simulator and the tests' recording link share it, so both draw
// the same picture from the same frames.
class CSimScreenWriter {
public:
    // False when the frame changes nothing on the screen.
    bool Apply(const HostFrame& frame);

    const CSimScreen& Screen() const { return m_screen; }
    // 0-3, or 4 after the switch to Unicode.
    int CodePageType() const { return m_codePageType; }

private:
    QString DecodeCodePage(const QByteArray& bytes) const;
    void ApplyText(const QByteArray& payload, bool utf8);
    void ApplyStatusLine(const QByteArray& payload);

    CSimScreen m_screen;
    int m_codePageType = 0;
    int m_textCodePage = 0; // the last 8-bit code page selected
};
