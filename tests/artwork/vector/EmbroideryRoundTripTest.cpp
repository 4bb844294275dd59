/*
 * Sends embroidery objects through the Illustrator writer and back, and checks that they return
 * with their type, stitch values and geometry. The helpers build an object, set its parameters and
 * compute its wireframe before the fixture's design takes ownership of it. Export() turns the
 * design into text; Import() parses such text into vector art and lets RestoreEmbroideryObjects()
 * rebuild objects from the paths that carry records. Whatever is not rebuilt stays in m_artwork,
 * so an empty m_artwork means that nothing was left over as plain art.
 */
#include "artwork/vector/EmbroideryRestore.h"
#include "artwork/vector/IllustratorExport.h"
#include "artwork/vector/IllustratorImport.h"
#include "artwork/vector/ObjectRecord.h"
#include "artwork/vector/VectorConversion.h"
#include "colors/ColorInfo.h"
#include "colors/Oru4Palette.h"
#include "generator/params/ObjectTypeCodes.h"
#include "generator/params/StitchParam.h"
#include "geometry/points/PointKinds.h"
#include "geometry/points/Rect2D.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/Applique.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "platform/serial/File.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace corvantia {
namespace {

// A function-local static, because the objects are handed its address and it has to outlive them.
const CPrjDefaults& Defaults()
{
    static const CPrjDefaults defaults;
    return defaults;
}

// The points and stitch values go in before CalcWireframeAt(), so that the wireframe is computed
// from the final values.
std::unique_ptr<CWalk> Walk(int kind, double length)
{
    auto walk = std::make_unique<CWalk>(&Defaults());
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(120, 10), CPoint2D(240, -30)})
        walk->MainPoints().Append(p, PointKind::Corner);
    walk->StitchParam().m_nStitchKind = kind;
    walk->StitchParam().m_dStitchLength = length;
    walk->StitchParam().m_nRetrace = 1;
    walk->CalcWireframeAt({}, 4);
    return walk;
}

std::unique_ptr<CSingleline> Singleline()
{
    auto line = std::make_unique<CSingleline>(SinglelinePosition::kCentre, &Defaults());
    for (const CPoint2D& p : {CPoint2D(0, 300), CPoint2D(200, 300)})
        line->MainPoints().Append(p, PointKind::Corner);
    // The width points span 30 units straight across the start of the line, which itself runs
    // along y 300.
    const CPoint2D first(0, 300);
    const CPoint2D second(0, 330);
    line->SetWidthPoint(&first, WidthPointKind::kFirst);
    line->SetWidthPoint(&second, WidthPointKind::kSecond);
    line->StitchParam().m_dDensity = 3.5;
    line->CalcWireframeAt({}, 4);
    return line;
}

std::unique_ptr<COutlineGroup> Fill()
{
    auto group = std::make_unique<COutlineGroup>(&Defaults());
    group->AddFillOutline({{0, 500}, {300, 500}, {300, 700}, {0, 700}});
    // The values differ from one another, so a record field read from the wrong place does not
    // pass by chance. The -1 of the second underlay also makes the record carry a negative number.
    CStitchParam& param = group->StitchParam();
    param.m_dDensity = 4.5;
    param.m_nNumPartLines = 3;
    param.m_nNumOverlapLines = 2;
    param.m_dPartLineAngle = 30;
    param.m_nUnderlay1Type = 0;
    param.m_nUnderlay2Type = -1;
    group->SetStitchAngleValue(60);
    // The end points lie near opposite corners of the 300 by 200 rectangle, 10 units in from its
    // edges.
    group->GetEntryPointPtr()->SetPoint({10, 510});
    group->GetExitPointPtr()->SetPoint({290, 690});
    group->CalcWireframeAt({}, 4);
    return group;
}

// Builds either column class from two rails, whose point counts may differ. SetDefaultEntryExit()
// comes last, once the rails have their points and the wireframe has been computed.
template <class Kind>
std::unique_ptr<Kind> Column(const std::vector<CPoint2D>& first, const std::vector<CPoint2D>& second)
{
    auto column = std::make_unique<Kind>(&Defaults());
    for (const CPoint2D& p : first)
        column->Rail1Points().Append(p, PointKind::Corner);
    for (const CPoint2D& p : second)
        column->Rail2Points().Append(p, PointKind::Corner);
    column->StitchParam().m_dDensity = 4.0;
    column->CalcWireframeAt({}, 4);
    column->SetDefaultEntryExit(0);
    return column;
}

