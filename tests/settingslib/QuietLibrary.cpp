// The library's objects install the toolkit's message boxes when they are
// loaded; here nothing may wait for a person, so every case starts with the
// silent defaults and installs recorders or drives dialogs as it needs.
#include "common/FilePicker.h"
#include "common/Notifier.h"
#include "common/Prompts.h"

#include <gtest/gtest.h>

namespace {

class QuietLibrary : public ::testing::Environment {
public:
    void SetUp() override
    {
        IPrompts::install(nullptr);
        IFilePicker::install(nullptr);
        Notifier::install(nullptr);
    }
};

[[maybe_unused]] const auto* const g_quiet = ::testing::AddGlobalTestEnvironment(new QuietLibrary);

}
