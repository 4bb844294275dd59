/*
 * Runs pattern, decorative and sequin fills in their older form through conversion to an outline
 * group and checks that their patterns come through. A fill is digitized by simulated clicks or
 * built from project defaults, takes its patterns by name from a fake library, and ConvertLegacy
 * then yields the group that is stitched, copied, stored, moved or edited. The library entries
 * have to be in place before a fill is read back or given its sequins, because the names are
 * looked up there. Several tests depend on the group's flag for keeping stitches in place, which
 * decides whether GenerateStitches lays the sequins anew or sews them as they stand.
 */
#include "CmplxFillFixture.h"
#include "FillChecks.h"

#include "fillengine/params/StitchParams.h"
#include "objects/ArchiveHelpers.h"
#include "objects/FakePatternLibrary.h"
#include "objects/core/KindRegistry.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/runs/Manual.h"
#include "objects/runs/SequinObject.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/PointKinds.h"
#include "styles/CustomLibrary.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"
#include "styles/TieParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace corvantia {
namespace {

// Categories passed to the library's Add along with an entry's name; the brick pattern is filed
// under the fake library's own kCategoryPattern instead.
constexpr int kDecorativeStitchType = 2;
constexpr int kSequinShapeType = 3;
constexpr int kSequinPatternType = 4;
using Objects = std::vector<std::unique_ptr<COutlines>>;

/// A split outline of the pattern: a 100 x 50 rectangle with its corner at the point.
std::unique_ptr<CCmplxFillOutline> Brick(double x, double y)
{
    // The split kind is what the tests later pick the bricks out by, first among the fill's child
    // outlines and then, through IsSplitLine, in the converted group.
    auto brick = std::make_unique<CCmplxFillOutline>(OutlineType::kSplit);
    for (const CPoint2D& p : testing::Square(x, y, x + 100, y + 50))
        brick->MainPoints().Append(p, PointKind::Corner);
    // The loop appends all four points as corners, so the first one is retyped afterwards to mark
    // where the outline starts.
    brick->MainPoints().front()->SetType(PointKind::OutlineStart);
    // The first point is not repeated at the end, so the edge from the fourth point back to it
    // exists only through this flag.
    brick->m_bClosed = 1;
    brick->CalcWireframeAt({}, 4);
    return brick;
}

/// The centre of an outline's rectangle.
CPoint2D CentreOf(COutlines& outline)
{
    CRect2D rect;
    EXPECT_TRUE(outline.GetBoundingRect(rect, 0));
    // A rectangle turned about any point still has its own centre at the centre of its bounding
    // box, so this also holds for bricks that no longer lie parallel to the axes.
    return {(rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0};
}

/// A fill of older designs that names its library pattern, written and read back.
std::unique_ptr<CCmplxFill> StoredFill(int subtype, const std::string& pattern)
{
    // Only the stitch kind and the pattern's name are set here, never the pattern itself. What the
    // callers check, be it laid bricks or the change to a standard fill, has to come out of the
    // write and read at the end.
    auto fill = testing::DigitizedFill();
    fill->StitchParam().m_nStitchKind = subtype;
    fill->m_pPatternId = std::make_unique<CCustomID>();
    fill->m_pPatternId->m_strName = pattern;
    return testing::RoundTrip(*fill);
}

// An open run through the points as corners, wrapped as the base type so that it can go straight
// into a library entry or among embedded objects.
std::unique_ptr<COutlines> Line(std::initializer_list<CPoint2D> points)
{
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : points)
        walk->MainPoints().Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    return walk;
}

// GoogleTest builds a new fixture for each test, so entries that one test adds to the library are
// not there for the next.
class CmplxFillPatterns : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDesignCoreClasses();
        RegisterFillClasses();
        // Two bricks side by side, their pair centred on (1050, 1025), far from the fill.
        m_library.Add(testing::FakePatternLibrary::kCategoryPattern, "Bricks", [] {
            // An entry is a function that builds new objects at every call, so a fill can move and
            // turn the ones it gets without changing what the next caller receives.
            Objects objects;
            objects.push_back(Brick(950, 1000));
            objects.push_back(Brick(1050, 1000));
            return objects;
        });
        m_library.Add(kDecorativeStitchType, "Zigzag", [] {
            Objects objects;
            auto zigzag = std::make_unique<CManual>();
            // Each call hands over one point, giving (10, 0), (20, 20), (30, 0), (40, 20) and (50,
            // 0): the odd steps are the upper ones.
            for (int i = 0; i <= 4; ++i)
                zigzag->CalcWireframeAt(CPoint2D(10 + 10 * i, (i % 2) * 20), 2);
            objects.push_back(std::move(zigzag));
            return objects;
        });
    }

    // Not part of SetUp, so only tests that ask for sequins have these entries. SequinGroup calls
    // it itself; a test that builds its own sequin fill has to call it first.
    void AddSequins()
    {
        m_library.Add(kSequinPatternType, "Fixing", [] {
            Objects objects;
            // The run in ends at the origin, and the stitch after the sequin leaves from there and
            // returns, so the needle is at the same point on both sides of the sequin.
            objects.push_back(Line({{-30, 0}, {0, 0}}));
            objects.push_back(std::make_unique<CSequin>());
            objects.push_back(Line({{0, 0}, {20, 0}, {0, 0}}));
            return objects;
        });
        m_library.Add(kSequinShapeType, "Square", [] {
            Objects objects;
            auto shape = std::make_unique<CVectorFill>(nullptr);
            // The shape is 50 x 50 and centred on the origin, reaching 25 to each side.
            for (const CPoint2D& p : testing::Square(-25, -25, 25, 25))
                shape->MainPoints().Append(p, PointKind::Corner);
            shape->MainPoints().front()->SetType(PointKind::OutlineStart);
            shape->CalcWireframeAt({}, 4);
            objects.push_back(std::move(shape));
            return objects;
        });
    }

    /// The group of a sequin fill of older designs, stitched.
    std::unique_ptr<COutlines> SequinGroup()
    {
        AddSequins();
        auto fill = testing::DigitizedFill();
        CCustomID pattern;
        pattern.m_strName = "Fixing";
        CCustomID shape;
        shape.m_strName = "Square";
        fill->CreateDecorativeParams(&pattern, &shape);
        fill->StitchParam().m_nStitchKind = CCmplxFill::kSequinFill;
        std::unique_ptr<COutlines> converted = fill->ConvertLegacy(nullptr, 1);
        // Stitched here so that callers can take the stitch count and the laid-out sequins as the
        // state to compare with later.
        converted->GenerateStitches(1);
        return converted;
    }

    testing::FakePatternLibrary m_library;
};

