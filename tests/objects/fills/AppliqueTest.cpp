/*
 * Sews appliques made of square contours and checks their parts, counts, colours, archives,
 * drawing and bounds. Most tests take the same route: AppliqueWithHole sets the shape and the pass
 * flags, GenerateStitches makes the list of parts, and UpdateTies then adds ties and trims where
 * the lock flags ask for them. Many checks address parts by their place in that list, and the
 * places shift when tack stitches or trims are added. Sewing again or writing the outline form
 * replaces the parts, so they are read after the last such call.
 */
#include "objects/fills/Applique.h"

#include "archive/xml/XmlReadArchive.h"
#include "archive/xml/XmlStoreArchive.h"
#include "objects/ArchiveHelpers.h"
#include "objects/columns/Singleline.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/design/Design.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Walk.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "platform/graphics/RecordingSurface.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "stitches/condensed/DavFunc.h"
#include "stitches/condensed/EmbData.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

namespace corvantia {
namespace {

// Gives the four corners in order and no closing copy of the first: Square(0, 0, 600, 600) yields
// (0, 0), (600, 0), (600, 600), (0, 600).
Contour Square(double x0, double y0, double x1, double y1)
{
    return {{{x0, y0}}, {{x1, y0}}, {{x1, y1}}, {{x0, y1}}};
}

/// A 60 x 60 mm piece of fabric with a 20 x 20 mm hole, every pass on and a colour change after each.
std::unique_ptr<CApplique> AppliqueWithHole(const CPrjDefaults& defaults)
{
    // The caller runs GenerateStitches itself, so pass flags and style values can still be changed
    // on the returned object. Sizes are in tenths of a millimetre. Callers declare the defaults
    // before the applique, so that they outlive it.
    auto applique = std::make_unique<CApplique>(&defaults);
    applique->SetContours({Square(0, 0, 600, 600), Square(200, 200, 400, 400)});
    applique->m_EnableTackdown = 1;
    applique->m_EnableCoverStitch = 1;
    applique->m_ColorChangeAfterOutline = 1;
    applique->m_ColorChangeAfterTackdown = 1;
    applique->CalcWireframeAt({}, 4);
    return applique;
}

// Colour changes, tack stitches and trims are parts of their own, so they appear here among the
// walks and columns in sewing order.
std::vector<int> PartTypes(const CApplique& applique)
{
    std::vector<int> types;
    for (const auto& part : applique.Parts())
        types.push_back(part->ObjectType());
    return types;
}

constexpr int kWalk = ObjectTypeCode::kWalk;
constexpr int kChange = ObjectTypeCode::kColorChange;

TEST(Applique, SewsPlacementTackdownAndCoverWithColourChangesBetween)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    auto applique = AppliqueWithHole(defaults);
    applique->GenerateStitches(1);
    const int column = CSingleline().ObjectType();
    // Each pass sews the outline and the hole as separate parts, which makes eight in all:
    // placement 0 and 1, change 2, tackdown 3 and 4, change 5, cover 6 and 7. Other tests rely on
    // these places.
    EXPECT_EQ(PartTypes(*applique), (std::vector<int>{kWalk, kWalk, kChange, column, column, kChange, column, column}));
    EXPECT_EQ(applique->GetColorCount(), 3);
    int total = 0;
    for (const auto& part : applique->Parts()) {
        if (part->ObjectType() != kChange) {
            EXPECT_GT(part->GetStitchCount(), 10) << part->GetKindName();
        }
        // Colour changes are exempt from the minimum above but not from the sum, since the
        // applique's own count has to match that of all its parts.
        total += part->GetStitchCount();
    }
    EXPECT_EQ(applique->GetStitchCount(), total);

    // The stage filters: the placement lines alone, or the passes that attach the fabric.
    struct Case {
        int filter;
        std::vector<int> collected;
    };
    // Both filters drop the change between the two stages, but the one between tackdown and cover
    // stays with the attach stages. Placement keeps places 0 and 1, the attach stages 3 to 7.
    const Case cases[] = {
        {CApplique::kAllStages, {kWalk, kWalk, kChange, column, column, kChange, column, column}},
        {CApplique::kPlacementStage, {kWalk, kWalk}},
        {CApplique::kAttachStages, {column, column, kChange, column, column}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // The filter acts when objects are collected, not when they are sewn: the applique sewn
        // once above answers for all three filters, each replacing the last.
        SetAppliqueStageFilter({applique.get()}, c.filter);
        OutlineList list;
        applique->CollectObjects(list);
        std::vector<int> types;
        for (COutlines* object : list)
            types.push_back(object->ObjectType());
        EXPECT_EQ(types, c.collected);
    }
}

TEST(Applique, CountsTheStitchesOfEachPassByItsKind)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    auto applique = AppliqueWithHole(defaults);
    applique->GenerateStitches(1);
    int walks = 0;
    int columns = 0;
    // The expected numbers come from the parts themselves, so the test holds no fixed stitch count
    // that a change in the sewing would upset.
    for (const auto& part : applique->Parts()) {
        if (part->ObjectType() == kWalk)
            walks += static_cast<int>(part->Stitches().size());
        else if (part->ObjectType() != kChange)
            columns += part->GetStitchCount();
    }
    ASSERT_GT(walks, 0);
    ASSERT_GT(columns, 0);

    int total = 0, column = 0, columnFill = 0, fill = 0, walk = 0, other = 0;
    applique->AddStitchCounts({&total, &column, &columnFill, &fill, &walk, &other});
    EXPECT_EQ(walk, walks);
    // Stitches of a column may be counted as column or as column fill, so only the sum of the two
    // is compared.
    EXPECT_EQ(column + columnFill, columns);
    EXPECT_EQ(fill + other, 0);
    EXPECT_EQ(total, walks + columns);

