/*
 * Lets the letters of a single selected lettering be picked, framed, stored in their alphabet and
 * restored. EditedLettering is the common gate: with any other selection it gives null and the
 * methods do nothing. SyncLetterEditing keeps the picked letters and the document's edit mode in
 * agreement with the selection. The save and restore commands repeat their own Can check first, so
 * they may be called at any time.
 */
#include "app/view/Oru4View.h"

#include "app/frame/Commands.h"
#include "app/panels/CustComboBox.h"
#include "app/view/QtSurface.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/Letter.h"
#include "lettering/object/Lettering.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/design/Design.h"
#include "platform/host/Prompts.h"
#include "platform/serial/TextCodec.h"
#include "platform/text/StringTable.h"

namespace corvantia {

namespace {

constexpr int kEditModeEdit = 1;
/// The edit mode in which the picked letters of the one selected lettering are shown and edited.
constexpr int kEditModeLetters = 4;
constexpr int kHintSelection = 45313;
constexpr int kHintOutlinesChanged = 45303;
/// The frame round the picked letter lies this many pixels outside its outlines.
constexpr int kLetterFrameMargin = 4;

constexpr const char* kSaveLetterQuestion
    = "Store the letter \"%s\" as it is now in the alphabet \"%s\"?\nLetterings made from then on sew it so.";
constexpr const char* kLetterNotSaved = "The letter could not be stored in the alphabet \"%s\".";

/// Calls the function for every lettering of the design and of the designs nested in it.
template <typename Visit> void ForEachLettering(CDesign& design, const Visit& visit)
{
    for (const auto& child : design.Children()) {
        if (auto* lettering = dynamic_cast<CLettering*>(child.get()))
            visit(*lettering);
        else if (auto* nested = dynamic_cast<CDesign*>(child.get()))
            ForEachLettering(*nested, visit);
    }
}

std::string LetterText(char16_t code)
{
    return Utf16ToUtf8(std::u16string(1, code));
}

} // namespace

// Null when nothing, several objects or an object of another class is selected. The cast is needed
// because this const method reaches the selection through a non-const document.
CLettering* COru4View::EditedLettering() const
{
    const std::vector<COutlines*>& selection = const_cast<COru4Doc&>(m_document).Selection();
    return selection.size() == 1 ? dynamic_cast<CLettering*>(selection.front()) : nullptr;
}

CLetter* COru4View::EditedLetter() const
{
    CLettering* lettering = EditedLettering();
    return lettering ? lettering->GetSingleSelectedLetter() : nullptr;
}

// Moves the document between object editing and letter editing to match the picks. Any other edit
// mode, such as input, is left alone.
void COru4View::SyncLetterEditing()
{
    // Letters stay picked only while their lettering is the one selected object.
    CLettering* edited = EditedLettering();
    // With no edited lettering the pointer matches none, so the letters of every lettering are
    // dropped.
    for (const auto& design : m_document.Designs())
        ForEachLettering(*design, [edited](CLettering& lettering) {
            if (&lettering != edited)
                lettering.ClearLetterSelection();
        });
    const bool letters = edited && edited->CountSelectedLetters() > 0;
    const int mode = m_document.GetEditMode();
    if (letters && mode == kEditModeEdit)
        m_document.SetEditMode(kEditModeLetters);
    else if (!letters && mode == kEditModeLetters)
        m_document.SetEditMode(kEditModeEdit);
}

// Returns whether the press was used. A press that hits no letter still counts if letters were
// picked before, since the views then have to show the new state.
bool COru4View::PickLetterAt(QPoint device)
{
    CLettering* lettering = EditedLettering();
    if (!lettering || lettering->m_bLocked)
        return false;
    // Taken before SelectLetterAt, which may change the picks.
    const bool hadLetters = lettering->CountSelectedLetters() > 0;
    if (!lettering->SelectLetterAt(DesignFromDevice(device.x(), device.y())) && !hadLetters)
        return false;
    // The points picked on one letter mean nothing on another.
    m_selectedPoints.clear();
    m_document.UpdateViews(this, kHintSelection, lettering);
    SelectionChanged();
    return true;
}

// Exactly one letter has to be picked; SaveSelectedLetter relies on this.
bool COru4View::CanSaveLetter() const
{
    CLettering* lettering = EditedLettering();
    if (!lettering || lettering->CountSelectedLetters() != 1)
        return false;
    // An alphabet of the oldest form takes no letters; a font of that kind stores them in a mapped alphabet.
    const CAlphabetIdentifier alphabet = lettering->GetCommonAlphabet();
    const QString name = QString::fromStdString(TrimAlphabetName(alphabet.AlphabetName));
    return alphabet.Kind() != CAlphabetMap::oldestType || TrueTypeFonts().contains(name);
}

void COru4View::SaveSelectedLetter()
{
    if (!CanSaveLetter())
        return;
    // CanSaveLetter has just found the lettering and its one picked letter, so both are used
    // without a null check.
    CLettering& lettering = *EditedLettering();
    const CLetter& letter = *lettering.GetSingleSelectedLetter();
    const std::string alphabet = TrimAlphabetName(letter.GetAlphabet().AlphabetName);
    PromptMessage question;
    // The letter is filled in first and takes the first placeholder; the alphabet name takes the
    // second. Swapping the calls would swap them in the question.
    question.text = FilledText(FilledText(kSaveLetterQuestion, LetterText(letter.GetChar())), alphabet);
    question.buttons = PromptButtons::YesNo;
    question.icon = PromptIcon::Question;
    if (CurrentPrompts().Ask(question) != PromptAnswer::Yes)
        return;
    if (!lettering.SaveSelectedLetter())
        CurrentPrompts().Tell(FilledText(kLetterNotSaved, alphabet), PromptIcon::Error);
}

// Passing true merely asks whether the letter can be restored; RestoreSelectedLetter passes false
// to do it.
bool COru4View::CanRestoreLetter() const
{
    CLettering* lettering = EditedLettering();
    return lettering && lettering->CountSelectedLetters() == 1 && lettering->RestoreSelectedLetter(true);
}

void COru4View::RestoreSelectedLetter()
{
    if (!CanRestoreLetter())
        return;
    m_document.BeginUndoAction(ActionMode::Objects);
    const bool restored = EditedLettering()->RestoreSelectedLetter(false);
    // If nothing was restored, the action is closed as unchanged.
    m_document.EndUndoAction(!restored, static_cast<int>(CommandId::RestoreLetter), kHintOutlinesChanged);
    m_selectedPoints.clear();
    SelectionChanged();
}

// Draws a dashed blue frame round the picked letter and then the points of its objects. Without a
// single picked letter, or without bounds, it draws nothing.
void COru4View::DrawEditedLetter(QPainter& painter, const DrawnMarks& marks)
{
    CLetter* letter = EditedLetter();
    CRect2D bounds;
    if (!letter || !letter->GetBoundingRect(bounds, 0))
        return;
    // The margin is added after the conversion to pixels, so it keeps its width at every zoom.
    const QRect frame = DeviceRectOf(Normalized(bounds))
                            .adjusted(-kLetterFrameMargin, -kLetterFrameMargin, kLetterFrameMargin, kLetterFrameMargin);
    QtSurface surface;
    surface.Begin(painter, m_picture);
    surface.SetTransform(SurfaceMatrix{});
    surface.SetRasterMode(RasterMode::Copy);
    surface.SetPen(Pen{MakeColorRef(0, 0, 255), 1, PenStyle::Dash});
    surface.SetBrush(Brush{kWhite, BrushStyle::Hollow});
    // QRect's right and bottom are the last pixels inside. A frame from 10 with width 20 has right
    // 29, so 30 is passed as the outer edge.
    surface.Rectangle(SurfaceRect{frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1});
    surface.End();
    for (const auto& object : letter->GetObjects())
        DrawEditedPoints(painter, *object, marks);
}

} // namespace corvantia
