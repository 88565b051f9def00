/*
 * Declares the keys of the system-wide settings and the class that holds their values. A SysValue
 * serves as the position of both the descriptor in the table and the stored text in a CSysSetting,
 * while options are looked up by number in maps of their own. An object starts out with the
 * defaults; Load and LoadStatistics each replace their own part from the file, and Save and
 * SaveStatistics write the same parts back. Code that needs both parts must therefore call both
 * loads.
 */
#pragma once

#include "common/BaseSetting.h"
#include "common/SettingDescriptor.h"

#include <QTime>
#include <QString>
#include <vector>

class CXML;

// The named system values, in the order they are written. Those from StsPath
// on are the statistics values, loaded and saved on their own.
enum class SysValue {
    // The position counts: DBPath is 0 and indexes the table and the value vector. A new value
    // needs its table row at the same place, and it belongs to the statistics part if it stands
    // after StsPath.
    DBPath, NotifyPath, MsgPath,
    Dispatch, AutoRun, ShowPass, MinSt, SwIcon, RcrD,
    M44VFldr, AoDst,
    TnodeBc, TnodeTg, LanFN,
    LogInfo, LogKeep, DsType, DsTcpPort,
    StsPath, StsTime, StsInter, StsDays, StsAlt1, StsAlt2, StsAlt3, StsEnb, StsFmt,
    // Not a value but the number of them, 27; it sizes the vector and ends the statistics range.
    // Passing it to a getter would index past the end.
    Count
};

// The numbered system options.
enum SysOptionId {
    // The numbers are map keys, and their order decides the order in which SaveOptions writes.
    SysOptEnPreTm = 1000,
    SysOptUPTSOC = 1001,
    SysOptUPTSM = 1002,
    SysOptUPTDA = 1003,
    SysOptImShMd = 1004,
    SysOptSgleInt = 1005,
    SysOptDefSt = 1006,
};

// The id repeats the row's position so that the compiler can check the table against the enum.
struct SysValueRow {
    SysValue id;
    SettingDescriptor value;
};

// The descriptor tables of the "System" element.
const SettingDescriptor& SysValueDescriptor(SysValue value);
// Options in write order (highest id first).
const std::vector<SettingOption>& SysOptionTable();

// The system-wide settings: the "System" element of the settings file.
class CSysSetting : public CBaseSetting {
public:
    CSysSetting();

    // Reads the system values and options (not the statistics values).
    bool Load();
    // Writes the system values and options into an open settings document.
    bool SaveTo(CXML& xml);
    // Saves what Load reads; changed statistics values stay in memory until SaveStatistics.
    bool Save();
    bool LoadStatistics();
    bool SaveStatistics();

    // Static, as it needs only the document: it moves the document into the "System" element and
    // tells whether that worked.
    static bool EnterSystemElement(CXML& xml);
    // Does nothing for a null document. Otherwise the document must already be inside the "System"
    // element, unlike for SaveOptions, which enters it itself.
    void LoadOptions(CXML* xml);
    void SaveOptions(CXML& xml);
    void InitOptionNames();
    void SetOptionName(int id, const QString& key);
    // Puts every option of the table back to its default in memory, dropping values loaded or set
    // before.
    void SetDefaultOptions();

    // The default passed here is the caller's own and is separate from the one in the option
    // table.
    int GetOption(int id, int defaultValue) const;
    bool GetOptionBool(int id, bool defaultValue) const;
    void SetOption(int id, int value);
    void SetOptionBool(int id, bool value);

    // Any named value by its id.
    QString GetText(SysValue value) const;
    // The text is parsed at each call, so a SetText on the same value shows at once.
    int GetInt(SysValue value) const;
    // Any number other than 0 counts as true.
    bool GetFlag(SysValue value) const;
    // Stores the text as given; the kind and check in the descriptor are not consulted here.
    void SetText(SysValue value, const QString& text);
    void SetInt(SysValue value, int number);
    void SetFlag(SysValue value, bool flag);

