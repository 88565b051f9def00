/*
 * Checks CSysSetting against a settings file in a temporary folder: the values it has when nothing
 * is stored, the keys it writes and their order, how it reads odd stored texts, and when a change
 * reaches the file. The class works in two halves, Load and Save for the main keys, LoadStatistics
 * and SaveStatistics for the STS keys, and several tests use separate objects to show that one
 * half leaves the other's keys alone. The kDefaults table drives both the default and the order
 * tests, while Flatten lets whole files be compared before and after a save.
 */
#include "common/SysSetting.h"

#include "SettingsTestSupport.h"

#include <QDomNamedNodeMap>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Ties a value read through GetText to the element name written for it. Both are needed because
// the spellings can differ, as with TnodeBc and TNODEBC.
struct Expected {
    SysValue value;
    const char* key;
    const char* text;
};

// Built-in values, in the order a fresh "System" element lists them.
const Expected kDefaults[] = {
    {SysValue::DBPath, "DBPath", ""},       {SysValue::NotifyPath, "NotifyPath", ""},
    {SysValue::MsgPath, "MsgPath", ""},     {SysValue::Dispatch, "Dispatch", "0"},
    {SysValue::AutoRun, "AutoRun", "0"},    {SysValue::ShowPass, "ShowPass", "1"},
    {SysValue::MinSt, "MinSt", "0"},        {SysValue::SwIcon, "SwIcon", "0"},
    {SysValue::RcrD, "RcrD", "1"},          {SysValue::M44VFldr, "M44VFldr", ""},
    {SysValue::AoDst, "AoDst", "0"},        {SysValue::TnodeBc, "TNODEBC", ""},
    {SysValue::TnodeTg, "TNODETG", ""},     {SysValue::LanFN, "LanFN", ""},
    {SysValue::LogInfo, "LogInfo", "0"},    {SysValue::LogKeep, "LogKeep", "2"},
    {SysValue::DsType, "DsType", "0"},      {SysValue::DsTcpPort, "DsTcpPort", "6666"},
    {SysValue::StsPath, "STSPath", ""},     {SysValue::StsTime, "STSTime", "0:00"},
    {SysValue::StsInter, "STSInter", "30"}, {SysValue::StsDays, "STSDays", "30"},
    {SysValue::StsAlt1, "STSAlt1", "5"},    {SysValue::StsAlt2, "STSAlt2", "10"},
    {SysValue::StsAlt3, "STSAlt3", "15"},   {SysValue::StsEnb, "STSEnb", "0"},
    {SysValue::StsFmt, "STSFmt", "0"},
};

// Option ids with the value GetOption gives when nothing is stored. GetOption also takes a
// fallback from its caller, so a row holds only if the id has a built-in value of its own.
const std::pair<int, int> kOptionDefaults[] = {
    {1000, 0}, {1001, 0}, {1002, 0}, {1003, 61161}, {1004, 0}, {1005, 0}, {1006, -1},
};

// Every element below the document element as "path=text" plus attributes,
// for comparing two files whatever their layout.
QStringList Flatten(const QDomElement& e, const QString& prefix = QString())
{
    QStringList out;
    const QString here = prefix + QLatin1Char('/') + e.tagName();
    const QDomNamedNodeMap attributes = e.attributes();
    for (int i = 0; i < attributes.count(); ++i)
        out << here + QLatin1Char('@') + attributes.item(i).nodeName() + QLatin1Char('=') + attributes.item(i).nodeValue();
    if (e.firstChildElement().isNull())
        out << here + QLatin1Char('=') + e.text();
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        out << Flatten(c, here);
    // Sorting makes the list independent of element and attribute order. Repeats are kept, so a
    // lost, changed or doubled entry still shows up.
    out.sort();
    return out;
}

} // namespace

using SystemSettings = SettingsFileTest;

