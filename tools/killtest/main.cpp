// The kill test: "killtest [--files N] [--frames N] [--kills N] [--seed S]
// [--keep] [--program RAILVIEW --simulator VXSIM]" drives; it kills
// "killtest child FOLDER PORT", or the main program when one is given.
#include "ChildTarget.h"
#include "KillChild.h"
#include "KillDriver.h"
#include "RailviewTarget.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    // Has to exist before arguments() and applicationFilePath() are called, since both read from
    // it.
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Recognised by its exact form, the word and two values, before the options are parsed; the
    // loop below would refuse "child" as unknown.
    if (args.size() == 4 && args[1] == QLatin1String("child"))
        return RunKillChild(args[2], args[3].toInt());

    KillPlan plan;
    QString program;
    QString simulator;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        // An option that needs a value but comes last matches no branch and ends in the usage
        // text: "--files" alone exits with 2.
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--files") && hasValue)
            plan.files = args[++i].toInt();
        else if (arg == QLatin1String("--frames") && hasValue)
            plan.frames = args[++i].toInt();
        else if (arg == QLatin1String("--kills") && hasValue)
            plan.kills = args[++i].toInt();
        else if (arg == QLatin1String("--seed") && hasValue) {
            plan.seed = args[++i].toULongLong();
            // Tells a seed from the command line apart from the plan's default, even when both
            // have the same value.
            plan.seedGiven = true;
        } else if (arg == QLatin1String("--keep"))
            plan.keepFolder = true;
        else if (arg == QLatin1String("--program") && hasValue)
            program = args[++i];
        else if (arg == QLatin1String("--simulator") && hasValue)
            simulator = args[++i];
        else {
            std::fprintf(stderr, "usage: killtest [--files N] [--frames N] [--kills N] [--seed S] [--keep] "
                                 "[--program RAILVIEW --simulator VXSIM]\n");
            return 2;
        }
    }
    // toInt turns text that is no number into 0, so "--kills abc" is refused here too, while zero
    // files or frames are allowed.
    if (plan.kills < 1 || plan.files < 0 || plan.frames < 0) {
        std::fprintf(stderr, "killtest: kills must be 1 or more\n");
        return 2;
    }
    // True when exactly one of the two is empty; both or neither may pass.
    if (program.isEmpty() != simulator.isEmpty()) {
        std::fprintf(stderr, "killtest: --program and --simulator go together\n");
        return 2;
    }
    if (program.isEmpty()) {
        ChildTarget child(QCoreApplication::applicationFilePath());
        return RunKillDriver(child, plan);
    }
    RailviewTarget railview(program, simulator);
    return RunKillDriver(railview, plan);
}