    // The accessors from here on only name a SysValue and a type; none holds state of its own, so
    // GetDBPath and GetText(SysValue::DBPath) give the same text.
    QString GetDBPath() const { return GetText(SysValue::DBPath); }
    void SetDBPath(const QString& path) { SetText(SysValue::DBPath, path); }
    QString GetMsgPath() const { return GetText(SysValue::MsgPath); }
    void SetMsgPath(const QString& path) { SetText(SysValue::MsgPath, path); }
    QString GetNotifyPath() const { return GetText(SysValue::NotifyPath); }
    void SetNotifyPath(const QString& path) { SetText(SysValue::NotifyPath, path); }
    int GetDispatch() const { return GetInt(SysValue::Dispatch); }
    void SetDispatch(int dispatch) { SetInt(SysValue::Dispatch, dispatch); }
    bool GetAutoRun() const { return GetFlag(SysValue::AutoRun); }
    void SetAutoRun(bool on) { SetFlag(SysValue::AutoRun, on); }
    bool GetShowPass() const { return GetFlag(SysValue::ShowPass); }
    void SetShowPass(bool on) { SetFlag(SysValue::ShowPass, on); }
    bool GetMinSt() const { return GetFlag(SysValue::MinSt); }
    void SetMinSt(bool on) { SetFlag(SysValue::MinSt, on); }
    bool GetSwIcon() const { return GetFlag(SysValue::SwIcon); }
    void SetSwIcon(bool on) { SetFlag(SysValue::SwIcon, on); }
    bool GetRcrD() const { return GetFlag(SysValue::RcrD); }
    void SetRcrD(bool on) { SetFlag(SysValue::RcrD, on); }
    QString GetM44VFldr() const { return GetText(SysValue::M44VFldr); }
    void SetM44VFldr(const QString& folder) { SetText(SysValue::M44VFldr, folder); }
    // 0 automatic order transfer, 1 work-load distribution, 2 order mirroring.
    int GetAoDst() const { return GetInt(SysValue::AoDst); }
    void SetAoDst(int mode) { SetInt(SysValue::AoDst, mode); }
    // Fills both arguments, the first from TnodeBc and the second from TnodeTg.
    void GetTnodeFolders(QString& buildCards, QString& training) const;
    void SetTnodeFolders(const QString& buildCards, const QString& training);
    QString GetLanFN() const { return GetText(SysValue::LanFN); }
    void SetLanFN(const QString& file) { SetText(SysValue::LanFN, file); }
    int GetLogInfo() const { return GetInt(SysValue::LogInfo); }
    void SetLogInfo(int level) { SetInt(SysValue::LogInfo, level); }
    int GetLogKeep() const { return GetInt(SysValue::LogKeep); }
    void SetLogKeep(int days) { SetInt(SysValue::LogKeep, days); }
    int GetDsType() const { return GetInt(SysValue::DsType); }
    void SetDsType(int type) { SetInt(SysValue::DsType, type); }
    int GetDsTcpPort() const { return GetInt(SysValue::DsTcpPort); }
    void SetDsTcpPort(int port) { SetInt(SysValue::DsTcpPort, port); }

    QString GetStsPath() const { return GetText(SysValue::StsPath); }
    void SetStsPath(const QString& path) { SetText(SysValue::StsPath, path); }
    // The report start time of day; invalid when the stored text is not one.
    QTime GetStsTime() const;
    void SetStsTime(const QTime& time);
    int GetStsInter() const { return GetInt(SysValue::StsInter); }
    void SetStsInter(int minutes) { SetInt(SysValue::StsInter, minutes); }
    int GetStsDays() const { return GetInt(SysValue::StsDays); }
    void SetStsDays(int days) { SetInt(SysValue::StsDays, days); }
    // Always returns true and sets all three arguments.
    bool GetStsAlerts(int& first, int& second, int& third) const;
    void SetStsAlerts(int first, int second, int third);
    bool GetStsEnb() const { return GetFlag(SysValue::StsEnb); }
    void SetStsEnb(bool on) { SetFlag(SysValue::StsEnb, on); }
    int GetStsFmt() const { return GetInt(SysValue::StsFmt); }
    void SetStsFmt(int format) { SetInt(SysValue::StsFmt, format); }

private:
    // Both range methods include first and leave out end.
    void ReadValues(CXML& xml, SysValue first, SysValue end);
    bool WriteValues(CXML& xml, SysValue first, SysValue end) const;

    // One text per SysValue; the size is fixed in the constructor and the index is not checked on
    // access.
    std::vector<QString> m_values;
    // Maps an option id to its key in the file, where m_options maps the same id to its current
    // text.
    SettingOptionMap m_optionNames;
    SettingOptionMap m_options;
};