TEST_F(CmplxFillPatterns, AStoredPatternFillLaysItsPatternOverItselfAndTheGroupKeepsIt)
{
    // Answers any question with Ok and records it, which lets the test show further down that a
    // pattern found in the library raises none.
    testing::AnsweringPrompts prompts(PromptAnswer::Ok);
    const std::unique_ptr<CCmplxFill> fill = StoredFill(CCmplxFill::kPatternFill, "Bricks");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->StitchParam().m_nStitchKind, CCmplxFill::kResolvedPatternFill);
    EXPECT_EQ(fill->m_pPatternId, nullptr) << "the pattern now lies in the fill itself";
    EXPECT_TRUE(prompts.questions.empty());

    // The bricks are centred on the fill and turned to its 45-degree direction.
    std::vector<CCmplxFillOutline*> bricks;
    // The root's children may include outlines other than the pattern's pieces, so only the split
    // ones are collected.
    for (const auto& child : fill->GetRootFillOutline()->ChildOutlines())
        if (child->GetOutlineKind() == OutlineType::kSplit)
            bricks.push_back(child.get());
    ASSERT_EQ(bricks.size(), 2u);
    const CPoint2D a = CentreOf(*bricks[0]);
    const CPoint2D b = CentreOf(*bricks[1]);
    // The fill spans 1000 x 600, so its centre is (500, 300). The pair has to have moved there
    // from (1050, 1025), a shift of (-550, -725).
    EXPECT_NEAR((a.x + b.x) / 2.0, 500.0, 1e-6);
    EXPECT_NEAR((a.y + b.y) / 2.0, 300.0, 1e-6);
    // In the library the second brick lies straight to the right of the first, at angle 0, so the
    // angle between their centres is the turn they were given. The direction clicks (100, 100) and
    // (300, 300) make that atan2(200, 200), a quarter of pi. Bricks in swapped order would be off
    // by pi and fail.
    EXPECT_NEAR(std::atan2(b.y - a.y, b.x - a.x), fill->GetFillAngle(true), 1e-9);

    std::unique_ptr<COutlines> converted = fill->ConvertLegacy(nullptr, 1);
    // The pointer form of the cast gives null for any other type, so the assertion below ends the
    // test before the group is used.
    auto* group = dynamic_cast<COutlineGroup*>(converted.get());
    ASSERT_NE(group, nullptr);
    int splits = 0;
    for (int i = 0; i < group->GetChildCount(); ++i)
        splits += group->IsSplitLine(group->GetChild(i)) ? 1 : 0;
    EXPECT_EQ(splits, 2) << "the group fills the area with the pattern's pieces";
    group->GenerateStitches(1);
    EXPECT_GT(group->GetStitchCount(), 0);
    testing::RenderStitches("complex-pattern-fill", *group);
}

