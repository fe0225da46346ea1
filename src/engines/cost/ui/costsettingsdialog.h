#pragma once
// The approximate-cost settings screen of the cost engine ("概算工事費設定"). It edits the
// settings the engine holds (GaisanEngine::SetSettings before the screen) and the cost rows of
// the registered tendon specifications exchanged with it (their maintenance values), and
// answers 0 "キャンセル", 1 "OK", 2 "OK" with the automatic design requested ("自動計算へ").
// Only a confirmed screen changes what the engine holds.
//
// Settings fields edited: +4 productivity file and +8 unit-price file (files of the folder
// "AncEsty"), +1 drilling method, +2 assembly, +12 anchorage method, +14 maintenance cost and
// +28 its service period, +70 construction days, +84 relocation of the boring machine and +88
// its length, +96 scaffolding with +100 width and +108 height, +116 angle-adjusting pedestal,
// +0 the old association of the cost tables. Rows: the inspection interval (years, third
// value) and the share of lift-off tests (%, fourth value); -1 = not entered.
#include "platform/widgets/screenkit.h"
#include "records/gaisanrecords.h"
#include "records/designrecords.h"

#include <QDialog>

#include <vector>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QPushButton;
class SpreadGrid;

namespace Ostrel16 {
class GaisanEngine;
}

namespace Ostrel16::costui {

class CostSettingsForm {
public:
    void load(const GaisanSettings& settings, const std::vector<GaisanCostRow>& slopeRows,
              const std::vector<GaisanCostRow>& retainingRows);
    void store(GaisanSettings& settings, std::vector<GaisanCostRow>& slopeRows,
               std::vector<GaisanCostRow>& retainingRows) const;
    QString validate() const;

    QString productivityFile;
    QString unitPriceFile;
    uint8_t oldAssociation = 0;
    uint8_t drillingKind = 0;
    uint8_t assemblyKind = 0;
    int16_t anchorageMethod = 0;
    int16_t maintenanceOn = 0;
    int16_t servicePeriod = 0;
    int16_t constructionDaysOn = -1;
    int16_t relocationOn = 0;
    double relocationLength = -1e308;
    int16_t scaffoldOn = 0;
    double scaffoldWidth = -1e308;
    double scaffoldHeight = -1e308;
    int16_t pedestalOn = 0;
    std::vector<GaisanCostRow> rows[2]; // slope anchors, earth-retaining anchors
};

// The files of the folder "AncEsty" with the extension of a kind (".b160", ".t160" …).
QStringList costFiles(const QString& extension);

class CostSettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit CostSettingsWindow(CostSettingsForm& form, QWidget* parent = nullptr);
    int answer() const { return answer_; }
    bool takeValues();

    QComboBox* productivityBox() const { return productivity_; }
    QComboBox* unitPriceBox() const { return unitPrice_; }
    QComboBox* drillingBox() const { return drilling_; }
    QComboBox* assemblyBox() const { return assembly_; }
    QComboBox* anchorageBox() const { return anchorage_; }
    QCheckBox* maintenanceBox() const { return maintenance_; }
    NumberBox* periodBox() const { return period_; }
    QCheckBox* daysBox() const { return days_; }
    QCheckBox* relocationBox() const { return relocation_; }
    NumberBox* relocationLengthBox() const { return relocationLength_; }
    QCheckBox* scaffoldBox() const { return scaffold_; }
    NumberBox* scaffoldWidthBox() const { return scaffoldWidth_; }
    NumberBox* scaffoldHeightBox() const { return scaffoldHeight_; }
    QCheckBox* pedestalBox() const { return pedestal_; }
    QCheckBox* oldAssociationBox() const { return oldAssociation_; }
    SpreadGrid* rowGrid() const { return grid_; }
    QPushButton* button(const QString& caption) const;

private:
    QWidget* buildFiles();
    QWidget* buildWork();
    QWidget* buildExtra();
    QWidget* buildMaintenance();
    void fillRowGrid();
    QBoxLayout* buildButtons();
    void showForm();
    void enableControls();
    void finish(int answer);

    CostSettingsForm& form_;
    int answer_ = 0;
    QComboBox* productivity_;
    QComboBox* unitPrice_;
    QComboBox* drilling_;
    QComboBox* assembly_;
    QComboBox* anchorage_;
    QCheckBox* maintenance_;
    NumberBox* period_;
    QCheckBox* days_;
    QCheckBox* relocation_;
    NumberBox* relocationLength_;
    QCheckBox* scaffold_;
    NumberBox* scaffoldWidth_;
    NumberBox* scaffoldHeight_;
    QCheckBox* pedestal_;
    QCheckBox* oldAssociation_;
    SpreadGrid* grid_;
};

// The screen on the engine's settings and rows, placed over the main window; `result` and the
// return value: 0 cancelled, 1 confirmed, 2 confirmed with the automatic design requested.
// Belongs to `parent` (when given) and opens centred over it, else over the rectangle.
int16_t SettingsDialog(GaisanEngine& engine, int32_t left, int32_t top, int32_t height, int32_t width,
                       int16_t& result, QWidget* parent = nullptr);

} // namespace Ostrel16::costui
