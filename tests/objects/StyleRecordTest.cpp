/*
 * Checks that an object's settings and its style record carry the same values in both directions.
 * The round-trip tests run a table of object kinds through the class archive and the keyed forms:
 * each kind brings its own factory, setter and checker, and the tie and view values are shared.
 * The later tests mostly call GetParamsRecord directly, whose third argument picks the direction:
 * 1 fills the style from the object, 0 fills the object from the style. SetParamsFromStyle is
 * tested for what it adds to that, such as looking up patterns and making stitches.
 */
#include "ArchiveHelpers.h"
#include "FakePatternLibrary.h"

#include "archive/xml/XmlReadArchive.h"
#include "fillengine/params/CustDensParams.h"
#include "objects/columns/Column.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/Connector.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorLine.h"
#include "styles/DecorativeParams.h"
#include "styles/SpecialEffects.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace corvantia::testing {
namespace {

/// One object kind: how to make it, which of its values the style record carries, and how to tell them.
struct StyledKind {
    const char* name;
    std::function<std::unique_ptr<COutlines>()> make;
    // The values set here should differ from those of a new object; otherwise check would pass
    // even if nothing had been carried over.
    std::function<void(COutlines&)> set;
    std::function<void(const COutlines&)> check;
    /// Whether the kind's keyed form has a "Style" element, and whether that element holds the ties.
    bool keyedStyle = true;
    // False for the fill outline alone: its own values are still checked after a keyed round trip,
    // but not its ties and view switches.
    bool keyedTies = true;
};

/// Values that every object exchanges with the lock and view records of its style.
void SetTieAndView(COutlines& object)
{
    // CheckTieAndView repeats these numbers literally, so the two functions have to change
    // together.
    object.m_nLockLength = 81;
    object.m_nTrimLength = 93;
    object.m_nWhenToTie = 1;
    object.m_nLockFlags = LockFlag::TieIn | LockFlag::AutoTrim;
    object.m_tieIn.Style = 3;
    object.m_tieIn.Width = 6.5;
    object.m_tieOff.NumStitches = 4;
    object.m_bShowWireframeLines = 1;
    object.m_bShowConnectors = 0;
}

void CheckTieAndView(const COutlines& object)
{
    EXPECT_EQ(object.m_nLockLength, 81);
    EXPECT_EQ(object.m_nTrimLength, 93);
    EXPECT_EQ(object.m_nWhenToTie, 1);
    // The whole word is compared, so a bit gained on the way, such as TieOff, fails as well as a
    // lost one.
    EXPECT_EQ(object.m_nLockFlags, LockFlag::TieIn | LockFlag::AutoTrim);
    EXPECT_EQ(object.m_tieIn.Style, 3);
    EXPECT_DOUBLE_EQ(object.m_tieIn.Width, 6.5);
    EXPECT_EQ(object.m_tieOff.NumStitches, 4);
    EXPECT_EQ(object.m_bShowWireframeLines, 1);
    EXPECT_EQ(object.m_bShowConnectors, 0);
}

void SetFillValues(COutlines& object)
{
    CStitchParam& p = object.StitchParam();
    // Kind 2 has another number in a style, 3, so it also shows up a translation made in one
    // direction only.
    p.m_nStitchKind = 2;
    p.m_dDensity = 3.3;
    p.m_dStitchLength = 41.0;
    p.m_nUnderlay1Type = 2;
    p.m_underlay1[CStitchParam::kUnderlayBorderMargin] = 7.5;
    p.m_bShortStitch = 1;
    p.m_dXPullComp = 104.0;
    p.m_filter.m_dMaxStitchLength = 70.0;
}

void CheckFillValues(const COutlines& object)
{
    const CStitchParam& p = object.StitchParam();
    EXPECT_EQ(p.m_nStitchKind, 2);
    EXPECT_DOUBLE_EQ(p.m_dDensity, 3.3);
    EXPECT_DOUBLE_EQ(p.m_dStitchLength, 41.0);
    EXPECT_EQ(p.m_nUnderlay1Type, 2);
    EXPECT_DOUBLE_EQ(p.m_underlay1[CStitchParam::kUnderlayBorderMargin], 7.5);
    EXPECT_EQ(p.m_bShortStitch, 1);
    EXPECT_DOUBLE_EQ(p.m_dXPullComp, 104.0);
    EXPECT_DOUBLE_EQ(p.m_filter.m_dMaxStitchLength, 70.0);
}

// Builds the table of kinds for the round-trip tests. A new kind needs a row here to be covered,
// with keyedStyle set to false if its keyed form has no style element.
std::vector<StyledKind> Kinds()
{
    // For kinds without values of their own in the table; they still go through the tie and view
    // checks.
    const auto none = [](COutlines&) {};
    const auto nothing = [](const COutlines&) {};
    return {
        {"walk", [] { return std::make_unique<CWalk>(); },
            [](COutlines& o) {
                CStitchParam& p = o.StitchParam();
                p.m_nStitchKind = WalkKind::kBean;
                p.m_dStitchLength = 27.0;
                // In a run this field holds the bean thickness; the keyed element BeanThickness is
                // read into it.
                p.m_dDensity = 5.0;
                p.m_nRetrace = 1;
                // This field holds the longest stitch length; the keyed element MaxStLength is
                // read into it for walks and manual stitches.
                p.m_nValue7 = 90;
                p.m_nFlags |= StitchFlag::kCurveCompensation;
            },
            [](const COutlines& o) {
                const CStitchParam& p = o.StitchParam();
                EXPECT_EQ(p.m_nStitchKind, WalkKind::kBean);
                EXPECT_DOUBLE_EQ(p.m_dStitchLength, 27.0);
                EXPECT_DOUBLE_EQ(p.m_dDensity, 5.0);
                EXPECT_EQ(p.m_nRetrace, 1);
                EXPECT_EQ(p.m_nValue7, 90);
                // Only this bit is tested, since the setter adds it to whatever flags a new walk
                // already has.
                EXPECT_TRUE(p.m_nFlags & StitchFlag::kCurveCompensation);
            }},
        {"manual", [] { return std::make_unique<CManual>(); },
            [](COutlines& o) {
                o.StitchParam().m_dStitchLength = 33.0;
                o.StitchParam().m_nValue7 = 100;
                o.StitchParam().m_nRetrace = 1;
            },
            [](const COutlines& o) {
                EXPECT_DOUBLE_EQ(o.StitchParam().m_dStitchLength, 33.0);
                EXPECT_EQ(o.StitchParam().m_nValue7, 100);
                EXPECT_EQ(o.StitchParam().m_nRetrace, 1);
            }},
        {"connector", [] { return std::make_unique<CConnector>(0, 0, 300, 0, 30, 1); }, none, nothing},
        {"column 1", [] { return std::make_unique<CColumn1>(); }, SetFillValues, CheckFillValues},
        {"column 2", [] { return std::make_unique<CColumn2>(); }, SetFillValues, CheckFillValues},
        {"outline group", [] { return std::make_unique<COutlineGroup>(nullptr); },
            [](COutlines& o) {
                // An outline group is set through its style directly, where the columns are set
                // through StitchParam().
                CSGFillParams& fill = o.Style().Params.MainFill;
                fill.Density = 2.2;
                fill.StitchAngle = 30.0;
                o.Style().Params.PrimaryUnderlay.Type = CSGUnderlayParams::kEdgeWalk;
            },
            [](const COutlines& o) {
                const CSGFillParams& fill = o.Style().Params.MainFill;
                EXPECT_DOUBLE_EQ(fill.Density, 2.2);
                EXPECT_DOUBLE_EQ(fill.StitchAngle, 30.0);
                EXPECT_EQ(o.Style().Params.PrimaryUnderlay.Type, CSGUnderlayParams::kEdgeWalk);
            }},
        {"fill outline", [] { return std::make_unique<CCmplxFillOutline>(OutlineType::kFill); },
            [](COutlines& o) { static_cast<CCmplxFillOutline&>(o).m_Params.m_dStitchLength = 44.0; },
            [](const COutlines& o) {
                // The cast is valid because make in this same row creates a CCmplxFillOutline; the
                // table handles objects only through their base.
                EXPECT_DOUBLE_EQ(static_cast<const CCmplxFillOutline&>(o).m_Params.m_dStitchLength, 44.0);
            },
            true, false},
        {"vector line", [] { return std::make_unique<CVectorLine>(); }, none, nothing},
        // Their keyed forms carry no style element.
        {"expanded stitches", [] { return std::make_unique<CExpStitch>(); }, none, nothing, false},
        {"trim", [] { return std::make_unique<CTrim>(); }, none, nothing, false},
        {"group", [] { return std::make_unique<CDesign>(0); }, none, nothing, false},
    };
}

// Makes an object of the kind and gives it the shared values first, then the kind's own, so the
// latter stand if both touch a field.
std::unique_ptr<COutlines> Styled(const StyledKind& kind)
{
    auto object = kind.make();
    SetTieAndView(*object);
    kind.set(*object);
    return object;
}

TEST(StyleRecord, EveryKindKeepsItsStyleValuesThroughTheClassArchive)
{
    RegisterDesignCoreClasses();
    RegisterExpandedStitchClasses();
    for (const StyledKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const auto original = Styled(kind);
        // The copy is a new object made by reading the stored bytes back, so it shares nothing
        // with the original that could hide a lost value.
        const auto copy = RoundTrip(*original);
        ASSERT_TRUE(copy);
        CheckTieAndView(*copy);
        kind.check(*copy);
        // A copy of the copy stores the same bytes: the record and the object agree.
        const auto first = Store([&](CArchive& ar) { ar.WriteObject(copy.get()); });
        // The temporary from RoundTrip lives until the end of the full expression, so the raw
        // pointer stays valid while WriteObject runs.
        const auto second = Store([&](CArchive& ar) { ar.WriteObject(RoundTrip(*copy).get()); });
        // Both sides come from objects that have been read back. The original is compared by value
        // only, through the checks above.
        EXPECT_EQ(first, second);
    }
}

TEST(StyleRecord, EveryKindKeepsItsStyleValuesThroughBothKeyedForms)
{
    RegisterDesignCoreClasses();
    for (const KeyedForm form : {KeyedForm::Xml, KeyedForm::Binary})
        for (const StyledKind& kind : Kinds()) {
            // Expanded stitches, trims and groups drop out here, which leaves eight kinds for each
            // of the two forms.
            if (!kind.keyedStyle)
                continue;
            SCOPED_TRACE(kind.name);
            const auto original = Styled(kind);
            // Keyed reading fills an existing object, so the target comes from make() without
            // set(): the expected values can reach it only through the archive.
            auto copy = kind.make();
            KeyedRoundTrip(*original, *copy, form);
            if (kind.keyedTies)
                CheckTieAndView(*copy);
            kind.check(*copy);
        }
}

TEST(StyleRecord, ObjectsStoredWithoutARecordStillLoad)
{
    // Objects written before they carried a style record hold a 0 in its place.
    RegisterDesignCoreClasses();
    CWalk walk;
    walk.StitchParam().m_dStitchLength = 31.0;
    auto bytes = Store([&](CArchive& ar) { ar.WriteObject(&walk); });
    // Storing the style record alone gives its exact bytes and length. The walk's values do not
    // change between the two stores, so the same run of bytes can be found inside the stored
    // object.
    const auto current = Store([&](CArchive& ar) { walk.Style().Serialize(ar, ObjectTypeCode::kWalk); });
    // The record follows the class header and the base schema word; replace it by the empty slot.
    const auto at = std::search(bytes.begin(), bytes.end(), current.begin(), current.end());
    ASSERT_NE(at, bytes.end());
    // Kept as an offset because erase invalidates the iterator, and the position is needed again
    // for the insert.
    const std::size_t offset = static_cast<std::size_t>(at - bytes.begin());
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
        bytes.begin() + static_cast<std::ptrdiff_t>(offset + current.size()));
    // Four zero bytes make one 32-bit 0, the empty slot the reader meets instead of a record.
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(offset), 4, std::uint8_t{0});
    std::unique_ptr<CWalk> copy;
    Load(bytes, [&](CArchive& ar) { copy.reset(ar.ReadObjectOf<CWalk>()); });
    ASSERT_TRUE(copy);
    // The length comes back although the record is gone, so it is also stored in the object's own
    // data.
    EXPECT_DOUBLE_EQ(copy->StitchParam().m_dStitchLength, 31.0);
}

