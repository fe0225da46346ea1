/*
 * Appends to and looks up the two nested lists, tables in a list and rows in a table. An object is
 * added empty and filled afterwards through the returned pointer, which shares it with the list.
 * Entries are only ever added at the end, so an index keeps naming the same object.
 */
#include "engines/cost/qtytables.h"

#include "platform/vbraise.h"

namespace QtyTables {

namespace {
void checkAppend(size_t size, const char* what)
{
    // Count() narrows the size to int16_t, whose largest value is 32767; one entry more would make
    // it negative.
    if (size >= 32767)
        vb::raise(vb::ErrOverflow, QString::fromLatin1(what));
}
} // namespace

RowPtr Table::AddRow()
{
    checkAppend(rows_.size(), "QtyTables.Table");
    rows_.push_back(std::make_shared<Row>());
    return rows_.back();
}

RowPtr Table::Item(int index)
{
    if (index < 1 || index > static_cast<int>(rows_.size()))
        vb::raise(vb::ErrSubscript, QStringLiteral("QtyTables.Table"));
    return rows_[static_cast<size_t>(index - 1)];
}

std::shared_ptr<const Row> Table::Item(int index) const
{
    if (index < 1 || index > static_cast<int>(rows_.size()))
        vb::raise(vb::ErrSubscript, QStringLiteral("QtyTables.Table"));
    return rows_[static_cast<size_t>(index - 1)];
}

TablePtr TableList::Add()
{
    checkAppend(tables_.size(), "QtyTables.TableList");
    tables_.push_back(std::make_shared<Table>());
    return tables_.back();
}

TablePtr TableList::Item(int index)
{
    if (index < 1 || index > static_cast<int>(tables_.size()))
        vb::raise(vb::ErrSubscript, QStringLiteral("QtyTables.TableList"));
    return tables_[static_cast<size_t>(index - 1)];
}

std::shared_ptr<const Table> TableList::Item(int index) const
{
    if (index < 1 || index > static_cast<int>(tables_.size()))
        vb::raise(vb::ErrSubscript, QStringLiteral("QtyTables.TableList"));
    return tables_[static_cast<size_t>(index - 1)];
}

} // namespace QtyTables
