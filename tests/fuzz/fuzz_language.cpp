// A language file: the bytes as "Language/fuzz.xml", loaded over the
// built-in texts as at start, then looked up and formatted as the dialogs do.
#include "FuzzSupport.h"

#include "common/LanguageManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The language's font needs the GUI application.
    FuzzSupport::SetUpOnce(FuzzSupport::App::Widgets);
    FuzzSupport::WriteFile(QStringLiteral("Language/fuzz.xml"), data, size);
    CLanguageManager language;
    language.Load(QStringLiteral("fuzz.xml"));
    // Ids of the template and of real dialogs, with more arguments than the
    // texts ask for, and fewer.
    for (const LanguageTextId id : {30950, 30951, 10703, 50323, 50310, 23005}) {
        language.GetText(id);
        language.Format(id, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        language.FormatOrBuiltIn(id, {});
    }
    language.GetFont();
    return 0;
}