/// Reads a keyed XML text into the object under the element "Object".
void ReadXml(COutlines& object, const std::string& text)
{
    CXmlReadArchive xml(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // A failed ASSERT leaves only this helper, not the calling test, which goes on and then
    // reports the values of an unread object.
    ASSERT_TRUE(xml.ObjectBegin("Object"));
    object.Serialize(static_cast<CXArchive&>(xml));
}

TEST(StyleRecord, RunsAndManualStitchesFromEarlierKeyedFilesKeepTheirValues)
{
    // Earlier files kept these values directly inside "Style".
    CWalk walk;
    // Type 105 is the style's number for the bean stitch and has to arrive as WalkKind::kBean. The
    // other elements go to fields with different names: MaxStLength to m_nValue7 and BeanThickness
    // to m_dDensity.
    ReadXml(walk,
        "<?xml version=\"1.0\"?><Object><Style><Type>105</Type><StLength>29.5</StLength>"
        "<MaxStLength>88</MaxStLength><BeanThickness>5</BeanThickness><Retrace>1</Retrace>"
        "<RetraceOffset>1.5</RetraceOffset><Flags>64</Flags></Style>"
        "</Object>");
    const CStitchParam& p = walk.StitchParam();
    EXPECT_EQ(p.m_nStitchKind, WalkKind::kBean);
    EXPECT_DOUBLE_EQ(p.m_dStitchLength, 29.5);
    EXPECT_EQ(p.m_nValue7, 88);
    EXPECT_DOUBLE_EQ(p.m_dDensity, 5.0);
    EXPECT_EQ(p.m_nRetrace, 1);
    EXPECT_DOUBLE_EQ(p.m_dRetraceOffset, 1.5);
    EXPECT_TRUE(p.m_nFlags & StitchFlag::kCurveCompensation);
    // Values the file does not hold keep those of a new run.
    EXPECT_EQ(walk.m_nLockLength, COutlines::DefaultLockLength);
    EXPECT_EQ(walk.m_bShowStitches, 1);

    CManual manual;
    // A manual object reads the same element names directly inside Style, here without a Type.
    ReadXml(manual,
        "<?xml version=\"1.0\"?><Object><Style><StLength>35</StLength><MaxStLength>99</MaxStLength>"
        "<Retrace>1</Retrace></Style></Object>");
    EXPECT_DOUBLE_EQ(manual.StitchParam().m_dStitchLength, 35.0);
    EXPECT_EQ(manual.StitchParam().m_nValue7, 99);
    EXPECT_EQ(manual.StitchParam().m_nRetrace, 1);
}

TEST(StyleRecord, FillKindsTravelBetweenObjectAndStyleNumbering)
{
    // Object kinds and style types number satin, zigzag and the E stitch differently.
    struct Case {
        int objectKind;
        int styleType;
        // The object kind after the way back, which need not be the one it started with.
        int back;
    };
    // Kinds 2 and 3 swap numbers on the way out and swap again on the way back. Several kinds can
    // share one style type, so 210 goes out as 0 and returns as 0, and 209 goes out as 1 and
    // returns as 1.
    const Case cases[] = {{0, 0, 0}, {210, 0, 0}, {2, 3, 2}, {3, 2, 3}, {4, 4, 4}, {5, 5, 5}, {1, 1, 1}, {209, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectKind);
        CColumn1 column;
        column.StitchParam().m_nStitchKind = c.objectKind;
        CStyleDefaults style;
        column.GetParamsRecord(style, column.ObjectType(), 1, 0);
        EXPECT_EQ(style.Params.MainFill.StitchType, c.styleType);
        // The same style goes straight back into the same column, so this reads the type that the
        // call above wrote.
        column.GetParamsRecord(style, column.ObjectType(), 0, 0);
        EXPECT_EQ(column.StitchParam().m_nStitchKind, c.back);
    }
    // Complex fills take their own two kinds from a style.
    COutlines fill(ObjectTypeCode::kComplexFill);
    // Types 0 and 2 both give 210 here and type 1 gives 207, whereas on a column the same types
    // give 0, 3 and 1. The object type passed in chooses the numbering.
    CStyleDefaults style;
    for (auto [type, kind] : {std::pair{2, 210}, std::pair{0, 210}, std::pair{1, 207}}) {
        style.Params.MainFill.StitchType = type;
        fill.GetParamsRecord(style, ObjectTypeCode::kComplexFill, 0, 0);
        EXPECT_EQ(fill.StitchParam().m_nStitchKind, kind);
    }
}

TEST(StyleRecord, PatternStylesGiveTheirRecordAndOtherTypesTakeItAway)
{
    CStyleDefaults style;
    // The style holds a decorative and a sequin record at the same time. The cases show that only
    // the one matching the stitch type reaches the column: 106 brings the pattern name, 108 the
    // sequin shape.
    style.GetFillDecorativeParams()->m_strDecorativePattern = "Leaves";
    style.GetFillSequinParams()->m_strSequinShape = "Round";
    struct Case {
        int styleType;
        int layout;
        int kind;
        const char* pattern;
        const char* shape;
    };
    // The layout is the "StitchMode" of the style's pattern record; the fill's stitch mode follows it.
    const Case cases[] = {{106, CDecorativeParams::kFillSubType, 6, "Leaves", ""},
        {106, CDecorativeParams::kEdgeFillSubType, 7, "Leaves", ""},
        {108, CDecorativeParams::kFillSubType, 6, "", "Round"},
        {108, CDecorativeParams::kEdgeFillSubType, 7, "", "Round"}};
    for (const Case& c : cases) {
        // Joins both numbers into one label: the type moves up one decimal place and the layout is
        // added.
        SCOPED_TRACE(c.styleType * 10 + c.layout);
        CColumn1 column;
        style.Params.MainFill.StitchType = c.styleType;
        // Reset for each case, because GetParamsRecord may change it in the style.
        style.Params.MainFill.DecorativeStitchMode = CSGFillParams::kDecorativeFill;
        (c.styleType == 108 ? style.GetFillSequinParams() : style.GetFillDecorativeParams())->m_nSubType = c.layout;
        column.GetParamsRecord(style, column.ObjectType(), 0, 0);
        EXPECT_EQ(column.StitchParam().m_nStitchKind, c.kind);
        // The style is altered even when it is the source: the mode set to kDecorativeFill above
        // must turn into kDecorativeEdgeFill for the edge layout, which gives kind 7, and must not
        // for kind 6.
        EXPECT_EQ(style.Params.MainFill.DecorativeStitchMode == CSGFillParams::kDecorativeEdgeFill, c.kind == 7);
        // Stops the test on a null record before the next lines dereference it.
        ASSERT_NE(column.GetDecorativeParams(), nullptr);
        EXPECT_EQ(column.GetDecorativeParams()->m_strDecorativePattern, c.pattern);
        EXPECT_EQ(column.GetDecorativeParams()->m_strSequinShape, c.shape);
        // A plain type leaves the column without decorative parameters.
        style.Params.MainFill.StitchType = 0;
        // The column still has the parameters from the call above, so this checks that they are
        // removed and not merely never made.
        column.GetParamsRecord(style, column.ObjectType(), 0, 0);
        EXPECT_EQ(column.StitchParam().m_nStitchKind, 0);
        EXPECT_EQ(column.GetDecorativeParams(), nullptr);
    }
    // Without a record anywhere, a pattern style gives a plain fill.
    CStyleDefaults bare;
    bare.Params.MainFill.StitchType = 106;
    CColumn1 column;
    column.GetParamsRecord(bare, column.ObjectType(), 0, 0);
    // The fallback is kind 1, not the 0 that the plain type above gives, and no empty record is
    // created.
    EXPECT_EQ(column.StitchParam().m_nStitchKind, 1);
    EXPECT_EQ(column.GetDecorativeParams(), nullptr);
}

TEST(StyleRecord, ApplyingAStyleWhosePatternCannotBeFoundGivesAPlainFill)
{
    RegisterDesignCoreClasses();
    FakePatternLibrary library;
    // Makes a new list on each call, as the objects are held by unique_ptr and one list could not
    // be handed out twice.
    const auto stitch = [] {
        FakePattern::Objects objects;
        objects.push_back(std::make_unique<CManual>());
        return objects;
    };
    library.Add(2, "Leaves", stitch);
    library.Add(3, "Round", stitch);
    library.Add(4, "Scatter", stitch);
    struct Case {
        const char* name;
        int styleType;
        const char* pattern;
        const char* shape;
        const char* sequinPattern;
        // Whether the column already holds the pattern's objects. The second and third rows differ
        // only in this: Ferns is not in the library, yet the column that carries it keeps kind 6.
        bool carried;
        // The kind expected after the style is applied: 6 if the pattern could be had, 1 for the
        // plain fill.
        int kind;
    };
    const Case cases[] = {
        {"decorative pattern in the library", 106, "Leaves", "", "", false, 6},
        {"decorative pattern missing", 106, "Ferns", "", "", false, 1},
        {"decorative pattern carried by the column", 106, "Ferns", "", "", true, 6},
        {"sequin shape and pattern in the library", 108, "", "Round", "Scatter", false, 6},
        {"sequin shape missing", 108, "", "Square", "", false, 1},
        {"sequin pattern missing", 108, "", "Round", "Dots", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStyleDefaults style;
        style.Params.MainFill.StitchType = c.styleType;
        CDecorativeParams& record
            = c.styleType == 108 ? *style.GetFillSequinParams() : *style.GetFillDecorativeParams();
        record.m_strDecorativePattern = c.pattern;
        record.m_strSequinShape = c.shape;
        record.m_strSequinPattern = c.sequinPattern;
        CColumn1 column;
        // A column read from a design carries the objects of its pattern.
        if (c.carried) {
            // Sets up the column as one that already shows this pattern: its kind, the name in
            // both fields and one object in the pattern list.
            column.m_stitchParam.m_nStitchKind = 6;
            column.m_pDecorativeParams = std::make_unique<CDecorativeParams>();
            column.m_pDecorativeParams->m_strDecorativePattern = c.pattern;
            column.m_pDecorativeParams->m_strPattern1 = c.pattern;
            column.m_pDecorativeParams->m_pattern.push_back(std::make_unique<CManual>());
        }
        // Mode 10 takes over the parameters without making stitches, which is enough here.
        column.SetParamsFromStyle(&style, 10);
        EXPECT_EQ(column.StitchParam().m_nStitchKind, c.kind);
        EXPECT_EQ(column.GetDecorativeParams() != nullptr, c.kind == 6);
        // The column's own style says what the column now is.
        EXPECT_EQ(column.Style().Params.MainFill.StitchType, c.kind == 6 ? c.styleType : 1);
    }
}

TEST(StyleRecord, TieSwitchesAndLockLengthsFollowTheStyleRules)
{
    CColumn1 object;
    CStyleDefaults style;
    // Only the trim-related bit is set, neither TieIn nor TieOff, yet both switches come out as 1.
    // A 1 in the style therefore does not mean that the plain bit is set in the object.
    object.m_nLockFlags = LockFlag::TieInAfterTrim;
    object.GetParamsRecord(style, object.ObjectType(), 1, 0);
    EXPECT_EQ(style.GetTieParams()->TieIn, 1);
    EXPECT_EQ(style.GetTieParams()->TieOff, 1);

    // Style to object sets the tie bits from the switches and keeps the trim-related ones.
    style.GetTieParams()->TieIn = 0;
    style.GetTieParams()->TieOff = 1;
    style.GetTieParams()->AutoTie = 1;
    style.GetTieParams()->AutoTieLength = 70.9;
    object.m_nLockFlags = LockFlag::TieIn | LockFlag::TieOffBeforeTrim;
    object.GetParamsRecord(style, object.ObjectType(), 0, 0);
    // TieIn goes because its switch is 0, TieOff and AutoTie come from switches at 1, and
    // TieOffBeforeTrim stays from the old flags.
    EXPECT_EQ(object.m_nLockFlags, LockFlag::TieOff | LockFlag::AutoTie | LockFlag::TieOffBeforeTrim);
    // The length is cut to a whole number, not rounded: 70.9 gives 70.
    EXPECT_EQ(object.m_nLockLength, 70);
}

TEST(StyleRecord, ColumnsGiveTheStyleOneColourOrAMixedOne)
{
    CColumn1 column;
    CColorInfo red;
    red.m_nColor = 0x0000FF;
    red.m_nColorIndex = 1;
    red.m_strName = "Red";
    column.SetColorInfo(&red, 0);
    CStyleDefaults style;
    column.GetParamsRecord(style, column.ObjectType(), 1, 0);
    EXPECT_EQ(style.Color.m_nColor, 0x0000FF);
    EXPECT_EQ(style.Color.m_strName, "Red");

    // The second colour copies the index and name of the first and differs only in m_nColor, so
    // that value alone has to make the colours count as mixed.
    column.ExtraColors().push_back(red);
    column.ExtraColors().back().m_nColor = 0xFF0000;
    column.GetParamsRecord(style, column.ObjectType(), 1, 0);
    // An index of -1 with an empty name marks a mixed colour, which the call in the other
    // direction below recognises and skips.
    EXPECT_EQ(style.Color.m_nColorIndex, -1);
    EXPECT_TRUE(style.Color.m_strName.empty());

    // A style colour goes to every colour that counts; a mixed one changes nothing.
    column.GetParamsRecord(style, column.ObjectType(), 0, 0);
    EXPECT_EQ(column.GetColorInfo(1)->m_nColor, 0xFF0000);
    // Assigning the whole record also restores a real index and name. Changing m_nColor alone
    // would leave the mark of a mixed colour in place.
    style.Color = red;
    style.Color.m_nColor = 0x00FF00;
    column.GetParamsRecord(style, column.ObjectType(), 0, 0);
    EXPECT_EQ(column.GetColorInfo(0)->m_nColor, 0x00FF00);
    EXPECT_EQ(column.GetColorInfo(1)->m_nColor, 0x00FF00);
}

TEST(StyleRecord, ApplyingAStyleTakesTheObjectsGroupAndRegeneratesOnlyInModeZero)
{
    RegisterDesignCoreClasses();
    CStyleDefaults style;
    // A walk takes its values from the StitchLine group of the style, where the columns above take
    // theirs from MainFill.
    style.Params.StitchLine.StLength = 22.0;
    style.Params.StitchLine.Retrace = 1;
    for (const int mode : {0, 10}) {
        SCOPED_TRACE(mode);
        CWalk walk;
        walk.MainPoints().Append({0, 0}, PointKind::Corner);
        walk.MainPoints().Append({500, 0}, PointKind::Corner);
        walk.CalcWireframeAt({}, 4);
        walk.SetParamsFromStyle(&style, mode);
        EXPECT_DOUBLE_EQ(walk.StitchParam().m_dStitchLength, 22.0);
        EXPECT_EQ(walk.StitchParam().m_nRetrace, 1);
        // Both modes store the new length, but mode 10 leaves the walk without stitches, so its
        // caller has to have them made in a separate step.
        EXPECT_EQ(walk.GetStitchCount() > 0, mode == 0);
    }
}

TEST(StyleRecord, EffectsTravelBetweenTheObjectAndTheStyle)
{
    CColumn2 object;
    CStyleDefaults style;
    // This reference and the next point into style, so the later changes to density and fill are
    // changes to the style passed to GetParamsRecord.
    CSGCustDensParams& density = *style.GetEffectsParams()->CustDens;
    CSGFillParams& fill = style.Params.MainFill;
    density.CustomDensity = 1;
    density.CustomDensityType = 2;
    density.CustomDensityReverse = 1;
    density.CustomDensityMin = 5.0;
    density.CustomDensityMax = 30.0;
    density.CustomBlend = 1;
    fill.RandomEdge = 1;
    fill.RandomEdgeType = 2;
    fill.RandomEdgeWidth = 7.0;

    // The fourth argument, 0 in the other tests, is 1 in this test, where the effects travel along
    // with the parameters.
    object.GetParamsRecord(style, object.ObjectType(), 0, 1);
    ASSERT_NE(object.m_pEffects, nullptr) << "effects switched on in the style give the object its own";
    const CSpecialEffects& effects = *object.m_pEffects;
    // The object keeps type and direction in one number, the type plus kReversedOffset. The way
    // back splits it again into type 2 and a reverse switch of 1.
    EXPECT_EQ(effects.GetCustomDensityType(), 2 + CSpecialEffects::kReversedOffset) << "a reversed profile";
    EXPECT_EQ(effects.GetMinDensity(), 5.0);
    EXPECT_EQ(effects.GetMaxDensity(), 30.0);
    // The low two bits hold the random edge's type, here 2. They are repeated in the flags of
    // StitchParam(), so the two places have to be kept in step.
    EXPECT_EQ(effects.m_nFlags, CSpecialEffects::kCustomDensityOn | 0x80u | 0x02u);
    EXPECT_EQ(effects.GetEdgeWidth(), 7.0);
    EXPECT_EQ(object.StitchParam().m_nFlags & 0x03, 0x02) << "the generator reads the random edge's side";
    EXPECT_EQ(object.StitchParam().m_dEdgeWidth, 7.0);

    // A new style, so the values checked below can have come only from the object.
    CStyleDefaults back;
    object.GetParamsRecord(back, object.ObjectType(), 1, 1);
    const CSGCustDensParams& returned = *back.GetEffectsParams()->CustDens;
    EXPECT_EQ(returned.CustomDensity, 1);
    EXPECT_EQ(returned.CustomDensityType, 2);
    EXPECT_EQ(returned.CustomDensityReverse, 1);
    EXPECT_EQ(returned.CustomDensityMax, 30.0);
    EXPECT_EQ(returned.CustomBlend, 1);
    EXPECT_EQ(back.Params.MainFill.RandomEdge, 1);
    EXPECT_EQ(back.Params.MainFill.RandomEdgeType, 2);
    EXPECT_EQ(back.Params.MainFill.RandomEdgeWidth, 7.0);

    // Switched off in the style, the object's effects go off with it.
    density.CustomDensity = 0;
    fill.RandomEdge = 0;
    object.GetParamsRecord(style, object.ObjectType(), 0, 1);
    // Switching off clears the bits but keeps the effects object, which is dereferenced here.
    EXPECT_EQ(object.m_pEffects->m_nFlags & (CSpecialEffects::kCustomDensityOn | 0x03u), 0u);
    EXPECT_EQ(object.StitchParam().m_nFlags & 0x03, 0);

    // An object without effects of its own leaves a style's effects as they are.
    CColumn2 plain;
    CStyleDefaults kept;
    kept.GetEffectsParams()->CustDens->CustomDensity = 1;
    plain.GetParamsRecord(kept, plain.ObjectType(), 1, 1);
    EXPECT_EQ(kept.GetEffectsParams()->CustDens->CustomDensity, 1);
    // Filling a style from the object must not create effects as a side effect.
    EXPECT_EQ(plain.m_pEffects, nullptr);
}

} // namespace
} // namespace corvantia::testing
