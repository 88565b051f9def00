#include "screen/BuildCardWin.h"

#include "common/Log.h"
#include "common/SysSetting.h"
#include "common/UnicodeConverter.h"
#include "common/VXSetting.h"
#include "platform/NetInfo.h"
#include "stations/ControllerFrame.h"
#include "stations/VX7Socket.h"

namespace {

constexpr char NextArrow = 0x10;
constexpr char PreviousArrow = 0x11;
constexpr char EntryEnd = 0x0D;
constexpr char KeyEntryStart = 0x0A;
// The show-picture frame carries the timeout and three key codes before the list.
constexpr int PictureFrameRoom = ControllerFrame::MaxPayload - 5;

} // namespace

CBuildCardWin::CBuildCardWin()
{
    m_fields.pcAddress = CNetInfo::GetAddresses(true);
}

void CBuildCardWin::LoadSettings(const CVXSetting& settings, SettingUserIndex user)
{
    std::lock_guard lock(m_lock);
    Fields& f = m_fields;
    f.nextKey = settings.GetPictureNextKey(user);
    f.prevKey = settings.GetPicturePrevKey(user);
    f.exitKeys = {settings.GetTrainingKey(user, 0), settings.GetTrainingKey(user, 1)};
    f.cardTimeout = settings.GetCardTimeout(user);
    f.keyboardType = settings.GetKeyboardType(user);
    f.deviceType = settings.GetStationOptionInt(kOptionDevTyp, 0);
    f.keyboard.SetKeyboardType(f.keyboardType);
    LoadKeyTables();
}

void CBuildCardWin::LoadKeyTables()
{
    CVX7Keyboard::BumpBarTables tables{};
    for (int type = 0; type < CVX7Keyboard::BumpBarModelCount; ++type)
        CVXSetting::LoadBumpBarKeys(type, tables[type]);
    m_fields.keyboard.SetBumpBarTables(tables);
}

void CBuildCardWin::ClearFiles()
{
    std::lock_guard lock(m_lock);
    m_fields.files.clear();
}

void CBuildCardWin::AddFile(const QString& name)
{
    std::lock_guard lock(m_lock);
    m_fields.files << name;
}

void CBuildCardWin::SetItemName(const QString& name)
{
    std::lock_guard lock(m_lock);
    m_fields.itemName = name;
}

QStringList CBuildCardWin::GetFiles() const
{
    std::lock_guard lock(m_lock);
    return m_fields.files;
}

QString CBuildCardWin::GetItemName() const
{
    std::lock_guard lock(m_lock);
    return m_fields.itemName;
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
    m_fields.mode = mode;
    if (kitchenNode) {
        m_fields.buildCardFolder = ShareNameOf(buildCards);
        m_fields.pictureFolder = ShareNameOf(pictures);
    }
    m_fields.shown = true;
}

void CBuildCardWin::Close()
{
    std::lock_guard lock(m_lock);
    m_fields.shown = false;
    m_fields.files.clear();
    m_fields.itemName.clear();
}

bool CBuildCardWin::IsShown() const
{
    std::lock_guard lock(m_lock);
    return m_fields.shown;
}

void CBuildCardWin::SetShown(bool shown)
{
    std::lock_guard lock(m_lock);
    m_fields.shown = shown;
}

int CBuildCardWin::GetMode() const
{
    std::lock_guard lock(m_lock);
    return m_fields.mode;
}

int CBuildCardWin::GetDeviceType() const
{
    std::lock_guard lock(m_lock);
    return m_fields.deviceType;
}

QString CBuildCardWin::GetPcAddress() const
{
    std::lock_guard lock(m_lock);
    return m_fields.pcAddress;
}

void CBuildCardWin::Draw(CVX7Socket* link)
{
    Fields opening;
    {
        std::lock_guard lock(m_lock);
        if (!m_fields.shown || !link)
            return;
        // Sent once, whatever the link answers.
        m_fields.shown = false;
        opening = m_fields;
    }
    opening.keyboard.SetKeyboardType(opening.keyboardType);
    if (opening.mode == ItemCards)
        DrawPictureFrame(link, opening);
    if (opening.deviceType == FirstModel || opening.deviceType == SecondModel)
        DrawKeyHelp(link, opening);
    SendPictures(link, opening);
}

