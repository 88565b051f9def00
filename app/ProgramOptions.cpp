/*
 * Turns the command line into one command: an option of the program itself, a plain start, or a
 * refusal with its reason. The program's own options are looked for first, anywhere in the list;
 * then a walk through the list checks that the arguments belong to the window toolkit. Toolkit
 * options are only checked here, not acted on, and the first argument that fits nothing ends the
 * walk.
 */
#include "app/ProgramOptions.h"

#include <algorithm>
#include <array>

namespace {

// The window options the toolkit takes off the command line itself, with
// one dash or two: those followed by a value, and those without one.
constexpr std::array kToolkitValueOptions{"platform", "platformpluginpath", "platformtheme", "plugin",
                                          "qwindowgeometry", "geometry", "qwindowicon", "icon",
                                          "qwindowtitle", "title", "session", "display",
                                          "style", "stylesheet"};
constexpr std::array kToolkitFlags{"reverse", "widgetcount", "nograb", "dograb"};
// Written as "-style=fusion" too.
constexpr std::array kToolkitJoinedOptions{"style", "stylesheet"};

template <size_t N>
bool contains(const std::array<const char*, N>& names, const QString& name)
{
    return std::any_of(names.begin(), names.end(), [&](const char* known) { return name == QLatin1String(known); });
}

// The option's name without its dashes; empty when it is no option.
QString optionName(const QString& argument)
{
    // Two dashes are tested first, since such an argument starts with one dash too. A lone - or --
    // leaves an empty name, so Parse refuses it as unexpected.
    if (argument.startsWith(QLatin1String("--")))
        return argument.mid(2);
    if (argument.startsWith(QLatin1Char('-')))
        return argument.mid(1);
    return {};
}

ProgramCommand refuse(const QString& why)
{
    return {ProgramCommand::Refused, why};
}

} // namespace

// The list must leave out the program's own name, which would be refused like any argument without
// a dash.
ProgramCommand ProgramCommand::Parse(const QStringList& arguments)
{
    static const struct {
        const char* option;
        Kind kind;
    } ownOptions[] = {
        {"--set-initial-password", SetInitialPassword},
        {"--help", Help},
        {"-h", Help},
        {"--version", Version},
    };
    for (const auto& own : ownOptions) {
        if (!arguments.contains(QLatin1String(own.option)))
            continue;
        // So --help --version is refused, and so is --help given twice.
        if (arguments.size() != 1)
            return refuse(QStringLiteral("%1 takes no other arguments").arg(QLatin1String(own.option)));
        return {own.kind, {}};
    }
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const QString name = optionName(argument);
        if (name.isEmpty())
            return refuse(QStringLiteral("unexpected argument '%1'").arg(argument));
        if (contains(kToolkitFlags, name))
            continue;
        if (contains(kToolkitValueOptions, name)) {
            // Steps over the value unread: -platform offscreen moves i from 0 to 1 and goes on,
            // while -platform as the last argument makes i equal the size and is refused.
            if (++i == arguments.size())
                return refuse(QStringLiteral("option '%1' needs a value").arg(argument));
            continue;
        }
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        // For -style=fusion equals is 5 and the name before it is style. The same form with
        // geometry is refused, as geometry is not in the joined list.
        if (equals > 0 && contains(kToolkitJoinedOptions, name.left(equals)))
            continue;
        return refuse(QStringLiteral("unknown option '%1'").arg(argument));
    }
    // An empty list comes straight here.
    return {};
}

QString ProgramCommand::Usage()
{
    return QStringLiteral(
        "usage: railview [--set-initial-password | --version | --help]\n"
        "Starts the kitchen display system. It works in its own folder: zentabo.xml (the\n"
        "settings), backup.db (the orders), log/ and the other files are kept beside it.\n"
        "Without a display, start it with QT_QPA_PLATFORM=offscreen; its login needs a\n"
        "screen, so set ShowPass=\"0\" in zentabo.xml to start without one.\n"
        "  --set-initial-password  reads the first password of \"admin\" from standard input\n"
        "                          and keeps only its salted hash; no window\n"
        "  --version               prints the program's version and ends\n"
        "  --help                  prints this text and ends\n");
}