class EmbroideryRoundTrip : public testing::Test {
protected:
    void SetUp() override { RegisterDesignCoreClasses(); }

    std::string Export()
    {
        CMemFile file;
        // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void. After
        // a failure the caller still gets whatever was written.
        EXPECT_TRUE(WriteIllustratorFile({&m_design}, m_palette, file, {}));
        return std::string(file.Bytes().begin(), file.Bytes().end());
    }

    /// Reads the artwork back and answers the embroidery objects it gave, the vector art left in `m_artwork`.
    std::vector<std::unique_ptr<COutlines>> Import(const std::string& text)
    {
        IllustratorReadOptions options;
        options.defaults = &Defaults();
        CVectorConversion context;
        // The span is only a view of text, which has to stay alive until the read is over.
        const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        EXPECT_EQ(ReadIllustratorFile(context, bytes, options, &m_artwork, nullptr), kIllustratorRead);
        // Works on m_artwork in place, so the tests must look at what is left there only after
        // this call.
        return RestoreEmbroideryObjects(m_artwork, Defaults());
    }

    CDesign m_design;
    COru4Palette m_palette;
    std::vector<std::unique_ptr<COutlines>> m_artwork;
};

TEST_F(EmbroideryRoundTrip, RunsComeBackWithTheirStitchValues)
{
    // The walks differ in both kind and length, so a record attached to the wrong path would show
    // in either value.
    m_design.AddChild(Walk(WalkKind::kNormal, 30));
    m_design.AddChild(Walk(WalkKind::kBean, 22));
    const auto objects = Import(Export());
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_TRUE(m_artwork.empty());
    for (const auto& object : objects)
        EXPECT_EQ(object->ObjectType(), ObjectTypeCode::kWalk);
    EXPECT_EQ(objects[0]->StitchParam().m_nStitchKind, WalkKind::kNormal);
    EXPECT_DOUBLE_EQ(objects[0]->StitchParam().m_dStitchLength, 30);
    EXPECT_EQ(objects[0]->StitchParam().m_nRetrace, 1);
    EXPECT_EQ(objects[1]->StitchParam().m_nStitchKind, WalkKind::kBean);
    EXPECT_DOUBLE_EQ(objects[1]->StitchParam().m_dStitchLength, 22);
    const auto& points = objects[0]->MainPoints();
    // The last point is found from the size and not by a fixed index, so extra points between the
    // ends are accepted.
    ASSERT_GE(points.size(), 3u);
    EXPECT_NEAR(points[0]->GetPoint().x, 0, 0.01);
    EXPECT_NEAR(points[points.size() - 1]->GetPoint().x, 240, 0.01);
    EXPECT_NEAR(points[points.size() - 1]->GetPoint().y, -30, 0.01);
}

TEST_F(EmbroideryRoundTrip, ASingleLineAtTheCentreIsRecordedWithFiftyAndComesBackCentred)
{
    m_design.AddChild(Singleline());
    const std::string text = Export();
    // Kind 6, spacing 3.5 as 350 hundredths, then stitch type, underlays and the line position 50.
    const std::size_t record = text.find("/CorvantiaData (");
    // The search text is 16 characters long, so offset 24 skips the first 8 hex digits of the
    // record. There 06 is the kind and 0000015e is 350. Four digits further on, at offset 38,
    // stands 32, which is hexadecimal for 50.
    ASSERT_NE(record, std::string::npos);
    EXPECT_EQ(text.substr(record + 24, 10), "060000015e");
    EXPECT_EQ(text.substr(record + 38, 7), "32) XT\r");
    const auto objects = Import(text);
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_EQ(objects[0]->ObjectType(), ObjectTypeCode::kSingleLineColumn);
    EXPECT_EQ(static_cast<CSingleline&>(*objects[0]).m_nPosition, SinglelinePosition::kCentre);
    EXPECT_DOUBLE_EQ(objects[0]->StitchParam().m_dDensity, 3.5);
}

