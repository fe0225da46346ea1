#include "projectfile/projectfile.h"

#include "data/dkfileutil.h"
#include "engines/anchor/anccalc.h"
#include "engines/cost/gaisanengine.h"
#include "engines/reaction/hancalc.h"
#include "platform/boundedfile.h"
#include "platform/messages.h"
#include "platform/vberror.h"
#include "platform/vbfile.h"
#include "projectfile/extensions.h"
#include "projectfile/oldversions.h"
#include "projectfile/projectitems.h"
#include "projectfile/signatures.h"
#include "projectfile/upgrades.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace projectfile {

namespace {

const QChar kBreak = QLatin1Char('\r');

int warn(const QString& text, int buttons = msg::vbOKOnly)
{
    return msg::MsgBox(text, buttons + msg::vbExclamation);
}

// "ファイル読み込みに失敗しました。" with the file and what is wrong with it.
void reportReadFailure(const QString& path, const QString& reason)
{
    warn(QStringLiteral("ファイル読み込みに失敗しました。") + kBreak + QStringLiteral("ファイル名：") + path + kBreak
         + reason);
}

// What a run-time error of the reader says about the file.
QString readErrorReason(const vb::VbError& e)
{
    switch (e.number()) {
    case vb::ErrInputPastEnd:
        return QStringLiteral("ファイルが途中で終わっているか、項目の数が壊れています。");
    case vb::ErrPathFileAccess:
    case vb::ErrFileNotFound:
        return QStringLiteral("ファイルを読み取れませんでした。");
    default: {
        // The description is a sentence of its own: its full stop stays out of the brackets.
        QString what = e.description();
        while (what.endsWith(u'。'))
            what.chop(1);
        return QStringLiteral("ファイルの内容が壊れています（") + what + QStringLiteral("）。");
    }
    }
}

// What the file holds of a signature (nothing when it is empty), read without the rest; the
// whole file once its signature is accepted. A file larger than any project, or one that
// cannot be read, ends with the message that says so and no bytes.
std::optional<QByteArray> readProjectBytes(const QString& path)
{
    QByteArray head;
    switch (boundedfile::readHead(path, kSignatureBytes, &head)) {
    case boundedfile::Read::Ok:
        break;
    case boundedfile::Read::NotAFile:
        reportReadFailure(path, boundedfile::notAFileReason());
        return std::nullopt;
    default:
        reportReadFailure(path, QStringLiteral("ファイルを開けませんでした。"));
        return std::nullopt;
    }
    if (versionOf(head) == FileVersion::Unknown)
        return head;
    QByteArray bytes;
    switch (boundedfile::read(path, kMaxProjectFileBytes, &bytes)) {
    case boundedfile::Read::Ok:
        return bytes;
    case boundedfile::Read::TooLarge:
        reportReadFailure(path, boundedfile::tooLargeReason(kMaxProjectFileBytes));
        return std::nullopt;
    case boundedfile::Read::NotAFile:
        reportReadFailure(path, boundedfile::notAFileReason());
        return std::nullopt;
    case boundedfile::Read::Missing:
    case boundedfile::Read::Damaged:
        break;
    }
    reportReadFailure(path, QStringLiteral("ファイルを読み取れませんでした。"));
    return std::nullopt;
}

// The question of a file saved in gravitational units: true for Yes (convert).
bool askConvertGravitational(const QString& path)
{
    const QString name = DkFileUtil::instance().GetFileName(path);
    const QString text = QStringLiteral("ファイル名 ： ") + name + kBreak
        + QStringLiteral("これは重力単位で保存されたファイルです。") + kBreak
        + QStringLiteral("「TELVOR Version 3」以降は SI単位のみですので重力単位のファイルは読み込めません。") + kBreak
        + QStringLiteral("SI単位に変換しますか？") + kBreak + kBreak + kBreak
        + QStringLiteral("※ 重力単位のファイルを読み込む場合は「TELVOR Version 2」で読み込んで下さい。");
    return msg::MsgBox(text, msg::vbYesNo + msg::vbInformation) == msg::vbYes;
}

// The fresh design a load fills: the open design's state with the resets of a load applied
// (the design-data group as for a new design, then the design objects, the engine records and
// the cost settings), on a check-settings object of its own so that the open design's one is
// untouched until the load is committed. The open design is not written; the fresh one shares
// its engine objects, which is why it is taken writable.
Design freshDesignFor(Design& open)
{
    Design fresh = open;
    fresh.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
    ResetDesignData(fresh);
    InitDesignObjects(fresh);
    if (fresh.AncEngine) {
        fresh.AncEngine->ResetRecord(fresh.AncInput);
        fresh.AncEngine->ResetRecord(fresh.DodomeAncInput);
    }
    if (fresh.HanEngine)
        fresh.HanEngine->ResetRecords(fresh.HanInput, fresh.HanAuxInput);
    if (fresh.CostEngine) {
        int16_t unused = 0;
        fresh.CostEngine->Reset(fresh.CostSettings, unused);
    }
    return fresh;
}

// Puts the fully read design in place of the open one. The open design's check-settings
// object stays the one the program holds; it takes the values read.
void commit(Design& open, Design&& fresh)
{
    if (open.AncCheckSet) {
        *open.AncCheckSet = *fresh.AncCheckSet;
        fresh.AncCheckSet = open.AncCheckSet;
    }
    open = std::move(fresh);
}

} // namespace

