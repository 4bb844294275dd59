/*
 * Turns constant tables of commands into the input bar's strips and decides which of them show.
 * BuildControls makes each strip twice, in two columns and in one row, and puts the two sets on
 * separate pages; the horizontal set carries a suffix in its names. SetPropertyManager then picks
 * the page for the current orientation, resets the controls and turns on the strips that suit the
 * document's edit mode and the current tool. SetVertical repeats that choice when its page change
 * calls for it. Strip and ShowStrip take names without the suffix and add it themselves.
 */
#include "app/bars/DynamicInputBar.h"

#include "app/bars/DynToolbar.h"
#include "document/Oru4Doc.h"
#include "objects/core/Outlines.h"

#include <algorithm>
#include <array>

namespace corvantia {
namespace {

/// A strip's entry: a button, the start or end of a fly-out, or a separator.
struct StripEntry {
    enum Kind { kButton, kFlyout, kEndFlyout, kSeparator };
    Kind kind;
    // For a button this is its key, for a fly-out the object name of its button. Ends and
    // separators leave it empty.
    const char* key = "";
    int command = 0;
};

constexpr StripEntry Button(const char* key, int command)
{
    return {StripEntry::kButton, key, command};
}
constexpr StripEntry Flyout(const char* name)
{
    return {StripEntry::kFlyout, name, 0};
}
// A fly-out in the tables runs from its Flyout entry to the next kEnd. Fly-outs cannot be nested,
// because a strip keeps just one open at a time.
constexpr StripEntry kEnd{StripEntry::kEndFlyout};

/// The tool state of the view's outline tools, and the steps in which they draw a line: an insertion, a curved
/// direction and a curved splice.
constexpr int kOutlineToolState = 1;
constexpr std::array kLineDrawingSteps{0, 7, 8};
/// The object kinds whose input is an outline drawn point by point.
constexpr std::array kOutlineInputKinds{0x10000001, 0x10000020, 0x10002000, 0x11000001, 0x11000002, 0x10000002,
    0x10000004, 0x10000008, 0x10000010, 0x12000002};

bool IsOutlineToolDrawing(const CDynamicPropertyBar::ToolState& tool)
{
    // The step counts only together with the tool state; the same step number under another kind
    // does not mean that a line is being drawn.
    return tool.kind == kOutlineToolState
        && std::find(kLineDrawingSteps.begin(), kLineDrawingSteps.end(), tool.step) != kLineDrawingSteps.end();
}

bool IsOutlineInput(int kind)
{
    return std::find(kOutlineInputKinds.begin(), kOutlineInputKinds.end(), kind) != kOutlineInputKinds.end();
}
constexpr StripEntry kSeparator{StripEntry::kSeparator};

// Table order is button order: the entries fill the grid from left to right and then downwards.
const std::vector<StripEntry> kLiteInput{Button("Main.Input.Edit", 32857), Button("Main.Input.Lettering", 33084),
    Button("Main.Input.Trim", 32804), Button("Main.Input.ReturnToOrigin", 33067),
    Button("Main.Input.CenterDesign", 32873), Button("Edit.SelectAll", 33528),
    Button("Main.Input.StitchDirection", 46304), Button("Main.Input.Break", 46306),
    Button("Main.Input.EntryExit", 46326), Button("Edit.PrevElement", 33417), Button("Edit.NextElement", 33416)};

// A command may stand in several places: 46234 is in both FunctionFlyout and ShuttleFlyout. The
// first command of a fly-out that has an action becomes the one its button runs at the start, so
// the order inside a fly-out matters too. The separators have an effect only in the one-row
// strips.
const std::vector<StripEntry> kMainInput{Button("Main.Input.Edit", 32857), Flyout("WalkFlyout"),
    Button("Main.Input.Walk", 46331), Button("Walk.Type.VectorLine", 40152), Button("Walk.Type.Manual", 32875), kEnd,
    Flyout("ColumnFlyout"), Button("Column.Type.Column1", 32800), Button("Column.Type.Column2", 32801), kEnd,
    Flyout("SinglelineFlyout"), Button("Singleline.Type.Center", 32828), Button("Singleline.Type.Left", 32829),
    Button("Singleline.Type.Right", 32831), kEnd, Flyout("CopmlexFillFlyout"), Button("Main.Input.ComplexFill", 32803),
    Button("Main.Input.SimpleVector", 46403), Button("Main.Input.UnaFill", 46404), Button("Main.Input.Applique", 46005),
    Button("Main.Input.VectorFill", 40151), kEnd, Button("Main.Input.Lettering", 33084), Flyout("FunctionFlyout"),
    Button("Main.Input.Trim", 32804), Button("Main.Input.Stop", 46234), Button("Main.Input.ReturnToOrigin", 33067),
    Button("Main.Input.SequinEject", 46140), kEnd, Button("Main.Input.CrossStitch", 46024),
    Button("Main.Input.BoreTool", 46225), Flyout("ShuttleFlyout"), Button("Main.Input.Stop", 46234),
    Button("Main.Input.Speed", 46237), Button("Main.Input.ThreadFeed", 46307), Button("Main.Input.Pragma", 46308),
    Button("Main.Input.Comment", 46309), Button("Main.Input.AutoBlattStitch", 46316), Button("Main.Input.Cord", 46317),
    Button("Main.Input.Festoon", 46318), Button("Main.Input.Stupfel", 46319), kEnd, kSeparator, Flyout("HoleFlyout"),
    Button("Main.Input.Hole", 32826), Button("Main.Input.Split", 46399), Button("Main.Input.Island", 46405), kEnd,
    Flyout("SpliceFlyout"), Button("Main.Input.Break", 46306), Button("Main.Input.CurvedBreak", 46355),
    Button("Main.Input.AutoSplice", 46371), kEnd, Flyout("EntryExitFlyout"), Button("Main.Input.EntryExit", 46326),
    Button("Main.Input.AutoSequence", 45986), kEnd, Flyout("StitchDirectionFlyout"),
    Button("Main.Input.StitchDirection", 46304), Button("Main.Input.CurvedStitchDirection", 46354),
    Button("Main.Input.AutoStitchDirection", 46370), kEnd, kSeparator};

const std::vector<StripEntry> kInputtingInput{Button("Inputting.Bezier", 46069), Button("Inputting.Freeform", 46089),
    Flyout("SymbolFlyout"), Button("Inputting.Circle", 33504), Button("Inputting.Ellipse", 33505), kEnd,
    Button("Inputting.Square", 33507), Flyout("SymbolFlyout"), Button("Edit.SymbolEditor", 45996),
    Button("Edit.AdvancedCopy", 46460), kEnd};

const std::vector<StripEntry> kEditMain{Button("Edit.SelectAll", 33528), Button("Edit.CustomSelect", 40154),
    Button("Edit.PrevElement", 33417), Button("Edit.NextElement", 33416), Flyout("ElementFlyout"),
    Button("Edit.ChangeElementType", 33539), Button("Edit.SplitElement", 33474), kEnd, Flyout("SymbolFlyout"),
    Button("Edit.SymbolEditor", 45996), Button("Edit.AdvancedCopy", 46460), kEnd};

/// Columns of a vertical strip.
constexpr int kVerticalColumns = 2;
constexpr int kVerticalGap = 5;
constexpr int kHorizontalGapWidth = 4;
constexpr int kHorizontalGapHeight = 2;

} // namespace

CDynamicInputBar::CDynamicInputBar(const CommandActions& actions, QWidget* parent)
    : CDynamicPropertyBar(parent), m_actions(actions)
{
    m_disableModeOverride = kCollapseWhenDisabled;
}

// Builds one orientation's set of strips from the tables. The suffix keeps the two sets apart in
// m_strips: the editing strip is stored as "Edit.Main" and as "Edit.Main.Horz".
void CDynamicInputBar::BuildStrips(const std::string& suffix, int columns)
{
    const std::pair<const char*, const std::vector<StripEntry>*> strips[]{{kMainStrip, &kMainInput},
        {kLiteStrip, &kLiteInput}, {kInputtingStrip, &kInputtingInput}, {kEditStrip, &kEditMain}};
    for (const auto& [name, entries] : strips) {
        auto* strip = new CDynToolbar(m_actions, columns, this);
        for (const StripEntry& entry : *entries) {
            switch (entry.kind) {
            case StripEntry::kButton:
                strip->AddButton(entry.key, entry.command);
                break;
            case StripEntry::kFlyout:
                strip->BeginFlyout(entry.key);
                break;
            case StripEntry::kEndFlyout:
                strip->EndFlyout();
                break;
            case StripEntry::kSeparator:
                strip->AddSeparator();
                break;
            }
        }
        // Sizes the strip to the buttons that were really added, since commands without an action
        // were left out.
        strip->UpdateButtons();
        m_strips[name + suffix] = strip;
    }
}

void CDynamicInputBar::BuildControls()
{
    // The strips reach the bar's edges.
    SetLayoutMargins(0, 0);
    // Both sets have to exist before the groups below, which take the strips out of m_strips by
    // name.
    BuildStrips({}, kVerticalColumns);
    BuildStrips(kHorizontalSuffix, CDynToolbar::kOneRow);

    // The order of the two outer groups matters: the vertical page comes first and the horizontal
    // one second, matching the 0 and 1 passed to ShowRoot.
    BeginGroup({}, {}, 0);
    AddPlaceholder({}, kVerticalGap, kVerticalGap);
    BeginGroup("MainInputTool", {}, 0);
    for (const char* name : {kMainStrip, kLiteStrip, kInputtingStrip, kEditStrip})
        AddCustomWindow(name, m_strips[name], nullptr);
    EndGroup();
    EndGroup();

    BeginGroup({}, {}, 0);
    BeginRow(std::string("MainInputTool") + kHorizontalSuffix, {}, 0);
    AddPlaceholder({}, kHorizontalGapWidth, kHorizontalGapHeight);
    for (const char* name : {kMainStrip, kLiteStrip, kInputtingStrip, kEditStrip})
        AddCustomWindow(
            name + std::string(kHorizontalSuffix), m_strips[name + std::string(kHorizontalSuffix)], nullptr);
    EndGroup();
    EndGroup();
}

// Finds strips of the current orientation only; after SetVertical the same name leads to the other
// set.
CDynToolbar* CDynamicInputBar::Strip(const std::string& name) const
{
    const auto found = m_strips.find(name + Suffix());
    return found == m_strips.end() ? nullptr : found->second;
}

std::string CDynamicInputBar::Suffix() const
{
    return m_bVertical ? std::string() : std::string(kHorizontalSuffix);
}

void CDynamicInputBar::ShowStrip(const std::string& name)
{
    // The control was registered under the suffixed name, so its state has to be set under that
    // name as well.
    SetControlState(name + Suffix(), 1, false);
    if (CDynToolbar* strip = Strip(name))
        strip->UpdateButtons();
}

void CDynamicInputBar::SetVertical(bool vertical)
{
    // The orientation is stored even before the bar is built, so that the first SetPropertyManager
    // already picks the right page. Once built, the strips are chosen anew only if ShowRoot
    // returns true.
    m_bVertical = vertical;
    if (IsBuilt() && ShowRoot(vertical ? 0 : 1))
        SetPropertyManager(nullptr, m_document);
}

// The manager argument is ignored and the base class gets null, since the strips run commands and
// show no stored properties.
void CDynamicInputBar::SetPropertyManager(CPropManagerBase*, COru4Doc* document)
{
    CDynamicPropertyBar::SetPropertyManager(nullptr, document);
    ShowRoot(m_bVertical ? 0 : 1);
    // The code below only turns strips on, so the reset has to come first; otherwise strips from
    // the previous mode would stay visible.
    ResetControlState();
    ShowStrip(kMainStrip);
    if (document) {
        // The digitizing styles show while the view's outline tools draw a line, or while an object drawn as an
        // outline is being digitized; otherwise, unless something is being digitized, the editing strip.
        const bool digitizing = document->GetEditMode() == kDigitizingMode;
        // With no outline tool drawing and nothing being digitized, the main and editing strips
        // show. While kind 0x10000001 is digitized, the main and inputting strips show. While kind
        // 0x10000100 is digitized, which is not in kOutlineInputKinds, the main strip shows alone.
        const ToolState tool = CurrentToolState();
        if (IsOutlineToolDrawing(tool))
            ShowStrip(kInputtingStrip);
        else if (!digitizing)
            ShowStrip(kEditStrip);
        if (digitizing && IsOutlineInput(tool.kind))
            ShowStrip(kInputtingStrip);
    }
    // Refreshing and placing come last, when the set of visible strips and their sizes are
    // settled.
    RefreshControl();
    PlaceControls();
}

} // namespace corvantia
