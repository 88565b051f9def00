/*
 * Turns a screen number into its shown name and back; the way back builds each name anew and
 * compares, so both follow the same language table.
 */
#include "orderdb/ScreenNames.h"

#include "common/LanguageManager.h"
#include "common/TextIds.h"

namespace {

constexpr LanguageTextId kScreenTextId = kTextColumnScreen;
constexpr int kScreenCount = 2;

} // namespace

QString ScreenNameText(int screen)
{
    // Only -1 gives the empty text; 2 would still give a name ending in 3.
    if (screen == -1)
        return QString();
    // The library's table stays empty until a settings sheet loads it.
    const QString word = CLanguageManager::GetInstance().FormatOrBuiltIn(kScreenTextId, {});
    return QStringLiteral("%1 %2").arg(word).arg(screen + 1);
}

int ScreenIndexFromName(const QString& name)
{
    if (name.isEmpty())
        return -1;
    for (int screen = 0; screen < kScreenCount; ++screen) {
        if (name == ScreenNameText(screen))
            return screen;
    }
    return -1;
}
