#include "strata/recordlayers.h"

#include "model/design.h"
#include "strata/continuations.h"
#include "strata/layerkey.h"
#include "strata/layerpoints.h"

namespace strata {

RecognisedLayers RecognitionAt(const Design& d, double bottom, const std::vector<ZahyouPoint>* inner,
                               const std::vector<double>& earlier)
{
    RecognisedLayers r;
    r.Recorded = true;
    r.Bottom = bottom;
    r.Lines = StrataLinesPrint(d);
    r.Section = RecognisedLinesOf(d);
    r.Earlier = EarlierEdges(d, bottom, earlier);
    r.Inner = inner ? *inner : LayerPointsAt(d, bottom, StrataContinuations(d, r));
    return r;
}

void RecordLayers(Design& d, double bottom, const std::vector<ZahyouPoint>* inner)
{
    std::shared_ptr<const LayerSoilMemory> memory = d.Recognised.Memory;
    d.Recognised = RecognitionAt(d, bottom, inner);
    // The layers kept stay known by their keys: those of the layers recorded are the strata
    // table's, the others are kept beside it.
    if (memory && d.Recognised.Inner && !d.Recognised.Inner->empty())
        d.Recognised.Keys = std::make_shared<const std::vector<LayerKey>>(LayerKeysOf(d, d.Recognised, memory->LineIds));
    d.Recognised.Memory = std::move(memory);
}

void FindLayerPoints(Design& d)
{
    if (RecognisedLayersHold(d) && !d.Recognised.Inner)
        d.Recognised.Inner = LayerPoints(d);
}

} // namespace strata
