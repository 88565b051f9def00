/*
 * Exercises CXML, an XML document with a cursor, from opening through moving, reading and editing
 * to saving. An open takes the name of the wanted root and puts the cursor on it; lookups and
 * edits then work relative to the cursor, and a save closes the document. The later tests let
 * several objects share one document and check that a change by one is not seen by the others.
 * Many tests read the same small order text, so their expected paths and values depend on its
 * exact layout.
 */
#include "common/XML.h"

#include "TempDirTest.h"

#include <QDomCDATASection>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// "Order/Item[2]" style path of the cursor: tag names from the root down,
// each with its position among equally named siblings.
QString CursorPath(const CXML& xml)
{
    QStringList parts;
    // The parent of the document element is the document, which toElement turns into a null
    // element, and that ends the walk. A null cursor gives an empty path.
    for (QDomElement e = xml.GetCursor(); !e.isNull(); e = e.parentNode().toElement()) {
        int index = 1;
        for (QDomElement s = e.previousSiblingElement(e.tagName()); !s.isNull();
             s = s.previousSiblingElement(e.tagName()))
            ++index;
        // The position is shown only where a sibling has the same name, so the lone nested element
        // reads "Order/Item[2]/Item" without a number.
        const bool repeated = !e.previousSiblingElement(e.tagName()).isNull()
            || !e.nextSiblingElement(e.tagName()).isNull();
        parts.prepend(repeated ? QStringLiteral("%1[%2]").arg(e.tagName()).arg(index) : e.tagName());
    }
    return parts.join('/');
}

// Returns the marker text when the lookup fails, since GetValue leaves its argument alone then.
// That tells a missing value from one that is present but empty.
QString Value(const CXML& xml, const QString& name)
{
    QString value = QStringLiteral("<untouched>");
    xml.GetValue(name, value);
    return value;
}

// The layout sets up the awkward cases: ID is both an attribute and a child of the root, Name has
// text split by a nested tag, the Item siblings are separated by other elements, and the second
// Item holds another Item. Changing it breaks the paths and values expected below.
const char* kOrder = R"(<?xml version="1.0"?>
<Order ID="7">
    <ID>child</ID>
    <Name>Burger <b>with</b> cheese</Name>
    <Item ID="1"/>
    <Note/>
    <Item ID="2">
        <Item ID="nested"/>
    </Item>
    <Condiment ID="c"/>
    <Item ID="3"/>
</Order>
)";

}

// Runs one object through a list of moves and checks the answer and the cursor path after each.
// The steps build on each other, so one inserted in the middle changes what the later ones must
// expect.
TEST(XmlCursor, NavigatesByScript)
{
    struct Step {
        const char* op;
        const char* arg;
        bool result;
        const char* cursor;
    };
    // NextElement has two meanings. On an element of another name it enters the first child of the
    // wanted name; on one of the same name it goes to the next such sibling. From Item[2] it
    // therefore reaches Item[3] and not the Item nested inside.
    const std::vector<Step> script = {
        {"enter", "item", false, "Order"},             // names are case-sensitive
        {"next", "Item", true, "Order/Item[1]"},       // on another element: enters
        {"next", "Item", true, "Order/Item[2]"},       // skips "Note"
        {"save", "", true, "Order/Item[2]"},
        {"enter", "Item", true, "Order/Item[2]/Item"},
        {"next", "Item", false, "Order/Item[2]/Item"}, // no sibling: stays
        {"restore", "", true, "Order/Item[2]"},
        {"parent", "", true, "Order"},
        {"restore", "", true, "Order"},                // saved position was used up
        {"enter", "Item", true, "Order/Item[1]"},
        {"next", "Item", true, "Order/Item[2]"},
        {"next", "Item", true, "Order/Item[3]"},       // same-named parent: walks siblings
        {"next", "Item", false, "Order/Item[3]"},      // last one stays
        {"save", "", true, "Order/Item[3]"},
        {"root", "", true, "Order"},
        {"save", "", true, "Order"},                   // a second save replaces the first
        {"enter", "Condiment", true, "Order/Condiment"},
        {"restore", "", true, "Order"},
        {"parent", "", false, "Order"},                // stops at the root
        {"enter", "Missing", false, "Order"},
    };
    CXML xml;
    ASSERT_TRUE(xml.OpenString(QString::fromUtf8(kOrder), QStringLiteral("Order")));
    // SaveCursor and RestoreCursor are wrapped to answer true, so for these two only the path in
    // the table is a real check.
    const std::map<std::string, std::function<bool(const QString&)>> ops = {
        {"enter", [&](const QString& a) { return xml.EnterChild(a); }},
        {"next", [&](const QString& a) { return xml.NextElement(a); }},
        {"parent", [&](const QString&) { return xml.GoToParent(); }},
        {"root", [&](const QString&) { return xml.GoToRoot(); }},
        {"save", [&](const QString&) { xml.SaveCursor(); return true; }},
        {"restore", [&](const QString&) { xml.RestoreCursor(); return true; }},
    };
    for (size_t i = 0; i < script.size(); ++i) {
        const Step& step = script[i];
        SCOPED_TRACE(testing::Message() << "step " << i << ": " << step.op << " " << step.arg);
        // An operation name that is not in the map makes at() throw, so a misspelt step cannot
        // pass unnoticed.
        EXPECT_EQ(ops.at(step.op)(QString::fromUtf8(step.arg)), step.result);
        // The path is compared after refused moves too: a move that answers false must leave the
        // cursor where it was.
        EXPECT_EQ(CursorPath(xml).toStdString(), step.cursor);
    }
}

