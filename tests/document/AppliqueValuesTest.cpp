/*
 * Drives the applique page's values without its window: set a page context, load the records, edit
 * them through column values, mark the page modified and apply. Stitch settings exist twice, in
 * the applique's pass records and in the style it sews with, so helpers call
 * TakePassRecordsFromStyle before reading and GivePassRecordsToStyle after editing. Undo is judged
 * by single values and by comparing the document's saved bytes. The page context is shared state
 * outside the fixture and has to be reset before the document it points to goes.
 */
#include "DigitizedDocumentFixture.h"
#include "KeyedDesignBytes.h"

#include "document/pages/AppliqueValues.h"
#include "document/pages/ColumnValues.h"
#include "document/pages/ObjectPageCore.h"
#include "document/pages/PageContext.h"
#include "document/pages/StitchValues.h"
#include "generator/params/StitchParam.h"
#include "objects/core/KindRegistry.h"
#include "objects/fills/Applique.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvantia::testing {
namespace {

/// The applique page apart from its window: its records, loaded and applied by the page context.
class AppliquePage final : public CObjectPageCore {
public:
    AppliquePage() { m_nTypeMask = 0x10002000u; }
    void LoadFromDefaults() override { values.LoadFromDefaults(*PageContext().defaults); }
    void StoreToDefaults(CPrjDefaults& defaults) override { values.StoreToDefaults(defaults); }
    void LoadFromObject(COutlines* object, int) override
    {
        if (object)
            values.LoadFromObject(*object);
    }
    void StoreToObject(COutlines& object) override { values.StoreToObject(object); }

