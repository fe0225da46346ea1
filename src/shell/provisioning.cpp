/*
 * Provides the program folder's master files at a start and words the notices about it. The
 * database repair runs first and its outcome is spread over the caller's optional lists; then
 * missing engine files are copied from their default folders, with failures gathered instead of
 * ending the pass. The two text builders only turn those lists into messages. The repair's note is
 * dropped by a separate call, which belongs after the telling.
 */
#include "shell/provisioning.h"
#include "shell/mastertakeover.h"

#include "masterdb/basdb.h"
#include "masterfolder/keptcopies.h"
#include "platform/appfolder.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace shell {

namespace {

// Copies `from` to `to` (making its folder): the copy appears under its name only when whole.
bool copyFile(const QString& from, const QString& to)
{
    // A missing default, or a folder under its name, counts as a failure before anything is
    // created at the target.
    if (!QFileInfo(from).isFile())
        return false;
    QDir().mkpath(QFileInfo(to).absolutePath());
    return savefile::copyOver(from, to);
}

} // namespace


QStringList ProvisionMasterFiles(int majorVersion, std::vector<RebuiltDatabase>* rebuilt, QStringList* refused,
                                 std::vector<UnprovidedFile>* unprovided, QStringList* notices, RepairTelling* telling)
{
    QStringList failed;
    // Another version gets an empty list, the same answer as full success, and the caller's lists
    // stay untouched.
    if (majorVersion != 16)
        return failed;
    // File names are joined to this by plain concatenation, so the path has to end with a
    // separator.
    const QString folder = appfolder::appPath();

    // Without a caller to tell the engineer, nothing told is forgotten: the next start tells it.
    RepairTelling untold;
    masterfolder::RepairOutcome repair = masterfolder::RepairDatabases(telling ? *telling : untold);
    failed += repair.failed;
    // The caller's lists are appended to, not cleared, so what they already hold stays in front.
    if (rebuilt)
        rebuilt->insert(rebuilt->end(), repair.rebuilt.begin(), repair.rebuilt.end());
    if (refused)
        *refused += repair.refused;
    if (unprovided)
        unprovided->insert(unprovided->end(), repair.unprovided.begin(), repair.unprovided.end());
    if (notices)
        *notices += repair.notices;

    // The productivity and unit-price files of the cost engine.
    for (const char* file : {"Bugakari.b160", "Tanka.t160"}) {
        const QString name = QLatin1String(file);
        const QString target = folder + QStringLiteral("AncEsty/") + name;
        // The copy is tried only when the working file is absent, so an existing one stays
        // whatever its content. With Tanka.t160 present and Bugakari.b160 lacking both itself and
        // its default, only "AncEsty/Bugakari.b160" is reported.
        if (!QFileInfo(target).isFile() && !copyFile(folder + QStringLiteral("AncEsty/Default/") + name, target))
            failed.append(QStringLiteral("AncEsty/") + name);
    }

    // The data files of the reaction-body engine, in the order of their names.
    const QDir defaults(folder + QStringLiteral("HanData/Default"));
    // The default folder itself is the list of needed files: a missing or empty one yields no
    // names and so no failure. Hidden files must be asked for, since QDir leaves them out
    // otherwise.
    for (const QString& name : defaults.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString target = folder + QStringLiteral("HanData/") + name;
        if (!QFileInfo(target).isFile() && !copyFile(defaults.filePath(name), target))
            failed.append(QStringLiteral("HanData/") + name);
    }
    return failed;
}


void ForgetToldRepair(RepairTelling& telling)
{
    masterfolder::ForgetToldNote(telling);
    // A take-over of master files has a note of its own, dropped only when this telling marks it.
    if (telling.takeOverUntold)
        MasterTakeOver::ForgetToldTakeOver();
    // The reset comes last because both steps above read the telling.
    telling = RepairTelling{};
}

