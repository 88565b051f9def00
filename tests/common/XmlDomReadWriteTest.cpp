#include "common/BaseSetting.h"
#include "common/SysSetting.h"
#include "common/VXSetting.h"
#include "common/XML.h"
#include "common/XmlDomReader.h"
#include "common/XmlDomWriter.h"

#include "TempDirTest.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QDomImplementation>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTextStream>
#include <gtest/gtest.h>

#include <vector>

// The reader and writer behind every document the program opens and saves
// against the DOM's own parser and save, which they replace: the same nodes
// from the same bytes, and the same bytes written back.
namespace {

QByteArray DomSave(const QDomDocument& document)
{
    QByteArray bytes;
    QTextStream stream(&bytes, QIODevice::WriteOnly);
    document.save(stream, -1);
    stream.flush();
    return bytes;
}

// The DOM's save with each start tag's attributes in name order, as the
// writer puts them. Attribute values are escaped, so no quote ends one early;
// the bytes are taken one to a character, whatever their encoding.
QByteArray InNameOrder(const QByteArray& saved)
{
    static const QRegularExpression tag(QStringLiteral("<([^\\s/>!?]+)((?:\\s+[^\\s=]+=\"[^\"]*\")+)(\\s*/?>)"));
    static const QRegularExpression attribute(QStringLiteral("\\s+[^\\s=]+=\"[^\"]*\""));
    const QString text = QString::fromLatin1(saved);
    QString out;
    qsizetype done = 0;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QStringList attributes;
        for (auto a = attribute.globalMatch(match.captured(2)); a.hasNext();)
            attributes.append(a.next().captured(0).trimmed());
        attributes.sort();
        out += text.mid(done, match.capturedStart(0) - done);
        out += QLatin1Char('<') + match.captured(1) + QLatin1Char(' ') + attributes.join(QLatin1Char(' '))
               + match.captured(3);
        done = match.capturedEnd(0);
    }
    out += text.mid(done);
    return out.toLatin1();
}

// The DOM's parse as the program did it: a file through its device.
bool DomRead(QByteArray bytes, QDomDocument& document)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    return document.setContent(&device);
}

void ExpectSameNode(const QDomNode& expected, const QDomNode& actual)
{
    ASSERT_EQ(actual.nodeType(), expected.nodeType()) << expected.nodeName().toStdString();
    ASSERT_EQ(actual.nodeName(), expected.nodeName());
    EXPECT_EQ(actual.nodeValue(), expected.nodeValue()) << expected.nodeName().toStdString();
    EXPECT_EQ(actual.nodeValue().isNull(), expected.nodeValue().isNull());
    const QDomNamedNodeMap expectedAttributes = expected.attributes();
    const QDomNamedNodeMap actualAttributes = actual.attributes();
    ASSERT_EQ(actualAttributes.count(), expectedAttributes.count()) << expected.nodeName().toStdString();
    for (int i = 0; i < expectedAttributes.count(); ++i) {
        EXPECT_EQ(actualAttributes.item(i).nodeName(), expectedAttributes.item(i).nodeName());
        EXPECT_EQ(actualAttributes.item(i).nodeValue(), expectedAttributes.item(i).nodeValue());
    }
    ASSERT_EQ(actual.childNodes().count(), expected.childNodes().count()) << expected.nodeName().toStdString();
    for (QDomNode e = expected.firstChild(), a = actual.firstChild(); !e.isNull(); e = e.nextSibling(), a = a.nextSibling())
        ExpectSameNode(e, a);
}

// Read as bytes and as text, each must give the DOM's answer and nodes, and
// the writer (where it takes the document) the DOM's bytes.
void ExpectAsTheDom(const QByteArray& bytes, bool writtenByWriter)
{
    QDomDocument dom;
    const bool domRead = DomRead(bytes, dom);
    QDomDocument read;
    ASSERT_EQ(XmlDomReader::Read(bytes, read), domRead);
    QDomDocument domText;
    const QString text = QString::fromUtf8(bytes);
    const bool domTextRead = domText.setContent(text);
    QDomDocument readText;
    ASSERT_EQ(XmlDomReader::Read(text, readText), domTextRead);
    if (domTextRead)
        ExpectSameNode(domText, readText);
    if (!domRead)
        return;
    EXPECT_EQ(read.doctype().name(), dom.doctype().name());
    ExpectSameNode(dom, read);
    QByteArray written;
    EXPECT_EQ(XmlDomWriter::Write(read, written), writtenByWriter);
    if (writtenByWriter) {
        EXPECT_EQ(written.toStdString(), InNameOrder(DomSave(read)).toStdString());
    }
    EXPECT_EQ(DomSave(read).toStdString(), DomSave(dom).toStdString());
}