TEST_F(CmplxFillPatterns, APatternFillTheLibraryLacksBecomesAStandardFillAfterAWarning)
{
    testing::AnsweringPrompts prompts(PromptAnswer::Ok);
    const std::unique_ptr<CCmplxFill> fill = StoredFill(CCmplxFill::kPatternFill, "Cobbles");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->StitchParam().m_nStitchKind, CCmplxFill::kStandardFill);
    // The name is also gone after a successful lookup, so the stitch kind above is what tells the
    // two outcomes apart.
    EXPECT_EQ(fill->m_pPatternId, nullptr);
    // Comparing the whole list checks the wording and also that the warning came exactly once.
    EXPECT_EQ(prompts.questions,
        std::vector<std::string>{"Could not find pattern fill to create complex fill.\nChanging to Standard fill."});
}

TEST_F(CmplxFillPatterns, AStoredDecorativeFillKeepsItsStitchThroughTheConversion)
{
    const std::unique_ptr<CCmplxFill> fill = StoredFill(CCmplxFill::kDecorativeFill, "Zigzag");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->StitchParam().m_nStitchKind, CCmplxFill::kDecorativeFill);
    ASSERT_NE(fill->GetDecorativeParams(), nullptr);
    // Unlike a pattern fill, which drops its name once the pieces are laid, a decorative fill has
    // the name in its decorative parameters and keeps the fill's own id as well.
    ASSERT_NE(fill->GetDecorativeParams()->m_pPatternId3, nullptr);
    EXPECT_EQ(fill->GetDecorativeParams()->m_pPatternId3->m_strName, "Zigzag");
    ASSERT_NE(fill->m_pPatternId, nullptr) << "linked to the library's stitch";
    EXPECT_EQ(fill->m_pPatternId->m_strName, "Zigzag");

    std::unique_ptr<COutlines> converted = fill->ConvertLegacy(nullptr, 1);
    auto* group = dynamic_cast<COutlineGroup*>(converted.get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Style().Params.MainFill.StitchType, CSGFillParams::kDecorative);
    EXPECT_EQ(group->Style().GetFillDecorativeParams()->m_strDecorativePattern, "Zigzag")
        << "the user's own stitch where the library holds no copy the design carried";
    group->GenerateStitches(1);
    EXPECT_GT(group->GetStitchCount(), 0);
    testing::RenderStitches("complex-decorative-fill", *group);

    // The design file carries the pattern, its frame and the fill's direction: without the library the copy
    // sews the same pattern the same way, to the rounding of the stored values.
    SetPatternLibrary(nullptr);
    COutlineGroup copy;
    // The group was converted and stitched while the library was still set; the copy is read after
    // it was taken away, so the pattern it sews with has to come from the stored form.
    testing::KeyedRoundTrip(*group, copy, testing::KeyedForm::Xml);
    ASSERT_NE(copy.GetRootFillOutline(), nullptr);
    EXPECT_NEAR(copy.GetRootFillOutline()->m_XTilePoint.GetPoint().x,
        group->GetRootFillOutline()->m_XTilePoint.GetPoint().x, 0.01);
    ASSERT_EQ(copy.DirectionEndPositions().size(), 1u) << "the direction the straight line was replaced by";
    copy.GenerateStitches(1);
    EXPECT_NEAR(copy.m_dStitchAngle, group->m_dStitchAngle, 0.5);
    // The allowed difference is a twentieth of the count in whole numbers: 1010 stitches allow 50
    // either way, and fewer than 20 would allow none.
    EXPECT_NEAR(copy.GetStitchCount(), group->GetStitchCount(), group->GetStitchCount() / 20);
}

