// zentabo-demo: opens the dialogs of the settings library one at a time and
// prints what each call returned. Run it in the folder that holds (or is to
// hold) "zentabo.xml"; the item filter opens the "backup.db" next to the
// program, as the library does beside railview.
#include "settingslib/Zentabo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStringList>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <map>

namespace {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// A number argument: decimal, or hexadecimal with "0x".
int Arg(const QStringList& args, int index, int fallback)
{
    if (index >= args.size())
        return fallback;
    bool ok = false;
    const int value = args[index].toInt(&ok, 0);
    return ok ? value : fallback;
}

QString Hex(int value)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper();
}

int Attribute(const QStringList& args)
{
    const int attr = Arg(args, 0, 0xD7EA);
    const int mode = Arg(args, 1, 0);
    const int result = Zentabo_AttributeDlg(attr, mode);
    out() << "Zentabo_AttributeDlg(" << Hex(attr) << ", " << mode << ") = " << Hex(result) << Qt::endl;
    return 0;
}

int ShowAttribute(const QStringList& args)
{
    int background = Arg(args, 0, 0xD7);
    int foreground = Arg(args, 1, 0xEA);
    const int mode = Arg(args, 2, 0);
    const int result = Zentabo_ShowAttributeDlg(&background, &foreground, mode);
    out() << "Zentabo_ShowAttributeDlg(mode " << mode << ") = " << result << ", background " << background
          << ", foreground " << foreground << Qt::endl;
    return 0;
}

int Bump(const QStringList&)
{
    const int result = Zentabo_ChangeBumpSetting(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    out() << "Zentabo_ChangeBumpSetting = " << result << Qt::endl;
    return 0;
}

int Items(const QStringList& args)
{
    const int station = Arg(args, 0, 0);
    const int deviceType = Arg(args, 1, 0);
    const QString address = args.value(2, QStringLiteral("127.0.0.1"));
    const int port = Arg(args, 3, 8888);
    const int result = Zentabo_ItemsFilter(nullptr, station, deviceType, address, port);
    out() << "Zentabo_ItemsFilter(station " << station << ") = " << result << Qt::endl;
    return 0;
}

int Station(const QStringList& args)
{
    const int station = Arg(args, 0, -1);
    int userMode = -1;
    int splitScreen = -1;
    const int result = Zentabo_ChangeKsNormalSetting(station, &userMode, &splitScreen);
    out() << "Zentabo_ChangeKsNormalSetting(" << station << ") = " << result;
    if (result == 1)
        out() << ", old user mode " << userMode << ", old split screen " << splitScreen;
    out() << Qt::endl;
    return 0;
}

int Usage()
{
    out() << "usage: zentabo-demo [--press ok|cancel] COMMAND [ARGS]\n"
             "  attribute [ATTR [MODE]]            the colour picker on an attribute (default 0xD7EA 0)\n"
             "  show-attribute [BACK [FORE [MODE]]] the colour picker on two indices\n"
             "  bump                               the bump-bar key maps\n"
             "  items [STATION [TYPE [ADDR [PORT]]]] the item filter of a station\n"
             "  station [STATION]                  the settings sheet (-1: the Default settings)\n"
             "Numbers may be written as 0x hexadecimal. Run it in the folder of zentabo.xml.\n"
             "--press presses OK or Cancel on every dialog as soon as it shows (for scripts; without\n"
             "a display the dialogs then run on the offscreen platform).\n"
          << Qt::flush;
    return 2;
}

// Presses the named button ("1" OK, "2" Cancel) of each modal dialog that
// shows, so that scripts can run the commands without a person.
void PressOnEveryDialog(QApplication& app, const QString& buttonName)
{
    auto* timer = new QTimer(&app);
    QObject::connect(timer, &QTimer::timeout, &app, [buttonName] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        if (auto* button = dialog->findChild<QAbstractButton*>(buttonName))
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    });
    timer->start(100);
}

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QString press;
    if (args.size() >= 2 && args[0] == QStringLiteral("--press")) {
        press = args[1].toLower();
        args = args.mid(2);
        if (press != QStringLiteral("ok") && press != QStringLiteral("cancel"))
            return Usage();
    }
    if (args.isEmpty())
        return Usage();
    if (!HasDisplay()) {
        if (press.isEmpty()) {
            QTextStream(stderr) << "zentabo-demo: no display to show the dialogs on; start it on a desktop, "
                                   "or add --press ok (or cancel) to run without one\n";
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (!press.isEmpty())
        PressOnEveryDialog(app, press == QStringLiteral("ok") ? QStringLiteral("1") : QStringLiteral("2"));
    const std::map<QString, std::function<int(const QStringList&)>> commands = {
        {QStringLiteral("attribute"), Attribute}, {QStringLiteral("show-attribute"), ShowAttribute},
        {QStringLiteral("bump"), Bump},           {QStringLiteral("items"), Items},
        {QStringLiteral("station"), Station},
    };
    if (args.isEmpty())
        return Usage();
    const auto command = commands.find(args.takeFirst());
    return command == commands.end() ? Usage() : command->second(args);
}
