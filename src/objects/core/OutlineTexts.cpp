/*
 * Pairs each number in TextId with its wording and hands the whole table to AddTexts in one call;
 * a number added to TextId needs a row here to be registered.
 */
#include "objects/core/OutlineTexts.h"

#include "platform/text/StringTable.h"

namespace corvantia {

void RegisterOutlineTexts()
{
    static constexpr TextEntry kTexts[] = {
        {TextId::TooFewPoints, "Walk element must have at least 2 points to be valid"},
        {TextId::VectorUnit, "Vector Unit"},
        {TextId::Rotation, "Rotation"},
        {TextId::RepeatBegin, "Repeat Begin"},
        {TextId::MachineStop, "Machine Stop"},
        {TextId::Pragma, "Pragma"},
        {TextId::ThreadFeed, "Thread Feed"},
        {TextId::Scale, "Scale"},
        {TextId::Stupfel, "Stupfel"},
    };
    AddTexts(kTexts);
}

} // namespace corvantia