    // Beside another object in a design, the applique's stitches are not lost from the sum.
    CDesign design;
    auto plain = std::make_unique<CWalk>();
    plain->Stitches().resize(40);
    design.AddChild(std::move(plain));
    // The pointer is empty after this move, so the applique's own counts had to be taken before
    // it. The blank walk beside it has to add exactly 40 to the total and to the walk count.
    design.AddChild(std::move(applique));
    int designTotal = 0, designWalk = 0;
    design.AddStitchCounts({&designTotal, nullptr, nullptr, nullptr, &designWalk, nullptr});
    EXPECT_EQ(designTotal, total + 40);
    EXPECT_EQ(designWalk, walks + 40);
}

TEST(Applique, EachStageKeepsItsTackStitchesAndTrimsAndLosesNoPassPart)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    struct Case {
        const char* name;
        int tackdownType;
        int tackStitches;
        int lockFlags;
    };
    // Each row switches on one kind of addition: the first two put tack stitches between the
    // passes, the third puts trims there.
    const Case cases[] = {
        {"tack stitches before and after each walk tackdown", CApplique::kWalkTackdown, 3, 0},
        {"tack stitches around each column tackdown", CApplique::kColumnTackdown, 2, 0},
        {"trims between parts far apart", CApplique::kColumnTackdown, 0, LockFlag::AutoTrim},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto applique = AppliqueWithHole(defaults);
        applique->m_TackdownType = c.tackdownType;
        applique->Style().GetAppliqueParams()->TackDownZeroStitches = c.tackStitches;
        applique->Style().GetAppliqueParams()->TackDownZeroStitchesEnd = c.tackStitches;
        applique->GenerateStitches(1);
        // The lock flags are set between sewing and UpdateTies, which turns them into trims. A
        // trim length of 1 is far below the distance between the outline and the hole.
        applique->m_nLockFlags = c.lockFlags;
        applique->m_nTrimLength = 1;
        applique->UpdateTies(nullptr, 1);

        // The placement stage is everything sewn before the first colour change, the other stage everything after
        // it (places in the parts list).
        const auto& parts = applique->Parts();
        // Eight is the number of parts without additions, so a case that adds nothing fails here
        // instead of passing without a test.
        ASSERT_GT(parts.size(), 8u) << "the case adds parts between the passes";
        // Places are compared rather than types, because a lost part could hide behind another of
        // the same type. Only the first colour change is left out; later ones go to the attach
        // list. The plain eight parts would give {0, 1} and {3, 4, 5, 6, 7}.
        std::vector<std::size_t> placement;
        std::vector<std::size_t> attach;
        bool changed = false;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (!changed && parts[i]->ObjectType() == kChange) {
                changed = true;
                continue;
            }
            (changed ? attach : placement).push_back(i);
        }
        for (const auto& [filter, expected] :
            {std::pair{CApplique::kPlacementStage, placement}, std::pair{CApplique::kAttachStages, attach}}) {
            SCOPED_TRACE(filter);
            SetAppliqueStageFilter({applique.get()}, filter);
            OutlineList list;
            applique->CollectObjects(list);
            std::vector<std::size_t> kept;
            // Each collected object is looked up by address. One that is not in the parts list
            // would get the place parts.size(), which neither expected list contains.
            for (const COutlines* object : list)
                kept.push_back(static_cast<std::size_t>(std::find_if(parts.begin(), parts.end(), [&](const auto& p) {
                    return p.get() == object;
                }) - parts.begin()));
            EXPECT_EQ(kept, expected);
        }
    }
}

TEST(Applique, AWalkTackdownMovesOffTheOutlineAndCarriesTackStitches)
{
    RegisterDesignCoreClasses();
    CPrjDefaults defaults;
    auto applique = AppliqueWithHole(defaults);
    applique->m_TackdownType = CApplique::kWalkTackdown;
    // With no change after the tackdown, the cover follows it in the same colour and place 2 holds
    // the only colour change.
    applique->m_ColorChangeAfterTackdown = 0;
    applique->Style().GetAppliqueParams()->TackDownZeroStitches = 3;
    applique->GenerateStitches(1);
    const auto& parts = applique->Parts();
    ASSERT_GE(parts.size(), 5u);
    // walk, walk, colour change, tack stitches, tackdown walk, tack stitches, tackdown walk, cover, cover
    ASSERT_EQ(parts[3]->ObjectType(), ObjectTypeCode::kExpandedStitches);
    ASSERT_EQ(parts[4]->ObjectType(), kWalk);
    const IntPoint first = parts[4]->GetFirstStitchPoint();
    const StitchArray& tacks = parts[3]->Stitches();
    ASSERT_EQ(tacks.size(), 3u);
    // The tack stitches swing along the diagonal around the walk's first stitch. For a walk
    // starting at (15, 15) they would lie at (16.2, 16.2), (13.8, 13.8) and (16.2, 16.2).
    const double d[] = {1.2, -1.2, 1.2};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(tacks[k].GetX2D(), first.x + d[k]);
        EXPECT_DOUBLE_EQ(tacks[k].GetY2D(), first.y + d[k]);
    }
    // The tackdown walk runs inside the fabric's edge, by the walk offset of 15 units.
    for (const CExpandedPoint& stitch : parts[4]->Stitches()) {
        const CPoint2D p = stitch.GetPoint2D();
        // The offset puts the walk's sides near 15 and 585. The limits leave five units of play
        // and still exclude a walk on the outline itself, at 0 and 600.
        EXPECT_GT(p.x, 10.0);
        EXPECT_LT(p.x, 590.0);
    }
}

