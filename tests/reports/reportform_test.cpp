// The form reader on generated form files (tests/fixtures/gen_reportform.py): parts, fields
// and their settings as written, and every faulty form refused with a message naming it.
#include "reports/reportform.h"
#include "reports_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reports;
using reporttest::fixture;

TEST(ReportForm, ReadsAOnePartForm)
{
    // The checks compare values that the fixture states with values it leaves out: LEN takes the
    // form's font, while NAME brings its own.
    const FormReadResult r = ReadReportForm(fixture(QStringLiteral("rows.vfm")));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.form->parts.size(), 1u);
    // An empty name asks for the first part, which is how a form with a single part is reached.
    const FormPart* p = r.form->part({});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->height, 600);
    EXPECT_EQ(p->boxes.size(), 2u);
    EXPECT_EQ(p->boxes[1].fill, QStringLiteral("#eeeeee"));
    ASSERT_EQ(p->lines.size(), 1u);
    EXPECT_EQ(p->lines[0].style, LineStyle::Dash);
    EXPECT_EQ(p->lines[0].x2, 11000);
    // The field is asserted before use, because a lookup that finds nothing gives null.
    const FormField* len = p->field(QStringLiteral("LEN"));
    ASSERT_TRUE(len);
    EXPECT_EQ(len->format, QStringLiteral("#,##0.00"));
    EXPECT_EQ(len->align, HAlign::Right);
    EXPECT_EQ(len->box, (Box{3000, 0, 4000, 600}));
    EXPECT_EQ(len->font.name, QStringLiteral("ＭＳ 明朝")); // the form's font
    EXPECT_EQ(len->font.size, 10);
    const FormField* name = p->field(QStringLiteral("NAME"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->font.name, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(name->text, QStringLiteral("未記入"));
    // The lookup is case sensitive: NAME was found above and name must not be.
    EXPECT_FALSE(p->field(QStringLiteral("name"))); // names are exact
}

TEST(ReportForm, ReadsNamedParts)
{
    const FormReadResult r = ReadReportForm(fixture(QStringLiteral("multi.vfm")));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.form->parts.size(), 2u);
    const FormPart* head = r.form->part(QStringLiteral("Header"));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->height, 5000);
    ASSERT_EQ(head->texts.size(), 1u);
    EXPECT_EQ(head->texts[0].text, QStringLiteral("座標一覧表"));
    EXPECT_TRUE(head->texts[0].font.bold);
    EXPECT_EQ(head->texts[0].font.size, 16);
    EXPECT_TRUE(head->field(QStringLiteral("IMAGE"))->image);
    EXPECT_EQ(head->field(QStringLiteral("地区名"))->font.name, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_TRUE(r.form->part(QStringLiteral("Gyou")));
    // Compares the pointers, so it has to be the very same part and not an equal copy.
    EXPECT_EQ(r.form->part({}), head); // no name: the first part
    // Gyou exists and GyouEnko does not, so a lookup by the beginning of a name would fail here.
    EXPECT_FALSE(r.form->part(QStringLiteral("GyouEnko")));
}

TEST(ReportForm, RefusesEachFaultyFormNamingIt)
{
    const char* bad[] = {"bad_xml.vfm",      "bad_root.vfm",      "bad_element.vfm", "bad_number.vfm",
                         "bad_negative.vfm", "bad_missing.vfm",   "bad_duplicate.vfm", "bad_mixed.vfm",
                         "bad_align.vfm",    "bad_colour.vfm"};
    // Every faulty form shares the opening sentence, and the file name in the message tells the
    // user which form to look at.
    for (const char* name : bad) {
        const FormReadResult r = ReadReportForm(fixture(QString::fromLatin1(name)));
        EXPECT_FALSE(r.ok()) << name;
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("帳票フォームファイルを読めません。"))) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromLatin1(name))) << r.error.toStdString();
    }
}

TEST(ReportForm, AMissingFileIsNamed)
{
    const QString path = fixture(QStringLiteral("簡易報告書9.vfm"));
    const FormReadResult r = ReadReportForm(path);
    EXPECT_FALSE(r.ok());
    // A missing file has a message of its own, different from the one for a form that cannot be
    // read, and the whole text is compared.
    EXPECT_EQ(r.error, MissingFormMessage(path));
    EXPECT_TRUE(r.error.contains(QStringLiteral("簡易報告書9.vfm")));
}

