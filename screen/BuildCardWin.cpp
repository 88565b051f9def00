/*
 * Keeps what a station needs to show pictures or build cards and sends it over the station's link.
 * LoadSettings, the file list, the item name and Open fill one set of fields behind a lock, and
 * Open marks the view as due. The next Draw clears that mark, copies the fields and sends
 * everything from the copy: a frame with the names for item cards, the key help for two device
 * models, then the picture list. The list must therefore be filled before that Draw, and Close
 * empties it again.
 */
#include "screen/BuildCardWin.h"

#include "common/Log.h"
#include "common/SysSetting.h"
#include "common/UnicodeConverter.h"
#include "common/VXSetting.h"
#include "platform/NetInfo.h"
#include "stations/ControllerFrame.h"
#include "stations/VX7Socket.h"

namespace {

constexpr char kNextArrow = 0x10;
constexpr char kPreviousArrow = 0x11;
constexpr char kEntryEnd = 0x0D;
constexpr char kKeyEntryStart = 0x0A;
// The show-picture frame carries the timeout and three key codes before the list.
constexpr int kPictureFrameRoom = ControllerFrame::kMaxPayload - 5;

} // namespace

// The PC's address is asked of the system when a kitchen node's view opens,
// not for every station's view at the start.
CBuildCardWin::CBuildCardWin() = default;

void CBuildCardWin::LoadSettings(const CVXSetting& settings, SettingUserIndex user)
{
    // The key tables come from files: read before the lock is taken.
    const CVX7Keyboard::BumpBarTables tables = CVX7Keyboard::LoadBumpBarTables();
    // One write for all settings, so a reader cannot meet a new key together with an old keyboard
    // type.
    m_fields.Write([&](Fields& f) {
        f.nextKey = settings.GetPictureNextKey(user);
        f.prevKey = settings.GetPicturePrevKey(user);
        f.exitKeys = {settings.GetTrainingKey(user, 0), settings.GetTrainingKey(user, 1)};
        f.cardTimeout = settings.GetCardTimeout(user);
        f.keyboardType = settings.GetKeyboardType(user);
        f.deviceType = settings.GetStationOptionInt(kOptionDevTyp, 0);
        f.keyboard.SetKeyboardType(f.keyboardType);
        f.keyboard.SetBumpBarTables(tables);
        settings.GetStatusBarColors(f.helpBackground, f.helpForeground);
    });
}

void CBuildCardWin::ClearFiles()
{
    m_fields.Write([](Fields& f) { f.files.clear(); });
}

void CBuildCardWin::AddFile(const QString& name)
{
    m_fields.Write([&name](Fields& f) { f.files << name; });
}

void CBuildCardWin::SetItemName(const QString& name)
{
    m_fields.Set(&Fields::itemName, name);
}

QStringList CBuildCardWin::GetFiles() const
{
    return m_fields.Get(&Fields::files);
}

QString CBuildCardWin::GetItemName() const
{
    return m_fields.Get(&Fields::itemName);
}

void CBuildCardWin::Open(int mode)
{
    QString buildCards, pictures, address;
    // Asked once and used for both steps below, so a settings load in between cannot make the
    // second step store folders that were never read.
    const bool kitchenNode = GetDeviceType() == KitchenNode;
    if (kitchenNode) {
        // Read outside the lock: a draw need not wait for the settings file.
        CSysSetting system;
        system.Load();
        system.GetTnodeFolders(buildCards, pictures);
        address = CNetInfo::GetAddresses(true);
    }
    m_fields.Write([&](Fields& f) {
        f.mode = mode;
        if (kitchenNode) {
            f.pcAddress = address;
            // Only the share's name is kept, as the node reaches the folder over the network and
            // not by its local path.
            f.buildCardFolder = ShareNameOf(buildCards);
            f.pictureFolder = ShareNameOf(pictures);
        }
        // Set in the same write as the mode and folders, so a Draw on another thread finds either
        // none of them or all.
        f.shown = true;
    });
}

