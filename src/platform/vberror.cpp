#include "platform/vberror.h"

namespace vb {

QString standardDescription(int32_t number)
{
    switch (number) {
    case ErrInvalidProcedureCall: return QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
    case ErrOverflow: return QStringLiteral("オーバーフローしました。");
    case ErrSubscript: return QStringLiteral("インデックスが有効範囲にありません。");
    case ErrTypeMismatch: return QStringLiteral("型が一致しません。");
    case ErrBadFileNumber: return QStringLiteral("ファイル名または番号が不正です。");
    case ErrFileNotFound: return QStringLiteral("ファイルが見つかりません。");
    case ErrBadFileMode: return QStringLiteral("ファイル モードが不正です。");
    case ErrFileAlreadyOpen: return QStringLiteral("ファイルは既に開かれています。");
    case ErrDiskFull: return QStringLiteral("ディスクの空き容量が不足しています。");
    case ErrInputPastEnd: return QStringLiteral("ファイルにこれ以上データがありません。");
    case ErrBadRecordNumber: return QStringLiteral("レコード番号が不正です。");
    case ErrPermissionDenied: return QStringLiteral("書き込みできません。");
    case ErrPathFileAccess: return QStringLiteral("パス名が無効です。");
    case ErrPathNotFound: return QStringLiteral("パスが見つかりません。");
    case ErrSecondInstance: return QStringLiteral("インスタンスを生成することは出来ません。");
    default: return QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。");
    }
}

VbError::VbError(int32_t number, QString source, QString description)
    : number_(number), source_(std::move(source)), description_(std::move(description))
{
    if (description_.isEmpty())
        description_ = standardDescription(number_);
    what_ = QStringLiteral("%1 (%2): %3").arg(number_).arg(source_, description_).toStdString();
}

void raise(int32_t number, const QString& source, const QString& description)
{
    throw VbError(number, source, description);
}

} // namespace vb
