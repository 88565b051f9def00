#pragma once

#include "app/system/SysPropPage.h"

// "Kitchen_tNode": the folders offered to the kitchen network devices for
// build cards and training videos.
class CPropSysTnode : public CSysPropPage {
    Q_OBJECT
public:
    static constexpr int kCaptionTextId = 31100; // "Kitchen_tNode"
    explicit CPropSysTnode(QWidget* parent = nullptr);

    void OnOK() override;
    // A folder picked for the edit; its full path is kept.
    void BrowseShareFolder(QLineEdit* edit);

protected:
    void OnInitPage() override;

private:
    QLineEdit* m_buildCards;
    QLineEdit* m_training;
};