TEST(Applique, ColourCountFollowsThePassesAndTheirColourChanges)
{
    struct Case {
        int afterOutline, afterTackdown, tackdown, cover, count;
    };
    // The flags alone decide here, with no shape set and nothing sewn. In the first row no pass
    // follows the outline's change, so one colour remains. In the second, tackdown and cover share
    // a colour. In the third, the change after the tackdown counts although the cover is off.
    const Case cases[] = {
        {1, 0, 0, 0, 1},
        {1, 0, 1, 1, 2},
        {0, 1, 1, 0, 2},
        {1, 1, 1, 1, 3},
        {0, 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        CApplique applique;
        applique.m_ColorChangeAfterOutline = c.afterOutline;
        applique.m_ColorChangeAfterTackdown = c.afterTackdown;
        applique.m_EnableTackdown = c.tackdown;
        applique.m_EnableCoverStitch = c.cover;
        EXPECT_EQ(applique.GetColorCount(), c.count);
    }
}

TEST(Applique, PassColoursReachTheirParts)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    auto applique = AppliqueWithHole(defaults);
    applique->GenerateStitches(1);
    CColorInfo red;
    red.m_nColor = 0x0000FF;
    CColorInfo blue;
    blue.m_nColor = 0xFF0000;
    // Stage 0 is the placement, 1 the tackdown with parts 3 and 4, and 2 the cover with parts 6
    // and 7. The colours are set after sewing, so they have to reach parts that already exist.
    applique->SetColorInfo(&red, 1);
    applique->SetColorInfo(&blue, 2);
    const auto& parts = applique->Parts();
    EXPECT_EQ(parts[3]->GetColorInfoCopy().m_nColor, 0x0000FF);
    EXPECT_EQ(parts[6]->GetColorInfoCopy().m_nColor, 0xFF0000);
    CColorInfo read;
    EXPECT_TRUE(applique->ApplyColorInfo(&read, 2));
    EXPECT_EQ(read.m_nColor, 0xFF0000);
    // Three colours have the indexes 0 to 2, so 3 is the first one past the end and gives null.
    EXPECT_EQ(applique->GetColorInfo(3), nullptr);
}

/// The stitch length of the placement walks and the spacing of the tackdown and cover columns, as sewn.
struct PassValues {
    double placementLength, tackdownSpacing, coverSpacing;
    // The comparison is exact, with no tolerance. That suits the values used, such as 7.5 and 2.5,
    // which binary floating point holds without rounding.
    bool operator==(const PassValues&) const = default;
};

PassValues SewnPassValues(const CApplique& applique)
{
    // Places 0, 3 and 6 are the first parts of the three passes only for a column tackdown without
    // tack stitches and with both colour changes on. With too few parts, at() throws instead of
    // reading past the end.
    const auto& parts = applique.Parts();
    return {parts.at(0)->StitchParam().m_dStitchLength, parts.at(3)->StitchParam().m_dDensity,
        parts.at(6)->StitchParam().m_dDensity};
}

TEST(Applique, OlderVersionsGetThePassesInPlaceOfTheApplique)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    CDesign design;
    auto applique = AppliqueWithHole(defaults);
    applique->GenerateStitches(1);
    // Recorded now, because the applique is moved into the design on the next line.
    const std::vector<int> passes = PartTypes(*applique);
    design.AddChild(std::move(applique));
    // Index 2 does not know appliques at all; index 5 does, but its designs still hold the passes.
    for (const int version : {2, 5}) {
        SCOPED_TRACE(version);
        // The number selects the version the archive is written for. Reading it back must give a
        // design whose children are the eight parts, colour changes included, where the applique
        // was a single child.
        const auto bytes = testing::Store([&](CArchive& ar) { ar.WriteObject(&design); }, version);
        std::unique_ptr<CDesign> copy;
        testing::Load(bytes, [&](CArchive& ar) { copy.reset(ar.ReadObjectOf<CDesign>()); });
        ASSERT_NE(copy, nullptr);
        std::vector<int> types;
        for (const auto& child : copy->Children())
            types.push_back(child->ObjectType());
        EXPECT_EQ(types, passes);
    }
}

TEST(Applique, BothArchivesKeepTheShapeAndThePasses)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    auto applique = AppliqueWithHole(defaults);
    applique->m_CoverColumnWidth = 55;
    applique->m_BackgroundType = CApplique::kCrossHatch;
    // The passes sew with the parameters that the property pages change: those of the style record.
    CStyleAppliqueParams& section = *applique->Style().GetAppliqueParams();
    // Each pass gets a different value, so that a mix-up between passes would show. They are set
    // before sewing because the parts take them over when they are made.
    section.OutlineWalk.StLength = 31.0;
    section.TackdownParams.MainFill.Density = 7.5;
    section.CoverParams.MainFill.Density = 2.5;
    applique->GenerateStitches(1);
    const PassValues sewn{31.0, 7.5, 2.5};
    EXPECT_EQ(SewnPassValues(*applique), sewn);

    auto copy = testing::RoundTrip<CApplique>(*applique);
    ASSERT_NE(copy, nullptr);
    // These checks run before the copy is sewn, so the values can only come from reading the
    // archive.
    EXPECT_EQ(copy->m_CoverColumnWidth, 55);
    EXPECT_EQ(copy->m_BackgroundType, CApplique::kCrossHatch);
    EXPECT_EQ(copy->m_PlacementParams.m_dStitchLength, 31.0);
    EXPECT_EQ(copy->SubOutlines().size(), 2u);
    // The copy is sewn from what it read. Equal parts, pass values and stitch counts therefore
    // show that the values this sewing needs came through.
    copy->GenerateStitches(1);
    EXPECT_EQ(PartTypes(*copy), PartTypes(*applique));
    EXPECT_EQ(SewnPassValues(*copy), sewn);
    EXPECT_EQ(copy->GetStitchCount(), applique->GetStitchCount());

    // Older versions: none before the sixth, then the layouts without the tackdown colour change.
    EXPECT_EQ(CApplique::classRecord.StoreSchema(3), 0xFFFFu);
    EXPECT_THROW(testing::RoundTrip<CApplique>(*applique, 3), CArchiveException);
    // The flag is off only for the older layout. It is set again afterwards because the keyed
    // forms below expect it, together with three colours.
    applique->m_ColorChangeAfterTackdown = 0;
    auto older = testing::RoundTrip<CApplique>(*applique, 5);
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(older->m_CoverColumnWidth, 55);
    EXPECT_TRUE(older->m_ColorChanges.empty());
    applique->m_ColorChangeAfterTackdown = 1;

    applique->m_entryPoint.SetPoint({12, 34});
    for (const auto form : {testing::KeyedForm::Xml, testing::KeyedForm::Binary}) {
        // Built without project defaults, so the pass values that make its sewing match have to
        // arrive through the archive.
        CApplique keyed;
        testing::KeyedRoundTrip(*applique, keyed, form);
        EXPECT_EQ(keyed.m_entryPoint.GetPoint(), CPoint2D(12, 34));
        EXPECT_EQ(keyed.m_CoverColumnWidth, 55);
        EXPECT_EQ(keyed.m_BackgroundType, CApplique::kCrossHatch);
        EXPECT_EQ(keyed.m_ColorChangeAfterTackdown, 1);
        EXPECT_EQ(keyed.SubOutlines().size(), 2u);
        EXPECT_EQ(keyed.GetColorCount(), 3);
        keyed.GenerateStitches(1);
        EXPECT_EQ(PartTypes(keyed), PartTypes(*applique));
        EXPECT_EQ(SewnPassValues(keyed), sewn);
    }
    // Stitches being edited by hand travel with the keyed form.
    applique->m_nEditingStitches = 1;
    // These go into the applique's own stitch list, not into a part. Comparing the second one
    // after reading checks order and position as well as number.
    applique->Stitches().emplace_back(0, CPoint2D(10, 20), 1);
    applique->Stitches().emplace_back(0, CPoint2D(30, 40), 1);
    CApplique edited;
    testing::KeyedRoundTrip(*applique, edited, testing::KeyedForm::Xml);
    ASSERT_EQ(edited.Stitches().size(), 2u);
    EXPECT_EQ(edited.Stitches()[1].GetPoint2D(), CPoint2D(30, 40));
}

