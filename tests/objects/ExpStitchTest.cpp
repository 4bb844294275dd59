/*
 * Builds small CExpStitch objects from hand-written stitch records, runs one operation on them and
 * compares the resulting records, extents or counts with values worked out by hand. The archive
 * tests push an object through the binary or the keyed archive and inspect the copy; the others
 * cover placement, tie and jump cleanup, resizing, counting, marker drawing and selection. Two
 * kinds of state reach beyond a single object. Expanded stitch processing is a program-wide
 * setting, so it is changed through a guard that puts it back. A document's selection lists hold
 * pointers to records inside an object's m_stitches, so deleting records has to update those lists
 * too.
 */
#include "ArchiveHelpers.h"

#include "RecordingRenderer.h"
#include "ScriptedEditView.h"
#include "archive/binary/XBinReadArchive.h"
#include "archive/binary/XBinStoreArchive.h"
#include "geometry/points/Region2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/ExpStitchProperties.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/editing/OutlineEdit.h"
#include "properties/store/PropManagerBase.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleSubRecords.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace corvantia {
namespace {

using testing::Load;
using testing::Store;

// The records are picked to stress storage: fractions that must round, coordinates beyond the
// signed 16-bit range, a nonzero attribute (7) and several function codes. As the tests use them,
// code 0 is a plain stitch, 1 a colour change, 4 a jump, 16 a sequin and 32 a trim.
std::unique_ptr<CExpStitch> Sample()
{
    auto o = std::make_unique<CExpStitch>();
    o->m_stitches = {CExpandedPoint(4, {-3.4, 7.6}), CExpandedPoint(0, {10.25, 20.75}, 7), CExpandedPoint(16, {0, 0}),
        CExpandedPoint(0, {40000.6, -40000.2}), CExpandedPoint(32, {5, 5})};
    // Must follow the assignment of m_stitches, because the sequin markers are derived from the
    // records. The single code 16 record is what gives the count of 1 that later tests expect.
    o->GenerateStitches(1);
    return o;
}

// Registers the classes before the archive has to create an object from its stored class. Several
// tests come through here in one process, so registering again has to be harmless. A downRev of -1
// stores the current layout; the compact layout test passes 0 and 3.
std::unique_ptr<CExpStitch> RoundTrip(const CExpStitch& o, int downRev = -1)
{
    RegisterObjectBaseClasses();
    RegisterExpandedStitchClasses();
    return testing::RoundTrip(o, downRev);
}

TEST(ExpStitch, IsAnExpandedObject)
{
    const CExpStitch o;
    EXPECT_EQ(o.ObjectType(), ObjectTypeCode::kExpandedStitches);
    EXPECT_EQ(o.GetKindName(), "ExpandedObj");
    EXPECT_EQ(o.GetEditFlags(), 4);
    EXPECT_EQ(o.GetCapabilities(), 0x0A00010Du);
}

TEST(ExpStitch, CurrentLayoutKeepsEveryRecord)
{
    const auto original = Sample();
    const auto copy = RoundTrip(*original);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->Equals(*original));
    EXPECT_EQ(copy->SequinMarkers().size(), 1u);
}

TEST(ExpStitch, CompactLayoutRoundsToWholeSixteenBitUnits)
{
    auto original = Sample();
    // Both down-level revisions must give the same rounded result: (-3.4, 7.6) becomes (-3, 8) and
    // (10.25, 20.75) becomes (10, 21).
    for (int downRev : {0, 3}) {
        SCOPED_TRACE(downRev);
        const auto copy = RoundTrip(*original, downRev);
        ASSERT_TRUE(copy);
        ASSERT_EQ(copy->m_stitches.size(), 5u);
        EXPECT_EQ(copy->m_stitches[0].GetPoint2D(), CPoint2D(-3, 8));
        EXPECT_EQ(copy->m_stitches[1].GetPoint2D(), CPoint2D(10, 21));
        EXPECT_EQ(copy->m_stitches[1].GetAttribute(), 0); // the compact form keeps no attribute
        // The large coordinates are rounded first and then wrapped to 16 bits, not clamped:
        // 40000.6 gives 40001, stored as 40001 - 65536 = -25535, and -40000.2 gives -40000, stored
        // as 25536.
        EXPECT_EQ(copy->m_stitches[3].GetPoint2D(),
            CPoint2D(static_cast<std::int16_t>(40001), static_cast<std::int16_t>(-40000)));
        EXPECT_EQ(copy->m_stitches[4].GetFunctionCode(), 32);
    }
    // The compact layout follows the layout stored for the class, so a reader always knows it.
    original->m_bDownLevelRecords = 1;
    // No down-level revision is requested here, so the object must come back equal to the
    // unrounded original even though the flag is set.
    EXPECT_TRUE(RoundTrip(*original)->Equals(*original));
}

