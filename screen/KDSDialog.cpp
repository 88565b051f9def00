#include "screen/KDSDialog.h"

#include "screen/DisplayWidth.h"
#include "screen/KDSTextBox.h"
#include "screen/PopupWindowParts.h"
#include "stations/VX7Socket.h"

#include <algorithm>

namespace {

constexpr int YesTextId = 50300;
constexpr int NoTextId = 50301;
constexpr int AnyKeyTextId = 50302;

} // namespace

QString CKDSDialog::Content::Prompt() const
{
    if (type == DialogMessage)
        return PopupText(AnyKeyTextId);
    const QString yes = yesName.isEmpty() ? QString() : PopupText(YesTextId, {yesName});
    const QString no = noName.isEmpty() ? QString() : PopupText(NoTextId, {noName});
    if (!yes.isEmpty() && !no.isEmpty())
        return yes + QStringLiteral("  ") + no;
    return yes.isEmpty() ? no : yes;
}

int CKDSDialog::Content::Width() const
{
    int widest = std::max(DisplayWidth(Prompt()), DisplayWidth(title));
    for (const QString& line : lines)
        widest = std::max(widest, DisplayWidth(line));
    return widest + 2;
}

int CKDSDialog::Content::Height() const
{
    // Frame rows, and with a prompt a blank row and the prompt row.
    return int(lines.size()) + (Prompt().isEmpty() ? 2 : 4);
}

KDSRect CKDSDialog::Content::Rect() const
{
    return {column, row, column + Width(), row + Height()};
}

void CKDSDialog::ClearLines()
{
    std::lock_guard lock(m_lock);
    m_content.lines.clear();
    m_redraw = true;
    ++m_question;
}

void CKDSDialog::AddLine(const QString& text)
{
    std::lock_guard lock(m_lock);
    m_content.lines << text;
}

void CKDSDialog::SetLines(const QStringList& lines)
{
    std::lock_guard lock(m_lock);
    m_content.lines = lines;
}

void CKDSDialog::SetTitle(const QString& title)
{
    std::lock_guard lock(m_lock);
    m_content.title = title;
}

void CKDSDialog::SetKeyNames(const QString& yesName, const QString& noName)
{
    std::lock_guard lock(m_lock);
    m_content.yesName = yesName;
    m_content.noName = noName;
}

void CKDSDialog::SetOrderId(const QString& id)
{
    std::lock_guard lock(m_lock);
    m_orderId = id;
}

QString CKDSDialog::GetOrderId() const
{
    std::lock_guard lock(m_lock);
    return m_orderId;
}

void CKDSDialog::SetType(int type)
{
    std::lock_guard lock(m_lock);
    m_content.type = type;
}

int CKDSDialog::GetType() const
{
    std::lock_guard lock(m_lock);
    return m_content.type;
}

void CKDSDialog::SetPosition(int column, int row)
{
    std::lock_guard lock(m_lock);
    m_content.column = column;
    m_content.row = row;
}

QString CKDSDialog::GetPromptText() const
{
    std::lock_guard lock(m_lock);
    return m_content.Prompt();
}

int CKDSDialog::GetWidth() const
{
    std::lock_guard lock(m_lock);
    return m_content.Width();
}

int CKDSDialog::GetHeight() const
{
    std::lock_guard lock(m_lock);
    return m_content.Height();
}

KDSRect CKDSDialog::GetRect() const
{
    std::lock_guard lock(m_lock);
    return m_content.Rect();
}

bool CKDSDialog::IsRedrawPending() const
{
    std::lock_guard lock(m_lock);
    return m_redraw;
}

int CKDSDialog::Draw(CVX7Socket* link)
{
    Content content;
    unsigned question = 0;
    {
        std::lock_guard lock(m_lock);
        if (!m_redraw || !link)
            return 0;
        content = m_content;
        question = m_question;
    }
    // Sent without the lock: a send may wait on the link.
    PromptPlace prompt;
    const bool sent = Send(link, content, prompt);
    std::lock_guard lock(m_lock);
    if (prompt.column != 0)
        m_prompt = prompt;
    // A question the cook never saw stays armed for the next pass.
    if (sent && question == m_question)
        m_redraw = false;
    return 0;
}

bool CKDSDialog::Send(CVX7Socket* link, const Content& content, PromptPlace& prompt)
{
    const KDSRect r = content.Rect();
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    if (!link->DrawBox(r.left, r.top, width, height, Attribute))
        return false;
    const int titleColumn = r.left + (width - int(content.title.size())) / 2;
    if (!DrawCellString(link, titleColumn, r.top, content.title, Attribute))
        return false;
    for (int i = 0; i < content.lines.size(); ++i) {
        if (!DrawCellString(link, r.left + 1, r.top + 1 + i, content.lines[i], Attribute))
            return false;
    }
    const QString text = content.Prompt();
    if (text.isEmpty())
        return true;
    const int column = r.left + (width - int(text.size())) / 2;
    const int row = r.top + 1 + int(content.lines.size()) + 1;
    if (!link->DrawString(column, row, text, Attribute))
        return false;
    prompt = {column, row};
    return true;
}

int CKDSDialog::HitTest(int column, int row) const
{
    std::lock_guard lock(m_lock);
    if (!m_content.Rect().ContainsExclusive(column, row))
        return -1;
    switch (m_content.type) {
    case DialogStatusChoice:
        return HitStatus;
    case DialogUnpaidBump:
    case DialogOutstandingBump: {
        const int first = m_prompt.column;
        if (row != m_prompt.row || first == 0)
            return -1;
        if (column >= first && column < first + YesZoneWidth)
            return HitYes;
        if (column >= first + YesZoneWidth && column < first + YesZoneWidth + NoZoneWidth)
            return HitNo;
        return -1;
    }
    default:
        return -1;
    }
}
