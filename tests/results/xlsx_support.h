#pragma once
// Reading written workbooks back with another reader: tests/tools/check_xlsx.py (openpyxl and
// the package's drawing parts) prints what the tests check as JSON.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace xlsxcheck {

inline QString tool() { return QStringLiteral(TELVOR_SOURCE_DIR "/tests/tools/check_xlsx.py"); }

inline QByteArray runTool(const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{tool()} + args);
    p.waitForFinished(-1);
    if (exitCode)
        *exitCode = p.exitCode();
    if (p.exitCode() != 0)
        ADD_FAILURE() << "check_xlsx.py " << args.join(QLatin1Char(' ')).toStdString() << ": "
                      << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// With TELVOR_KEEP_XLSX set, every workbook read back is also kept in that folder under the
// running test's name (scripts/check-office converts them with LibreOffice).
inline void keep(const QString& path)
{
    const QString folder = qEnvironmentVariable("TELVOR_KEEP_XLSX");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (folder.isEmpty() || !info)
        return;
    QString name = QString::fromUtf8(info->test_suite_name()) + QLatin1Char('_') + QString::fromUtf8(info->name());
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    QString target = folder + QLatin1Char('/') + name + QStringLiteral(".xlsx");
    for (int i = 2; QFile::exists(target); ++i)
        target = folder + QLatin1Char('/') + name + QLatin1Char('_') + QString::number(i) + QStringLiteral(".xlsx");
    QFile::copy(path, target);
}

// The sheets of the workbook as check_xlsx.py reads them.
inline QJsonArray sheets(const QString& path)
{
    keep(path);
    return QJsonDocument::fromJson(runTool({QStringLiteral("dump"), path})).object().value(QStringLiteral("sheets")).toArray();
}

inline QJsonObject cell(const QJsonObject& sheet, const QString& ref)
{
    return sheet.value(QStringLiteral("cells")).toObject().value(ref).toObject();
}

inline QString text(const QJsonObject& sheet, const QString& ref)
{
    return cell(sheet, ref).value(QStringLiteral("v")).toString();
}

inline QStringList merged(const QJsonObject& sheet)
{
    QStringList out;
    for (const auto& v : sheet.value(QStringLiteral("merged")).toArray())
        out << v.toString();
    return out;
}

// A PNG picture written by PIL.
inline void writePng(const QString& path, int width, int height, int dpi = 96)
{
    runTool({QStringLiteral("png"), path, QString::number(width), QString::number(height), QString::number(dpi)});
}

} // namespace xlsxcheck
