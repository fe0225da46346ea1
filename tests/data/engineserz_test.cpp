// Serializers of the engines' design objects against byte images from the independent
// generator (tests/fixtures/gen_engineobj.py), which holds the same values as the builders
// below.
#include "data/engineserz.h"
#include "platform/vbfile.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

using testsupport::errorOf;
using testsupport::readFrom;
using testsupport::writeOf;

namespace {

using namespace Pavek16;

// Stands for "not set" in the real-valued fields. It has to pass through reading and writing like
// any other number, which is why it also appears inside a list below.
constexpr float kUnsetF = -1E+38f;
// The same marker for 16-bit fields. It is the lowest int16_t value, so a field that uses it
// cannot hold -32768 as a real quantity.
constexpr int16_t kUnsetI = -32768;

// Called with a file name, it gives the bytes of that image, either as the expected output of a
// writer or as the input of a reader.
const testsupport::FixtureFolder fixture("engineobj");

// ---- the values of the images ----

struct Group {
    int16_t setting;
    // Flags in their stored 16-bit form, -1 for true and 0 for false. An empty vector is a group
    // without flags.
    std::vector<int16_t> flags;
};
// The flag counts 3, 0, 4, 1 and 6 all differ, so swapping two groups or carrying a count over to
// the next group shows up. Group 2 covers the count 0.
const std::vector<Group> kCheckGroups = {
    {101, {-1, 0, -1}}, {102, {}}, {103, {0, 0, 0, -1}}, {104, {-1}}, {105, {-1, -1, 0, 0, -1, 0}}};

// Makes a new list on each call, so no two groups share one, and keeps the order of the vector:
// its element 0 becomes Item(1).
Ostrel16::FlagListPtr flagList(const std::vector<int16_t>& flags)
{
    auto l = std::make_shared<Ostrel16::FlagList>();
    for (int16_t v : flags)
        l->Add(v);
    return l;
}

// Groups are numbered from 1 and the vector from 0: group 3 takes kCheckGroups[2], which is
// setting 103 with four flags.
std::shared_ptr<Ostrel16::CheckSet> buildCheckSet()
{
    auto c = std::make_shared<Ostrel16::CheckSet>();
    c->setCheckSetting1(kCheckGroups[0].setting);
    c->setCheckSetting2(kCheckGroups[1].setting);
    c->setCheckSetting3(kCheckGroups[2].setting);
    c->setCheckSetting4(kCheckGroups[3].setting);
    c->setCheckSetting5(kCheckGroups[4].setting);
    c->setCheckFlags1(flagList(kCheckGroups[0].flags));
    c->setCheckFlags2(flagList(kCheckGroups[1].flags));
    c->setCheckFlags3(flagList(kCheckGroups[2].flags));
    c->setCheckFlags4(flagList(kCheckGroups[3].flags));
    c->setCheckFlags5(flagList(kCheckGroups[4].flags));
    return c;
}

// Fills the range in place, so the same helper serves a free-standing range and the one a section
// already owns.
void fillTekkin(TekkinRange& r, int16_t a, int16_t b, int16_t c)
{
    r.setRebarValue1(a);
    r.setRebarValue2(b);
    r.setRebarValue3(c);
}

void fillStirrup(StirrupRange& r, int16_t a, int16_t b, int16_t c, int16_t d, int16_t e)
{
    r.setStirrupValue1(a);
    r.setStirrupValue2(b);
    r.setStirrupValue3(c);
    r.setStirrupValue4(d);
    r.setStirrupValue5(e);
}

// The name c is taken by the object, so the third number is called d; it goes to CommonValue3.
void fillCommon(DanmenCommon& c, float a, float b, float d)
{
    c.setCommonValue1(a);
    c.setCommonValue2(b);
    c.setCommonValue3(d);
}

// SectionReadsItsOwnRangesInPlace repeats most of these numbers as literals, so a change here has
// to be made there and in danmen.bin as well. The value -70000 does not fit in 16 bits and exposes
// a field stored too narrow.
DanmenPtr buildDanmenOne()
{
    auto d = std::make_shared<Danmen>();
    d->setExamined(-1);
    d->setSectionValue1(1000);
    d->setSectionValue2(2000);
    d->setSectionValue3(-70000);
    d->setSectionReal1(0.375f);
    d->setSectionReal2(1.5f);
    fillTekkin(*d->TekkinRange(), 2, 13, 22);
    fillStirrup(*d->StirrupRange(), -1, 3, 4, 150, 250);
    return d;
}

// Section s of frame f of the site-frame images (both 1-based).
DanmenPtr frameSection(int f, int s)
{
    // Every value is derived from f and s, so a section read into the wrong place is recognisable.
    // For f = 2 and s = 3 the section values are 203, -203 and 200003, the reals 2.75 and 23, the
    // rebar values 2, 3, 5 and the stirrup values 0, 2, 3, 102, 203.
    auto d = std::make_shared<Danmen>();
    // Odd sections are examined and even ones are not, so both stored forms of the flag occur as
    // soon as a frame has two sections.
    d->setExamined(s % 2 == 1 ? -1 : 0);
    d->setSectionValue1(100 * f + s);
    d->setSectionValue2(-(100 * f + s));
    d->setSectionValue3(100000 * f + s);
    d->setSectionReal1(static_cast<float>(f + s / 4.0));
    d->setSectionReal2(static_cast<float>(f * 10 + s));
    fillTekkin(*d->TekkinRange(), int16_t(f), int16_t(s), int16_t(f + s));
    fillStirrup(*d->StirrupRange(), s == 1 ? -1 : 0, int16_t(f), int16_t(s), int16_t(100 + f),
                int16_t(200 + s));
    return d;
}

// Repeats the formulas of frameSection, and the two must change together. The reals are compared
// exactly, which holds because both sides round the same expression to float once.
void expectSection(const Danmen& d, int f, int s)
{
    SCOPED_TRACE(testing::Message() << "frame " << f << " section " << s);
    EXPECT_EQ(d.Examined(), s % 2 == 1 ? -1 : 0);
    EXPECT_EQ(d.SectionValue1(), 100 * f + s);
    EXPECT_EQ(d.SectionValue2(), -(100 * f + s));
    EXPECT_EQ(d.SectionValue3(), 100000 * f + s);
    EXPECT_EQ(d.SectionReal1(), static_cast<float>(f + s / 4.0));
    EXPECT_EQ(d.SectionReal2(), static_cast<float>(f * 10 + s));
    EXPECT_EQ(d.TekkinRange()->RebarValue1(), f);
    EXPECT_EQ(d.TekkinRange()->RebarValue2(), s);
    EXPECT_EQ(d.TekkinRange()->RebarValue3(), f + s);
    EXPECT_EQ(d.StirrupRange()->StirrupValue1(), s == 1 ? -1 : 0);
    EXPECT_EQ(d.StirrupRange()->StirrupValue2(), f);
    EXPECT_EQ(d.StirrupRange()->StirrupValue3(), s);
    EXPECT_EQ(d.StirrupRange()->StirrupValue4(), 100 + f);
    EXPECT_EQ(d.StirrupRange()->StirrupValue5(), 200 + s);
}

// Expects a frame whose section list is still empty, because the sections are appended. Frame 2
// gets the list setting 12 and the common values 2.5, 2.25 and 40.
void fillFrame(GenbaFrame& g, int f, int sections)
{
    g.DanmenList()->setSectionListSetting(int16_t(10 + f));
    for (int s = 1; s <= sections; ++s)
        g.DanmenList()->Add(frameSection(f, s));
    fillCommon(*g.DanmenCommon(), f + 0.5f, f + 0.25f, 40.0f);
}

void expectFrame(const GenbaFrame& g, int f, int sections)
{
    EXPECT_EQ(g.DanmenList()->SectionListSetting(), 10 + f);
    // A wrong count has to stop here, or the loop would ask for items past the end. ASSERT_EQ
    // leaves only this helper: the common values go unchecked, but the calling test carries on.
    ASSERT_EQ(g.DanmenList()->Count(), sections);
    for (int s = 1; s <= sections; ++s)
        expectSection(*g.DanmenList()->Item(s), f, s);
    EXPECT_EQ(g.DanmenCommon()->CommonValue1(), f + 0.5f);
    EXPECT_EQ(g.DanmenCommon()->CommonValue2(), f + 0.25f);
    EXPECT_EQ(g.DanmenCommon()->CommonValue3(), 40.0f);
}

// Takes one number per frame, the count of its sections; a 0 gives a frame with an empty section
// list.
std::shared_ptr<GenbaFrameList> buildFrameList(std::initializer_list<int> counts)
{
    auto l = std::make_shared<GenbaFrameList>();
    int f = 0;
    for (int n : counts) {
        auto g = std::make_shared<GenbaFrame>();
        // The frame number is raised before use, so the first frame is 1, as frameSection and
        // expectFrame require.
        fillFrame(*g, ++f, n);
        l->Add(g);
    }
    return l;
}

// Frames 1, 3 and 5 have 2, 1 and 3 sections, while 2 and 4 have none, so an empty frame is
// followed by a filled one twice. The array behind this list lives as long as the namespace-scope
// object, so the tests can iterate over it at any time.
const std::initializer_list<int> kFrameSections = {2, 0, 1, 0, 3};

void fillGamma(GammaKeisuu& g)
{
    // Gamma1 to Gamma5 have two entries each and Gamma6 has five, all counted from 1. The whole
    // part names the array and the tenth the entry: Gamma3(2) is 3.2 and Gamma6(5) is 6.5.
    for (int i = 1; i <= 2; ++i) {
        g.setGamma1(i, static_cast<float>(1 + i / 10.0));
        g.setGamma2(i, static_cast<float>(2 + i / 10.0));
        g.setGamma3(i, static_cast<float>(3 + i / 10.0));
        g.setGamma4(i, static_cast<float>(4 + i / 10.0));
        g.setGamma5(i, static_cast<float>(5 + i / 10.0));
    }
    for (int i = 1; i <= 5; ++i)
        g.setGamma6(i, static_cast<float>(6 + i / 10.0));
}

// Tenths such as 1.1 have no exact binary form. The comparison can still be exact because each
// expected value is computed in double and cast to float just as in fillGamma.
void expectGamma(const GammaKeisuu& g)
{
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(g.Gamma1(i), static_cast<float>(1 + i / 10.0));
        EXPECT_EQ(g.Gamma2(i), static_cast<float>(2 + i / 10.0));
        EXPECT_EQ(g.Gamma3(i), static_cast<float>(3 + i / 10.0));
        EXPECT_EQ(g.Gamma4(i), static_cast<float>(4 + i / 10.0));
        EXPECT_EQ(g.Gamma5(i), static_cast<float>(5 + i / 10.0));
    }
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(g.Gamma6(i), static_cast<float>(6 + i / 10.0));
}

