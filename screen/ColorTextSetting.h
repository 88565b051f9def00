#pragma once

#include <QtGlobal>

// One coloured run of a text box: from a character position on, in one
// attribute. A start of -1 marks the run as not used.
class CColorTextSetting {
public:
    int GetStart() const { return m_start; }
    void SetStart(int start) { m_start = start; }
    int GetAttribute() const { return m_attribute; }
    void SetAttribute(int attribute) { m_attribute = attribute; }
    quint8 GetChanged() const { return m_changed; }
    void SetChanged(quint8 changed) { m_changed = changed; }

private:
    int m_start = -1;
    int m_attribute = 0;
    quint8 m_changed = 1;
};
