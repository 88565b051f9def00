/*
 * Checks the XML tree against Qt's own DOM, and checks alone what the DOM comparison does not
 * cover. Each sample document is parsed by both, and a recursive walk compares names, texts, child
 * order and value lookups, with the CXML cursor giving the expected lookup results. The remaining
 * tests cover the choice of the root, input that must be refused, and the decoding of a file by
 * its declared encoding.
 */
#include "common/XML.h"
#include "common/XmlTree.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QTemporaryDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// Walks the DOM and the tree side by side: same elements, texts and values
// by the cursor's lookup rule for every name either of them holds.
void ExpectSameAsDom(const QDomElement& dom, const CXmlElement& tree)
{
    // A fatal assertion here leaves only this level of the recursion; the callers go on with the
    // next sibling.
    ASSERT_EQ(tree.Name(), dom.tagName());
    EXPECT_EQ(tree.Text(), dom.text()) << dom.tagName().toStdString();
    // Attribute names and child tags share one list because a value lookup may be answered by
    // either. A name held twice is just checked twice.
    QStringList names;
    const QDomNamedNodeMap attributes = dom.attributes();
    for (int i = 0; i < attributes.count(); ++i)
        names << attributes.item(i).nodeName();
    std::vector<QDomElement> children;
    for (QDomElement child = dom.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        children.push_back(child);
        names << child.tagName();
    }
    EXPECT_EQ(int(tree.Attributes().size()), attributes.count());
    // Equal counts are required before the loop at the end indexes both lists with the same i.
    ASSERT_EQ(tree.Children().size(), children.size());

    CXML cursor;
    // "Missing" occurs in none of the sample documents, so the not-found answer is compared for
    // each element too.
    for (const QString& name : names + QStringList{QStringLiteral("Missing")}) {
        // Every lookup starts from this element again, wherever the previous one left the cursor.
        cursor.SetCursor(dom);
        QString expected;
        const bool found = cursor.GetValue(name, expected);
        const std::optional<QString> value = tree.Value(name);
        // Both sides must agree on presence first: the optional is dereferenced only when the
        // cursor found a value.
        ASSERT_EQ(value.has_value(), found) << name.toStdString();
        if (found) {
            EXPECT_EQ(*value, expected) << name.toStdString();
        }
    }
    for (size_t i = 0; i < children.size(); ++i)
        ExpectSameAsDom(children[i], *tree.Children()[i]);
}

struct Case {
    const char* name;
    const char* text;
};

// Each entry isolates one lookup or text rule. In the second, ID is both an attribute and a child,
// and the expected answer is "attr"; in the third, the first child's "one" is expected. A new
// entry needs a name that stays unique once its punctuation is replaced, since it becomes part of
// the test's name.
const Case documents[] = {
    {"attributes and child texts",
     "<Transaction><Order ID=\"O1\" TransType=\"1\"><GuestTable>12</GuestTable>"
     "<Item ID=\"I1\" Name=\"Soup\"><Color BG=\"1\" FG=\"7\"/><Condiment ID=\"C1\"/></Item></Order></Transaction>"},
    {"an attribute wins over a child of the same name", "<Order ID=\"attr\"><ID>child</ID></Order>"},
    {"the first of two children of one name", "<Order><ID>one</ID><ID>two</ID></Order>"},
    {"spacing-only text is dropped, spacing inside text kept",
     "<Order>\n  <Name>  </Name>\n  <Info> Fryer down </Info>\n</Order>"},
    {"mixed content in document order", "<Order><Note>a<b>B</b>c<i>I</i>d</Note></Order>"},
    {"CDATA and character references", "<Order><Note><![CDATA[ <raw> ]]>&amp;&#65;&#x20;</Note></Order>"},
    {"an empty element and an empty attribute", "<Order ID=\"\"><Name/></Order>"},
    {"names with prefixes", "<Order xmlns:k=\"urn:k\" k:ID=\"P\"><k:Name>N</k:Name></Order>"},
};

class XmlTreeMatchesDom : public testing::TestWithParam<Case> {};

TEST_P(XmlTreeMatchesDom, ElementsTextsAndValues)
{
    const QString text = QString::fromUtf8(GetParam().text);
    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(text));
    CXmlTree tree;
    ASSERT_TRUE(tree.OpenString(text));
    // The root is asked for by the name the DOM found, so a new sample may use any root element.
    const CXmlElement* root = tree.Root(dom.documentElement().tagName());
    ASSERT_NE(root, nullptr);
    ExpectSameAsDom(dom.documentElement(), *root);
}

INSTANTIATE_TEST_SUITE_P(Documents, XmlTreeMatchesDom, testing::ValuesIn(documents),
                         [](const testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "names with prefixes" becomes "names_with_prefixes".
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
                             return name.toStdString();
                         });

TEST(XmlTree, RootIsTheDocumentElementOrItsFirstChildOfThatName)
{
    CXmlTree tree;
    ASSERT_TRUE(tree.OpenString(QStringLiteral("<Wrap><Other/><Transaction ID=\"1\"/><Transaction ID=\"2\"/></Wrap>")));
    // Checked fatally, because the next line dereferences the same result. Of the two Transaction
    // children, ID "1" shows that the first is taken.
    ASSERT_NE(tree.Root(QStringLiteral("Transaction")), nullptr);
    EXPECT_EQ(tree.Root(QStringLiteral("Transaction"))->Value(QStringLiteral("ID")), QStringLiteral("1"));
    EXPECT_EQ(tree.Root(QStringLiteral("Wrap"))->Name(), QStringLiteral("Wrap"));
    EXPECT_EQ(tree.Root(QStringLiteral("Deeper")), nullptr);
}

TEST(XmlTree, MalformedOrMissingDocumentsGiveNoTree)
{
    CXmlTree tree;
    // One tree object takes all the texts in turn. Three of them begin with an element a, yet
    // Root("a") must be null: a failed parse leaves no partial tree to read.
    for (const char* text : {"", "not xml", "<a><b></a>", "<a/><b/>", "<a>"}) {
        EXPECT_FALSE(tree.OpenString(QString::fromUtf8(text))) << text;
        EXPECT_EQ(tree.Root(QStringLiteral("a")), nullptr) << text;
    }
    EXPECT_FALSE(tree.Open(QStringLiteral("/nonexistent/order.xml")));
}

TEST(XmlTree, FileTakesTheEncodingItDeclares)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("order.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The single byte E8 is è in ISO-8859-1 but no valid sequence in UTF-8, so the right name
    // comes out only if the declaration is followed. The m after it is no hex digit and ends the
    // escape.
    file.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Order Name=\"Cr\xE8me\"/>");
    // Closing flushes the buffered bytes, so the tree reads the complete file.
    file.close();
    CXmlTree tree;
    ASSERT_TRUE(tree.Open(path));
    EXPECT_EQ(tree.Root(QStringLiteral("Order"))->Value(QStringLiteral("Name")), QStringLiteral(u"Cr\u00E8me"));
}

} // namespace