QString SaveFailureMessage(int32_t number, const QString& description)
{
    switch (number) {
    case vb::ErrPathFileAccess:
        return QStringLiteral("指定したファイル(またはフォルダ)は読み取り専用です") + kBreak
            + QStringLiteral("別のファイル(またはフォルダ)名を指定してください");
    case vb::ErrDiskFull:
        return description + kBreak + QStringLiteral("別のディスクへ保存してください");
    default:
        return description;
    }
}

uint8_t Save_AncFile(Design& d, const QString& path, const SaveEnvironment& env, filemark::Mark* written)
{
    FillSaveEnvInfo(d.SaveEnvInfo, env);
    try {
        // The file is built in memory; closing it writes a temporary file beside the target,
        // flushes it and renames it over the target.
        vb::ScopedFile file(path, vb::OpenMode::Output);
        CheckAncOptionDefaults(d);
        WriteProjectFile(d, file.number(), true);
        const QByteArray bytes = written ? file.file().bytes() : QByteArray();
        file.close();
        if (written)
            *written = filemark::OfBytes(path, bytes);
    } catch (const vb::VbError& e) {
        warn(SaveFailureMessage(e.number(), e.description()));
        return kSaveFailed;
    }
    d.AutoCalcModified = 0;
    d.DesignModified = 0;
    return kSaved;
}

LoadResult Load_AncFile(Design& d, const QString& path, const LoadHooks& hooks)
{
    LoadResult result;
    if (path.isEmpty()) {
        warn(QStringLiteral("ファイルを指定してください"));
        return result;
    }
    const QString refusal = PathRefusal(path);
    if (!refusal.isEmpty()) {
        warn(refusal);
        return result;
    }
    const QFileInfo info(path);
    if (!info.isWritable()) {
        warn(QStringLiteral("このファイルは読み取り専用ファイルです") + kBreak
             + QStringLiteral("保存する場合は別のファイル名で行ってください"));
    }

    std::optional<QByteArray> bytes = readProjectBytes(path);
    if (!bytes)
        return result;
    const filemark::Mark mark = filemark::OfBytes(path, *bytes);
    vb::ScopedFile file(std::move(*bytes));
    vb::BinaryFile& f = file.file();
    const QByteArray signature = f.bytes().left(kSignatureBytes);
    if (versionOf(signature) == FileVersion::Unknown) {
        warn(QStringLiteral("TELVOR のデータではありません。ファイル形式が違います。") + kBreak + kBreak
             + QStringLiteral("     ") + path);
        return result;
    }
    result.signature = signature;
    result.version = GetAncFileVersion(signature);
    result.oldVersionLoaded = versionOf(signature) != FileVersion::V1600;

    try {
        Design fresh = freshDesignFor(d);
        f.seek(kSignatureBytes);
        const FileVersion version = versionOf(signature);
        if (version != FileVersion::V100 && version != FileVersion::V202)
            fresh.SaveEnvInfo.read(f);
        fresh.UnitSystem = f.readInt16();
        uint8_t convertFlag = 0;
        if (fresh.UnitSystem == UnitSystemCode::Gravitational) {
            if (!askConvertGravitational(path))
                return result;
            convertFlag = 1;
        }
        if (IsSigAfter14021(signature)) {
            Load_AncFileV15ToVxx(fresh, file.number(), signature, result.version);
            ReadExtensions(fresh, f);
        } else {
            Load_AncFileV01ToV14(fresh, file.number(), signature, result.version, hooks.oldFiles);
        }
        // The reader of the items stops after the last item; what follows it is read only as
        // this program's own blocks (projectfile/extensions.h), else ignored. In an older file
        // every count shifts what follows it: one that goes on after its last item has been read
        // in the wrong layout or damaged.
        if (!IsSigAfter14021(signature) && !f.atEnd())
            vb::raise(vb::ErrTypeMismatch, QStringLiteral("Load_AncFile"),
                      QStringLiteral("最後の項目の後にもデータが続いています"));
        // The upgrades of older files work on the read design before it replaces the open one.
        if (!IsSigAfter14021(signature))
            UpgradeOldData(fresh, convertFlag, signature, hooks.upgrades);
        if (!IsSigAfter15002(signature))
            UpgradeOldHanryoku(fresh);
        // The layers as they were numbered when the file was saved.
        SettleOpenedLayers(fresh);
        commit(d, std::move(fresh));
    } catch (const vb::VbError& e) {
        reportReadFailure(path, readErrorReason(e));
        return result;
    }

    if (d.AncEngine)
        d.AncEngine->SetUnitFlag(d.UnitSystem);
    if (d.HanEngine)
        d.HanEngine->SetUnitFlag(d.UnitSystem != UnitSystemCode::Gravitational);
    // The notice of an older file comes once the file has been read and taken over.
    if (!IsSigAfter15002(signature) && hooks.showOldVersionNotice)
        hooks.showOldVersionNotice();
    result.mark = mark;
    result.loaded = true;
    return result;
}

QString PathRefusal(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("プロジェクトファイルではなくフォルダが指定されました。") + kBreak
            + QStringLiteral("ファイル名：") + path;
    // A FIFO, a device or a socket is refused by what it is, unopened.
    if (info.exists() && !info.isFile())
        return QStringLiteral("ファイル読み込みに失敗しました。") + kBreak + QStringLiteral("ファイル名：") + path + kBreak
            + boundedfile::notAFileReason();
    if (!info.isFile())
        return QStringLiteral("フォルダが見つかりませんでした") + kBreak + QStringLiteral("ファイル名：") + path;
    return {};
}

QString ProjectCaption(const QString& path)
{
    return msg::appTitle() + QStringLiteral(" - [") + DkFileUtil::instance().GetFileName(path) + QLatin1Char(']');
}

} // namespace projectfile
