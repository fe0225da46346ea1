#pragma once
// A report of the brief design report's shape on the shipped forms of assets/TelvorAuto:
// page 1 the head with the site texts and a picture, then the stage table, 37 rows a page,
// each page with its page number, and the totals below the last row. Used by the tests and
// the benchmark of the report engine (the real builder fills the same forms from a design).
#include "reports/vireolib.h"

#include <QString>

#include <cmath>

namespace briefshape {

inline QString form(const QString& name)
{
    return QStringLiteral(TELVOR_ASSETS_DIR "/TelvorAuto/") + name + QStringLiteral(".vfm");
}

inline void pageStart(Vireolib80::Report& r, int page)
{
    r.setTopMargin(0);
    r.setFormName(form(QStringLiteral("PageNo")));
    r.SetFieldText(QStringLiteral("Page"), static_cast<int32_t>(page));
    r.DrawForm();
}

// Free length, bond length and anchor length of row i (0-based).
inline double freeLength(int i) { return 5.0 + 0.25 * i; }
inline double anchorLength(int i) { return freeLength(i) + 4.5; }
inline double slope(int i) { return 20.0 + 0.5 * i; }

// Builds the whole report with `rows` stage rows; returns the page count it reckons.
inline int16_t build(Vireolib80::Report& r, int rows, const QString& picture = {})
{
    r.setOutDevice(5);
    r.setTopMargin(0);
    r.setFormName(form(QStringLiteral("簡易報告書1")));
    r.setCharOverFlow(1);
    r.setPrintMode(2);
    r.Start();
    pageStart(r, 1);
    r.setFormName(form(QStringLiteral("簡易報告書1")));
    r.SetFieldText(QStringLiteral("地区名"), QStringLiteral("北斜面地区"));
    r.SetFieldText(QStringLiteral("測線名"), QStringLiteral("No.12 測線"));
    r.SetFieldText(QStringLiteral("備考"), QStringLiteral("試験用の報告書"));
    if (!picture.isEmpty())
        r.SetFieldImage(QStringLiteral("IMAGE"), picture);
    r.DrawForm();
    r.NewPage();
    double totalFree = 0, totalBond = 0, totalAnchor = 0;
    int row = 0, page = 2;
    do {
        pageStart(r, page);
        r.setFormName(form(QStringLiteral("簡易報告書2タイトル")));
        r.DrawForm();
        r.setFormName(form(QStringLiteral("簡易報告書2枠")));
        for (int k = 0; k < 37 && row < rows; ++k, ++row) {
            r.setTopMargin(r.TopMargin() + 600);
            r.SetFieldText(QStringLiteral("dansu"), static_cast<int32_t>(row + 1));
            r.SetFieldText(QStringLiteral("jiyuutyou"), freeLength(row));
            r.SetFieldText(QStringLiteral("teityakutyou"), 4.5f);
            r.SetFieldText(QStringLiteral("Anc_tyou"), anchorLength(row));
            r.SetFieldText(QStringLiteral("suberi_koubai"), slope(row));
            r.DrawForm();
            totalFree += freeLength(row);
            totalBond += 4.5;
            totalAnchor += anchorLength(row);
        }
        if (row < rows) {
            r.NewPage();
            ++page;
        }
    } while (row < rows);
    r.setTopMargin(r.TopMargin() + 2540 + 600);
    r.setFormName(form(QStringLiteral("簡易報告書2合計")));
    r.SetFieldText(QStringLiteral("jiyuutyou_kei"), totalFree);
    r.SetFieldText(QStringLiteral("teityakutyou_kei"), totalBond);
    r.SetFieldText(QStringLiteral("Anc_tyou_kei"), totalAnchor);
    r.SetFieldText(QStringLiteral("suberi_koubai_kei"), QStringLiteral("32.50"));
    r.SetFieldText(QStringLiteral("koubai_moji"), QStringLiteral("単純平均"));
    r.SetFieldText(QStringLiteral("setumei"), QStringLiteral("※各段のすべり面勾配の総和を段数で除した角度"));
    r.SetFieldText(QStringLiteral("※"), QStringLiteral("※"));
    r.DrawForm();
    r.NewPage();
    r.End();
    return static_cast<int16_t>(rows <= 37 ? 2 : 2 + (rows - 37 + 36) / 37);
}

} // namespace briefshape
