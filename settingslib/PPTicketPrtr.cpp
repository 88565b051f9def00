/*
 * Edits how a station prints tickets: port, printer type, control codes, line width, copies, print
 * options and the ticket template. LoadFromSetting copies the stored values into members and
 * ShowValues puts them into the controls; on OK, TakeValues reads the controls back into the
 * members, which SavePrinterCodes and SaveToSetting then write. Codes and width belong to a
 * printer type and not to the station, so they are loaded anew whenever the type changes. An event
 * filter checks the code and number edits as they lose the focus.
 */
#include "settingslib/PPTicketPrtr.h"

#include "common/LanguageManager.h"
#include "common/Prompts.h"
#include "common/TextHelpers.h"
#include "common/TextIds.h"
#include "common/VXSetting.h"
#include "platform/GuardedCall.h"
#include "settingslib/NamedControl.h"
#include "settingslib/StationItemFilter.h"
#include "widgets/DialogLayout.h"
#include "widgets/DialogTranslator.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <tuple>

namespace {

enum ControlId {
    kUsbId = 1167,
    kSaveId = 1272,
    kPrinterId = 1312,
    kWidthId = 1319,
    kCopiesId = 1323,
    kPrintTimeId = 8055,
    kTemplateId = 8083,
    kItemFilterId = 8084,
    kWhichOrdersId = 8143,
};

// The code edits by the tag they send: t0 "<b>", t1 "</b>", t2 "</i>",
// t3 "</red>", t4 "<i>", t5 "<pc>", t6 "<red>".
constexpr std::array<int, CPPTicketPrtr::kCodeCount> kCodeIds = {1108, 1109, 1315, 1313, 1314, 1316, 1110};
// Rows of the code table in the order the page shows them: tag index, tag,
// description text id and text.
struct CodeRow {
    // Index into kCodeIds, m_codeEdits and m_codes, not the row on the page. The third row has tag
    // 6, so "<red>" gets the edit with id 1110.
    int tag;
    const char* tagText;
    int textId;
    const char* text;
};
constexpr std::array<CodeRow, CPPTicketPrtr::kCodeCount> kCodeRows = {{
    {0, "<b>", 11707, "Bold Font"},
    {1, "</b>", 11708, "Normal Font"},
    {6, "<red>", 11709, "Red Color"},
    {3, "</red>", 11710, "Normal Color"},
    {4, "<i>", 11711, "Italic Font"},
    {2, "</i>", 11712, "Normal Font"},
    {5, "<pc>", 11713, "Paper Cut"},
}};

// The five checks: control id, text, station option. The last three are
// hidden and write back what they were loaded with.
struct CheckRow {
    int id;
    const char* text;
    int option;
    bool shown;
};
// Row i goes with m_checks[i] and m_checkBoxes[i], so both arrays need as many elements as there
// are rows here.
constexpr std::array<CheckRow, 5> kCheckRows = {{
    {11718, "Check Printer Status Before Printing", 13, true},
    {11719, "Overlay Printing", 100, true},
    {11720, "Simulate </b> by Overlay Printing", 101, false},
    {8129, "Only print items, which have condiments", 102, false},
    {8132, "Print orders when modified", 181, false},
}};

constexpr int kWhichOrdersOption = kOptionPrnWhOrd;
constexpr int kDeviceTypeOption = kOptionDevTyp;
// The one device type for which ApplyDeviceType shows the USB port.
constexpr int kVx4200 = 2;
// Port values are the button ids given in BuildPortGroup: 0 for no ticket, 1 and 2 for the COM
// ports, 3 for USB.
constexpr int kUsbPort = 3;
constexpr int kCom1Port = 1;

constexpr int kPrintTimeText = 11750;
constexpr int kNumberWarningText = kTextNumberWarning;
constexpr int kWarningCaptionText = kTextWarningCaption;
constexpr int kHexWarningText = 23004;

// Selects an entry without sending the change signal, so showing a loaded printer type does not
// run OnPrinterType. An index outside the list clears the choice: of the six printer types 5 is
// the last valid index, and 6 gives -1.
void select(QComboBox* list, int index)
{
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

// The counterpart of select: with nothing chosen the loaded value stays. A stored printer type of
// 9, which the list cannot show, is therefore saved as 9 again and not as -1.
int chosen(const QComboBox* list, int loaded)
{
    return list->currentIndex() >= 0 ? list->currentIndex() : loaded;
}

void warn(int textId)
{
    const CLanguageManager& texts = CLanguageManager::GetInstance();
    IPrompts::current().Ask(texts.GetText(textId), texts.GetText(kWarningCaptionText), IPrompts::Buttons::Ok,
                            IPrompts::Icon::Warning);
}

// The edit shows one line per LF; the station keeps CR LF between lines.
QString shownTemplate(const QString& stored)
{
    QString text = stored;
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}

CPPTicketPrtr::CPPTicketPrtr(CBackupDB* database, QWidget* parent)
    : CSheetPage(parent)
    , m_database(database)
{
    setObjectName(QString::number(kPageId));
    BuildControls();
}

void CPPTicketPrtr::BuildControls()
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(BuildPortGroup(), 0, 0);
    layout->addWidget(BuildCodeGroup(), 0, 1);
    layout->addWidget(BuildOptionGroup(), 1, 0, 1, 2);
}

QWidget* CPPTicketPrtr::BuildPortGroup()
{
    auto* box = TranslatedControl(new QGroupBox(QStringLiteral("Ticket")), 11701);
    auto* column = new QVBoxLayout(box);
    m_port = new QButtonGroup(this);
    for (const auto& [id, text, value] :
         {std::tuple{11717, "No ticket", 0}, {11702, "COM1", 1}, {1136, "COM2", 2}, {kUsbId, "USB", 3}}) {
        auto* radio = TranslatedControl(new QRadioButton(QString::fromLatin1(text)), id);
        // With the port value as button id, checkedId can be stored as it is and button(value)
        // finds the radio to check.
        m_port->addButton(radio, value);
        column->addWidget(radio);
    }
    return box;
}

QWidget* CPPTicketPrtr::BuildCodeGroup()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    m_printer = NamedControl(new QComboBox, kPrinterId);
    // The position in this list is the stored printer type, from 0 to 5. Changing the order would
    // give stations another printer, so new entries belong at the end.
    m_printer->addItems({"Epson", "Citizen", "Star", "RQ310", "RQ320", "Custom"});
    grid->addWidget(TranslatedControl(CDialogLayout::Caption(0, QStringLiteral("Printer:"), m_printer), 11703), 0, 0);
    grid->addWidget(m_printer, 0, 1, 1, 2);
    grid->addWidget(TranslatedControl(CDialogLayout::Caption(0, QStringLiteral("Description")), 11704), 1, 0);
    grid->addWidget(TranslatedControl(CDialogLayout::Caption(0, QStringLiteral("Tag")), 11705), 1, 1);
    grid->addWidget(TranslatedControl(CDialogLayout::Caption(0, QStringLiteral("Command(e.g:1b,69)")), 11706), 1, 2);
    int row = 2;
    for (const CodeRow& code : kCodeRows) {
        auto* edit = NamedControl(new QLineEdit, kCodeIds[code.tag]);
        // Lets the page see the edit's FocusOut, on which eventFilter checks the text.
        edit->installEventFilter(this);
        m_codeEdits[code.tag] = edit;
        grid->addWidget(TranslatedControl(CDialogLayout::Caption(0, QString::fromLatin1(code.text), edit), code.textId),
                        row, 0);
        // A tag such as "<b>" shows as written.
        grid->addWidget(CDialogLayout::Caption(0, QString::fromLatin1(code.tagText)), row, 1);
        grid->addWidget(edit, row++, 2);
    }
    m_widthEdit = NamedControl(new QLineEdit, kWidthId);
    m_widthEdit->installEventFilter(this);
    grid->addWidget(
        TranslatedControl(CDialogLayout::Caption(0, QStringLiteral("Number of col for each line:"), m_widthEdit), 11714),
        row, 0, 1, 2);
    grid->addWidget(m_widthEdit, row++, 2);
    auto* save = NamedControl(new QPushButton(QStringLiteral("Save")), kSaveId);
    save->setVisible(false);
    connect(save, &QPushButton::clicked, this, [this] {
        GuardedCall("ticket printer save", [&] {
            // Must come first, since SavePrinterCodes writes the members and not the edits.
            TakeValues();
            SavePrinterCodes();
        });
    });
    grid->addWidget(save, row, 2);
    return box;
}

