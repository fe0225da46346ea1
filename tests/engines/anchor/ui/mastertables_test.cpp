// The screens on the tendon master: tendon standards, drilling diameters and the search
// table. A confirmed change is written into the working database and the engine reloads it;
// a refused or cancelled one leaves the database as it was.
#include "engines/anchor/ui/mastertables.h"

#include "screens_support.h"

#include "platform/widgets/screenkit.h"
#include "platform/widgets/spreadgrid.h"

#include <QPushButton>

#include <functional>

using namespace Ostrel16;
using namespace Ostrel16::screens;
using tablekit::ScreenDialog;

namespace {

struct MasterScreen : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(folder.ok);
        setMasterReload([this] { ++reloads; });
    }
    void TearDown() override { setMasterReload({}); }

    basDB::TendonRow firstTendon()
    {
        basDB::TendonDB db;
        const auto methods = db.Methods(1);
        EXPECT_TRUE(methods && !methods->empty());
        const auto rows = db.Tendons(1, methods->front().code, -1);
        EXPECT_TRUE(rows && !rows->empty());
        return rows->front();
    }

    // Writes the perimeter of a tendon straight into the working master.
    static void setPerimeter(const basDB::TendonRow& t, double perimeter)
    {
        basDB::ConnectionPtr conn;
        ASSERT_TRUE(basDB::OpenConnection(conn, basDB::MasterDBPath(basDB::kTendonFile)));
        basDB::RecordsetPtr rs;
        basDB::OpenRecordset(conn, rs,
                             QStringLiteral("UPDATE TENDON SET TD_SYUTYOU = ? WHERE TD_CODE = ? AND TD_MECODE = ? AND "
                                            "TD_STCODE = ? AND TD_NUM = ?"),
                             {perimeter, t.kind, t.method, t.standard, t.num});
        basDB::CloseRecordset(rs);
        basDB::CloseConnection(conn);
    }

    ProgramFolder folder;
    msg::ScriptedMessages messages;
    int reloads = 0;
};

} // namespace

TEST_F(MasterScreen, TendonStandardChangeIsWrittenAndReloaded)
{
    const basDB::TendonRow before = firstTendon();
    whenShown<ScreenDialog>([](ScreenDialog* d) {
        d->grid()->setText(TendonStandardSource::Tus + 1, 1, QStringLiteral("190.5"));
        d->grid()->setText(TendonStandardSource::Extra + 1, 1, QStringLiteral("1100"));
        d->okButton()->click();
    });
    EXPECT_EQ(TendonStandardDialog(0), -1);
    const basDB::TendonRow after = firstTendon();
    EXPECT_DOUBLE_EQ(after.tensileLoadSI, 190500.0);
    EXPECT_EQ(after.extraLength, 1100);
    EXPECT_DOUBLE_EQ(after.yieldLoadSI, before.yieldLoadSI);
    EXPECT_EQ(after.name, before.name);
    EXPECT_EQ(reloads, 1);
}

TEST_F(MasterScreen, AValueTheUserLeftIsWrittenBackAsTheMasterHeldIt)
{
    setPerimeter(firstTendon(), 46.65);
    QString shown;
    whenShown<ScreenDialog>([&shown](ScreenDialog* d) {
        shown = d->grid()->text(TendonStandardSource::Perimeter + 1, 1);
        d->grid()->setText(TendonStandardSource::Extra + 1, 1, QStringLiteral("1200"));
        d->okButton()->click();
    });
    EXPECT_EQ(TendonStandardDialog(0), -1);
    EXPECT_EQ(shown, QStringLiteral("46.7")); // one decimal by the program's rounding
    const basDB::TendonRow after = firstTendon();
    EXPECT_DOUBLE_EQ(after.perimeter, 46.65); // not rounded to what the screen shows
    EXPECT_EQ(after.extraLength, 1200);
}

TEST_F(MasterScreen, YieldAboveTensileIsRefused)
{
    const basDB::TendonRow before = firstTendon();
    whenShown<ScreenDialog>([](ScreenDialog* d) {
        d->grid()->setText(TendonStandardSource::Tys + 1, 1, QStringLiteral("999"));
        d->okButton()->click();
        EXPECT_TRUE(d->isVisible());
        d->cancelButton()->click();
    });
    EXPECT_EQ(TendonStandardDialog(0), 0);
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("1行目の降伏荷重Tysが引張荷重Tusを超えています。"));
    EXPECT_DOUBLE_EQ(firstTendon().yieldLoadSI, before.yieldLoadSI);
    EXPECT_EQ(reloads, 0);
}

