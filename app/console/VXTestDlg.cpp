/*
 * Builds the dialog, checks what is typed into it and shows what the link reports. The constructor
 * makes the controls, then translates them, paints the starting colour and ties m_link to the
 * dialog. Focus leaving a numeric field runs a check through eventFilter, while link callbacks
 * feed the key list and the status line. The attribute button holds the current colour, which is
 * kept nowhere else. Both done() and the destructor stop the timer and close the link.
 */
#include "app/console/VXTestDlg.h"

#include "common/LanguageManager.h"
#include "common/Prompts.h"
#include "common/TextHelpers.h"
#include "common/TextIds.h"
#include "platform/GuardedCall.h"
#include "settingslib/Zentabo.h"
#include "stations/VX7Keyboard.h"
#include "widgets/ButtonST.h"
#include "widgets/DialogTranslator.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTitleId = 30300;
constexpr int kWarningTextId = kTextNumberWarning;
constexpr int kWarningCaptionId = kTextWarningCaption;
constexpr int kCommandTextId = 30306;
constexpr int kAttributeTextId = 30308;
// Serves as the first content of the port field, as the replacement for an empty port from the
// caller, and as the value put back after a bad entry.
const QString kDefaultPort = QStringLiteral("8888");
// One number from 0 to 255 without leading zeros: 255 matches the first branch, 249 the second,
// 199 the third and 7 the last, while 256 and 01 match none.
const QString kOctet = QStringLiteral("(?:25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])");

