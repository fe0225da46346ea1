/*
 * Ties the page writers of the Word output to one design. ProgramWordWriters returns lambdas that
 * unpack a request, checking each context they need, and call the function that writes the
 * document; a missing context raises an error that the output's bracket turns into its message.
 */
#include "reports/wordwriters.h"

#include "model/design.h"
#include "platform/vberror.h"
#include "reports/sentei.h"
#include "reports/settihani.h"
#include "reports/wordkani.h"
#include "reports/wordlist.h"

namespace reports {

namespace {

[[noreturn]] void missing(const QString& what)
{
    vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("basWordOut.WordOutMain"), what);
}

// The reference points into the request's optional and holds only as long as the request does.
template <typename T> const T& need(const std::optional<T>& context, const QString& what)
{
    if (!context)
        missing(what);
    return *context;
}

} // namespace

word::WordPageWriters ProgramWordWriters(const Design& d)
{
    // The lambdas copy this pointer, not the design, so they read its values at the time of
    // writing.
    const Design* design = &d;
    word::WordPageWriters w;
    w.anchorList = [](word::Builder& b, const ReportRequest& r) {
        const CostListContext& c = need(r.CostList, QStringLiteral("アンカー一覧表に載せる一覧の内容が渡されていません。"));
        WriteAnchorList(b, c, r.Variant, word::ListPageCount(c.PatternCount), r.HanName);
    };
    w.selectionConditions = [](word::Builder& b, const ReportRequest& r) {
        WriteSenteiJyouken(b, need(r.Sentei, QStringLiteral("アンカー選定条件に載せる条件が渡されていません。")));
    };
    w.briefReport = [design](word::Builder& b, const ReportRequest& r) {
        const KaniScreenValues& s =
            need(r.Brief, QStringLiteral("簡易報告書に載せる断面入力画面の結果が渡されていません。"));
        // Both contexts come from the same screen, hence the one message.
        const word::KaniReportInputs& in =
            need(r.BriefWord, QStringLiteral("簡易報告書に載せる断面入力画面の結果が渡されていません。"));
        WriteKaniReport(b, *design, in, s.Stage, s.PrintPageNo);
    };
    w.installationRange = [design](word::Builder& b, const ReportRequest& r) {
        const hanrept::HanReptReportText& texts =
            need(r.Ranges, QStringLiteral("設置範囲に載せる反力体の範囲が渡されていません。"));
        int16_t kind = r.Variant;
        WriteSettiHani(b, texts, design->CostSettings.maintenanceOn(), kind);
    };
    return w;
}

} // namespace reports
