/*
 * Checks how a circle is cut with the ground line of a section and how the arc below the ground
 * becomes the slip surface. The first three tests call the geometry functions directly, the next
 * four run the whole command, CmdTanenko_Click, against a FakeHost that plays the dialogs and the
 * drawing view. Results are read from the Design, where row 0 holds the ground and row 1 the slip
 * surface, and from the host's log, whose order can be compared as well as its content. The host's
 * answers must be set before the click, because the dialogs are answered inside it.
 */
#include "section/circleslip.h"

#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbnum.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace circleslip;

namespace {

// A section screen that answers the dialogs as scripted and records the rest.
class FakeHost : public TanenkoHost {
public:
    // frmTanenko: the answer and the values it gives back.
    int16_t formAnswer = -1;
    double formX = 0, formY = 0, formR = 0;
    // Values the dialog was opened with.
    double shownX = 0, shownY = 0, shownR = 0;
    // frmTanenkoList.
    int16_t listAnswer = -1;
    // Counts from 1: row 1 is the arc from the first crossing to the second.
    int16_t listIndex = 1;
    QList<double> listX, listY;
    std::function<void()> duringList; // runs while the list is open
    // One entry per call in the order received, so a test can compare whole sequences. ViewScale
    // leaves no entry.
    std::vector<std::string> log;
    double scale = 2.5;

    int16_t ShowTanenkoForm(float top, float left, double& X, double& y, double& R) override
    {
        // The position is cut to whole numbers to keep the entry short: 100 and 200 give "form
        // 100,200".
        log.push_back("form " + std::to_string(int(top)) + "," + std::to_string(int(left)));
        shownX = X;
        shownY = y;
        shownR = R;
        // The values go back only with the answer -1. For another answer the caller's variables
        // stay as passed in, like a dialog that was cancelled.
        if (formAnswer == -1) {
            X = formX;
            y = formY;
            R = formR;
        }
        return formAnswer;
    }
    int16_t ShowTanenkoListForm(float, float, const QList<double>& xs, const QList<double>& ys,
                                int16_t& index) override
    {
        log.push_back("list");
        listX = xs;
        listY = ys;
        // Calling an empty std::function throws, so tests that set no callback skip it. It runs
        // before the answer is given, while the command is still waiting inside this call.
        if (duringList)
            duringList();
        if (listAnswer == -1)
            index = listIndex;
        return listAnswer;
    }
    void ClearSlipSheet() override { log.push_back("clear sheet"); }
    void SetSlipSheetRow(int row, double X, double Y, const QString& shape) override
    {
        // CStr writes 5.39 where std::to_string would write 5.390000, which keeps the expected
        // entries readable.
        log.push_back("row " + std::to_string(row) + " " + vb::CStr(X).toStdString() + " " +
                      vb::CStr(Y).toStdString() + " " + shape.toStdString());
    }
    void RedrawSection() override { log.push_back("redraw"); }
    double ViewScale() const override { return scale; }
    void SetPen(int32_t style, int32_t color, double width) override
    {
        log.push_back("pen " + std::to_string(style) + " " + std::to_string(color) + " " + vb::CStr(width).toStdString());
    }
    void SetFill(int32_t color, int32_t style) override
    {
        log.push_back("fill " + std::to_string(color) + " " + std::to_string(style));
    }
    void DrawMarker(double X, double Y, double r) override
    {
        log.push_back("marker " + vb::CStr(X).toStdString() + "," + vb::CStr(Y).toStdString() + " r" +
                      vb::CStr(r).toStdString());
    }
    void DrawPointMarker(double X, double Y) override
    {
        log.push_back("point " + vb::CStr(X).toStdString() + "," + vb::CStr(Y).toStdString());
    }
    // The position is dropped; the log tells labels apart by text and alignment.
    void DrawText(double, double, const QString& text, int32_t align) override
    {
        log.push_back("text " + text.toStdString() + " " + std::to_string(align));
    }
    void RefreshView() override { log.push_back("refresh"); }