TEST(ExpStitch, DamagedContentFailsCleanly)
{
    RegisterObjectBaseClasses();
    RegisterExpandedStitchClasses();
    const auto original = Sample();
    const auto bytes = Store([&](CArchive& ar) { ar.WriteObject(original.get()); });
    // Cuts the stored object at every third byte, starting with an empty input and stopping short
    // of the full length, so each prefix is incomplete and must throw.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 3) {
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        Load(part, [&](CArchive& ar) {
            // The unique_ptr takes ownership if a read should succeed after all, so a failing test
            // does not leak the object. The cut is printed to show which prefix got through.
            EXPECT_THROW(std::unique_ptr<CExpStitch>(ar.ReadObjectOf<CExpStitch>()), CArchiveException) << cut;
        });
    }
    CExpStitch o;
    Load(Store([](CArchive& ar) { ar << std::uint32_t{0}; }), [&](CArchive& ar) {
        // Serialize is called directly here, without ReadObjectOf to read a class record first, so
        // the schema has to be set by hand before the content is read.
        ar.SetObjectSchema(4);
        EXPECT_THROW(o.Serialize(ar), CArchiveException);
    });
}

TEST(ExpStitch, KeyedArchiveCarriesTheStitchesAsText)
{
    const auto original = Sample();
    CMemFile file;
    {
        CXBinStoreArchive store;
        ASSERT_TRUE(store.OpenStream(&file));
        store.WriteHeader();
        store.ObjectBegin("Object");
        // Serialize also has an overload for CArchive, which the damaged content test uses; the
        // cast names the keyed one.
        original->Serialize(static_cast<CXArchive&>(store));
        store.ObjectEnd();
        // The archive has to be finalized, and its scope closed, before the file's bytes are
        // handed to the reader below.
        store.Finalize();
    }
    CXBinReadArchive read;
    ASSERT_TRUE(read.OpenBuffer(file.Bytes()));
    CExpStitch copy;
    ASSERT_TRUE(read.ObjectBegin("Object"));
    copy.Serialize(static_cast<CXArchive&>(read));
    ASSERT_EQ(copy.m_stitches.size(), 5u);
    EXPECT_EQ(copy.m_stitches[0].GetPoint2D(), CPoint2D(-3.4, 7.6));
    // The text form keeps one decimal, so (10.25, 20.75) comes back as (10.3, 20.8), while (-3.4,
    // 7.6) above survives unchanged.
    EXPECT_EQ(copy.m_stitches[1].GetPoint2D(), CPoint2D(10.3, 20.8));
    EXPECT_EQ(copy.m_stitches[2].GetFunctionCode(), 16);
    // Nothing in this test regenerates the copy, so reading alone must leave it with its sequin
    // marker.
    EXPECT_EQ(copy.SequinMarkers().size(), 1u);
}

/// Stores the object in a keyed archive and reads it into `copy`.
void KeyedRoundTrip(CExpStitch& original, CExpStitch& copy)
{
    CMemFile file;
    {
        CXBinStoreArchive store;
        // The ASSERT macros return from the enclosing function, which therefore has to be void;
        // this is why the result goes into `copy`. A failure here ends only this helper, and the
        // calling test carries on with `copy` as it stands.
        ASSERT_TRUE(store.OpenStream(&file));
        store.WriteHeader();
        store.ObjectBegin("Object");
        original.Serialize(static_cast<CXArchive&>(store));
        store.ObjectEnd();
        store.Finalize();
    }
    CXBinReadArchive read;
    ASSERT_TRUE(read.OpenBuffer(file.Bytes()));
    ASSERT_TRUE(read.ObjectBegin("Object"));
    copy.Serialize(static_cast<CXArchive&>(read));
}

