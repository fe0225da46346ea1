#pragma once
// The imports' view of the bridge library (links::BridgeApi) over the loaded library: each
// call goes to the export of the same name, texts cross as CP932 bytes in the fixed fields
// of the records, and the library's refusals keep their meaning (a shape of more points than
// the caller's arrays hold answers -1; a polygon without a property leaves it unchanged).
#include "links/bridgeimport.h"
#include "links/trelinlibrary.h"

#include <memory>
#include <optional>

namespace links {

class TrelInBridge final : public BridgeApi {
public:
    // Over the program's library, loaded by the first init() (after its message when it
    // cannot be, every call then answers its failure result).
    TrelInBridge() = default;
    // Over this library; a null library answers every call with its failure result.
    explicit TrelInBridge(std::shared_ptr<TrelInLibrary> library);

    void init() override;
    void exit() override;
    int openCadFile(const QString& folder, int showTerrain, int showStrata, int showWater, int showSlide,
                    int offerSxfStep, int offerDwg, int showBottom, int viewOption) override;
    int openSelect() override;
    int getShapeCount(int kind) override;
    int getCoordinats(int kind, int index, double* x, double* y, int* style) override;
    int getTisoProperty(int index, TisoProperty& property) override;
    int getPolyInner(int index, double& x, double& y) override;
    bool getCasePac(CaseRange& range) override;

private:
    std::shared_ptr<TrelInLibrary> lib_;
    bool program_ = true; // false: the library given, never replaced
    // The bracket between init and exit (a bracket of the program's like any other, so that a
    // drawing during an import works inside it on a model of its own).
    std::optional<TrelInSession> session_;
};

} // namespace links
