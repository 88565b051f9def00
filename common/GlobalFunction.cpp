/*
 * Splits and joins 16-bit words and forwards text reading to LeadingInt and the bump-bar maps to
 * CVXSetting.
 */
#include "common/GlobalFunction.h"

#include "common/TextHelpers.h"
#include "common/VXSetting.h"

int CGlobalFunction::HiByte(int value)
{
    return (value >> 8) & 0xFF;
}

int CGlobalFunction::LoByte(int value)
{
    return value & 0xFF;
}

int CGlobalFunction::MakeWord(int high, int low)
{
    // MakeWord(0x112, 0x134) gives 0x1234: the low value loses its upper bits before the sum, the
    // high one after it.
    return ((high * 256) + (low & 0xFF)) & 0xFFFF;
}

int CGlobalFunction::StrToInt(const QString& text)
{
    return LeadingInt(text);
}

void CGlobalFunction::LoadBumpBarKeys(BumpBarMaps& maps)
{
    for (int type = 0; type < CVXSetting::kBumpBarTypeCount; ++type)
        CVXSetting::LoadBumpBarKeys(type, maps[type]);
}

bool CGlobalFunction::SaveBumpBarKeys(const BumpBarMaps& maps)
{
    return CVXSetting::SaveBumpBarMaps(maps);
}