QWidget* CPPTicketPrtr::BuildOptionGroup()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    m_copiesEdit = NamedControl(new QLineEdit, kCopiesId);
    m_copiesEdit->installEventFilter(this);
    grid->addWidget(TranslatedControl(CDialogLayout::Caption(0, QStringLiteral("Copies of ticket:"), m_copiesEdit), 11715),
                    0, 0);
    grid->addWidget(m_copiesEdit, 0, 1);
    m_printTime = NamedControl(new QComboBox, kPrintTimeId);
    grid->addWidget(CDialogLayout::Caption(0, QStringLiteral("Print when:"), m_printTime), 1, 0);
    grid->addWidget(m_printTime, 1, 1);
    m_whichOrders = NamedControl(new QComboBox, kWhichOrdersId);
    // The position is the stored option value: 0 for all orders, 1 for items with condiments, 2
    // for leaving out modified orders.
    m_whichOrders->addItems(
        {"Print all orders", "Only Print items which have condiments", "Do not print orders when modified"});
    grid->addWidget(CDialogLayout::Caption(0, QStringLiteral("Orders:"), m_whichOrders), 2, 0);
    grid->addWidget(m_whichOrders, 2, 1);
    int row = 3;
    for (size_t i = 0; i < kCheckRows.size(); ++i) {
        auto* box = TranslatedControl(new QCheckBox(QString::fromLatin1(kCheckRows[i].text)), kCheckRows[i].id);
        box->setVisible(kCheckRows[i].shown);
        m_checkBoxes[i] = box;
        grid->addWidget(box, row++, 0, 1, 2);
    }
    m_template = NamedControl(new QPlainTextEdit, kTemplateId);
    grid->addWidget(TranslatedControl(CDialogLayout::Caption(0, QStringLiteral("Ticket Format:"), m_template), 11716), 0, 2);
    // Three fixed rows and five checks bring row to 8, so the template spans the seven rows 1 to 7
    // and the button below goes into row 8.
    grid->addWidget(m_template, 1, 2, row - 1, 1);
    auto* itemFilter = NamedControl(new QPushButton(QStringLiteral("Change Item Printing Setting")), kItemFilterId);
    itemFilter->setAutoDefault(false);
    connect(itemFilter, &QPushButton::clicked, this,
            [this] { GuardedCall("ticket item filter", [&] { OnItemFilter(); }); });
    grid->addWidget(itemFilter, row, 2);
    return box;
}