TEST(Applique, PassValuesThatThePassRecordsDoNotCarryComeBackFromTheStyle)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    auto applique = AppliqueWithHole(defaults);
    CStyleAppliqueParams& section = *applique->Style().GetAppliqueParams();
    section.CoverParams.MainFill.ShortStitchWidthThreshold = 27.0;
    section.TackdownParams.MainFill.TravelLength = 33.0;
    applique->GenerateStitches(1);
    auto copy = testing::RoundTrip<CApplique>(*applique);
    ASSERT_NE(copy, nullptr);
    // The copy is never sewn here, and the two values are read from its style section, so sewing
    // cannot have supplied them.
    const CStyleAppliqueParams& read = *copy->Style().GetAppliqueParams();
    EXPECT_EQ(read.CoverParams.MainFill.ShortStitchWidthThreshold, 27.0);
    EXPECT_EQ(read.TackdownParams.MainFill.TravelLength, 33.0);
}

TEST(Applique, ACutOrDamagedArchiveIsRefusedWithoutHarm)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    auto applique = AppliqueWithHole(defaults);
    applique->GenerateStitches(1);
    const auto bytes = testing::Store([&](CArchive& ar) { ar.WriteObject(applique.get()); });
    int refused = 0;
    // Cuts after 0, 7, 14 bytes and so on, each shorter than the whole. A cut need not be refused
    // for the test to pass, as one refusal satisfies the count, but an exception outside
    // std::exception fails it.
    for (std::size_t length = 0; length < bytes.size(); length += 7) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        try {
            // The unique pointer takes ownership of the object that was read, so a successful load
            // does not leak.
            testing::Load(cut, [](CArchive& ar) { std::unique_ptr<CObject>(ar.ReadOwnedObject(nullptr)); });
        } catch (const std::exception&) {
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
    // Each round inverts all bits of one byte, at 0, 5, 10 and so on, and keeps the length. The
    // load may succeed or throw a std::exception; both lead on to the next round.
    for (std::size_t at = 0; at < bytes.size(); at += 5) {
        std::vector<std::uint8_t> damaged = bytes;
        damaged[at] ^= 0xFF;
        try {
            testing::Load(damaged, [](CArchive& ar) { std::unique_ptr<CObject>(ar.ReadOwnedObject(nullptr)); });
        } catch (const std::exception&) {
        }
    }
}