TEST(XmlCursor, ReadsAttributeBeforeChildElement)
{
    struct Case {
        const char* name;
        bool found;
        const char* value;
    };
    const std::vector<Case> cases = {
        {"ID", true, "7"},                       // attribute wins over child "ID"
        {"Name", true, "Burger with cheese"},    // nested text run together
        {"Note", true, ""},
        {"id", false, "<untouched>"},
        {"Missing", false, "<untouched>"},
    };
    CXML xml;
    ASSERT_TRUE(xml.OpenString(QString::fromUtf8(kOrder), QStringLiteral("Order")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, so a failed lookup cannot show the value found by the one
        // before.
        QString value = QStringLiteral("<untouched>");
        EXPECT_EQ(xml.GetValue(QString::fromUtf8(c.name), value), c.found);
        EXPECT_EQ(value.toStdString(), c.value);
    }
    // A value's text is all the text under it, whatever nodes carry it.
    CXML mixed;
    // Comments add nothing to a value, so "a", a comment and "b" read as "ab". An element with
    // only a comment is found and has an empty value.
    ASSERT_TRUE(mixed.OpenString(QStringLiteral("<V><Cdata><![CDATA[1 < 2]]></Cdata><Split>a<!-- x -->b</Split>"
                                                "<Comment><!-- x --></Comment><Both>a<![CDATA[&]]></Both></V>"),
                                 QStringLiteral("V")));
    for (const auto& [name, expected] : std::vector<std::pair<const char*, const char*>>{
             {"Cdata", "1 < 2"}, {"Split", "ab"}, {"Comment", ""}, {"Both", "a&"}}) {
        SCOPED_TRACE(name);
        QString value;
        EXPECT_TRUE(mixed.GetValue(QString::fromUtf8(name), value));
        EXPECT_EQ(value.toStdString(), expected);
    }
    // One variable serves all three calls. The first sets it to "c"; the two failures, a child
    // without the attribute and a child that does not exist, must leave it so.
    QString value = QStringLiteral("<untouched>");
    EXPECT_TRUE(xml.GetChildAttribute(QStringLiteral("Condiment"), QStringLiteral("ID"), value));
    EXPECT_EQ(value, "c");
    EXPECT_FALSE(xml.GetChildAttribute(QStringLiteral("Note"), QStringLiteral("ID"), value));
    EXPECT_FALSE(xml.GetChildAttribute(QStringLiteral("Nothing"), QStringLiteral("ID"), value));
    EXPECT_EQ(value, "c");
}

// Children are found by name from an index of each element looked in; every
// change keeps the answers those of a walk over the children: in a borrowed
// document after its copy, with repeated names, and for more elements than
// keep an index at once.
TEST(XmlCursor, LookupsFollowEveryChange)
{
    CXML lent;
    ASSERT_TRUE(lent.OpenString(QStringLiteral("<S><A><K>1</K><L/><K>2</K></A></S>"), QStringLiteral("S")));
    CXML xml;
    // From here both objects read one document. The first removal below is the first change, and
    // it must not reach the lender.
    xml.ShareFrom(lent);
    ASSERT_TRUE(xml.EnterChild(QStringLiteral("A")));
    EXPECT_EQ(Value(xml, QStringLiteral("K")), "1");
    // Removal takes the first match in document order, so the answers run from "1" to "2" to not
    // found.
    EXPECT_TRUE(xml.RemoveChild(QStringLiteral("K")));
    EXPECT_EQ(Value(xml, QStringLiteral("K")), "2");
    EXPECT_TRUE(xml.RemoveChild(QStringLiteral("K")));
    EXPECT_EQ(Value(xml, QStringLiteral("K")), "<untouched>");
    EXPECT_TRUE(xml.AddTextChild(QStringLiteral("K"), QStringLiteral("3")));
    EXPECT_TRUE(xml.AddTextChild(QStringLiteral("K"), QStringLiteral("4")));
    // New children go to the end and a lookup returns the first match, so "3" hides "4".
    // SetChildText changes that same first match.
    EXPECT_EQ(Value(xml, QStringLiteral("K")), "3");
    EXPECT_TRUE(xml.SetChildText(QStringLiteral("K"), QStringLiteral("5")));
    EXPECT_EQ(Value(xml, QStringLiteral("K")), "5");
    // With false the cursor stays on "A", which the next call needs in order to enter the older
    // "L".
    ASSERT_TRUE(xml.CreateChild(QStringLiteral("L"), false));
    // The new "L" comes after the old one, which is still the one entered.
    ASSERT_TRUE(xml.EnterChild(QStringLiteral("L")));
    EXPECT_EQ(xml.GetCursor(), xml.GetCursor().parentNode().firstChildElement(QStringLiteral("L")));
    EXPECT_FALSE(xml.GetCursor().nextSiblingElement(QStringLiteral("L")).isNull());

    // The lender still reads its own document.
    lent.GoToRoot();
    ASSERT_TRUE(lent.EnterChild(QStringLiteral("A")));
    // Both "K" elements are gone from the borrower by now, yet the lender must still find its
    // first one.
    EXPECT_EQ(Value(lent, QStringLiteral("K")), "1");

    xml.GoToRoot();
    // The first round creates T0 to T19 and gives each a value. The second comes back to each
    // after the others have been looked in, and must find the value stored there.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 20; ++i) {
            SCOPED_TRACE(i);
            const QString section = QStringLiteral("T%1").arg(i);
            // In the first round EnterChild fails and CreateChild makes the section and enters it.
            // In the second round the section exists, so nothing is created.
            ASSERT_TRUE(xml.EnterChild(section) || xml.CreateChild(section, true));
            // In the first round this looks for "V" before it is added, so a remembered miss would
            // show up as a wrong answer in the second.
            EXPECT_EQ(Value(xml, QStringLiteral("V")), round == 0 ? "<untouched>" : QString::number(i));
            if (round == 0) {
                EXPECT_TRUE(xml.AddTextChild(QStringLiteral("V"), QString::number(i)));
            }
            ASSERT_TRUE(xml.GoToParent());
        }
    }
}

