/*
 * Builds a plain Qt status bar with its size grip on.
 */
#include "app/KDSStatusBarCtrl.h"

CKDSStatusBarCtrl::CKDSStatusBarCtrl(QWidget* parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(true);
}
