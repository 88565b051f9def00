/*
 * Edits which PC key code each bump-bar key sends. Picking a model or a key on the map shows its
 * code in the key list, and choosing from that list writes straight into the edited maps, in
 * memory only. A second copy stays as loaded, because the re-map needs the old and the new codes
 * together. OK writes maps and assignments into one settings document and saves it once.
 * LoadKeyMaps must run before the dialog is shown.
 */
#include "settingslib/BumpBarKeyDlg.h"

#include "common/BaseSetting.h"
#include "common/LanguageManager.h"
#include "common/Log.h"
#include "common/Prompts.h"
#include "common/VXSetting.h"
#include "common/XML.h"
#include "platform/GuardedCall.h"
#include "settingslib/BumpBarMap.h"
#include "settingslib/BumpBarRemap.h"
#include "settingslib/LibraryLanguage.h"
#include "stations/VX7Keyboard.h"
#include "widgets/DialogParts.h"
#include "widgets/DialogTranslator.h"
#include "widgets/DialogUnits.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// The position in this list is the model number that indexes the maps, so the order must not
// change.
const char* const kModelNames[] = {"Option-A", "Option-B", "Option-C", "Option-D", "Option-E", "Option-G"};
const QString kTitle = QStringLiteral("Bump bar setting");
// The icons of "Left Arrow", "Right Arrow", "Up Arrow", "Down Arrow", "Enter".
constexpr int kIcons[] = {8019, 8018, 8017, 8020, 8021};

} // namespace

CBumpBarKeyDlg::CBumpBarKeyDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(kTitle);
    setFixedSize(DialogUnits::Size(291, 166));

    auto* modelCaption = new QLabel(QStringLiteral("Bump Bar Type:"), this);
    DialogParts::Place(modelCaption, kModelLabelId, DialogUnits::Rect(7, 9, 60, 8));
    m_models = new QComboBox(this);
    modelCaption->setBuddy(m_models);
    DialogParts::Place(m_models, kModelListId, DialogUnits::Rect(70, 7, 90, 14));
    for (const char* name : kModelNames)
        m_models->addItem(QString::fromLatin1(name));

    m_map = new CBumpBarMap(this);
    DialogParts::Place(m_map, kMapId, DialogUnits::Rect(3, 27, 284, 86));

    auto* keyCaption = new QLabel(QStringLiteral("Map to Key:"), this);
    DialogParts::Place(keyCaption, kKeyLabelId, DialogUnits::Rect(7, 123, 60, 8));
    m_keys = new QComboBox(this);
    keyCaption->setBuddy(m_keys);
    DialogParts::Place(m_keys, kKeyListId, DialogUnits::Rect(70, 121, 90, 14));
    m_update = DialogParts::AddButton(this, kUpdateId, QStringLiteral("Update"), DialogUnits::Rect(165, 121, 50, 14));
    m_update->hide();

    DialogParts::AddOkCancel(this, DialogUnits::Rect(180, 145, 50, 14), DialogUnits::Rect(235, 145, 50, 14));

    // Connected only after the list is filled and the other controls exist. The first addItem
    // moves the current index from -1 to 0, which would otherwise run OnModelChanged too early.
    connect(m_models, &QComboBox::currentIndexChanged, this,
            [this] { GuardedCall("bump-bar model change", [&] { OnModelChanged(); }); });
    connect(m_map, &CBumpBarMap::keySelected, this,
            [this] { GuardedCall("bump-bar key picked", [&] { ShowSelectedKey(); }); });
    // Only an explicit choice stores a code: showing a key in the list, or
    // the focus passing through it, must leave the map as it is.
    connect(m_keys, &QComboBox::activated, this,
            [this] { GuardedCall("bump-bar key chosen", [&] { ApplyChosenKey(); }); });
    connect(m_update, &QPushButton::clicked, this,
            [this] { GuardedCall("bump-bar key update", [&] { ApplyChosenKey(); }); });
}

// Takes the snapshot the re-map compares against. Calling it again would throw away unsaved edits,
// since both copies are replaced.
void CBumpBarKeyDlg::LoadKeyMaps()
{
    CGlobalFunction::LoadBumpBarKeys(m_maps);
    m_loaded = m_maps;
}

void CBumpBarKeyDlg::showEvent(QShowEvent* event)
{
    GuardedCall("bump-bar keys opening", [&] { InitDialog(); });
    QDialog::showEvent(event);
}