TEST(XmlCursor, NodeHelpers)
{
    CXML xml;
    ASSERT_TRUE(xml.OpenString(
        QStringLiteral("<R>\n  <A>text</A><B><![CDATA[raw]]></B><?pi x?><C/>\n</R>"), QStringLiteral("R")));
    // Held as a plain DOM node, because the helpers below are static and take nodes instead of
    // using the cursor.
    const QDomElement root = xml.GetCursor();
    // Whitespace between elements is dropped: the first child is an element.
    EXPECT_EQ(CXML::GetNodeType(root.firstChild()), 1);
    // The numbers are the DOM's node types: 1 element, 3 text, 4 CDATA section, 7 processing
    // instruction. A null node gives 0, which the DOM does not use.
    EXPECT_EQ(CXML::GetNodeType(root.firstChild().firstChild()), 3);
    EXPECT_EQ(CXML::GetNodeType(CXML::FindChild(root, QStringLiteral("B")).firstChild()), 4);
    EXPECT_EQ(CXML::GetNodeType(CXML::FindChild(root, QStringLiteral("B")).nextSibling()), 7);
    EXPECT_EQ(CXML::GetNodeType(QDomNode()), 0);
    // The root has element children but no text of its own once the spacing is dropped, so the
    // result is a null node.
    EXPECT_TRUE(CXML::GetTextChild(root).isNull());
    EXPECT_EQ(CXML::GetTextChild(root.firstChild()).nodeValue(), "text");
    // A text node has no children to search, and the answer is a null node.
    EXPECT_TRUE(CXML::FindChild(root.firstChild().firstChild(), QStringLiteral("A")).isNull());
}

// Tests that work with files. A bare name passed to Open or Save must mean the same file as that
// name passed to path, writeFile or readFile.
class XmlLifeCycle : public TempDirTest {};

