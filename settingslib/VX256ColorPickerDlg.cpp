/*
 * Lets the user pick a background and a foreground palette index on one shared palette control,
 * with two radios telling which of the two a pick changes. The caller sets the mode and the
 * indices before the first show, because InitDialog copies them into the controls once. After that
 * a radio click loads its index into the palette, and a palette click stores the index back and
 * recolours the preview. GetAttribute packs the two stored indices into one value.
 */
#include "settingslib/VX256ColorPickerDlg.h"

#include "common/GlobalFunction.h"
#include "common/VX256Attr.h"
#include "settingslib/ColorStaticST.h"
#include "widgets/DialogParts.h"
#include "settingslib/VX7ColorPicker.h"
#include "widgets/DialogTranslator.h"
#include "widgets/DialogUnits.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

CVX256ColorPickerDlg::CVX256ColorPickerDlg(QWidget* parent) : QDialog(parent)
{
    BuildControls();
}

void CVX256ColorPickerDlg::BuildControls()
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Colors Picker"));
    setFixedSize(DialogUnits::Size(262, 265));

    m_backRadio = new QRadioButton(QStringLiteral("Background Color"), this);
    DialogParts::Place(m_backRadio, kBackgroundRadioId, DialogUnits::Rect(97, 5, 80, 10));
    m_foreRadio = new QRadioButton(QStringLiteral("Foreground Color"), this);
    DialogParts::Place(m_foreRadio, kForegroundRadioId, DialogUnits::Rect(97, 17, 80, 10));

    m_preview = new CColorStaticST(this);
    m_preview->setText(QStringLiteral("Demonstration"));
    m_preview->setAlignment(Qt::AlignCenter);
    DialogParts::Place(m_preview, kPreviewId, DialogUnits::Rect(8, 8, 61, 15));

    m_palette = new CVX7ColorPicker(this);
    DialogParts::Place(m_palette, kPaletteId, DialogUnits::Rect(3, 36, 255, 200));

    m_unused = new QLineEdit(this);
    DialogParts::Place(m_unused, kUnusedEditId, QRect());
    m_unused->hide();

    DialogParts::AddOkCancel(this, DialogUnits::Rect(140, 242, 50, 18), DialogUnits::Rect(196, 242, 50, 18));

    // clicked fires for the user's clicks and not for setChecked, so WriteRadio does not run
    // OnRadio.
    connect(m_backRadio, &QRadioButton::clicked, this, [this] { OnRadio(0); });
    connect(m_foreRadio, &QRadioButton::clicked, this, [this] { OnRadio(1); });
    connect(m_palette, &CVX7ColorPicker::picked, this, [this] { OnPicked(); });
}

// For example 0x0C1F gives background 12 and foreground 31. Just the members change: the controls
// of a dialog that is already initialised go on showing the old indices.
void CVX256ColorPickerDlg::SetAttribute(int attr)
{
    m_back = CGlobalFunction::HiByte(attr);
    m_fore = CGlobalFunction::LoByte(attr);
}

int CVX256ColorPickerDlg::GetAttribute() const
{
    return CGlobalFunction::MakeWord(m_back, m_fore);
}

void CVX256ColorPickerDlg::showEvent(QShowEvent* event)
{
    InitDialog();
    QDialog::showEvent(event);
}

void CVX256ColorPickerDlg::InitDialog()
{
    if (m_initialised)
        return;
    m_initialised = true;
    m_radio = 0;
    m_palette->SetSelected(m_back);
    m_preview->SetTextColor(CVX256Attr::IndexToRGB(m_fore));
    m_preview->SetBkColor(CVX256Attr::IndexToRGB(m_back));
    WriteRadio(m_radio);
    ApplyMode();
    // By now the palette holds the index of the checked radio, so this stores the same value back
    // and brings the preview in line with it.
    OnPicked();
    CDialogTranslator().TranslateDialog(this);
    DialogParts::FitWidth(m_backRadio);
    DialogParts::FitWidth(m_foreRadio);
}

void CVX256ColorPickerDlg::ApplyMode()
{
    switch (m_mode) {
    case BothColors:
        m_radio = 0;
        m_backRadio->setEnabled(true);
        m_foreRadio->setEnabled(true);
        m_palette->SetSelected(m_back);
        break;
    case ForegroundOnly:
        m_radio = 1;
        m_backRadio->setEnabled(false);
        m_foreRadio->setEnabled(true);
        m_palette->SetSelected(m_fore);
        break;
    case BackgroundOnly:
        m_radio = 0;
        m_backRadio->setEnabled(true);
        m_foreRadio->setEnabled(false);
        m_palette->SetSelected(m_back);
        break;
    // An unknown mode keeps what InitDialog set before the call: the background radio and the
    // background index.
    default:
        return;
    }
    WriteRadio(m_radio);
}

int CVX256ColorPickerDlg::ReadRadio() const
{
    if (m_backRadio->isChecked())
        return 0;
    return m_foreRadio->isChecked() ? 1 : -1;
}

void CVX256ColorPickerDlg::WriteRadio(int value)
{
    m_backRadio->setChecked(value == 0);
    m_foreRadio->setChecked(value == 1);
}

// The palette has to follow the radio before the next click. picked() comes even from a click
// beside the swatches, and OnPicked would then store the other colour's index under this radio.
// SetSelected does not repaint, hence the explicit call.
void CVX256ColorPickerDlg::OnRadio(int value)
{
    m_palette->SetSelected(value == 1 ? m_fore : m_back);
    m_palette->repaint();
}

void CVX256ColorPickerDlg::OnPicked()
{
    m_radio = ReadRadio();
    const int index = m_palette->GetSelected();
    if (m_radio == 1) {
        m_fore = index;
        m_preview->SetTextColor(CVX256Attr::IndexToRGB(index));
    } else {
        m_back = index;
        m_preview->SetBkColor(CVX256Attr::IndexToRGB(index));
    }
}
