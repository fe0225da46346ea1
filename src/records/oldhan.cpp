// The eight older layouts of the reaction-body design record and the steps between them.
#include "records/oldlayouts.h"

#include "platform/vbnum.h"
#include "platform/vbraise.h"

#include <map>
#include <string>

namespace oldrec {

using rec::Member;
using rec::RecordImage;
using rec::RecordLayout;

namespace {

// One stored run of a layout: bytes a to b (inclusive), a text at a, or n variants from a.
struct Run {
    char kind; // 'R' bytes, 'T' text, 'V' variants
    int32_t a;
    int32_t b; // last byte ('R'), number of variants ('V')
};

std::vector<Member> members(std::initializer_list<std::initializer_list<Run>> parts)
{
    std::vector<Member> m;
    for (const auto& part : parts)
        for (const Run& r : part) {
            if (r.kind == 'T')
                m.push_back(rec::textAt(r.a));
            else if (r.kind == 'V')
                for (int32_t k = 0; k < r.b; ++k)
                    m.push_back(rec::variantAt(r.a + 16 * k));
            else
                m.push_back(rec::runAt(r.a, r.b - r.a + 1));
        }
    return m;
}

// The head that 1056 to 1200 share, up to 321.
const std::initializer_list<Run> kHead1056 = {
    {'T', 0, 0}, {'T', 4, 0}, {'T', 8, 0}, {'R', 12, 13}, {'R', 16, 25}, {'T', 28, 0}, {'R', 32, 41},
    {'R', 44, 61}, {'R', 64, 81}, {'R', 84, 93}, {'R', 96, 149}, {'R', 152, 165}, {'R', 168, 197},
    {'R', 200, 245}, {'R', 248, 321}};

// 1160 and 1200 from 324 to 1049.
const std::initializer_list<Run> kMid1160 = {
    {'R', 324, 373}, {'R', 376, 381}, {'R', 384, 395}, {'V', 396, 16}, {'R', 652, 707}, {'T', 708, 0},
    {'T', 712, 0}, {'T', 716, 0}, {'T', 720, 0}, {'R', 724, 729}, {'R', 732, 1049}};

// 1216 and 1280 up to 737.
const std::initializer_list<Run> kHead1216 = {
    {'T', 0, 0}, {'T', 4, 0}, {'T', 8, 0}, {'R', 12, 13}, {'R', 16, 25}, {'T', 28, 0}, {'R', 32, 45},
    {'R', 48, 65}, {'R', 68, 85}, {'R', 88, 97}, {'R', 100, 153}, {'R', 156, 169}, {'R', 172, 201},
    {'R', 204, 249}, {'R', 252, 325}, {'R', 328, 377}, {'R', 380, 385}, {'R', 388, 399}, {'V', 400, 16},
    {'R', 656, 711}, {'T', 712, 0}, {'T', 716, 0}, {'T', 720, 0}, {'T', 724, 0}, {'T', 728, 0}, {'R', 732, 737}};

// 8.002 and 8.041 up to 261.
const std::initializer_list<Run> kHead8002 = {
    {'T', 0, 0}, {'T', 4, 0}, {'T', 8, 0}, {'R', 12, 13}, {'R', 16, 27}, {'T', 28, 0}, {'R', 32, 33},
    {'T', 36, 0}, {'R', 40, 53}, {'R', 56, 73}, {'R', 76, 93}, {'R', 96, 105}, {'R', 108, 113},
    {'R', 116, 165}, {'R', 168, 181}, {'R', 184, 213}, {'R', 216, 261}};

// 8.002 and 8.041 from 416 to 1265.
const std::initializer_list<Run> kMid8002 = {
    {'R', 416, 427}, {'V', 428, 16}, {'R', 684, 739}, {'T', 740, 0}, {'T', 744, 0}, {'T', 748, 0},
    {'T', 752, 0}, {'T', 756, 0}, {'R', 760, 765}, {'R', 768, 813}, {'R', 816, 821}, {'R', 824, 1101},
    {'R', 1104, 1157}, {'R', 1160, 1265}};

// The copy tables (old offset, new offset, bytes; a scale of 1000 marks a thousandfold Single).
const std::map<std::string, std::vector<Copy>>& tables()
{
    static const std::map<std::string, std::vector<Copy>> kTables = {
        {"UpgradeRecordStep1", {{0, 0, 660}, {660, 668, 20}, {680, 696, 132}, {804, 828, 8}, {820, 836, 212}}},
        {"UpgradeRecordStep2",
         {{0, 0, 360}, {360, 372, 300}, {668, 680, 20}, {696, 724, 132}, {820, 856, 8}, {836, 864, 116},
          {952, 1036, 96}, {1068, 1132, 2}}},
        {"HanRecFromV3",
         {{0, 0, 360}, {372, 372, 300}, {680, 680, 20}, {724, 724, 132}, {848, 856, 8}, {864, 864, 116},
          {1036, 1036, 104}}},
        {"HanRecFromV4",
         {{0, 0, 26}, {28, 36, 6}, {34, 44, 4}, {38, 50, 62}, {100, 116, 218}, {318, 352, 4}, {324, 356, 36},
          {372, 406, 2}, {376, 408, 296}, {680, 712, 20}, {708, 740, 16}, {724, 760, 28}, {760, 796, 12},
          {772, 824, 84}, {848, 908, 8}, {864, 916, 116}, {1036, 1088, 52}, {1088, 1180, 44}, {1132, 1252, 46},
          {752, 788, 4, 1000}, {756, 792, 4, 1000}}},
        {"HanRecFromV5",
         {{0, 0, 26}, {28, 36, 76}, {104, 116, 218}, {322, 352, 4}, {328, 356, 36}, {376, 406, 2}, {380, 408, 296},
          {684, 712, 20}, {712, 740, 48}, {768, 796, 16}, {784, 824, 84}, {860, 908, 8}, {876, 916, 116},
          {1048, 1088, 52}, {1100, 1180, 44}, {1144, 1252, 50}, {1194, 1306, 2}, {760, 788, 4, 1000},
          {764, 792, 4, 1000}}},
        {"HanRecFromV7",
         {{0, 0, 26}, {28, 36, 76}, {104, 116, 218}, {322, 352, 4}, {328, 356, 36}, {376, 406, 2}, {380, 408, 296},
          {684, 712, 20}, {712, 740, 168}, {872, 908, 8}, {888, 916, 116}, {1060, 1088, 84}, {1144, 1180, 66},
          {1210, 1252, 14}, {1224, 1268, 34}, {1258, 1306, 2}}},
        {"HanRecFromV8002",
         {{0, 0, 392}, {404, 406, 2}, {408, 408, 296}, {712, 712, 20}, {756, 756, 152}, {900, 908, 8},
          {916, 916, 256}, {1172, 1180, 66}, {1238, 1252, 14}, {1252, 1268, 34}, {1286, 1306, 2}}},
        {"HanRecFromV8041",
         {{0, 0, 392}, {404, 404, 300}, {712, 712, 20}, {756, 756, 152}, {900, 908, 8}, {916, 916, 388},
          {1304, 1306, 2}}},
    };
    return kTables;
}

template <class R> R runHan(const char* name, const RecordImage& from, R to)
{
    applyCopies(from, to, hanCopies(name));
    return to;
}

} // namespace

const std::vector<Copy>& hanCopies(const char* name)
{
    const auto it = tables().find(name);
    if (it == tables().end())
        vb::raise(vb::ErrSubscript, QString::fromLatin1(name));
    return it->second;
}

const RecordLayout& hanLayout1056()
{
    static const RecordLayout l(QStringLiteral("HanLayout1056"), 1056,
                                members({kHead1056,
                                         {{'R', 324, 361}, {'R', 364, 369}, {'R', 372, 383}, {'V', 384, 16},
                                          {'R', 640, 685}, {'R', 688, 949}, {'R', 952, 1053}}}));
    return l;
}

const RecordLayout& hanLayout1072()
{
    static const RecordLayout l(QStringLiteral("HanLayout1072"), 1072,
                                members({kHead1056,
                                         {{'R', 324, 361}, {'R', 364, 369}, {'R', 372, 383}, {'V', 384, 16},
                                          {'R', 640, 701}, {'R', 704, 965}, {'R', 968, 1069}}}));
    return l;
}

const RecordLayout& hanLayout1160()
{
    static const RecordLayout l(QStringLiteral("HanLayout1160"), 1160,
                                members({kHead1056, kMid1160, {{'R', 1052, 1159}}}));
    return l;
}

const RecordLayout& hanLayout1200()
{
    static const RecordLayout l(QStringLiteral("HanLayout1200"), 1200,
                                members({kHead1056, kMid1160, {{'R', 1052, 1145}, {'R', 1148, 1161}, {'R', 1164, 1197}}}));
    return l;
}

const RecordLayout& hanLayout1216()
{
    static const RecordLayout l(
        QStringLiteral("HanLayout1216"), 1216,
        members({kHead1216, {{'R', 740, 1061}, {'R', 1064, 1157}, {'R', 1160, 1173}, {'R', 1176, 1215}}}));
    return l;
}

const RecordLayout& hanLayout1280()
{
    static const RecordLayout l(QStringLiteral("HanLayout1280"), 1280,
                                members({kHead1216,
                                         {{'R', 740, 785}, {'R', 788, 793}, {'R', 796, 1073}, {'R', 1076, 1129},
                                          {'R', 1132, 1237}, {'R', 1240, 1279}}}));
    return l;
}

const RecordLayout& hanLayout8002()
{
    static const RecordLayout l(
        QStringLiteral("HanLayout8002"), 1308,
        members({kHead8002, {{'R', 264, 405}, {'R', 408, 413}}, kMid8002, {{'R', 1268, 1307}}}));
    return l;
}

const RecordLayout& hanLayout8041()
{
    static const RecordLayout l(QStringLiteral("HanLayout8041"), 1308,
                                members({kHead8002, {{'R', 264, 413}}, kMid8002, {{'R', 1268, 1281}, {'R', 1284, 1305}}}));
    return l;
}

RecordImage UpgradeRecordStep1(const RecordImage& r) { return runHan("UpgradeRecordStep1", r, RecordImage(hanLayout1072())); }
RecordImage UpgradeRecordStep2(const RecordImage& r) { return runHan("UpgradeRecordStep2", r, RecordImage(hanLayout1160())); }

RecordImage HanRecFromV3(const RecordImage& r)
{
    RecordImage out = runHan("HanRecFromV3", r, RecordImage(hanLayout1200()));
    out.setI16(1144, 1);
    out.setSng(1148, 1.0f);
    out.setSng(1152, 1.2f);
    out.setSng(1156, 1.4f);
    out.setI16(1160, 1);
    out.setSng(1164, 1.0f);
    out.setSng(1168, 1.2f);
    out.setSng(1172, 1.4f);
    out.setI16(1176, 0);
    return out;
}

HanDesignRecord HanRecFromV4(const RecordImage& r)
{
    HanDesignRecord out = runHan("HanRecFromV4", r, HanDesignRecord());
    out.setI16(42, 0);
    out.setI16(48, 0);
    out.setSng(808, 0);
    out.setI16(1298, 0);
    out.setI16(1300, 0);
    return out;
}

HanDesignRecord HanRecFromV5(const RecordImage& r)
{
    HanDesignRecord out = runHan("HanRecFromV5", r, HanDesignRecord());
    out.setI16(812, 0);
    out.setSng(816, vb::kUnsetSingle);
    out.setI16(820, 0);
    for (int32_t o : {1140, 1142, 1144})
        out.setI16(o, 0);
    out.setI16(1146, 100);
    out.setSng(1148, vb::kUnsetSingle);
    out.setSng(1152, vb::kUnsetSingle);
    out.setI16(1156, 2);
    out.setSng(1160, 0);
    out.setSng(1164, 0);
    out.setSng(1168, vb::kUnsetSingle);
    for (int32_t o = 1224; o <= 1240; o += 4)
        out.setSng(o, vb::kUnsetSingle);
    out.setI16(1244, 0);
    return out;
}

HanDesignRecord HanRecFromV7(const RecordImage& r) { return runHan("HanRecFromV7", r, HanDesignRecord()); }

HanDesignRecord HanRecFromV8002(const RecordImage& r)
{
    HanDesignRecord out = runHan("HanRecFromV8002", r, HanDesignRecord());
    out.setI16(404, -1);
    out.setI16(1172, 0);
    const float old1128 = r.sng(1128);
    if (old1128 != 0) {
        out.setI16(1174, -1);
        out.setSng(1176, old1128);
    }
    out.setI16(1246, 0);
    out.setSng(1248, vb::kUnsetSingle);
    out.setI16(1302, 0);
    return out;
}

HanDesignRecord HanRecFromV8041(const RecordImage& r)
{
    HanDesignRecord out = runHan("HanRecFromV8041", r, HanDesignRecord());
    out.setI16(1304, -1);
    return out;
}

void repairHanUpTo603(HanDesignRecord& r, bool upTo500)
{
    if (upTo500)
        r.setI16(46, 0);
    if (r.sng(760) == 0)
        r.setSng(760, vb::kUnsetSingle);
    const int16_t i764 = r.i16(764);
    if (i764 < 1 || i764 > 99)
        r.setI16(764, vb::kUnsetInt);
    for (int32_t o : {768, 780})
        if (r.sng(o) == 0)
            r.setSng(o, vb::kUnsetSingle);
    for (int32_t o : {788, 792}) {
        const float v = r.sng(o);
        if (!(v >= 1 && v <= 9999))
            r.setSng(o, vb::kUnsetSingle);
    }
    r.setI16(812, 1);
}

void repairHanUpTo7002(HanDesignRecord& r)
{
    r.setI16(26, 0);
    r.setText(28, QStringLiteral("モルタル"));
    r.setI16(32, 1);
    r.setI16(112, -1);
    r.setI16(334, 0);
    for (int32_t o = 336; o <= 348; o += 4)
        r.setSng(o, 0);
    r.setI16(198, r.i16(196));
    if (r.i16(354) == 2)
        for (int32_t o = 356; o <= 368; o += 4)
            r.setSng(o, 0);
    r.setI16(1174, -1);
    r.setSng(1176, r.sng(1128));
    r.setI16(1172, 0);
    r.setI16(404, -1);
    r.setI16(1246, 0);
    r.setSng(1248, vb::kUnsetSingle);
    r.setI16(1302, 0);
}

} // namespace oldrec
