/*
 * Checks the two edit forms that turn a digitized document into a library entry, a decorative
 * stitch or a pattern fill. A test digitizes objects into a document, gives the form a preview
 * size, calls Update, sets fields and ends with Accept, which returns a refusal or files the
 * result in the given CCustomFactory. The library works in a temporary folder, so a second factory
 * on the same folder can show what was really stored.
 */
#include "document/DocumentFixtures.h"

#include "document/patterns/Custom.h"
#include "document/patterns/CustomEdit.h"
#include "document/patterns/CustomEditForms.h"
#include "document/patterns/CustomFactory.h"
#include "objects/core/design/Design.h"
#include "objects/fills/CmplxFill.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"
#include "styles/TieParams.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvantia::testing {
namespace {

/// A zigzag of manual stitches from x = 0 to x = length, the repeat of a decorative stitch of that length.
std::unique_ptr<COutlines> Zigzag(double length)
{
    auto zigzag = std::make_unique<CManual>();
    constexpr int kTeeth = 4;
    // For length 60 the points are x = 0, 15, 30, 45, 60 with y = 0, 20, 0, 20, 0, so the repeat
    // begins and ends on the base line and spans exactly the length.
    for (int i = 0; i <= kTeeth; ++i)
        zigzag->CalcWireframeAt(CPoint2D(length * i / kTeeth, (i % 2) * 20), 2);
    zigzag->GenerateStitches(1);
    return zigzag;
}

/// A closed square run, the motif of a pattern fill.
std::unique_ptr<COutlines> Diamond()
{
    auto walk = std::make_unique<CWalk>();
    // The first corner comes again at the end to close the run. The corners lie 40 from the
    // centre, which makes the motif 80 wide and 80 high, the size the fill test expects.
    for (const CPoint2D& p : {CPoint2D(0, -40), CPoint2D(40, 0), CPoint2D(0, 40), CPoint2D(-40, 0), CPoint2D(0, -40)})
        walk->m_mainPoints.Append(p, 2);
    walk->UpdateVectorBounds(false);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

// Hands the object over to the current design of the document, inserting a design first when there
// is none.
void Digitize(COru4Doc& document, std::unique_ptr<COutlines> object)
{
    CDesign* design = document.GetCurrentDesign() ? document.GetCurrentDesign() : document.InsertDesign(false);
    design->AddChild(std::move(object));
}

// Counts instead of looking up one entry, so that a duplicate left beside a replaced stitch shows.
// Names are compared exactly, case included.
int CountNamed(const CCustomFactory& library, const std::string& name)
{
    return static_cast<int>(std::count_if(library.SpecialStitches().begin(), library.SpecialStitches().end(),
        [&](const auto& stitch) { return stitch->m_strName == name; }));
}

class CustomEditForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocumentFixtures();
        units.Load(profile, MeasurementSystem::Metric);
    }

    /// A decorative stitch form over a document holding one zigzag of the length, updated as the editor opens.
    std::unique_ptr<CSpecialStitchEditForm> StitchForm(COru4Doc& document, double length)
    {
        Digitize(document, Zigzag(length));
        // The form is given the fixture's request here, so a test that edits an existing stitch
        // sets request.custom before it calls this.
        auto form = std::make_unique<CSpecialStitchEditForm>(request, units);
        form->SetPreviewPixels(300, 200);
        form->Update(document, true);
        return form;
    }

    TempFolder folder;
    SettingsProfile profile;
    CMeasurements units;
    CCustomEdit request;
    // Answers Yes, so a question about updating or deleting is agreed to; the questions asked are
    // kept for the tests to read.
    ReplyingPrompts prompts{PromptAnswer::Yes};
};

