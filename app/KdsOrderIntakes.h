#pragma once

#include "app/OrderIntakes.h"
#include "exchange/DBXML.h"
#include "exchange/TcpDS.h"

// The program's two order intakes. The folder intake never takes the
// program's own folder, nor a folder that holds it: it would read the
// settings and language files as orders and delete them.
class KdsOrderIntakes : public IOrderIntakes {
public:
    // programFolder: the folder the intake must keep out of.
    explicit KdsOrderIntakes(const QString& programFolder);

    void SetSink(IStationManager* sink) override;
    void SetFolder(const QString& folder) override;
    void SetPort(int port) override { m_tcp.SetPort(port); }
    bool Start(Kind kind) override;
    void Stop(Kind kind) override;
    void RearmTcpSockets() override { m_tcp.RearmSockets(); }

    // True when the folder is the program folder or holds it.
    bool IsForbiddenFolder(const QString& folder) const;

private:
    QString SafeFolder(const QString& folder) const;

    QString m_programFolder;
    QString m_folderText;
    CDBXML m_folder;
    CTcpDS m_tcp;
};
