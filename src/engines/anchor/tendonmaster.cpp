/*
 * Reads the tendon master files of a folder into memory, grouped into one TendonSeries per kind,
 * method and standard code. loadTendonMaster reads the kinds and methods first, then the optional
 * plate types, then the tendons, because newSeries and the tendon rows draw on the earlier tables.
 * Each file is opened through its own short-lived ReadOnlyDb, so no connection outlives the load.
 * The finished series go to MemoryTendonMaster, which answers lookups without touching the files.
 * NULL numbers become 0 and codes are limited to 16 bits along the way.
 */
#include "engines/anchor/tendonmaster.h"

#include "masterdb/basdb.h"
#include "platform/boundedfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <tuple>

namespace Ostrel16 {

// Sorts the tendons by number, keeping the given order among equal numbers. A series already
// stored under the same three codes is replaced, not merged.
void MemoryTendonMaster::add(TendonSeries s)
{
    std::stable_sort(s.tendons.begin(), s.tendons.end(),
                     [](const TendonRow& a, const TendonRow& b) { return a.number < b.number; });
    // The key is worked out before s is moved into the map.
    const uint64_t k = key(s.group, s.method, s.type);
    series_.insert_or_assign(k, std::move(s));
}

// Returns the stored entry itself, not a copy, or null when the codes are not known.
const TendonSeries* MemoryTendonMaster::series(int16_t group, int16_t method, int16_t type) const
{
    const auto it = series_.find(key(group, method, type));
    return it == series_.end() ? nullptr : &it->second;
}

// Calls fn in ascending order of group, method and type. The entries are sorted through pointers,
// so the result does not depend on how series_ iterates and no series is copied.
void MemoryTendonMaster::visit(const std::function<void(const TendonSeries&)>& fn) const
{
    std::vector<const TendonSeries*> ordered;
    ordered.reserve(series_.size());
    for (const auto& entry : series_)
        ordered.push_back(&entry.second);
    std::sort(ordered.begin(), ordered.end(), [](const TendonSeries* a, const TendonSeries* b) {
        return std::tie(a->group, a->method, a->type) < std::tie(b->group, b->method, b->type);
    });
    for (const TendonSeries* s : ordered)
        fn(*s);
}

// Derives the number of strands from the loads where they agree on a whole number, else from the
// name, else takes 1. Both loads must be in the same unit, as only their ratio counts.
int16_t strandCountOf(double tensileLoad, double strandTensileLoad, const QString& name)
{
    if (std::isfinite(tensileLoad) && std::isfinite(strandTensileLoad) && tensileLoad > 0.0 && strandTensileLoad > 0.0) {
        const double ratio = tensileLoad / strandTensileLoad;
        const double n = std::round(ratio);
        // The ratio may be off by a thousandth of n. 1827000 / 261000 gives 7 exactly; 1830000 /
        // 261000 is about 7.011, more than 0.007 away, so the name decides.
        if (n >= 1.0 && n <= 999.0 && std::abs(ratio - n) <= 1e-3 * n)
            return static_cast<int16_t>(n);
    }
    // Reads a count in front of an S, as 7 in "7S15.2"; the second pattern reads one after the
    // last hyphen, as 12 in "A-12". The leading form is tried first, and a count of 0 is passed
    // over.
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d{1,3})\\s*[SsＳ]"));
    static const QRegularExpression trailing(QStringLiteral("-(\\d{1,3})\\s*$"));
    for (const QRegularExpression* rx : {&leading, &trailing}) {
        const QRegularExpressionMatch m = rx->match(name);
        if (m.hasMatch() && m.captured(1).toInt() >= 1)
            return static_cast<int16_t>(m.captured(1).toInt());
    }
    return 1;
}

// The deformed bar is tested first because the name of such a bar can also contain 棒, which would
// make it a plain bar. A name with neither word, an empty one included, counts as strand.
standard::BondClass bondClassOfKind(const QString& kindName)
{
    if (kindName.contains(QStringLiteral("異形")))
        return standard::BondClass::DeformedBar;
    if (kindName.contains(QStringLiteral("棒")))
        return standard::BondClass::PlainBar;
    return standard::BondClass::Strand;
}