// Both texts consist of characters outside ASCII and Latin-1, so a conversion that narrows them
// loses content and fails the comparison of bytes or values.
const QString kText1 = QStringLiteral("普通コンクリート");
const QString kText2 = QStringLiteral("ＳＤ３４５");

std::shared_ptr<SeinouKeisuu> buildSeinou()
{
    auto s = std::make_shared<SeinouKeisuu>();
    s->setDesignStrength(24.0f);
    s->setYoungModulus(25000.0f);
    s->setSeinouText1(kText1);
    s->setRebarYieldStrength(345.0f);
    s->setRebarYoungModulus(200000.0f);
    s->setSeinouText2(kText2);
    s->setStirrupYieldStrength(295.0f);
    s->setSurfaceShapeFactor(1.0f);
    s->setQualityFactor(0.75f);
    s->setShrinkageValue(150.0f);
    s->setCrackWidthFactorType(3);
    s->setCrackWidthFactorValue(0.005f);
    s->setShearRebarStressLimit(120.0f);
    // The factors are written into the object that the new SeinouKeisuu already owns; no separate
    // one is assigned.
    fillGamma(*s->GammaKeisuu());
    return s;
}

// Holds the same literals as buildSeinou. It serves the single image and also the last part of the
// section block, so both images must carry these values.
void expectSeinou(const SeinouKeisuu& s)
{
    EXPECT_EQ(s.DesignStrength(), 24.0f);
    EXPECT_EQ(s.YoungModulus(), 25000.0f);
    EXPECT_EQ(s.SeinouText1(), kText1);
    EXPECT_EQ(s.RebarYieldStrength(), 345.0f);
    EXPECT_EQ(s.RebarYoungModulus(), 200000.0f);
    EXPECT_EQ(s.SeinouText2(), kText2);
    EXPECT_EQ(s.StirrupYieldStrength(), 295.0f);
    EXPECT_EQ(s.SurfaceShapeFactor(), 1.0f);
    EXPECT_EQ(s.QualityFactor(), 0.75f);
    EXPECT_EQ(s.ShrinkageValue(), 150.0f);
    EXPECT_EQ(s.CrackWidthFactorType(), 3);
    EXPECT_EQ(s.CrackWidthFactorValue(), 0.005f);
    EXPECT_EQ(s.ShearRebarStressLimit(), 120.0f);
    expectGamma(*s.GammaKeisuu());
}

