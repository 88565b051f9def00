#pragma once

#include <QList>
#include <QListWidget>
#include <QPixmap>

// A list of pictures: each entry shows one picture of an image list, centred,
// and carries a number of the caller's. The entries hold no texts.
class CImageListBox : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kError = -1;

    explicit CImageListBox(QWidget* parent = nullptr);

    // Names the control by its id and places it; every entry is as high as
    // the pictures unless variable heights are asked for.
    bool Create(int id, const QRect& rect, bool variableHeight = false);
    // The list is not owned; returns the one it replaces. Item heights follow
    // the first picture.
    const QList<QPixmap>* SetImageList(const QList<QPixmap>* images);
    // The new entry's index, or -1 without an image list or for a picture
    // the list does not have.
    int AddItem(int image, int value);
    // -1 for an index outside the entries.
    int GetItemValue(int index) const;
    int SetItemValue(int index, int value);
    int GetItemImage(int index) const;
    int GetImageWidth() const { return m_imageWidth; }
    int GetImageHeight() const { return m_imageHeight; }
    const QPixmap* GetImage(int image) const;

private:
    const QList<QPixmap>* m_images = nullptr;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
};