namespace {


// One database file opened read-only for the time of the load, under a connection name of
// its own; the connection is given back when the object goes.
class ReadOnlyDb {
public:
    explicit ReadOnlyDb(const QString& path)
    {
        // Each object needs a name of its own, since adding a connection under a name in use
        // replaces the earlier one. The counter is atomic so that loads in several threads do not
        // draw the same number.
        static std::atomic<int> serial{0};
        name_ = QStringLiteral("Ostrel16.master.%1").arg(++serial);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // A FIFO, a device or a folder under the name is refused unopened: opening a FIFO would
        // wait for a writer.
        const boundedfile::Entry entry = boundedfile::entryAt(path);
        // The first check that fails sets error_ and leaves the database unopened. The connection
        // is registered by then in each case, so the destructor always has one to remove.
        if (entry == boundedfile::Entry::Missing)
            error_ = QStringLiteral("%1 がありません。").arg(QDir::toNativeSeparators(path));
        else if (entry == boundedfile::Entry::Folder)
            error_ = boundedfile::folderMessage(path);
        else if (entry == boundedfile::Entry::Other)
            error_ = boundedfile::notAFileMessage(path);
        else if (const QString side = basDB::SideFileRefusal(path); !side.isEmpty())
            error_ = side; // nor one under a journal's name beside it
        else if (!db.open())
            error_ = db.lastError().text();
    }
    ~ReadOnlyDb()
    {
        {
            // The inner block ends the life of this handle before removeDatabase, which expects no
            // handle or query to be using the connection. For the same reason, queries must be
            // declared after their ReadOnlyDb, so that they are destroyed first.
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    ReadOnlyDb(const ReadOnlyDb&) = delete;
    ReadOnlyDb& operator=(const ReadOnlyDb&) = delete;

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

    // Runs a SELECT that may name columns an older master lacks: false when it fails, and the
    // database stays usable.
    bool selectOptional(QSqlQuery& q, const QString& sql)
    {
        // Forward-only suits rows read once with next() and spares the driver from caching them. A
        // failure is not put in error_, so ok() stays true.
        q = QSqlQuery(QSqlDatabase::database(name_, false));
        q.setForwardOnly(true);
        return q.exec(sql);
    }

    // Runs a SELECT; false with the driver's reason when it fails.
    bool select(QSqlQuery& q, const QString& sql)
    {
        q = QSqlQuery(QSqlDatabase::database(name_, false));
        q.setForwardOnly(true);
        if (!q.exec(sql)) {
            // Stays set, so ok() is false from here on and loadTendonMaster can report the reason
            // through error().
            error_ = q.lastError().text();
            return false;
        }
        return true;
    }

private:
    QString name_;
    QString error_;
};

// NULL counts as 0, and so does text that is not a number.
double num(const QSqlQuery& q, int column)
{
    const QVariant v = q.value(column);
    return v.isNull() ? 0.0 : v.toDouble();
}

// Rounds to the nearest whole number and limits it to the 16-bit range, so 40000 becomes 32767
// instead of wrapping to a negative code; NaN and infinity give 0.
int16_t int16Of(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
}

using Codes = std::tuple<int16_t, int16_t, int16_t>;

// A method of the kinds-and-methods table.
struct MethodInfo {
    QString name;
    QString standardNames[7];
    int16_t drillColumn[7] = {};
    double strandTensileLoad[2] = {0, 0}; // N, standards 0 and 1 (MT_TENLD1SI, MT_TENLD2SI)
};

struct KindsAndMethods {
    std::map<int16_t, QString> kindNames;
    std::map<std::pair<int16_t, int16_t>, MethodInfo> methods;
};

bool readKindsAndMethods(ReadOnlyDb& db, KindsAndMethods& out)
{
    QSqlQuery q;
    if (!db.select(q, QStringLiteral("SELECT MT_CODE, MT_MECODE, MT_MENAME, MT_STANUM, "
                                     "MT_STANAME1, MT_STANAME2, MT_STANAME3, MT_STANAME4, MT_STANAME5, "
                                     "MT_STANAME6, MT_STANAME7, MT_SAKUF1, MT_SAKUF2, MT_SAKUF3, "
                                     "MT_SAKUF4, MT_SAKUF5, MT_SAKUF6, MT_SAKUF7 FROM TMST")))
        return false;
    while (q.next()) {
        const int16_t kind = int16Of(num(q, 0));
        const int16_t method = int16Of(num(q, 1));
        const QString name = q.value(2).toString();
        // A row with method code 0 carries the name of the kind itself and is not a method.
        if (method == 0) {
            out.kindNames[kind] = name;
            continue;
        }
        MethodInfo m;
        m.name = name;
        // Names start at field 4 and drilling columns at field 11, so standard 2 takes fields 6
        // and 13. The column is limited to 0 to 4 because loadTendonMaster adds it to a field
        // index.
        for (int s = 0; s < 7; ++s) {
            m.standardNames[s] = q.value(4 + s).toString();
            m.drillColumn[s] = std::clamp<int16_t>(int16Of(num(q, 11 + s)), 0, 4);
        }
        out.methods[{kind, method}] = m;
    }
    // The strand loads of the standards: a master that lacks the columns simply has none.
    QSqlQuery loads;
    if (db.selectOptional(loads, QStringLiteral("SELECT MT_CODE, MT_MECODE, MT_TENLD1SI, MT_TENLD2SI FROM TMST"))) {
        while (loads.next()) {
            auto m = out.methods.find({int16Of(num(loads, 0)), int16Of(num(loads, 1))});
            // Loads are attached only to methods found above; the kind rows with method code 0 are
            // passed over here.
            if (m == out.methods.end())
                continue;
            m->second.strandTensileLoad[0] = num(loads, 2);
            m->second.strandTensileLoad[1] = num(loads, 3);
        }
    }
    return true;
}

// The values of the quantity and cost preparation, by tendon; a master without the columns
// has none (every value stays 0).
void readTendonExtras(ReadOnlyDb& db, std::map<std::tuple<int16_t, int16_t, int16_t, int16_t>, TendonRow>& out)
{
    QSqlQuery q;
    // One absent column fails the whole SELECT, so the values of the columns that do exist stay 0
    // too.
    if (!db.selectOptional(q, QStringLiteral("SELECT TD_CODE, TD_MECODE, TD_STCODE, TD_NUM, TD_MAN1, TD_FIX1, "
                                             "TD_RNG1, TD_MAN2, TD_FIX2, TD_RNG2, TD_SSL_Shiatutai, "
                                             "TD_RSI_Mansyon, TD_Kusabi_SentanLen FROM TENDON")))
        return;
    while (q.next()) {
        TendonRow t;
        // The fields lie in two groups of three: k = 0 reads fields 4 to 6 and k = 1 reads 7 to 9.
        for (int k = 0; k < 2; ++k) {
            t.man[k] = static_cast<float>(num(q, 4 + 3 * k));
            t.fix[k] = static_cast<float>(num(q, 5 + 3 * k));
            t.rng[k] = static_cast<float>(num(q, 6 + 3 * k));
        }
        t.bearingBodies = static_cast<float>(num(q, 10));
        t.reinjectionHoses = static_cast<float>(num(q, 11));
        t.wedgeTipLength = static_cast<float>(num(q, 12));
        out[{int16Of(num(q, 0)), int16Of(num(q, 1)), int16Of(num(q, 2)), int16Of(num(q, 3))}] = t;
    }
}

// Makes a series with its codes and names but no tendons. A code not found in the tables leaves
// its name empty, and an empty kind name yields the strand class.
TendonSeries newSeries(const Codes& codes, const KindsAndMethods& km,
                       const std::map<std::pair<int16_t, int16_t>, QString>& plateKinds)
{
    const auto [kind, method, standardCode] = codes;
    TendonSeries s;
    s.group = kind;
    s.method = method;
    s.type = standardCode;
    if (auto k = km.kindNames.find(kind); k != km.kindNames.end())
        s.kindName = k->second;
    if (auto m = km.methods.find({kind, method}); m != km.methods.end()) {
        s.methodName = m->second.name;
        if (standardCode >= 0 && standardCode < 7)
            s.standardName = m->second.standardNames[standardCode];
    }
    if (auto p = plateKinds.find({kind, method}); p != plateKinds.end())
        s.plateKind = p->second;
    // Needs kindName, so it comes after the lookup above; anchorClass follows from it, 0 for
    // strand and 1 for both sorts of bar.
    s.bondClass = bondClassOfKind(s.kindName);
    s.anchorClass = s.bondClass == standard::BondClass::Strand ? 0 : 1;
    return s;
}

} // namespace

// Returns null on failure, with the file name and the reason in error when the caller passed one.
// A series exists only for codes that occur in the tendon table.
std::shared_ptr<MemoryTendonMaster> loadTendonMaster(const QString& folder, QString* error)
{
    const QDir dir(folder);
    auto fail = [error](const QString& file, const QString& why) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(file, why);
        return std::shared_ptr<MemoryTendonMaster>();
    };

