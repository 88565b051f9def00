#pragma once

#include <QComboBox>
#include <QStringList>

// A drop-down list whose entries carry check marks; its text is the ticked
// entries in list order, joined by the list separator. Clicking an entry
// toggles its mark and keeps the list open.
class CCheckComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CCheckComboBox(QWidget* parent = nullptr);

    // Appends an unticked entry.
    void AddEntry(const QString& text);
    // The first entry with exactly this text (case counts), -1 when none.
    int FindExactString(const QString& text) const;
    // Appends the pieces of a text joined by the list separator; an empty
    // text gives none, a trailing separator no empty last piece.
    static int SplitText(const QString& text, QStringList& pieces);
    // Ticks the entries the text names (only those); pieces that name no
    // entry are skipped.
    void SetCheckedText(const QString& text);
    // The ticked entries in list order, joined by the list separator.
    QString GetCheckedText() const;

    void SetCheck(int index, bool checked);
    bool GetCheck(int index) const;

Q_SIGNALS:
    void CheckedTextChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The ticked entries are the text shown, with no icon.
    void initStyleOption(QStyleOptionComboBox* option) const override;
    void paintEvent(QPaintEvent* event) override;
};