    CAppliqueValues values;
};

// The value loaders take pointers to const, and a container of pointers to changeable records does
// not turn into one by itself. Only pointers are copied, so a later store to the records is seen
// through both.
std::vector<const CStitchParam*> ReadOnly(const AppliqueRecords& records)
{
    return {records.begin(), records.end()};
}

// Pages hold figures in the host's display units, records hold points. Going through the host's
// own conversion keeps the expectations right whatever units are set.
double Display(int kind, double points)
{
    return CurrentHost().Units().FromPoints(kind, points, nullptr, false);
}

Contour Square(double x0, double y0, double x1, double y1)
{
    return {{{x0, y0}}, {{x1, y0}}, {{x1, y1}}, {{x0, y1}}};
}

/// Every wireframe is built again from the points.
constexpr int kRecalculate = 4;

/// An applique as the applique tool makes one: made with the defaults, its corners clicked, closed, sewn and
/// inserted in its own undo step.
CApplique* DrawApplique(COru4Doc& document)
{
    // object owns the applique until AddChild takes it over; the plain pointer stays valid across
    // that move because only ownership changes hands. On the early returns object still owns it,
    // so the applique is destroyed and has not been added to the design.
    std::unique_ptr<COutlines> object = CreateObjectOfKind("Applique", &document.GetPrjDefaults());
    auto* applique = dynamic_cast<CApplique*>(object.get());
    if (!applique)
        return nullptr;
    for (const CPoint2D corner : {CPoint2D{0, 0}, CPoint2D{400, 0}, CPoint2D{400, 400}, CPoint2D{0, 400}})
        applique->DigitizeAddPoint(corner, nullptr);
    if (!applique->DigitizeComplete(nullptr, 100, nullptr, 0, 1))
        return nullptr;
    applique->CalcWireframeAt({}, kRecalculate);
    applique->GenerateStitches(1);
    document.BeginUndoAction(kWholeDesignSet);
    document.GetDesign(document.GetDesignCount() - 1)->AddChild(std::move(object));
    document.EndUndoAction(false, kInsertObjectCommand, kElementInsertedHint);
    return applique;
}

CApplique* FirstApplique(COru4Doc& document)
{
    const CDesign& design = *document.GetDesign(document.GetDesignCount() - 1);
    for (int i = 0; i < design.GetChildCount(); ++i)
        if (auto* applique = dynamic_cast<CApplique*>(design.GetChild(i)))
            return applique;
    return nullptr;
}

/// What the document writes: its native save, and its design in both keyed forms.
struct SavedForms {
    std::vector<std::uint8_t> native;
    std::vector<std::uint8_t> xml;
    std::vector<std::uint8_t> binary;
};

SavedForms Saved(COru4Doc& document)
{
    CDesign& design = *document.GetDesign(document.GetDesignCount() - 1);
    return {Snapshot(document), StoreXml(design), StoreBin(design)};
}

// Compares with == inside EXPECT_TRUE so that a failure names the form instead of printing long
// byte vectors.
void ExpectSameBytes(const SavedForms& written, const SavedForms& expected)
{
    EXPECT_TRUE(written.native == expected.native) << "the native save";
    EXPECT_TRUE(written.xml == expected.xml) << "the keyed XML form";
    EXPECT_TRUE(written.binary == expected.binary) << "the keyed binary form";
}

class AppliqueValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocumentFixtures();
        root = document.InsertDesign(false, std::make_unique<CDesign>(0));
    }
    // Runs before document, a member, is destroyed, so the page context does not outlive what it
    // points to.
    void TearDown() override { ResetPageContext(); }

    /// A sewn applique whose cover and outline take the given spacing and stitch length.
    CApplique* Add(double coverDensity, double outlineLength)
    {
        auto applique = std::make_unique<CApplique>(&document.GetPrjDefaults());
        applique->SetContours({Square(0, 0, 400, 400)});
        // Takes the style's records first, so that giving them back changes just the two values
        // set here. The style must be up to date before the wireframe and stitches are made, as
        // the passes sew with it.
        applique->TakePassRecordsFromStyle();
        applique->m_CoverParams.m_dDensity = coverDensity;
        applique->m_PlacementParams.m_dStitchLength = outlineLength;
        applique->GivePassRecordsToStyle();
        applique->CalcWireframeAt({}, kRecalculate);
        applique->GenerateStitches(1);
        CApplique* added = applique.get();
        root->AddChild(std::move(applique));
        // The document connects every object inserted to its neighbours, which gives the passes their ties.
        document.UpdateDesign();
        return added;
    }

    /// The cover spacing each applique of the design sews with, read back from its style.
    std::vector<double> CoverDensities()
    {
        std::vector<double> densities;
        const CDesign& design = *document.GetDesign(0);
        for (int i = 0; i < design.GetChildCount(); ++i)
            if (auto* applique = dynamic_cast<CApplique*>(design.GetChild(i))) {
                applique->TakePassRecordsFromStyle();
                // Rounds to six decimals, so that the small error of converting to display units
                // and back does not fail an exact comparison: 4.9999999998 becomes 5.
                densities.push_back(std::floor(applique->m_CoverParams.m_dDensity * 1e6 + 0.5) / 1e6);
            }
        return densities;
    }

    COru4Doc document;
    CDesign* root = nullptr;
};

TEST_F(AppliqueValues, TwoAppliquesShowTheirDifferencesMixedAndApplyInOneUndoStep)
{
    CApplique* first = Add(4.0, 25.0);
    CApplique* second = Add(3.0, 25.0);
    document.Selection() = {first, second};
    SetPageContext(PageMode::kSelection, &document, nullptr);
    AppliquePage page;
    ASSERT_FALSE(page.IsPageSkipped());
    page.LoadValues();

    CColumnValues cover;
    cover.LoadFromRecords(ReadOnly(page.values.Records(AppliqueRecord::kSecondColumn)));
    EXPECT_EQ(cover.density, 0.0) << "different cover densities show blank";
    EXPECT_EQ(cover.type, first->m_CoverParams.m_nStitchKind) << "the stitch type they share shows";
    CStitchValues outline;
    outline.LoadFromRecords(ReadOnly(page.values.Records(AppliqueRecord::kOutline)));
    EXPECT_NEAR(outline.stitchLength, Display(PV_STITCH_LEN, 25.0), 1e-9) << "the same outline length shows";

    // A new cover spacing reaches both; the mixed outline and tackdown stay each applique's own.
    cover.density = Display(PV_DENSITY, 5.0);
    for (CStitchParam* record : page.values.Records(AppliqueRecord::kSecondColumn))
        cover.StoreToColumnRecord(*record);
    // No window is there to notice the edit, so the test sets the mark itself.
    page.m_nModified = CObjectPageCore::kModified;
    ASSERT_TRUE(page.ApplyValues());
    // Add opens no undo step of its own, so the single one counted here is the apply, and it
    // covers both appliques.
    ASSERT_EQ(document.GetUndoCount(), 1);
    EXPECT_EQ(CoverDensities(), (std::vector<double>{5.0, 5.0})) << "the style the passes sew with took it";
    // CoverDensities has just taken the pass records from the style again, so this reads what the
    // style holds, not a leftover from Add.
    for (CApplique* applique : {first, second})
        EXPECT_EQ(applique->m_PlacementParams.m_dStitchLength, 25.0);
    document.Undo();
    EXPECT_EQ(CoverDensities(), (std::vector<double>{4.0, 3.0}));
    document.Redo();
    EXPECT_EQ(CoverDensities(), (std::vector<double>{5.0, 5.0}));
}