TEST_F(EmbroideryRoundTrip, AFillGroupKeepsItsFillValuesAndEndPoints)
{
    auto fill = Fill();
    // Read after the wireframe was computed, so they are the points as the object settled them,
    // and before the move below, which leaves fill empty.
    const CPoint2D entry = fill->GetEntryPointPtr()->GetPoint();
    const CPoint2D exit = fill->GetExitPointPtr()->GetPoint();
    m_design.AddChild(std::move(fill));
    const std::string text = Export();
    // The entry point travels in a record of its own, next to the one with the fill values.
    EXPECT_NE(text.find("/CorvantiaEntry"), std::string::npos);
    const auto objects = Import(text);
    ASSERT_EQ(objects.size(), 1u);
    const COutlines& back = *objects[0];
    ASSERT_EQ(back.ObjectType(), ObjectTypeCode::kOutlineGroup);
    const CStitchParam& param = back.StitchParam();
    // The stitch values must return exactly, while the angle may be off by half a degree and the
    // end points by one unit.
    EXPECT_DOUBLE_EQ(param.m_dDensity, 4.5);
    EXPECT_EQ(param.m_nNumPartLines, 3);
    EXPECT_EQ(param.m_nNumOverlapLines, 2);
    EXPECT_DOUBLE_EQ(param.m_dPartLineAngle, 30);
    EXPECT_EQ(param.m_nUnderlay1Type, 0);
    EXPECT_EQ(param.m_nUnderlay2Type, -1);
    EXPECT_NEAR(static_cast<const COutlineGroup&>(back).GetStitchAngle(), 60, 0.5);
    auto& group = const_cast<COutlines&>(back);
    EXPECT_NEAR(group.GetEntryPointPtr()->GetPoint().x, entry.x, 1.0);
    EXPECT_NEAR(group.GetEntryPointPtr()->GetPoint().y, entry.y, 1.0);
    EXPECT_NEAR(group.GetExitPointPtr()->GetPoint().x, exit.x, 1.0);
    EXPECT_NEAR(group.GetExitPointPtr()->GetPoint().y, exit.y, 1.0);
    EXPECT_GT(back.GetStitchCount(), 0);
}

TEST_F(EmbroideryRoundTrip, TwoRailColumnsComeBackAsColumnsWithTheirRails)
{
    // The matched columns have equal point counts on both rails and the free one has 3 against 2,
    // so the counts checked below show whether each outline was split at the right corners.
    m_design.AddChild(Column<CColumn1>({{0, 0}, {200, 0}, {400, 50}}, {{0, 60}, {200, 60}, {400, 110}}));
    m_design.AddChild(Column<CColumn2>({{0, 300}, {150, 280}, {300, 300}}, {{0, 360}, {300, 360}}));
    // The first rail above the second: its outline turns the other way.
    m_design.AddChild(Column<CColumn1>({{0, 560}, {300, 560}}, {{0, 500}, {300, 500}}));
    const std::string text = Export();
    const auto objects = Import(text);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_TRUE(m_artwork.empty());
    EXPECT_EQ(objects[0]->ObjectType(), ObjectTypeCode::kColumnMatched);
    EXPECT_EQ(objects[1]->ObjectType(), ObjectTypeCode::kColumnFree);
    EXPECT_EQ(objects[2]->ObjectType(), ObjectTypeCode::kColumnMatched);
    // Point counts and start points of both rails. In the third row the first rail starts at y 560
    // and the second at 500, so rails swapped because of the turning direction would fail.
    const struct {
        std::size_t first;
        std::size_t second;
        CPoint2D start1;
        CPoint2D start2;
    } expected[] = {{3, 3, {0, 0}, {0, 60}}, {3, 2, {0, 300}, {0, 360}}, {2, 2, {0, 560}, {0, 500}}};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        auto& column = const_cast<COutlines&>(*objects[i]);
        ASSERT_EQ(column.Rail1Points().size(), expected[i].first) << i;
        ASSERT_EQ(column.Rail2Points().size(), expected[i].second) << i;
        EXPECT_NEAR(column.Rail1Points()[0]->GetPoint().x, expected[i].start1.x, 0.01);
        EXPECT_NEAR(column.Rail1Points()[0]->GetPoint().y, expected[i].start1.y, 0.01);
        EXPECT_NEAR(column.Rail2Points()[0]->GetPoint().y, expected[i].start2.y, 0.01);
        EXPECT_DOUBLE_EQ(column.StitchParam().m_dDensity, 4.0);
        EXPECT_GT(column.GetStitchCount(), 0);
    }
}

