#pragma once

#include "app/system/SysPropPage.h"
#include "common/VX256Attr.h"

#include <functional>

class CButtonST;
class QCheckBox;
class QComboBox;
class QRadioButton;

// "Log & Order Properties": the log's level and age, and the options of
// item preparation time.
class CPropSysLog : public CSysPropPage {
    Q_OBJECT
public:
    static constexpr int kCaptionTextId = 31500; // "Log && Order Properties"
    static constexpr AttrWord kDefaultAttribute = 61161;
    static constexpr int kPickerMode = 0;

    // The colour picker: (start attribute, mode) -> the chosen attribute,
    // the start one when cancelled.
    using AttributeChooser = std::function<int(int attribute, int mode)>;

    explicit CPropSysLog(QWidget* parent = nullptr);

    void SetAttributeChooser(AttributeChooser chooser) { m_chooseAttribute = std::move(chooser); }

    bool Validate() override;
    void OnOK() override;

    void OnAttribute();
    // "Enable item preparation time" clicked, a choice in "Items Showing".
    void OnRestartOptionChanged();
    AttrWord Attribute() const { return m_attribute; }

protected:
    void OnInitPage() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowAttribute(AttrWord attribute);
    bool KeepDaysValid() const;

    QRadioButton* m_basic;
    QRadioButton* m_detailed;
    QRadioButton* m_none;
    QLineEdit* m_keepDays;
    QCheckBox* m_preparationTime;
    QComboBox* m_itemsBefore;
    QComboBox* m_attributeMode;
    CButtonST* m_attributeButton;
    QComboBox* m_itemsShowing;
    AttributeChooser m_chooseAttribute;
    // Kept as a word: colours alone could name another palette index.
    AttrWord m_attribute = kDefaultAttribute;
    bool m_lastPreparationTime = false;
    int m_lastItemsShowing = 0;
};
