#pragma once

#include <QIcon>
#include <QList>
#include <QTabWidget>

// A tab control whose tabs each own one page; the page of the selected tab
// is shown, every page is kept sized to the area below the tab row, and the
// pages are deleted with the control.
class CTabCtrlEx : public QTabWidget {
    Q_OBJECT
public:
    explicit CTabCtrlEx(QWidget* parent = nullptr);

    // Images the tabs pick by index.
    void SetImageList(const QList<QIcon>& images);
    // Appends a tab that owns page; image -1 (or outside the list) for none.
    // The first page is shown at once, later ones stay hidden.
    int AddTab(QWidget* page, const QString& text, int image);
    // False for an index outside the tabs or a disabled tab.
    bool SelectTab(int index);
    // Removes the tab and deletes its page, then selects the first tab.
    void DeleteTab(int index);
    // Throws std::invalid_argument for an index outside the tabs.
    QWidget* GetPageDialog(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitPages();

    QList<QIcon> m_images;
};
