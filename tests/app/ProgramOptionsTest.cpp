// railview's command line: its own options alone, the toolkit's window
// options, and everything else refused.
#include "app/ProgramOptions.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the arguments as they follow the program's name, and the command they must
// parse to.
struct OptionCase {
    const char* name;
    QStringList arguments;
    ProgramCommand::Kind kind;
    const char* refusal; // the start of the refusal, or null
};

} // namespace

TEST(ProgramOptionsTest, OwnOptionsStandAloneWindowOptionsRunTheRestIsRefused)
{
    using K = ProgramCommand::Kind;
    // The rows turn on how a value belongs to its option. "offscreen" is taken as the value of
    // -platform, while "admin" has no option before it and is a stray word. A value joined by "="
    // is accepted for -style but not for -platform. An option of the program's own is refused as
    // soon as anything stands beside it, whether after it ("secret") or before it ("-platform
    // offscreen").
    const OptionCase cases[] = {
        {"no arguments", {}, K::Run, nullptr},
        {"set initial password", {"--set-initial-password"}, K::SetInitialPassword, nullptr},
        {"help", {"--help"}, K::Help, nullptr},
        {"short help", {"-h"}, K::Help, nullptr},
        {"version", {"--version"}, K::Version, nullptr},
        {"platform with its value", {"-platform", "offscreen"}, K::Run, nullptr},
        {"platform with two dashes", {"--platform", "offscreen"}, K::Run, nullptr},
        {"style joined to its value, and a flag", {"-style=fusion", "-reverse"}, K::Run, nullptr},
        {"unknown option", {"--bogus"}, K::Refused, "unknown option '--bogus'"},
        {"mistyped password option", {"--set-initial-pasword"}, K::Refused, "unknown option '--set-initial-pasword'"},
        {"unknown one-dash option", {"-x"}, K::Refused, "unknown option '-x'"},
        {"joined value of an option without one", {"-platform=offscreen"}, K::Refused, "unknown option"},
        {"stray word", {"admin"}, K::Refused, "unexpected argument 'admin'"},
        {"own option with more", {"--set-initial-password", "secret"}, K::Refused, "--set-initial-password takes no"},
        {"own option after a window option", {"-platform", "offscreen", "--version"}, K::Refused,
         "--version takes no"},
        {"window option missing its value", {"-platform"}, K::Refused, "option '-platform' needs a value"},
        {"unknown option after a window option", {"-platform", "offscreen", "--bogus"}, K::Refused,
         "unknown option '--bogus'"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramCommand command = ProgramCommand::Parse(c.arguments);
        // On a mismatch the refusal text is printed, which tells why Parse turned the arguments
        // down.
        EXPECT_EQ(command.kind, c.kind) << command.refusal.toStdString();
        // The text is compared only from its start, so a row may give just the opening words. A
        // null asks for an empty refusal, so an accepted command line may not carry a message
        // either.
        if (c.refusal)
            EXPECT_TRUE(command.refusal.startsWith(QLatin1String(c.refusal))) << command.refusal.toStdString();
        else
            EXPECT_TRUE(command.refusal.isEmpty());
    }
}