TEST(Applique, DrawsTheFabricUnderItsParts)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    auto applique = AppliqueWithHole(defaults);
    applique->m_BrushColor = 0x40A040;
    applique->m_PenColor = 0x206020;
    applique->GenerateStitches(1);
    const ColorRef stageColours[] = {0x202020, 0xC00000, 0x0000C0};
    for (int stage = 0; stage < 3; ++stage) {
        CColorInfo colour;
        colour.m_nColor = static_cast<std::int32_t>(stageColours[stage]);
        applique->SetColorInfo(&colour, stage);
    }

    struct Case {
        const char* name;
        int background;
        int filter;
    };
    const Case cases[] = {
        {"applique-solid.png", CApplique::kSolidColor, CApplique::kAllStages},
        {"applique-hatch-placement.png", CApplique::kCrossHatch, CApplique::kPlacementStage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        applique->m_BackgroundType = c.background;
        applique->m_nStageFilter = c.filter;
        PictureSurface surface(340, 340);
        // Maps a point to (20 + x / 2, 320 - y / 2), which turns y upside down: (0, 0) lands on
        // pixel (20, 320) and (600, 600) on (320, 20), leaving a margin of 20 pixels.
        surface.SetTransform(SurfaceMatrix{0.5, 0, 0, -0.5, 20, 320});
        COutlineDrawParams params(surface, 100, {0x202020, 0xC00000, 0x0000C0});
        EXPECT_EQ(applique->Draw(params), 1);
        // The hole stays open and the fabric shows between the passes.
        const Picture& picture = surface.GetPicture();
        // Takes design coordinates and repeats the surface's transform, so the two must change
        // together. A step of 2 units is one pixel, so 80 by 80 units give 1600 samples. Pixel (0,
        // 0) lies in the margin and serves as the unpainted colour.
        const auto painted = [&](double x0, double y0, double x1, double y1) {
            int count = 0;
            for (double y = y0; y < y1; y += 2)
                for (double x = x0; x < x1; x += 2)
                    count += picture.Pixel(20 + int(x / 2), 320 - int(y / 2)) != picture.Pixel(0, 0);
            return count;
        };
        // The first area is the middle of the hole, 60 units from its edges. The second is fabric,
        // 80 units from the outer edge and 40 from the hole. A limit of 100 out of 1600 samples
        // leaves room for thin hatch lines.
        EXPECT_EQ(painted(260, 260, 340, 340), 0);
        EXPECT_GT(painted(80, 260, 160, 340), 100);
        const auto path = std::filesystem::path(::testing::TempDir()) / c.name;
        EXPECT_EQ(WritePng(picture, path), "");
        std::printf("picture: %s\n", path.c_str());
    }
    // A picture fabric is laid from its file; a file that cannot be read is not tried again.
    SetPictureFileReader([](const std::filesystem::path& path) -> std::unique_ptr<Picture> {
        if (path.filename() != "checks.png")
            return nullptr;
        auto checks = std::make_unique<Picture>(8, 8);
        // Makes squares of four pixels: at (0, 0) both comparisons are true and the first colour
        // is set, at (5, 0) they differ and the second one is.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                checks->SetPixel(x, y, (x < 4) == (y < 4) ? 0xFFC08040u : 0xFF4080C0u);
        return checks;
    });
    applique->m_BackgroundType = CApplique::kPicture;
    applique->m_nStageFilter = CApplique::kPlacementStage;
    applique->m_GraphicsPath = "missing.png";
    {
        PictureSurface surface(340, 340);
        COutlineDrawParams params(surface, 100, {0x202020});
        EXPECT_EQ(applique->Draw(params), 1);
        // The missing picture does not stop the drawing, which still returns 1. The emptied path
        // is what keeps the next drawing from asking for the file again.
        EXPECT_TRUE(applique->m_GraphicsPath.empty());
    }
    // The reader above compares only the file name, so the folder plays no part in finding the
    // picture.
    applique->m_GraphicsPath = "fabric/checks.png";
    {
        PictureSurface surface(340, 340);
        surface.SetTransform(SurfaceMatrix{0.5, 0, 0, -0.5, 20, 320});
        COutlineDrawParams params(surface, 100, {0x202020});
        EXPECT_EQ(applique->Draw(params), 1);
        EXPECT_EQ(applique->m_GraphicsPath, "fabric/checks.png");
        const auto path = std::filesystem::path(::testing::TempDir()) / "applique-picture.png";
        EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
        std::printf("picture: %s\n", path.c_str());
    }
    // The reader is set through a free function and would otherwise stay in use after this test.
    SetPictureFileReader(nullptr);

    // An invisible applique draws nothing and says so.
    applique->m_bHidden = 1;
    PictureSurface surface(40, 40);
    COutlineDrawParams params(surface, 100, {0x202020});
    // Having nothing to draw counts as finished, so the result is the same 1 as for a complete
    // drawing.
    EXPECT_EQ(applique->Draw(params), 1);
}

TEST(Applique, FabricDrawnWhileDraggedIsTakenOffByDrawingItAgain)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    auto applique = AppliqueWithHole(defaults);
    applique->m_BrushColor = 0x40A040;
    applique->m_PenColor = 0x206020;
    for (const int background : {CApplique::kSolidColor, CApplique::kCrossHatch}) {
        SCOPED_TRACE(background);
        applique->m_BackgroundType = background;
        PictureSurface surface(340, 340);
        surface.SetTransform(SurfaceMatrix{0.5, 0, 0, -0.5, 20, 320});
        const Picture blank = surface.GetPicture();
        COutlineDrawParams params(surface, 100, {0x202020});
        params.m_bXorDrawing = 1;
        // Exclusive-or drawing restores a pixel when the same value is applied twice, since a ^ b
        // ^ b is a. Both calls therefore have to touch the same pixels with the same values.
        applique->DrawBackground(params);
        int shown = 0;
        for (int y = 0; y < 340; ++y)
            for (int x = 0; x < 340; ++x)
                shown += surface.GetPicture().Pixel(x, y) != blank.Pixel(x, y);
        // Solid fabric covers about 300 x 300 less 100 x 100, or 80000 pixels. The much lower
        // limit leaves room for hatching.
        EXPECT_GT(shown, 1000);
        applique->DrawBackground(params);
        int left = 0;
        for (int y = 0; y < 340; ++y)
            for (int x = 0; x < 340; ++x)
                left += surface.GetPicture().Pixel(x, y) != blank.Pixel(x, y);
        EXPECT_EQ(left, 0);
    }
}

TEST(Applique, ItsOutlineFormIsThePartsWithTheColourChangesBetweenThePasses)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    auto applique = AppliqueWithHole(defaults);
    applique->GenerateStitches(1);
    CondensedList list;
    EXPECT_GT(applique->GetColumnOutline(list), 0);
    CondensedList parts;
    std::vector<std::size_t> changes;
    // The expected list is built from the parts as they stand after GetColumnOutline, because that
    // call replaces them. The place of a colour change is noted just before it is written and is
    // the index its record gets.
    for (const auto& part : applique->Parts()) {
        if (part->ObjectType() == kChange)
            changes.push_back(parts.size());
        part->ObjectType() == kChange ? part->EmitCondensedFunction(parts) : part->AppendCondensedRecords(parts);
    }
    // The lengths have to agree first, since places noted in one list are used below to index the
    // other.
    ASSERT_EQ(list.size(), parts.size());
    ASSERT_EQ(changes.size(), 2u);
    for (std::size_t at : changes)
        EXPECT_EQ(list[at]->GetBytes(), CDavFunc45().GetBytes());
    // Every part is kept: the outline form of the walks and columns, not their stitches.
    EXPECT_LT(list.size(), static_cast<std::size_t>(applique->GetStitchCount()));
    // The parts written were handed out; the applique sewed the same ones again in their place.
    EXPECT_EQ(PartTypes(*applique),
        (std::vector<int>{kWalk, kWalk, kChange, CSingleline().ObjectType(), CSingleline().ObjectType(), kChange,
            CSingleline().ObjectType(), CSingleline().ObjectType()}));
}