TEST_F(CmplxFillPatterns, ASequinFillHandsItsOwnSequinsToTheGroup)
{
    AddSequins();
    auto fill = testing::DigitizedFill();
    CCustomID pattern;
    pattern.m_strName = "Fixing";
    CCustomID shape;
    shape.m_strName = "Square";
    // This fill is not stored and read back, so its decorative parameters are created directly
    // from the two names before the kind is switched to sequins.
    fill->CreateDecorativeParams(&pattern, &shape);
    fill->StitchParam().m_nStitchKind = CCmplxFill::kSequinFill;
    ASSERT_TRUE(fill->IsDecorativeMode1());
    ASSERT_NE(fill->GetSequinObject(), nullptr);

    std::unique_ptr<COutlines> converted = fill->ConvertLegacy(nullptr, 1);
    // The reference form of the cast throws if the conversion gave another type, so no null check
    // is needed here.
    auto& group = dynamic_cast<COutlineGroup&>(*converted);
    EXPECT_EQ(group.Style().Params.MainFill.StitchType, CSGFillParams::kSequin);
    EXPECT_EQ(group.Style().GetFillSequinParams()->m_strSequinPattern, "Fixing");
    EXPECT_EQ(group.Style().GetFillSequinParams()->m_strSequinShape, "Square");
    ASSERT_NE(group.GetSequinObject(), nullptr) << "the fill's own sequins";
    group.GenerateStitches(1);
    EXPECT_GT(group.GetStitchCount(), 0);
    // Every sequin is dropped where the needle stands, the last one too.
    int drops = 0;
    // Stops one short of the end because each sequin stitch is compared with its successor. A drop
    // must not move the needle, hence the equal positions.
    for (int i = 0; i + 1 < group.GetStitchCount(); ++i)
        if (group.GetStitch(i)->GetFunctionCode() == ExpandedFunction::Sequin) {
            ++drops;
            EXPECT_EQ(group.GetStitch(i)->GetPoint2D(), group.GetStitch(i + 1)->GetPoint2D()) << "sequin " << drops;
        }
    // Without this the loop could pass by never meeting a sequin.
    EXPECT_GT(drops, 1);
    testing::RenderStitches("complex-sequin-fill", group);

    // A design file keeps the sequin object, the laid-out sequins and the blend's colours.
    group.ExtraColors().emplace_back();
    COutlineGroup copy;
    testing::KeyedRoundTrip(group, copy, testing::KeyedForm::Xml);
    ASSERT_NE(copy.GetSequinObject(), nullptr);
    EXPECT_EQ(copy.GetSequinObject()->m_strPatternName, "Fixing");
    EXPECT_EQ(copy.Decorations().size(), group.Decorations().size());
    // The single entry is the default one added to the group just before storing.
    EXPECT_EQ(copy.ExtraColors().size(), 1u);
}

TEST_F(CmplxFillPatterns, SequinsKeptInPlaceAreSewnAgainAsTheyStandAndGoWithACopy)
{
    const std::unique_ptr<COutlines> converted = SequinGroup();
    auto& group = dynamic_cast<COutlineGroup&>(*converted);
    // The count before any change, against which both the kept and the newly laid sequins are
    // measured.
    const int sewn = group.GetStitchCount();
    ASSERT_FALSE(group.Decorations().empty());

    std::unique_ptr<COutlines> copy = group.Clone();
    auto& copied = dynamic_cast<COutlineGroup&>(*copy);
    EXPECT_EQ(copied.Decorations().size(), group.Decorations().size());
    copied.CalcWireframeAt({}, 4);
    // Compares identity, not content: runs that still referred to the original group's sequin
    // would fail here even if the clone held an equal one.
    for (const auto& decorations : copied.Decorations())
        EXPECT_EQ(decorations->m_pSequin, copied.GetSequinObject()) << "the copy's runs draw its own sequin";

    // Rows twice as far apart would change every run; the runs kept in place are sewn as they are.
    group.SetEditingStitches(COutlines::kKeepStitchesInPlace);
    group.Style().Params.MainFill.Density *= 2.0;
    group.GenerateStitches(1);
    EXPECT_EQ(group.GetStitchCount(), sewn);
    // With the flag cleared the doubled row distance takes effect and the count falls. That shows
    // the equal count above came from the flag and not from the density being ignored.
    group.SetEditingStitches(0);
    group.GenerateStitches(1);
    EXPECT_LT(group.GetStitchCount(), sewn);
}