// Takes each kind of input through open, read, save and close, from a file or from text, with and
// without leave to create a new document.
TEST_F(XmlLifeCycle, OpensCreatesAndSaves)
{
    // The wanted element sits below another root. An open must find it there, and a save must
    // still write the document around it.
    const QByteArray wrapped = "<Root><Other/><Transaction ID=\"5\"/></Root>";
    struct Case {
        const char* label;
        QByteArray content; // empty: no file
        bool asString;
        const char* root;
        bool create;
        bool result;
        const char* cursorId;   // ID value at the cursor after the open
        QByteArray saved;       // the file written by Save afterwards
    };
    // With create set, a missing, malformed or foreign document is replaced by a fresh one with
    // just the wanted root. A name that is not valid XML fails even then. The ID of 5 shows that
    // the cursor is on Transaction and not on Root.
    const std::vector<Case> cases = {
        {"missing file, create", "", false, "Transaction", true, true, "<untouched>", "<Transaction/>"},
        {"missing file", "", false, "Transaction", false, false, "<untouched>", ""},
        {"wrapped root", wrapped, false, "Transaction", false, true, "5", wrapped},
        {"wrapped root, text", wrapped, true, "Transaction", false, true, "5", wrapped},
        {"foreign root, create", wrapped, false, "Setting", true, true, "<untouched>", "<Setting/>"},
        {"foreign root", wrapped, false, "Setting", false, false, "<untouched>", ""},
        {"malformed, create", "<Transaction><ID>", true, "Transaction", true, true, "<untouched>", "<Transaction/>"},
        {"malformed", "<Transaction><ID>", true, "Transaction", false, false, "<untouched>", ""},
        {"invalid root name", "", false, "a b", true, false, "<untouched>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both files are removed first, so a case without content really finds no input and an
        // earlier output cannot stand in for a failed save.
        QFile::remove(path("in.xml"));
        QFile::remove(path("out.xml"));
        if (!c.content.isEmpty())
            writeFile("in.xml", c.content);
        CXML xml;
        const QString root = QString::fromUtf8(c.root);
        const bool result = c.asString ? xml.OpenString(QString::fromUtf8(c.content), root, c.create)
                                       : xml.Open(QStringLiteral("in.xml"), root, c.create);
        EXPECT_EQ(result, c.result);
        // After a failed open there is nothing to read or save, so the saved column does not apply
        // to these cases.
        if (!result) {
            EXPECT_TRUE(xml.GetCursor().isNull());
            continue;
        }
        EXPECT_EQ(xml.GetCursor().tagName(), root);
        // Has to be read before the save, which closes the document.
        EXPECT_EQ(Value(xml, QStringLiteral("ID")).toStdString(), c.cursorId);
        EXPECT_TRUE(xml.Save(QStringLiteral("out.xml")));
        EXPECT_EQ(readFile("out.xml").trimmed(), c.saved);
        // A save closes the document.
        EXPECT_TRUE(xml.GetCursor().isNull());
        EXPECT_EQ(Value(xml, QStringLiteral("ID")), "<untouched>");
    }
}

// A failed open must replace neither the document nor the cursor position.
TEST_F(XmlLifeCycle, FailedOpenKeepsTheOpenDocument)
{
    // Three ways to fail: text that does not parse, a sound document without the wanted root, and
    // no text at all.
    const QStringList failures = {
        QStringLiteral("<Order><broken"),
        QStringLiteral("<Other/>"),
        QString(),
    };
    for (const QString& text : failures) {
        SCOPED_TRACE(text.toStdString());
        CXML xml;
        ASSERT_TRUE(xml.OpenString(QString::fromUtf8(kOrder), QStringLiteral("Order")));
        // Moves off the root, so that a failed open which reset the cursor would show in the path
        // below.
        ASSERT_TRUE(xml.EnterChild(QStringLiteral("Condiment")));
        EXPECT_FALSE(xml.OpenString(text, QStringLiteral("Order")));
        EXPECT_FALSE(xml.Open(QStringLiteral("missing.xml"), QStringLiteral("Order")));
        EXPECT_EQ(CursorPath(xml), "Order/Condiment");
        // Moving up and reading a value shows that the document itself is still there, not just
        // the cursor's element.
        EXPECT_TRUE(xml.GoToParent());
        EXPECT_EQ(Value(xml, QStringLiteral("Name")), "Burger with cheese");
    }
}

TEST_F(XmlLifeCycle, CreateNewReadsNoFile)
{
    // Leaves a file with an ID in the folder. The new document must not have that ID, which shows
    // that no content was taken from it.
    writeFile("aduicdh.xmj", "<Transaction ID=\"stale\"/>");
    CXML xml;
    ASSERT_TRUE(xml.CreateNew(QStringLiteral("Transaction")));
    EXPECT_EQ(Value(xml, QStringLiteral("ID")), "<untouched>");
    EXPECT_FALSE(xml.GoToParent());
    EXPECT_TRUE(xml.Save(QStringLiteral("new.xml")));
    EXPECT_EQ(readFile("new.xml").trimmed(), "<Transaction/>");
}

// Found by fuzzing the settings: a declared encoding Qt cannot write left a
// UTF-8 file under that name, which read back as other text.
TEST_F(XmlLifeCycle, ASaveReadsBackAsItWasWhateverEncodingTheFileDeclared)
{
    // The text holds a run that looks like a UTF-7 escape, and also a UTF-8 character. A reader
    // that followed the declared name would see other text than one that reads UTF-8.
    writeFile("zentabo.xml", "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n"
                             "<Setting><VX0><TcktTags>Order +AKM- \xc3\xa9</TcktTags></VX0></Setting>\n");
    // The first pass turns the original into once.xml, the second reads that and writes twice.xml.
    // Equal files show that a further read and save changes nothing.
    for (const char* file : {"once.xml", "twice.xml"}) {
        CXML xml;
        // The std::string makes this compare characters; two const char pointers would compare
        // addresses.
        ASSERT_TRUE(xml.Open(path(file == std::string("once.xml") ? "zentabo.xml" : "once.xml"),
                             QStringLiteral("Setting")));
        ASSERT_TRUE(xml.Save(path(file)));
    }
    EXPECT_EQ(readFile("twice.xml"), readFile("once.xml"));
    EXPECT_TRUE(readFile("once.xml").startsWith("<?xml version='1.0' encoding='UTF-8'?>")) << readFile("once.xml").toStdString();
}

TEST_F(XmlLifeCycle, FailedSaveReportsFailure)
{
    CXML xml;
    ASSERT_TRUE(xml.CreateNew(QStringLiteral("Setting")));
    // The folder does not exist. The save must answer false and must not create the folder and
    // file on its own.
    EXPECT_FALSE(xml.Save(QStringLiteral("no-such-folder/zentabo.xml")));
    EXPECT_FALSE(QFile::exists(path("no-such-folder/zentabo.xml")));
}

TEST_F(XmlLifeCycle, SaveReplacesTheFileWhole)
{
    // Much longer than the new document, so old bytes left behind the new text would show in the
    // comparison.
    writeFile("zentabo.xml", QByteArray(4096, 'x'));
    CXML xml;
    ASSERT_TRUE(xml.CreateNew(QStringLiteral("Setting")));
    ASSERT_TRUE(xml.Save(QStringLiteral("zentabo.xml")));
    EXPECT_EQ(readFile("zentabo.xml").trimmed(), "<Setting/>");
}

// Builds a document by edits alone, saves it and reads it back with a second object. The expected
// file text near the end sums up the edits, so a new edit has to be added there too.
TEST_F(XmlLifeCycle, EditsAndReloads)
{
    CXML xml;
    // On a closed object the first element becomes document element and root.
    ASSERT_TRUE(xml.CreateChild(QStringLiteral("Transaction"), true));
    EXPECT_EQ(xml.GetCursor(), xml.GetCursor().ownerDocument().documentElement());
    EXPECT_FALSE(xml.GoToParent());

    EXPECT_TRUE(xml.AddTextChild(QStringLiteral("ID"), QStringLiteral("12")));
    EXPECT_EQ(Value(xml, QStringLiteral("ID")), "12");
    // A null text still gives the element a text node, so it is saved as an opening and a closing
    // tag, while Flag, which has no text, is saved as a single empty tag.
    EXPECT_TRUE(xml.AddTextChild(QStringLiteral("Empty"), QString()));
    EXPECT_TRUE(xml.SetChildText(QStringLiteral("ID"), QStringLiteral("13")));
    // SetChildText changes an existing child and does not create a missing one.
    EXPECT_FALSE(xml.SetChildText(QStringLiteral("Nothing"), QStringLiteral("x")));
    EXPECT_TRUE(xml.SetAttribute(QStringLiteral("Kind"), QStringLiteral("a<\"&>")));
    // Setting the same attribute again replaces the value, so the file holds one Kind. The
    // characters in it test the escaping.
    EXPECT_TRUE(xml.SetAttribute(QStringLiteral("Kind"), QStringLiteral("b<\"&>")));
    // Control characters cannot be stored in XML; they are dropped so that
    // the file still reads back.
    EXPECT_TRUE(xml.AddTextChild(QStringLiteral("Note"), QStringLiteral("a\x01" "b")));
    ASSERT_TRUE(xml.CreateChild(QStringLiteral("Flag"), true));
    // The literal is split because "d" is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_TRUE(xml.SetAttribute(QStringLiteral("Bad"), QStringLiteral("c\x02" "d")));
    ASSERT_TRUE(xml.GoToParent());
    // Invalid names are refused with nothing added.
    EXPECT_FALSE(xml.CreateChild(QStringLiteral("a b"), true));
    EXPECT_FALSE(xml.AddTextChild(QStringLiteral("1x"), QStringLiteral("v")));
    EXPECT_FALSE(xml.SetAttribute(QStringLiteral("a b"), QStringLiteral("v")));
    // The refused CreateChild asked to enter the new element, so the unchanged tag name shows that
    // the cursor did not move either.
    EXPECT_EQ(xml.GetCursor().tagName(), "Transaction");

    // A CDATA section in first place is kept and the text follows it.
    ASSERT_TRUE(xml.CreateChild(QStringLiteral("Raw"), true));
    // Added through the DOM node under the cursor. The node belongs to the same document, so the
    // save below writes the section as well.
    xml.GetCursor().appendChild(xml.GetCursor().ownerDocument().createCDATASection(QStringLiteral("c")));
    ASSERT_TRUE(xml.GoToParent());
    EXPECT_TRUE(xml.SetChildText(QStringLiteral("Raw"), QStringLiteral("t")));

    ASSERT_TRUE(xml.CreateChild(QStringLiteral("Gone"), false));
    EXPECT_TRUE(xml.RemoveChild(QStringLiteral("Gone")));
    // The second removal finds nothing left and answers false.
    EXPECT_FALSE(xml.RemoveChild(QStringLiteral("Gone")));

    ASSERT_TRUE(xml.Save(QStringLiteral("t.xml")));
    // In the attribute "<", the quote and "&" are escaped while ">" is written as it is.
    EXPECT_EQ(QString::fromUtf8(readFile("t.xml").trimmed()),
              "<Transaction Kind=\"b&lt;&quot;&amp;>\"><ID>13</ID><Empty></Empty>"
              "<Note>ab</Note><Flag Bad=\"cd\"/><Raw><![CDATA[c]]>t</Raw></Transaction>");

    CXML again;
    ASSERT_TRUE(again.Open(QStringLiteral("t.xml"), QStringLiteral("Transaction")));
    EXPECT_EQ(Value(again, QStringLiteral("Kind")), "b<\"&>");
    EXPECT_EQ(Value(again, QStringLiteral("Note")), "ab");
    // The CDATA section and the text behind it are read as one value, "c" followed by "t".
    EXPECT_EQ(Value(again, QStringLiteral("Raw")), "ct");
}

// Without a document these calls answer false and leave the output argument alone. CreateChild is
// not among them, because on a closed object it starts a new document.
TEST_F(XmlLifeCycle, OperationsWithoutDocumentFail)
{
    CXML xml;
    QString value = QStringLiteral("kept");
    EXPECT_FALSE(xml.GetValue(QStringLiteral("ID"), value));
    EXPECT_FALSE(xml.GetChildAttribute(QStringLiteral("A"), QStringLiteral("B"), value));
    EXPECT_FALSE(xml.SetAttribute(QStringLiteral("ID"), QStringLiteral("1")));
    EXPECT_FALSE(xml.AddTextChild(QStringLiteral("ID"), QStringLiteral("1")));
    EXPECT_FALSE(xml.SetChildText(QStringLiteral("ID"), QStringLiteral("1")));
    EXPECT_FALSE(xml.RemoveChild(QStringLiteral("ID")));
    EXPECT_FALSE(xml.NextElement(QStringLiteral("ID")));
    EXPECT_FALSE(xml.EnterChild(QStringLiteral("ID")));
    EXPECT_FALSE(xml.GoToParent());
    EXPECT_EQ(value, "kept");
}

// Documents from outside must never pull in local files, nor blow up.
TEST_F(XmlLifeCycle, ExternalEntitiesAreNotResolved)
{
    writeFile("secret.txt", "TOPSECRET");
    // A file URL, so that the second document names the file by its full path instead of relative
    // to the folder.
    const QString absolute = QUrl::fromLocalFile(path("secret.txt")).toString();
    // Covers an entity with a relative name, one with an absolute URL, and an external DTD.
    const QStringList documents = {
        QStringLiteral("<!DOCTYPE Order [<!ENTITY x SYSTEM \"secret.txt\">]><Order><ID>&x;</ID></Order>"),
        QStringLiteral("<!DOCTYPE Order [<!ENTITY x SYSTEM \"%1\">]><Order><ID>&x;</ID></Order>").arg(absolute),
        QStringLiteral("<!DOCTYPE Order SYSTEM \"secret.txt\"><Order><ID>plain</ID></Order>"),
    };
    for (const QString& document : documents) {
        SCOPED_TRACE(document.toStdString());
        writeFile("order.xml", document.toUtf8());
        // The file and the text are opened by different calls, so each document is tried both
        // ways.
        for (const bool fromFile : {true, false}) {
            CXML xml;
            const bool opened = fromFile ? xml.Open(QStringLiteral("order.xml"), QStringLiteral("Order"))
                                         : xml.OpenString(document, QStringLiteral("Order"));
            // Refusing the document is an accepted answer. If it does open, the file's content
            // must show neither in the value nor in a saved copy.
            if (!opened)
                continue;
            EXPECT_FALSE(Value(xml, QStringLiteral("ID")).contains("TOPSECRET"));
            ASSERT_TRUE(xml.Save(QStringLiteral("copy.xml")));
            EXPECT_FALSE(readFile("copy.xml").contains("TOPSECRET"));
        }
    }
}

TEST_F(XmlLifeCycle, NestedEntitiesAreBounded)
{
    // Each level refers ten times to the one below it, so l9 stands for 10 to the power of 9
    // copies of a three-letter text, about 3 billion characters from a short file.
    QString laughs = QStringLiteral("<!DOCTYPE Order [<!ENTITY l0 \"lol\">");
    for (int level = 1; level <= 9; ++level) {
        laughs += QStringLiteral("<!ENTITY l%1 \"").arg(level);
        for (int i = 0; i < 10; ++i)
            laughs += QStringLiteral("&l%1;").arg(level - 1);
        laughs += QStringLiteral("\">");
    }
    laughs += QStringLiteral("]><Order><ID>&l9;</ID></Order>");
    writeFile("laughs.xml", laughs.toUtf8());

    CXML xml;
    // Both ways of opening must refuse the document instead of expanding it.
    EXPECT_FALSE(xml.Open(QStringLiteral("laughs.xml"), QStringLiteral("Order")));
    EXPECT_FALSE(xml.OpenString(laughs, QStringLiteral("Order")));
    // An order file that cannot be read becomes an empty transaction.
    ASSERT_TRUE(xml.Open(QStringLiteral("laughs.xml"), QStringLiteral("Order"), true));
    EXPECT_EQ(Value(xml, QStringLiteral("ID")), "<untouched>");
}

// A borrower of a shared document keeps the elements it creates aside until
// its first real change; every step must answer as on a copy of its own,
// and what it saves must be what the copy saves.
TEST_F(XmlLifeCycle, ABorrowerAnswersAsItsOwnCopyWould)
{
    // Each step is an operation and the name it works on; parent and root ignore the name.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> steps;
    };
    // In the sibling case the fourth and fifth Item are added behind the three in the text. One
    // enter and three nexts reach the fourth, which gets a child; the next move reaches the fifth,
    // the one after fails, and the attribute lands on the fifth.
    const std::vector<Case> cases = {
        {"missing sections entered and read",
         {{"create", "Missing"}, {"create", "Inner"}, {"parent", ""}, {"value", "Inner"}, {"parent", ""},
          {"parent", ""}, {"enter", "Missing"}, {"enter", "Inner"}, {"value", "ID"}, {"root", ""},
          {"value", "Missing"}, {"next", "Missing"}}},
        {"created, then written into",
         {{"create", "VX9"}, {"create", "UserB"}, {"set", "Key"}, {"parent", ""}, {"text", "UserB"},
          {"root", ""}, {"enter", "VX9"}, {"value", "UserB"}}},
        {"a created child's text set",
         {{"child", "Note2"}, {"value", "Note2"}, {"text", "Note2"}, {"value", "Note2"}}},
        {"created elements follow their siblings",
         {{"child", "Item"}, {"child", "Condiment"}, {"child", "Item"}, {"enter", "Item"}, {"next", "Item"},
          {"next", "Item"}, {"next", "Item"}, {"create", "Deep"}, {"parent", ""}, {"next", "Item"},
          {"next", "Item"}, {"set", "Last"}}},
        {"saved without a change", {{"create", "A"}, {"child", "B"}, {"parent", ""}, {"child", "C"}}},
        {"created then removed", {{"child", "Gone"}, {"remove", "Gone"}, {"remove", "Gone"}, {"value", "Gone"}}},
    };
    CXML owner;
    ASSERT_TRUE(owner.OpenString(QString::fromUtf8(kOrder), QStringLiteral("Order")));
    // A borrower whose lender is gone changes the document in place.
    for (const bool lenderGone : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(lenderGone ? "lender gone" : "lender reading");
        // The first object parses the text for itself and serves as the reference for the
        // borrower.
        CXML own, borrower;
        ASSERT_TRUE(own.OpenString(QString::fromUtf8(kOrder), QStringLiteral("Order")));
        // The lender lives only inside this block, so it is destroyed before the first step and
        // the borrower is left as the only holder.
        if (lenderGone) {
            CXML lender;
            ASSERT_TRUE(lender.OpenString(QString::fromUtf8(kOrder), QStringLiteral("Order")));
            borrower.ShareFrom(lender);
        } else {
            borrower.ShareFrom(owner);
        }
        for (const auto& [op, arg] : c.steps) {
            SCOPED_TRACE(std::string(op) + " " + arg);
            const QString name = QString::fromLatin1(arg);
            // Built anew for each step because the lambdas refer to the current name. Answers are
            // turned into text, so true becomes "1" and can be compared in the same way as a
            // value.
            const std::map<std::string, std::function<QString(CXML&)>> run = {
                {"create", [&](CXML& x) { return QString::number(x.CreateChild(name, true)); }},
                {"child", [&](CXML& x) { return QString::number(x.CreateChild(name, false)); }},
                {"enter", [&](CXML& x) { return QString::number(x.EnterChild(name)); }},
                {"next", [&](CXML& x) { return QString::number(x.NextElement(name)); }},
                {"parent", [&](CXML& x) { return QString::number(x.GoToParent()); }},
                {"root", [&](CXML& x) { return QString::number(x.GoToRoot()); }},
                {"value", [&](CXML& x) { return Value(x, name); }},
                {"set", [&](CXML& x) { return QString::number(x.SetAttribute(name, QStringLiteral("v"))); }},
                {"text", [&](CXML& x) { return QString::number(x.SetChildText(name, QStringLiteral("t"))); }},
                {"remove", [&](CXML& x) { return QString::number(x.RemoveChild(name)); }},
            };
            const auto& step = run.at(op);
            EXPECT_EQ(step(borrower), step(own));
            // The two cursors lie in different documents, so the nodes cannot be compared
            // directly; tag name and ID stand in for the position.
            EXPECT_EQ(borrower.GetCursor().tagName(), own.GetCursor().tagName());
            EXPECT_EQ(Value(borrower, QStringLiteral("ID")), Value(own, QStringLiteral("ID")));
        }
        ASSERT_TRUE(own.Save(QStringLiteral("own.xml")));
        ASSERT_TRUE(borrower.Save(QStringLiteral("borrower.xml")));
        EXPECT_EQ(readFile("borrower.xml"), readFile("own.xml"));
    }
    // The owner lent its document to each case of the first round. It must still save exactly what
    // a freshly parsed copy saves.
    ASSERT_TRUE(owner.Save(QStringLiteral("owner.xml")));
    CXML original;
    ASSERT_TRUE(original.OpenString(QString::fromUtf8(kOrder), QStringLiteral("Order")));
    ASSERT_TRUE(original.Save(QStringLiteral("original.xml")));
    EXPECT_EQ(readFile("owner.xml"), readFile("original.xml"));
}

