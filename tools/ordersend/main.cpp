/*
 * Reads the host, port and file names, connects once, then reads and sends the inputs in the order
 * given. The first failure ends the run, but messages written before it stay sent. The exit code
 * is 2 for a bad port and 1 when connecting, reading or sending fails; no reply is read, so 0
 * means the bytes were written, not that the orders were accepted.
 */
#include "tools/ordersend/OrderSender.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

// Sends order documents to the TCP intake, one framed message per file
// ("-" or no file: standard input), all over one connection.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ordersend"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Sends each file as one framed XML message to a Railview TCP intake."));
    parser.addHelpOption();
    const QCommandLineOption hostOption({QStringLiteral("H"), QStringLiteral("host")},
                                        QStringLiteral("Host to send to (default 127.0.0.1)."),
                                        QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption portOption({QStringLiteral("p"), QStringLiteral("port")},
                                        QStringLiteral("Port of the intake (default 6666)."),
                                        QStringLiteral("port"), QStringLiteral("6666"));
    parser.addOption(hostOption);
    parser.addOption(portOption);
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("XML files to send; - or none for standard input."),
                                 QStringLiteral("[file...]"));
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // The range is checked before the cast to quint16, which would otherwise turn 70000 into 4464
    // and connect to the wrong port.
    if (!portOk || port == 0 || port > 65535) {
        std::fprintf(stderr, "ordersend: bad port %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        files << QStringLiteral("-");

    OrderSender sender;
    if (!sender.Connect(parser.value(hostOption), quint16(port))) {
        std::fprintf(stderr, "ordersend: %s\n", qPrintable(sender.ErrorText()));
        return 1;
    }
    for (const QString& name : files) {
        QFile file;
        // Standard input is already open and is only wrapped; for a named file the comma sets the
        // name first and yields the result of open.
        const bool opened = (name == QStringLiteral("-"))
            ? file.open(stdin, QIODevice::ReadOnly)
            : (file.setFileName(name), file.open(QIODevice::ReadOnly));
        if (!opened) {
            std::fprintf(stderr, "ordersend: cannot read %s\n", qPrintable(name));
            return 1;
        }
        // The whole input is held in memory and becomes one message, so its size must fit the
        // frame's payload limit.
        if (!sender.Send(file.readAll())) {
            std::fprintf(stderr, "ordersend: %s: %s\n", qPrintable(name), qPrintable(sender.ErrorText()));
            return 1;
        }
    }
    sender.Close();
    return 0;
}