TEST_F(SystemSettings, WithoutAFileEveryValueIsItsBuiltInDefault)
{
    // A file that does not exist counts as a successful load and must leave the constructor's
    // values in place, so both passes share the same checks.
    for (int pass = 0; pass < 2; ++pass) { // constructed, then loaded from nothing
        CSysSetting sys;
        if (pass == 1) {
            ASSERT_TRUE(sys.Load());
            ASSERT_TRUE(sys.LoadStatistics());
        }
        for (const Expected& e : kDefaults)
            EXPECT_EQ(sys.GetText(e.value), QString::fromLatin1(e.text)) << e.key;
        // The fallback 12345 matches no row, so an id without a built-in value fails here instead
        // of passing by chance.
        for (const auto& [id, value] : kOptionDefaults)
            EXPECT_EQ(sys.GetOption(id, 12345), value) << id;
        EXPECT_TRUE(sys.GetShowPass());
        EXPECT_TRUE(sys.GetRcrD());
        EXPECT_EQ(sys.GetLogKeep(), 2);
        EXPECT_EQ(sys.GetDsTcpPort(), 6666);
        EXPECT_EQ(sys.GetStsTime(), QTime(0, 0));
        EXPECT_EQ(sys.GetOption(SysOptDefSt, 0), -1);
        // 0xEEE9 is 61161, the number the table has for id 1003. The fallback 0 shows that the
        // result does not come from the caller.
        EXPECT_EQ(sys.GetOption(SysOptUPTDA, 0), 0xEEE9);
        EXPECT_EQ(sys.GetOption(999, 77), 77); // never registered
    }
}

TEST_F(SystemSettings, SaveOnAFreshFileWritesRootVersionAndKeysInOrder)
{
    CSysSetting sys;
    ASSERT_TRUE(sys.Save());
    EXPECT_EQ(element("Setting").attribute("Version"), "1.0.0.2");
    EXPECT_EQ(childNames("Setting"), QStringList{"System"});

    QStringList expected;
    // Save writes only the rows before StsPath, so this loop relies on kDefaults listing the
    // statistics rows last. It collects 18 keys, and the seven options added after it bring the
    // list to 25.
    for (const Expected& e : kDefaults) {
        if (e.value == SysValue::StsPath)
            break;
        expected << e.key;
    }
    expected << "DefSt" << "SgleInt" << "ImShMd" << "UPTDA" << "UPTSM" << "UPTSOC" << "EnPreTm";
    EXPECT_EQ(childNames("Setting/System"), expected);
    EXPECT_EQ(text("Setting/System", "DsTcpPort"), "6666");
    EXPECT_EQ(text("Setting/System", "DefSt"), "-1");

    // A second object that has loaded nothing adds the statistics to the same file. Its nine keys
    // must come after the 25 already there, hence the comparison from index 25 on.
    CSysSetting stats;
    ASSERT_TRUE(stats.SaveStatistics());
    const QStringList all = childNames("Setting/System");
    EXPECT_EQ(all.mid(expected.size()),
              (QStringList{"STSPath", "STSTime", "STSInter", "STSDays", "STSAlt1", "STSAlt2", "STSAlt3", "STSEnb", "STSFmt"}));
}