TEST_F(CmplxFillPatterns, SequinsKeptInPlaceMoveOnceWithTheGroupAndATurnGivesThemUp)
{
    const std::unique_ptr<COutlines> converted = SequinGroup();
    auto& group = dynamic_cast<COutlineGroup&>(*converted);
    // An object embedded in the outlines, as a lettering placed inside a fill is.
    group.m_pRootFillOutline = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
    // The embedded run starts at (20, 20), which is the point followed through the moves and the
    // turn below.
    group.GetRootFillOutline()->m_EmbeddedObjects.push_back(Line({{20, 20}, {60, 20}}));
    group.SetEditingStitches(COutlines::kKeepStitchesInPlace);
    // These helpers return points by value, so the positions taken before the moves stay as they
    // were while the group changes.
    const auto handleOf
        = [](COutlineGroup& g) { return g.Decorations().front()->m_copies.front()->m_handle.GetPoint(); };
    const auto embeddedOf = [](COutlineGroup& g) {
        return g.GetRootFillOutline()->m_EmbeddedObjects.front()->MainPoints().front()->GetPoint();
    };
    // Picks the stitch by half the count, so it follows the same stitch only as long as the number
    // of stitches does not change.
    const auto middleStitchOf = [](COutlineGroup& g) { return g.Stitches()[g.GetStitchCount() / 2].GetPoint2D(); };
    const CPoint2D handle = handleOf(group);
    const CPoint2D embedded = embeddedOf(group);
    const CPoint2D stitch = middleStitchOf(group);
    const auto expectMovedBy
        = [](const CPoint2D& now, const CPoint2D& before, const CPoint2D& offset, const char* what) {
              EXPECT_NEAR(now.x, before.x + offset.x, 1e-6) << what;
              EXPECT_NEAR(now.y, before.y + offset.y, 1e-6) << what;
          };
    // Expected offsets are (10, 20) and then (20, 40), always counted from the start. A part
    // shifted twice within one call would already be at (20, 40) after the first round.
    for (int times = 1; times <= 2; ++times) {
        group.Move(10.0, 20.0);
        const CPoint2D offset(10.0 * times, 20.0 * times);
        expectMovedBy(handleOf(group), handle, offset, "sequin handle");
        expectMovedBy(embeddedOf(group), embedded, offset, "embedded object");
        expectMovedBy(middleStitchOf(group), stitch, offset, "stitch");
    }
    EXPECT_EQ(group.GetEditingStitches(), COutlines::kKeepStitchesInPlace);

    // A copy read back keeps them where they went.
    const std::unique_ptr<COutlines> stored = testing::RoundTrip(group);
    ASSERT_NE(stored, nullptr);
    auto& reopened = dynamic_cast<COutlineGroup&>(*stored);
    // Set again on the group read back so that generating sews the stored runs where they lie,
    // which should be the sum of both moves, (20, 40).
    reopened.SetEditingStitches(COutlines::kKeepStitchesInPlace);
    reopened.GenerateStitches(1);
    expectMovedBy(middleStitchOf(reopened), stitch, CPoint2D(20.0, 40.0), "stitch read back");

    static const CPoint2D origin(0.0, 0.0);
    group.Rotate(std::numbers::pi, &origin);
    // Half a turn about the origin maps (x, y) to (-x, -y). The point started at (20, 20), was
    // moved to (40, 60) and must end at (-40, -60), which is what the expression gives.
    expectMovedBy(embeddedOf(group), CPoint2D(-embedded.x - 20.0, -embedded.y - 40.0), {}, "turned embedded object");
    EXPECT_EQ(group.GetEditingStitches(), 0) << "a turn gives up the sequins kept in place";
}

TEST_F(CmplxFillPatterns, DeletingASequinsHandleTakesThatSequinAloneAndKeepsTheOthersInPlace)
{
    const std::unique_ptr<COutlines> converted = SequinGroup();
    auto& group = dynamic_cast<COutlineGroup&>(*converted);
    CDecorativeObjects* run = nullptr;
    // Takes the last run with more than one sequin, so that the run still has a sequin left after
    // the deletion and can be examined through this pointer.
    for (const auto& decorations : group.Decorations())
        if (decorations->m_copies.size() > 1)
            run = decorations.get();
    ASSERT_NE(run, nullptr);
    const std::size_t copies = run->m_copies.size();
    const int sewn = group.GetStitchCount();

    // The selection points at a handle inside the sequin about to be deleted. The call must
    // therefore empty the list, or it would be left with a pointer to something that no longer
    // exists.
    std::vector<DigitizePoint*> selection{&run->m_copies.front()->m_handle};
    EXPECT_EQ(group.DeleteSelectedPoints(nullptr, selection), 1);
    EXPECT_TRUE(selection.empty());
    EXPECT_EQ(run->m_copies.size(), copies - 1);
    // Nothing in this test sets the flag, so the deletion itself must have done so.
    EXPECT_EQ(group.GetEditingStitches(), COutlines::kKeepStitchesInPlace);
    EXPECT_LT(group.GetStitchCount(), sewn) << "the deleted sequin's stitches went";
    // The lower bound separates losing one sequin from losing whole runs.
    EXPECT_GT(group.GetStitchCount(), sewn / 2) << "the others are sewn where they were";
}