void CBuildCardWin::DrawPictureFrame(CVX7Socket* link, const Fields& f)
{
    link->DrawBox(FrameColumn, FrameRow, FrameWidth, FrameHeight, FrameAttribute);
    const QString title = QStringLiteral("Pictures");
    link->DrawString(FrameColumn + (FrameWidth - int(title.size())) / 2, FrameRow, title, FrameAttribute);
    for (int i = 0; i < int(f.files.size()); ++i) {
        const QString& name = f.files[i];
        if (name.isEmpty() || name.front() == QLatin1Char('\n'))
            continue;
        // Twelve names a column; later ones go over the second column's rows.
        const int column = i < NamesPerColumn ? FrameColumn + 1 : FrameColumn + 17;
        link->DrawString(column, FrameRow + 1 + i % NamesPerColumn, name, FrameAttribute);
    }
}

QString CBuildCardWin::GetNextKeyName() const
{
    std::lock_guard lock(m_lock);
    return m_fields.keyboard.GetAssignmentText(m_fields.nextKey);
}

QString CBuildCardWin::GetPrevKeyName() const
{
    std::lock_guard lock(m_lock);
    return m_fields.keyboard.GetAssignmentText(m_fields.prevKey);
}

QString CBuildCardWin::GetExitKeyName() const
{
    std::lock_guard lock(m_lock);
    return m_fields.keyboard.GetAssignmentText(m_fields.exitKeys[0]);
}

QByteArray CBuildCardWin::BuildKeyHelpLine() const
{
    std::lock_guard lock(m_lock);
    return KeyHelpLine(m_fields);
}

QByteArray CBuildCardWin::KeyHelpLine(const Fields& f)
{
    const auto name = [&f](const QString& assignment) {
        return CUnicodeConverter::WideToAnsi(f.keyboard.GetAssignmentText(assignment));
    };
    QByteArray line;
    line += NextArrow;
    line += ": [" + name(f.nextKey) + "]   ";
    line += PreviousArrow;
    line += ": [" + name(f.prevKey) + "]   EXIT: [" + name(f.exitKeys[0]) + "]";
    if (line.size() > MaxHelpBytes) {
        theLog.Write(QStringLiteral("Picture key help cut to %1 bytes").arg(MaxHelpBytes));
        line.truncate(MaxHelpBytes);
    }
    return line;
}

void CBuildCardWin::DrawKeyHelp(CVX7Socket* link, const Fields& f)
{
    const QByteArray line = KeyHelpLine(f);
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
    return PictureList(m_fields);
}

QByteArray CBuildCardWin::PictureList(const Fields& f)
{
    const bool kitchenNode = f.deviceType == KitchenNode;
    QByteArrayList entries;
    // A kitchen node shows a station's pictures from the folder itself.
    const QStringList files = kitchenNode && f.mode == StationPictures ? QStringList{QString()} : f.files;
    const QString folder = f.mode == ItemCards ? f.buildCardFolder : f.pictureFolder;
    for (const QString& file : files) {
        const QString path = kitchenNode ? QStringLiteral("\\\\%1\\%2\\").arg(f.pcAddress, folder) + file : file;
        entries << CUnicodeConverter::WideToAnsi(path) + EntryEnd;
    }
    if (kitchenNode) {
        for (const QString& exitKey : f.exitKeys) {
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

void CBuildCardWin::SendPictures(CVX7Socket* link, const Fields& f)
{
    const QByteArray list = PictureList(f);
    if (list.isEmpty()) {
        theLog.Write(QStringLiteral("No picture to show"));
        return;
    }
    link->ShowPicture(quint16(f.cardTimeout), quint8(FirstKeyCode(f.prevKey)), quint8(FirstKeyCode(f.nextKey)),
                      quint8(FirstKeyCode(f.exitKeys[0])), list);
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
