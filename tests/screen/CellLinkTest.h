/*
 * Base for tests that draw text onto a recording link and compare what was written. TakeTexts
 * turns the recorded frames into readable strings and empties the record, so each call covers only
 * the drawing since the last.
 */
#pragma once

#include "GoldenScreen.h"
#include "RecordingCellLink.h"

#include "FakeClock.h"
#include "RecordingLinkOwner.h"

#include "platform/CodePage.h"
#include "stations/ControllerFrame.h"

#include <QStringList>

#include <gtest/gtest.h>

// Drawing onto a recording link; the retry pauses of refused writes are not waited.
class CellLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        link.SetDevice(&device);
        ASSERT_TRUE(link.IsReady());
    }

    // The text commands written since the last call, as "column,row:text".
    QStringList TakeTexts()
    {
        QStringList texts;
        for (const HostFrame& frame : link.Frames()) {
            const QByteArray& p = frame.payload;
            // Column and row come first in the payload, the text's length is byte 4 and the text
            // starts at byte 5.
            const QByteArray bytes = p.mid(5, ByteAt(p, 4));
            if (frame.code == quint8(ControllerCommand::Text))
                texts << Placed(p, CodePage::decode(bytes, 437));
            else if (frame.code == quint8(ControllerCommand::TextUtf8))
                texts << Placed(p, QString::fromUtf8(bytes));
            else
                texts << QStringLiteral("command %1").arg(frame.code);
        }
        link.ClearFrames();
        return texts;
    }

    // Gives 0 past the end, so a short payload is not read out of range.
    static int ByteAt(const QByteArray& bytes, int at) { return at < bytes.size() ? quint8(bytes[at]) : 0; }

    static QString Placed(const QByteArray& payload, const QString& text)
    {
        return QStringLiteral("%1,%2:%3").arg(ByteAt(payload, 0)).arg(ByteAt(payload, 1)).arg(text);
    }

    FakeClock clock;
    ScopedClock scopedClock{clock};
    // Declared before the link that uses it, so it is destroyed after it.
    RecordingSocketDevice device;
    RecordingCellLink link;
};