TEST_F(MasterScreen, AChosenTendonGivesTheReplyText)
{
    QString reply;
    whenShown<ScreenDialog>([](ScreenDialog* d) {
        ASSERT_NE(d->pickButton(), nullptr);
        d->grid()->setActiveCell(1, 1);
        d->pickButton()->click();
    });
    EXPECT_EQ(TendonStandardDialog(0, {}, &reply), -1);
    const QStringList fields = reply.split(QLatin1Char(','));
    ASSERT_EQ(fields.size(), 7);
    const basDB::TendonRow t = firstTendon();
    EXPECT_EQ(fields[0], t.name);
    EXPECT_EQ(fields[1], QStringLiteral("PC鋼より線"));
    EXPECT_DOUBLE_EQ(fields[5].toDouble(), t.tensileLoadSI / 1000.0);
    EXPECT_DOUBLE_EQ(fields[6].toDouble(), t.yieldLoadSI / 1000.0);
    EXPECT_EQ(fields[4].toInt(), t.drilling[0]);
}

// Carbon-fibre strands and organic composites are not in the shipped master: the entry says so
// by name instead of a bare "nothing registered".
TEST_F(MasterScreen, MaterialWithoutTendonsSaysSo)
{
    const std::pair<int16_t, const char*> cases[] = {{3, "炭素繊維より線"}, {4, "有機複合材"}};
    for (const auto& [material, name] : cases) {
        messages.clear();
        EXPECT_EQ(TendonStandardDialog(material), 0);
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text,
                  QString::fromUtf8(name) + QStringLiteral("のテンドン規格は、同梱のマスターデータに含まれていません。"));
    }
}

TEST_F(MasterScreen, DrillingDiametersAreWritten)
{
    whenShown<ScreenDialog>([](ScreenDialog* d) {
        d->grid()->setText(DrillDiameterSource::Drill1 + 2, 1, QStringLiteral("146"));
        d->okButton()->click();
    });
    EXPECT_EQ(DrillDiameterDialog(0), -1);
    EXPECT_EQ(firstTendon().drilling[1], 146);
    EXPECT_EQ(reloads, 1);
}

// A save refused because another program changed the master since the screen read it names the
// screen's own table, and writes nothing.
TEST_F(MasterScreen, ARefusedSaveNamesItsScreensTable)
{
    const basDB::TendonRow before = firstTendon();
    const struct {
        const char* table;
        std::function<int()> open;
        int column;
        double perimeter; // what the other program writes
    } screens[] = {
        {"テンドン規格", [] { return TendonStandardDialog(0); }, -1, 99.5},
        {"削孔径", [] { return DrillDiameterDialog(0); }, DrillDiameterSource::Drill1 + 2, 98.5},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.table);
        messages.clear();
        const int column = s.column;
        const double perimeter = s.perimeter;
        whenShown<ScreenDialog>([&, column, perimeter](ScreenDialog* d) {
            if (column >= 0)
                d->grid()->setText(column, 1, QStringLiteral("147"));
            setPerimeter(before, perimeter); // another program's save
            d->okButton()->click();
        });
        EXPECT_EQ(s.open(), 0);
        ASSERT_FALSE(messages.calls().empty());
        const QString said = messages.calls().back().text;
        EXPECT_TRUE(said.startsWith(QString::fromUtf8(s.table) + QStringLiteral("を保存できませんでした。")))
            << said.toStdString();
        EXPECT_NE(firstTendon().drilling[1], 147);
    }
    EXPECT_EQ(reloads, 0);
}

TEST_F(MasterScreen, SearchTableMarksAMethodOutOfTheSearch)
{
    whenShown<ScreenDialog>([](ScreenDialog* d) {
        EXPECT_EQ(d->grid()->text(SearchTableSource::Searched + 1, 1), QStringLiteral("1"));
        d->grid()->setText(SearchTableSource::Searched + 1, 1, QStringLiteral("0"));
        d->okButton()->click();
    });
    EXPECT_EQ(SearchTableDialog(), -1);
    SearchTableSource source;
    tablekit::Screen screen;
    QString error;
    ASSERT_TRUE(source.load(screen, error));
    const tablekit::Sheet& sheet = screen.sheet();
    bool found = false;
    for (int r = 0; r < static_cast<int>(sheet.rows.size()); ++r)
        if (sheet.cell(r, SearchTableSource::Searched) == QLatin1String("0"))
            found = true;
    EXPECT_TRUE(found);
}