/// Gives the applique the cover spacing through its page, applied in one undo step; then Undo must leave the
/// document's saved bytes as they were, and Redo as the Apply left them.
void ExpectUndoGivesBackTheBytes(COru4Doc& document, CApplique& applique)
{
    const SavedForms before = Saved(document);
    // Counted relative to the start, as a document with a drawn applique already has the step that
    // inserted it.
    const int steps = document.GetUndoCount();
    document.Selection() = {&applique};
    SetPageContext(PageMode::kSelection, &document, nullptr);
    AppliquePage page;
    page.LoadValues();
    CColumnValues cover;
    cover.LoadFromRecords(ReadOnly(page.values.Records(AppliqueRecord::kSecondColumn)));
    cover.density = Display(PV_DENSITY, 5.5);
    for (CStitchParam* record : page.values.Records(AppliqueRecord::kSecondColumn))
        cover.StoreToColumnRecord(*record);
    page.m_nModified = CObjectPageCore::kModified;
    ASSERT_TRUE(page.ApplyValues());
    ASSERT_EQ(document.GetUndoCount(), steps + 1);
    const SavedForms applied = Saved(document);
    // Without a real change the comparisons below would pass even if Undo did nothing.
    EXPECT_FALSE(applied.native == before.native) << "the Apply changed the applique";

    document.Undo();
    {
        SCOPED_TRACE("undone");
        ExpectSameBytes(Saved(document), before);
    }
    document.Redo();
    {
        SCOPED_TRACE("redone");
        ExpectSameBytes(Saved(document), applied);
    }
    // Needed here as well as in TearDown: the document opened from the file is local to its test
    // and is gone before TearDown runs.
    ResetPageContext();
}

TEST_F(AppliqueValues, UndoingAnApplyGivesBackTheSavedBytesOfADrawnAppliqueAndOfOneReadFromAFile)
{
    CApplique* drawn = DrawApplique(document);
    ASSERT_NE(drawn, nullptr);
    ScratchFolder files{"applique-undo"};
    const auto path = files.Path() / "Applique.ziv";
    // Saved and opened before either page is applied, so both documents start from the same drawn
    // applique and the first run does not alter what the second reads.
    ASSERT_TRUE(document.SaveDesignFile(path));
    COru4Doc opened;
    ASSERT_EQ(opened.OnOpenDocument(path), OpenResult::Opened);
    CApplique* read = FirstApplique(opened);
    ASSERT_NE(read, nullptr);
    {
        SCOPED_TRACE("drawn");
        ExpectUndoGivesBackTheBytes(document, *drawn);
    }
    {
        SCOPED_TRACE("read from a file");
        ExpectUndoGivesBackTheBytes(opened, *read);
    }
}

TEST_F(AppliqueValues, UndoingAnApplyToTwoAppliquesGivesBackTheSavedBytes)
{
    // Only this one is selected, so the page edits it alone. The other stands beside it and is
    // part of the saved bytes, so a change that Undo left in the neighbour would show too.
    CApplique* first = Add(4.0, 25.0);
    Add(3.0, 25.0);
    ExpectUndoGivesBackTheBytes(document, *first);
}