TEST_F(CustomEditForms, DecorativeStitchOkChecksNameLengthAndTestSize)
{
    // A null refusal means that Accept must succeed; focus is then not looked at.
    struct Case {
        const char* name;
        double length;
        double testWidth;
        const char* refusal;
        EditFormField focus;
    };
    // The cases sit at the edges of the rules: length 39 is refused and 40 taken, while the test
    // widths 4 and 501 lie one outside 5 to 500. The reserved name is refused only in its exact
    // spelling, as the lower-case one passes.
    const Case cases[] = {
        {"", 60, 100, "A name must be provided.", EditFormField::Name},
        {"DAV Special B", 60, 100, "DAV Special B\nis a reserved name.", EditFormField::Name},
        {"dav special b", 60, 100, nullptr, EditFormField::Name},
        {"Short", 39, 100, "A valid special stitch has not been created.\n(Note: Check the created stitch length.)",
            EditFormField::CreatedStitchLength},
        {"Just long enough", 40, 100, nullptr, EditFormField::Name},
        {"Narrow", 60, 4, "Please enter a number between 5 and 500.", EditFormField::TestWidth},
        {"Wide", 60, 501, "Please enter a number between 5 and 500.", EditFormField::TestWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, but a factory lists nothing from it before LoadLibrary. The
        // count of 0 for a refused case therefore holds even after an earlier case was accepted.
        CCustomFactory library(folder.Path());
        COru4Doc document;
        auto form = StitchForm(document, c.length);
        form->name = c.name;
        form->testWidth = c.testWidth;
        const auto refusal = form->Accept(library, {}, prompts);
        if (c.refusal) {
            ASSERT_TRUE(refusal);
            EXPECT_EQ(refusal->message, c.refusal);
            EXPECT_EQ(refusal->focus, c.focus);
            EXPECT_EQ(library.GetSpecialStitchCount(), 0);
        } else {
            EXPECT_FALSE(refusal) << refusal->message;
            EXPECT_EQ(CountNamed(library, c.name), 1);
        }
    }
}

TEST_F(CustomEditForms, DecorativeStitchFormShowsTheCreatedLengthAndLaysThePreviewRun)
{
    COru4Doc document;
    auto form = StitchForm(document, 60);
    // Ten design units make a millimetre, so a zigzag of 60 shows as 6.0 mm.
    EXPECT_EQ(form->createdLength, 6.0);
    EXPECT_EQ(form->createdLengthText, "6.0 mm");
    EXPECT_EQ(form->stitchLength, 6.0);
    ASSERT_EQ(form->PreviewObjects().size(), 1u);
    auto* walk = dynamic_cast<CWalk*>(form->PreviewObjects().front());
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->m_mainPoints.size(), 2u);
    EXPECT_GT(walk->GetStitchCount(), 10) << "the preview run sews the new stitch";

    form->walkDirection = CSpecialStitchEditForm::kRightAngle;
    // CommitEdits is told of the changed direction through dirty. The run is then fetched again
    // from the form, and its third point is the corner of the right angle.
    form->dirty = true;
    form->CommitEdits(document);
    walk = dynamic_cast<CWalk*>(form->PreviewObjects().front());
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->m_mainPoints.size(), 3u);
    EXPECT_GT(walk->GetStitchCount(), 10);
}

TEST_F(CustomEditForms, AStitchDrawnAgainUnderItsNameReplacesTheOldOneAfterARestart)
{
    {
        // The block destroys this factory, its document and its form before the next factory opens
        // the folder, so whatever is found below was read from disk.
        CCustomFactory library(folder.Path());
        COru4Doc first;
        auto form = StitchForm(first, 60);
        form->name = "Wave";
        ASSERT_FALSE(form->Accept(library, {}, prompts));
    }
    CCustomFactory library(folder.Path());
    library.LoadLibrary();
    ASSERT_EQ(CountNamed(library, "Wave"), 1);
    CCustom* old = library.SpecialStitches().front().get();
    // Listing and loading are separate steps: LoadLibrary finds the entry, and LoadPattern is
    // called on it before it is edited or its width is read.
    old->LoadPattern();
    request.custom = old;
    COru4Doc document;
    auto form = StitchForm(document, 80);
    EXPECT_EQ(form->name, "Wave") << "the name of the edited stitch";
    ASSERT_FALSE(form->Accept(library, {}, prompts));
    // The answer Yes has the old version deleted, so old must not be used from here on.
    EXPECT_EQ(prompts.questions.back(), "Delete the old version?");
    EXPECT_EQ(CountNamed(library, "Wave"), 1);

    CCustomFactory restarted(folder.Path());
    restarted.LoadLibrary();
    ASSERT_EQ(CountNamed(restarted, "Wave"), 1);
    restarted.SpecialStitches().front()->LoadPattern();
    // The width of 80, not the 60 of the first drawing, proves that the new version is the one on
    // disk.
    EXPECT_EQ(restarted.SpecialStitches().front()->GetWidthInt(), 80);
}