TEST(ExpStitch, KeyedArchiveKeepsTheStyleAndThePositionsBeforeThePlacement)
{
    auto original = Sample();
    original->m_nLockFlags = LockFlag::TieIn | LockFlag::TieOff;
    original->m_tieIn.Style = 3;
    CExpStitch copy;
    KeyedRoundTrip(*original, copy);
    EXPECT_EQ(copy.m_nLockFlags, LockFlag::TieIn | LockFlag::TieOff);
    EXPECT_EQ(copy.m_tieIn.Style, 3);

    // Under a placement the stored stitches are the unplaced ones, and the object stays placed.
    CAffineTransformation placement;
    placement.Translate(100.0, 0.0);
    CExpStitch placed;
    placed.m_stitches = {CExpandedPoint(0, {0, 0}), CExpandedPoint(0, {10, 0})};
    placed.SetTransformation(&placement);
    // Works the placement into the records: x = 10 becomes 10 + 100 = 110, which the next line
    // confirms before anything is stored.
    placed.CalcWireframeAt({}, 4);
    ASSERT_EQ(placed.m_stitches[1].GetPoint2D(), CPoint2D(110, 0));
    CExpStitch unplaced;
    KeyedRoundTrip(placed, unplaced);
    ASSERT_EQ(unplaced.m_stitches.size(), 2u);
    EXPECT_EQ(unplaced.m_stitches[1].GetPoint2D(), CPoint2D(10, 0));
    // Storing writes unplaced positions but must not leave the source object unplaced, so its
    // stitch is still at 110 afterwards.
    EXPECT_EQ(placed.m_stitches[1].GetPoint2D(), CPoint2D(110, 0));
    placed.SetTransformation(nullptr);
}

TEST(ExpStitch, RemovingThePlacementPutsTheStitchesBack)
{
    CAffineTransformation placement;
    placement.Rotate(1.5707963267948966);
    placement.Translate(100.0, 0.0);
    CExpStitch object;
    object.m_stitches = {CExpandedPoint(4, {0, 0}), CExpandedPoint(0, {10, 0}), CExpandedPoint(32, {10, 20})};
    // This has to be a copy taken before the placement, since CalcWireframeAt changes the
    // positions in m_stitches themselves.
    const StitchArray before = object.m_stitches;
    object.SetTransformation(&placement);
    object.CalcWireframeAt({}, 4);
    ASSERT_NE(object.m_stitches[1].GetPoint2D(), before[1].GetPoint2D());

    // A stitch added under the placement has no unplaced position, so it goes with the placement.
    object.m_stitches.emplace_back(0, CPoint2D(500, 500));
    object.SetTransformation(nullptr);
    EXPECT_EQ(object.GetTransformation(), nullptr);
    // Four records were present under the placement; the appended one is dropped and the original
    // three remain.
    ASSERT_EQ(object.m_stitches.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(object.m_stitches[i].GetPoint2D(), before[i].GetPoint2D()) << i;
        EXPECT_EQ(object.m_stitches[i].GetFunctionCode(), before[i].GetFunctionCode()) << i;
    }
    CRect2D extent;
    ASSERT_EQ(object.GetBoundingRect(extent, 0), 1);
    // The extent must follow the restored positions, whose x values are 0, 10 and 10. An extent
    // left over from the placement would give another right edge.
    EXPECT_EQ(extent.right, 10);

    // Without a placement there is nothing to put back.
    object.m_stitches[1].SetPoint2D({7, 7});
    object.SetTransformation(nullptr);
    EXPECT_EQ(object.m_stitches[1].GetPoint2D(), CPoint2D(7, 7));
}

TEST(ExpStitch, EditedPropertiesReachTheObjectThroughItsStyle)
{
    RegisterDesignCoreClasses();
    auto source = Sample();
    source->m_tieIn.Style = 3;
    CPropManager store;
    // The same function works in both directions. Here the new store collects the source's
    // properties; once SetDefining(false) has been called below, it applies them to the target.
    ApplyExpandedProperties(store, source.get(), nullptr);

    auto target = Sample();
    // Adding a second code 16 record directly to m_stitches does not update the markers, so the
    // count is still 1. It can only reach 2 if applying the properties generates the stitches
    // again.
    target->m_stitches.emplace_back(16, CPoint2D(0, 0));
    target->m_stitches.emplace_back(0, CPoint2D(60, 60));
    ASSERT_EQ(target->SequinMarkers().size(), 1u);
    store.SetDefining(false);
    store.SetKeyFilterMode(kKeyFilterAll);
    ApplyExpandedProperties(store, target.get(), nullptr);
    EXPECT_EQ(target->m_tieIn.Style, 3);
    EXPECT_EQ(target->SequinMarkers().size(), 2u) << "stitched again after the change";
}

TEST(ExpStitch, DefaultsGiveTheParametersButNoTiesOrTrims)
{
    CPrjDefaults defaults;
    const CExpStitch o(&defaults);
    EXPECT_EQ(o.m_nLockFlags, 0);
    EXPECT_EQ(o.ObjectType(), ObjectTypeCode::kExpandedStitches);
}