    KindsAndMethods km;
    {
        const QString& file = basDB::kTmstFile;
        ReadOnlyDb db(dir.filePath(file));
        if (!db.ok() || !readKindsAndMethods(db, km))
            return fail(file, db.error());
    }

    // Plate types of the methods (optional file).
    std::map<std::pair<int16_t, int16_t>, QString> plateKinds;
    {
        const QString& file = basDB::kNameFile;
        // An absent file only leaves the plate types empty; one that is there but cannot be read
        // fails the whole load.
        if (QFileInfo::exists(dir.filePath(file))) {
            ReadOnlyDb db(dir.filePath(file));
            if (!db.ok())
                return fail(file, db.error());
            QSqlQuery q;
            if (!db.select(q, QStringLiteral("SELECT NM_CODE, NM_MECODE, NM_PLATE1 FROM NAME")))
                return fail(file, db.error());
            while (q.next())
                plateKinds[{int16Of(num(q, 0)), int16Of(num(q, 1))}] = q.value(2).toString();
        }
    }

    // Tendons, grouped by specification.
    std::map<Codes, TendonSeries> series;
    {
        const QString& file = basDB::kTendonFile;
        ReadOnlyDb db(dir.filePath(file));
        if (!db.ok())
            return fail(file, db.error());
        std::map<std::tuple<int16_t, int16_t, int16_t, int16_t>, TendonRow> extras;
        // Read ahead in a query of its own, so that a master lacking these columns still loads its
        // tendons.
        readTendonExtras(db, extras);
        QSqlQuery q;
        if (!db.select(q, QStringLiteral("SELECT TD_CODE, TD_MECODE, TD_STCODE, TD_NUM, TD_NAME, TD_DIAMETER, "
                                         "TD_SYUTYOU, TD_TENLDSI, TD_SURLDSI, TD_REMAIN, TD_PLTLEG1, TD_PLTTHK1, "
                                         "TD_SAKU1, TD_SAKU2, TD_SAKU3, TD_SAKU4, TD_SAKU5 FROM TENDON "
                                         "ORDER BY TD_CODE, TD_MECODE, TD_STCODE, TD_NUM")))
            return fail(file, db.error());
        while (q.next()) {
            const Codes codes{int16Of(num(q, 0)), int16Of(num(q, 1)), int16Of(num(q, 2))};
            const auto [kind, method, standardCode] = codes;
            auto it = series.find(codes);
            // The first tendon of a combination creates its series; later ones are added to it.
            if (it == series.end())
                it = series.emplace(codes, newSeries(codes, km, plateKinds)).first;
            TendonSeries& s = it->second;
            // For an unknown method or a standard outside 0 to 6, the first diameter is used and
            // the strand load stays 0, which leaves the strand count to the name.
            int16_t column = 0;
            double strandLoad = 0.0;
            if (auto m = km.methods.find({kind, method}); m != km.methods.end() && standardCode >= 0 && standardCode < 7) {
                column = m->second.drillColumn[standardCode];
                if (standardCode < 2)
                    strandLoad = m->second.strandTensileLoad[standardCode];
            }

            TendonRow t;
            t.number = int16Of(num(q, 3));
            // Replaces the whole row, so it has to come before the fields below are filled in;
            // afterwards it would wipe them.
            if (auto e = extras.find({kind, method, standardCode, t.number}); e != extras.end())
                t = e->second;
            t.number = int16Of(num(q, 3));
            t.name = q.value(4).toString();
            t.diameter = num(q, 5);
            t.perimeter = num(q, 6);
            // Newtons to kilonewtons: 1827000 becomes 1827.
            t.tus = num(q, 7) / 1000.0;
            t.tys = num(q, 8) / 1000.0;
            t.extraLength = int16Of(num(q, 9));
            t.plateSide = int16Of(num(q, 10));
            t.plateThickness = static_cast<float>(num(q, 11));
            // Field 12 is TD_SAKU1, so column 2 reads field 14, TD_SAKU3.
            t.drillDiameter = int16Of(num(q, 12 + column));
            // Uses the load as stored, in newtons like strandLoad, and not t.tus, which is already
            // in kilonewtons. Bars count as one.
            t.strands = s.bondClass == standard::BondClass::Strand ? strandCountOf(num(q, 7), strandLoad, t.name) : 1;
            s.tendons.push_back(std::move(t));
        }
    }

    auto master = std::make_shared<MemoryTendonMaster>();
    for (auto& [codes, s] : series)
        master->add(std::move(s));
    // Cleared on success, so a text left from an earlier attempt is not taken for a failure of
    // this one.
    if (error)
        error->clear();
    return master;
}

} // namespace Ostrel16