TEST_F(CustomEditForms, AnOpenDesignTakesTheNewVersionOfItsStitchWhenTheUserAgrees)
{
    CCustomFactory library(folder.Path());
    SetPatternLibrary(&library);
    COru4Doc first;
    auto original = StitchForm(first, 60);
    original->name = "Wave";
    ASSERT_FALSE(original->Accept(library, {}, prompts));
    CSpecialStitch* old = library.SpecialStitches().front().get();

    COru4Doc open;
    auto walk = std::make_unique<CWalk>();
    walk->SetWalkType(106);
    walk->ValidateStitchType();
    walk->m_mainPoints.Append(CPoint2D(0, 0), 2);
    walk->m_mainPoints.Append(CPoint2D(600, 0), 2);
    walk->CalcWireframeAt({}, 4);
    ASSERT_TRUE(walk->SetPattern(old, true));
    CWalk* user = walk.get();
    Digitize(open, std::move(walk));
    // A stitch in use in an open design makes Accept ask one question more, about updating that
    // design. It comes before the one about deletion, hence the look at the last but one question
    // below.
    ASSERT_TRUE(old->IsInUse());

    original.reset();
    request.custom = old;
    COru4Doc document;
    auto form = StitchForm(document, 80);
    // A name of its own lets the library be asked for both versions afterwards: the run must point
    // to Wave 2, and Wave must be gone.
    form->name = "Wave 2";
    ASSERT_FALSE(form->Accept(library, {&open}, prompts));
    ASSERT_GE(prompts.questions.size(), 2u);
    EXPECT_NE(prompts.questions[prompts.questions.size() - 2].find("updated with the new version"), std::string::npos);
    EXPECT_EQ(prompts.questions.back(), "Delete the old version?");
    EXPECT_EQ(user->m_pPattern, library.FindCustom("Wave 2", 2));
    EXPECT_EQ(library.FindCustom("Wave", 2), nullptr) << "the old stitch was deleted";
    form.reset();
    // The library is a local of this test, so the shared pointer to it is cleared before it goes
    // out of scope.
    SetPatternLibrary(nullptr);
}

TEST_F(CustomEditForms, PatternFillNeedsADigitizedPatternAndIsFiledForFills)
{
    // Set before either form is built, as both take the request in their constructor.
    request.isSpecialStitch = 0;
    CCustomFactory library(folder.Path());
    COru4Doc empty;
    CPatternFillEditForm nothing(request, units);
    nothing.SetPreviewPixels(300, 300);
    nothing.Update(empty, true);
    // With a name given, the refusal can only come from the empty document and not from the check
    // of the name.
    nothing.name = "Tiles";
    const auto refusal = nothing.Accept(library, {}, prompts);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "Need to digitize a pattern! ");

    COru4Doc document;
    Digitize(document, Diamond());
    CPatternFillEditForm form(request, units);
    form.SetPreviewPixels(300, 300);
    form.Update(document, true);
    EXPECT_EQ(form.density, 0.3) << "3.0 design units in millimetres";
    EXPECT_EQ(form.testWidth, 0.8) << "the pattern's 80 units in centimetres";
    EXPECT_EQ(form.createdHeightText, "0.80 cm");
    ASSERT_NE(form.PreviewFill(), nullptr);
    EXPECT_GT(form.PreviewFill()->GetStitchCount(), 10);
    form.name = "Tiles";
    // 0.5 mm is 5.0 design units, the density looked for in the added fill.
    form.density = 0.5;
    form.dirty = true;
    form.CommitEdits(document);
    ASSERT_FALSE(form.Accept(library, {}, prompts));
    auto* added = dynamic_cast<CPatternFill*>(library.FindPatternInCategory("Tiles", "Patterns"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->m_dDensity, 5.0) << "the density the preview was sewn at";

    CCustomFactory restarted(folder.Path());
    restarted.LoadLibrary();
    auto* stored = dynamic_cast<CPatternFill*>(restarted.FindPatternInCategory("Tiles", "Patterns"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->m_nType, CustomType::kShape);
    EXPECT_EQ(stored->GetWidthInt(), 80);
}

} // namespace
} // namespace corvantia::testing
