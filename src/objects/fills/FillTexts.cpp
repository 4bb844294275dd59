/*
 * Puts the fill objects' built-in wordings into the program's string table, where code such as the
 * outline group finds them by number through LookupText. The table is handed over in a single
 * AddTexts call, so RegisterFillTexts has to run before these texts are looked up.
 */
#include "objects/fills/FillTexts.h"

#include "platform/text/StringTable.h"

namespace corvantia {

void RegisterFillTexts()
{
    // Static storage keeps the entries alive after the function returns, whatever AddTexts holds
    // on to. The number, not the place in the table, ties an entry to its use. Three texts carry a
    // %s for the missing name, so a reworded one still needs exactly one %s.
    static constexpr TextEntry kTexts[] = {
        {FillTextId::DeleteOutline, "Delete this outline?"},
        {FillTextId::Satin, "Satin"},
        {FillTextId::Fill, "Fill"},
        {FillTextId::EStitch, "E Stitch"},
        {FillTextId::Zigzag, "Zigzag"},
        {FillTextId::Sequin, "Sequin"},
        {FillTextId::BaseOutline, "Base Outline"},
        {FillTextId::Hole, "Hole"},
        {FillTextId::Island, "Island"},
        {FillTextId::Split, "Split"},
        {FillTextId::SplitGroup, "Group"},
        {FillTextId::Decorative, "Decorative"},
        {FillTextId::EdgeFill, "Edge Fill"},
        {FillTextId::PatternFillMissing,
            "Could not find pattern fill to create complex fill.\nChanging to Standard fill."},
        {FillTextId::ComplexColumn, "Complex Column"},
        {FillTextId::ComplexFill, "Complex Fill"},
        {FillTextId::ComplexWalk, "Complex Walk"},
        {FillTextId::VectorFill, "Vector Fill"},
        {FillTextId::ShadowFill, "Shadow Fill"},
        {FillTextId::FillFailed, "This fill could not be stitched; its outlines are kept without stitches."},
        {FillTextId::SequinMissing,
            "Could not find sequin \"%s\" to create sequin fill.\nIts rows are sewn as plain stitches until the "
            "sequin is in the library."},
        {FillTextId::SequinShapeMissing,
            "Could not find sequin shape \"%s\" to create sequin fill.\nIts rows are sewn as plain stitches until "
            "the shape is in the library."},
        {FillTextId::DecorativeMissing,
            "Could not find decorative pattern \"%s\" to create decorative fill.\nIts rows are sewn as plain "
            "stitches until the pattern is in the library."},
    };
    AddTexts(kTexts);
}

} // namespace corvantia
