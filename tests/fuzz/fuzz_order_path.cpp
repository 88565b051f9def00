// A day of the kitchen made from the input: the plan of the kitchen and its
// steps (documents, bump-bar commands, time going by) run through a kitchen
// that passes untouched stations by and one where every station takes every
// step. Any difference in what they show, store or write is a failure.
#include "FuzzSupport.h"
#include "OrderPathScript.h"

#include "stationusers/UserModes.h"

#include <QDir>

#include <cstdio>

namespace {

// Steps a day may have: enough for orders to come, be worked and go again,
// short enough that one input stays well under the hang limit.
constexpr int kMaxSteps = 15;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::SetUpOnce(FuzzSupport::App::Widgets);
    static bool modes = (InstallUserModes(), true);
    (void)modes;
    CByteChoices choices(data, size);
    const OrderPathScript script = OrderPathScript::Make(choices, kMaxSteps);
    const QString difference = CompareOrderPaths(FuzzSupport::WorkFolder(), script);
    QDir::setCurrent(FuzzSupport::WorkFolder());
    if (!difference.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(difference));
        FuzzSupport::Fail("passing untouched stations by changed what the kitchen shows, stores or writes");
    }
    return 0;
}
