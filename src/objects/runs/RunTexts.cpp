/*
 * Supplies the built-in English texts for the run, manual-stitch and connector identifiers and
 * adds them to the string table in one call.
 */
#include "objects/runs/RunTexts.h"

#include "platform/text/StringTable.h"

namespace corvantia {

void RegisterRunTexts()
{
    // Each text is tied to its identifier, so the order of entries carries no meaning. The retrace
    // prefix keeps its trailing space, so text joined after it needs no separator.
    static constexpr TextEntry kTexts[] = {
        {TextId::WalkNormal, "Select Walk Input Method with Normal Stitch\nWalk Normal Stitch"},
        {TextId::ManualStitch, "Select Manual Stitch Input Method\nManual Stitch"},
        {TextId::WalkBean, "Walk Bean Stitch"},
        {TextId::WalkJump, "Walk Jump Stitch"},
        {TextId::WalkDecorative, "Walk Decorative Stitch"},
        {TextId::Connector, "Connector"},
        {TextId::DecorativeStitchMissing,
            "Could not find decorative stitch to create walk. \nChanging to NORMAL stitch."},
        {TextId::RetracePrefix, "Retrace - "},
        {TextId::CannotSplit,
            "Cannot split at selected point(s). \nSelected split point must be a straight point between the first and "
            "last digitized point."},
    };
    AddTexts(kTexts);
}

} // namespace corvantia
