/*
 * Supplies the English wording of the editing tools' status lines, prompts, questions and change
 * names to the shared string table. Each entry pairs a number with its text, and the whole list is
 * handed over in one call. Code that looks a text up by its number depends on this registration
 * having run first.
 */
#include "objects/editing/EditTexts.h"

#include "objects/editing/RectTrackerExt.h"
#include "platform/text/StringTable.h"

namespace corvantia {

// The numbers come from two places: the tracker's four operation names from CRectTrackerExt, the
// rest from EditText. A new text needs a constant there and an entry here.
void RegisterEditTexts()
{
    // Static storage keeps the table alive after the function returns. Entries with a percent sign
    // are printf formats, so the type and order of their placeholders must match the arguments
    // that callers pass. For example, "%4d" pads 45 to four characters, and "%%" prints one
    // percent sign.
    static constexpr TextEntry kTexts[] = {
        {CRectTrackerExt::kTextMove, "Move"},
        {CRectTrackerExt::kTextRotate, "Rotate"},
        {CRectTrackerExt::kTextScale, "Scale"},
        {CRectTrackerExt::kTextSlant, "Slant"},
        {EditText::kScaleStatus, "Scale  X: %4d%% Y: %4d%%  CX: %7s CY: %7s"},
        {EditText::kAngleStatus, "Angle: %4d degrees"},
        {EditText::kMoveStatus, "Move  X: %10s Y: %10s"},
        {EditText::kPlacementSizeStatus, "Size CX: %7s CY: %7s  Input last point of element"},
        {EditText::kCursorStatus, "Cursor X:%s Y:%s"},
        {EditText::kLengthAngleStatus, "L: %s A: %.01f deg"},
        {EditText::kLockedQuestion,
            "The operation you are trying to perform will affect at least one locked "
            "element.  Click OK to unlock these elements and continue with the operation."},
        {EditText::kWireframeChange, "Wireframe change"},
        {EditText::kStitchesChange, "Stitches change"},
        {EditText::kFirstPointPrompt, "Input first point of element"},
        {EditText::kOnlyStraightManual, "Only straight points allowed in Manual element"},
        {EditText::kOnlyStraightWidth, "Only straight points allowed for width points"},
        {EditText::kOnlyStraightSpecial, "Only straight points allowed for entry, exit, and direction points"},
        {EditText::kFirstWidthPrompt, "Input first width point or hit <Enter> to accept default width."},
        {EditText::kSecondWidthPrompt, "Input second width point or hit <Enter> to accept default width."},
        {EditText::kNextLinePointPrompt, "Input next singleline point or hit <Enter> to input width."},
        {EditText::kNextOutlinePointPrompt, "Input next outline point or hit <Enter> to finish outline."},
        {EditText::kHoleOrEntryPrompt, "Input hole or hit <Enter> to input entry point"},
        {EditText::kEntryPointPrompt, "Input entry point"},
        {EditText::kExitPointPrompt, "Input exit point"},
        {EditText::kDirectionLinePrompt, "Left click + drag to input direction line (right+drag to define end points)"},
        {EditText::kSecondDirectionPrompt, "Input second complex fill direction point"},
        {EditText::kNextPointPrompt, "Input next point or hit <Enter> to finish element."},
        {EditText::kSpliceLinePrompt, "Click and drag on outline to insert splice line"},
        {EditText::kEditWarning,
            "Editing wireframe points will cause all changes to individual stitches to be lost.  "
            "Would you like to continue?"},
        {EditText::kEditWarningTitle, "Warning"},
        {EditText::kDontShowAgain, "Don't show me this message again"},
    };
    // The long questions are split into adjacent literals that the language joins without a gap,
    // so the spaces at the ends of the pieces belong to the text.
    AddTexts(kTexts);
}

} // namespace corvantia