void CPPTicketPrtr::OnInitDialog()
{
    CDialogTranslator translator;
    translator.TranslateDialog(this);
    // The entries must exist before ShowValues selects one, because select leaves an empty list
    // without a choice.
    translator.FillComboBox(m_printTime, kPrintTimeText, 2);
    if (m_setting)
        LoadFromSetting();
    // Connected last, so that no change made while filling and loading can run OnPrinterType,
    // which would read controls that are not filled yet.
    ConnectHandlers();
}

void CPPTicketPrtr::ConnectHandlers()
{
    connect(m_printer, &QComboBox::currentIndexChanged, this,
            [this] { GuardedCall("ticket printer type", [&] { OnPrinterType(); }); });
}

void CPPTicketPrtr::LoadFromSetting()
{
    const CVXSetting& s = *m_setting;
    m_templateText = s.GetTicketFormat();
    // Gives every line end the form CR LF in two steps. Expanding LF at once would turn a stored
    // CR LF into CR CR LF, so CR LF is first reduced to LF.
    m_templateText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\n', QStringLiteral("\r\n"));
    m_portValue = s.GetTicketPort();
    m_printerType = s.GetTicketPrinterType();
    // Looks the codes and width up by m_printerType, so that member has to be set before.
    LoadPrinterValues();
    for (size_t i = 0; i < kCheckRows.size(); ++i)
        m_checks[i] = s.GetStationOptionBool(kCheckRows[i].option, false);
    m_copies = s.GetTicketCopies();
    m_printTimeValue = s.GetTicketPrintTime();
    m_whichOrdersValue = s.GetStationOptionInt(kWhichOrdersOption, 0);
    if (m_deviceType < 0)
        m_deviceType = s.GetStationOptionInt(kDeviceTypeOption, 0);
    ShowValues();
    // Follows ShowValues because it looks at the checked radio: a stored USB port is moved to COM1
    // here if the device type does not offer USB.
    ApplyDeviceType(m_deviceType);
}