TEST_F(EmbroideryRoundTrip, AFoldedColumnComesBackAsItsPiecesInOrder)
{
    // Folds at its second and third pairs: written as three outlines sharing one record.
    m_design.AddChild(
        Column<CColumn1>({{0, 0}, {200, 0}, {0, 100}, {200, 100}}, {{0, 40}, {200, 40}, {0, 140}, {200, 140}}));
    const std::string text = Export();
    const auto objects = Import(text);
    // Four pairs of points give three pieces: from pair 1 to 2, from 2 to 3 and from 3 to 4.
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_TRUE(m_artwork.empty());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        auto& piece = const_cast<COutlines&>(*objects[i]);
        EXPECT_EQ(piece.ObjectType(), ObjectTypeCode::kColumnMatched);
        ASSERT_EQ(piece.Rail1Points().size(), 2u);
        ASSERT_EQ(piece.Rail2Points().size(), 2u);
        // The first rail has y 0, 0, 100 and 100, so the pieces begin at 0, 0 and 100.
        EXPECT_NEAR(piece.Rail1Points()[0]->GetPoint().y, i < 2 ? 0 : 100, 0.01) << i;
        EXPECT_GT(piece.GetStitchCount(), 0);
        if (i > 0) {
            // Each piece starts on the rung where the one before it ends.
            auto& before = const_cast<COutlines&>(*objects[i - 1]);
            const CPoint2D entry = piece.GetEntryPointPtr()->GetPoint();
            const CPoint2D end1 = before.Rail1Points()[1]->GetPoint();
            const CPoint2D end2 = before.Rail2Points()[1]->GetPoint();
            // Both ends of a rung have the same x, so one check is enough for it. The entry may
            // lie on either rail, which leaves two values for y: the second piece enters at x 200
            // and y 0 or 40.
            EXPECT_NEAR(entry.x, end1.x, 0.01) << i;
            EXPECT_TRUE(std::abs(entry.y - end1.y) < 0.01 || std::abs(entry.y - end2.y) < 0.01) << i;
        }
    }
}

TEST_F(EmbroideryRoundTrip, AnAppliqueComesBackAsAnAppliqueWithItsShapeOnce)
{
    auto applique = std::make_unique<CApplique>(&Defaults());
    applique->SetContours({{{{0, 0}, PointKind::OutlineStart}, {{400, 0}}, {{400, 300}}, {{0, 300}}}});
    applique->CalcWireframeAt({}, 4);
    m_design.AddChild(std::move(applique));
    const auto objects = Import(Export());
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_EQ(objects[0]->ObjectType(), ObjectTypeCode::kApplique);
    auto& back = static_cast<CApplique&>(*objects[0]);
    // The shape must not return as an extra contour, nor with a repeated closing point: one
    // outline of four points is expected.
    ASSERT_EQ(back.SubOutlines().size(), 1u);
    EXPECT_EQ(back.SubOutlines()[0]->MainPoints().size(), 4u);
}

TEST_F(EmbroideryRoundTrip, PlainArtworkStaysVectorArt)
{
    m_design.AddChild(Walk(WalkKind::kNormal, 30));
    // Without records nothing tells the reader that the line was a walk, so it stays in m_artwork
    // as a single piece of vector art.
    IllustratorExportOptions options;
    options.embroidery = false;
    CMemFile file;
    ASSERT_TRUE(WriteIllustratorFile({&m_design}, m_palette, file, options));
    const auto objects = Import(std::string(file.Bytes().begin(), file.Bytes().end()));
    EXPECT_TRUE(objects.empty());
    EXPECT_EQ(m_artwork.size(), 1u);
}

} // namespace
} // namespace corvantia
