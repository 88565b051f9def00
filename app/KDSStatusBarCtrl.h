#pragma once

#include <QStatusBar>

// The strip along the bottom of the main window. It shows a text only when
// an order intake could not start.
class CKDSStatusBarCtrl : public QStatusBar {
    Q_OBJECT
public:
    explicit CKDSStatusBarCtrl(QWidget* parent = nullptr);
};