void CBuildCardWin::Close()
{
    m_fields.Write([](Fields& f) {
        f.shown = false;
        // Files and item belong to one showing and go with it. Mode, address, folders and settings
        // stay until they are next set.
        f.files.clear();
        f.itemName.clear();
    });
}

bool CBuildCardWin::IsShown() const
{
    return m_fields.Get(&Fields::shown);
}

void CBuildCardWin::SetShown(bool shown)
{
    m_fields.Set(&Fields::shown, shown);
}

int CBuildCardWin::GetMode() const
{
    return m_fields.Get(&Fields::mode);
}

int CBuildCardWin::GetDeviceType() const
{
    return m_fields.Get(&Fields::deviceType);
}

QString CBuildCardWin::GetPcAddress() const
{
    const QString opened = m_fields.Get(&Fields::pcAddress);
    // Empty until a kitchen node's view has been opened; up to then the system is asked at each
    // call.
    return opened.isEmpty() ? CNetInfo::GetAddresses(true) : opened;
}

void CBuildCardWin::Draw(CVX7Socket* link)
{
    if (!link)
        return;
    Fields opening;
    // Test and clear happen in one write, so of two threads drawing at once just one sends the
    // pictures.
    const bool due = m_fields.Write([&opening](Fields& f) {
        if (!f.shown)
            return false;
        // Sent once, whatever the link answers.
        f.shown = false;
        // Sending works on this copy, so the lock is not held while the link is busy and later
        // changes do not mix into the frames.
        opening = f;
        return true;
    });
    if (!due)
        return;
    opening.keyboard.SetKeyboardType(opening.keyboardType);
    if (opening.mode == ItemCards)
        DrawPictureFrame(link, opening);
    if (opening.deviceType == FirstModel || opening.deviceType == SecondModel)
        DrawKeyHelp(link, opening);
    SendPictures(link, opening);
}

void CBuildCardWin::DrawPictureFrame(CVX7Socket* link, const Fields& f)
{
    link->DrawBox(kFrameColumn, kFrameRow, kFrameWidth, kFrameHeight, kFrameAttribute);
    const QString title = QStringLiteral("Pictures");
    // Centred on the frame's top row: the eight letters leave half of the remaining width on
    // either side.
    link->DrawString(kFrameColumn + (kFrameWidth - int(title.size())) / 2, kFrameRow, title, kFrameAttribute);
    for (int i = 0; i < int(f.files.size()); ++i) {
        const QString& name = f.files[i];
        // The empty test must come first, since front() needs at least one character. A skipped
        // name still uses up its row, because the row follows from the index.
        if (name.isEmpty() || name.front() == QLatin1Char('\n'))
            continue;
        // Twelve names a column; later ones go over the second column's rows.
        const int column = i < kNamesPerColumn ? kFrameColumn + 1 : kFrameColumn + 17;
        // Index 11 is the last row of the first column and 12 the first row of the second. Index
        // 24 lands on that same row again.
        link->DrawString(column, kFrameRow + 1 + i % kNamesPerColumn, name, kFrameAttribute);
    }
}

QString CBuildCardWin::GetNextKeyName() const
{
    // Key and keyboard are read under one lock, so the name is looked up in the tables that were
    // loaded with that key.
    return m_fields.Read([](const Fields& f) { return f.keyboard.GetAssignmentText(f.nextKey); });
}

QString CBuildCardWin::GetPrevKeyName() const
{
    return m_fields.Read([](const Fields& f) { return f.keyboard.GetAssignmentText(f.prevKey); });
}

QString CBuildCardWin::GetExitKeyName() const
{
    return m_fields.Read([](const Fields& f) { return f.keyboard.GetAssignmentText(f.exitKeys[0]); });
}

QByteArray CBuildCardWin::BuildKeyHelpLine() const
{
    // Goes through the same function as Draw, but on the current fields instead of Draw's copy.
    return m_fields.Read(&CBuildCardWin::KeyHelpLine);
}

