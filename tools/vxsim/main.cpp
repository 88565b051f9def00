// vxsim: a display controller on a TCP port, driven from standard input.
#include "tools/vxsim/SimConsole.h"
#include "tools/vxsim/VxSimulator.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <exception>
#include <unistd.h>

namespace {

// The flush matters when standard output is a pipe: a script waiting for a reply would otherwise
// wait until the buffer fills.
void print(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // This must be set before QGuiApplication is constructed, as the platform is chosen there. A
    // value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vxsim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Display-controller simulator. Commands on standard input:\n")
                                     + CSimConsole::Help());
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("TCP port (0: any free one)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    QCommandLineOption addressOption(QStringLiteral("address"), QStringLiteral("Address to listen on."),
                                     QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    parser.addOption(portOption);
    parser.addOption(addressOption);
    // For --help or an unknown option this call prints its text and ends the program itself.
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    const QHostAddress address(parser.value(addressOption));
    // The range is checked before the cast to 16 bits, where 65536 would become 0 and mean "any
    // free port". QHostAddress parses only numeric addresses, so a host name gives a null one and
    // ends here.
    if (!ok || port > 65535 || address.isNull()) {
        std::fputs("vxsim: bad --port or --address\n", stderr);
        return 2;
    }

    CVxSimulator simulator;
    if (!simulator.Listen(static_cast<quint16>(port), address))
        return 1;
    // Prints the port really bound, which a script needs after asking for port 0.
    print(QStringLiteral("vxsim listening on %1:%2").arg(address.toString()).arg(simulator.Port()));
    // Announced once the host speaks: railview's reachability probe may
    // connect and close again while its link is down, and is no host.
    QObject::connect(&simulator, &CVxSimulator::HostStarted, [] { print(QStringLiteral("host connected")); });
    QObject::connect(&simulator, &CVxSimulator::HostEnded, [] { print(QStringLiteral("host disconnected")); });

    CSimConsole console(simulator);
    // Bytes of an unfinished line wait here for the next read: "he" followed by "lp" and a newline
    // runs as one command.
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        // Nothing thrown by a command may leave the handler and enter the event loop; the program
        // reports it and goes on.
        try {
            char chunk[4096];
            const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof(chunk));
            // At end of input the descriptor stays readable, so a notifier left enabled would fire
            // without pause. A read error is treated the same way.
            if (got <= 0) {
                // End of input: keep serving the host until killed.
                input.setEnabled(false);
                return;
            }
            pending.append(chunk, got);
            qsizetype newline;
            // One read can bring several lines, and all complete ones run now, in order.
            while ((newline = pending.indexOf('\n')) >= 0) {
                const QString line = QString::fromLocal8Bit(pending.left(newline)).trimmed();
                // The line is removed before it runs, so a command that throws is not run again at
                // the next input.
                pending.remove(0, newline + 1);
                const QString reply = console.Execute(line);
                if (!reply.isEmpty())
                    print(reply);
                // Checked after the reply is printed, so the last command still gets its answer.
                // Lines after it in the buffer are not run.
                if (console.QuitRequested()) {
                    QCoreApplication::quit();
                    return;
                }
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vxsim: %s\n", e.what());
        }
    });
    return app.exec();
}