const std::vector<int32_t> kList1 = {10, 20, 30, 40, 50};
// 100000 and 2147483647 need 32 bits, and -1 and 0 must remain ordinary entries instead of ending
// the list.
const std::vector<int32_t> kList2 = {100000, -1, 0, 7, 2147483647};
// The unset marker stands fourth, so a reader that took it for the end of the list would lose
// 3.75.
const std::vector<float> kList3 = {0.5f, 1.25f, 2.0f, kUnsetF, 3.75f};

template <class T>
void refill(ValueList<T>& l, const std::vector<T>& values)
{
    // A new Uragome already has entries in its lists, so without Clear the values would be
    // appended after those. The type T is taken from the list argument alone, which lets callers
    // pass a braced list, even an empty one.
    l.Clear();
    for (T v : values)
        l.Add(v);
}

// Copies the list into a vector so that a whole list can be compared at once. Item counts from 1,
// hence the loop bounds.
template <class T>
std::vector<T> entries(const ValueList<T>& l)
{
    std::vector<T> v;
    for (int i = 1; i <= l.Count(); ++i)
        v.push_back(l.Item(i));
    return v;
}

std::shared_ptr<Uragome> buildUragome()
{
    auto u = std::make_shared<Uragome>();
    u->setUseBackfill(-1);
    u->setBackfillThicknessDirect(0);
    u->setBackfillThicknessClass(3);
    u->setBackfillThickness(25);
    refill(*u->BackfillList1(), kList1);
    refill(*u->BackfillList2(), kList2);
    refill(*u->BackfillList3(), kList3);
    u->setBackfillValue5(12);
    u->setBackfillValue6(-1);
    u->setBackfillValue7(1);
    u->setBackfillValue8(150);
    return u;
}

// Leaves the three lists out, because the version 12 image shares these eight scalars but not the
// third list.
void expectUragomeScalars(const Uragome& u)
{
    EXPECT_EQ(u.UseBackfill(), -1);
    EXPECT_EQ(u.BackfillThicknessDirect(), 0);
    EXPECT_EQ(u.BackfillThicknessClass(), 3);
    EXPECT_EQ(u.BackfillThickness(), 25);
    EXPECT_EQ(u.BackfillValue5(), 12);
    EXPECT_EQ(u.BackfillValue6(), -1);
    EXPECT_EQ(u.BackfillValue7(), 1);
    EXPECT_EQ(u.BackfillValue8(), 150);
}

