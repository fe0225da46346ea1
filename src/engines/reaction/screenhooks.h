#pragma once
// The screens of the reaction-body engine, as the engine calls them.
//
// The engine lives in the core library and knows no windows: the window layer installs an
// implementation of HanScreens (Pavek16::ui::installHanScreens) at start-up. Without one,
// every screen answers 0 (cancelled) and changes nothing.
//
// The functions of namespace `screens` are what the engine's screen operations do: build
// the screen from the data folder, show it, write the data files back when the screen was
// confirmed, and hand back the answer, whether files were written (the engine then reloads
// its tables) and a picked value.
#include "engines/reaction/screentables.h"
#include "engines/reaction/sectionobjects.h"
#include "engines/reaction/uragome.h"

#include <QString>

#include <cstdint>

class HanDesignRecord;
class HanAuxRecord;

namespace Pavek16 {

// The owner window's left, top, height and width in twips; zero width: none.
struct WindowPlace {
    int32_t left = 0;
    int32_t top = 0;
    int32_t height = 0;
    int32_t width = 0;
};

class HanScreens {
public:
    virtual ~HanScreens() = default;
    // "反力体設定" on the records and objects; -1 confirmed (they changed), 0 cancelled.
    // `frames` may be null; `nextStep` receives NextStep::None, Calculate or AutoDesign.
    virtual int16_t settingsDialog(HanDesignRecord& han, HanAuxRecord& aux, SeinouKeisuu& seinou, Uragome& uragome,
                                   GenbaFrameListPtr frames, const WindowPlace& place, int16_t& nextStep) = 0;
    // "安全係数" on a set of safety factors; -1 confirmed, 0 cancelled.
    virtual int16_t safetyFactorDialog(GammaKeisuu& factors) = 0;
    // A data screen (see TableDialog): -1 confirmed or picked, 0 otherwise.
    virtual int16_t tableDialog(TableScreen& screen, const WindowPlace& place) = 0;
};

// The screens in use (null: none installed).
HanScreens* hanScreens();
// Installs `screens` (not owned; null removes) and returns the one it replaces.
HanScreens* setHanScreens(HanScreens* screens);

namespace screens {

struct Outcome {
    int16_t answer = 0;  // the screen's answer
    bool saved = false;  // data files were rewritten
    QString picked;      // the value a pick handed back
};

// The text of a data file: the data folder, its "Default" copies, then the shipped assets
// ("HanData/Default"); "" when none can be read.
QString readDataFile(const QString& folder, const QString& file);
// Writes a data file of the data folder whole or not at all; on failure shows
// "…に書き込めませんでした。" and returns false.
bool writeDataFile(const QString& folder, const QString& file, const QString& text);

// Shows a built data screen and writes its sources back when it was confirmed.
Outcome runTableScreen(TableScreen& screen, const QString& folder, const WindowPlace& place = {});

// "コンクリートの許容応力度" (0), "鋼材の許容応力度" (1), "地盤の許容支持力" (2).
Outcome allowableStressDialog(const QString& folder, int16_t index);
// "異形鉄筋".
Outcome rebarDialog(const QString& folder);
// "土留め用の鋼材": 1 Ｈ形鋼, 2 溝形鋼, 3 等辺山形鋼, 4 不等辺山形鋼.
Outcome steelDialog(const QString& folder, int16_t index);
// The catalogue of a type. The menu passes the engine's type number with the flag -1 (the
// catalogue can be edited); the conditions and results windows pass the record's type code
// with the flag 0 (it is only shown).
Outcome productList(const QString& folder, int16_t type, int16_t flag);
// "GRASP": standard sections, their common values and the box-out references.
Outcome graspDialog(const QString& folder);
// "アンカー箱抜径". Flag 0: a reference value is picked (answer -1, `d1` takes it); flag -1:
// the references can be edited as well.
Outcome boxOutDialog(const QString& folder, float& d1, int16_t flag);
// "標準断面" for the record's type code `typeIndex`. `allTypes` -1 shows the five types
// (the menu), 0 the one type (the conditions window); `editable` -1 lets the standard
// sections be edited. Answer -1 when the standard sections were chosen ("選択").
Outcome standardSectionDialog(const QString& folder, int16_t typeIndex, int16_t allTypes, int16_t editable,
                              const WindowPlace& place);
// "安全係数": the default safety factors of the data folder (Safety.dat).
Outcome safetyFactorDialog(const QString& folder);
// "反力体設定".
int16_t settingsDialog(HanDesignRecord& han, HanAuxRecord& aux, SeinouKeisuu& seinou, Uragome& uragome,
                       GenbaFrameListPtr frames, const WindowPlace& place, int16_t& nextStep);

// The default safety factors: the table "gamma" of Safety.dat (the shipped text when the
// data folder has none). Factors the table does not give stay as they are.
void loadSafetyFactors(const DataFileReader& read, GammaKeisuu& g);
QString defaultSafetyFactorText();
// The text of Safety.dat holding `g`, keeping the comments of `original`.
QString safetyFactorText(const GammaKeisuu& g, const QString& original);

} // namespace screens

} // namespace Pavek16