TEST(ExpStitch, TiesAreBuiltAfterTheEndJumpsGo)
{
    CExpStitch o;
    o.m_stitches = {CExpandedPoint(4, {-50, 0}), CExpandedPoint(4, {-20, 0})};
    for (int i = 0; i < 10; ++i)
        o.m_stitches.emplace_back(0, CPoint2D(i * 20.0, 0.0));
    // The two leading jumps are taken out of m_stitches and kept in RemovedLeadingJumps, so the
    // tie is built at the first plain stitch, (0, 0), and not at the jump at (-50, 0).
    o.GenerateTie(1);
    ASSERT_EQ(o.RemovedLeadingJumps().size(), 2u);
    EXPECT_EQ(o.m_stitches.front().GetFunctionCode(), 0);
    EXPECT_FALSE(o.m_tieInStitches.empty());

    CExpStitch trimmed;
    trimmed.m_stitches = {
        CExpandedPoint(32, {0, 0}), CExpandedPoint(0, {0, 0}), CExpandedPoint(0, {50, 0}), CExpandedPoint(0, {100, 0})};
    trimmed.GenerateTie(1);
    EXPECT_EQ(trimmed.m_stitches.size(), 4u) << "a trim first leaves the content alone";
    EXPECT_TRUE(trimmed.m_tieInStitches.empty());
}

TEST(ExpStitch, ExtentDistanceAndEnds)
{
    CExpStitch o;
    CRect2D rect;
    // An object without stitches reports 0 for its extent and the largest double for its distance,
    // so it cannot win a search for the nearest object.
    EXPECT_EQ(o.GetBoundingRect(rect, 1), 0);
    EXPECT_EQ(o.DistanceToPoint({0, 0}), DBL_MAX);
    CExpStitch single;
    single.m_stitches = {CExpandedPoint(0, {100, 100})};
    ASSERT_EQ(single.GetBoundingRect(rect, 1), 1);
    EXPECT_EQ(rect.right - rect.left, 60.0); // 10 + 20 on each side
    EXPECT_EQ(rect.top - rect.bottom, 60.0);

    CExpStitch run;
    run.m_stitches = {CExpandedPoint(4, {0, 0}), CExpandedPoint(4, {50, 0}), CExpandedPoint(0, {100, 0}),
        CExpandedPoint(0, {100, 100}), CExpandedPoint(1, {0, 0}), CExpandedPoint(4, {300, 300})};
    EXPECT_DOUBLE_EQ(run.DistanceToPoint({120, 50}), 20.0);
    // The jump segment from (0, 0) to (50, 0) passes right through the point and would give 0. The
    // diagonal from (100, 100) to the colour change at (0, 0) would give about 17.7, so it is left
    // out as well. The nearest counted segment starts at (50, 0), which gives 25.
    EXPECT_DOUBLE_EQ(run.DistanceToPoint({25, 0}), 25.0); // a segment ending at a jump does not count
    EXPECT_TRUE(run.StripEndJumps(true));
    EXPECT_EQ(run.m_stitches.size(), 4u);
    // The return value does not tell whether anything was removed: the trailing jump at (300, 300)
    // is gone, leaving 3 records, yet the result is false because the colour change is met before
    // a plain stitch.
    EXPECT_FALSE(run.StripEndJumps(false)); // a colour change comes before the first plain stitch
    EXPECT_EQ(run.m_stitches.size(), 3u);
}

TEST(ExpStitch, PlainStitchExtentLeavesOutJumpsAndFunctions)
{
    CExpStitch o;
    o.m_stitches = {CExpandedPoint(4, {-500, 0}), CExpandedPoint(0, {10, 20}), CExpandedPoint(0, {30, 5}),
        CExpandedPoint(32, {900, 900})};
    CRect2D all;
    CRect2D plain;
    ASSERT_EQ(o.GetBoundingRect(all, 0), 1);
    ASSERT_EQ(o.GetBoundingRect(plain, CExpStitch::PlainStitchesFlag), 1);
    // The rectangle's arguments are left, right, top and bottom. With flag 0 the jump at x = -500
    // and the trim at (900, 900) both count; with the plain flag only (10, 20) and (30, 5) do.
    EXPECT_EQ(all, CRect2D(-500, 900, 900, 0));
    EXPECT_EQ(plain, CRect2D(10, 30, 20, 5));
    CExpStitch jumpsOnly;
    jumpsOnly.m_stitches = {CExpandedPoint(4, {1, 1})};
    EXPECT_EQ(jumpsOnly.GetBoundingRect(plain, CExpStitch::PlainStitchesFlag), 0);
}