std::shared_ptr<Uragome> buildUragomeCounts()
{
    auto u = std::make_shared<Uragome>();
    u->setUseBackfill(0);
    u->setBackfillThicknessDirect(1);
    u->setBackfillThicknessClass(kUnsetI);
    u->setBackfillThickness(40);
    // The lists have 0, 2 and 7 entries in place of five each, so the image matches only if each
    // count is taken from its own list. Eight 2-byte scalars, three 2-byte counts and 9 entries of
    // 4 bytes make 58 bytes.
    refill(*u->BackfillList1(), {});
    refill(*u->BackfillList2(), {5, 6});
    refill(*u->BackfillList3(), {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f});
    u->setBackfillValue5(0);
    u->setBackfillValue6(0);
    u->setBackfillValue7(0);
    u->setBackfillValue8(0);
    return u;
}

// ---- one image per case: writer, reader, round trip, truncation ----

struct ImageCase {
    const char* file;
    float docver;
    std::function<QByteArray()> write;             // the builder's object written
    std::function<qint64(const QByteArray&)> read; // read into a new object; position after
    std::function<QByteArray(const QByteArray&)> rewrite; // read into a new object, written
};

// Serz and Obj are named by the caller. The lambdas outlive this call, so they capture build and
// docver by value. The version matters to the two readers only; the writer is not given it.
template <class Serz, class Obj>
ImageCase makeCase(const char* file, std::function<std::shared_ptr<Obj>()> build, float docver = 0.0f)
{
    ImageCase c;
    c.file = file;
    c.docver = docver;
    // Builds a new object for each write, so one test cannot alter what another one writes. The
    // temporary pointer keeps the object alive until writeOf has returned.
    c.write = [build] { return writeOf<Serz>(*build()); };
    c.read = [docver](const QByteArray& b) {
        auto o = std::make_shared<Obj>();
        return readFrom<Serz>(b, *o, docver);
    };
    // Starts from a default object and not from the builder's, so a value the reader skipped would
    // be written back with its default and differ from the image wherever the image holds
    // something else.
    c.rewrite = [docver](const QByteArray& b) {
        auto o = std::make_shared<Obj>();
        readFrom<Serz>(b, *o, docver);
        return writeOf<Serz>(*o);
    };
    return c;
}

// The three tests that follow run over this whole table, so one new row puts an image through
// writing, reading, rewriting and every truncation. A version is given just for the Uragome rows,
// whose reader depends on it; 13 is the lowest that includes the third list.
std::vector<ImageCase> imageCases()
{
    return {
        makeCase<CDataCheckSerz, Ostrel16::CheckSet>("checkset.bin", buildCheckSet),
        makeCase<CDataCheckSerz, Ostrel16::CheckSet>(
            "checkset_all_empty.bin", [] { return std::make_shared<Ostrel16::CheckSet>(); }),
        makeCase<SerzDataDanmenCommon, DanmenCommon>("danmencommon.bin", [] {
            auto c = std::make_shared<DanmenCommon>();
            fillCommon(*c, 50.5f, 40.25f, kUnsetF);
            return c;
        }),
        makeCase<SerzDataTekkinRange, TekkinRange>("tekkinrange.bin", [] {
            auto r = std::make_shared<TekkinRange>();
            fillTekkin(*r, 1, 6, kUnsetI);
            return r;
        }),
        makeCase<SerzDataStirrupRange, StirrupRange>("stirruprange.bin", [] {
            auto r = std::make_shared<StirrupRange>();
            fillStirrup(*r, -1, 2, 2, 100, 300);
            return r;
        }),
        makeCase<SerzDataDanmen, Danmen>("danmen.bin", buildDanmenOne),
        makeCase<SerzDataDanmenList, DanmenList>("danmenlist.bin", [] {
            auto l = std::make_shared<DanmenList>();
            l->setSectionListSetting(7);
            for (int s = 1; s <= 3; ++s)
                l->Add(frameSection(1, s));
            return l;
        }),
        makeCase<SerzDataDanmenList, DanmenList>("danmenlist_empty.bin", [] {
            auto l = std::make_shared<DanmenList>();
            l->setSectionListSetting(9);
            return l;
        }),
        makeCase<SerzDataGenbaFrame, GenbaFrame>("genbaframe.bin", [] {
            auto g = std::make_shared<GenbaFrame>();
            fillFrame(*g, 2, 2);
            return g;
        }),
        makeCase<SerzDataGenbaFrameList, GenbaFrameList>("genbaframelist.bin",
                                                         [] { return buildFrameList(kFrameSections); }),
        makeCase<SerzDataGenbaFrameList, GenbaFrameList>(
            "genbaframelist_empty.bin", [] { return std::make_shared<GenbaFrameList>(); }),
        makeCase<SerzDataGammaKeisuu, GammaKeisuu>("gammakeisuu.bin", [] {
            auto g = std::make_shared<GammaKeisuu>();
            fillGamma(*g);
            return g;
        }),
        makeCase<SerzDataSeinouKeisuu, SeinouKeisuu>("seinoukeisuu.bin", buildSeinou),
        // A new object holds the unset value in every field and empty texts.
        makeCase<SerzDataSeinouKeisuu, SeinouKeisuu>(
            "seinoukeisuu_unset.bin", [] { return std::make_shared<SeinouKeisuu>(); }),
        makeCase<SerzDataUragome, Uragome>("uragome.bin", buildUragome, 16.0f),
        makeCase<SerzDataUragome, Uragome>("uragome_counts.bin", buildUragomeCounts, 13.0f),
    };
}

