/*
 * Gives controls their numeric names and fixed rectangles, and later makes room for texts that
 * turn out longer than planned. Place and the button helpers run while the dialog is built.
 * FitWidth and FitCaptions measure size hints, so they belong after the translator has set the
 * final text and font.
 */
#include "widgets/DialogParts.h"

#include "widgets/DialogTranslator.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kCaptionGap = 4;

} // namespace

void DialogParts::Place(QWidget* control, int id, const QRect& rect)
{
    // Name and text id are set before the rectangle is tested, so a control placed by other means
    // can still be found and translated.
    control->setObjectName(QString::number(id));
    CDialogTranslator::SetTextId(control, id);
    if (rect.isEmpty())
        return;
    // A template's label is as high as its font's line at the least, around
    // the same middle, so no letter is cut off.
    QRect placed = rect;
    if (qobject_cast<QLabel*>(control) && placed.height() < control->fontMetrics().height()) {
        // Splits the missing height around the middle: a label 13 high with a font 16 high grows
        // by 3, 1 upwards and 2 downwards.
        const int grow = control->fontMetrics().height() - placed.height();
        placed.adjust(0, -grow / 2, 0, grow - grow / 2);
    }
    control->setGeometry(placed);
}

QPushButton* DialogParts::AddButton(QDialog* dialog, int id, const QString& text, const QRect& rect)
{
    auto* button = new QPushButton(text, dialog);
    Place(button, id, rect);
    return button;
}

void DialogParts::AddOkCancel(QDialog* dialog, const QRect& ok, const QRect& cancel)
{
    // Neither button gets a text id, so the translator changes their font but not their words.
    auto* okButton = new QPushButton(QObject::tr("OK"), dialog);
    okButton->setObjectName(QString::number(kOkId));
    okButton->setGeometry(ok);
    okButton->setDefault(true);
    QObject::connect(okButton, &QPushButton::clicked, dialog, &QDialog::accept);

    auto* cancelButton = new QPushButton(QObject::tr("Cancel"), dialog);
    cancelButton->setObjectName(QString::number(kCancelId));
    cancelButton->setGeometry(cancel);
    QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
}

void DialogParts::FitWidth(QWidget* control)
{
    control->resize(std::max(control->width(), control->sizeHint().width()), control->height());
}

void DialogParts::FitCaptions(std::initializer_list<QLabel*> captions)
{
    // The widest caption must be known before any is resized, hence two passes. Current widths
    // count too, so no caption shrinks.
    int width = 0;
    for (QLabel* caption : captions)
        width = std::max({width, caption->width(), caption->sizeHint().width()});
    for (QLabel* caption : captions) {
        caption->resize(width, caption->height());
        QWidget* buddy = caption->buddy();
        // A caption at x 10 in a column 80 wide puts the limit at 94: a buddy at 90 moves there,
        // one at 120 stays. Both positions must be relative to the same parent.
        const int left = caption->x() + width + kCaptionGap;
        if (buddy && buddy->x() < left)
            buddy->move(left, buddy->y());
    }
}