/// A satin column of zigzag stitches across 100 units, 4 apart, 200 long.
StitchArray SatinColumn()
{
    // Yields 51 records, the even ones at y = 0 and the odd ones at y = 100. Callers check index
    // 1, which lies at (4, 100), to see how a transformation moved the records.
    StitchArray s;
    for (int i = 0; i <= 50; ++i)
        s.emplace_back(0, CPoint2D(i * 4.0, i % 2 == 0 ? 0.0 : 100.0));
    return s;
}

/// Restores the program's choice of expanded stitch processing after a test.
class ExpandedScaleSetting {
public:
    // The old value is read in the initializer, before the body overwrites it. Restoring in the
    // destructor also covers a test that leaves early through an ASSERT. Guards may be nested in
    // one scope: they are destroyed in reverse order, so the outermost one puts the first value
    // back last.
    explicit ExpandedScaleSetting(int on) : m_before(GetApplicationExpandedScale()) { SetApplicationExpandedScale(on); }
    ~ExpandedScaleSetting() { SetApplicationExpandedScale(m_before); }
    // A copy would restore the setting a second time when it is destroyed, possibly in the middle
    // of another test's scope.
    ExpandedScaleSetting(const ExpandedScaleSetting&) = delete;
    ExpandedScaleSetting& operator=(const ExpandedScaleSetting&) = delete;

private:
    int m_before;
};

TEST(ExpStitch, ResizingStitchesTheColumnAgainAtTheNewSizeOnlyWithExpandedStitchProcessing)
{
    CAffineTransformation doubling;
    doubling.Scale(2.0, 2.0);
    doubling.Translate(30.0, -20.0);
    {
        const ExpandedScaleSetting setting(0);
        CExpStitch moved;
        moved.m_stitches = SatinColumn();
        moved.Transform(doubling, 0);
        ASSERT_EQ(moved.m_stitches.size(), SatinColumn().size()) << "without processing every record only moves";
        // Scaling comes first and the move second: (4, 100) becomes (8, 200) and then (38, 180).
        // In the other order it would be (68, 160).
        EXPECT_EQ(moved.m_stitches[1].GetPoint2D(), CPoint2D(38.0, 180.0));
    }
    const ExpandedScaleSetting setting(1);
    CExpStitch column;
    column.m_stitches = SatinColumn();
    column.Transform(doubling, 0);
    // Twice as long at the same density: about twice the stitches, spanning the doubled and moved extent.
    EXPECT_GT(column.m_stitches.size(), SatinColumn().size() * 3 / 2);
    // The expected edges are the mapped ones: 0 * 2 + 30 = 30, 200 * 2 + 30 = 430, 0 - 20 = -20
    // and 100 * 2 - 20 = 180. Newly made stitches need not land exactly on them, hence the
    // tolerance of 8.
    const CRect2D extent = column.CalcStitchRect(true);
    EXPECT_NEAR(extent.left, 30.0, 8.0);
    EXPECT_NEAR(extent.right, 430.0, 8.0);
    EXPECT_NEAR(extent.bottom, -20.0, 8.0);
    EXPECT_NEAR(extent.top, 180.0, 8.0);

    for (const bool mirror : {false, true}) {
        SCOPED_TRACE(mirror);
        // A move, or a mirror the processing cannot stitch, moves every record.
        CAffineTransformation other;
        if (mirror)
            other.Scale(-1.0, 1.0);
        else
            other.Translate(5.0, 5.0);
        CExpStitch o;
        o.m_stitches = SatinColumn();
        o.Transform(other, 0);
        // Processing is still switched on here, so an unchanged count shows that these
        // transformations take the path that moves records one by one.
        ASSERT_EQ(o.m_stitches.size(), SatinColumn().size());
        EXPECT_EQ(o.m_stitches[1].GetPoint2D(), mirror ? CPoint2D(-4.0, 100.0) : CPoint2D(9.0, 105.0));
    }
}

