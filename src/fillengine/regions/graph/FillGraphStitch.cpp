#include "fillengine/regions/graph/FillGraph.h"

#include "fillengine/regions/sequencer/GraphSequencer.h"

namespace corvantia {

void CFillGraph::Stitch(CStitchFill* out, CSGFillInformation* fillRequest, CSGFillEffects* chain)
{
    sequenced = 1;
    CGraphSequencer sequencer;
    sequencer.Sequence(this, &entryPoint, &exitPoint);
    sequencer.EmitSequence();
}

} // namespace corvantia
