#pragma once
// Shared pieces of the Word builder's tests: the built test templates, a builder on a
// temporary output folder with a recording opener, table rows of plain texts, and the
// independent reading of a written .docx (tests/tools/docx_report.py on python3-docx).
#include "platform/messages.h"
#include "reports/wordbuilder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace wordtest {

// A builder that does nothing and answers Status 0: the base of the tests' recording builders,
// each of which overrides only the operations it records.
class NullBuilder : public word::Builder {
public:
    void Start() override {}
    int32_t Status() const override { return 0; }
    void SetStatus(int32_t) override {}
    void TemplateFolder(const QString&) override {}
    void AppendTemplate(const QString&) override {}
    int32_t ReplaceText(const QString&, const QVariant&, int16_t) override { return 1; }
    int32_t ReplaceImage(const QString&, const QString&, double, double) override { return 1; }
    void FillTable(const std::vector<const word::WordTableRow*>&, int32_t, int32_t, int32_t&, int32_t) override {}
    void SetRowBorder(int32_t, int32_t, int32_t) override {}
    void SetTableBorder(int32_t, int32_t) override {}
    void NewPage() override {}
    void FinishPart() override {}
    void Finalize(int32_t) override {}
    void PageNumbers(int32_t, int32_t) override {}
    void PageSetup(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void Finish() override {}
    void SetDocumentName(const QString&) override {}
    QString StatusText() const override { return {}; }
    void Fail(const QString&) override {}
    int32_t CurrentTableRowCount() override { return 0; }
    void DeleteCurrentTableRow(int32_t) override {}
    void MoveToEnd(int32_t) override {}
};

inline QString testTemplates() { return QStringLiteral(TELVOR_WORD_TEST_TEMPLATES) + QLatin1Char('/'); }

// A row whose items 0, 1, … go to columns 1, 2, … (or to the columns given).
class TextRow : public word::WordTableRow {
public:
    explicit TextRow(std::vector<QString> values, std::vector<int32_t> columns = {})
        : values_(std::move(values)), columns_(std::move(columns)) {}
    int32_t Colums(int32_t item) const override
    {
        if (item < 0 || item >= static_cast<int32_t>(values_.size()))
            return 0;
        return columns_.empty() ? item + 1 : columns_[static_cast<size_t>(item)];
    }
    QString Values(int32_t item) const override
    {
        return item >= 0 && item < static_cast<int32_t>(values_.size()) ? values_[static_cast<size_t>(item)]
                                                                          : word::kNoCellValue;
    }

private:
    std::vector<QString> values_;
    std::vector<int32_t> columns_;
};

inline std::vector<const word::WordTableRow*> pointers(const std::vector<TextRow>& rows)
{
    std::vector<const word::WordTableRow*> out;
    for (const TextRow& r : rows)
        out.push_back(&r);
    return out;
}

// What another program reads from a .docx file (see tests/tools/docx_report.py).
inline QJsonObject readDocx(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(TELVOR_SOURCE_DIR) + QStringLiteral("/tests/tools/docx_report.py"), path});
    const bool finished = p.waitForFinished(-1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

inline QStringList strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& x : v.toArray())
        out << x.toString();
    return out;
}

// Every text of a document read back: its paragraphs, then its tables' cells row by row.
inline QString allText(const QJsonObject& doc)
{
    QStringList t = strings(doc[QStringLiteral("paragraphs")]);
    for (const QJsonValue& table : doc[QStringLiteral("tables")].toArray())
        for (const QJsonValue& row : table.toArray())
            t << strings(row);
    return t.join(QLatin1Char('\n'));
}

// A builder writing into a temporary folder; opening is recorded, never done.
class BuilderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        out = dir.path() + QStringLiteral("/文書");
        builder.setDefaultTemplateFolder(testTemplates());
        builder.setOutputFolder(out);
        builder.setOpener([this](const QString& path) {
            opened << path;
            return openSucceeds;
        });
        builder.setYield([this] {
            ++yields;
            if (onYield)
                onYield();
        });
    }
    // scripts/check-office keeps the documents the tests wrote (TELVOR_KEEP_WORD names where).
    void TearDown() override
    {
        const QString keep = qEnvironmentVariable("TELVOR_KEEP_WORD");
        if (keep.isEmpty())
            return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString prefix = QString::fromLatin1(info->test_suite_name()) + QLatin1Char('.')
                               + QString::fromLatin1(info->name()) + QLatin1Char('.');
        for (const QString& f : outputFiles())
            QFile::copy(out + QLatin1Char('/') + f, keep + QLatin1Char('/') + prefix + f);
    }
    QStringList outputFiles() const
    {
        return QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    QString out;
    word::WordBuilder builder;
    QStringList opened;
    bool openSucceeds = true;
    int yields = 0;
    std::function<void()> onYield;
    msg::ScriptedMessages messages;
};

} // namespace wordtest