TEST(ExpStitch, FittingWithReprocessingStitchesAgainAboutTheTargetCentre)
{
    const ExpandedScaleSetting setting(1);
    CExpStitch column;
    column.m_stitches = SatinColumn();
    // Twice as long, as high as before, centred on (300, 50).
    column.FitToRect(CRect2D(100, 500, 100, 0), CRect2D(0, 200, 100, 0), 1);
    EXPECT_GT(column.m_stitches.size(), SatinColumn().size() * 3 / 2);
    const CRect2D extent = column.CalcStitchRect(true);
    EXPECT_NEAR((extent.left + extent.right) / 2, 300.0, 8.0);
    EXPECT_NEAR(extent.right - extent.left, 400.0, 8.0);
    EXPECT_NEAR(extent.top - extent.bottom, 100.0, 8.0);

    // Without reprocessing, and with the processing off, every record is mapped.
    const ExpandedScaleSetting off(0);
    CExpStitch mapped;
    mapped.m_stitches = {CExpandedPoint(0, {10, 0}), CExpandedPoint(0, {10, 100})};
    mapped.FitToRect(CRect2D(0, 20, 200, 0), CRect2D(0, 20, 100, 0), 0);
    // The height goes from 100 to 200 and the width stays at 20, so only y doubles.
    EXPECT_EQ(mapped.m_stitches[1].GetPoint2D(), CPoint2D(10, 200));
}

