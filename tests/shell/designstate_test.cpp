/*
 * Pins down the starting values of the shared design state and what its reset functions write into
 * a record. The resets run on local records, so the first test's look at the globals is not
 * disturbed by the other tests here. For the condition and view records, a record is filled with
 * 77 through its visit function, reset, and then flattened through the same visit into a list of
 * doubles. A numeric field the reset leaves alone therefore still reads 77, and one added or
 * dropped changes the list's length.
 */
#include "shell/designstate.h"
#include "platform/vbnum.h"

#include <gtest/gtest.h>

TEST(DesignState, BeforeTheFirstResetEverythingIsZero)
{
    EXPECT_EQ(state::UnitSystem, 0);
    for (const rec::RecordImage* r : std::initializer_list<const rec::RecordImage*>{
             &state::AncInput, &state::DodomeAncInput, &state::HanInput, &state::HanAuxInput,
             &state::CostSettings, &state::SaveEnvInfo, &state::AncDataBackup, &state::HanDataBackup}) {
        // The raw bytes and the comparison with a fresh image are both checked; the layout's name
        // tells on failure which record it was.
        EXPECT_EQ(r->bytes(), QByteArray(r->memorySize(), '\0')) << r->layout().name().toStdString();
        EXPECT_EQ(*r, rec::RecordImage(r->layout()));
    }
    EXPECT_EQ(state::DrawRange, ViewSettingsRecord());
    EXPECT_EQ(state::SlopeProtection, ::SlopeProtection());
    EXPECT_EQ(state::FrameConditions, ::FrameConditions());
    EXPECT_EQ(state::NijiConditions, ::NijiConditions());
    EXPECT_EQ(UnitSystemCode::Gravitational, 0);
    EXPECT_EQ(UnitSystemCode::SI, 1);
}

TEST(DesignState, SlopeProtectionDefaults)
{
    ::SlopeProtection r;
    r.Use = 1;
    r.Tanka = 55;
    state::resetSlopeProtection(r);
    EXPECT_EQ(r.Use, 0);
    EXPECT_EQ(r.Name, QStringLiteral("のり枠"));
    EXPECT_EQ(r.Tanka, 0);
    EXPECT_EQ(r.DailyOutput, vb::kUnsetSingle);
}

namespace {

// Every field in declaration order as a double (texts are left out).
struct Values {
    std::vector<double> out;
    // Widening int16_t or float to double is exact, so the lists can be compared with == and need
    // no tolerance.
    void operator()(const int16_t& v) { out.push_back(v); }
    void operator()(const double& v) { out.push_back(v); }
    void operator()(const float& v) { out.push_back(v); }
    void operator()(const QString&) {}
    void operator()(const LengthRule& r) { LengthRule::visit(r, *this); }
};

template <class R> std::vector<double> valuesOf(const R& r)
{
    Values v;
    R::visit(r, v);
    return v.out;
}

// A record whose every field holds 77, so that kept fields show.
template <class R> R filled()
{
    R r;
    R::visit(r, [](auto& f) {
        using F = std::remove_cvref_t<decltype(f)>;
        // A LengthRule is no number, so the cast below cannot fill it and its members are set one
        // by one. Texts stay as constructed.
        if constexpr (std::is_same_v<F, LengthRule>) {
            f.Mode = 77;
            f.FixedValue = 77;
            f.Factor = 77;
        } else if constexpr (!std::is_same_v<F, QString>) {
            f = static_cast<F>(77);
        }
    });
    return r;
}

constexpr double K = 77; // a field the reset keeps

} // namespace

// The defaults field by field in declared order (I = 16-bit, D = double, S = single).
TEST(DesignState, ConditionRecordDefaultsInDeclaredOrder)
{
    auto frame = filled<::FrameConditions>();
    state::resetFrameConditions(frame);
    EXPECT_EQ(valuesOf(frame), (std::vector<double>{0, 0, 4.0, 0, 0, 1, 0.5, 1, 0, 0.5, 1, 0, 0.5, 1, 0, 0.5,
                                                    1, 0, 0.5, 0, 0, 0, 0, 0}));

    auto plate = filled<::PlateConditions>();
    state::resetPlateConditions(plate);
    EXPECT_EQ(valuesOf(plate),
              (std::vector<double>{2, K, 1, 1, 0, 1.0, 1, 0, 1.0, 1, 0, 0.5, 1, 0, 0.5, 0, 0}));

    auto cross = filled<::CrossConditions>();
    state::resetCrossConditions(cross);
    // This reset leaves four fields alone, each right after a 1, while the frame reset above
    // leaves none.
    EXPECT_EQ(valuesOf(cross),
              (std::vector<double>{1, 1, K, 1.0, 1, K, 1.0, 1, K, 0.5, 1, K, 0.5, 0, 0, 0, 0}));

    auto cont = filled<::ContinuousConditions>();
    state::resetContinuousConditions(cont);
    EXPECT_EQ(valuesOf(cont), (std::vector<double>{2, K, 4, 0, 0, 1, 0.5, 1, 0, 0.5, 1, 0, 0.5, 1, 0, 0.5, 1,
                                                   0, 0.5, 0}));

    auto niji = filled<::NijiConditions>();
    state::resetNijiConditions(niji);
    EXPECT_EQ(valuesOf(niji), (std::vector<double>{1, 1, 0, 0.5, 1, 0, 0.5, 0, vb::kUnsetDouble, 0, 0, 0}));
}

TEST(DesignState, ViewSettingsDefaults)
{
    auto v = filled<ViewSettingsRecord>();
    state::resetViewSettings(v);
    EXPECT_EQ(valuesOf(v), (std::vector<double>{0, 100, 0, 100, 1, 1, 10, 10, 20, 20}));
}
