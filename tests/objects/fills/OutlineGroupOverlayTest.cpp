#include "geometry/transform/AffineTransformation.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <numbers>

namespace corvantia {
namespace {

/// A document whose edit mode a drawing may change for the span of a call.
class ModeDocument final : public COru4DocInterface {
public:
    explicit ModeDocument(int mode) : m_mode(mode) { }
    int GetEditingMode() const override { return m_mode; }
    void SetEditingMode(int mode) override
    {
        m_mode = mode;
        ++m_changes;
    }
    std::vector<CExpandedPoint*>& CurrentStitches() override { return m_current; }
    std::vector<CExpandedPoint*>& SelectedStitches() override { return m_selected; }
    bool HasSeparateTies() const override { return false; }
    int GetPointDisplayLevel() const override { return 1; }
    int m_changes = 0;

private:
    int m_mode;
    std::vector<CExpandedPoint*> m_current;
    std::vector<CExpandedPoint*> m_selected;
};

std::vector<CPoint2D> Rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

/// A fill with a hole and a splice line whose lone direction line generation turns into a direction record.
std::unique_ptr<COutlineGroup> FillWithRecord()
{
    RegisterFillClasses();
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline(Rectangle(0, 0, 1500, 1000));
    group->AddFillOutline(Rectangle(200, 300, 500, 700));
    group->AddSpliceLine({{750, 0}, {750, 1000}});
    group->AddDirectionLine({1100, 100}, {1300, 900});
    group->CalcWireframeAt({}, 4);
    group->GenerateStitches(1);
    return group;
}

constexpr int kWidth = 800;
constexpr ColorRef kGrey = MakeColorRef(128, 128, 128);
constexpr int kHeight = 540;

PictureSurface ViewSurface(ColorRef background = kWhite)
{
    PictureSurface surface(kWidth, kHeight, background);
    surface.SetTransform(SurfaceMatrix{0.5, 0, 0, -0.5, 20, 520});
    return surface;
}

/// Pixels that differ from the background in the band three pixels wide under a design x, between two design
/// heights.
int InkInColumn(const PictureSurface& surface, double x, double y0, double y1, ColorRef background = kWhite)
{
    const Picture& picture = surface.GetPicture();
    const std::uint32_t plain = PictureSurface(1, 1, background).GetPicture().Pixel(0, 0);
    const int centre = static_cast<int>(20 + x * 0.5);
    int ink = 0;
    for (int row = static_cast<int>(520 - y1 * 0.5); row <= static_cast<int>(520 - y0 * 0.5); ++row)
        for (int column = centre - 1; column <= centre + 1; ++column)
            ink += picture.Pixel(column, row) != plain ? 1 : 0;
    return ink;
}

TEST(OutlineGroupOverlay, TheBodyPassDrawsTheStitchesAndTheOverlayTheLinesOverThem)
{
    auto group = FillWithRecord();
    ASSERT_GT(group->GetStitchCount(), 1000);
    ModeDocument document(1);

    PictureSurface body = ViewSurface();
    COutlineDrawParams bodyParams(body, 100, {0x206020});
    bodyParams.m_pDocument = &document;
    bodyParams.m_bBodyPass = 1;
    group->DrawDecorations(bodyParams);
    // Outside the fill, where only the overlay's entry and exit marks could show, the body leaves nothing.
    EXPECT_EQ(InkInColumn(body, 1520, 0, 1000), 0);
    EXPECT_GT(InkInColumn(body, 100, 0, 1000), 0);

    PictureSurface overlay = ViewSurface();
    COutlineDrawParams overlayParams(overlay, 100, {0x206020});
    overlayParams.m_pDocument = &document;
    overlayParams.m_bOverlayPass = 1;
    group->DrawDecorations(overlayParams);
    EXPECT_EQ(InkInColumn(overlay, 100, 0, 1000), 0) << "an unselected fill lays nothing over its stitches";

    // A selected fill draws its splice lines as they are; the view draws the only selected object highlighted,
    // which shows them in the selected blue.
    overlayParams.m_nSelected = 1;
    group->DrawDecorations(overlayParams);
    EXPECT_EQ(InkInColumn(overlay, 750, 200, 800), 0) << "the splice line does not show its lines on its own";
    overlayParams.m_nHighlight = 1;
    group->DrawDecorations(overlayParams);
    EXPECT_GT(InkInColumn(overlay, 750, 200, 800), 300) << "the splice line is drawn along its length";

    // Body and overlay together, as the view shows a selected fill.
    group->DrawDecorations(bodyParams);
    bodyParams.m_bBodyPass = 0;
    bodyParams.m_bOverlayPass = 1;
    bodyParams.m_nSelected = 1;
    group->DrawDecorations(bodyParams);
    const auto path = std::filesystem::path(::testing::TempDir()) / "outline-group-overlay.png";
    EXPECT_EQ(WritePng(body.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

TEST(OutlineGroupOverlay, DirectionRecordsShowByTheEditModeAndTheModeComesBack)
{
    auto group = FillWithRecord();
    ASSERT_FALSE(group->DirectionEndPositions().empty()) << "the lone direction line became a record";
    const COutlineGroup::DirectionEnds ends = group->DirectionEndPositions().front();
    const CPoint2D middle = (ends.end1 + ends.end2).Scale(0.5);

    struct Case {
        int mode;
        bool drawn;
    };
    int solid = 0;
    int dotted = 0;
    for (const Case c : {Case{7, true}, Case{1, true}, Case{12, true}, Case{3, false}, Case{0, false}}) {
        SCOPED_TRACE(c.mode);
        ModeDocument document(c.mode);
        PictureSurface overlay = ViewSurface();
        COutlineDrawParams params(overlay, 100, {0x206020});
        params.m_pDocument = &document;
        params.m_bOverlayPass = 1;
        group->m_bShowWireframePoints = 1;
        group->DrawDecorations(params);
        EXPECT_EQ(document.GetEditingMode(), c.mode);
        // The record crosses the fill; near its middle nothing else of the overlay is drawn.
        int ink = 0;
        for (double t = -60; t <= 60; t += 2)
            ink += InkInColumn(overlay, middle.x + t * (ends.end2.x - ends.end1.x) / 1000.0,
                middle.y + t * (ends.end2.y - ends.end1.y) / 1000.0 - 2,
                middle.y + t * (ends.end2.y - ends.end1.y) / 1000.0 + 2);
        EXPECT_EQ(ink > 0, c.drawn);
        if (c.mode == 7)
            solid = ink;
        if (c.mode == 1)
            dotted = ink;
    }
    EXPECT_GT(solid, dotted) << "direction editing draws the records solid, the other modes dotted";
}

TEST(OutlineGroupOverlay, EntryAndExitShowOnASelectedFillOutsideDirectionAndSpliceEditing)
{
    auto group = FillWithRecord();
    group->SetEntryPoint(1540, 500);
    group->SetExitPoint(1540, 900);
    for (const int mode : {1, 7, 12}) {
        SCOPED_TRACE(mode);
        ModeDocument document(mode);
        // The marks may invert what lies under them: a grey picture shows them either way.
        PictureSurface overlay = ViewSurface(kGrey);
        COutlineDrawParams params(overlay, 100, {0x206020});
        params.m_pDocument = &document;
        params.m_bOverlayPass = 1;
        params.m_nSelected = 1;
        group->DrawDecorations(params);
        EXPECT_EQ(InkInColumn(overlay, 1540, 400, 1000, kGrey) > 0, mode == 1);
    }
}

/// Pixels that differ from the background in a box of design units, read one unit apart.
int InkInBox(const PictureSurface& surface, const CRect2D& box, ColorRef background)
{
    int ink = 0;
    for (double y = box.bottom; y <= box.top; y += 1.0)
        for (double x = box.left; x <= box.right; x += 1.0)
            if (const auto pixel = surface.GetPixel({static_cast<int>(x), static_cast<int>(y)}))
                ink += *pixel != background ? 1 : 0;
    return ink;
}

CRect2D Around(const CPoint2D& p, double half)
{
    return CRect2D(p.x - half, p.x + half, p.y + half, p.y - half);
}

/// A fill with a hole, a splice line and a lone direction line, digitised at the origin and placed a quarter turn round
/// beside it, so that nothing of the placed fill lies where it was digitised.
class PlacedOutlineGroup : public ::testing::Test {
protected:
    static constexpr ColorRef kThread = 0x206020;
    static constexpr int kPictureWidth = 1000;
    static constexpr int kPictureHeight = 800;
    /// The box that holds the fill as it was digitised, with a margin.
    static constexpr CRect2D kDigitised{-20, 620, 420, -20};

    void SetUp() override
    {
        RegisterFillClasses();
        m_placement.Rotate(std::numbers::pi / 2);
        m_placement.Translate(1500, 100);
        m_group.AddFillOutline(Rectangle(0, 0, 600, 400));
        m_group.AddFillOutline(Rectangle(200, 100, 400, 300));
        m_group.AddDirectionLine({100, 50}, {500, 350});
        m_group.AddSpliceLine({{500, -10}, {500, 410}});
        m_group.GetEntryPointPtr()->SetPoint({50, 50});
        m_group.GetExitPointPtr()->SetPoint({550, 350});
        m_group.SetTransformation(&m_placement);
        m_group.CalcWireframeAt({}, 4);
        m_group.m_colorInfo.m_nColor = static_cast<std::int32_t>(kThread);
    }

    CPoint2D Placed(const CPoint2D& p) const { return m_placement.TransformCopy(p); }

    /// A picture of design x 0 to 2000 and y -100 to 1500 at half size, y up.
    static PictureSurface Picture(ColorRef background)
    {
        PictureSurface surface(kPictureWidth, kPictureHeight, background);
        surface.SetTransform(SurfaceMatrix{0.5, 0, 0, -0.5, 0, 750});
        return surface;
    }

    void Save(const PictureSurface& surface, const char* name) const
    {
        const auto path = std::filesystem::path(::testing::TempDir()) / name;
        EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
        std::printf("picture: %s\n", path.c_str());
    }

    CAffineTransformation m_placement;
    COutlineGroup m_group{nullptr};
};

TEST_F(PlacedOutlineGroup, TheOverlayShowsOutlinesRecordAndEntryAndExitWhereTheFillIsSewn)
{
    // The record is made where the fill was digitised; its ends stay on the outline when the fill is placed.
    m_group.SetTransformation(nullptr);
    m_group.CalcWireframeAt({}, 4);
    m_group.GenerateStitches(1);
    ASSERT_EQ(m_group.DirectionEndPositions().size(), 1u) << "the lone direction line became a record";
    m_group.SetTransformation(&m_placement);
    m_group.CalcWireframeAt({}, 4);
    m_group.GenerateStitches(1);
    ASSERT_GT(m_group.GetStitchCount(), 100);
    ASSERT_GT(Placed({0, 0}).x, kDigitised.right) << "the placed fill lies beside the digitised one";

    // The marks may invert what lies under them: a grey picture shows them either way.
    const auto drawOverlay = [this](ColorRef background) {
        ModeDocument document(1);
        PictureSurface overlay = Picture(background);
        COutlineDrawParams params(overlay, 100, {kThread});
        params.m_pDocument = &document;
        params.m_bOverlayPass = 1;
        params.m_nSelected = 1;
        params.m_nHighlight = 1;
        m_group.m_bShowWireframeLines = 1;
        m_group.m_bShowWireframePoints = 1;
        m_group.DrawDecorations(params);
        return overlay;
    };
    const PictureSurface overlay = drawOverlay(kGrey);
    Save(drawOverlay(kWhite), "outline-group-placed-overlay.png");
    EXPECT_EQ(InkInBox(overlay, kDigitised, kGrey), 0) << "nothing is drawn where the fill was digitised";
    struct Line {
        const char* what;
        CPoint2D at;
    };
    const COutlineGroup::DirectionEnds ends = m_group.DirectionEndPositions().front();
    for (const Line& line : {Line{"outline's lower edge", {300, 0}}, Line{"hole's right edge", {400, 200}},
             Line{"record", (ends.end1 + ends.end2).Scale(0.5)}, Line{"splice line", {500, 200}},
             Line{"splice line's first point", {500, -10}}}) {
        SCOPED_TRACE(line.what);
        EXPECT_GT(InkInBox(overlay, Around(Placed(line.at), 4), kGrey), 0);
    }

    // The marks are rings and crosses round their points: they show as what the overlay loses without them.
    const CPoint2D entry = m_group.GetEntryPointPtr()->GetPoint();
    const CPoint2D exit = m_group.GetExitPointPtr()->GetPoint();
    m_group.GetEntryPointPtr()->SetPoint({32000, 32000});
    m_group.GetExitPointPtr()->SetPoint({32000, 32000});
    const PictureSurface unmarked = drawOverlay(kGrey);
    for (const CPoint2D& mark : {entry, exit}) {
        SCOPED_TRACE(::testing::Message() << mark.x << "," << mark.y);
        const CRect2D box = Around(Placed(mark), 60);
        EXPECT_GT(InkInBox(overlay, box, kGrey), InkInBox(unmarked, box, kGrey));
    }
}

TEST_F(PlacedOutlineGroup, WithoutStitchesTheAreaIsFilledWhereTheFillIsSewn)
{
    PictureSurface body = Picture(kWhite);
    COutlineDrawParams params(body, 100, {kThread});
    EXPECT_EQ(m_group.Draw(params), 1);
    EXPECT_EQ(InkInBox(body, kDigitised, kWhite), 0);
    const auto pixel = [&body](const CPoint2D& p) {
        return body.GetPixel({static_cast<int>(p.x), static_cast<int>(p.y)});
    };
    EXPECT_EQ(pixel(Placed({100, 200})), kThread);
    EXPECT_EQ(pixel(Placed({500, 200})), kThread);
    EXPECT_EQ(pixel(Placed({300, 200})), kWhite) << "the hole stays open";
    Save(body, "outline-group-placed-area.png");
}

TEST_F(PlacedOutlineGroup, APressHitsTheFillWhereItIsShown)
{
    struct Case {
        CPoint2D at;
        bool hit;
    };
    for (const Case c : {Case{Placed({100, 200}), true}, Case{Placed({550, 50}), true}, Case{Placed({300, 200}), false},
             Case{{100, 200}, false}, Case{{550, 50}, false}}) {
        SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(m_group.HitTestPoint(c.at) != 0, c.hit);
    }
    const CPoint2D centre = m_group.GetCenter();
    const CPoint2D shownCentre = Placed({300, 200});
    EXPECT_LT(centre.Distance(shownCentre), 150.0) << centre.x << "," << centre.y;
}

} // namespace
} // namespace corvantia
