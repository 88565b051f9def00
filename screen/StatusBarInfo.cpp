/*
 * Composes one user's part of the status line, sends it when something in it changed, and turns
 * touches on its picture into commands. Setters store values, and those that change what is shown
 * by themselves mark the text, the picture or both dirty. Draw takes a composed copy and clears
 * the marks in one locked step, sends, and sets the marks again for what failed. Only a dirty text
 * makes a draw due; a dirty picture goes along with it. HitTest works from the same width and left
 * column that place the picture.
 */
#include "screen/StatusBarInfo.h"

#include "common/SysSetting.h"
#include "common/VXSetting.h"
#include "screen/DisplayWidth.h"
#include "stations/KeyCommand.h"
#include "stations/VX7Socket.h"

namespace {

// Blanks put behind the state's text before it is cut to its room, so a short text still covers
// old characters and the counts move to the right.
constexpr int kLinePadding = 80;

// Bars stay readable on the light or black backgrounds.
int SeparatorForeground(int background)
{
    return background == 0x00 || background == 0xEF || background == 0xFF ? 0xE0 : 0x00;
}

} // namespace

void CStatusBarInfo::LoadSettings(const CVXSetting& settings)
{
    CSysSetting system;
    system.Load();
    // Read before the lock is taken, so loading the system settings does not hold up a draw.
    const bool holdMode = system.GetOptionBool(SysOptEnPreTm, false);

    // One write for all values, so a draw on another thread sees the old settings or the new ones,
    // not a mixture. State, counts, pictures and geometry stay as they were.
    m_fields.Write([&](Fields& f) {
        for (int state = 0; state < StateCount; ++state)
            f.texts[state] = settings.GetStatusBarText(state);
        f.textDirty = true;
        settings.GetStatusBarColors(f.background, f.foreground);
        f.noPadding = settings.GetHideStatusBar();
        f.touchPictures = settings.GetStationOptionInt(kOptionEnTchScr, 0) != 0;
        f.showBumpStatistics = settings.GetStationOptionBool(kOptionAvgTmSts, false);
        f.holdMode = holdMode;
    });
}

void CStatusBarInfo::SetState(int state)
{
    m_fields.Write([state](Fields& f) {
        // With no state to show, Draw returns before it clears the mark, so the mark waits for the
        // next state that shows something.
        if (state != f.state || state == StatusBarNone)
            f.textDirty = true;
        f.state = state;
    });
}

int CStatusBarInfo::GetState() const
{
    return m_fields.Get(&Fields::state);
}

void CStatusBarInfo::SetHoldCount(int count)
{
    m_fields.Write([count](Fields& f) {
        if (count != f.holdCount)
            f.textDirty = true;
        f.holdCount = count;
    });
}

void CStatusBarInfo::SetBumpedInfo(int count, int seconds)
{
    m_fields.Write([=](Fields& f) {
        // An unchanged pair leaves both marks alone, so repeated reports of the same statistics
        // cause no sending.
        if (count == f.bumpedCount && seconds == f.bumpedSeconds)
            return;
        f.bumpedCount = count;
        f.bumpedSeconds = seconds;
        f.textDirty = true;
        f.pictureDirty = true;
    });
}

void CStatusBarInfo::SetExtraText(const QString& text)
{
    // The leading blank is the column Draw later covers with a bar. It is stored with the text, so
    // the comparison below must use the blanked form; an empty text stays empty and gets no bar.
    const QString extra = text.isEmpty() ? QString() : QLatin1Char(' ') + text;
    m_fields.Write([&extra](Fields& f) {
        if (extra == f.extraText)
            return;
        // The extra text is part of the line: a parked count that went
        // must not stay on the screen until something else redraws it.
        f.extraText = extra;
        f.textDirty = true;
        f.pictureDirty = true;
    });
}

void CStatusBarInfo::SetButtonPicture(const QByteArray& picture)
{
    m_fields.Write([&picture](Fields& f) {
        f.buttonPicture = picture;
        // Marks the picture only: it is sent with the next draw that a dirty text makes due.
        f.pictureDirty = true;
    });
}

void CStatusBarInfo::SetDigitPicture(const QByteArray& picture)
{
    m_fields.Write([&picture](Fields& f) {
        f.digitPicture = picture;
        f.pictureDirty = true;
    });
}

void CStatusBarInfo::SetPictureMode(int mode)
{
    m_fields.Write([mode](Fields& f) {
        if (mode == f.pictureMode)
            return;
        f.pictureMode = mode;
        // The picture's width is taken from the text's room, so the line must be composed again:
        // going from buttons to digits costs it 36 - 20 = 16 columns.
        f.textDirty = true;
        f.pictureDirty = true;
    });
}

