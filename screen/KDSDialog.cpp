/*
 * Keeps a dialog's contents, size and answer zones in one locked state, from which the drawing and
 * the touch test both work. ClearLines starts a question by arming the redraw; the other setters
 * just store. Draw copies the state, sends the box without the lock, then stores where the prompt
 * went and disarms the redraw if the question is still the same. HitTest needs that stored place
 * to tell yes from no.
 */
#include "screen/KDSDialog.h"

#include "screen/DisplayWidth.h"
#include "screen/KDSTextBox.h"
#include "screen/PopupWindowParts.h"
#include "stations/VX7Socket.h"

#include <algorithm>

namespace {

constexpr int kYesTextId = 50300;
constexpr int kNoTextId = 50301;
constexpr int kAnyKeyTextId = 50302;

} // namespace

QString CKDSDialog::Content::Prompt() const
{
    // A message ignores the key names. Otherwise a key without a name is left out, and with
    // neither the prompt is empty, which Height and Send take as no prompt.
    if (type == DialogMessage)
        return PopupText(kAnyKeyTextId);
    const QString yes = yesName.isEmpty() ? QString() : PopupText(kYesTextId, {yesName});
    const QString no = noName.isEmpty() ? QString() : PopupText(kNoTextId, {noName});
    if (!yes.isEmpty() && !no.isEmpty())
        return yes + QStringLiteral("  ") + no;
    return yes.isEmpty() ? no : yes;
}

int CKDSDialog::Content::Width() const
{
    int widest = std::max(DisplayWidth(Prompt()), DisplayWidth(title));
    for (const QString& line : lines)
        widest = std::max(widest, DisplayWidth(line));
    // One cell on each side for the frame: a widest line of 20 cells gives 22.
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
    // The new question number tells a draw already under way that its copy is out of date.
    // SetLines replaces the lines too, but arms nothing.
    m_state.Write([](State& s) {
        s.content.lines.clear();
        s.redraw = true;
        ++s.question;
    });
}

void CKDSDialog::AddLine(const QString& text)
{
    m_state.Write([&text](State& s) { s.content.lines << text; });
}

void CKDSDialog::SetLines(const QStringList& lines)
{
    m_state.Write([&lines](State& s) { s.content.lines = lines; });
}

void CKDSDialog::SetTitle(const QString& title)
{
    m_state.Write([&title](State& s) { s.content.title = title; });
}

void CKDSDialog::SetKeyNames(const QString& yesName, const QString& noName)
{
    m_state.Write([&](State& s) {
        s.content.yesName = yesName;
        s.content.noName = noName;
    });
}

void CKDSDialog::SetOrderId(const QString& id)
{
    m_state.Set(&State::orderId, id);
}

QString CKDSDialog::GetOrderId() const
{
    return m_state.Get(&State::orderId);
}

void CKDSDialog::SetType(int type)
{
    m_state.Write([type](State& s) { s.content.type = type; });
}

int CKDSDialog::GetType() const
{
    return m_state.Read([](const State& s) { return s.content.type; });
}

void CKDSDialog::SetPosition(int column, int row)
{
    m_state.Write([=](State& s) {
        s.content.column = column;
        s.content.row = row;
    });
}

QString CKDSDialog::GetPromptText() const
{
    return m_state.Read([](const State& s) { return s.content.Prompt(); });
}

int CKDSDialog::GetWidth() const
{
    return m_state.Read([](const State& s) { return s.content.Width(); });
}

int CKDSDialog::GetHeight() const
{
    return m_state.Read([](const State& s) { return s.content.Height(); });
}

KDSRect CKDSDialog::GetRect() const
{
    return m_state.Read([](const State& s) { return s.content.Rect(); });
}

bool CKDSDialog::IsRedrawPending() const
{
    return m_state.Get(&State::redraw);
}

int CKDSDialog::Draw(CVX7Socket* link)
{
    if (!link)
        return 0;
    const State armed = m_state.Get();
    if (!armed.redraw)
        return 0;
    // Sent without the lock: a send may wait on the link.
    PromptPlace prompt;
    const bool sent = Send(link, armed.content, prompt);
    // Prompt column 0 means that no prompt was sent, and the stored place is then kept. If
    // ClearLines ran during the send, say from question 4 to 5, the numbers differ and the new
    // question stays armed.
    m_state.Write([&](State& s) {
        if (prompt.column != 0)
            s.prompt = prompt;
        // A question the cook never saw stays armed for the next pass.
        if (sent && armed.question == s.question)
            s.redraw = false;
    });
    return 0;
}

bool CKDSDialog::Send(CVX7Socket* link, const Content& content, PromptPlace& prompt)
{
    const KDSRect r = content.Rect();
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    // The box goes first, because the title overwrites part of its top border and the lines fill
    // its inside.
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
    // With two lines the prompt lands on top + 4, after the border, the lines and a blank row.
    // Height is then 6, so the bottom border is on top + 5.
    const int row = r.top + 1 + int(content.lines.size()) + 1;
    if (!link->DrawString(column, row, text, Attribute))
        return false;
    prompt = {column, row};
    return true;
}

int CKDSDialog::HitTest(int column, int row) const
{
    return m_state.Read([=](const State& s) { return HitTestLocked(s, column, row); });
}

int CKDSDialog::HitTestLocked(const State& s, int column, int row)
{
    if (!s.content.Rect().ContainsExclusive(column, row))
        return -1;
    switch (s.content.type) {
    case DialogStatusChoice:
        return kHitStatus;
    case DialogUnpaidBump:
    case DialogOutstandingBump: {
        // A first of 0 means no prompt has been drawn yet. With the prompt at column 10, columns
        // 10 to 16 answer yes and 17 to 22 answer no.
        const int first = s.prompt.column;
        if (row != s.prompt.row || first == 0)
            return -1;
        if (column >= first && column < first + kYesZoneWidth)
            return kHitYes;
        if (column >= first + kYesZoneWidth && column < first + kYesZoneWidth + kNoZoneWidth)
            return kHitNo;
        return -1;
    }
    default:
        return -1;
    }
}
