/*
 * Builds the small pages for single machine functions, each with at most two rows in one group.
 * Every page class hands its own tree path to the shared base constructor, which sets it. The rows
 * are added later by BuildControls, and their dotted keys name the function and the value.
 */
#include "app/panels/FunctionPages.h"

#include "app/panels/PageRanges.h"

namespace corvantia {

namespace {

constexpr NumberEditRange kBorerWidth = kColumnWidthFromOne;
constexpr NumberEditRange kStopCount{1.0, 1.0, 65535.0, 0, kPlainNumber, 1.0, 1.0};
// Shared by the machine speed and the thread feed, so a change of bounds affects both pages.
constexpr NumberEditRange kMachineValue{250.0, 1.0, 1000.0, 0, kPlainNumber, 5.0, 1.0};
constexpr NumberEditRange kPragmaValue{250.0, -32767.0, 32767.0, 0, kPlainNumber, 5.0, 1.0};
constexpr NumberEditRange kCommentArgument{1.0, 1.0, 200.0, 0, kPlainNumber, 1.0, 1.0};
constexpr int kPragmaCombo = 160;
constexpr int kPragmaListHeight = 250;
constexpr int kCommentWidth = 170;
constexpr int kCommentHeight = 75;

} // namespace

CFunctionTreeProp::CFunctionTreeProp(const char* treePath, QWidget* parent) : CDynTreePageBase(parent)
{
    SetTreePath(treePath);
}

// The path is a static constant, so it can be passed on before this object's own part is
// constructed.
CBorerTreeProp::CBorerTreeProp(QWidget* parent) : CFunctionTreeProp(kTreePath, parent)
{
}

void CBorerTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    AddNumberEdit("function.Borer.Width", "Width:", "pts.", kBorerWidth);
    EndGroup();
}

CStopTreeProp::CStopTreeProp(QWidget* parent) : CFunctionTreeProp(kTreePath, parent)
{
}

void CStopTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    AddNumberEdit("function.Stop.Count", "Count:", "", kStopCount);
    EndGroup();
}

CSpeedTreeProp::CSpeedTreeProp(QWidget* parent) : CFunctionTreeProp(kTreePath, parent)
{
}

void CSpeedTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    AddNumberEdit("function.Speed.Value", "Machine Speed:", "", kMachineValue);
    EndGroup();
}

CThreadFeedTreeProp::CThreadFeedTreeProp(QWidget* parent) : CFunctionTreeProp(kTreePath, parent)
{
}

void CThreadFeedTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    AddNumberEdit("function.ThreadFeed.Value", "Thread Feed:", "", kMachineValue);
    EndGroup();
}

CPragmaTreeProp::CPragmaTreeProp(QWidget* parent) : CFunctionTreeProp(kTreePath, parent)
{
}

void CPragmaTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    // The list and the number have separate keys that differ only in the ending: "FunctionCombo"
    // holds the choice, "Function" the value typed below it.
    AddComboBox("function.Pragma.FunctionCombo", "Function", kPragmaCombo, kPragmaListHeight, false, true);
    AddNumberEdit("function.Pragma.Function", "Value:", "", kPragmaValue);
    EndGroup();
}

CCommentTreeProp::CCommentTreeProp(QWidget* parent) : CFunctionTreeProp(kTreePath, parent)
{
}

void CCommentTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    AddNumberEdit("function.Comment.Argument", "Argument", "", kCommentArgument);
    // The title is empty, so the box has no caption of its own.
    AddTextEdit("function.Comment.CommentText", "", kCommentWidth, kCommentHeight, true);
    EndGroup();
}

// Sets a path but adds no rows, as this class does not override BuildControls.
CBlankTreeProp::CBlankTreeProp(QWidget* parent) : CFunctionTreeProp(kTreePath, parent)
{
}

} // namespace corvantia