TEST(EngineSerz, WriterBytesEqualTheImages)
{
    for (const ImageCase& c : imageCases()) {
        SCOPED_TRACE(c.file);
        // Compared as spaced hex text so that a failure shows the differing bytes in readable
        // form.
        EXPECT_EQ(c.write().toHex(' '), fixture(c.file).toHex(' '));
    }
}

TEST(EngineSerz, ReaderConsumesTheWholeImageAndWritesItBackUnchanged)
{
    for (const ImageCase& c : imageCases()) {
        SCOPED_TRACE(c.file);
        const QByteArray image = fixture(c.file);
        // The end position is checked apart from the values: a reader that stopped early could
        // otherwise pass unnoticed if the bytes it left over matched the defaults.
        EXPECT_EQ(c.read(image), image.size());
        EXPECT_EQ(c.rewrite(image).toHex(' '), image.toHex(' '));
    }
}

TEST(EngineSerz, EveryTruncationRaises62)
{
    for (const ImageCase& c : imageCases()) {
        const QByteArray image = fixture(c.file);
        // Runs from the empty file up to one byte short of the image; the full length is left out
        // because it must succeed. A 322-byte image gives the cuts 0 to 321, which fall between
        // fields as well as inside them.
        for (qsizetype len = 0; len < image.size(); ++len) {
            SCOPED_TRACE(testing::Message() << c.file << " cut to " << len);
            EXPECT_EQ(errorOf([&] { c.read(image.left(len)); }), vb::ErrInputPastEnd);
        }
    }
}

// ---- reader values ----

TEST(EngineSerz, CheckSettingsReadIntoNewFlagLists)
{
    auto c = std::make_shared<Ostrel16::CheckSet>();
    c->setCheckFlags2(flagList({-1, -1})); // group 2 is empty in the image
    // Holding the old list keeps it alive after the set lets go of it. Its address cannot be
    // reused, so the later inequality really proves that a new list was made.
    const Ostrel16::FlagListPtr old2 = c->CheckFlags2();
    readFrom<CDataCheckSerz>(fixture("checkset.bin"), *c);

    // The settings have separate getters, so they are gathered in an array that the loop can index
    // by group.
    const int16_t settings[] = {c->CheckSetting1(), c->CheckSetting2(), c->CheckSetting3(),
                                c->CheckSetting4(), c->CheckSetting5()};
    for (int g = 1; g <= 5; ++g) {
        SCOPED_TRACE(g);
        const Group& want = kCheckGroups[size_t(g - 1)];
        EXPECT_EQ(settings[g - 1], want.setting);
        const Ostrel16::FlagList& flags = *c->GroupFlags(g);
        ASSERT_EQ(flags.Count(), static_cast<int16_t>(want.flags.size()));
        for (int i = 1; i <= flags.Count(); ++i)
            EXPECT_EQ(flags.Item(i), want.flags[size_t(i - 1)]);
    }
    // A group without flags gets a new, empty list; the old one is left as it was.
    EXPECT_NE(c->CheckFlags2(), old2);
    EXPECT_EQ(c->CheckFlags2()->Count(), 0);
    EXPECT_EQ(old2->Count(), 2);
}

// A stored 1 or 2 counts as true and is normalised to -1 when read, so writing such an image back
// does not reproduce it byte for byte.
TEST(EngineSerz, CheckFlagsStoredAsAnyNonzeroAreTrueAndWrittenAsMinusOne)
{
    Ostrel16::CheckSet c;
    readFrom<CDataCheckSerz>(fixture("checkset_loose.bin"), c);
    ASSERT_EQ(c.CheckFlags1()->Count(), 3);
    EXPECT_EQ(c.CheckFlags1()->Item(1), -1);
    EXPECT_EQ(c.CheckFlags1()->Item(2), 0);
    EXPECT_EQ(c.CheckFlags1()->Item(3), -1);

    // The first group starts with a 2-byte setting and a 4-byte count, so its flags lie at offsets
    // 6, 8 and 10. The first and third become FF FF, which is -1; the second is 0 already, and the
    // rest of the image must come back as it was.
    QByteArray canonical = fixture("checkset_loose.bin");
    canonical[6] = char(0xFF); // first flag 1 → -1
    canonical[7] = char(0xFF);
    canonical[10] = char(0xFF); // third flag 2 → -1
    canonical[11] = char(0xFF);
    EXPECT_EQ(writeOf<CDataCheckSerz>(c).toHex(' '), canonical.toHex(' '));
}

