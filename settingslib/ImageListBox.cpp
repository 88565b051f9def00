/*
 * Shows a list of pictures, each entry holding a picture index and a value of the caller's under
 * two item roles. The pictures stay in a list owned by the caller, to which the box keeps just a
 * pointer, so that list must live as long as it is set. It has to be set before AddItem, which
 * checks the index against it. The delegate looks the picture up again at each paint and takes the
 * row height from the size of the first one.
 */
#include "settingslib/ImageListBox.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kImageRole = Qt::UserRole;
constexpr int kValueRole = Qt::UserRole + 1;
// Room around a picture: one pixel of offset and two of spacing.
constexpr int kHeightMargin = 3;

// Paints an entry's picture centred on the window colour, or on the button
// colour while it is selected in an enabled list.
class ImageItemDelegate : public QStyledItemDelegate {
public:
    // The list is the parent and so deletes the delegate, which keeps the reference valid;
    // setItemDelegate itself takes no ownership.
    explicit ImageItemDelegate(CImageListBox& list) : QStyledItemDelegate(&list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const bool enabled = option.state & QStyle::State_Enabled;
        const QRect r = option.rect;
        painter->fillRect(r, option.palette.color(selected && enabled ? QPalette::Button : QPalette::Base));
        if (const QPixmap* picture = m_list.GetImage(index.data(kImageRole).toInt())) {
            const int x = r.left() + std::max(0, (r.right() - m_list.GetImageWidth()) / 2) + 1;
            // In a row of 63 pixels a picture of 60 starts at 3 / 2 + 1 = 2. One higher than the
            // row starts a pixel below the top instead of above the row.
            const int y = r.top() + std::max(0, (r.height() - m_list.GetImageHeight()) / 2) + 1;
            painter->drawPixmap(x, y, *picture);
        }
        if (option.state & QStyle::State_HasFocus) {
            painter->save();
            painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
            // drawRect reaches one pixel beyond the width and height it is given, hence the
            // smaller rectangle.
            painter->drawRect(r.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), m_list.GetImageHeight() + kHeightMargin};
    }

private:
    CImageListBox& m_list;
};

}

CImageListBox::CImageListBox(QWidget* parent)
    : QListWidget(parent)
{
    setItemDelegate(new ImageItemDelegate(*this));
    setSelectionMode(QAbstractItemView::SingleSelection);
}

bool CImageListBox::Create(int id, const QRect& rect, bool variableHeight)
{
    setObjectName(QString::number(id));
    setGeometry(rect);
    // With uniform sizes the view may measure one entry and use its size for the others, so it is
    // switched off for variable heights.
    setUniformItemSizes(!variableHeight);
    return true;
}

const QList<QPixmap>* CImageListBox::SetImageList(const QList<QPixmap>* images)
{
    const QList<QPixmap>* previous = m_images;
    m_images = images;
    if (m_images && !m_images->isEmpty()) {
        // The first picture gives the size for the whole list, so the pictures should be equally
        // large. A null or empty list leaves the last size in place.
        m_imageWidth = m_images->first().width();
        m_imageHeight = m_images->first().height();
    }
    // Row heights depend on the picture size, so entries already present are laid out again.
    doItemsLayout();
    return previous;
}

const QPixmap* CImageListBox::GetImage(int image) const
{
    // Index -1 stands for no picture, and the delegate then paints the background alone.
    if (!m_images || image < 0 || image >= m_images->size())
        return nullptr;
    return &m_images->at(image);
}

int CImageListBox::AddItem(int image, int value)
{
    if (!m_images || image < 0 || image >= m_images->size())
        return kError;
    // Constructed with the list as parent, the item appends itself and belongs to the list.
    auto* item = new QListWidgetItem(this);
    item->setData(kImageRole, image);
    item->setData(kValueRole, value);
    return row(item);
}

int CImageListBox::GetItemValue(int index) const
{
    const QListWidgetItem* entry = item(index);
    // An index outside the list finds no item and gives kError; an entry without a value reads as
    // 0.
    return entry ? entry->data(kValueRole).toInt() : kError;
}

int CImageListBox::SetItemValue(int index, int value)
{
    QListWidgetItem* entry = item(index);
    if (!entry)
        return kError;
    // An unset picture index would read as 0, the first picture; -1 marks the entry as having
    // none.
    if (!entry->data(kImageRole).isValid())
        entry->setData(kImageRole, -1);
    entry->setData(kValueRole, value);
    return 0;
}

int CImageListBox::GetItemImage(int index) const
{
    const QListWidgetItem* entry = item(index);
    return entry ? entry->data(kImageRole).toInt() : kError;
}