// A change is made in the document itself, without a copy, only once
// nobody else reads it: whoever still reads it keeps what it read.
TEST_F(XmlLifeCycle, AChangeNeverShowsToAnotherReader)
{
    using Readers = std::vector<std::unique_ptr<CXML>>;
    // Each case arranges who holds the document before the writer changes it. The first reader is
    // already open when share is called.
    struct Case {
        const char* name;
        // Lends the first reader's document to the writer and the others.
        std::function<void(Readers&, CXML&)> share;
    };
    // The vector holds pointers, so the reference returned here stays valid when more readers are
    // added and the vector grows.
    const auto reader = [](Readers& readers) -> CXML& { return *readers.emplace_back(std::make_unique<CXML>()); };
    const std::vector<Case> cases = {
        {"the lender reads", [](Readers& r, CXML& writer) { writer.ShareFrom(*r[0]); }},
        {"the lender closed, another borrower reads",
         [&](Readers& r, CXML& writer) {
             writer.ShareFrom(*r[0]);
             reader(r).ShareFrom(*r[0]);
             // Closing the lender leaves two borrowers, so the writer is still not alone and must
             // not change the document in place.
             r[0]->Close();
         }},
        {"lent by a borrower that closed",
         [&](Readers& r, CXML& writer) {
             CXML& middle = reader(r);
             middle.ShareFrom(*r[0]);
             writer.ShareFrom(middle);
             // The middle object passes on a document it had itself borrowed. After it closes, the
             // first reader still reads that document.
             middle.Close();
         }},
        {"taken once the other reader closed",
         [&](Readers& r, CXML& writer) {
             CXML& other = reader(r);
             other.ShareFrom(*r[0]);
             CXML lender;
             lender.ShareFrom(*r[0]);
             // TakeFrom fails while the first reader and the other one still hold the document.
             // Once both are closed it succeeds, and the lender is left without a document.
             EXPECT_FALSE(writer.TakeFrom(lender));
             other.Close();
             r[0]->Close();
             EXPECT_TRUE(writer.TakeFrom(lender));
             EXPECT_TRUE(lender.GetCursor().isNull());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Readers readers;
        ASSERT_TRUE(reader(readers).OpenString(QString::fromUtf8(kOrder), QStringLiteral("Order")));
        CXML writer;
        c.share(readers, writer);
        // The cursor is on the root after sharing or taking, so this changes the order's ID from 7
        // to 8.
        ASSERT_TRUE(writer.SetAttribute(QStringLiteral("ID"), QStringLiteral("8")));
        EXPECT_EQ(Value(writer, QStringLiteral("ID")), "8");
        for (const auto& open : readers) {
            // Readers closed by the case have no document to check. In the last case this skips
            // them all, leaving only the writer's own value tested.
            if (open->GetCursor().isNull())
                continue;
            open->GoToRoot();
            EXPECT_EQ(Value(*open, QStringLiteral("ID")), "7");
        }
    }
}
