#include "DocumentFixtures.h"

#include "document/pages/AppliqueValues.h"
#include "document/pages/ColumnValues.h"
#include "document/pages/ObjectPageCore.h"
#include "document/pages/PageContext.h"
#include "document/pages/StitchValues.h"
#include "generator/params/StitchParam.h"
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

std::vector<const CStitchParam*> ReadOnly(const AppliqueRecords& records)
{
    return {records.begin(), records.end()};
}

double Display(int kind, double points)
{
    return CurrentHost().Units().FromPoints(kind, points, nullptr, false);
}

Contour Square(double x0, double y0, double x1, double y1)
{
    return {{{x0, y0}}, {{x1, y0}}, {{x1, y1}}, {{x0, y1}}};
}

class AppliqueValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocumentFixtures();
        root = document.InsertDesign(false, std::make_unique<CDesign>(0));
    }
    void TearDown() override { ResetPageContext(); }

    /// A sewn applique whose cover and outline take the given spacing and stitch length.
    CApplique* Add(double coverDensity, double outlineLength)
    {
        auto applique = std::make_unique<CApplique>(&document.GetPrjDefaults());
        applique->SetContours({Square(0, 0, 400, 400)});
        applique->TakePassRecordsFromStyle();
        applique->m_CoverParams.m_dDensity = coverDensity;
        applique->m_PlacementParams.m_dStitchLength = outlineLength;
        applique->GivePassRecordsToStyle();
        applique->CalcWireframeAt({}, 4);
        applique->GenerateStitches(1);
        CApplique* added = applique.get();
        root->AddChild(std::move(applique));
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
    page.m_nModified = CObjectPageCore::kModified;
    ASSERT_TRUE(page.ApplyValues());
    ASSERT_EQ(document.GetUndoCount(), 1);
    EXPECT_EQ(CoverDensities(), (std::vector<double>{5.0, 5.0})) << "the style the passes sew with took it";
    for (CApplique* applique : {first, second})
        EXPECT_EQ(applique->m_PlacementParams.m_dStitchLength, 25.0);
    document.Undo();
    EXPECT_EQ(CoverDensities(), (std::vector<double>{4.0, 3.0}));
    document.Redo();
    EXPECT_EQ(CoverDensities(), (std::vector<double>{5.0, 5.0}));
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

    CApplique made(&defaults);
    made.TakePassRecordsFromStyle();
    EXPECT_NEAR(made.m_TackdownParams.m_dDensity, 7.0, 1e-9) << "a new applique sews with the new tackdown";
    document.Undo();
    EXPECT_NE(defaults.ApplParams2.m_dDensity, 7.0);
}

TEST(AppliqueRecordValues, ColumnRecordsKeepNoUnderlayAsNone)
{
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
    values.StoreToRunRecord(thick);
    EXPECT_EQ(thick.m_dDensity, 9.0);
}

} // namespace
} // namespace corvantia::testing