QString UnprovidedFilesText(const std::vector<UnprovidedFile>& unprovided)
{
    QString text = QStringLiteral("次のマスターデータベースを用意できませんでした。");
    for (const UnprovidedFile& u : unprovided) {
        text += QStringLiteral("\n\n") + QDir::toNativeSeparators(u.path);
        if (!u.cause.isEmpty())
            text += QLatin1Char('\n') + u.cause;
        // Only the file name is compared, so the folder plays no part; a name that matches none of
        // the four is listed with its path and cause but no line on its use.
        const QString name = QFileInfo(u.path).fileName();
        QString uses;
        if (name == basDB::kTmstFile)
            uses = QStringLiteral("鋼材の種類・工法・規格（設計とテンドンの一覧）");
        else if (name == basDB::kTendonFile)
            uses = QStringLiteral("テンドン（設計、テンドン規格・削孔径の画面）");
        else if (name == basDB::kNameFile)
            uses = QStringLiteral("プレートと頭部の名前（数量の画面のプレートの種類）");
        else if (name == basDB::kKensakuFile)
            uses = QStringLiteral("自動設計の検索の工法（検索条件一覧表）");
        if (!uses.isEmpty())
            text += QStringLiteral("\nこのファイルの内容：") + uses;
    }
    text += QStringLiteral("\n\nこのファイルを使う画面や計算は、用意できるまで正しく動きません。ディスクの空き、"
                           "フォルダーに書き込めることを確かめ、原因を取り除いてから、もう一度起動してください。"
                           "用意できるまで、起動するたびにお知らせします。");
    return text;
}

// The loop writes one paragraph for each database and collects what the closing paragraphs need:
// one example of a kept copy, and the names of all removed copies. Those paragraphs appear only
// when their data was found.
QString RebuiltDatabasesText(const std::vector<RebuiltDatabase>& rebuilt)
{
    const auto native = [](const QString& path) { return QDir::toNativeSeparators(path); };
    QString text = QStringLiteral("次のマスターデータベースを既定のデータから作り直しました。");
    QString example;
    QString exampleKept;
    QStringList removed;
    for (const RebuiltDatabase& r : rebuilt) {
        text += QStringLiteral("\n\n") + native(r.path);
        if (!r.reason.isEmpty())
            text += QLatin1Char('\n') + r.reason;
        if (!r.keptAs.isEmpty()) {
            text += QStringLiteral("\n元のファイルは「%1」として残しました。").arg(native(r.keptAs));
            for (const QString& j : r.keptJournals)
                text += QStringLiteral("\nそのジャーナルも「%1」として残しました（元に戻すときに、残したファイルと組で使います）。")
                            .arg(native(j));
            // The first database with a kept copy serves as the example. If the first record kept
            // nothing and the second did, the second's names are used; later ones leave them
            // alone.
            if (example.isEmpty()) {
                example = r.path;
                exampleKept = r.keptAs;
            }
        } else {
            // A journal beside a missing file holds only the pages a change was about to
            // overwrite: it brings back nothing without its database.
            for (const QString& j : r.keptJournals)
                text += QStringLiteral("\nそばにジャーナルだけがあったため、それを「%1」として残しました。ジャーナルは変更前の"
                                       "ページの一部だけを持つもので、これだけではデータを取り戻せません。調べる必要がなければ"
                                       "削除してかまいません。")
                            .arg(native(j));
        }
        removed += r.removed;
    }
    // The example shows bare file names, because the instruction is about renaming within the
    // folder.
    if (!example.isEmpty())
        text += QStringLiteral("\n\n残したファイルを元に戻すには、このプログラムを閉じてから、作り直したファイル（例：「%1」）を"
                               "別のフォルダーへ移し、残したファイル（例：「%2」）の名前を作り直したファイルの名前に変えてください。"
                               "「-journal」で終わる同じ名前のファイルがあれば、その名前も作り直したファイルの名前に「-journal」を"
                               "付けたものに変えてください。")
                    .arg(native(QFileInfo(example).fileName()), native(QFileInfo(exampleKept).fileName()));
    if (!example.isEmpty() || !removed.isEmpty())
        text += QStringLiteral("\n\n残したファイルは、データベースごとに、壊れていたもの（.damaged-）と置き換えたもの（.replaced-）を"
                               "それぞれ新しいものから %1 つまで残します。")
                    .arg(basDB::kKeptCopies);
    // This sentence continues the paragraph on the limit and so starts without a line break: a
    // non-empty removal list has already met the condition above. Converting the joined text
    // changes separators only, so the line breaks between names stay.
    if (!removed.isEmpty())
        text += QStringLiteral("この起動で、それより古い次のファイルを削除しました。\n") + native(removed.join(QLatin1Char('\n')));
    if (!example.isEmpty())
        text += masterfolder::KeptCountNotice();
    return text;
}

} // namespace shell
