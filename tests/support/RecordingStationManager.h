/*
 * Stands in for the real station manager so a test can check which calls arrived, in what order
 * and with which records. Each action call formats a line, stores a copy of its record and picks
 * its answer under one mutex; null records are logged but not stored and answer 0. Tests choose
 * the answers through the setters, then read back through getters that return copies, so a reader
 * never holds references into lists another thread is growing.
 */
#pragma once

#include "orders/CondimentXml.h"
#include "orders/InfoXml.h"
#include "orders/ItemXml.h"
#include "orders/OrderXml.h"
#include "exchange/StationManager.h"

#include <QStringList>

#include <deque>
#include <mutex>
#include <vector>

// A station manager that records each call as one readable line, keeps
// copies of the records it was handed, and answers with set results.
// Calls may come from an intake thread while the test reads.
class RecordingStationManager : public IStationManager {
public:
    void BeginTransaction(const QString& orderId) override
    {
        record(QStringLiteral("BeginTransaction(%1)").arg(orderId));
    }
    int DoOrderAction(COrderXml* order) override
    {
        std::lock_guard lock(m_mutex);
        // A null order is logged and answers 0 whatever setOrderResult chose, and adds nothing to
        // m_orders, so the n-th stored order need not match the n-th DoOrderAction line.
        if (!order) {
            m_calls << QStringLiteral("DoOrderAction(null)");
            return 0;
        }
        // ID 7 with TransType 1 gives "DoOrderAction(7, trans=1)".
        m_calls << QStringLiteral("DoOrderAction(%1, trans=%2)").arg(order->ID).arg(order->TransType);
        m_orders.push_back(*order);
        return m_orderResult;
    }
    int DoItemAction(COrderXml* order, CItemXml* item) override
    {
        std::lock_guard lock(m_mutex);
        if (!order || !item) {
            m_calls << QStringLiteral("DoItemAction(null)");
            return 0;
        }
        // The two-string arg fills %1 and %2 in one pass; each later arg takes the lowest marker
        // left, so the order of these calls decides which number lands where.
        m_calls << QStringLiteral("DoItemAction(%1, %2, trans=%3, condiments=%4)")
                       .arg(order->ID, item->ID)
                       .arg(item->TransType)
                       .arg(item->Condiments.size());
        m_items.push_back(*item);
        // Only calls with both pointers set use up a queued result. With 0 and 2 queued, three
        // such calls answer 0, 2 and then 1.
        if (!m_itemResults.empty()) {
            const int result = m_itemResults.front();
            m_itemResults.pop_front();
            return result;
        }
        return 1;
    }
    int DoCondimentAction(CCondimentXml* condiment) override
    {
        std::lock_guard lock(m_mutex);
        if (!condiment) {
            m_calls << QStringLiteral("DoCondimentAction(null)");
            return 0;
        }
        m_calls << QStringLiteral("DoCondimentAction(%1, %2, %3, trans=%4)")
                       .arg(condiment->OrderID, condiment->ItemID, condiment->ID)
                       .arg(condiment->TransType);
        m_condiments.push_back(*condiment);
        return 1;
    }
    void EndTransaction() override
    {
        std::lock_guard lock(m_mutex);
        m_calls << QStringLiteral("EndTransaction()");
        // Counted under the same lock as the line, so the counter equals the number of
        // EndTransaction lines in m_calls.
        ++m_ended;
    }
    void RemoveOrderIfEmpty(const QString& orderId) override
    {
        record(QStringLiteral("RemoveOrderIfEmpty(%1)").arg(orderId));
    }
    void UpdatePreparationTimes(const QString& orderId, CBackupDB* database) override
    {
        std::lock_guard lock(m_mutex);
        m_calls << QStringLiteral("UpdatePreparationTimes(%1)").arg(orderId);
        // The pointer is not part of the line; just the latest one is kept, unowned, for
        // lastDatabase.
        m_lastDatabase = database;
    }
    void RefreshStations() override { record(QStringLiteral("RefreshStations()")); }
    int ReleaseHeldOrders() override
    {
        record(QStringLiteral("ReleaseHeldOrders()"));
        return 0;
    }
    void ShowStationInfo(const CInfoXml& info) override
    {
        std::lock_guard lock(m_mutex);
        m_calls << QStringLiteral("ShowStationInfo(station=%1, user=%2, %3)")
                       .arg(info.Station)
                       .arg(info.User)
                       .arg(info.Text);
        m_infos.push_back(info);
    }
    // Answers without leaving a line, so sequence checks do not see this call.
    CBackupDB* GetBackupDB() override { return m_database; }
    void WriteStatusFile(const QString& orderId, int station, int status) override
    {
        record(QStringLiteral("WriteStatusFile(%1, %2, %3)").arg(orderId).arg(station).arg(status));
    }

    // Results to answer with.
    void setOrderResult(int result)
    {
        std::lock_guard lock(m_mutex);
        m_orderResult = result;
    }
    // Item results are used in turn; 1 once they run out.
    void queueItemResult(int result)
    {
        std::lock_guard lock(m_mutex);
        m_itemResults.push_back(result);
    }
    void setDatabase(CBackupDB* database) { m_database = database; }

    QStringList calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    // Without a copy of the calls: a long stream's waits ask it often.
    int endedTransactions() const
    {
        std::lock_guard lock(m_mutex);
        return m_ended;
    }
    // The calls' names alone, for sequence checks.
    QStringList callNames() const
    {
        QStringList names;
        // calls() takes the lock and returns a copy, so this method must not lock m_mutex itself:
        // std::mutex is not recursive. "RefreshStations()" is cut at its bracket to
        // "RefreshStations".
        for (const QString& call : calls())
            names << call.left(call.indexOf(QLatin1Char('(')));
        return names;
    }
    std::vector<COrderXml> orders() const
    {
        std::lock_guard lock(m_mutex);
        return m_orders;
    }
    std::vector<CItemXml> items() const
    {
        std::lock_guard lock(m_mutex);
        return m_items;
    }
    std::vector<CCondimentXml> condiments() const
    {
        std::lock_guard lock(m_mutex);
        return m_condiments;
    }
    std::vector<CInfoXml> infos() const
    {
        std::lock_guard lock(m_mutex);
        return m_infos;
    }
    CBackupDB* lastDatabase() const
    {
        std::lock_guard lock(m_mutex);
        return m_lastDatabase;
    }
    // Forgets what was recorded but keeps the set answers: the order result, unused item results
    // and the database stay, and so does m_lastDatabase.
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_calls.clear();
        m_ended = 0;
        m_orders.clear();
        m_items.clear();
        m_condiments.clear();
        m_infos.clear();
    }

private:
    // Takes the lock itself, so a method already holding m_mutex must append to m_calls directly.
    void record(const QString& line)
    {
        std::lock_guard lock(m_mutex);
        m_calls << line;
    }

    mutable std::mutex m_mutex;
    QStringList m_calls;
    int m_ended = 0;
    std::vector<COrderXml> m_orders;
    std::vector<CItemXml> m_items;
    std::vector<CCondimentXml> m_condiments;
    std::vector<CInfoXml> m_infos;
    int m_orderResult = 1;
    std::deque<int> m_itemResults;
    CBackupDB* m_database = nullptr;
    CBackupDB* m_lastDatabase = nullptr;
};