TEST(ExpStitch, StitchCountsSplitColumnsFromTheRest)
{
    CExpStitch o;
    o.m_stitches = SatinColumn();
    // The jump separates the column from a straight run of stitches 30 apart, which gives the
    // count something that is not a column.
    o.m_stitches.emplace_back(4, CPoint2D(400, 0));
    for (int i = 0; i < 5; ++i)
        o.m_stitches.emplace_back(0, CPoint2D(400 + i * 30.0, 0.0));
    int total = 0;
    int column = 0;
    int fill = 0;
    int other = 0;
    // Counters that are not wanted are passed as null. The three category counters given here must
    // still add up to the total.
    o.AddStitchCounts({&total, &column, nullptr, &fill, nullptr, &other});
    EXPECT_EQ(total, o.GetStitchCount());
    EXPECT_GT(column, 40);
    EXPECT_EQ(column + fill + other, total);
    EXPECT_GT(other, 0);

    int onlyTotal = 0;
    int rest = 0;
    o.AddStitchCounts({&onlyTotal, nullptr, nullptr, nullptr, nullptr, &rest});
    EXPECT_EQ(rest, onlyTotal) << "without column and fill counters nothing is analysed";
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

// Minimal document for the editing tests. The lists are returned by reference, so what an object
// adds or clears is directly visible in the public members. Their pointers are not owned; they
// refer to records in an object's m_stitches.
class StitchDocument : public COru4DocInterface {
public:
    int GetEditingMode() const override { return 3; }
    std::vector<CExpandedPoint*>& CurrentStitches() override { return marked; }
    std::vector<CExpandedPoint*>& SelectedStitches() override { return selected; }
    bool HasSeparateTies() const override { return false; }
    int GetPointDisplayLevel() const override { return 0; }
    std::vector<CExpandedPoint*> marked;
    std::vector<CExpandedPoint*> selected;
};

// Plain stitches along y = 0; Line(7, 1), for instance, runs from x = 0 to x = 6.
StitchArray Line(int count, double step, double x0 = 0)
{
    StitchArray s;
    for (int i = 0; i < count; ++i)
        s.emplace_back(0, CPoint2D(x0 + i * step, 0));
    return s;
}

TEST(ExpStitchEditing, EndCleanupTakesShortStitchesWithinItsBudget)
{
    CExpStitch jumpsOnly;
    jumpsOnly.m_nLockFlags = LockFlag::TieIn | LockFlag::TieOff | LockFlag::AutoTrim;
    jumpsOnly.m_stitches = {CExpandedPoint(4, {0, 0}), CExpandedPoint(4, {10, 0})};
    jumpsOnly.CleanupEnd(true, 5);
    // With nothing but jumps there is nothing to tie, so both tie flags go although only the start
    // was cleaned; the trim flag stays.
    EXPECT_EQ(jumpsOnly.m_nLockFlags, LockFlag::AutoTrim);

    // Seven stitches 1 apart, then long ones: the budget of five takes five.
    CExpStitch shortStart;
    shortStart.m_stitches = Line(7, 1);
    for (const CExpandedPoint& p : Line(10, 30, 100))
        shortStart.m_stitches.push_back(p);
    shortStart.CleanupEnd(true, 5);
    // 7 + 10 = 17 records less the five allowed leaves 12, so two of the short stitches remain.
    EXPECT_EQ(shortStart.m_stitches.size(), 12u);

    // Jumps do not count against the budget.
    CExpStitch jumps;
    jumps.m_stitches = {CExpandedPoint(4, {0, 0}), CExpandedPoint(4, {0, 0}), CExpandedPoint(4, {0, 0})};
    for (const CExpandedPoint& p : Line(5, 1))
        jumps.m_stitches.push_back(p);
    for (const CExpandedPoint& p : Line(10, 30, 100))
        jumps.m_stitches.push_back(p);
    jumps.CleanupEnd(true, 5);
    EXPECT_EQ(jumps.RemovedLeadingJumps().size(), 3u);
    // The short stitches at x = 0 to 3 are taken. Had the three jumps used up part of the five,
    // only two would have gone and the front would be at (2, 0).
    EXPECT_EQ(jumps.m_stitches.front().GetPoint2D(), CPoint2D(4, 0));
}

TEST(ExpStitchEditing, EndCleanupMeasuresARetracedLastStitchByTheRecordBeforeIt)
{
    // A run that ends by going 6 out and straight back: the record before the two is near their line and middle.
    CExpStitch o;
    o.m_stitches = Line(11, 30);
    o.m_stitches.emplace_back(0, CPoint2D(306, 0));
    o.m_stitches.emplace_back(0, CPoint2D(300, 0));
    o.CleanupEnd(false, 5);
    // Only the final stitch back to (300, 0) goes, taking 13 records to 12. The stitch out to 306
    // is just as short and the budget would allow it, but it stays.
    ASSERT_EQ(o.m_stitches.size(), 12u);
    EXPECT_EQ(o.m_stitches.back().GetPoint2D(), CPoint2D(306, 0));
}

/// A satin column of `legs` legs 30 wide, one unit further on at every stitch.
StitchArray Column(int legs)
{
    // Yields legs + 1 records. Each leg goes 1 along and 30 across, so the next one misses
    // retracing it by about 2 * atan(1/30), or 3.8 degrees.
    StitchArray s;
    for (int i = 0; i <= legs; ++i)
        s.emplace_back(0, CPoint2D(i, i % 2 == 0 ? 0 : 30));
    return s;
}

TEST(ExpStitchEditing, EndCleanupLeavesAColumnAndTakesAFoldBeforeAWalk)
{
    // Each end of a column turns back by less than five degrees, as a tie does, yet it is a column.
    for (const bool atStart : {true, false}) {
        CExpStitch column;
        column.m_stitches = Column(40);
        column.CleanupEnd(atStart, 3);
        EXPECT_EQ(column.m_stitches.size(), 41u) << atStart;
    }

    // A fold ahead of a straight walk is a tie: the fold goes.
    CExpStitch walk;
    // Together with the first record of the walk at (2, 0), these two form the same fold as the
    // start of a column. What differs is what follows, a straight run, so the two records go and
    // 10 of 12 remain.
    walk.m_stitches = {CExpandedPoint(0, {0, 0}), CExpandedPoint(0, {1, 30})};
    for (const CExpandedPoint& p : Line(10, 30, 2))
        walk.m_stitches.push_back(p);
    walk.CleanupEnd(true, 3);
    ASSERT_EQ(walk.m_stitches.size(), 10u);
    EXPECT_EQ(walk.m_stitches.front().GetPoint2D(), CPoint2D(2, 0));
}

TEST(ExpStitchEditing, StitchMarkersThroughTheRendererFollowZoomAndSelection)
{
    // One row of the table: the drawing conditions first, then what the renderer is expected to
    // have recorded.
    struct Case {
        int zoom;
        bool selected;
        int selectedCount;
        bool transformed;
        std::size_t discs;
        double radius; // of the first disc; 0 for a pixel-sized dot or nothing
        bool dot;
    };
    const Case cases[] = {
        {900, false, 0, true, 1, 6.0, false}, // S / 2 with S = 12
        {300, false, 0, true, 0, 0.0, true}, // small under a transformation
        {300, false, 0, false, 1, 1.0, false}, // one pixel's radius
        {150, false, 0, false, 0, 0.0, true}, {100, true, 2, true, 2, 3.0, false}, // halved below 300
        {400, true, 2, true, 2, 6.0, false},
        {100, true, 1, true, 0, 0.0, false}, // a lone selected stitch is not marked
    };
    // Left as the identity so the disc's centre stays at x = 100 in every case; what matters to
    // the drawing is whether a transformation is passed at all.
    CAffineTransformation identity;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        // A new recorder for each case keeps the counts from adding up across rows.
        testing::CallRecorder renderer;
        COutlineDrawParams params;
        params.SetRenderer(&renderer);
        params.m_nZoom = c.zoom;
        params.m_nPointSize = 12;
        CExpStitch o;
        o.DrawStitchMarker(params, DigitizePoint(CPoint2D(100, 50), PointKind::Corner), c.selected,
            c.transformed ? &identity : nullptr, c.selectedCount);
        ASSERT_EQ(renderer.ellipses.size(), c.discs);
        // The pixel-sized dot is recorded as a rectangle, not as an ellipse, so it is counted
        // separately from the discs.
        EXPECT_EQ(renderer.rects.size(), c.dot ? 1u : 0u);
        if (c.discs == 0)
            continue;
        const CRect2D& disc = renderer.ellipses.front().bounds;
        EXPECT_DOUBLE_EQ(disc.right - disc.left, 2 * c.radius);
        EXPECT_DOUBLE_EQ((disc.right + disc.left) / 2, 100.0);
        EXPECT_TRUE(renderer.ellipses.front().filled);
        if (c.discs == 2)
            EXPECT_FALSE(renderer.ellipses.back().filled) << "a rim over the selected disc";
    }
}