std::vector<QString> FilesBelow(const QString& folder, const QString& pattern)
{
    std::vector<QString> files;
    QDirIterator it(folder, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.push_back(it.next());
    return files;
}

QByteArray Utf16(const QString& text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

class XmlDomReadWrite : public TempDirTest {};

} // namespace

// Every settings file of the fuzz corpus and the fixtures, and the file the
// program writes with every default value.
TEST_F(XmlDomReadWrite, SettingsFilesReadAndWriteAsTheDom)
{
    CVXSetting station;
    station.Load(-1, SettingUserIndex::A, nullptr, false);
    CSysSetting system;
    system.Load();
    ASSERT_TRUE(CBaseSetting::WriteSettingsFile([&](CXML& xml) {
        station.PutStation(xml);
        system.SaveTo(xml);
    }));
    std::vector<QString> files = FilesBelow(fixture(QStringLiteral("../fuzz/corpus/fuzz_settings")), QStringLiteral("*"));
    const std::vector<QString> fixtures = FilesBelow(fixture(QString()), QStringLiteral("*.xml"));
    files.insert(files.end(), fixtures.begin(), fixtures.end());
    files.push_back(path(CBaseSetting::SettingsFileName()));
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        QDomDocument dom;
        ExpectAsTheDom(bytes, !DomRead(bytes, dom) || dom.doctype().name().isEmpty());
    }
}

// The documents the DOM writes from what a save changed: elements and texts
// made by copying, values replaced, removed and added as attributes.
TEST_F(XmlDomReadWrite, ChangedDocumentsWriteAsTheDom)
{
    CXML xml;
    ASSERT_TRUE(xml.OpenString(QStringLiteral("<?xml version='1.0' encoding='UTF-8'?><Setting V=\"1\"><A><K>1</K></A></Setting>"),
                               QStringLiteral("Setting")));
    CVXSetting station;
    station.Load(-1, SettingUserIndex::A, nullptr, false);
    station.PutStation(xml);
    ASSERT_TRUE(xml.GoToRoot());
    ASSERT_TRUE(xml.EnterChild(QStringLiteral("A")));
    ASSERT_TRUE(xml.SetChildText(QStringLiteral("K"), QStringLiteral("]]> & \r\n\t\"<")));
    ASSERT_TRUE(xml.SetAttribute(QStringLiteral("Q"), QStringLiteral("]]> & \r\n\t\"<")));
    ASSERT_TRUE(xml.AddTextChild(QStringLiteral("K"), QString()));
    ASSERT_TRUE(xml.CreateChild(QStringLiteral("Empty"), false));
    ASSERT_TRUE(xml.GoToRoot());
    ASSERT_TRUE(xml.RemoveAttribute(QStringLiteral("V")));
    const QDomDocument document = xml.GetCursor().ownerDocument();
    QByteArray written;
    ASSERT_TRUE(XmlDomWriter::Write(document, written));
    EXPECT_EQ(written.toStdString(), InNameOrder(DomSave(document)).toStdString());
}

