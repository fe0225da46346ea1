#pragma once
// The tendon selection of a driving program: one tendon chosen from the master databases in
// four cascading steps (steel kind, method, standard, nominal name), with its extra length
// and drilling diameter shown, handed back as one text of the four names and five values.
//
// TendonSelection is the dialog's logic over the four lists; the window (frmDDETendonSelect)
// mirrors it into its drop-down lists. A list that cannot be read (the database's connect
// message has been shown) stays empty and the dialog stays usable.
#include "masterdb/basdb.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace shell {

// The caller's choice: kind, method, standard and nominal name, each the part before the next
// comma with blanks trimmed; a name without a comma after it is empty.
struct GivenTendon {
    QString Kind, Method, Standard, Name;
};
GivenTendon ParseGivenTendon(const QString& text);

// The part of `text` before its first comma, trimmed; the part and the comma leave the text.
// Without a comma: empty, and the text stays.
QString GetCsvItem(QString& text);

// The five values of a tendon as the reply carries them: extra length, perimeter, tensile
// and yield load (SI) and drilling diameter, each followed by " , ".
QString TendonDetails(const basDB::TendonRow& tendon, int16_t drillingDiameter);

class TendonSelection {
public:
    struct Entry {
        QString Text;
        int16_t Data = 0;
    };
    struct Tendon {
        QString Name;
        QString Details;
        int16_t ExtraLength = 0;
        int16_t DrillingDiameter = 0;
    };

    explicit TendonSelection(basDB::TendonDB& db) : db_(db) {}

    // The lists as the window shows them, and the selected entry of each (-1 none).
    std::vector<Entry> Kinds, Methods, Standards;
    std::vector<Tendon> Tendons;
    bool StandardsEnabled = true;
    int KindIndex = -1, MethodIndex = -1, StandardIndex = -1, TendonIndex = -1;
    // The current choice as codes (-1 none).
    int16_t KindCode = -1, MethodCode = -1, StandardNo = -1;
    // The two display fields ("余長", "削孔径"); empty when no tendon is shown.
    QString ExtraText, DrillText;

    // The lists filled and the caller's choice selected where the lists hold it.
    void Load(const GivenTendon& given);
    // The user's choices (an index of the list concerned).
    void ChooseKind(int index);
    void ChooseMethod(int index);
    void ChooseStandard(int index);
    void ChooseTendon(int index);
    // "OK": the reply text, or nullopt after the message that a choice is missing.
    std::optional<QString> Confirm() const;

private:
    void fillKinds();
    void fillMethods();
    void fillStandards();
    void fillTendons();
    void showTendon();
    void clearDisplay();

    basDB::TendonDB& db_;
};

} // namespace shell
