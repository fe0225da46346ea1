#pragma once
// The cost and print requests of the DDE client (`QRV3DRead`) and the replies they post: a
// comma list that begins "DataVersion 1.00" carries one anchor, the four cost settings the
// client received on GAISAN_KOHI and the drilling lengths of ten strata; it is checked by the
// anchor engine, converted into cost row 1 and priced by a cost calculation object.
//
// Every field ends with a comma. Fields 2 to 4 are texts; 5, 10 to 20 and 23 typed numbers
// (16-bit integers, doubles, bytes); 21 and 22 the names of the unit-price and productivity
// files; 46 to 55 the drilling lengths of strata 1 to 10 (45, 56, 57 read and not used).
// A typed field that is empty, not a number or out of range for its type, a file name that
// is not the bare name of a file present in the folder AncEsty, or a value that cannot be
// written into the cost row refuses the request with "-1" on PRICE_RESULT before anything
// changes.
#include "engines/anchor/anccalc.h"
#include "records/gaisanrecords.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class Design;

namespace Ostrel16 {
class IGaisanCalc;
class GaisanTable;
} // namespace Ostrel16

namespace QRV3DRead {

inline const QString kDataVersion = QStringLiteral("DataVersion 1.00");
inline const QString kRefused = QStringLiteral("-1");

// A request as read, its typed fields converted.
struct CostRequest {
    Ostrel16::CostRequestRecord Record;
    uint8_t DrillingKind = 0; // field 19
    uint8_t AssemblyKind = 0; // field 20
    QString UnitPriceFile;    // field 21
    QString ProductivityFile; // field 22
    double HeadLength = 0;    // field 23
    // Fields 45 to 57 (index 0 is field 45).
    std::array<double, 13> Layers{};
};

enum class ReadOutcome {
    Ok,
    WrongVersion, // field 1 is not "DataVersion 1.00": no reply at all
    BadField,     // refused with "-1"
};

// Reads a request (the text is consumed). `costFolder` is the folder AncEsty with a closing
// separator, where fields 21 and 22 must name files. `why` names the first bad field.
ReadOutcome ReadCostRequest(QString& text, const QString& costFolder, CostRequest& request, QString* why = nullptr);

// Posts the pending reply of an item (stored with its holder before).
using PostItem = std::function<void(const QString& item)>;

// `QRV3DRead.ParseCostRequest`: -1 when the request was accepted and priced into
// GaisanResult0, 0 otherwise (a refusal has posted "-1" on PRICE_RESULT; a wrong version
// posts nothing).
int16_t ParseCostRequest(Design& d, const QString& costFolder, QString text, Ostrel16::IGaisanCalc& calc,
                         const PostItem& post);

// The PRICE_RESULT reply of a priced request: the anchor cost, ",", the seven values of every
// line item of group 1 each followed by "," (commas removed from the texts, NULs removed from
// the whole), or "(No Information)"; then "[EOF]," and one NUL.
QString PriceResultText(int32_t anchorCost, const Ostrel16::GaisanTable& table);

// The GAISAN_KOHI reply of the settings exchange.
QString GaisanKohiReply(bool accepted, const GaisanSettings& settings);

// `frmDDEForm.CmdSelect_Execute_Gaisan`: a new cost calculation object, the request priced
// and its line items posted on PRICE_RESULT (a refusal posts "-1"). An engine failure is a
// refusal too.
void ExecuteCostRequest(Design& d, const QString& costFolder, const QString& request, const PostItem& post);

// `QRV3DRead.RunPrintRequest`: prices the request, runs the cost database object's
// calculation (whose cost sheet, handed up through the cost screens, makes the output), then
// resets the design data. False when the request was not accepted (nothing output).
bool RunPrintRequest(Design& d, const QString& costFolder, const QString& request, const PostItem& post);

} // namespace QRV3DRead