void CBumpBarKeyDlg::InitDialog()
{
    if (std::exchange(m_initialised, true))
        return;
    m_model = m_map->GetModel();
    m_map->SetIcons(kIcons[0], kIcons[1], kIcons[2], kIcons[3], kIcons[4]);
    {
        // The signal is held back while the key list is still empty; OnModelChanged is called
        // directly below, once the list has its rows.
        const QSignalBlocker quiet(m_models);
        m_models->setCurrentIndex(m_model);
    }

    CVX7Keyboard pc;
    m_keys->clear();
    // "Null" takes row 0, so each PC key sits one row below its index: key index 4 is row 5.
    // ShowSelectedKey adds this 1 and ApplyChosenKey takes it off.
    m_keys->addItem(QStringLiteral("Null"));
    for (int key = 0; key < pc.GetKeyCount(); ++key)
        m_keys->addItem(pc.GetKeyName(key));

    OnModelChanged();

    LoadLibraryLanguage();
    CDialogTranslator().TranslateDialog(this);
    // Comes after the translation because the captions are fitted to the text they finally show.
    DialogParts::FitCaptions({findChild<QLabel*>(QString::number(kModelLabelId)),
                              findChild<QLabel*>(QString::number(kKeyLabelId))});
    const QString title = CLanguageManager::GetInstance().GetText(kDialogId);
    setWindowTitle(title.isEmpty() ? kTitle : title);
}

void CBumpBarKeyDlg::OnModelChanged()
{
    // A list without a current entry reports -1, which is raised to 0 because the model indexes
    // the maps. The picked key carries over to the new model.
    m_model = std::max(0, m_models->currentIndex());
    m_map->SetModel(m_model);
    ShowSelectedKey();
}

// Only displays: setCurrentIndex does not emit activated, the signal that stores a code.
void CBumpBarKeyDlg::ShowSelectedKey()
{
    const int code = m_maps[m_model][m_map->GetSelectedKey()];
    CVX7Keyboard pc;
    // 0 and a code that is no PC key show "Null".
    m_keys->setCurrentIndex(code == 0 ? 0 : pc.GetKeyIndex(code) + 1);
}

// A model or key out of range throws from at() instead of writing elsewhere. The code is cut to
// one byte, so 0x141 would be kept as 0x41.
void CBumpBarKeyDlg::SetKeyCode(int model, int key, int code)
{
    m_maps.at(model).at(key) = static_cast<quint8>(code);
}

void CBumpBarKeyDlg::ApplyChosenKey()
{
    CVX7Keyboard pc;
    SetKeyCode(m_model, m_map->GetSelectedKey(), pc.GetKeyCode(m_keys->currentIndex() - 1));
}

QString CBumpBarKeyDlg::RemapAssignmentText(const QString& text, int keyboardType) const
{
    return BumpBarRemap(m_loaded, m_maps).AssignmentText(text, keyboardType);
}

void CBumpBarKeyDlg::RemapStation(CXML& xml, int station) const
{
    BumpBarRemap(m_loaded, m_maps).RemapStation(xml, station);
}

// Changes the document only and leaves saving to the caller. "Default" is station -1 and has no
// address to test, so it is handled before the loop.
void CBumpBarKeyDlg::RemapStoredAssignments(CXML& xml) const
{
    // Read from a copy of the file: the lookup would add an element for
    // every station to the document that is saved.
    CVXSetting::StationTexts addresses;
    CVXSetting::StationTexts ports;
    CVXSetting::LoadStationAddresses(addresses, ports, nullptr, nullptr);
    RemapStation(xml, -1);
    for (int station = 0; station < CVXSetting::kStationCount; ++station) {
        if (!addresses[station].isEmpty())
            RemapStation(xml, station);
    }
}

// Maps and assignments go out together, so the file does not end up with new maps beside
// assignments in old codes. Each call opens the file afresh; after a failed save the changed
// document is dropped, and a retry re-maps the stored texts once, not twice.
bool CBumpBarKeyDlg::SaveMapsAndAssignments() const
{
    CXML xml;
    if (!CBaseSetting::OpenSettingsFile(xml))
        return false;
    for (int type = 0; type < kBumpBarTypeCount; ++type)
        CVXSetting::WriteBumpBarKeys(xml, type, m_maps[type]);
    RemapStoredAssignments(xml);
    return CBaseSetting::SaveSettingsFile(xml);
}

void CBumpBarKeyDlg::accept()
{
    // Starts as false so that an exception inside the guarded call counts as not saved.
    bool saved = false;
    GuardedCall("bump-bar keys OK", [&] { saved = SaveMapsAndAssignments(); });
    if (!saved) {
        // Nothing was written; the operator may fix the folder and try again.
        theLog.WriteError(QStringLiteral("bump-bar key maps not saved"));
        IPrompts::current().Tell(
            QStringLiteral("The bump-bar key maps could not be saved. The settings file was left as it was."),
            windowTitle(), IPrompts::Icon::Warning);
        return;
    }
    QDialog::accept();
}
