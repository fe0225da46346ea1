#pragma once
// The texts of the reaction-body installation-range report (`HanReportStr`): the detail window
// of a pattern's reaction bodies copies its boxes and its range list into the record its host
// gives it (the session's) just before each printed or Word output, and the range report
// builders take every text from it, choosing the range fields by the report kind (1 to 4)
// they are given.
//
// Every text is finished for display: the builders print it as it stands. A field that the
// current kind does not write keeps what an earlier output left in it.
#include <QString>

#include <array>
#include <cstdint>
#include <utility>

namespace hanrept {

// One slope range of the list: the texts of its grid cells as shown (grid columns in brackets).
struct HanReptRangeText {
    QString TateSpan;                      // (3) vertical spans; empty: the range has no anchors
    std::pair<QString, QString> Haridasi;  // (4, 5) kinds 1 and 4: upper / lower overhang, plate side / thickness
    std::pair<QString, QString> TateYoko;  // (4, 5) kinds 2 and 3: vertical / horizontal length
    QString HariHaba;                      // (6) kinds 1, 2 and 4: beam width, base plate side
    QString BuzaiTaka;                     // (7) beam height, base plate thickness
    QString SyuTekkin;                     // (8) main reinforcement
    QString Honsuu;                        // (9) number of main bars
    QString Stirrup;                       // (10) stirrup or "-"
    QString StirrupKankaku;                // (11) stirrup spacing or "-"
    QString Kikaku;                        // (6) kind 3: product standard
    QString NoriKoubai;                    // (12) slope-face gradient
    QString ToritukeKaku;                  // (13) anchor attachment angle
    QString AncKingaku;                    // (14) anchor cost; empty when it cannot be computed
    QString HanKingaku;                    // (15) reaction-body cost
    QString IjiKingaku;                    // (16) maintenance cost, "-" without maintenance costs
    QString Goukei;                        // (17) the range's total
    friend bool operator==(const HanReptRangeText&, const HanReptRangeText&) = default;
};

inline constexpr int kReportRanges = 10;

struct HanReptReportText {
    QString Title;              // the reaction-body name of the current design in brackets
    QString SuiheiKankaku;      // horizontal anchor spacing (m)
    QString TateKankaku;        // vertical spacing (m)
    QString Td;                 // design anchor force (kN per anchor)
    QString Kakudo;             // anchor inclination (°)
    int16_t SemiSquerOn = 0;    // -1: the note "※反力体は45°傾ける" is shown (kind 3 only)
    int16_t ToritukeSeigenOn = 0; // -1: the attachment-angle limit is on
    QString ToritukeSeigenText; // the attachment-angle limit, "0.0"
    std::array<HanReptRangeText, kReportRanges> RangeText; // ranges 1 to 10 at 0 to 9
    QString TotalAncKingaku;
    QString TotalHanKingaku;
    QString TotalIjiKingaku; // "-" without maintenance costs
    QString TotalGoukei;
    friend bool operator==(const HanReptReportText&, const HanReptReportText&) = default;
};

} // namespace hanrept