    size_t countOf(const std::string& prefix) const
    {
        // rfind with start 0 can match only at the beginning, so this is a "starts with" test that
        // adds 0 or 1. Prefixes such as "row " end in a space to match the whole first word.
        size_t n = 0;
        for (const auto& l : log)
            n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

std::unique_ptr<Design> designWithGround(const std::vector<PointXY>& ground)
{
    auto d = std::make_unique<Design>();
    for (size_t i = 0; i < ground.size(); ++i)
        d->ZahyouXY.at(0, static_cast<int>(i)) = {ground[i].X, ground[i].Y};
    d->ZahyouCount[0] = static_cast<int16_t>(ground.size());
    // Starting from the unset value lets a test tell whether the command stored the typed circle.
    d->TanenkoParam = {vb::kUnsetDouble, vb::kUnsetDouble, vb::kUnsetDouble};
    return d;
}

// A slip surface typed before: five points with straight shape codes and one arc code.
void typeSlip(Design& d)
{
    d.ZahyouCount[1] = 5;
    for (int i = 0; i < 5; ++i)
        d.ZahyouXY.at(1, i) = {1.0 + i, 2.0 - i};
    d.SuberiKeijyou[3] = 2;
}

// Returns a copy cut to the stored count, so a surface taken before or during the command stays
// comparable after the Design has changed.
std::vector<PointXY> slipOf(const Design& d)
{
    std::vector<PointXY> v;
    for (int i = 0; i < d.ZahyouCount[1]; ++i)
        v.push_back({d.ZahyouXY.at(1, i).X, d.ZahyouXY.at(1, i).Y});
    return v;
}

// Level ground at Y 10 makes the crossings easy to work out: a circle about (10, 13) of radius 5
// is 3 above it, so the half chord is √(25 - 9) = 4 and the crossings are at X 6 and 14.
const std::vector<PointXY> kFlat{{0, 10}, {20, 10}};
// A trench down to Y 0 between X 7 and 13: a circle about (10, 10) of radius 5 meets it four
// times, at (6,13), (7,6), (13,6) and (14,13).
const std::vector<PointXY> kTrench{{0, 13}, {7, 13}, {7, 0}, {13, 0}, {13, 13}, {20, 13}};

} // namespace

TEST(CircleSlip, CrossingsOfTheCircleWithTheGround)
{
    struct Case {
        const char* what;
        std::vector<PointXY> ground;
        double X, Y, R;
        int16_t cls;
        std::vector<PointXY> crossings;
    };
    // The class is 1 for two crossings, 2 for four and 0 when no arc can be formed. A lone
    // crossing is still returned with class 0: about (20, 13) the circle would meet Y 10 at X 16
    // and 24, but the ground ends at 20. The negative radius needs its own row because squaring it
    // gives the same 25 as radius 5, yet no crossing may come back.
    const Case cases[] = {
        {"two crossings", kFlat, 10, 13, 5, 1, {{6, 10}, {14, 10}}},
        {"four crossings in ground order", kTrench, 10, 10, 5, 2, {{6, 13}, {7, 6}, {13, 6}, {14, 13}}},
        // Through a ground point: both segments report it; it is one crossing.
        {"crossing on a ground point counted once", {{0, 10}, {6, 10}, {20, 10}}, 10, 13, 5, 1, {{6, 10}, {14, 10}}},
        {"circle too small", kFlat, 10, 20, 5, 0, {}},
        {"one crossing only", kFlat, 20, 13, 5, 0, {{16, 10}}},
        {"negative radius", kFlat, 10, 13, -5, 0, {}},
    };
    for (const Case& c : cases) {
        auto d = designWithGround(c.ground);
        // The leftover point shows that the function empties the list before filling it; otherwise
        // the size check below would fail.
        std::vector<PointXY> cr{{99, 99}};
        EXPECT_EQ(GetTanenkoCross(*d, c.X, c.Y, c.R, cr), c.cls) << c.what;
        ASSERT_EQ(cr.size(), c.crossings.size()) << c.what;
        for (size_t i = 0; i < cr.size(); ++i) {
            EXPECT_NEAR(cr[i].X, c.crossings[i].X, 1e-9) << c.what;
            EXPECT_NEAR(cr[i].Y, c.crossings[i].Y, 1e-9) << c.what;
        }
    }
}

TEST(CircleSlip, ArcMiddleLiesBelowTheGround)
{
    struct Case {
        const char* what;
        double X, Y, R;
        PointXY mid;
    };
    // In the first two rows the ground cuts the circle at X 6 and 14, so both ends are the same
    // and only the side differs. The middle is the centre's Y less the radius: 13 - 5 = 8 and 7 -
    // 5 = 2. For the second row the shorter arc would peak at Y 12, above the ground.
    const Case cases[] = {
        {"centre above the ground: the shorter arc", 10, 13, 5, {10, 8}},
        {"centre below the ground: the longer arc", 10, 7, 5, {10, 2}},
        // The chord through the centre: the zero direction gives the lowest point.
        {"chord through the centre", 10, 10, 4, {10, 6}},
    };
    auto d = designWithGround(kFlat);
    for (const Case& c : cases) {
        std::vector<PointXY> cr;
        ASSERT_EQ(GetTanenkoCross(*d, c.X, c.Y, c.R, cr), 1) << c.what;
        const auto arc = TanenkoArcPoints(*d, c.X, c.Y, c.R, cr[0], cr[1]);
        EXPECT_NEAR(arc[1].X, c.mid.X, 1e-12) << c.what;
        EXPECT_NEAR(arc[1].Y, c.mid.Y, 1e-12) << c.what;
        EXPECT_TRUE(IsBelowGround(*d, arc[1])) << c.what;
    }
}

TEST(CircleSlip, IsBelowGroundCountsTheGroundAbove)
{
    auto d = designWithGround(kTrench);
    struct Case {
        PointXY p;
        bool below;
    };
    // At X 10 the ground is the trench floor at Y 0, so Y 5 is in the open and Y -1 is below it.
    // Beyond the last ground point there is no ground overhead, so the answer is false however low
    // the point is.
    const Case cases[] = {
        {{3, 12}, true},  {{3, 14}, false}, {{10, 5}, false}, // inside the trench is air
        {{10, -1}, true}, {{7, -1}, true},                    // below a ground point: counted once
        {{25, 0}, false},                                     // beyond the ground line
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBelowGround(*d, c.p), c.below) << c.p.X << "," << c.p.Y;
}

TEST(CircleSlip, TwoCrossingsWriteTheArcWithoutTheList)
{
    msg::ScriptedMessages messages;
    auto d = designWithGround(kFlat);
    typeSlip(*d);
    // The earlier circle must reach the dialog as its opening values and then be replaced by the
    // typed one.
    d->TanenkoParam = {1, 2, 3};
    FakeHost host;
    host.formX = 10;
    host.formY = 13;
    host.formR = 5.5; // crossings at 10 ± √21.25
    CmdTanenko_Click(*d, host, 100, 200);

    EXPECT_EQ(host.shownX, 1.0);
    EXPECT_EQ(host.shownR, 3.0);
    EXPECT_EQ(d->TanenkoParam, (std::array<double, 3>{10, 13, 5.5}));
    // The half chord is √(5.5² - 3²) = √21.25 = 4.6098, which gives X 5.39 and 14.61 after
    // rounding; the lowest point is 13 - 5.5 = 7.5. The values compare exactly because the stored
    // points are rounded.
    const std::vector<PointXY> want{{5.39, 10}, {10, 7.5}, {14.61, 10}};
    EXPECT_EQ(slipOf(*d), want);
    // The surface typed before had five points and a code 2 at index 3. The new one has three, so
    // the rest of the table must be reset to zero or old points and codes would remain behind it.
    for (int i = 0; i < ZahyouTable::kPoints; ++i) {
        EXPECT_EQ(d->SuberiKeijyou[static_cast<size_t>(i)], i < 3 ? 1 : 0) << i;
        if (i >= 3) {
            EXPECT_EQ(d->ZahyouXY.at(1, i), (ZahyouPoint{0, 0})) << i;
        }
    }
    // There is no "list" entry: with a single arc there is nothing to choose. The redraw comes
    // last, after the sheet holds the new rows.
    const std::vector<std::string> log{"form 100,200", "clear sheet", "row 1 5.39 10 円E", "row 2 10 7.5 円E",
                                       "row 3 14.61 10 円E", "redraw"};
    EXPECT_EQ(host.log, log);
    EXPECT_TRUE(messages.calls().empty());
}

TEST(CircleSlip, ChoiceAmongSeveralArcs)
{
    struct Case {
        int16_t row;
        std::vector<PointXY> slip;
    };
    // Row k is the arc from crossing k to crossing k + 1. For row 1 the chord middle (6.5, 9.5)
    // lies (-3.5, -0.5) from the centre; stretched to length 5 that is (-4.950, -0.707), giving
    // (5.05, 9.293) to three decimals.
    const Case cases[] = {
        {1, {{6, 13}, {5.05, 9.293}, {7, 6}}},
        {2, {{7, 6}, {10, 5}, {13, 6}}},
        {3, {{13, 6}, {14.95, 9.293}, {14, 13}}},
    };
    for (const Case& c : cases) {
        auto d = designWithGround(kTrench);
        FakeHost host;
        host.formX = 10;
        host.formY = 10;
        host.formR = 5;
        host.listIndex = c.row;
        std::vector<PointXY> preview;
        // The preview has to be copied here, since the chosen arc has replaced it by the time the
        // click returns.
        host.duringList = [&] { preview = slipOf(*d); };
        CmdTanenko_Click(*d, host, 0, 0);
        EXPECT_EQ(host.listX, (QList<double>{6, 7, 13, 14})) << c.row;
        EXPECT_EQ(host.listY, (QList<double>{13, 6, 6, 13})) << c.row;
        // While the list is open the slip surface previews the arc over all crossings.
        ASSERT_EQ(preview.size(), 3u);
        EXPECT_EQ(preview.front(), (PointXY{6, 13}));
        EXPECT_EQ(preview.back(), (PointXY{14, 13}));
        EXPECT_EQ(host.countOf("point "), 4u);
        EXPECT_EQ(host.countOf("text 円弧"), 3u);
        EXPECT_EQ(slipOf(*d), c.slip) << c.row;
        // Three rows in total mean that the sheet gets the chosen arc and not the preview.
        EXPECT_EQ(host.countOf("row "), 3u);
    }
}

TEST(CircleSlip, NothingComputedLeavesTheSlipSurface)
{
    struct Case {
        const char* what;
        int16_t formAnswer;
        double Y, R;         // the centre's Y and the radius typed
        int16_t listAnswer;
        bool paramStored;
        bool warned;
    };
    // The circle is stored as soon as the first dialog is accepted, even if no arc follows. An
    // empty radius ends quietly, while a radius of 1 at Y 30, far above the ground at 13, brings
    // the warning.
    const Case cases[] = {
        {"dialog cancelled", 0, 10, 5, -1, false, false},
        {"radius left empty", -1, 10, vb::kUnsetDouble, -1, true, false},
        {"circle too small", -1, 30, 1, -1, true, true},
        {"list cancelled", -1, 10, 5, 0, true, false},
    };
    for (const Case& c : cases) {
        msg::ScriptedMessages messages;
        auto d = designWithGround(kTrench);
        typeSlip(*d);
        const auto codesBefore = d->SuberiKeijyou;
        const auto slipBefore = slipOf(*d);
        FakeHost host;
        host.formAnswer = c.formAnswer;
        host.formX = 10;
        host.formY = c.Y;
        host.formR = c.R;
        host.listAnswer = c.listAnswer;
        CmdTanenko_Click(*d, host, 0, 0);
        // The cancelled list is the demanding case: the preview has already overwritten the slip
        // surface, so its points, their count and the shape codes must be put back.
        EXPECT_EQ(slipOf(*d), slipBefore) << c.what;
        EXPECT_EQ(d->SuberiKeijyou, codesBefore) << c.what;
        EXPECT_EQ(host.countOf("clear sheet"), 0u) << c.what;
        EXPECT_EQ(host.countOf("row "), 0u) << c.what;
        EXPECT_EQ(d->TanenkoParam[0], c.paramStored ? 10.0 : vb::kUnsetDouble) << c.what;
        EXPECT_EQ(messages.calls().size(), c.warned ? 1u : 0u) << c.what;
    }
}

TEST(CircleSlip, CircleWithoutArcIsDrawnAtViewScaleAndWarned)
{
    msg::ScriptedMessages messages;
    auto d = designWithGround(kFlat);
    FakeHost host;
    host.formX = 10;
    host.formY = 30;
    host.formR = 6;
    host.scale = 2.5;
    CmdTanenko_Click(*d, host, 0, 0);
    // The ground is 20 below the centre, out of reach of radius 6. The second marker is the circle
    // itself at view scale, 6 × 2.5 = 15. The redraw follows the refresh.
    const std::vector<std::string> log{"form 0,0",           "pen 0 255 1",  "fill 255 0", "marker 10,30 r10",
                                       "pen 0 255 12",       "fill 255 1",   "marker 10,30 r15",
                                       "refresh",            "redraw"};
    EXPECT_EQ(host.log, log);
    ASSERT_EQ(messages.calls().size(), 1u);
    const msg::Request& m = messages.calls()[0];
    EXPECT_EQ(m.text, QStringLiteral("半径が足りない(もしくは範囲を超えた)か、地表面との交点が2点見つからなかったため、\r"
                                     "すべり面が決定しませんでした。\r\r[単円弧の設定]を見直して下さい。"));
    EXPECT_EQ(m.icon(), msg::vbExclamation);
    EXPECT_EQ(m.title, msg::appTitle());
}

TEST(CircleSlip, DialogPosition)
{
    // Whole numbers of this size are exact in float, so plain equality is enough.
    EXPECT_EQ(TanenkoFormTop(1000, 300), 6100.0f);
    EXPECT_EQ(TanenkoFormLeft(500, 120), 850.0f);
}
