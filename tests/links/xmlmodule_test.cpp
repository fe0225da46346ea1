// The XML helpers shared by the exchange files.
#include "links/xmlmodule.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

TEST(XmlModule, GetFieldPicksOneFieldOfASeparatedList)
{
    struct Case {
        const char* text;
        int16_t n;
        const char* field;
    };
    // Fields count from 1. A number past the end gives the last field ("a,b" with 3 gives "b"), 0
    // on a text without separator gives the whole text, and empty fields keep their place: the
    // second of "a,,c" is empty.
    const Case cases[] = {{"a,b,c", 1, "a"}, {"a,b,c", 2, "b"}, {"a,b,c", 3, "c"}, {"a,b", 3, "b"},
                          {"abc", 0, "abc"}, {",b", 1, ""},     {"a,,c", 2, ""}};
    for (const Case& c : cases) {
        // GetField overwrites its first argument, so each case needs a fresh variable of its own.
        QString text = QString::fromUtf8(c.text);
        const QString r = ConectXML::GetField(text, QStringLiteral(","), c.n);
        EXPECT_EQ(r, QString::fromUtf8(c.field)) << c.text << " " << c.n;
        EXPECT_EQ(text, r); // the caller's variable holds the result
    }
}

TEST(XmlModule, GetNodeTextTrimsOrGivesTheDefault)
{
    pugi::xml_document doc;
    // The parser's default flags drop text made only of blanks, so c arrives without a text node,
    // just like b.
    ASSERT_TRUE(doc.load_string("<r><a>  12 </a><b></b><c>   </c></r>"));
    const pugi::xml_node r = doc.child("r");
    EXPECT_EQ(ConectXML::GetNodeText(r.child("a"), QStringLiteral("x")), QStringLiteral("12"));
    EXPECT_EQ(ConectXML::GetNodeText(r.child("b"), QStringLiteral("-32768")), QStringLiteral("-32768"));
    EXPECT_EQ(ConectXML::GetNodeText(r.child("c"), QString()), QString());
}

TEST(XmlModule, SplitPathAtTheLastSeparator)
{
    QString folder, file;
    XMLModule::SplitPath(QStringLiteral("C:\\data\\a.xml"), folder, file);
    EXPECT_EQ(folder, QStringLiteral("C:\\data"));
    EXPECT_EQ(file, QStringLiteral("a.xml"));
    // Outer blanks are trimmed, and a forward slash separates as well as a backslash.
    XMLModule::SplitPath(QStringLiteral(" /home/u/b.xml "), folder, file);
    EXPECT_EQ(folder, QStringLiteral("/home/u"));
    EXPECT_EQ(file, QStringLiteral("b.xml"));
    // Without a separator both results are emptied, the file name too. The values of the call
    // before must not linger in them.
    XMLModule::SplitPath(QStringLiteral("a.xml"), folder, file);
    EXPECT_TRUE(folder.isEmpty());
    EXPECT_TRUE(file.isEmpty());
}

TEST(XmlModule, MakePathFolderCreatesOnlyTheLastLevel)
{
    QTemporaryDir dir;
    XMLModule::MakePathFolder(dir.path() + QStringLiteral("/new/a.xml"));
    EXPECT_TRUE(QFileInfo(dir.path() + QStringLiteral("/new")).isDir());
    // The last part of the path counts as the file name. Here x is missing above y, so neither
    // folder is made.
    XMLModule::MakePathFolder(dir.path() + QStringLiteral("/x/y/a.xml"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/x")));
}

TEST(XmlModule, HeaderAndNumberTexts)
{
    pugi::xml_document doc;
    // The second number is padded to two digits: 16 and 1 become 16.01 in the header.
    pugi::xml_node root = XMLModule::BuildHeader(doc, 16, 1);
    XMLModule::AppendTextElement(root, QStringLiteral("T"), QStringLiteral(" 地形 "));
    // The document is written as CP932 bytes, so they are decoded before being compared as text.
    const QString text = cp932::toUnicode(XMLModule::DocumentBytes(doc));
    // The comparison is exact down to the blanks around the equals sign in the declaration, the
    // CRLF line ends and the tab indents.
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding = \"shift_jis\"?>\r\n"
                                               "<ZUVEN_APP_COMMON_DATASTRUCTURE>\r\n\t<FILE_VERSION>1.00</FILE_VERSION>"
                                               "\r\n\t<APPLICATION>\r\n\t\t<APP_NAME>TELVOR</APP_NAME>\r\n"
                                               "\t\t<APP_VER>16.01</APP_VER>")))
        << text.toStdString();
    // Unlike GetNodeText on reading, writing keeps the blanks around a text.
    EXPECT_TRUE(text.contains(QStringLiteral("<T> 地形 </T>")));
    EXPECT_EQ(ConectXML::NumberText(-1e308), QStringLiteral("-1E+308"));
    EXPECT_EQ(ConectXML::NumberText(110.5), QStringLiteral("110.5"));
    // In binary the sum is slightly above 0.3, so the text must be rounded to fewer digits than a
    // double can show.
    EXPECT_EQ(ConectXML::NumberText(0.1 + 0.2), QStringLiteral("0.3"));
    // Three decimals, rounded rather than cut: 12.3456 gives 12.346, and zero keeps its decimals.
    EXPECT_EQ(ConectXML::FixedText(12.3456), QStringLiteral("12.346"));
    EXPECT_EQ(ConectXML::FixedText(0), QStringLiteral("0.000"));
    EXPECT_EQ(ConectXML::IntegerText(-32768), QStringLiteral("-32768"));
}

