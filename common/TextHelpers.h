#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

// Text and number helpers shared by the whole system. Numbers are read and
// written in the C locale, whatever the user's locale says.

// The C library's integer reading: leading blanks and a sign, then digits up
// to the first other character; 0 when no digit comes first. Values beyond
// the int range are clamped.
int LeadingInt(const QString& text);
// The leading integer of a text of 1 to 9 characters (blanks and a sign
// allowed; 0 when no digit leads); the default otherwise.
int TextToInt(const QString& text, int defaultValue);
// As TextToInt with no length limit; the default for an empty text.
long TextToLong(const QString& text, long defaultValue);
// The leading decimal number of a text of 1 to 9 characters, else the default.
float TextToFloat(const QString& text, float defaultValue);
// As TextToFloat with no length limit; the default for an empty text.
double TextToDouble(const QString& text, double defaultValue);

QString IntToText(int value);
QString LongToText(long value);
// Two decimals.
QString FloatToText(float value);

// 0 for an empty text, 1 for a plain non-negative number written as "%d"
// would write it, -1 for anything else.
int CheckNumberText(const QString& text);

// The value of one hex digit; anything else gives 0 and sets invalid.
int HexDigitValue(const QString& digit, bool& invalid);
// One or two hex digits (trimmed) as a byte; 255 for an empty text. A bad
// digit counts 0 and sets invalid, as does a third character.
int HexToByte(const QString& text, bool& invalid);
// The bytes of a comma-separated hex list; empty pieces are skipped.
std::vector<quint16> ParseHexList(const QString& text, bool& invalid);

// The text padded with the fill to the width, or cut to it: on the right when
// left-aligned, on the left otherwise.
QString PadText(const QString& text, const QString& fill, int width, bool leftAligned);

// The text with "%1" replaced by the insert; the insert is not read again.
QString FormatMessageText(const QString& text, const QString& insert);

// A new GUID in lower-case hex groups without leading zeros.
QString NewGuidText(const QString& separator);

bool StringArrayContains(const QStringList& list, const QString& text);
// False when either list is missing; else equal element by element.
bool StringArraysEqual(const QStringList* first, const QStringList* second);
// The same elements, in any order.
bool StringArraysSameItems(const QStringList& first, const QStringList& second);
