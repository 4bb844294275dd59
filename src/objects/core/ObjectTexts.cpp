/*
 * Hands a fixed table of numbered English texts to the program's string table, which makes them
 * available under their `TextId` numbers.
 */
#include "objects/core/ObjectTexts.h"

#include "platform/text/StringTable.h"

namespace corvantia {

void RegisterObjectTexts()
{
    // Entries run in ascending order of number, from 32804 to 62033. Some hold two texts parted by
    // a newline, a longer one first: `InsertTrim` has "Insert Trim" and then "Trim". Being static,
    // the table lasts for the whole run of the program.
    static constexpr TextEntry kTexts[] = {
        {TextId::InsertTrim, "Insert Trim\nTrim"},
        {TextId::InsertColorChange, "Insert Color Change\nColor Change"},
        {TextId::PenCreationFailed, "Pen creation failed during CreatePen()"},
        {TextId::Design, "Design"},
        {TextId::InsertReturnToOrigin, "Insert Return to Origin\nReturn to Origin"},
        {TextId::AutomaticTrim, "Automatic Trim Insertion\nAuto Trim"},
        {TextId::Speed, "Speed"},
        {TextId::BoreWidth, "Bore Width"},
        {TextId::Mirror, "Mirror"},
        {TextId::NeedlePosition, "Needle Position"},
        {TextId::Comment, "Comment"},
        {TextId::BlockEnd, "Block End"},
        {TextId::DesignCall, "Design Call"},
        {TextId::DesignBlock, "Design Block Start"},
        {TextId::ArrangeBlock, "Arrange Block Start"},
        {TextId::Bore, "Bore"},
        {TextId::SequinEject, "Sequin Eject"},
        {TextId::Shadow, "Shadow"},
        {TextId::Cord, "Cord"},
        {TextId::AutoBlattStitch, "AutoBlattstitch"},
        {TextId::Festoon, "Festoon"},
    };
    AddTexts(kTexts);
}

} // namespace corvantia