TEST_F(SystemSettings, LoadThenSaveLeavesEveryOtherKeyAsItWas)
{
    // The stored settings differ from their built-in values, for example port 7000 against 6666,
    // so a save that fell back to defaults would change the file. The sections beside System and
    // the Unknown key show that content outside the known settings survives too.
    writeSettings(
        "<Default><TtlLft>Kitchen</TtlLft></Default>"
        "<VX3><VxNum>3</VxNum><UserA><CapType>1</CapType></UserA></VX3>"
        "<System><DBPath>/in</DBPath><NotifyPath>/bump</NotifyPath><MsgPath>/msg</MsgPath>"
        "<Dispatch>1</Dispatch><AutoRun>1</AutoRun><ShowPass>0</ShowPass><MinSt>1</MinSt><SwIcon>1</SwIcon>"
        "<RcrD>0</RcrD><M44VFldr>/pos</M44VFldr><AoDst>2</AoDst><TNODEBC>bc</TNODEBC><TNODETG>tg</TNODETG>"
        "<LanFN>de.xml</LanFN><LogInfo>1</LogInfo><LogKeep>9</LogKeep><DsType>1</DsType><DsTcpPort>7000</DsTcpPort>"
        "<STSPath>/stats</STSPath><STSTime>6:30</STSTime><STSInter>15</STSInter><STSDays>7</STSDays>"
        "<STSAlt1>1</STSAlt1><STSAlt2>2</STSAlt2><STSAlt3>3</STSAlt3><STSEnb>1</STSEnb><STSFmt>1</STSFmt>"
        "<IcoNt0>note</IcoNt0><Unknown>u</Unknown>"
        "<DefSt>4</DefSt><SgleInt>1</SgleInt><ImShMd>2</ImShMd><UPTDA>300</UPTDA><UPTSM>1</UPTSM>"
        "<UPTSOC>8</UPTSOC><EnPreTm>1</EnPreTm></System>"
        "<BumpBar><bumpbarA><k0>13</k0></bumpbarA></BumpBar>");
    const QStringList before = Flatten(document().documentElement());

    CSysSetting sys;
    ASSERT_TRUE(sys.Load());
    EXPECT_EQ(sys.GetDispatch(), 1);
    EXPECT_EQ(sys.GetM44VFldr(), "/pos");
    EXPECT_EQ(sys.GetAoDst(), 2);
    EXPECT_EQ(sys.GetOption(SysOptUPTSOC, 0), 8);
    // The statistics were not loaded into this object, so Save must leave the STS elements as they
    // stand rather than write its own built-in 0:00 or 30 over them.
    ASSERT_TRUE(sys.Save());
    EXPECT_EQ(Flatten(document().documentElement()), before);

    CSysSetting stats;
    ASSERT_TRUE(stats.LoadStatistics());
    EXPECT_EQ(stats.GetStsTime(), QTime(6, 30));
    int a = 0, b = 0, c = 0;
    EXPECT_TRUE(stats.GetStsAlerts(a, b, c));
    EXPECT_EQ(QList<int>({a, b, c}), QList<int>({1, 2, 3}));
    // The reverse case: only the statistics were loaded, and the main keys must stay. The time
    // must also keep its stored form "6:30" and not turn into "06:30".
    ASSERT_TRUE(stats.SaveStatistics());
    EXPECT_EQ(Flatten(document().documentElement()), before);
}