TEST(ReportForm, TheShippedFormsRead)
{
    const QDir dir(QStringLiteral(TELVOR_ASSETS_DIR "/TelvorAuto"));
    const QStringList forms = dir.entryList({QStringLiteral("*.vfm")}, QDir::Files);
    // Without this check an empty or wrong folder would let the loop below pass without reading a
    // form.
    EXPECT_FALSE(forms.isEmpty());
    for (const QString& f : forms) {
        const FormReadResult r = ReadReportForm(dir.filePath(f));
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
    }
}

// A form read again gives the form parsed before while its file stays as it was; a file changed
// in any way (another form, one text of the same length, a fault, the first form back) is read
// anew, and a faulty one is refused rather than answered from the form read before.
TEST(ReportForm, AFormIsReadAgainOnlyWhenItsFileChanged)
{
    // The same path is rewritten at each step, so only the file's content tells one form from the
    // next. The folder and the file go away with this object.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("帳票.vfm"));
    // EXPECT is used because an ASSERT returns without a value, which a lambda that returns bytes
    // does not allow.
    auto bytesOf = [](const QString& name) {
        QFile f(fixture(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        return f.readAll();
    };
    const QByteArray rows = bytesOf(QStringLiteral("rows.vfm"));
    // Both texts are three characters of three bytes in UTF-8, so the file keeps its length and a
    // comparison by size alone would miss the change. The two asserts below prove that the text
    // was found and that the sizes agree.
    QByteArray rowsRenamed = rows;
    rowsRenamed.replace(QStringLiteral("未記入").toUtf8(), QStringLiteral("記入済").toUtf8());
    ASSERT_NE(rowsRenamed, rows);
    ASSERT_EQ(rowsRenamed.size(), rows.size());
    // The file is closed when the lambda ends, so the bytes are on hand before the next read. A
    // failed ASSERT leaves only this lambda, not the test.
    auto write = [&path](const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    // Gives an empty text both for a refused form and for a first part without NAME, so the step
    // for multi.vfm can expect an empty name.
    auto nameText = [](const FormReadResult& r) {
        const FormField* f = r.ok() ? r.form->part({})->field(QStringLiteral("NAME")) : nullptr;
        return f ? f->text : QString();
    };

    write(rows);
    const FormReadResult first = ReadReportForm(path);
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    const FormReadResult again = ReadReportForm(path);
    // The form is compared by identity: the second read must hand back the same parsed object.
    EXPECT_EQ(again.form, first.form); // parsed once

    struct Step {
        const char* what;
        QByteArray bytes;
        bool ok;
        size_t parts;
        QString name;
    };
    // The order matters. Each step changes the file left by the one before, and the last returns
    // to the first bytes right after a fault, so neither the refusal nor an older form may linger.
    const Step steps[] = {
        {"another form", bytesOf(QStringLiteral("multi.vfm")), true, 2, QString()},
        {"one text of the same length", rowsRenamed, true, 1, QStringLiteral("記入済")},
        {"a faulty form", bytesOf(QStringLiteral("bad_xml.vfm")), false, 0, QString()},
        {"the first form back", rows, true, 1, QStringLiteral("未記入")},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        write(s.bytes);
        const FormReadResult r = ReadReportForm(path);
        ASSERT_EQ(r.ok(), s.ok) << r.error.toStdString();
        // A refused read has no form to look into, so only the message is checked.
        if (!s.ok) {
            EXPECT_TRUE(r.error.contains(QStringLiteral("帳票.vfm"))) << r.error.toStdString();
            continue;
        }
        // Holds even for the last step, whose bytes equal the first: the file changed in between,
        // so a new object is due.
        EXPECT_NE(r.form, first.form);
        EXPECT_EQ(r.form->parts.size(), s.parts);
        EXPECT_EQ(nameText(r), s.name);
        // Reading once more without a rewrite must give the object just parsed, which shows that
        // the new form has replaced the old one.
        EXPECT_EQ(ReadReportForm(path).form, r.form); // and parsed once again
    }
}
