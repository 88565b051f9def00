/*
 * Runs one line of text as a command on the simulator and returns the reply as text. Execute
 * splits the line at spaces, turns the arguments into numbers and checks them before it looks at
 * the command itself, then calls the matching simulator method. Commands that send to the host
 * answer through sent, the others with their own text. A line that matches nothing or lacks
 * arguments falls through to the error at the end.
 */
#include "tools/vxsim/SimConsole.h"

#include "tools/vxsim/VxSimulator.h"

#include <QSaveFile>
#include <QStringList>

namespace {

// Numbers in decimal, or hexadecimal with 0x; key codes always in hexadecimal.
bool toNumber(const QString& text, int& value, bool hexOnly)
{
    // ok stays false for text that is not wholly a number, such as a bare "0x". A minus sign is
    // accepted here; the range check in Execute turns negative values away.
    bool ok = false;
    if (hexOnly)
        value = text.toInt(&ok, 16);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    else
        value = text.toInt(&ok, 10);
    return ok;
}

QString sent(bool ok)
{
    return ok ? QStringLiteral("ok") : QStringLiteral("error: no host connected");
}

} // namespace

QString CSimConsole::Help()
{
    return QStringLiteral(
        "key HEX...          scan-code bytes, one key event each (key E0 75)\n"
        "touch COL ROW       touch a cell (row 255: status row)\n"
        "status N            controller status\n"
        "printer N [PORT]    printer status N of PORT (default 1)\n"
        "ready PORT          printer ready, port 0 or 1\n"
        "reset [N]           controller reset\n"
        "cell W H            character cell size in pixels\n"
        "closed              picture closed\n"
        "raw HEX...          any bytes\n"
        "files NAME...       names listed when the host asks for the folder\n"
        "dump                screen as text\n"
        "state               mode, code page, link, beeps, printers\n"
        "printed PORT        printer output as text\n"
        "png FILE            screen as PNG\n"
        "quit");
}

// Returns the reply without printing it, and an empty one for a blank line.
QString CSimConsole::Execute(const QString& line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    // Only the command is lowered; the arguments keep their case, which file names need.
    const QString command = words[0].toLower();
    const QStringList args = words.mid(1);
    QList<int> numbers;
    const bool hexOnly = command == QLatin1String("key") || command == QLatin1String("raw");
    // The arguments of these two are names. For all other commands each argument must be a number
    // from 0 to 255, even where it is not used, so "help me" is answered with a bad number.
    if (command != QLatin1String("files") && command != QLatin1String("png")) {
        for (const QString& arg : args) {
            int value = 0;
            // "key E0 75" gives 224 and 117, and "touch 10 0xFF" gives 10 and 255. The limit of
            // 255 lets bytes() turn each number into one char without loss.
            if (!toNumber(arg, value, hexOnly) || value < 0 || value > 255)
                return QStringLiteral("error: bad number \"%1\"").arg(arg);
            numbers.append(value);
        }
    }
    auto bytes = [&] {
        QByteArray out;
        for (int n : numbers)
            out.append(static_cast<char>(n));
        return out;
    };
    // Tests for a minimum: extra numbers are ignored, while too few make the command's condition
    // fail, so "touch 5" ends at the last error.
    auto need = [&](int count) { return numbers.size() >= count; };

    if (command == QLatin1String("help"))
        return Help();
    if (command == QLatin1String("quit")) {
        // Nothing stops here: the flag is for the caller, who still has the reply to show.
        m_quit = true;
        return QStringLiteral("bye");
    }
    if (command == QLatin1String("dump"))
        return m_simulator.Screen().Dump();
    if (command == QLatin1String("state"))
        return m_simulator.StateText();
    if (command == QLatin1String("png")) {
        // The line was split at spaces, so a file name with a space counts as two arguments and is
        // refused.
        if (args.size() != 1)
            return QStringLiteral("error: png FILE");
        // Whole or not at all: a viewer may be watching the file.
        QSaveFile file(args[0]);
        // The commit comes last in the chain. If rendering to the file fails it is not reached,
        // and an earlier picture stays untouched.
        const bool saved = file.open(QIODevice::WriteOnly) && m_simulator.Screen().Render().save(&file, "PNG")
            && file.commit();
        return saved ? QStringLiteral("ok") : QStringLiteral("error: cannot write %1").arg(args[0]);
    }
    if (command == QLatin1String("files")) {
        // Without names this sets an empty list.
        m_simulator.SetFileList(args);
        return QStringLiteral("ok");
    }
    if (command == QLatin1String("printed") && need(1))
        return QString::fromLatin1(m_simulator.PrinterOutput(numbers[0]));
    if (command == QLatin1String("key") && need(1))
        return sent(m_simulator.SendKeyBytes(bytes()));
    if (command == QLatin1String("raw") && need(1))
        return sent(m_simulator.SendRaw(bytes()));
    if (command == QLatin1String("touch") && need(2))
        return sent(m_simulator.SendTouch(numbers[0], numbers[1]));
    if (command == QLatin1String("status") && need(1))
        return sent(m_simulator.SendControllerStatus(numbers[0]));
    if (command == QLatin1String("printer") && need(1))
        return sent(m_simulator.SendPrinterStatus(numbers.size() > 1 ? numbers[1] : 1, numbers[0]));
    // The status is typed first but passed second: "printer 3 2" sends status 3 for port 2, and
    // "printer 3" sends it for port 1.
    if (command == QLatin1String("ready") && need(1))
        return sent(m_simulator.SendPrinterReady(numbers[0]));
    if (command == QLatin1String("reset"))
        return sent(m_simulator.SendControllerReset(numbers.isEmpty() ? 0 : numbers[0]));
    // A reset without a number sends 0.
    if (command == QLatin1String("cell") && need(2))
        return sent(m_simulator.SendCellSize(numbers[0], numbers[1]));
    if (command == QLatin1String("closed"))
        return sent(m_simulator.SendPictureClosed());
    return QStringLiteral("error: unknown or incomplete command \"%1\" (try help)").arg(line.trimmed());
}
