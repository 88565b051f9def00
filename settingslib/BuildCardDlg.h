#pragma once

#include "stations/SocketDlg.h"
#include "stations/VX7Socket.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class CBackupDB;
class QLabel;
class QLineEdit;
class QListWidget;

// "Build card setting": the ordered list of build-card pictures of one item
// for one station device type. The pictures on offer come from the
// controller's folder (device types 0 and 2, over a link of the dialog's
// own) or from the build-card folder of this PC (device type 1). OK stores
// the list; Cancel and the close box store nothing.
class CBuildCardDlg : public QDialog, public CSocketDlg {
    Q_OBJECT
public:
    static constexpr int kDialogId = 10200;
    static constexpr int kAddressId = 1175;
    static constexpr int kPortId = 1057;
    static constexpr int kAddressLabelId = 10201;
    static constexpr int kPortLabelId = 10202;
    static constexpr int kFileNameId = 1107;
    static constexpr int kStatusId = 1222;
    static constexpr int kRefreshId = 10204;
    static constexpr int kFilesId = 1213;
    static constexpr int kCopyId = 1126;
    static constexpr int kCardsId = 1216;
    static constexpr int kAddNewId = 10206;
    static constexpr int kUpId = 10207;
    static constexpr int kDownId = 10208;
    static constexpr int kDeleteId = 10209;

    explicit CBuildCardDlg(QWidget* parent = nullptr);
    ~CBuildCardDlg() override;

    // 0 VX7100, 1 Kitchen_tNode, 2 VX4200.
    void SetDeviceType(int deviceType) { m_deviceType = deviceType; }
    void SetStationAddress(const QString& address, int port)
    {
        m_address = address;
        m_port = port;
    }
    // The build-card folder (a folder path) and the training folder, unused.
    void SetShareFolders(const QString& buildCards, const QString& training)
    {
        m_buildCardFolder = buildCards;
        m_trainingFolder = training;
    }
    void SetStation(int station) { m_station = station; }
    // Not owned.
    void SetDatabase(CBackupDB* database) { m_database = database; }
    void SetItemName(const QString& name) { m_itemName = name; }
    void SetCategory(const QString& category) { m_category = category; }

    // What showing the dialog first does; public so tests can run it unshown.
    void InitDialog();
    void LoadCards();

    void OnRefresh();
    void ListShareFiles();
    void OnCopyFile();
    void OnAddNew();
    void OnCardSelected();
    void OnUp();
    void OnDown();
    void OnDelete();
    void OnLinkConnected();

    // The link's events.
    void OnLinkConnect(CVX7Socket& link) override;
    void OnLinkData(int first, const QByteArray& data, int length) override;

    // Stores the list and ends the dialog; a list the database refused
    // keeps it open.
    void OnOK();
    // Esc and the close box: the link is closed, nothing stored.
    void OnClose();
    void accept() override;
    void reject() override;

    // The names of a folder reply: cut at each CR; empty pieces and names
    // that could pick another folder are left out (logged).
    static QStringList SplitDirectoryReply(const QByteArray& data);

    QStringList AvailableFiles() const;
    QStringList Cards() const;
    QString StatusText() const;
    CVX7Socket& Link() { return m_link; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void SetStatus(const QString& text);
    bool HasCard(const QString& name) const;
    void AddCard(const QString& name);
    void MoveSelectedCard(int step);
    bool UsesController() const { return m_deviceType == 0 || m_deviceType == 2; }

    CVX7Socket m_link;
    int m_deviceType = -1;
    QString m_address;
    int m_port = 0;
    QString m_buildCardFolder;
    QString m_trainingFolder;
    int m_station = -1;
    CBackupDB* m_database = nullptr;
    QString m_itemName;
    QString m_category;
    QString m_lastAddress;
    int m_lastPort = 0;
    bool m_initialised = false;

    QLineEdit* m_addressEdit = nullptr;
    QLineEdit* m_portEdit = nullptr;
    QLineEdit* m_fileNameEdit = nullptr;
    QLabel* m_status = nullptr;
    QListWidget* m_files = nullptr;
    QListWidget* m_cards = nullptr;
};
