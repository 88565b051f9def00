#include "screen/BuildCardWin.h"

#include "common/Log.h"
#include "common/SysSetting.h"
#include "common/UnicodeConverter.h"
#include "common/VXSetting.h"
#include "platform/NetInfo.h"
#include "stations/ControllerFrame.h"
#include "stations/VX7Socket.h"

namespace {

constexpr int OptionDeviceType = 15;
constexpr char NextArrow = 0x10;
constexpr char PreviousArrow = 0x11;
constexpr char EntryEnd = 0x0D;
constexpr char KeyEntryStart = 0x0A;
// The show-picture frame carries the timeout and three key codes before the list.
constexpr int PictureFrameRoom = ControllerFrame::MaxPayload - 5;

} // namespace

CBuildCardWin::CBuildCardWin()
{
    InitFields();
    m_pcAddress = CNetInfo::GetAddresses(true);
}

void CBuildCardWin::InitFields()
{
    m_keyboard.SetKeyboardType(0);
    m_cardTimeout = 5;
    m_prevKey.clear();
    m_nextKey.clear();
    m_exitKeys = {};
    m_files.clear();
    m_itemName.clear();
    m_shown = false;
    m_keyboardType = 0;
    m_deviceType = FirstModel;
    m_buildCardFolder.clear();
    m_pictureFolder.clear();
    m_mode = StationPictures;
}

void CBuildCardWin::LoadSettings(const CVXSetting& settings, SettingUserIndex user)
{
    std::lock_guard lock(m_lock);
    m_nextKey = settings.GetPictureNextKey(user);
    m_prevKey = settings.GetPicturePrevKey(user);
    m_exitKeys = {settings.GetTrainingKey(user, 0), settings.GetTrainingKey(user, 1)};
    m_cardTimeout = settings.GetCardTimeout(user);
    m_keyboardType = settings.GetKeyboardType(user);
    m_deviceType = settings.GetStationOptionInt(OptionDeviceType, 0);
    m_keyboard.SetKeyboardType(m_keyboardType);
    LoadKeyTables();
}

void CBuildCardWin::LoadKeyTables()
{
    CVX7Keyboard::BumpBarTables tables{};
    for (int type = 0; type < CVX7Keyboard::BumpBarModelCount; ++type)
        CVXSetting::LoadBumpBarKeys(type, tables[type]);
    m_keyboard.SetBumpBarTables(tables);
}

void CBuildCardWin::ClearFiles()
{
    std::lock_guard lock(m_lock);
    m_files.clear();
}

void CBuildCardWin::AddFile(const QString& name)
{
    std::lock_guard lock(m_lock);
    m_files << name;
}

void CBuildCardWin::SetItemName(const QString& name)
{
    std::lock_guard lock(m_lock);
    m_itemName = name;
}

QStringList CBuildCardWin::GetFiles() const
{
    std::lock_guard lock(m_lock);
    return m_files;
}

QString CBuildCardWin::GetItemName() const
{
    std::lock_guard lock(m_lock);
    return m_itemName;
}

void CBuildCardWin::Open(int mode)
{
    QString buildCards, pictures;
    const bool kitchenNode = GetDeviceType() == KitchenNode;
    if (kitchenNode) {
        // Read outside the lock: a draw need not wait for the settings file.
        CSysSetting system;
        system.Load();
        system.GetTnodeFolders(buildCards, pictures);
    }
    std::lock_guard lock(m_lock);
    m_mode = mode;
    if (kitchenNode) {
        m_buildCardFolder = ShareNameOf(buildCards);
        m_pictureFolder = ShareNameOf(pictures);
    }
    m_shown = true;
}

void CBuildCardWin::Close()
{
    std::lock_guard lock(m_lock);
    m_shown = false;
    m_files.clear();
    m_itemName.clear();
}

bool CBuildCardWin::IsShown() const
{
    std::lock_guard lock(m_lock);
    return m_shown;
}

void CBuildCardWin::SetShown(bool shown)
{
    std::lock_guard lock(m_lock);
    m_shown = shown;
}

int CBuildCardWin::GetMode() const
{
    std::lock_guard lock(m_lock);
    return m_mode;
}

int CBuildCardWin::GetDeviceType() const
{
    std::lock_guard lock(m_lock);
    return m_deviceType;
}

QString CBuildCardWin::GetPcAddress() const
{
    std::lock_guard lock(m_lock);
    return m_pcAddress;
}

void CBuildCardWin::Draw(CVX7Socket* link)
{
    // Held through the sends, so a close or a refill waits for the list it would change.
    std::lock_guard lock(m_lock);
    if (!m_shown || !link)
        return;
    m_keyboard.SetKeyboardType(m_keyboardType);
    if (m_mode == ItemCards)
        DrawPictureFrame(link);
    if (m_deviceType == FirstModel || m_deviceType == SecondModel)
        DrawKeyHelp(link);
    SendPictures(link);
    m_shown = false;
}