void CStatusBarInfo::SetGeometry(int width, int leftColumn)
{
    // Marks nothing dirty. HitTest uses the new geometry at once, the screen follows with the next
    // due draw.
    m_fields.Write([=](Fields& f) {
        f.width = width;
        f.leftColumn = leftColumn;
    });
}

void CStatusBarInfo::SetText(int state, const QString& text)
{
    // A state outside the table is ignored. The new text shows once something else, such as
    // Invalidate, marks the line dirty.
    if (state >= 0 && state < StateCount)
        m_fields.Write([&](Fields& f) { f.texts[state] = text; });
}

void CStatusBarInfo::SetColors(int background, int foreground)
{
    m_fields.Write([=](Fields& f) {
        f.background = background;
        f.foreground = foreground;
    });
}

void CStatusBarInfo::GetColors(int& background, int& foreground) const
{
    m_fields.Read([&](const Fields& f) {
        background = f.background;
        foreground = f.foreground;
    });
}

void CStatusBarInfo::SetHoldMode(bool on)
{
    // Like the three option setters that follow, this changes how the next line is composed
    // without making a draw due.
    m_fields.Set(&Fields::holdMode, on);
}

void CStatusBarInfo::SetNoPadding(bool on)
{
    m_fields.Set(&Fields::noPadding, on);
}

void CStatusBarInfo::SetTouchPictures(bool on)
{
    m_fields.Set(&Fields::touchPictures, on);
}

void CStatusBarInfo::SetShowBumpStatistics(bool on)
{
    m_fields.Set(&Fields::showBumpStatistics, on);
}

void CStatusBarInfo::Invalidate()
{
    m_fields.Set(&Fields::textDirty, true);
}

void CStatusBarInfo::SetRedraw(bool on)
{
    // Unlike Invalidate this covers the picture too, and false drops a redraw that is still
    // pending.
    m_fields.Write([on](Fields& f) {
        f.textDirty = on;
        f.pictureDirty = on;
    });
}

bool CStatusBarInfo::IsTextDirty() const
{
    return m_fields.Get(&Fields::textDirty);
}

bool CStatusBarInfo::IsPictureDirty() const
{
    return m_fields.Get(&Fields::pictureDirty);
}

int CStatusBarInfo::Fields::PictureWidth() const
{
    // Without touch pictures the text gets the whole width. Picture() does not look at this
    // option, so Draw tests it itself.
    if (!touchPictures)
        return 0;
    if (pictureMode == ButtonPicture)
        return kButtonPictureWidth;
    return pictureMode == DigitPicture ? kDigitPictureWidth : 0;
}

const QByteArray* CStatusBarInfo::Fields::Picture() const
{
    // The pointer leads into the guarded fields, so callers copy the bytes before they leave the
    // lock.
    if (pictureMode == ButtonPicture)
        return &buttonPicture;
    return pictureMode == DigitPicture ? &digitPicture : nullptr;
}

int CStatusBarInfo::GetPictureWidth() const
{
    return m_fields.Read([](const Fields& f) { return f.PictureWidth(); });
}

QByteArray CStatusBarInfo::GetPictureData() const
{
    return m_fields.Read([](const Fields& f) {
        const QByteArray* picture = f.Picture();
        return picture ? *picture : QByteArray();
    });
}

int CStatusBarInfo::GetPictureSize() const
{
    return m_fields.Read([](const Fields& f) {
        const QByteArray* picture = f.Picture();
        return picture ? int(picture->size()) : -1;
    });
}

QString CStatusBarInfo::Fields::BumpedText() const
{
    if (!showBumpStatistics)
        return QString();
    // A count of 3 and 45 seconds give " Bumped:3x45s"; the leading blank is the place of the bar.
    return QStringLiteral(" Bumped:%1x%2s").arg(bumpedCount).arg(bumpedSeconds);
}

QString CStatusBarInfo::Fields::HoldText() const
{
    return holdMode && holdCount > 0 ? QStringLiteral(" Hold:%1").arg(holdCount) : QString();
}

QString CStatusBarInfo::GetBumpedText() const
{
    return m_fields.Read([](const Fields& f) { return f.BumpedText(); });
}

QString CStatusBarInfo::GetHoldText() const
{
    return m_fields.Read([](const Fields& f) { return f.HoldText(); });
}

QString CStatusBarInfo::Compose(std::vector<quint16>* separators) const
{
    std::vector<quint16> bars;
    const QString line = m_fields.Read([&bars](const Fields& f) { return f.Compose(bars); });
    if (separators)
        *separators = bars;
    return line;
}

