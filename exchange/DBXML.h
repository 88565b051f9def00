#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class CBackupDB;
class CCondimentXml;
class CInfoXml;
class CItemXml;
class COrderXml;
class CXmlElement;
class IStationManager;

// The common root of the order intakes.
class COrderDB {
public:
    virtual ~COrderDB() = default;
};

// The folder intake and the order document reader. The reader turns one
// "Transaction" or "StationInfo" document into one transaction of calls on
// the station manager (the sink); the folder intake runs a thread that takes
// the "*.xml" files dropped into its folder one per pass, waits for their
// writer, hands them to the reader or, for a "Filter" document, merges them
// into the item filter, keeps a copy of every failed file in "Errors" and
// deletes them. The TCP intake derives from this class for the reader alone.
class CDBXML : public COrderDB {
public:
    // Results of the reader.
    enum Result { Done = 0, Failed = -1 };
    // Limit of items per order and of condiments per item; a document with
    // more gives none.
    static constexpr int kMaxElements = 10000;

    CDBXML();
    ~CDBXML() override;
    CDBXML(const CDBXML&) = delete;
    CDBXML& operator=(const CDBXML&) = delete;

    // ---- Reader (DBXMLReader.cpp) -------------------------------------------
    // Set before any intake starts; never null while one runs.
    void SetSink(IStationManager* sink) { m_sink = sink; }

    // One document file: 0 done (also a StationInfo document), -1 neither a
    // StationInfo with "StationID" nor a transaction with an order "ID", or
    // the order action failed.
    int ParseXmlFile(const QString& path);
    // The "Transaction" element of a document: 0 or -1 as above. Every path
    // past the begin ends the transaction exactly once.
    int ParseTransaction(const CXmlElement& transaction);
    // The "StationInfo" element of a document: shows its text; false when
    // "StationID" is missing.
    bool ReadStationInfo(const CXmlElement& info);
    // Rewrites "Filter.xml" from the station manager's order database
    // (DBXMLFilter.cpp).
    bool ExportFilterFile();

    // ---- Folder intake (DBXMLFolder.cpp) ------------------------------------
    // May change while the thread runs; a pass sees the old or the new text.
    void SetFolder(const QString& folder);
    QString GetFolder() const;
    bool Start();
    // Returns once the thread has left its loop; a file that waits for its
    // writer does not hold it up beyond one pause. A document being read is
    // finished first, so its order is stored whole: given up half way it
    // could not be taken back (the savepoint holds the cooks' changes of
    // that time too), and read again it would show its first part twice.
    bool Stop();
    // Stop has begun: the thread leaves its loop at its next look.
    bool IsStopping() const { return m_stopping; }

    // One pass of the intake thread: takes at most one file. Public so that
    // a caller may drive the intake without the thread.
    void PollOnce();

    // The files the intake will not take again: deletion failed (retried
    // whenever met), or a failed file whose error copy could not be made.
    QStringList GetUndeletable() const;
    QStringList GetKept() const;

    // Folder of the error copies, below the current directory.
    static QString ErrorFolder() { return QStringLiteral("Errors"); }

protected:
    // The first "*.xml" file of the folder that is neither hidden nor on the
    // lists above, or empty.
    QString FindNextFile(const QString& extension, const QString& folder);
    bool IsUndeletable(const QString& path);
    // The file can be opened for writing and locked exclusively (flock).
    bool CanOpenExclusive(const QString& path);
    virtual bool RemoveFile(const QString& path);
    // The copy's path, or empty when it could not be made.
    QString CopyToErrors(const QString& path);
    void ImportFilterFile(const QString& path);

private:
    // Reader steps (DBXMLReader.cpp)
    bool ParseXml_GetOrderInfo(const CXmlElement& order, COrderXml& record);
    bool GetItemInfo(const CXmlElement& item, CItemXml& record);
    bool GetCondimentInfo(const CXmlElement& condiment, CCondimentXml& record);
    int GetCategoryDelays(const CXmlElement& order, QStringList& names, std::vector<int>& delays);
    void ReadItem(const CXmlElement& item, const COrderXml& order, CItemXml& record,
                  const QStringList& delayNames, const std::vector<int>& delays);
    // Returns the item action's result.
    int VoidItem(const CXmlElement& item, COrderXml& order, CItemXml& record);
    int ItemWithCondiments(const CXmlElement& item, COrderXml& order, CItemXml& record);
    void NextItem(CItemXml& item);
    void FillCondiment(const CXmlElement& element, const CItemXml& item, CCondimentXml& record);
    void EndDocument(const QString& orderId, bool filterChanged);

    // Forwarders to the sink.
    void starttransaction(const QString& orderId);
    int Do_OrderAction(COrderXml& order);
    int Do_ItemAction(COrderXml& order, CItemXml& item);
    int Do_CondimentAction(CCondimentXml& condiment);
    void endtransaction();
    void ShowStationInfo(const CInfoXml& info);

    // Filter documents (DBXMLFilter.cpp)
    bool IsFilterDocument(const QString& path);
    bool MergeFilterFile(const QString& path);

    // Folder steps (DBXMLFolder.cpp)
    void PollFolder();
    void TakeFile(const QString& path, qint64 seenSize);
    bool WaitForWriter(const QString& path, qint64 seenSize);
    // An empty file is passed over, so the others go on, until its writer
    // has had the whole wait, counted from when it was first seen.
    bool IsWaitingEmpty(const QString& path);
    bool EmptyWaitIsOver(const QString& path) const;
    void ParseAndRemove(const QString& path);
    void RemoveWithRetries(const QString& path);
    void Keep(const QString& path);
    // After a pass failed (already logged): the file it was on is copied
    // aside and kept.
    void OnPassError(const QString& path);
    bool FolderIsUsable(const QString& folder);

    IStationManager* m_sink = nullptr;

    // The intake folder and what was last reported about it.
    mutable std::mutex m_folderMutex;
    QString m_folder;
    QString m_reportedFolder;
    bool m_idleReported = false;

    std::thread m_thread;
    // Set by Stop; the thread and a writer's wait look at it.
    std::atomic<bool> m_stopping{false};
    // Written by the intake thread, read from any thread.
    mutable std::mutex m_skipMutex;
    QStringList m_undeletable;
    QStringList m_kept;
    // Empty files met, with the steady time each was first seen (ms).
    QHash<QString, qint64> m_emptySince;
};