TEST_F(AppliqueValues, TheDefaultsLoadAndStoreWhatNewAppliquesSewWith)
{
    SetPageContext(PageMode::kDefaults, &document, nullptr);
    AppliquePage page;
    page.LoadValues();
    CPrjDefaults& defaults = document.GetPrjDefaults();
    EXPECT_EQ(page.values.TackdownType(), defaults.ApplTackdownType);

    CColumnValues tackdown;
    tackdown.LoadFromRecords(ReadOnly(page.values.Records(AppliqueRecord::kFirstColumn)));
    EXPECT_NEAR(tackdown.density, Display(PV_DENSITY, defaults.ApplParams2.m_dDensity), 1e-9);
    tackdown.density = Display(PV_DENSITY, 7.0);
    for (CStitchParam* record : page.values.Records(AppliqueRecord::kFirstColumn))
        tackdown.StoreToColumnRecord(*record);
    page.m_nModified = CObjectPageCore::kModified;
    ASSERT_TRUE(page.ApplyValues());
    EXPECT_EQ(document.GetUndoCount(), 1);
    EXPECT_NEAR(defaults.ApplParams2.m_dDensity, 7.0, 1e-9);

    // Made after the apply, since a new applique takes its tackdown from the defaults as they are
    // at that moment.
    CApplique made(&defaults);
    made.TakePassRecordsFromStyle();
    EXPECT_NEAR(made.m_TackdownParams.m_dDensity, 7.0, 1e-9) << "a new applique sews with the new tackdown";
    document.Undo();
    // defaults is a reference taken before the undo, so the undo has to restore that same object
    // in place.
    EXPECT_NE(defaults.ApplParams2.m_dDensity, 7.0);
}

TEST(AppliqueRecordValues, ColumnRecordsKeepNoUnderlayAsNone)
{
    // The page and the record each have their own 'none', and loading and storing must translate
    // both ways. The second underlay makes the same trip and must come back as it was.
    CStitchParam record;
    record.m_nUnderlay1Type = UnderlayType::kNone;
    record.m_nUnderlay2Type = UnderlayType::kEdgeWalk;
    CColumnValues values;
    values.LoadFromRecords({&record});
    EXPECT_EQ(values.underlay1.type, ColumnUnderlay::kNone);
    values.StoreToColumnRecord(record);
    EXPECT_EQ(record.m_nUnderlay1Type, UnderlayType::kNone) << "the page's 'none' is stored as the record's";
    EXPECT_EQ(record.m_nUnderlay2Type, UnderlayType::kEdgeWalk);
}

TEST(AppliqueRecordValues, BeanCountsShowOddBetweenThreeAndThirteen)
{
    struct Case {
        double stored;
        int shown;
    };
    // The bean count is kept in m_dDensity. Even counts step down to the odd one below, 4 to 3; 16
    // is held at 13 and 2 raised to 3, while 0 shows 13, not 3. 12.9 shows 11, so the fraction is
    // not rounded up to 13: it counts as 12, which steps down.
    for (const Case c : {Case{4, 3}, Case{16, 13}, Case{7, 7}, Case{0, 13}, Case{2, 3}, Case{12.9, 11}}) {
        SCOPED_TRACE(c.stored);
        CStitchParam record;
        record.m_dDensity = c.stored;
        CStitchValues values;
        values.LoadFromRecords({&record});
        EXPECT_EQ(values.beanThickness, c.shown);
    }
    // Records that differ show no count, and each keeps its own.
    CStitchParam thin;
    CStitchParam thick;
    thin.m_dDensity = 3;
    thick.m_dDensity = 9;
    CStitchValues values;
    values.LoadFromRecords({&thin, &thick});
    EXPECT_EQ(values.beanThickness, CStitchValues::kMixedBean);
    // The mixed mark is not a count: storing it leaves the 9 alone instead of overwriting it.
    values.StoreToRunRecord(thick);
    EXPECT_EQ(thick.m_dDensity, 9.0);
}

} // namespace
} // namespace corvantia::testing
