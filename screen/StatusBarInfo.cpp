#include "screen/StatusBarInfo.h"

#include "common/SysSetting.h"
#include "common/VXSetting.h"
#include "screen/DisplayWidth.h"
#include "stations/KeyCommand.h"
#include "stations/VX7Socket.h"

namespace {

constexpr int LinePadding = 80;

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
    const bool holdMode = system.GetOptionBool(SysOptEnPreTm, false);

    Guard guard(m_lock);
    for (int state = 0; state < StateCount; ++state)
        m_texts[state] = settings.GetStatusBarText(state);
    m_textDirty = true;
    settings.GetStatusBarColors(m_background, m_foreground);
    m_noPadding = settings.GetHideStatusBar();
    m_touchPictures = settings.GetStationOptionInt(kOptionEnTchScr, 0) != 0;
    m_showBumpStatistics = settings.GetStationOptionBool(kOptionAvgTmSts, false);
    m_holdMode = holdMode;
}

void CStatusBarInfo::SetState(int state)
{
    Guard guard(m_lock);
    if (state != m_state || state == StatusBarNone)
        m_textDirty = true;
    m_state = state;
}

int CStatusBarInfo::GetState() const
{
    Guard guard(m_lock);
    return m_state;
}

void CStatusBarInfo::SetHoldCount(int count)
{
    Guard guard(m_lock);
    if (count != m_holdCount)
        m_textDirty = true;
    m_holdCount = count;
}

void CStatusBarInfo::SetBumpedInfo(int count, int seconds)
{
    Guard guard(m_lock);
    if (count == m_bumpedCount && seconds == m_bumpedSeconds)
        return;
    m_bumpedCount = count;
    m_bumpedSeconds = seconds;
    m_textDirty = true;
    m_pictureDirty = true;
}

void CStatusBarInfo::SetExtraText(const QString& text)
{
    const QString extra = text.isEmpty() ? QString() : QLatin1Char(' ') + text;
    Guard guard(m_lock);
    if (extra == m_extraText)
        return;
    m_extraText = extra;
    m_pictureDirty = true;
}

void CStatusBarInfo::SetButtonPicture(const QByteArray& picture)
{
    Guard guard(m_lock);
    m_buttonPicture = picture;
    m_pictureDirty = true;
}

void CStatusBarInfo::SetDigitPicture(const QByteArray& picture)
{
    Guard guard(m_lock);
    m_digitPicture = picture;
    m_pictureDirty = true;
}

void CStatusBarInfo::SetPictureMode(int mode)
{
    Guard guard(m_lock);
    if (mode == m_pictureMode)
        return;
    m_pictureMode = mode;
    m_textDirty = true;
    m_pictureDirty = true;
}

void CStatusBarInfo::SetGeometry(int width, int leftColumn)
{
    Guard guard(m_lock);
    m_width = width;
    m_leftColumn = leftColumn;
}

void CStatusBarInfo::SetText(int state, const QString& text)
{
    Guard guard(m_lock);
    if (state >= 0 && state < StateCount)
        m_texts[state] = text;
}

void CStatusBarInfo::SetColors(int background, int foreground)
{
    Guard guard(m_lock);
    m_background = background;
    m_foreground = foreground;
}

void CStatusBarInfo::SetHoldMode(bool on)
{
    Guard guard(m_lock);
    m_holdMode = on;
}

void CStatusBarInfo::SetNoPadding(bool on)
{
    Guard guard(m_lock);
    m_noPadding = on;
}

void CStatusBarInfo::SetTouchPictures(bool on)
{
    Guard guard(m_lock);
    m_touchPictures = on;
}

void CStatusBarInfo::SetShowBumpStatistics(bool on)
{
    Guard guard(m_lock);
    m_showBumpStatistics = on;
}

void CStatusBarInfo::Invalidate()
{
    Guard guard(m_lock);
    m_textDirty = true;
}

void CStatusBarInfo::SetRedraw(bool on)
{
    Guard guard(m_lock);
    m_textDirty = on;
    m_pictureDirty = on;
}

bool CStatusBarInfo::IsTextDirty() const
{
    Guard guard(m_lock);
    return m_textDirty;
}

bool CStatusBarInfo::IsPictureDirty() const
{
    Guard guard(m_lock);
    return m_pictureDirty;
}

int CStatusBarInfo::PictureWidth() const
{
    if (!m_touchPictures)
        return 0;
    if (m_pictureMode == ButtonPicture)
        return ButtonPictureWidth;
    return m_pictureMode == DigitPicture ? DigitPictureWidth : 0;
}