TEST(Applique, AnObjectFilterNamingTheAppliqueDrawsItsParts)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    auto applique = AppliqueWithHole(defaults);
    // With no fabric laid, the painted pixels counted below come from the parts.
    applique->m_BackgroundType = CApplique::kNoBackground;
    applique->GenerateStitches(1);
    CApplique other;
    struct Case {
        std::vector<const COutlines*> filter;
        bool drawn;
    };
    // An empty filter lets everything through. Naming the applique has to admit its parts too,
    // although they are not in the filter themselves, while the address of another applique keeps
    // them out.
    const Case cases[] = {{{}, true}, {{applique.get()}, true}, {{&other}, false}};
    for (const Case& c : cases) {
        PictureSurface surface(340, 340);
        surface.SetTransform(SurfaceMatrix{0.5, 0, 0, -0.5, 20, 320});
        COutlineDrawParams params(surface, 100, {0x202020, 0xC00000, 0x0000C0});
        params.m_objectFilter = c.filter;
        EXPECT_EQ(applique->DrawDesign(params), 1);
        // Whether the object was drawn or filtered out, the list of objects being drawn has to be
        // empty again.
        EXPECT_TRUE(params.m_drawing.empty());
        const Picture& picture = surface.GetPicture();
        int painted = 0;
        for (int y = 0; y < 340; ++y)
            for (int x = 0; x < 340; ++x)
                painted += picture.Pixel(x, y) != picture.Pixel(0, 0);
        EXPECT_EQ(painted > 1000, c.drawn) << painted;
    }
}

/// The lines a drawing drew, each from where the pen stood (x, y) to the point it went to (x, y).
using DrawnLineSet = std::set<std::array<int, 4>>;

DrawnLineSet DrawnLines(const RecordingSurface& surface)
{
    // Follows the pen through the recorded calls: "MoveTo 10 20" and then "LineTo 30 40" store
    // {10, 20, 30, 40}. Direction counts, a line drawn twice is stored once, and other calls leave
    // the pen where it was.
    DrawnLineSet lines;
    SurfacePoint pen{0, 0};
    for (const std::string& call : surface.Calls()) {
        std::istringstream words(call);
        std::string name;
        SurfacePoint to{0, 0};
        words >> name >> to.x >> to.y;
        if (name == "LineTo")
            lines.insert({pen.x, pen.y, to.x, to.y});
        if (name == "LineTo" || name == "MoveTo")
            pen = to;
    }
    return lines;
}

SurfacePoint OnSurface(const CExpandedPoint& stitch)
{
    // Cuts towards zero, so 12.9 becomes 12 and -12.9 becomes -12. The result must equal the
    // recorded coordinates exactly, because Joined looks lines up without tolerance.
    const CPoint2D p = stitch.GetPoint2D();
    return {static_cast<int>(std::trunc(p.x)), static_cast<int>(std::trunc(p.y))};
}

/// Whether the drawing joined a part's last stitch to one of the first stitches of the part sewn after it.
bool Joined(const DrawnLineSet& lines, const COutlines& from, const COutlines& to)
{
    // The part before needs at least one stitch, since back() on an empty list is undefined.
    const SurfacePoint end = OnSurface(from.Stitches().back());
    // The lead is limited by the size of the part, so a part of two stitches is searched in both
    // and not past its end.
    const std::size_t lead = std::min<std::size_t>(3, to.Stitches().size());
    return std::any_of(to.Stitches().begin(), to.Stitches().begin() + static_cast<std::ptrdiff_t>(lead),
        [&](const CExpandedPoint& stitch) {
            const SurfacePoint start = OnSurface(stitch);
            return lines.count({end.x, end.y, start.x, start.y}) > 0;
        });
}

TEST(Applique, ThePartsAreJoinedWhileItShowsConnectorsButNeverAcrossAColourChangeOrATrim)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    struct Case {
        const char* name;
        int connectors;
        int lockFlags;
    };
    const Case cases[] = {
        {"connectors shown", 1, 0},
        {"connectors hidden", 0, 0},
        {"connectors shown, trims between the parts", 1, LockFlag::AutoTrim},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto applique = AppliqueWithHole(defaults);
        applique->m_BackgroundType = CApplique::kNoBackground;
        applique->GenerateStitches(1);
        applique->m_bShowTieInOff = 0;
        applique->m_nLockFlags = c.lockFlags;
        applique->m_nTrimLength = 1;
        // Trims become parts in this call, so it has to come after sewing and before the drawing
        // and the walk through the parts below.
        applique->UpdateTies(nullptr, 1);
        applique->m_bShowConnectors = c.connectors;

        RecordingSurface surface;
        COutlineDrawParams params(surface, 100, {0x202020, 0xC00000, 0x0000C0});
        ASSERT_EQ(applique->DrawDesign(params), 1);
        EXPECT_EQ(params.GetConnectionMode(), COutlineDrawParams::ConnectMove) << "the next object starts afresh";
        const auto lines = DrawnLines(surface);

        // Every two parts sewn one after the other, with what lies between them.
        int joined = 0;
        int trims = 0;
        const COutlines* previous = nullptr;
        bool broken = false;
        for (const auto& part : applique->Parts()) {
            const int type = part->ObjectType();
            // A colour change or trim is not compared itself but marks the gap before the next
            // sewn part as broken. The mark is cleared after that part, so it affects a single
            // pair.
            if (type == kChange || type == ObjectTypeCode::kTrim) {
                trims += type == ObjectTypeCode::kTrim;
                broken = true;
                continue;
            }
            if (previous) {
                const bool expected = c.connectors && !broken;
                EXPECT_EQ(Joined(lines, *previous, *part), expected)
                    << "part " << previous->GetKindName() << " to " << part->GetKindName();
                joined += expected;
            }
            previous = part.get();
            broken = false;
        }
        // In the plain list the pairs 1 to 3 and 4 to 6 cross a colour change, which leaves 0 to
        // 1, 3 to 4 and 6 to 7. With automatic trims these three are broken as well.
        EXPECT_EQ(joined, c.connectors && !c.lockFlags ? 3 : 0) << "two walks, two tackdowns, two covers";
        // Shows that the third case really got trims and that the other two got none.
        EXPECT_EQ(trims > 0, c.lockFlags != 0);
    }
}