QByteArray CBuildCardWin::KeyHelpLine(const Fields& f)
{
    const auto name = [&f](const QString& assignment) {
        // Converted to the bytes that are sent, because the length limit and the centring below
        // count bytes.
        return CUnicodeConverter::WideToAnsi(f.keyboard.GetAssignmentText(assignment));
    };
    QByteArray line;
    line += kNextArrow;
    line += ": [" + name(f.nextKey) + "]   ";
    line += kPreviousArrow;
    line += ": [" + name(f.prevKey) + "]   EXIT: [" + name(f.exitKeys[0]) + "]";
    if (line.size() > kMaxHelpBytes) {
        theLog.Write(QStringLiteral("Picture key help cut to %1 bytes").arg(kMaxHelpBytes));
        line.truncate(kMaxHelpBytes);
    }
    return line;
}

void CBuildCardWin::DrawKeyHelp(CVX7Socket* link, const Fields& f)
{
    const QByteArray line = KeyHelpLine(f);
    // Centred on 80 columns: a line of 40 bytes starts at column 20.
    link->SendStatusLine((80 - int(line.size())) / 2, f.helpForeground, f.helpBackground, line);
}

int CBuildCardWin::FirstKeyCode(const QString& assignment)
{
    int first = 0, second = 0;
    CVX7Keyboard::ParseKeyAssignment(assignment, first, second);
    // An assignment can parse into two codes, but the picture frame has room for one per key, so
    // the second is dropped.
    return first;
}

QByteArray CBuildCardWin::BuildPictureList() const
{
    return m_fields.Read(&CBuildCardWin::PictureList);
}

QByteArray CBuildCardWin::PictureList(const Fields& f)
{
    const bool kitchenNode = f.deviceType == KitchenNode;
    QByteArrayList entries;
    // A kitchen node shows a station's pictures from the folder itself.
    const QStringList files = kitchenNode && f.mode == StationPictures ? QStringList{QString()} : f.files;
    const QString folder = f.mode == ItemCards ? f.buildCardFolder : f.pictureFolder;
    for (const QString& file : files) {
        // A kitchen node gets a full network path of address, share and file; other devices get
        // the name as it was added. Both values go through one arg() call, so a percent sign in
        // the address is not taken for a place marker.
        const QString path = kitchenNode ? QStringLiteral("\\\\%1\\%2\\").arg(f.pcAddress, folder) + file : file;
        entries << CUnicodeConverter::WideToAnsi(path) + kEntryEnd;
    }
    if (kitchenNode) {
        // Key entries follow the files and are told apart by their leading byte. An unassigned key
        // gets no entry.
        for (const QString& exitKey : f.exitKeys) {
            if (!exitKey.isEmpty())
                entries << kKeyEntryStart + CUnicodeConverter::WideToAnsi(exitKey) + kEntryEnd;
        }
    }
    // Whole entries only, within both the list's room and what one frame carries.
    const int room = qMin(int(kMaxListBytes), kPictureFrameRoom + 1);
    QByteArray list;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Stops at the first entry that does not fit, even if a later one would, so the list stays
        // an unbroken beginning of the entries. If the very first is too long, the list is empty
        // and chop() has no effect.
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
    // Draw has already cleared its mark, so nothing is tried again until the view is next opened
    // or marked as shown.
    if (list.isEmpty()) {
        theLog.Write(QStringLiteral("No picture to show"));
        return;
    }
    // The previous key goes before the next key here, the reverse of the help line. The casts keep
    // the low 16 bits of the timeout and the low 8 bits of each key code.
    link->ShowPicture(quint16(f.cardTimeout), quint8(FirstKeyCode(f.prevKey)), quint8(FirstKeyCode(f.nextKey)),
                      quint8(FirstKeyCode(f.exitKeys[0])), list);
}

QByteArray BuildHidePictureFrame()
{
    // Just builds the bytes; sending them is left to the caller.
    return ControllerFrame::Command(ControllerCommand::HidePicture);
}

QString ShareNameOf(const QString& folderSetting)
{
    QString path = folderSetting;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Trailing separators must go first, or the last section would be empty: "D:\kds\Pictures\"
    // becomes "D:/kds/Pictures" and yields "Pictures". A text without a separator comes back
    // unchanged, an empty one stays empty.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path.section(QLatin1Char('/'), -1);
}