QString CStatusBarInfo::Fields::Compose(std::vector<quint16>& separators) const
{
    separators.clear();
    const QString base = state >= 0 && state < StateCount ? texts[state] : QString();
    const QString bumped = BumpedText();
    const QString hold = HoldText();
    // The extra text may hold wide characters and is measured in columns; the two counts are plain
    // ASCII, where length and width agree.
    const int used = int(bumped.size() + hold.size()) + DisplayWidth(extraText);
    const int room = qMax(0, width - PictureWidth() - used);
    // With a width of 80, the button picture and " Hold:3" the room is 80 - 20 - 7 = 53: the
    // padded text fills columns 0 to 52, the hold count 53 to 59, and the picture starts at 60.
    QString line = TruncateToWidth(noPadding ? base : base + QString(kLinePadding, u' '), room);
    for (const QString& part : {extraText, bumped, hold}) {
        if (part.isEmpty())
            continue;
        // Noted before the part is added, so the bar falls on the part's leading blank and hides
        // no text.
        separators.push_back(quint16(line.size()));
        line += part;
    }
    return line;
}

void CStatusBarInfo::Draw(CVX7Socket* link)
{
    if (!link)
        return;
    std::vector<quint16> separators;
    QString line;
    int left = 0, foreground = 0, background = 0, pictureColumn = 0;
    QByteArray picture;
    // A write and not a read, because composing the line and clearing its marks must be one step
    // against the setters.
    const bool due = m_fields.Write([&](Fields& f) {
        // A state outside the known ones shows nothing, as no state does.
        if (f.state < 0 || f.state >= StateCount || !f.textDirty)
            return false;
        line = f.Compose(separators);
        left = f.leftColumn;
        foreground = f.foreground;
        background = f.background;
        const QByteArray* data = f.touchPictures ? f.Picture() : nullptr;
        // Before a width is set there is no right end to place the picture at, so it is held back
        // and its mark stays.
        if (data && f.pictureDirty && f.width > 0) {
            picture = *data;
            pictureColumn = f.leftColumn + f.width - f.PictureWidth();
            f.pictureDirty = false;
        }
        // Cleared before sending, so a change made meanwhile is not lost.
        f.textDirty = false;
        return true;
    });
    if (!due)
        return;
    const auto resend = [this](bool text, bool picture) {
        m_fields.Write([=](Fields& f) {
            // Only adds marks, so one that a setter made during the sending survives.
            f.textDirty = f.textDirty || text;
            f.pictureDirty = f.pictureDirty || picture;
        });
    };
    if (!link->DrawStatusBar(left, foreground, background, line)) {
        // Bars and picture are not tried after a failed line; the picture is marked again only if
        // this draw had taken it.
        resend(true, !picture.isEmpty());
        return;
    }
    // Sent after the line, which would otherwise overwrite the bars with its blanks.
    for (quint16 at : separators)
        link->SendStatusLine(left + at, SeparatorForeground(background), background, QByteArrayLiteral("|"));
    if (!picture.isEmpty() && !link->SendData(pictureColumn, CVX7Socket::kStatusRow, picture))
        resend(false, true);
}

int CStatusBarInfo::HitTest(int column, int row) const
{
    return m_fields.Read([=, this](const Fields& f) {
        if (!f.touchPictures || row != CVX7Socket::kStatusRow)
            return int(NoCommand);
        // One past the last column of this user's part; both pictures end just before it.
        const int end = f.leftColumn + f.width;
        if (f.pictureMode == ButtonPicture)
            return HitTestButtons(column, end);
        if (f.pictureMode == DigitPicture)
            return HitTestDigits(column, end);
        return int(NoCommand);
    });
}

int CStatusBarInfo::HitTestButtons(int column, int end) const
{
    static constexpr int commands[] = {CmdBump, CmdUnbump, CmdSummary, CmdTransfer};
    const int offset = column - (end - kButtonPictureWidth);
    if (offset < 0 || offset >= kButtonPictureWidth)
        return NoCommand;
    // Each button is 5 columns wide, so the table needs 20 / 5 = 4 entries. With an end of 80,
    // column 67 has offset 7 and answers entry 1, CmdUnbump.
    return commands[offset / 5];
}

int CStatusBarInfo::HitTestDigits(int column, int end) const
{
    const int offset = column - (end - kDigitPictureWidth);
    if (offset < 0 || offset >= kDigitPictureWidth)
        return NoCommand;
    // Zones of 3 columns give 36 / 3 = 12 commands, which must be numbered in sequence from
    // CmdStatusDigit0. With an end of 80, column 50 has offset 6 and answers CmdStatusDigit0 + 2.
    return CmdStatusDigit0 + offset / 3;
}