TEST(XmlModule, LoadDocumentReadsCp932AndReportsAParseError)
{
    pugi::xml_document doc;
    QString reason;
    const QByteArray good = cp932::fromUnicode(QStringLiteral("<?xml version=\"1.0\" encoding = \"shift_jis\"?><r>地層</r>"));
    ASSERT_TRUE(XMLModule::LoadDocument(good, doc, &reason));
    // The parser holds its text as UTF-8 whatever the encoding of the file, hence fromUtf8 here.
    EXPECT_EQ(QString::fromUtf8(doc.child("r").text().get()), QStringLiteral("地層"));
    // The same document and reason are used again, and the a element is closed by the wrong tag.
    EXPECT_FALSE(XMLModule::LoadDocument("<r><a></r>", doc, &reason));
    EXPECT_FALSE(reason.isEmpty());
}

// A file that is not well-formed is reported in Japanese, with the line of the fault (the same
// line in a CP932 file as in the text the parser reads).
TEST(XmlModule, AParseErrorIsToldInJapaneseWithItsLine)
{
    struct Case {
        const char* bytes;
        const char* fault;
        int line;
    };
    const Case cases[] = {
        {"<r><a></r>", "開始タグと終了タグが対応していません", 1},
        {"<?xml version=\"1.0\" encoding = \"shift_jis\"?>\r\n<r>\r\n<a>地層</a>\r\n", "開始タグと終了タグが対応していません", 3},
        {"", "要素がありません（空のファイルです）。", 1},
        {"<r>\n<a x=1/></r>", "属性が正しくありません。", 2},
        {"<r>\n\n<!-- x</r>", "コメント（<!--…-->）が正しくありません。", 3},
        {"<r></r", "終了タグが正しくありません。", 1},
        {"<r><![CDATA[x</r>", "CDATAセクションが正しくありません。", 1},
        {"<r><1/></r>", "タグの書き方が正しくありません。", 1},
    };
    // Three Latin letters in a row count as a foreign word, so the signs and short marks quoted in
    // the messages pass.
    static const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        pugi::xml_document doc;
        QString reason;
        // The cases are UTF-8 in this source and become CP932 here, as the bytes of a real file
        // would be.
        EXPECT_FALSE(XMLModule::LoadDocument(cp932::fromUnicode(QString::fromUtf8(c.bytes)), doc, &reason));
        // The reason is a fixed first line, then the fault, then the line number in full-width
        // brackets. Start and end are checked apart, so detail may stand between them.
        EXPECT_TRUE(reason.startsWith(QStringLiteral("XMLファイルを解析できませんでした。\n") + QString::fromUtf8(c.fault)))
            << reason.toStdString();
        EXPECT_TRUE(reason.endsWith(QStringLiteral("（%1行目）").arg(c.line))) << reason.toStdString();
        // Japanese throughout: no word of the parser's own (the names XML and CDATA aside).
        QString words = reason;
        words.remove(QStringLiteral("XML")).remove(QStringLiteral("CDATA"));
        EXPECT_FALSE(english.match(words).hasMatch()) << reason.toStdString();
    }
}
