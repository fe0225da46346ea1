#pragma once
// The items of one group of a cost data file (costfileedit.h) as a table screen shows them:
// code, name, specification and unit (shown only), the value and its source. A save rewrites
// the value and source fields of the file's items, and nothing else of the file.
#include "engines/cost/costfileedit.h"
#include "platform/tablescreen.h"

namespace Ostrel16 {

class CostItemsSource : public tablekit::Source {
public:
    CostItemsSource(QString path, QString title, ItemGroup group, int decimals, QString valueHeader);
    bool load(tablekit::Screen& screen, QString& error) override;
    bool save(const tablekit::Screen& screen, QString& error) override;
    enum Column { Code, Name, Spec, Unit, Value, Source, ColumnCount };

private:
    QString path_;
    QString title_;
    ItemGroup group_;
    int decimals_;
    QString valueHeader_;
};

} // namespace Ostrel16
