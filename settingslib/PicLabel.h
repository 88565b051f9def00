#pragma once

#include <QLabel>

// A preview of a picture file, stretched over the whole control; an empty
// control when the file does not load.
class CPicLabel : public QLabel {
public:
    explicit CPicLabel(QWidget* parent = nullptr) : QLabel(parent) {}

    void SetPicture(const QString& path);
    QString GetPicture() const { return m_path; }
    // "<width>x<height>" in pixels, or "" when the file does not load.
    QString GetSizeText();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_path;
    QString m_sizeText;
};
