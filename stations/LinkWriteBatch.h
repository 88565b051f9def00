#pragma once

#include <QByteArray>

class CVX7Socket;

// Holds this thread's writes to one controller link back and sends them in
// one block at Send, or at its end: a caller draws under its locks and
// sends once it has left them, so a controller that reads slowly or not at
// all holds back the sending thread alone, never a lock that others wait
// for. Batches nest per thread; each holds back its own link only.
class CLinkWriteBatch {
public:
    explicit CLinkWriteBatch(CVX7Socket* link);
    ~CLinkWriteBatch();
    CLinkWriteBatch(const CLinkWriteBatch&) = delete;
    CLinkWriteBatch& operator=(const CLinkWriteBatch&) = delete;

    // Stops holding back and writes what was held; false where the write
    // failed (the link is then broken). Later writes go out at once.
    bool Send();

    // The batch of this thread holding writes to the link back, or null.
    static CLinkWriteBatch* HeldFor(const CVX7Socket* link);
    void Hold(const char* bytes, int length) { m_bytes.append(bytes, length); }

private:
    CVX7Socket* m_link;
    CLinkWriteBatch* m_outer;
    QByteArray m_bytes;
    bool m_holding = true;
};
