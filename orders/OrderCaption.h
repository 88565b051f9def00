#pragma once

#include <QDateTime>
#include <QString>

// The header of an order as the POS sends it, with the moment it arrived.
class COrderCaption {
public:
    COrderCaption();

    void Reset();
    void CopyFrom(const COrderCaption& other);

    QString GetID() const { return m_id; }
    void SetID(const QString& id) { m_id = id; }
    QString GetOrderType() const { return m_orderType; }
    void SetOrderType(const QString& type) { m_orderType = type; }
    QDateTime GetReceivedTime() const { return m_receivedTime; }
    // Epoch milliseconds of the received time, 0 for none: taken once when
    // set, as every local time read costs a conversion.
    qint64 GetReceivedMSecs() const { return m_receivedMs; }
    void SetReceivedTime(const QDateTime& time);
    QString GetServerName() const { return m_serverName; }
    void SetServerName(const QString& name) { m_serverName = name; }
    QString GetDestination() const { return m_destination; }
    void SetDestination(const QString& destination) { m_destination = destination; }
    QString GetGuestTable() const { return m_guestTable; }
    void SetGuestTable(const QString& table) { m_guestTable = table; }
    QString GetUserInfo() const { return m_userInfo; }
    void SetUserInfo(const QString& info) { m_userInfo = info; }
    QString GetPosTerminal() const { return m_posTerminal; }
    void SetPosTerminal(const QString& terminal) { m_posTerminal = terminal; }

    int GetStatus() const { return m_status; }
    // Marks the status changed when an earlier valid status differs; only a
    // reset or SetStatusChanged clears the mark.
    void SetStatus(int status);
    bool IsStatusChanged() const { return m_statusChanged != 0; }
    void SetStatusChanged(bool on) { m_statusChanged = on ? 1 : 0; }

private:
    QString m_id;
    QString m_orderType;
    QDateTime m_receivedTime;
    qint64 m_receivedMs = 0;
    QString m_serverName;
    QString m_destination;
    QString m_guestTable;
    QString m_userInfo;
    QString m_posTerminal;
    int m_status = -1;
    quint8 m_statusChanged = 0;
};