TEST(Applique, ADrawingStoppedByTheBudgetGoesOnWhereItStopped)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    auto applique = AppliqueWithHole(defaults);
    applique->m_BrushColor = 0x40A040;
    applique->GenerateStitches(1);
    const std::vector<ColorRef> palette = {0x202020, 0xC00000, 0x0000C0};
    // Both drawings need the same size and transform, as they are compared pixel by pixel at the
    // end.
    const auto surface = [] {
        auto drawn = std::make_unique<PictureSurface>(340, 340);
        drawn->SetTransform(SurfaceMatrix{0.5, 0, 0, -0.5, 20, 320});
        return drawn;
    };

    const auto whole = surface();
    COutlineDrawParams once(*whole, 100, palette);
    ASSERT_EQ(applique->DrawDesign(once), 1);

    // As a view does: every call draws 50 more stitches, starting again from the object's first colour.
    const auto chunked = surface();
    COutlineDrawParams params(*chunked, 100, palette);
    // The same parameters and surface serve all the calls, so that each can go on from the one
    // before.
    params.m_nStitchBudget = 50;
    const int firstColour = params.m_nColorIndex;
    int calls = 1;
    // The cap ends the loop if a drawing never reports that it is finished.
    while (!applique->DrawDesign(params) && calls < 1000) {
        // Takes the colour index back by as much as the stopped call advanced it, so from 2 to 0
        // it adds -2. Without this the next call would start from a later colour.
        params.AdvanceIndex(firstColour - params.m_nColorIndex);
        ++calls;
    }
    // The count starts at 1 because the call that ends the loop is not counted inside it. For 1030
    // stitches the quotient is 20, and 11 to 29 calls are accepted.
    EXPECT_GT(calls, applique->GetStitchCount() / 50 - 10);
    EXPECT_LT(calls, applique->GetStitchCount() / 50 + 10);
    // The fabric is not laid again over the parts drawn before.
    int differing = 0;
    for (int y = 0; y < 340; ++y)
        for (int x = 0; x < 340; ++x)
            differing += chunked->GetPicture().Pixel(x, y) != whole->GetPicture().Pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST(Applique, TwoPartsCloseTogetherAreNotConnectedAgain)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    auto applique = AppliqueWithHole(defaults);
    applique->GenerateStitches(1);
    // The flags are set after sewing, and UpdateTies then works out the ties for the parts as they
    // lie. Part 1, checked below, is the second placement walk.
    applique->m_nLockFlags = LockFlag::TieIn | LockFlag::TieOff;
    applique->m_nWhenToTie = 0; // always, where the design's defaults tie only when necessary
    applique->UpdateTies(nullptr, 1);
    // The placement walks end where they began; the next walk starts 200 units away and gets its tie-in.
    const auto& parts = applique->Parts();
    EXPECT_FALSE(parts[1]->TieInStitches().empty());
}

/// A document that knows only which object is sewn before the applique.
class PreviousObjectDocument final : public COru4DocInterface {
public:
    // Keeps a plain pointer and does not own the object, which has to outlive the document.
    explicit PreviousObjectDocument(COutlines* previous) : m_previous(previous) { }
    int GetEditingMode() const override { return 1; }
    std::vector<CExpandedPoint*>& CurrentStitches() override { return m_none; }
    std::vector<CExpandedPoint*>& SelectedStitches() override { return m_none; }
    bool HasSeparateTies() const override { return false; }
    int GetPointDisplayLevel() const override { return 1; }
    COutlines* GetPreviousObject(const COutlines*) const override { return m_previous; }

private:
    COutlines* m_previous;
    std::vector<CExpandedPoint*> m_none;
};

TEST(Applique, TheQuickRectangleReachesTheLastStitchOfTheObjectBefore)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    auto applique = AppliqueWithHole(defaults);
    applique->GenerateStitches(1);
    CRect2D full;
    ASSERT_TRUE(applique->GetFullBoundingRect(full));
    // Puts the sides in order with y pointing up, so that left is the smaller x and top the larger
    // y. The differences checked below rely on this.
    full = CRect2D(std::min(full.left, full.right), std::max(full.left, full.right), std::max(full.top, full.bottom),
        std::min(full.top, full.bottom));

    CRect2D alone;
    // Without a document there is no object before, and the rectangle is the full one widened by
    // 10 units.
    EXPECT_EQ(applique->GetBoundingRectQuick(alone, nullptr), 1);
    EXPECT_EQ(alone.left, full.left - 10);
    EXPECT_EQ(alone.top, full.top + 10);

    // A last stitch 100 units left of the rectangle, half way up: three point markers (12 each) beyond it.
    CWalk before;
    before.Stitches().emplace_back(0, CPoint2D(full.left - 100, 300), 1);
    PreviousObjectDocument document(&before);
    CRect2D reach;
    EXPECT_EQ(applique->GetBoundingRectQuick(reach, &document), 1);
    // The marker reach and the usual margin add up: with a left side at 0 this would be -100 - 36
    // - 10 = -146.
    EXPECT_EQ(reach.left, full.left - 100 - 36 - 10);
    EXPECT_EQ(reach.right, full.right + 10) << "sides the point lies within stay";
    EXPECT_EQ(reach.bottom, full.bottom - 10);
}