TEST(EngineSerz, SectionReadsItsOwnRangesInPlace)
{
    Danmen d;
    // Both pointers are taken before the read and compared afterwards. Unlike the flag lists of a
    // CheckSet, the ranges of a section are filled and not replaced, so a holder of the pointer
    // sees the new values.
    const TekkinRangePtr rebar = d.TekkinRange();
    const StirrupRangePtr stirrup = d.StirrupRange();
    readFrom<SerzDataDanmen>(fixture("danmen.bin"), d);
    EXPECT_EQ(d.Examined(), -1);
    EXPECT_EQ(d.SectionValue1(), 1000);
    EXPECT_EQ(d.SectionValue2(), 2000);
    EXPECT_EQ(d.SectionValue3(), -70000);
    EXPECT_EQ(d.SectionReal1(), 0.375f);
    EXPECT_EQ(d.SectionReal2(), 1.5f);
    EXPECT_EQ(d.TekkinRange(), rebar);
    EXPECT_EQ(d.StirrupRange(), stirrup);
    EXPECT_EQ(rebar->RebarValue1(), 2);
    EXPECT_EQ(rebar->RebarValue2(), 13);
    EXPECT_EQ(rebar->RebarValue3(), 22);
    EXPECT_EQ(stirrup->StirrupValue1(), -1);
    EXPECT_EQ(stirrup->StirrupValue5(), 250);
}

TEST(EngineSerz, FrameListReadReplacesEveryFrameWithNewObjects)
{
    // Starts with two frames of four sections, which matches the image in neither frame count nor
    // section counts. A reader that appended to or reused old frames would therefore be noticed.
    auto list = buildFrameList({4, 4});
    // These two pointers keep the dropped objects alive, so a new frame or section cannot turn up
    // at the same address and make the inequality checks below meaningless.
    const GenbaFramePtr oldFrame = list->Item(1);
    const DanmenPtr oldSection = oldFrame->DanmenList()->Item(1);

    // The 322 bytes are the 4-byte frame count, five frames with 18 bytes each (list setting 2,
    // section count 4, common values 12) and six sections with 38 bytes each: 4 + 90 + 228.
    EXPECT_EQ(readFrom<SerzDataGenbaFrameList>(fixture("genbaframelist.bin"), *list), 322);
    ASSERT_EQ(list->Count(), 5);
    int f = 0;
    for (int n : kFrameSections) {
        ++f;
        SCOPED_TRACE(f);
        expectFrame(*list->Item(f), f, n);
    }
    EXPECT_NE(list->Item(1), oldFrame);
    EXPECT_NE(list->Item(1)->DanmenList()->Item(1), oldSection);
    EXPECT_EQ(oldFrame->DanmenList()->Count(), 4); // the dropped frame itself is untouched
}

TEST(EngineSerz, EmptySectionListImageClearsTheList)
{
    // Begins with two sections, because with an empty list a reader that forgot to clear it would
    // pass too.
    DanmenList l;
    l.Add(frameSection(1, 1));
    l.Add(frameSection(1, 2));
    readFrom<SerzDataDanmenList>(fixture("danmenlist_empty.bin"), l);
    EXPECT_EQ(l.SectionListSetting(), 9);
    EXPECT_EQ(l.Count(), 0);
}

TEST(EngineSerz, PerformanceValuesWithTextsAndSafetyFactors)
{
    SeinouKeisuu s;
    // Taken before the read to show that the safety factors are read into the same object.
    const GammaKeisuuPtr gamma = s.GammaKeisuu();
    readFrom<SerzDataSeinouKeisuu>(fixture("seinoukeisuu.bin"), s);
    expectSeinou(s);
    EXPECT_EQ(s.GammaKeisuu(), gamma);

    // Sentinels and empty texts pass through unchanged; an empty text is the count 0.
    auto filled = buildSeinou();
    // Reading over a filled object shows that unset values and empty texts overwrite what was
    // there and are not skipped as missing.
    readFrom<SerzDataSeinouKeisuu>(fixture("seinoukeisuu_unset.bin"), *filled);
    EXPECT_EQ(filled->SeinouText1(), QString());
    EXPECT_EQ(filled->SeinouText2(), QString());
    EXPECT_EQ(filled->DesignStrength(), kUnsetF);
    EXPECT_EQ(filled->CrackWidthFactorType(), kUnsetI);
    EXPECT_EQ(filled->GammaKeisuu()->Gamma6(5), kUnsetF);
    const QByteArray unset = fixture("seinoukeisuu_unset.bin");
    // The text count follows two 4-byte reals, hence offset 8, and is itself 2 bytes long.
    EXPECT_EQ(unset.mid(8, 2), QByteArray(2, '\0')); // first text: count 0, no bytes
}

