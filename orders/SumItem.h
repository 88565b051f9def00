#pragma once

#include <QString>
#include <QStringList>

// One line of the item summary; the summary queries fill it.
class CSumItem {
public:
    QString Name;
    int Quantity = 0;
    QStringList CondimentNames;
    int Background = 0;
    int Foreground = 0;
    QString Category;
};
