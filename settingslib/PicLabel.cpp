/*
 * Keeps just a path and loads the picture anew for a paint or a size query, holding no decoded
 * image in between.
 */
#include "settingslib/PicLabel.h"

#include "platform/GuardedCall.h"
#include "platform/Picture.h"

#include <QPainter>

void CPicLabel::SetPicture(const QString& path)
{
    m_path = path;
    update();
}

QString CPicLabel::GetSizeText()
{
    CPicture picture;
    // An empty path never reaches Load; like a failed load, it gives an empty text instead of a
    // stale size.
    if (m_path.isEmpty() || !picture.Load(m_path))
        m_sizeText.clear();
    else
        m_sizeText = QStringLiteral("%1x%2").arg(picture.Width()).arg(picture.Height());
    return m_sizeText;
}

void CPicLabel::paintEvent(QPaintEvent*)
{
    GuardedCall("picture preview", [&] {
        QPainter painter(this);
        CPicture picture;
        if (!m_path.isEmpty() && picture.Load(m_path)) {
            m_sizeText = QStringLiteral("%1x%2").arg(picture.Width()).arg(picture.Height());
            picture.Render(&painter, rect());
        } else {
            painter.fillRect(rect(), palette().color(QPalette::Button));
        }
    });
}