TEST(ExpStitchEditing, SelectionAndDeletion)
{
    CExpStitch o;
    o.m_stitches = Line(6, 10);
    StitchDocument document;
    // The rectangle spans x = 5 to 35 and so covers the stitches at 10, 20 and 30. All three are
    // marked, but only the first becomes the selected one.
    EXPECT_EQ(o.ClearStitchSelection(&document, CRect2D(5, 35, -1, 1)), 45400);
    ASSERT_EQ(document.selected.size(), 1u);
    EXPECT_EQ(document.selected[0], &o.m_stitches[1]);
    EXPECT_EQ(document.marked.size(), 3u);

    EXPECT_EQ(o.HitTestVector(&document, CRect2D(15, 35, -1, 1)), 45400);
    // The hit test replaces the earlier selection: only the stitches at 20 and 30 are in the list
    // now, not the one at 10.
    ASSERT_EQ(document.selected.size(), 2u);
    EXPECT_EQ(o.DeleteSelectedStitches(document), 1);
    ASSERT_EQ(o.m_stitches.size(), 4u);
    EXPECT_EQ(o.m_stitches[2].GetPoint2D(), CPoint2D(40, 0));
    ASSERT_EQ(document.selected.size(), 1u);
    // After a deletion the selection moves to the record that followed the deleted ones, here x =
    // 40 at index 2. The list must point into the array as it is after the removal.
    EXPECT_EQ(document.selected[0], &o.m_stitches[2]);

    CExpStitch single;
    single.m_stitches = Line(1, 10);
    document.selected = {&single.m_stitches[0]};
    // The last remaining stitch cannot be deleted; the call returns 0 and leaves the object as it
    // was.
    EXPECT_EQ(single.DeleteSelectedStitches(document), 0);
    EXPECT_EQ(single.m_stitches.size(), 1u);

    // A lasso adds to the selection; the generic delete takes the selected stitches.
    const CRegion2D lasso({{-5, -5}, {15, -5}, {15, 5}, {-5, 5}});
    std::vector<DigitizePoint*> points;
    testing::ScriptedEditView view;
    EditContext context{view, points};
    context.document = &document;
    // Preselects the stitch at x = 50. The lasso then adds those at 0 and 10, which makes three,
    // and deleting them leaves only x = 40.
    document.selected = {&o.m_stitches[3]};
    EXPECT_EQ(o.SelectInRegion(context, lasso), 45400);
    ASSERT_EQ(document.selected.size(), 3u);
    EXPECT_EQ(o.DeleteSelectedPoints(&document, points), 1);
    EXPECT_EQ(o.m_stitches.size(), 1u);
    EXPECT_EQ(o.m_stitches[0].GetPoint2D(), CPoint2D(40, 0));

    // Giving up the stitch selection empties both lists and says so only when there was something to empty.
    document.selected = {&o.m_stitches[0]};
    document.marked = {&o.m_stitches[0]};
    // The result 45401 is distinct from the 45400 returned when a selection is made. A repeated
    // call and a null document both give 0.
    EXPECT_EQ(o.GetMachineFormat(&document), 45401);
    EXPECT_TRUE(document.selected.empty());
    EXPECT_TRUE(document.marked.empty());
    EXPECT_EQ(o.GetMachineFormat(&document), 0);
    EXPECT_EQ(o.GetMachineFormat(nullptr), 0);
}

} // namespace
} // namespace corvantia