// Reads the codes and width kept for m_printerType through static calls, without this station's
// setting. The list is cleared first so that no code of the former type is left if the load adds
// nothing.
void CPPTicketPrtr::LoadPrinterValues()
{
    m_codes.clear();
    CVXSetting::LoadTicketFormatTags(m_printerType, m_codes);
    m_width = CVXSetting::GetTicketPrinterWidth(m_printerType);
}

void CPPTicketPrtr::ShowValues()
{
    // A stored port without a radio gives null. Then no radio is checked, and TakeValues, finding
    // the id -1, keeps the stored port.
    if (QAbstractButton* radio = m_port->button(m_portValue))
        radio->setChecked(true);
    select(m_printer, m_printerType);
    // value(i) gives an empty text for a code the loaded list does not have.
    for (int i = 0; i < kCodeCount; ++i)
        m_codeEdits[i]->setText(m_codes.value(i));
    m_widthEdit->setText(QString::number(m_width));
    m_copiesEdit->setText(QString::number(m_copies));
    select(m_printTime, m_printTimeValue);
    select(m_whichOrders, m_whichOrdersValue);
    for (size_t i = 0; i < m_checkBoxes.size(); ++i)
        m_checkBoxes[i]->setChecked(m_checks[i]);
    m_template->setPlainText(shownTemplate(m_templateText));
}

// An edit that does not hold a number keeps the last good value; the focus
// check has already put it back and told the operator.
void CPPTicketPrtr::TakeValues()
{
    if (m_port->checkedId() >= 0)
        m_portValue = m_port->checkedId();
    m_printerType = chosen(m_printer, m_printerType);
    // The edits are stored by tag index, so going through them in order rebuilds the list in the
    // order that loading and saving use.
    m_codes.clear();
    for (const QLineEdit* edit : m_codeEdits)
        m_codes << edit->text();
    if (CheckNumberText(m_widthEdit->text()) == 1)
        m_width = m_widthEdit->text().toInt();
    if (CheckNumberText(m_copiesEdit->text()) == 1)
        m_copies = m_copiesEdit->text().toInt();
    m_printTimeValue = chosen(m_printTime, m_printTimeValue);
    m_whichOrdersValue = chosen(m_whichOrders, m_whichOrdersValue);
    for (size_t i = 0; i < m_checkBoxes.size(); ++i)
        m_checks[i] = m_checkBoxes[i]->isChecked();
    // The edit separates lines with LF alone, so each one becomes CR LF again: "a" LF "b" is kept
    // as "a" CR LF "b".
    m_templateText = m_template->toPlainText().replace('\n', QStringLiteral("\r\n"));
}

// Offers USB for device type 2 only. If USB is checked while another type applies, the port falls
// back to COM1, so port 3 with type 0 becomes port 1. The radio is changed along with the member,
// since TakeValues would otherwise read USB back from the hidden button.
void CPPTicketPrtr::ApplyDeviceType(int deviceType)
{
    m_deviceType = deviceType;
    QAbstractButton* usb = m_port->button(kUsbPort);
    usb->setVisible(deviceType == kVx4200);
    if (deviceType != kVx4200 && m_port->checkedId() == kUsbPort) {
        m_portValue = kCom1Port;
        m_port->button(kCom1Port)->setChecked(true);
    }
}