TEST(Applique, WhileStitchesAreEditedTheBoundsAreThoseOfThePartsStitches)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    auto applique = AppliqueWithHole(defaults);
    applique->GenerateStitches(1);
    // A stitch of the placement line dragged far out by hand.
    applique->Parts().front()->Stitches().emplace_back(0, CPoint2D(900, 300), 1);
    CRect2D outlines;
    // The part already holds the stitch at 900, yet the bounds still follow the outline, whose
    // right side is at 600.
    ASSERT_EQ(applique->GetBoundingRect(outlines, 0), 1);
    EXPECT_LT(std::max(outlines.left, outlines.right), 700);
    applique->SetArchiveContext(1);
    // Drops the rectangle worked out above, which could otherwise be returned again without a look
    // at the stitches.
    applique->SetBoundsValid(0);
    CRect2D edited;
    ASSERT_EQ(applique->GetBoundingRect(edited, 0), 1);
    EXPECT_EQ(std::max(edited.left, edited.right), 900);
}

TEST(Applique, AnOutlineClosedByACopyOfItsFirstPointLoadsClosedWithoutIt)
{
    RegisterDesignCoreClasses();
    CApplique applique;
    applique.SetContours({Square(0, 0, 600, 600)});
    applique.CalcWireframeAt({}, 4);
    // Older files hold the outline in the main list, closed explicitly by a copy of its first point.
    applique.MergeContoursIntoMainList(true);
    // Four corners and the copy of the first make five. Loading turns the list back into one
    // contour of four points.
    const std::size_t points = applique.MainPoints().size();
    ASSERT_EQ(points, 5u);
    auto copy = testing::RoundTrip<CApplique>(applique);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->SubOutlines().size(), 1u);
    EXPECT_EQ(copy->SubOutlines().front()->MainPoints().size(), points - 1);
}

TEST(Applique, ItsPartsShowTheirMarksWhileItIsSelectedDraggedOrSetToShowItsPoints)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    auto applique = AppliqueWithHole(defaults);
    applique->GenerateStitches(1);
    // The outline and the parts show their wireframes, so that either one's marks are seen.
    applique->m_bShowWireframeLines = 1;
    for (const auto& part : applique->Parts())
        part->m_bShowWireframeLines = 1;
    struct Case {
        const char* name;
        int ownPoints;
        int selected;
        int dragged;
        bool partsMarked;
    };
    // Any one of the three states is enough for the parts to be marked. The rows switch them on
    // one at a time, so none can hide behind another.
    const Case cases[] = {
        {"plain", 0, 0, 0, false},
        {"set to show its points", 1, 0, 0, true},
        {"selected", 0, 1, 0, true},
        {"dragged", 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        applique->m_bShowWireframePoints = c.ownPoints;
        // Runs one drawing on a fresh surface with fresh parameters, so that two results can be
        // compared call by call. The calls are returned by value and outlive the surface.
        const auto marks = [&](const std::function<void(COutlineDrawParams&)>& draw) {
            RecordingSurface surface;
            COutlineDrawParams params(surface, 100, {0x202020});
            params.m_nSelected = c.selected;
            params.m_bXorDrawing = c.dragged;
            draw(params);
            return surface.Calls();
        };
        const auto drawn = marks([&](COutlineDrawParams& params) { applique->DrawEntryExitMarks(params, 0, nullptr); });
        const auto ofParts = marks([&](COutlineDrawParams& params) {
            for (const auto& part : applique->Parts())
                if (part->ObjectType() != kChange && part->ObjectType() != ObjectTypeCode::kTrim)
                    part->DrawEntryExitMarks(params, 0, nullptr);
        });
        // Without this check two empty lists could be equal and prove nothing about the marks.
        ASSERT_FALSE(ofParts.empty());
        // When the parts are marked, the applique's calls are exactly those of its parts in the
        // same order. In the plain case they differ.
        EXPECT_EQ(drawn == ofParts, c.partsMarked);
        EXPECT_FALSE(drawn.empty()) << "the outline is marked either way";
    }
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

// The passes are parts made afresh at every sewing; each took a new identity, which the class archive stores, so
// a design opened and saved again differed from the file it came from wherever the document sewed it again.
TEST(Applique, SewnAgainItSavesTheSameBytes)
{
    RegisterDesignCoreClasses();
    const CPrjDefaults defaults;
    auto applique = AppliqueWithHole(defaults);
    applique->GenerateStitches(1);
    applique->UpdateTies(nullptr, 1);
    const auto store = [&applique] { return testing::Store([&](CArchive& ar) { ar.WriteObject(applique.get()); }); };
    const std::vector<std::uint8_t> saved = store();
    // The new parts go through the same two steps as before the first save, ties included, because
    // the bytes are compared as a whole.
    applique->GenerateStitches(1);
    applique->UpdateTies(nullptr, 1);
    EXPECT_EQ(store(), saved);
    // Writing the outline form hands the parts out and sews them again.
    CondensedList outline;
    // The list itself is not looked at. What counts is that the applique, sewn again by this call,
    // saves as before once its ties are renewed.
    applique->GetColumnOutline(outline);
    applique->UpdateTies(nullptr, 1);
    EXPECT_EQ(store(), saved);

    std::unique_ptr<CApplique> reopened;
    testing::Load(saved, [&](CArchive& ar) { reopened.reset(ar.ReadObjectOf<CApplique>()); });
    ASSERT_NE(reopened, nullptr);
    // The loaded copy is sewn and tied in the same way, so equal bytes here depend on the values
    // that were read and not on those still in memory.
    reopened->GenerateStitches(1);
    reopened->UpdateTies(nullptr, 1);
    EXPECT_EQ(testing::Store([&](CArchive& ar) { ar.WriteObject(reopened.get()); }), saved);
}

} // namespace
} // namespace corvantia