void CBuildCardWin::DrawPictureFrame(CVX7Socket* link) const
{
    link->DrawBox(FrameColumn, FrameRow, FrameWidth, FrameHeight, FrameAttribute);
    const QString title = QStringLiteral("Pictures");
    link->DrawString(FrameColumn + (FrameWidth - int(title.size())) / 2, FrameRow, title, FrameAttribute);
    for (int i = 0; i < int(m_files.size()); ++i) {
        const QString& name = m_files[i];
        if (name.isEmpty() || name.front() == QLatin1Char('\n'))
            continue;
        const int column = i < NamesPerColumn ? FrameColumn + 1 : FrameColumn + 17;
        link->DrawString(column, FrameRow + 1 + i % NamesPerColumn, name, FrameAttribute);
    }
}

QString CBuildCardWin::GetNextKeyName() const
{
    std::lock_guard lock(m_lock);
    return m_keyboard.GetAssignmentText(m_nextKey);
}

QString CBuildCardWin::GetPrevKeyName() const
{
    std::lock_guard lock(m_lock);
    return m_keyboard.GetAssignmentText(m_prevKey);
}

QString CBuildCardWin::GetExitKeyName() const
{
    std::lock_guard lock(m_lock);
    return m_keyboard.GetAssignmentText(m_exitKeys[0]);
}

QByteArray CBuildCardWin::BuildKeyHelpLine() const
{
    std::lock_guard lock(m_lock);
    return BuildKeyHelpLineLocked();
}

QByteArray CBuildCardWin::BuildKeyHelpLineLocked() const
{
    const auto name = [this](const QString& assignment) {
        return CUnicodeConverter::WideToAnsi(m_keyboard.GetAssignmentText(assignment));
    };
    QByteArray line;
    line += NextArrow;
    line += ": [" + name(m_nextKey) + "]   ";
    line += PreviousArrow;
    line += ": [" + name(m_prevKey) + "]   EXIT: [" + name(m_exitKeys[0]) + "]";
    if (line.size() > MaxHelpBytes) {
        theLog.Write(QStringLiteral("Picture key help cut to %1 bytes").arg(MaxHelpBytes));
        line.truncate(MaxHelpBytes);
    }
    return line;
}

void CBuildCardWin::DrawKeyHelp(CVX7Socket* link) const
{
    const QByteArray line = BuildKeyHelpLineLocked();
    link->SendStatusLine((80 - int(line.size())) / 2, HelpForeground, HelpBackground, line);
}

int CBuildCardWin::FirstKeyCode(const QString& assignment)
{
    int first = 0, second = 0;
    CVX7Keyboard::ParseKeyAssignment(assignment, first, second);
    return first;
}

QByteArray CBuildCardWin::BuildPictureList() const
{
    std::lock_guard lock(m_lock);
    return BuildPictureListLocked();
}

QByteArray CBuildCardWin::BuildPictureListLocked() const
{
    const bool kitchenNode = m_deviceType == KitchenNode;
    QByteArrayList entries;
    // A kitchen node shows a station's pictures from the folder itself.
    const QStringList files = kitchenNode && m_mode == StationPictures ? QStringList{QString()} : m_files;
    const QString folder = m_mode == ItemCards ? m_buildCardFolder : m_pictureFolder;
    for (const QString& file : files) {
        const QString path = kitchenNode ? QStringLiteral("\\\\%1\\%2\\").arg(m_pcAddress, folder) + file : file;
        entries << CUnicodeConverter::WideToAnsi(path) + EntryEnd;
    }
    if (kitchenNode) {
        for (const QString& exitKey : m_exitKeys) {
            if (!exitKey.isEmpty())
                entries << KeyEntryStart + CUnicodeConverter::WideToAnsi(exitKey) + EntryEnd;
        }
    }
    // Whole entries only, within both the list's room and what one frame carries.
    const int room = qMin(int(MaxListBytes), PictureFrameRoom + 1);
    QByteArray list;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (list.size() + entries[i].size() > room) {
            theLog.Write(QStringLiteral("Picture list cut to %1 of %2 entries").arg(i).arg(entries.size()));
            break;
        }
        list += entries[i];
    }
    // The last entry's end is not sent.
    list.chop(1);
    return list;
}

void CBuildCardWin::SendPictures(CVX7Socket* link) const
{
    const QByteArray list = BuildPictureListLocked();
    if (list.isEmpty()) {
        theLog.Write(QStringLiteral("No picture to show"));
        return;
    }
    link->ShowPicture(quint16(m_cardTimeout), quint8(FirstKeyCode(m_prevKey)), quint8(FirstKeyCode(m_nextKey)),
                      quint8(FirstKeyCode(m_exitKeys[0])), list);
}

QByteArray BuildHidePictureFrame()
{
    return ControllerFrame::Command(ControllerCommand::HidePicture);
}

QString ShareNameOf(const QString& folderSetting)
{
    QString path = folderSetting;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path.section(QLatin1Char('/'), -1);
}