TEST(XmlDomReadWriteRules, DocumentsReadAndWriteAsTheDom)
{
    struct Case {
        const char* label;
        QByteArray bytes;
        bool writtenByWriter;
    };
    const std::vector<Case> cases = {
        {"every kind of node",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--top--><?pi data?>\n<R a=\"1&#9;&#10;&#13;x\" "
         "b='&quot;q&lt;&gt;&amp;' c=\"\">t&amp;&lt;&gt;]]&gt;\"'&#13;<A/><!--c--><?p2 d2?><?p3?><G/>"
         "<![CDATA[x<y]]><![CDATA[  ]]>   <B>&#160;</B><C> \n </C><D>]]&gt;</D><E><![CDATA[a]]>&gt;b</E>"
         "<F><!--before text-->t<!--before cdata--><![CDATA[c]]><!--last--></F></R>\n<!--after--><?pa x?>",
         true},
        {"standalone", "<?xml version=\"1.0\" standalone=\"yes\"?><R/>", true},
        {"no declaration, spacing around", "\n\n<R>\n<x>\n</x>\n</R>\n", true},
        {"Latin-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R a=\"\xe9\">\xe9&#8364;</R>", true},
        {"UTF-16", Utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><R>\u00e9\u20ac</R>")), true},
        {"unknown encoding declared", "<?xml version=\"1.0\" encoding=\"x-none\"?><R/>", true},
        {"a comment first in a root that opens the document", "<R><!--first--><A/></R><!--after-->", true},
        {"a comment ahead of the root", "<!--c--><R/>", true},
        {"declared UTF-8 in small letters, a comment next", "<?xml version=\"1.0\" encoding=\"utf-8\"?><!--c--><R/>", true},
        {"a declaration without encoding, spacing next", "<?xml version=\"1.0\"?>\n<R>\n</R>", true},
        {"an instruction named like a declaration", "<?xml-stylesheet href=\"a\"?><R/>", true},
        {"a root cut short", "<R", false},
        {"names the stream reader takes", "<R><Caf\xc3\xa9 \xc3\xa9=\"1\"/><a:b:c/><_x.y-z/></R>", true},
        {"a name the DOM refuses", "<R><\xc2\xb7x/></R>", true},
        {"internal entities", "<!DOCTYPE R [<!ENTITY e \"ent\">]><R>&e;</R>", false},
        {"external entity", "<!DOCTYPE R [<!ENTITY x SYSTEM \"x.txt\">]><R>&x;</R>", false},
        {"external DTD", "<!DOCTYPE R SYSTEM \"r.dtd\"><R>&u;</R>", false},
        {"unclosed", "<R><A></R>", false},
        {"two roots", "<R/><S/>", false},
        {"text outside the root", "<R/>x", false},
        {"invalid character reference", "<R>&#1;</R>", false},
        {"double hyphen in a comment", "<R><!-- a -- b --></R>", false},
        {"duplicate attribute", "<R a=\"1\" a=\"2\"/>", false},
        {"empty", "", false},
        {"declaration only", "<?xml version=\"1.0\"?>", false},
        {"undeclared entity", "<R>&u;</R>", false},
    };
    // Names and texts the DOM would not write are refused, as every CXML has it.
    QDomImplementation::setInvalidDataPolicy(QDomImplementation::ReturnNullNode);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ExpectAsTheDom(c.bytes, c.writtenByWriter);
    }
}

// The DOM writes a line end after a processing instruction even where text
// follows, so the text grew by one at every save; the writer leaves it out
// there (a fuzz run found it in a settings file).
TEST_F(XmlDomReadWrite, TextAfterAProcessingInstructionReadsBackAsItWas)
{
    const QString file = path(QStringLiteral("pi.xml"));
    QFile seed(file);
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    seed.write("<?xml version=\"1.0\"?>\n<Setting><A/>x<?Fxd ?>\ty<?p?><B/><?q?><![CDATA[c]]></Setting>");
    seed.close();
    QByteArray saved[2];
    for (QByteArray& bytes : saved) {
        CXML xml;
        ASSERT_TRUE(xml.Open(file, QStringLiteral("Setting")));
        ASSERT_EQ(xml.GetCursor().childNodes().at(3).nodeValue(), QStringLiteral("\ty"));
        ASSERT_TRUE(xml.Save(file));
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        bytes = in.readAll();
    }
    EXPECT_EQ(saved[0].toStdString(),
              "<?xml version='1.0'?>\n<Setting><A/>x<?Fxd ?>\ty<?p ?>\n<B/><?q ?><![CDATA[c]]></Setting>");
    EXPECT_EQ(saved[1], saved[0]);
}

// The DOM orders attributes by a hash that depends on the order they were
// added in: a settings file read and saved again could come out reordered
// (a fuzz run found it on a printer's codes). Written in name order, the
// same attributes give the same bytes however they were added.
TEST(XmlDomReadWriteRules, AttributesAreWrittenInNameOrder)
{
    QByteArray written[2];
    for (int pass = 0; pass < 2; ++pass) {
        QDomDocument document;
        QDomElement element = document.createElement(QStringLiteral("E"));
        document.appendChild(element);
        for (int i = 0; i < 100; ++i) {
            const int n = pass == 0 ? i : 99 - i;
            element.setAttribute(QStringLiteral("a%1").arg(n, 2, 10, QLatin1Char('0')), n);
        }
        ASSERT_TRUE(XmlDomWriter::Write(document, written[pass]));
    }
    EXPECT_EQ(written[0], written[1]);
    EXPECT_TRUE(written[0].startsWith("<E a00=\"0\" a01=\"1\" a02=\"2\" ")) << written[0].left(60).toStdString();
}