const QByteArray* CStatusBarInfo::Picture() const
{
    if (m_pictureMode == ButtonPicture)
        return &m_buttonPicture;
    return m_pictureMode == DigitPicture ? &m_digitPicture : nullptr;
}

int CStatusBarInfo::GetPictureWidth() const
{
    Guard guard(m_lock);
    return PictureWidth();
}

QByteArray CStatusBarInfo::GetPictureData() const
{
    Guard guard(m_lock);
    const QByteArray* picture = Picture();
    return picture ? *picture : QByteArray();
}

int CStatusBarInfo::GetPictureSize() const
{
    Guard guard(m_lock);
    const QByteArray* picture = Picture();
    return picture ? int(picture->size()) : -1;
}

QString CStatusBarInfo::BumpedText() const
{
    if (!m_showBumpStatistics)
        return QString();
    return QStringLiteral(" Bumped:%1x%2s").arg(m_bumpedCount).arg(m_bumpedSeconds);
}

QString CStatusBarInfo::HoldText() const
{
    return m_holdMode && m_holdCount > 0 ? QStringLiteral(" Hold:%1").arg(m_holdCount) : QString();
}

QString CStatusBarInfo::GetBumpedText() const
{
    Guard guard(m_lock);
    return BumpedText();
}

QString CStatusBarInfo::GetHoldText() const
{
    Guard guard(m_lock);
    return HoldText();
}

QString CStatusBarInfo::Compose(std::vector<quint16>* separators) const
{
    std::vector<quint16> bars;
    Guard guard(m_lock);
    const QString line = ComposeLocked(bars);
    if (separators)
        *separators = bars;
    return line;
}

QString CStatusBarInfo::ComposeLocked(std::vector<quint16>& separators) const
{
    separators.clear();
    const QString base = m_state >= 0 && m_state < StateCount ? m_texts[m_state] : QString();
    const QString bumped = BumpedText();
    const QString hold = HoldText();
    const int used = int(bumped.size() + hold.size()) + DisplayWidth(m_extraText);
    const int room = qMax(0, m_width - PictureWidth() - used);
    QString line = TruncateToWidth(m_noPadding ? base : base + QString(LinePadding, u' '), room);
    for (const QString& part : {m_extraText, bumped, hold}) {
        if (part.isEmpty())
            continue;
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
    int left, foreground, background, pictureColumn = 0;
    QByteArray picture;
    {
        Guard guard(m_lock);
        // A state outside the known ones shows nothing, as no state does.
        if (m_state < 0 || m_state >= StateCount || !m_textDirty)
            return;
        line = ComposeLocked(separators);
        left = m_leftColumn;
        foreground = m_foreground;
        background = m_background;
        const QByteArray* data = m_touchPictures ? Picture() : nullptr;
        if (data && m_pictureDirty && m_width > 0) {
            picture = *data;
            pictureColumn = m_leftColumn + m_width - PictureWidth();
            m_pictureDirty = false;
        }
        // Cleared before sending, so a change made meanwhile is not lost.
        m_textDirty = false;
    }
    const auto resend = [this](bool text, bool picture) {
        Guard guard(m_lock);
        m_textDirty = m_textDirty || text;
        m_pictureDirty = m_pictureDirty || picture;
    };
    if (!link->DrawStatusBar(left, foreground, background, line)) {
        resend(true, !picture.isEmpty());
        return;
    }
    for (quint16 at : separators)
        link->SendStatusLine(left + at, SeparatorForeground(background), background, QByteArrayLiteral("|"));
    if (!picture.isEmpty() && !link->SendData(pictureColumn, CVX7Socket::StatusRow, picture))
        resend(false, true);
}

int CStatusBarInfo::HitTest(int column, int row) const
{
    Guard guard(m_lock);
    if (!m_touchPictures || row != CVX7Socket::StatusRow)
        return NoCommand;
    const int end = m_leftColumn + m_width;
    if (m_pictureMode == ButtonPicture)
        return HitTestButtons(column, end);
    if (m_pictureMode == DigitPicture)
        return HitTestDigits(column, end);
    return NoCommand;
}

int CStatusBarInfo::HitTestButtons(int column, int end) const
{
    static constexpr int commands[] = {CmdBump, CmdUnbump, CmdSummary, CmdTransfer};
    const int offset = column - (end - ButtonPictureWidth);
    if (offset < 0 || offset >= ButtonPictureWidth)
        return NoCommand;
    return commands[offset / 5];
}

int CStatusBarInfo::HitTestDigits(int column, int end) const
{
    const int offset = column - (end - DigitPictureWidth);
    if (offset < 0 || offset >= DigitPictureWidth)
        return NoCommand;
    return CmdStatusDigit0 + offset / 3;
}