TEST(EngineSerz, BackfillListsAreRefilledInPlace)
{
    Uragome u;
    // The lists start with 7, 1 and 0 entries, so refilling to five has to shorten one, lengthen
    // another and fill an empty one.
    refill(*u.BackfillList1(), {9, 9, 9, 9, 9, 9, 9});
    refill(*u.BackfillList2(), {8});
    refill(*u.BackfillList3(), {});
    const auto l1 = u.BackfillList1();
    const auto l2 = u.BackfillList2();
    const auto l3 = u.BackfillList3();

    // Eight 2-byte scalars, three 2-byte counts and three lists of five 4-byte entries give 16 + 6
    // + 60 = 82 bytes.
    EXPECT_EQ(readFrom<SerzDataUragome>(fixture("uragome.bin"), u, 16.0f), 82);
    expectUragomeScalars(u);
    EXPECT_EQ(u.BackfillList1(), l1);
    EXPECT_EQ(u.BackfillList2(), l2);
    EXPECT_EQ(u.BackfillList3(), l3);
    EXPECT_EQ(entries(*l1), kList1);
    EXPECT_EQ(entries(*l2), kList2);
    EXPECT_EQ(entries(*l3), kList3);
}

TEST(EngineSerz, BackfillOfVersion12HasNoThirdList)
{
    const QByteArray v12 = fixture("uragome_v12.bin");
    Uragome u;
    // Values that occur in no image, so the check below can tell a list that was left alone from
    // one that was cleared or read.
    refill(*u.BackfillList3(), {7.5f, 8.5f});
    EXPECT_EQ(readFrom<SerzDataUragome>(v12, u, 12.0f), v12.size());
    expectUragomeScalars(u);
    EXPECT_EQ(entries(*u.BackfillList1()), kList1);
    EXPECT_EQ(entries(*u.BackfillList2()), kList2);
    EXPECT_EQ(entries(*u.BackfillList3()), (std::vector<float>{7.5f, 8.5f})); // kept

    // The writer always writes the third list.
    refill(*u.BackfillList3(), kList3);
    EXPECT_EQ(writeOf<SerzDataUragome>(u).toHex(' '), fixture("uragome.bin").toHex(' '));

    // The gate is "13 or more": version 13 reads the third list.
    Uragome w;
    EXPECT_EQ(readFrom<SerzDataUragome>(fixture("uragome.bin"), w, 13.0f), 82);
    EXPECT_EQ(entries(*w.BackfillList3()), kList3);
}

// The five serializers share one file number, and each starts where the one before it stopped.
// Their order is therefore part of the format: exchanging two calls would read one object's bytes
// as another's.
TEST(EngineSerz, SectionBlockReadsInTheProjectFileOrder)
{
    const QByteArray image = fixture("hansection.bin");
    DanmenCommon common;
    TekkinRange rebar;
    StirrupRange stirrup;
    GenbaFrameList frames;
    SeinouKeisuu seinou;
    {
        vb::ScopedFile mem{image};
        const int16_t fnum = mem.number();
        // The third argument selects the direction: -1 reads from the file into the object, and
        // the 0 used further down writes the object out.
        SerzDataDanmenCommon().Serialize(common, fnum, -1, 0.0f);
        SerzDataTekkinRange().Serialize(rebar, fnum, -1, 0.0f);
        SerzDataStirrupRange().Serialize(stirrup, fnum, -1, 0.0f);
        SerzDataGenbaFrameList().Serialize(frames, fnum, -1, 0.0f);
        SerzDataSeinouKeisuu().Serialize(seinou, fnum, -1, 0.0f);
        // Checked while the file is still open; the inner block ends its lifetime before the
        // values are compared.
        EXPECT_EQ(mem.file().pos(), image.size());
    }
    EXPECT_EQ(common.CommonValue1(), 50.0f);
    EXPECT_EQ(common.CommonValue3(), 40.0f);
    EXPECT_EQ(rebar.RebarValue2(), 11);
    EXPECT_EQ(rebar.RebarValue3(), kUnsetI);
    EXPECT_EQ(stirrup.StirrupValue4(), 100);
    ASSERT_EQ(frames.Count(), 2);
    expectFrame(*frames.Item(1), 1, 1);
    expectFrame(*frames.Item(2), 2, 2);
    expectSeinou(seinou);

    // Starts from an empty file and repeats the same order of calls, so the result can be compared
    // with the input image as a whole.
    vb::ScopedFile out{QByteArray()};
    const int16_t fnum = out.number();
    SerzDataDanmenCommon().Serialize(common, fnum, 0, 0.0f);
    SerzDataTekkinRange().Serialize(rebar, fnum, 0, 0.0f);
    SerzDataStirrupRange().Serialize(stirrup, fnum, 0, 0.0f);
    SerzDataGenbaFrameList().Serialize(frames, fnum, 0, 0.0f);
    SerzDataSeinouKeisuu().Serialize(seinou, fnum, 0, 0.0f);
    EXPECT_EQ(out.file().bytes().toHex(' '), image.toHex(' '));
}

// ---- damaged counts ----

