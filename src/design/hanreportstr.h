#pragma once
// The texts of the reaction-body installation-range report (`HanReportStr`): the detail window
// of a pattern's reaction bodies copies its boxes and its range list into the one record of
// the program just before each printed or Word output, and the range report builders take
// every text from it, choosing the row fields by the layout code (1 to 4) they are given.
//
// A field that the current layout does not write keeps what an earlier output left in it.
#include <QString>

#include <array>
#include <cstdint>

namespace hanrept {

// One range row of the list: the texts of its grid cells as shown (grid columns in brackets).
struct HanReportRow {
    QString SpanSuu;        // (3) vertical spans
    QString Len1;           // (4) layouts 1 and 4
    QString Len2;           // (5) layouts 1 and 4
    QString Len3;           // (4) layouts 2 and 3
    QString Len4;           // (5) layouts 2 and 3
    QString Haba;           // (6) layouts 1, 2 and 4
    QString Takasa;         // (7)
    QString MainBarKei;     // (8)
    QString MainBarSuu;     // (9)
    QString StirrupKei;     // (10)
    QString StirrupKankaku; // (11)
    QString KikakuName;     // (6) layout 3
    QString NoriKoubai;     // (12)
    QString Toritukekaku;   // (13)
    QString AncKingaku;     // (14)
    QString HanKingaku;     // (15)
    QString IjiKingaku;     // (16)
    QString GoukeiKingaku;  // (17)
    friend bool operator==(const HanReportRow&, const HanReportRow&) = default;
};

struct HanReportStrRecord {
    QString Title;            // the product name of the current reaction-body design in brackets
    QString SuiheiKankaku;    // horizontal anchor spacing, "0.00"
    QString TateKankaku;      // vertical spacing, "#0.00"
    QString AncTd;            // design anchor force, "###0.0"
    QString Keikaku;          // anchor inclination, "#0.0"
    int16_t Is45do = 0;       // -1: the note "※反力体は45°傾ける" is shown
    int16_t IsToritukeSeigen = 0; // the attachment-angle limit is on (-1)
    QString ToritukeSeigen;   // the attachment-angle limit, "0.0"
    std::array<HanReportRow, 11> Rows; // 1 to 10: the range rows; 0 is not written
    QString TotalAnc;
    QString TotalHan;
    QString TotalIji;
    QString TotalAll;
    friend bool operator==(const HanReportStrRecord&, const HanReportStrRecord&) = default;
};

// The program's one record.
inline HanReportStrRecord& HanReportStr()
{
    static HanReportStrRecord record;
    return record;
}

} // namespace hanrept
