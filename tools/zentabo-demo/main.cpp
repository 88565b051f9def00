// zentabo-demo: opens the dialogs of the settings library one at a time and
// prints what each call returned. Run it in the folder that holds (or is to
// hold) "zentabo.xml" and "backup.db".
#include "settingslib/Zentabo.h"

#include <QApplication>
#include <QStringList>
#include <QTextStream>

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
    out() << "usage: zentabo-demo COMMAND [ARGS]\n"
             "  attribute [ATTR [MODE]]            the colour picker on an attribute (default 0xD7EA 0)\n"
             "  show-attribute [BACK [FORE [MODE]]] the colour picker on two indices\n"
             "  bump                               the bump-bar key maps\n"
             "  items [STATION [TYPE [ADDR [PORT]]]] the item filter of a station\n"
             "  station [STATION]                  the settings sheet (-1: the Default settings)\n"
             "Numbers may be written as 0x hexadecimal. Run it in the folder of zentabo.xml.\n"
          << Qt::flush;
    return 2;
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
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
