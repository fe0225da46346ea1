#include "engines/cost/gaisanengine.h"

#include "engines/cost/costscreenhost.h"
#include "platform/screenhost.h"
#include "engines/cost/costdata.h"

#include "platform/vbnum.h"
#include "platform/vbraise.h"

namespace Ostrel16 {

namespace {

QStringList problems(const QString& fileName, const QString& kind)
{
    const QString path = costFilePath(fileName);
    if (path.isEmpty())
        return {QStringLiteral("ファイル名 \"%1\" は使えません。").arg(fileName)};
    const auto f = CostDataCache::instance().file(path);
    if (!f->exists())
        return {QStringLiteral("%1 が見つかりません。").arg(path)};
    QStringList out;
    for (const QString& e : f->errors())
        out << path + QLatin1Char(' ') + e;
    if (f->kind() != kind)
        out << QStringLiteral("%1 ファイルの種類が %2 ではありません。").arg(path, kind);
    if (f->edition() != kCostEdition)
        out << QStringLiteral("%1 %2年度版ではありません(%3)。").arg(path, kCostEdition, f->edition());
    return out;
}

} // namespace

GaisanEngine::GaisanEngine()
{
    int16_t option = 0;
    Reset(settings_, option);
}

void GaisanEngine::Reset(GaisanSettings& s, int16_t&) const
{
    s.clear();
    s.setOldAssociationMethod(0);      // +0  current association of the cost tables
    s.setDrillingKind(0);              // +1  0 単管, 1 二重管
    s.setAssemblyKind(0);              // +2  0 現場組立加工, 1 工場組立加工
    s.setProductivityFile(kDefaultProductivityFile); // +4
    s.setUnitPriceFile(kDefaultUnitPriceFile);       // +8
    s.setAnchorageMethod(0);           // +12 0 くさび定着, 1 くさびナット定着
    s.setMaintenanceOn(0);             // +14 maintenance cost not estimated
    s.setRunOptionA(0);                // +16
    s.setRunOptionB(0);                // +18
    s.setUnusedCodeA(0);               // +20 not used by the engine
    s.setUnusedCodeB(0);               // +22 not used
    s.setUnusedLong(0);                // +24 not used
    s.setMaintenanceSetting(50);       // +28 service period for maintenance, years
    s.setUnusedCodeC(0);               // +30 not used
    s.setUnusedRealA(0.0);             // +32 not used
    s.setUnusedRealB(0.0);             // +40 not used
    s.setAnchorScreenValueA(0);        // +48 handed to the anchor settings screen
    s.setAnchorScreenValueB(0);        // +50 handed to the anchor settings screen
    s.setRunSetting(0);                // +52 copied into the run parameters, not priced
    s.setEngineText(QString());        // +56 copied into the run parameters, not priced
    s.setEngineLong(0);                // +60 copied into the run parameters, not priced
    s.setRunCode(0, 0);                // +64 copied into the run parameters, not priced
    s.setRunCode(1, 0);                // +66 copied into the run parameters, not priced
    s.setRunCode(2, 0);                // +68 copied into the run parameters, not priced
    s.setConstructionDaysOn(-1);       // +70 construction days worked out
    s.setUnusedCode(0, 0);             // +72 not used
    s.setUnusedCode(1, 0);             // +74 not used
    s.setUnusedCode(2, 0);             // +76 not used
    s.setUnusedSingle(vb::kUnsetSingle); // +80 not used (unset)
    s.setRelocationOn(0);              // +84 relocation of the boring machine not estimated
    s.setRelocationLength(vb::kUnsetDouble); // +88 construction length, m
    s.setScaffoldOn(0);                // +96 scaffolding not estimated
    s.setScaffoldWidth(vb::kUnsetDouble);    // +100 m
    s.setScaffoldHeight(vb::kUnsetDouble);   // +108 m
    s.setPedestalOn(0);                // +116 -1 = angle-adjusting pedestals are used
}

void GaisanEngine::SetSettings(const GaisanSettings& settings) { settings_ = settings; }

void GaisanEngine::IsTankaFileValid(uint8_t& valid) const
{
    const auto f = CostDataCache::instance().file(costFilePath(settings_.unitPriceFile()));
    valid = f->isValid(kKindUnitPrice) ? 1 : 0;
}

void GaisanEngine::IsBugakariFileValid(uint8_t& valid) const
{
    const auto f = CostDataCache::instance().file(costFilePath(settings_.productivityFile()));
    valid = f->isValid(kKindProductivity) ? 1 : 0;
}

QStringList GaisanEngine::TankaFileProblems() const { return problems(settings_.unitPriceFile(), kKindUnitPrice); }

QStringList GaisanEngine::BugakariFileProblems() const
{
    return problems(settings_.productivityFile(), kKindProductivity);
}

void GaisanEngine::SettingExchange(const std::vector<GaisanCostRow>& slopeRows,
                                   const std::vector<GaisanCostRow>& retainingRows)
{
    rows_[0] = slopeRows;
    rows_[1] = retainingRows;
}

void GaisanEngine::SettingExchange(GaisanSettings& settings) const { settings = settings_; }

void GaisanEngine::SettingExchange(int16_t list, int16_t index, GaisanCostRow& row) const
{
    if (list < 0 || list > 1 || index < 0 || index >= static_cast<int>(rows_[list].size()))
        vb::raise(vb::ErrSubscript, QStringLiteral("GaisanEngine"));
    row = rows_[list][static_cast<size_t>(index)];
}

std::vector<GaisanCostRow>& GaisanEngine::ExchangeRows(int16_t list)
{
    if (list < 0 || list > 1)
        vb::raise(vb::ErrSubscript, QStringLiteral("GaisanEngine"));
    return rows_[list];
}

// ---------------------------------------------------------------------------------------------
// Screens

int16_t GaisanEngine::SettingsDialog(int32_t left, int32_t top, int32_t height, int32_t width, int16_t& result)
{
    result = costScreens().costSettings(*this, {left, top, height, width});
    if (result == 1 || result == 2)
        ddeReply_ = QStringLiteral("DIALOGOK");
    return result;
}

int16_t GaisanEngine::TankaDialog(int16_t index)
{
    return costScreens().unitPrices(*this, index);
}

int16_t GaisanEngine::MaterialInfoDialog()
{
    return costScreens().materialInfo(*this);
}

namespace {
int16_t productivity(GaisanEngine& engine, ProductivityTable table)
{
    return costScreens().productivity(engine, table);
}
} // namespace

int16_t GaisanEngine::BugakariMlitDialog() { return productivity(*this, ProductivityTable::Mlit); }
int16_t GaisanEngine::BugakariRsiDialog() { return productivity(*this, ProductivityTable::Rsi); }
int16_t GaisanEngine::BugakariSslDialog() { return productivity(*this, ProductivityTable::Ssl); }
int16_t GaisanEngine::BugakariNmDialog() { return productivity(*this, ProductivityTable::Nm); }
int16_t GaisanEngine::BugakariHanDialog() { return productivity(*this, ProductivityTable::Han); }
int16_t GaisanEngine::BugakariMaintDialog() { return productivity(*this, ProductivityTable::Maintenance); }

int16_t GaisanEngine::ConvertFileDialog()
{
    return costScreens().convertFile();
}

int16_t GaisanEngine::RsiOptionDialog()
{
    return costScreens().rsiOptions();
}

} // namespace Ostrel16

namespace Ostrel16 {

namespace {
CostRunListener*& currentListener()
{
    static CostRunListener* listener = nullptr;
    return listener;
}
} // namespace

CostScreens& costScreens() { return ScreenHost<CostScreens>::current(); }

CostScreens* setCostScreens(CostScreens* screens) { return ScreenHost<CostScreens>::install(screens); }

CostRunListener* costRunListener() { return currentListener(); }

CostRunListener* setCostRunListener(CostRunListener* listener)
{
    CostRunListener* before = currentListener();
    currentListener() = listener;
    return before;
}

} // namespace Ostrel16