bool allDigits(const QString& number)
{
    // Accepts ASCII digits and no digits of other scripts. An empty string passes, so callers test
    // for that themselves.
    return std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString text(int id)
{
    return CLanguageManager::GetInstance().FormatOrBuiltIn(id, {});
}

// The Attribute button's icon: a few swatches of the palette.
QIcon chartIcon()
{
    QPixmap chart(16, 16);
    QPainter painter(&chart);
    const int indexes[4] = {180, 30, 5, 230};
    for (int i = 0; i < 4; ++i)
        painter.fillRect((i % 2) * 8, (i / 2) * 8, 8, 8, CVX256Attr::IndexToRGB(indexes[i]));
    painter.end();
    return QIcon(chart);
}

// A label shows its template text until the language table has one for it.
// buddy: the field it names.
QLabel* label(int id, const char* templateText, QWidget* parent, QWidget* buddy = nullptr)
{
    const QString translated = text(id);
    auto* shown = new QLabel(translated.isEmpty() ? QString::fromLatin1(templateText) : translated, parent);
    shown->setTextFormat(Qt::PlainText);
    shown->setBuddy(buddy);
    CDialogTranslator::SetTextId(shown, id);
    return shown;
}

// A caption of this dialog's own, where the template has none.
QLabel* caption(const QString& shown, QWidget* parent, QWidget* buddy)
{
    auto* label = new QLabel(shown, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

CVXTestDlg::CVXTestDlg(QWidget* parent)
    : QDialog(parent)
{
    // This sets the interval but does not start the timer.
    m_timer.setInterval(kTimerMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { GuardedCall("VX Testing: timer", [this] { OnTimer(); }); });
    // The default picker, in place before the dialog is used; SetAttributeChooser replaces it.
    m_chooseAttribute = [](int attribute, int mode) { return Zentabo_AttributeDlg(attribute, mode); };
    // The controls must exist before InitDialog, which translates them and paints m_attribute.
    BuildControls();
    InitDialog();
}

CVXTestDlg::~CVXTestDlg()
{
    // The fields outlive this part of the dialog; their last focus change
    // must not reach it.
    for (QLineEdit* field : {m_port, m_beepCount, m_x, m_y, m_width, m_height})
        field->removeEventFilter(this);
    // The dialog can be destroyed without done() having run, so the timer and the link are ended
    // here as well.
    m_timer.stop();
    m_link.CloseLink();
}

QLineEdit* CVXTestDlg::AddField(const QString& name, const QString& initial)
{
    auto* field = new QLineEdit(initial, this);
    field->setObjectName(name);
    return field;
}

QPushButton* CVXTestDlg::AddButton(const QString& name, int textId, void (CVXTestDlg::*handler)())
{
    auto* button = new QPushButton(text(textId), this);
    button->setObjectName(name);
    // Buttons in a QDialog are auto-default unless told otherwise, and Return in a field could
    // then press one and send a command.
    button->setAutoDefault(false);
    CDialogTranslator::SetTextId(button, textId);
    connect(button, &QPushButton::clicked, this, [this, name, handler] {
        // The name is captured by value because it is also used later, at each click, to label the
        // guarded call.
        GuardedCall(QStringLiteral("VX Testing: %1").arg(name), [this, handler] { (this->*handler)(); });
    });
    return button;
}

void CVXTestDlg::BuildControls()
{
    m_address = AddField(QStringLiteral("address"), QString());
    // The single arg() fills both %1 places, giving one octet followed by three more with dots.
    // The validator limits typing, not setText, so SetInitialAddress has to normalise its address
    // itself.
    m_address->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("%1(?:\\.%1){3}").arg(kOctet)), m_address));
    m_port = AddField(QStringLiteral("port"), kDefaultPort);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_beepCount = AddField(QStringLiteral("beepCount"), QStringLiteral("3"));
    m_text = AddField(QStringLiteral("text"), QStringLiteral("Mirvale, Inc."));
    m_x = AddField(QStringLiteral("x"), QStringLiteral("0"));
    m_y = AddField(QStringLiteral("y"), QStringLiteral("0"));
    m_width = AddField(QStringLiteral("w"), QStringLiteral("80"));
    m_height = AddField(QStringLiteral("h"), QStringLiteral("25"));
    m_keys = new QPlainTextEdit(this);
    m_keys->setObjectName(QStringLiteral("keys"));
    m_keys->setReadOnly(true);
    m_keys->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // These are the fields that must hold numbers; address and text are left out. The destructor
    // removes the filter from the same list, so a new numeric field has to be added in both
    // places.
    for (QLineEdit* field : {m_port, m_beepCount, m_x, m_y, m_width, m_height})
        field->installEventFilter(this);

    // Made by hand because AddButton creates a plain QPushButton, while PaintAttribute and
    // GetAttribute need the colour functions of CButtonST.
    m_attribute = new CButtonST(this);
    m_attribute->setText(text(kAttributeTextId));
    m_attribute->setIcon(chartIcon());
    m_attribute->setIconSize(QSize(16, 16));
    m_attribute->setObjectName(QStringLiteral("attribute"));
    m_attribute->setAutoDefault(false);
    CDialogTranslator::SetTextId(m_attribute, kAttributeTextId);
    connect(m_attribute, &QPushButton::clicked, this,
            [this] { GuardedCall("VX Testing: attribute", [this] { OnAttribute(); }); });

    // The fields are created above so that each label can take its field as buddy here.
    auto* link = new QGridLayout;
    link->addWidget(label(30301, "IP Address:", this, m_address), 0, 0);
    link->addWidget(m_address, 0, 1);
    link->addWidget(label(30302, "Port", this, m_port), 0, 2);
    link->addWidget(m_port, 0, 3);
    link->addWidget(AddButton(QStringLiteral("connect"), 30303, &CVXTestDlg::OnConnect), 0, 4);
    link->addWidget(label(30305, "Connection Status:", this), 1, 0);
    link->addWidget(m_status, 1, 1, 1, 3);
    link->addWidget(AddButton(QStringLiteral("disconnect"), 30304, &CVXTestDlg::OnDisconnect), 1, 4);

    auto* group = new QGroupBox(text(kCommandTextId), this);
    CDialogTranslator::SetTextId(group, kCommandTextId);
    // Widgets added to this layout are created with the dialog as parent; the layout moves them
    // into the group box.
    auto* commands = new QGridLayout(group);
    commands->addWidget(AddButton(QStringLiteral("beep"), 30307, &CVXTestDlg::OnBeep), 0, 0);
    auto* beeps = new QHBoxLayout;
    beeps->addWidget(caption(QStringLiteral("Times:"), this, m_beepCount));
    beeps->addWidget(m_beepCount);
    commands->addLayout(beeps, 0, 1, 1, 2);
    // The colour of the box and the string drawn below.
    commands->addWidget(caption(QStringLiteral("Color:"), this, m_attribute), 0, 3);
    commands->addWidget(m_attribute, 0, 4);
    commands->addWidget(AddButton(QStringLiteral("drawBox"), 30309, &CVXTestDlg::OnDrawBox), 1, 0);
    commands->addWidget(label(30315, "X:", this, m_x), 1, 1);
    commands->addWidget(m_x, 1, 2);
    commands->addWidget(label(30316, "W:", this, m_width), 1, 3);
    commands->addWidget(m_width, 1, 4);
    commands->addWidget(AddButton(QStringLiteral("displayString"), 30310, &CVXTestDlg::OnDisplayString), 2, 0);
    commands->addWidget(label(30317, "Y:", this, m_y), 2, 1);
    commands->addWidget(m_y, 2, 2);
    commands->addWidget(label(30318, "H:", this, m_height), 2, 3);
    commands->addWidget(m_height, 2, 4);
    auto* shownText = new QHBoxLayout;
    shownText->addWidget(caption(QStringLiteral("Text:"), this, m_text));
    shownText->addWidget(m_text, 1);
    commands->addLayout(shownText, 3, 0, 1, 5);
    commands->addWidget(AddButton(QStringLiteral("colorCheck"), 30311, &CVXTestDlg::OnColorCheck), 4, 0);
    commands->addWidget(AddButton(QStringLiteral("clearScreen"), 30312, &CVXTestDlg::OnClearScreen), 4, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    // accept() ends in done(), so OK also closes the link.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(link);
    layout->addWidget(group);
    layout->addWidget(label(30313, "Received Key:", this));
    layout->addWidget(m_keys);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    layout->addLayout(bottom);
}

void CVXTestDlg::InitDialog()
{
    CDialogTranslator().TranslateDialog(this);
    // Gives the button its colours before anything can read them back through GetAttribute.
    PaintAttribute(kInitialAttribute);
    // Controller only: the console has no on-screen copy.
    m_link.SetDialogOwner(this);
    m_link.SetOutputMode(OutputController);
    setWindowTitle(text(kTitleId));
}

void CVXTestDlg::SetInitialAddress(const QString& address, const QString& port)
{
    // An address that DottedIPv4 rejects comes back empty and so clears the field.
    m_address->setText(DottedIPv4(address));
    m_port->setText(port.isEmpty() ? kDefaultPort : port);
}

QString CVXTestDlg::DottedIPv4(const QString& address)
{
    const QStringList parts = address.trimmed().split(u'.');
    if (parts.size() != 4)
        return QString();
    QStringList octets;
    for (const QString& part : parts) {
        // The length and digit tests come before toInt, so the range test sees a number of at most
        // three digits.
        if (part.isEmpty() || part.size() > 3 || !IsPlainNumber(part) || part.toInt() > 255)
            return QString();
        // Leading zeros would read as octal further down.
        octets << QString::number(part.toInt());
    }
    return octets.join(u'.');
}

bool CVXTestDlg::IsPlainNumber(const QString& number)
{
    // The empty test is needed because allDigits accepts an empty string. Digits alone are not
    // enough either: TextToInt, given -1 as its second argument, must return zero or more.
    return !number.isEmpty() && allDigits(number) && TextToInt(number, -1) >= 0;
}

bool CVXTestDlg::eventFilter(QObject* watched, QEvent* event)
{
    // While a warning is up m_warning is set, and a further FocusOut is not checked, which would
    // otherwise raise a second warning from within the first.
    if (event->type() == QEvent::FocusOut && !m_warning) {
        GuardedCall("VX Testing: field check", [&] {
            // Port and beep count have their own handlers because these can correct the text. The
            // position and size fields are checked and keep what was typed.
            if (watched == m_port)
                OnPortKillFocus();
            else if (watched == m_beepCount)
                OnBeepCountKillFocus();
            else if (auto* field = qobject_cast<QLineEdit*>(watched))
                CheckNumericField(field);
        });
    }
    // The event is passed on, so the field still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

void CVXTestDlg::Warn()
{
    // The box takes the focus away from the field once more.
    m_warning = true;
    // The guard clears the flag on every way out, also when Tell throws; left set, it would switch
    // off the field checks for good.
    const auto done = qScopeGuard([this] { m_warning = false; });
    IPrompts::current().Tell(text(kWarningTextId), text(kWarningCaptionId), IPrompts::Icon::Warning);
}

bool CVXTestDlg::CheckNumericField(QLineEdit* field)
{
    // A null field counts as valid, and an empty one does not: it gets the warning.
    if (!field || IsPlainNumber(field->text()))
        return true;
    Warn();
    return false;
}

void CVXTestDlg::OnBeepCountKillFocus()
{
    // A bad text gets the warning and stays, as the second test is then skipped. A valid 0 becomes
    // 1 without a warning, so a beep count is at least one.
    if (CheckNumericField(m_beepCount) && TextToInt(m_beepCount->text(), 0) <= 0)
        m_beepCount->setText(QStringLiteral("1"));
}

void CVXTestDlg::OnPortKillFocus()
{
    // Asks for one or more digits and, unlike CheckNumericField, does not go through TextToInt. A
    // text such as "80a" brings the warning and is then replaced by 8888.
    if (!m_port->text().isEmpty() && allDigits(m_port->text()))
        return;
    Warn();
    m_port->setText(kDefaultPort);
}

void CVXTestDlg::OnLinkKey(int code, int make, CKeyboardStatus&)
{
    // A key shows once, when it goes down.
    if (!make)
        return;
    const QString name = CVX7Keyboard().GetKeyNameByCode(code);
    // insertPlainText writes at the cursor, which a click in the list may have moved, so the
    // cursor goes to the end first. Names then follow each other on one line, separated by spaces.
    m_keys->moveCursor(QTextCursor::End);
    m_keys->insertPlainText(name + u' ');
}

void CVXTestDlg::OnLinkClose()
{
    SetStatus(kDisconnectedTextId);
}

void CVXTestDlg::OnLinkConnect(CVX7Socket&)
{
    SetStatus(30350);
}

void CVXTestDlg::SetStatus(int textId)
{
    m_status->setText(text(textId));
}

QString CVXTestDlg::GetStatusText() const
{
    return m_status->text();
}

// The button's colours are the attribute: what it shows is what is sent.
void CVXTestDlg::PaintAttribute(AttrWord attribute)
{
    // Each colour is set for all of the button's states, so hovering or pressing does not change
    // what is shown.
    m_attribute->SetColor(CButtonST::BackAll, CVX256Attr::GetBackRGB(attribute));
    m_attribute->SetColor(CButtonST::ForeAll, CVX256Attr::GetForeRGB(attribute));
}

AttrWord CVXTestDlg::GetAttribute() const
{
    // Reverses PaintAttribute by turning the two colours back into an attribute; MakeAttr takes
    // the foreground first, then the background.
    return CVX256Attr::MakeAttr(m_attribute->GetColor(CButtonST::ForeAll), m_attribute->GetColor(CButtonST::BackAll));
}

void CVXTestDlg::done(int result)
{
    // OK, Escape and closing the window all arrive here. The timer stops first so that no tick
    // meets a closed link, and the base class comes last because it hides the dialog and reports
    // the result.
    m_timer.stop();
    m_link.CloseLink();
    QDialog::done(result);
}
