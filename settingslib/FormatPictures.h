#pragma once

#include <QList>
#include <QPixmap>

// The panel-format pictures of bitmap 8001: 60 by 60 pixels each, cut from
// one strip, white standing for transparent.
QList<QPixmap> LoadFormatPictures();