// Each stored text is tried as a child element and as an attribute of
// "System"; a blank text can only be given as an attribute.
TEST_F(SystemSettings, StoredTextsReadWithTheirChecks)
{
    // The read function picks the getter and turns its result into text, so port, flag and option
    // cases fit in one table.
    struct Case {
        const char* key;
        const char* stored;
        std::function<QString(const CSysSetting&)> read;
        const char* expected;
        bool attributeOnly = false;
    };
    const auto port = [](const CSysSetting& s) { return QString::number(s.GetDsTcpPort()); };
    const auto keep = [](const CSysSetting& s) { return QString::number(s.GetLogKeep()); };
    const auto pass = [](const CSysSetting& s) { return QString::number(s.GetShowPass()); };
    const auto uptda = [](const CSysSetting& s) { return QString::number(s.GetOption(SysOptUPTDA, 5)); };
    // A port must be a whole number from 1 to 65535, otherwise 6666 is used. A negative LogKeep is
    // raised to 0, while an empty one gives the built-in 2. ShowPass is 1 for a nonzero number and
    // 0 for "abc", but an empty text gives its built-in 1. An option text that is empty or has ten
    // digits gives the caller's fallback 5, not the built-in 61161.
    const std::vector<Case> cases = {
        {"DsTcpPort", "", port, "6666"},
        {"DsTcpPort", "abc", port, "6666"},
        {"DsTcpPort", "12abc", port, "6666"},
        {"DsTcpPort", "0", port, "6666"},
        {"DsTcpPort", "65536", port, "6666"},
        {"DsTcpPort", "-80", port, "6666"},
        {"DsTcpPort", "65535", port, "65535"},
        {"DsTcpPort", "8080", port, "8080"},
        {"DsTcpPort", " ", port, "6666", true},
        {"LogKeep", "-3", keep, "0"},
        {"LogKeep", "", keep, "2"},
        {"LogKeep", "14", keep, "14"},
        {"ShowPass", "", pass, "1"},
        {"ShowPass", "0", pass, "0"},
        {"ShowPass", "abc", pass, "0"},
        {"ShowPass", "7", pass, "1"},
        {"UPTDA", "1234567890", uptda, "5"},
        {"UPTDA", "", uptda, "5"},
        {"UPTDA", "42", uptda, "42"},
    };
    for (const Case& c : cases) {
        for (bool attribute : {false, true}) {
            if (c.attributeOnly && !attribute)
                continue;
            SCOPED_TRACE(QStringLiteral("%1=\"%2\" as %3").arg(c.key, c.stored, attribute ? "attribute" : "element").toStdString());
            writeSettings(attribute ? QStringLiteral("<System %1=\"%2\"/>").arg(c.key, c.stored)
                                    : QStringLiteral("<System><%1>%2</%1></System>").arg(c.key, c.stored));
            // A new object for each text, so a value left from the previous case cannot hide a
            // failed read.
            CSysSetting sys;
            ASSERT_TRUE(sys.Load());
            EXPECT_EQ(c.read(sys), QString::fromLatin1(c.expected));
        }
    }
}

TEST_F(SystemSettings, EmptyStatisticsTimeReadsAsMidnightText)
{
    // An empty time gives the built-in "0:00", but an interval that is not a number reads as 0,
    // not as its built-in 30.
    writeSettings("<System><STSTime></STSTime><STSInter>abc</STSInter></System>");
    CSysSetting sys;
    ASSERT_TRUE(sys.LoadStatistics());
    EXPECT_EQ(sys.GetText(SysValue::StsTime), "0:00");
    EXPECT_EQ(sys.GetStsInter(), 0);
    // A time that was set is written with two-digit hours, so reading has to accept "07:05" as
    // well as the "6:30" form.
    sys.SetStsTime(QTime(7, 5));
    ASSERT_TRUE(sys.SaveStatistics());
    EXPECT_EQ(text("Setting/System", "STSTime"), "07:05");
    CSysSetting again;
    ASSERT_TRUE(again.LoadStatistics());
    EXPECT_EQ(again.GetStsTime(), QTime(7, 5));
}

TEST_F(SystemSettings, SettersReachTheFileOnlyAtSave)
{
    // The values chosen here differ from the built-in ones, so the second object can only have got
    // them from the file.
    CSysSetting sys;
    sys.SetDsTcpPort(7001);
    sys.SetTnodeFolders("cards", "videos");
    sys.SetOptionBool(SysOptEnPreTm, true);
    sys.SetAoDst(2);
    sys.SetDispatch(1);
    sys.SetM44VFldr("m44");
    EXPECT_FALSE(QFile::exists(kFile));
    ASSERT_TRUE(sys.Save());
    CSysSetting again;
    ASSERT_TRUE(again.Load());
    QString cards, videos;
    again.GetTnodeFolders(cards, videos);
    EXPECT_EQ(cards, "cards");
    EXPECT_EQ(videos, "videos");
    EXPECT_EQ(again.GetDsTcpPort(), 7001);
    EXPECT_TRUE(again.GetOptionBool(SysOptEnPreTm, false));
    EXPECT_EQ(again.GetAoDst(), 2);
    EXPECT_EQ(again.GetDispatch(), 1);
    EXPECT_EQ(again.GetM44VFldr(), "m44");
}
