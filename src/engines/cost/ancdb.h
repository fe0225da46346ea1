#pragma once
// The cost database object: created per cost request (and once at start-up as the master-
// database object handed to the reaction-body engine). It prices a design like GaisanCalc
// and gives the cost table of the comparison sheet.
//
// Calc ends in the printed or Word cost sheet of the work kind; that output belongs to the
// program and is reached through the cost screens (CostScreens::costReport). With no cost
// screens installed Calc only computes. While the single anchor calculation asks for the price or the cost
// list of one of its designs, Calc (anchor work) and GetList also report them to that run
// (calcrunner.h), whose result screens show them.
#include "records/gaisanrecords.h"
#include "engines/cost/gaisantable.h"

#include "masterdb/masterdatabase.h"
#include "records/designrecords.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace Ostrel16 {

// The anchor-work line items of a cost table as the cost list of the single calculation shows
// them: item, specification, unit, quantity, unit price, amount (yen, "-" when they cannot be
// computed) and remarks, then the total line "合計" with the sum of the amounts ("-" when a line
// has none): the amount the anchor work is priced at.
std::vector<QStringList> costListRows(const GaisanTable& table);

// The operations the program calls (a scripted fake stands in for tests of program code).
class IAncDB : public masterdb::IMasterDatabase {
public:
    virtual void SetSettings(const GaisanSettings& settings) = 0;
    virtual void Calc(const GaisanSettings& settings, const GaisanMode& mode, const GaisanInput& input,
                      GaisanResult& result) = 0;
    virtual GaisanTablePtr GetList(const GaisanSettings& settings, const GaisanMode& mode, const GaisanInput& input) = 0;
};

class AncDB : public IAncDB {
public:
    // The program folder (with a closing separator) and the master-database folder below it.
    void SetAppPath(const QString& path) override;
    void SetDBFolder(const QString& folder) override { dbFolder_ = folder; }
    const QString& AppPath() const { return appPath_; }
    const QString& DBFolder() const { return dbFolder_; }
    // Ready: -1 (the cost folder exists), else 0.
    void Init(int16_t& ready) const override;

    // The project's cost settings (a copy).
    void SetSettings(const GaisanSettings& settings) override { settings_ = settings; }
    const GaisanSettings& Settings() const { return settings_; }

    // Prices the work kind of the run parameters (+0) into the result and hands the cost
    // table up through the cost screens, when installed (CostScreens::costReport).
    void Calc(const GaisanSettings& settings, const GaisanMode& mode, const GaisanInput& input,
              GaisanResult& result) override;
    // The cost table of a design: anchor work (groups 0 and 1), reaction-body work (group 2,
    // for a pattern of the automatic design) and maintenance (group 3, when the settings
    // estimate it).
    GaisanTablePtr GetList(const GaisanSettings& settings, const GaisanMode& mode, const GaisanInput& input) override;

private:
    QString costFolder() const;

    QString appPath_;
    QString dbFolder_;
    GaisanSettings settings_;
};

} // namespace Ostrel16