// Codes typed for the type being left and not saved are dropped.
void CPPTicketPrtr::OnPrinterType()
{
    // Brings the newly chosen type into m_printerType, by which the next call loads. It also puts
    // the old type's codes and width into the members, but the load replaces them at once.
    TakeValues();
    LoadPrinterValues();
    for (int i = 0; i < kCodeCount; ++i)
        m_codeEdits[i]->setText(m_codes.value(i));
    m_widthEdit->setText(QString::number(m_width));
}

// Both writes are tried in any case. Joining the two calls directly with && would skip the width
// once the codes had failed.
bool CPPTicketPrtr::SavePrinterCodes()
{
    const bool tagsSaved = CVXSetting::SaveTicketFormatTags(m_printerType, m_codes);
    const bool widthSaved = CVXSetting::SaveTicketPrinterWidth(m_printerType, m_width);
    return tagsSaved && widthSaved;
}

// Writes the members and not the controls, so TakeValues has to run before it. The caller must
// also make sure that m_setting is not null, as OnOK does.
void CPPTicketPrtr::SaveToSetting()
{
    CVXSetting& s = *m_setting;
    QString format = m_templateText;
    // Reduces any CR CR LF to CR LF. The replacement changes the string in place, so it works on a
    // copy and m_templateText stays as it is.
    s.SetTicketFormat(format.replace(QStringLiteral("\r\r\n"), QStringLiteral("\r\n")));
    s.SetTicketPort(m_portValue);
    s.SetTicketPrinterType(m_printerType);
    for (size_t i = 0; i < kCheckRows.size(); ++i)
        s.SetStationOptionBool(kCheckRows[i].option, m_checks[i]);
    s.SetTicketCopies(m_copies);
    s.SetTicketPrintTime(m_printTimeValue);
    s.SetStationOptionInt(kWhichOrdersOption, m_whichOrdersValue);
}

// The shared printer values go to the file before the station is saved; a
// failed write is told and the station's own values are still taken.
void CPPTicketPrtr::OnOK()
{
    // Controls that were never loaded must not be read back, as their empty codes would be written
    // for the printer type.
    if (!m_setting || !HasWindow())
        return;
    TakeValues();
    if (!SavePrinterCodes())
        IPrompts::current().Ask(QStringLiteral("The ticket printer codes could not be saved."),
                                CLanguageManager::GetInstance().GetText(kWarningCaptionText), IPrompts::Buttons::Ok,
                                IPrompts::Icon::Warning);
    SaveToSetting();
}

void CPPTicketPrtr::OnItemFilter()
{
    // What the dialog changed is its own business; this page shows none of it.
    RunStationItemFilter(m_database, m_deviceType, m_setting);
}

// Checks an edit as it loses the focus, then hands the event to the base class, so the edit still
// gets it. A number edit is checked against its member, a code edit on its own text alone.
bool CPPTicketPrtr::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && HasWindow()) {
        GuardedCall("ticket printer check", [&] {
            if (watched == m_widthEdit)
                OnNumberLeft(m_widthEdit, m_width);
            else if (watched == m_copiesEdit)
                OnNumberLeft(m_copiesEdit, m_copies);
            else
                for (QLineEdit* edit : m_codeEdits)
                    if (watched == edit)
                        OnCodeLeft(edit);
        });
    }
    return CSheetPage::eventFilter(watched, event);
}

// An empty code is allowed. Text that ParseHexList reports as invalid is told to the operator and
// removed; unlike a number, it is not set back to an earlier value.
void CPPTicketPrtr::OnCodeLeft(QLineEdit* edit)
{
    if (edit->text().isEmpty())
        return;
    bool invalid = false;
    // Only the flag is of interest here, because the code is kept as typed text and not as the
    // parsed list.
    ParseHexList(edit->text(), invalid);
    if (!invalid)
        return;
    warn(kHexWarningText);
    edit->clear();
}

// Puts lastValue back if the text is not a number. That is the member as last loaded or taken, not
// the last number typed: with 2 copies loaded, typing 5, leaving, and then typing "x" brings back
// 2, unless TakeValues ran in between.
void CPPTicketPrtr::OnNumberLeft(QLineEdit* edit, int lastValue)
{
    if (CheckNumberText(edit->text()) == 1)
        return;
    warn(kNumberWarningText);
    edit->setText(QString::number(lastValue));
}