TEST(EngineSerz, CountBeyond32767OverflowsBeforeAnyItemIsRead)
{
    {
        DanmenList l;
        l.Add(frameSection(1, 1));
        vb::ScopedFile mem{fixture("danmenlist_count_overflow.bin")};
        EXPECT_EQ(errorOf([&] { SerzDataDanmenList().Serialize(l, mem.number(), -1, 0.0f); }),
                  vb::ErrOverflow);
        // The 2-byte setting and the 4-byte count make 6 bytes. A larger position would mean that
        // a section had been started before the error was raised.
        EXPECT_EQ(mem.file().pos(), 6); // setting and count only
        EXPECT_EQ(l.SectionListSetting(), 1);
        EXPECT_EQ(l.Count(), 0); // cleared before the counter overflowed
    }
    {
        auto frames = buildFrameList({1});
        vb::ScopedFile mem{fixture("genbaframelist_count_overflow.bin")};
        EXPECT_EQ(errorOf([&] { SerzDataGenbaFrameList().Serialize(*frames, mem.number(), -1, 0.0f); }),
                  vb::ErrOverflow);
        // A frame list has no setting in front, so the position is just the 4-byte count.
        EXPECT_EQ(mem.file().pos(), 4);
        EXPECT_EQ(frames->Count(), 0);
    }
    {
        Ostrel16::CheckSet c;
        const Ostrel16::FlagListPtr old = c.CheckFlags1();
        vb::ScopedFile mem{fixture("checkset_count_overflow.bin")};
        EXPECT_EQ(errorOf([&] { CDataCheckSerz().Serialize(c, mem.number(), -1, 0.0f); }),
                  vb::ErrOverflow);
        EXPECT_EQ(mem.file().pos(), 6);
        EXPECT_EQ(c.CheckSetting1(), 1);
        // The setting of group 1 has already been stored, but the group still holds its old list.
        // An error here leaves the set partly updated, not restored.
        EXPECT_EQ(c.CheckFlags1(), old);
    }
}

// In contrast to the overflow case, which leaves a section or frame list empty, a count that is
// too large for the file or negative is rejected before the list is touched.
TEST(EngineSerz, CountTheFileCannotHoldRaises62AndKeepsTheList)
{
    struct Case {
        const char* file;
        std::function<void(int16_t)> read;
        std::function<int()> count; // items of the target afterwards
        int held;                   // items it held before
        qint64 pos;                 // position after the error: right after the count
    };
    // These objects are shared by several rows and captured by reference, so they must outlive the
    // table. Each row relies on the one before having left the list as it was; sections, for
    // example, must still hold one item in all three of its rows.
    auto sections = std::make_shared<DanmenList>();
    sections->Add(frameSection(1, 1));
    auto frames = buildFrameList({1, 1});
    auto checks = std::make_shared<Ostrel16::CheckSet>();
    checks->setCheckFlags1(flagList({0}));
    // Not filled by the test: a new Uragome starts with kEntriesInUse entries in its first list,
    // and that is the number expected afterwards.
    auto backfill = std::make_shared<Uragome>();

    // The positions follow from the layouts: 2 + 4 = 6 for a setting and a count, 4 for a frame
    // count alone, and 10 for four 2-byte fields and a 2-byte count in a Uragome.
    const std::vector<Case> cases = {
        {"danmenlist_count_damaged.bin",
         [&](int16_t n) { SerzDataDanmenList().Serialize(*sections, n, -1, 0.0f); },
         [&] { return int(sections->Count()); }, 1, 6},
        {"danmenlist_count_negative.bin",
         [&](int16_t n) { SerzDataDanmenList().Serialize(*sections, n, -1, 0.0f); },
         [&] { return int(sections->Count()); }, 1, 6},
        {"danmenlist_count_wrapping.bin",
         [&](int16_t n) { SerzDataDanmenList().Serialize(*sections, n, -1, 0.0f); },
         [&] { return int(sections->Count()); }, 1, 6},
        {"genbaframelist_count_damaged.bin",
         [&](int16_t n) { SerzDataGenbaFrameList().Serialize(*frames, n, -1, 0.0f); },
         [&] { return int(frames->Count()); }, 2, 4},
        {"checkset_count_damaged.bin",
         [&](int16_t n) { CDataCheckSerz().Serialize(*checks, n, -1, 0.0f); },
         [&] { return int(checks->CheckFlags1()->Count()); }, 1, 6},
        {"checkset_count_wrapping.bin",
         [&](int16_t n) { CDataCheckSerz().Serialize(*checks, n, -1, 0.0f); },
         [&] { return int(checks->CheckFlags1()->Count()); }, 1, 6},
        {"uragome_count_damaged.bin",
         [&](int16_t n) { SerzDataUragome().Serialize(*backfill, n, -1, 16.0f); },
         [&] { return int(backfill->BackfillList1()->Count()); }, Uragome::kEntriesInUse, 10},
        {"uragome_count_negative.bin",
         [&](int16_t n) { SerzDataUragome().Serialize(*backfill, n, -1, 16.0f); },
         [&] { return int(backfill->BackfillList1()->Count()); }, Uragome::kEntriesInUse, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        vb::ScopedFile mem{fixture(c.file)};
        // The error alone would not tell an early check from a read that ran off the end; the
        // position on the next line does, as no item byte may have been consumed.
        EXPECT_EQ(errorOf([&] { c.read(mem.number()); }), vb::ErrInputPastEnd);
        EXPECT_EQ(mem.file().pos(), c.pos);
        EXPECT_EQ(c.count(), c.held); // the list given keeps what it held
    }
}

} // namespace