TEST_F(CmplxFillPatterns, ASequinFillFromTheDefaultsKeepsItsSequins)
{
    AddSequins();
    CPrjDefaults defaults;
    defaults.FillPatternType = CCmplxFill::kSequinFill;
    defaults.DecorativeParams = std::make_unique<CDecorativeParams>();
    defaults.DecorativeParams->m_nKind = CDecorativeParams::kSequinKind;
    defaults.DecorativeParams->m_strSequinPattern = "Fixing";
    defaults.DecorativeParams->m_strSequinShape = "Square";
    // The fill gets no clicks and no call to CreateDecorativeParams: the constructor alone has to
    // create the sequin object from the names in the defaults.
    const CCmplxFill fill(&defaults);
    EXPECT_EQ(fill.StitchParam().m_nStitchKind, CCmplxFill::kSequinFill);
    EXPECT_TRUE(fill.IsDecorativeMode1());
    EXPECT_NE(fill.GetSequinObject(), nullptr);
}

/// A custom library that holds every pattern the defaults ask about.
class HoldingCustomLibrary final : public ICustomLibrary {
public:
    // Installs itself for as long as it lives. The destructor clears the setting instead of
    // restoring an earlier library, so two of these should not overlap.
    HoldingCustomLibrary() { SetCustomLibrary(this); }
    ~HoldingCustomLibrary() override { SetCustomLibrary(nullptr); }
    bool Contains(ListKind, const CCustomID&) const override { return true; }
    bool FirstEntry(ListKind, Entry&) const override { return false; }
    void SetSequinSelection(int) override { }
};

TEST_F(CmplxFillPatterns, APatternFillFromTheDefaultsLaysItsPatternOnceItsOutlineIsDigitized)
{
    // Declared first and thus destroyed last, so the library stays installed until the fill and
    // the group are gone.
    HoldingCustomLibrary custom;
    CPrjDefaults defaults;
    defaults.FillPatternType = CCmplxFill::kPatternFill;
    defaults.FillPatternId = std::make_unique<CCustomID>();
    defaults.FillPatternId->m_strName = "Bricks";
    CCmplxFill fill(&defaults);
    // Still the unresolved kind, in contrast to a stored fill, which already has its outline when
    // its pattern is looked up.
    ASSERT_EQ(fill.StitchParam().m_nStitchKind, CCmplxFill::kPatternFill);
    std::vector<ILibraryPattern*> patterns;
    fill.AddCustomPattern(patterns);
    EXPECT_EQ(patterns.size(), 1u) << "linked to the library's pattern";
    EXPECT_EQ(fill.GetRootFillOutline(), nullptr) << "nothing is laid before the fill has an outline";

    testing::ClickOutline(fill, testing::Square(0, 0, 1000, 600), true);
    // The first call ends the outline; the second, with no hole clicked in between, ends the
    // outline stage and goes on to the exit point.
    fill.DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    fill.DigitizeComplete(nullptr, 100, nullptr, 0, 0);
    // In order: the exit, the entry and the two ends of a horizontal direction line.
    for (const CPoint2D& p : {CPoint2D(950, 550), CPoint2D(50, 50), CPoint2D(100, 300), CPoint2D(900, 300)})
        testing::Click(fill, p);
    std::unique_ptr<COutlines> converted = fill.ConvertLegacy(&defaults, 1);
    auto* group = dynamic_cast<COutlineGroup*>(converted.get());
    ASSERT_NE(group, nullptr);
    // One outline and two bricks. Laying the pattern a second time would add two more children and
    // make five.
    ASSERT_EQ(group->GetChildCount(), 3);
    EXPECT_FALSE(group->IsSplitLine(group->GetChild(0)));
    EXPECT_TRUE(group->IsSplitLine(group->GetChild(1)));
    EXPECT_TRUE(group->IsSplitLine(group->GetChild(2)));
}

} // namespace
} // namespace corvantia
