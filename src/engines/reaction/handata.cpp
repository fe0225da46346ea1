/*
 * Finds the text files of the engine's data tables, parses them and fills the lists of a HanData
 * object that the calculations look up. Each file is sought in the data folder first and then in
 * the default folders, its text is cut into named tables, and cells are picked by column heading,
 * so the column order in a file is free. HanData::load reads everything into a new object, whereas
 * reloadProducts replaces just the lists filled from the product files. A file that cannot be read
 * is noted in missing_ and reading goes on, so callers can meet empty lists.
 */
#include "engines/reaction/handata.h"

#include "platform/appfolder.h"
#include "platform/boundedfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace Pavek16 {

namespace {

// The same name is looked up in the data folder and in the Default folders, so a name changed here
// must be changed for the files in all of them.
const char* const kRebarFile = "Rebar.dat";
const char* const kConcreteFile = "Concrete.dat";
const char* const kSteelFile = "Steel.dat";
const char* const kBearingFile = "Bearing.dat";
const char* const kSectionFile = "GRASP.dat";
const char* const kRcPlateFile = "NijiRCC.dat";

// The product files and the type codes whose catalogues they hold.
const char* const kProductFiles[] = {"NijiPC.dat", "NijiPUC.dat", "NijiFIT.dat", "NijiFFU.dat",
                                     "NijiKTB.dat", "NijiACR.dat", "NijiGET.dat", "NijiKAL.dat",
                                     "NijiRCC.dat", "NijiKIT.dat", "NijiDSC.dat", "NijiAPL.dat",
                                     "GRASP.dat", "NijiAS.dat", "NijiASRC.dat", "NijiESCON.dat"};

double num(const QStringList& row, int i)
{
    if (i < 0 || i >= row.size())
        return 0;
    bool ok = false;
    const double v = row[i].trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// Rounds to the nearest integer, halves away from zero: "2.5" becomes 3 and "0.4" becomes 0.
int whole(const QStringList& row, int i) { return static_cast<int>(std::lround(num(row, i))); }

// Like num, but a missing column or cell gives a null string.
QString text(const QStringList& row, int i) { return i >= 0 && i < row.size() ? row[i].trimmed() : QString(); }

// The first table of that name wins. The pointer goes into the caller's vector, so it holds just
// as long as that vector lives unchanged.
const TextTable* findTable(const std::vector<TextTable>& tables, const char* name)
{
    for (const TextTable& t : tables)
        if (t.name == QLatin1String(name))
            return &t;
    return nullptr;
}

// The heading must match exactly, including case; -1 when it is absent, which num, whole and text
// accept.
int column(const TextTable& t, const char* name) { return static_cast<int>(t.columns.indexOf(QLatin1String(name))); }

} // namespace

// Adds a slash only where one is needed: "HanData" and "HanData/" both lead to
// "HanData/Rebar.dat". With an empty folder the bare name comes back, a path relative to the
// working directory, which is why the candidate lists test for an empty folder first.
QString dataFilePath(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// The result keeps its trailing slash; it is empty when there is no assets path, and
// defaultFileCandidates then leaves the shipped copy out.
QString shippedDataFolder()
{
    const QString assets = appfolder::assetsPath();
    if (assets.isEmpty())
        return QString();
    return dataFilePath(assets, QStringLiteral("HanData/"));
}

// The order is the priority: the Default folder inside the data folder comes before the one
// shipped with the program.
QStringList defaultFileCandidates(const QString& folder, const QString& name)
{
    QStringList candidates;
    if (!folder.isEmpty())
        candidates << dataFilePath(folder, QStringLiteral("Default/") + name);
    const QString shipped = shippedDataFolder();
    if (!shipped.isEmpty())
        candidates << dataFilePath(shipped, QStringLiteral("Default/") + name);
    return candidates;
}

// For folder "X" and "Steel.dat" the order is X/Steel.dat, X/Default/Steel.dat, then
// Default/Steel.dat of the shipped folder. An empty folder leaves just the shipped copy.
QStringList dataFileCandidates(const QString& folder, const QString& name)
{
    QStringList candidates;
    if (!folder.isEmpty())
        candidates << dataFilePath(folder, name);
    return candidates + defaultFileCandidates(folder, name);
}

// Takes the first candidate that can be read and looks no further, without checking that its
// content holds the tables expected. On false, text keeps its former value, so callers must test
// the result before parsing. The fallback works file by file: one table may come from the user's
// folder and the next from the defaults.
bool readDataFileText(const QString& folder, const QString& name, QString& text)
{
    // A data file holds tables of a few hundred rows (a few kB); a larger file, a FIFO or a
    // device is passed over unread as a missing one is.
    constexpr qint64 kMaxDataFileBytes = 16 * 1024 * 1024;
    for (const QString& path : dataFileCandidates(folder, name)) {
        QByteArray bytes;
        if (boundedfile::read(path, kMaxDataFileBytes, &bytes) == boundedfile::Read::Ok) {
            text = QString::fromUtf8(bytes);
            return true;
        }
    }
    return false;
}

QStringList productFileNames()
{
    QStringList names;
    for (const char* n : kProductFiles)
        names << QString::fromLatin1(n);
    return names;
}

// Works line by line, the last @table and @columns seen deciding where a row goes. Unusable lines
// are counted and skipped, so one damaged row does not cost the rest of its table. badLines may be
// null.
std::vector<TextTable> parseTables(const QString& content, int* badLines)
{
    std::vector<TextTable> tables;
    int bad = 0;
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Also removes the carriage return of files with Windows line ends, which would otherwise
        // stick to the last cell.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Must be tested before the check for an empty list below, since this line is what creates
        // the first table. "@table rebar" gives the name "rebar".
        if (line.startsWith(QLatin1String("@table"))) {
            TextTable t;
            t.name = line.mid(6).trimmed();
            tables.push_back(std::move(t));
            continue;
        }
        if (tables.empty()) {
            ++bad;
            continue;
        }
        // Fetched again for every line, because adding a table can move the vector's elements.
        TextTable& t = tables.back();
        if (line.startsWith(QLatin1String("@columns"))) {
            // A repeated @columns line replaces the headings instead of extending them.
            t.columns.clear();
            for (const QString& c : line.mid(8).split(QLatin1Char('|')))
                t.columns << c.trimmed();
            continue;
        }
        if (line.startsWith(QLatin1Char('@'))) // other directives (version …) are informative
            continue;
        // Empty cells are kept by the split, so "5||7" has three fields and the later ones stay
        // under their headings. A row needs exactly as many fields as there are headings.
        QStringList fields = line.split(QLatin1Char('|'));
        if (t.columns.isEmpty() || fields.size() != t.columns.size()) {
            ++bad;
            continue;
        }
        for (QString& f : fields)
            f = f.trimmed();
        t.rows.push_back(std::move(fields));
    }
    if (badLines)
        *badLines = bad;
    return tables;
}

// Never returns null, even when no file was found; what could not be read is listed in missing_.
std::shared_ptr<HanData> HanData::load(const QString& folder)
{
    auto data = std::make_shared<HanData>();
    data->readAll(folder);
    return data;
}

// Refills the product lists in place, so pointers obtained from productsOf before this call must
// not be used after it. The rebar, concrete, steel and bearing lists stay as they are.
void HanData::reloadProducts(const QString& folder)
{
    missing_.clear();
    readProducts(folder);
}

// Appends to the rebar, grade, concrete, steel and bearing lists without emptying them, so it has
// to run on a new object, as load does. A file that was read but lacks a table leaves that list
// empty without an entry in missing_.
void HanData::readAll(const QString& folder)
{
    missing_.clear();
    QString content;

    if (readDataFileText(folder, QString::fromLatin1(kRebarFile), content)) {
        const auto tables = parseTables(content);
        if (const TextTable* t = findTable(tables, "rebar")) {
            const int ci = column(*t, "index"), cn = column(*t, "name"), cd = column(*t, "diameter"),
                      ca = column(*t, "area"), cp = column(*t, "perimeter"), cm = column(*t, "mass");
            for (const QStringList& r : t->rows)
                rebars_.push_back({whole(r, ci), text(r, cn), num(r, cd), num(r, ca), num(r, cp), num(r, cm)});
        }
        if (const TextTable* t = findTable(tables, "grade")) {
            const int cn = column(*t, "name"), ca = column(*t, "allowable"), cy = column(*t, "yield"),
                      ce = column(*t, "young");
            for (const QStringList& r : t->rows)
                grades_.push_back({text(r, cn), num(r, ca), num(r, cy), num(r, ce)});
        }
    } else {
        missing_ << QString::fromLatin1(kRebarFile);
    }

    if (readDataFileText(folder, QString::fromLatin1(kConcreteFile), content)) {
        const auto tables = parseTables(content);
        if (const TextTable* t = findTable(tables, "concrete")) {
            const int cs = column(*t, "strength"), cc = column(*t, "compression"), ct = column(*t, "shear"),
                      cm = column(*t, "shearmax"), cp = column(*t, "punching"), cb = column(*t, "bond");
            for (const QStringList& r : t->rows)
                concrete_.push_back({num(r, cs), num(r, cc), num(r, ct), num(r, cm), num(r, cp), num(r, cb)});
            // concreteFor relies on ascending strength: it takes the ends of the list as its
            // limits and searches between neighbours. The rows in the file may thus stand in any
            // order.
            std::sort(concrete_.begin(), concrete_.end(),
                      [](const ConcreteAllowable& a, const ConcreteAllowable& b) { return a.strength < b.strength; });
        }
    } else {
        missing_ << QString::fromLatin1(kConcreteFile);
    }

    if (readDataFileText(folder, QString::fromLatin1(kSteelFile), content)) {
        const auto tables = parseTables(content);
        if (const TextTable* t = findTable(tables, "steel")) {
            const int c0 = column(*t, "no"), c1 = column(*t, "name"), c2 = column(*t, "kind"), c3 = column(*t, "H"),
                      c4 = column(*t, "B"), c5 = column(*t, "t1"), c6 = column(*t, "t2"), c7 = column(*t, "A"),
                      c8 = column(*t, "Ix"), c9 = column(*t, "Zx"), c10 = column(*t, "mass");
            for (const QStringList& r : t->rows)
                steel_.push_back({whole(r, c0), text(r, c1), text(r, c2), num(r, c3), num(r, c4), num(r, c5),
                                  num(r, c6), num(r, c7), num(r, c8), num(r, c9), num(r, c10)});
        }
        if (const TextTable* t = findTable(tables, "steelgrade")) {
            const int cn = column(*t, "name"), cb = column(*t, "bending"), cs = column(*t, "shear");
            for (const QStringList& r : t->rows)
                steelGrades_.push_back({text(r, cn), num(r, cb), num(r, cs)});
        }
    } else {
        missing_ << QString::fromLatin1(kSteelFile);
    }

    if (readDataFileText(folder, QString::fromLatin1(kBearingFile), content)) {
        const auto tables = parseTables(content);
        if (const TextTable* t = findTable(tables, "bearing")) {
            const int cg = column(*t, "ground"), cl = column(*t, "longterm"), cs = column(*t, "shortterm");
            for (const QStringList& r : t->rows)
                bearings_.push_back({text(r, cg), num(r, cl), num(r, cs)});
        }
    } else {
        missing_ << QString::fromLatin1(kBearingFile);
    }

    readProducts(folder);
}

// Every product file may hold any of the six tables looked for here, and rows from several files
// add up in the order of kProductFiles. Hence the lists are emptied once before the loop and not
// per file. missing_ is left to the callers to clear, since readAll may already have entered other
// files in it.
void HanData::readProducts(const QString& folder)
{
    sections_.clear();
    commons_.clear();
    boxOut_.clear();
    rcPlates_.clear();
    basePlates_.clear();
    products_.clear();
    QString content;
    for (const char* file : kProductFiles) {
        const QString name = QString::fromLatin1(file);
        if (!readDataFileText(folder, name, content)) {
            missing_ << name;
            continue;
        }
        const auto tables = parseTables(content);
        if (const TextTable* t = findTable(tables, "sections")) {
            const int ct = column(*t, "type"), cn = column(*t, "no"), cu = column(*t, "use"), cw = column(*t, "width"),
                      ch = column(*t, "height"), cb = column(*t, "bars"), cc = column(*t, "cover"),
                      cd = column(*t, "depth");
            const int cr[3] = {column(*t, "R1"), column(*t, "R2"), column(*t, "R3")};
            const int cs[5] = {column(*t, "T1"), column(*t, "T2"), column(*t, "T3"), column(*t, "T4"), column(*t, "T5")};
            for (const QStringList& r : t->rows) {
                StandardSection s;
                s.type = whole(r, ct);
                s.no = whole(r, cn);
                s.use = static_cast<int16_t>(whole(r, cu));
                s.width = whole(r, cw);
                s.height = whole(r, ch);
                s.bars = whole(r, cb);
                s.centreCover = static_cast<float>(num(r, cc));
                s.depth = static_cast<float>(num(r, cd));
                for (int k = 0; k < 3; ++k)
                    s.rebar[k] = static_cast<int16_t>(whole(r, cr[k]));
                for (int k = 0; k < 5; ++k)
                    s.stirrup[k] = static_cast<int16_t>(whole(r, cs[k]));
                sections_.push_back(s);
            }
        }
        if (const TextTable* t = findTable(tables, "common")) {
            const int ct = column(*t, "type"), c1 = column(*t, "C1"), c2 = column(*t, "C2"), c3 = column(*t, "C3");
            for (const QStringList& r : t->rows)
                commons_.push_back({whole(r, ct),
                                    {static_cast<float>(num(r, c1)), static_cast<float>(num(r, c2)),
                                     static_cast<float>(num(r, c3))}});
        }
        if (const TextTable* t = findTable(tables, "boxout")) {
            const int cd = column(*t, "D1"), cx = column(*t, "text");
            for (const QStringList& r : t->rows)
                boxOut_.emplace_back(static_cast<float>(num(r, cd)), text(r, cx));
        }
        if (const TextTable* t = findTable(tables, "rcplate")) {
            const int cc = column(*t, "code"), ct = column(*t, "thickness"), cb = column(*t, "bar"),
                      cp = column(*t, "pitch"), cv = column(*t, "cover");
            for (const QStringList& r : t->rows)
                rcPlates_.push_back({whole(r, cc), num(r, ct), whole(r, cb), num(r, cp), num(r, cv)});
        }
        if (const TextTable* t = findTable(tables, "baseplate")) {
            const int cs = column(*t, "side"), ct = column(*t, "thickness"), cm = column(*t, "maxTd");
            for (const QStringList& r : t->rows)
                basePlates_.push_back({num(r, cs), num(r, ct), num(r, cm)});
        }
        if (const TextTable* t = findTable(tables, "products")) {
            const int c0 = column(*t, "type"), c1 = column(*t, "shape"), c2 = column(*t, "code"), c3 = column(*t, "name"),
                      c4 = column(*t, "V"), c5 = column(*t, "H"), c6 = column(*t, "thickness"), c7 = column(*t, "area"),
                      c8 = column(*t, "allowable"), c9 = column(*t, "chamfer"), c10 = column(*t, "mass"),
                      c11 = column(*t, "discontinued");
            // Without a "discontinued" column the cell reads as 0 and the product counts as
            // current.
            for (const QStringList& r : t->rows)
                products_.push_back({whole(r, c0), whole(r, c1), whole(r, c2), text(r, c3), num(r, c4), num(r, c5),
                                     num(r, c6), num(r, c7), num(r, c8), num(r, c9), num(r, c10), whole(r, c11) != 0});
        }
    }
}

// Searches by the value of the "index" column, not by position in the list. Null when there is no
// such bar, so callers have to test the result.
const RebarSize* HanData::rebar(int index) const
{
    for (const RebarSize& r : rebars_)
        if (r.index == index)
            return &r;
    return nullptr;
}

// Interpolates linearly between the two neighbouring rows. Outside the table the nearest end row
// is returned unchanged, with its own strength and not the one asked for; nothing is extrapolated.
// An empty table gives a default ConcreteAllowable.
ConcreteAllowable HanData::concreteFor(double strength) const
{
    if (concrete_.empty())
        return {};
    if (strength <= concrete_.front().strength)
        return concrete_.front();
    if (strength >= concrete_.back().strength)
        return concrete_.back();
    for (size_t i = 1; i < concrete_.size(); ++i) {
        const ConcreteAllowable& a = concrete_[i - 1];
        const ConcreteAllowable& b = concrete_[i];
        if (strength <= b.strength) {
            // The divisor is above zero even if two rows share a strength: the earlier tests leave
            // strength greater than a.strength, and here it is at most b.strength. For 20 between
            // rows of 18 and 24, t is 2/6, so values of 6 and 9 mix to 7.
            const double t = (strength - a.strength) / (b.strength - a.strength);
            auto mix = [t](double x, double y) { return x + (y - x) * t; };
            return {strength, mix(a.compression, b.compression), mix(a.shear, b.shear), mix(a.shearMax, b.shearMax),
                    mix(a.punching, b.punching), mix(a.bond, b.bond)};
        }
    }
    // A NaN strength fails every comparison above and ends here.
    return concrete_.back();
}

// The pointers refer to elements of products_ and stay valid until the products are read again or
// this object is destroyed. Discontinued products are included, in file order; an unknown type
// code gives an empty list.
std::vector<const Product*> HanData::productsOf(int typeCode) const
{
    std::vector<const Product*> list;
    for (const Product& p : products_)
        if (p.type == typeCode)
            list.push_back(&p);
    return list;
}

} // namespace Pavek16
