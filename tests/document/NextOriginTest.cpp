/*
 * Drives a CNextOrigin frame through its handles, its interpreter and its archive, and checks what
 * each change does to the letter in the document. The handle and bounds tests use a bare frame;
 * the scaling, rebuilding, editing and converting tests go through LetterDocument, whose design
 * and frame start at matching heights. There a test changes the frame, lets the frame or the
 * document act on the first design, and checks the result, in several cases after an undo as well.
 * The archive tests write a frame to bytes, relabel or version them, and read them back.
 */
#include "DocumentFixtures.h"

#include "interpreter/interface/OIInterface.h"
#include "objects/ArchiveHelpers.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineRects.h"
#include "objects/runs/Walk.h"
#include "objects/special/NextOrigin.h"

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

constexpr int kReplacedElements = 45305;

// The order is points, wireframe, stitches, each step working on the one before. The walk comes
// back already sewn, so its bounds and stitch count can be read at once.
std::unique_ptr<CWalk> Walk(std::initializer_list<CPoint2D> points)
{
    auto walk = std::make_unique<CWalk>(nullptr);
    for (const CPoint2D& p : points)
        walk->MainPoints().Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

std::unique_ptr<interpreter::COIInterface> LetterInterpreter(char16_t character)
{
    auto interpreter = std::make_unique<interpreter::COIInterface>();
    double height = 254.0;
    // ASSERT_EQ cannot stand in a function that returns a value, so a failed InitFont marks the
    // test as failed and the interpreter is still returned.
    EXPECT_EQ(interpreter->InitFont(
                  "DejaVu Sans", character, 0, height, 0, 1, 0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, -1),
        1);
    return interpreter;
}

CRect2D BoundsOf(COutlines& object)
{
    CRect2D rect;
    object.GetBoundingRect(rect, 0);
    return rect;
}

/// A document with one design holding a letter's walk, and the frame of that letter.
class LetterDocument {
public:
    // The classes are registered before any object is made. The walk is 200 wide and 254 high, the
    // same height as the frame's, so a handle at 508 means a factor of 508 / 254 = 2. The next
    // origin stands at 220, 20 beyond the walk.
    LetterDocument()
    {
        RegisterDocumentFixtures();
        RegisterDesignCoreClasses();
        auto design = std::make_unique<CDesign>(0);
        design->AddChild(Walk({{0, 0}, {100, 254}, {200, 0}}));
        document.InsertDesign(false, std::move(design));
        document.SetNextOriginFrame(std::make_unique<CNextOrigin>(220.0, CAffineTransformation(), 254.0));
    }
    CNextOrigin& Frame() { return *document.GetNextOriginFrame(); }
    // Looks the object up on each call, so after an undo or a rebuild it gives the object that is
    // now first in the design. Don't keep the reference across such a step, since the object may
    // have been replaced.
    COutlines& Letter() { return *document.GetDesign(0)->GetChild(0); }

    COru4Doc document;
};

TEST(NextOrigin, TheHandlesMoveOnlyAlongTheirOwnAxis)
{
    CNextOrigin frame(100.0, CAffineTransformation(), 254.0);
    DigitizePoint other(CPoint2D(5, 5), PointKind::Corner);
    struct Case {
        const char* name;
        DigitizePoint* point;
        CPoint2D expected;
    };
    // The cases share the frame, but each moves a point of its own by (30, 20). The height handle
    // goes from (0, 254) to (0, 274), the next origin from (100, 0) to (130, 0), and the free
    // point from (5, 5) to (35, 25).
    for (const Case& c : {Case{"height handle keeps its x", &frame.HeightHandle(), {0, 274}},
             Case{"next origin keeps its y", &frame.NextOriginPoint(), {130, 0}},
             Case{"another point moves freely", &other, {35, 25}}}) {
        SCOPED_TRACE(c.name);
        frame.AddPointAt(c.point, 30, 20);
        EXPECT_EQ(c.point->GetPoint(), c.expected);
    }
}

TEST(NextOrigin, ItsBoundsAreTheSquareAroundTheOriginWidenedByThePlacedInterpreter)
{
    CNextOrigin frame;
    EXPECT_EQ(BoundsOf(frame), CRect2D(-50, 50, 50, -50));
    CAffineTransformation placement;
    placement.Translate(1000, 0);
    frame.SetPlacement(placement);
    auto interpreter = std::make_unique<interpreter::COIInterface>();
    // The placement moves the interpreter's extent of 10 to 90 across to 1010 to 1090 and leaves
    // its 20 to 300 upwards alone. Joined with the square of -50 to 50, that gives -50 to 1090
    // across and -50 to 300 upwards.
    interpreter->SetBoundingRect({10, 300, 90, 20});
    frame.SetInterpreter(std::move(interpreter));
    EXPECT_EQ(BoundsOf(frame), CRect2D(-50, 1090, 300, -50));
}

TEST(NextOrigin, RaisingTheHeightHandleFrom254To508DoublesTheLetterAndTheFrameAsOneUndoStep)
{
    LetterDocument letter;
    const CRect2D before = BoundsOf(letter.Letter());
    // The move and the scaling both lie between the begin and end calls, so the single Undo below
    // takes back the letter and the frame together.
    letter.document.BeginUndoAction(1);
    // The handle takes the 254 upwards, from 254 to 508, and drops the 40 sideways.
    // ApplyHeightScale then scales by 2, which takes the next origin from 220 to 440.
    letter.Frame().AddPointAt(&letter.Frame().HeightHandle(), 40, 254);
    letter.Frame().ApplyHeightScale(letter.document);
    letter.document.EndUndoAction(false, 0, kReplacedElements);

    const CRect2D after = BoundsOf(letter.Letter());
    EXPECT_DOUBLE_EQ(after.Width(), 2 * before.Width());
    EXPECT_DOUBLE_EQ(after.Height(), 2 * before.Height());
    EXPECT_DOUBLE_EQ(letter.Frame().NextOriginPoint().GetX(), 440.0);
    EXPECT_DOUBLE_EQ(letter.Frame().ReferenceHeight(), 508.0);
    EXPECT_DOUBLE_EQ(letter.Frame().Placement().GetScaleX(), 2.0);
    EXPECT_GT(letter.Letter().GetStitchCount(), 0);

    letter.document.Undo();
    EXPECT_EQ(BoundsOf(letter.Letter()), before);
    EXPECT_DOUBLE_EQ(letter.Frame().ReferenceHeight(), 254.0);
    EXPECT_DOUBLE_EQ(letter.Frame().NextOriginPoint().GetX(), 220.0);

    // Brought back, the frame's handle stands at the letter's height, so a nudge scales by the nudge alone.
    letter.document.Redo();
    EXPECT_DOUBLE_EQ(letter.Frame().ReferenceHeight(), 508.0);
    EXPECT_DOUBLE_EQ(letter.Frame().HeightHandle().GetY(), 508.0);
}

TEST(NextOrigin, AHeightHandleDraggedToOrBelowTheBaselineChangesNothing)
{
    // The handle starts at 254, so these offsets put it at 0, on the baseline, and at -100, below
    // it. A factor of 0 or less would flatten or flip the letter, so ApplyHeightScale leaves the
    // letter alone and puts the handle back at 254.
    for (const double offset : {-254.0, -354.0}) {
        SCOPED_TRACE(offset);
        LetterDocument letter;
        const CRect2D before = BoundsOf(letter.Letter());
        letter.Frame().AddPointAt(&letter.Frame().HeightHandle(), 0, offset);
        letter.Frame().ApplyHeightScale(letter.document);
        EXPECT_EQ(BoundsOf(letter.Letter()), before);
        EXPECT_DOUBLE_EQ(letter.Frame().ReferenceHeight(), 254.0);
        EXPECT_DOUBLE_EQ(letter.Frame().NextOriginPoint().GetX(), 220.0);
        EXPECT_TRUE(letter.Frame().Placement().IsIdentity());
        EXPECT_DOUBLE_EQ(letter.Frame().HeightHandle().GetY(), 254.0);
    }
}

TEST(NextOrigin, RebuildingFromTheInterpreterReplacesTheFirstDesignsObjectsPlacedAsOneUndoStep)
{
    LetterDocument letter;
    CAffineTransformation placement;
    placement.Translate(500, 0);
    letter.Frame().SetPlacement(placement);
    letter.Frame().SetInterpreter(LetterInterpreter(u'L'));
    // Counted after the placement and the interpreter are set, so only what Regenerate adds is
    // measured. No undo action is opened here, because Regenerate records its own step.
    const int steps = letter.document.GetUndoCount();
    letter.Frame().Regenerate(letter.document);

    CDesign& design = *letter.document.GetDesign(0);
    ASSERT_GE(design.GetChildCount(), 1);
    EXPECT_NE(design.GetChild(0)->ObjectType(), ObjectTypeCode::kWalk);
    for (int i = 0; i < design.GetChildCount(); ++i) {
        EXPECT_GT(design.GetChild(i)->GetStitchCount(), 0);
        // The placement shifts the new objects 500 across, and the limit of 480 leaves 20 units to
        // spare. Objects left unplaced near the origin would fall far short of it.
        EXPECT_GE(BoundsOf(*design.GetChild(i)).left, 480.0);
    }
    EXPECT_EQ(letter.document.GetUndoCount(), steps + 1);
    letter.document.Undo();
    EXPECT_EQ(letter.Letter().ObjectType(), ObjectTypeCode::kWalk);
    EXPECT_NE(letter.Frame().Interpreter(), nullptr);
}

TEST(NextOrigin, TheInterpreterIsEditedOnlyInItsInputModeWithNothingSelected)
{
    LetterDocument letter;
    letter.Frame().SetInterpreter(LetterInterpreter(u'L'));
    std::vector<DigitizePoint*> none;
    // Outside the mode nothing reaches the interpreter, and the letter stays.
    EXPECT_EQ(letter.Frame().DeleteSelectedPoints(&letter.document, none), 0);
    EXPECT_EQ(letter.Letter().ObjectType(), ObjectTypeCode::kWalk);
    // The input mode is now the right one, but the letter is selected, and that is enough for the
    // call to return 0 again.
    letter.document.SetInputMode(COru4DocInterface::kInterpreterShapeInput);
    letter.document.Selection().push_back(&letter.Letter());
    EXPECT_EQ(letter.Frame().DeleteSelectedPoints(&letter.document, none), 0);
}

TEST(NextOrigin, ConvertObjectToWireframeHandsTheFramesObjectsToTheCurrentDesign)
{
    LetterDocument letter;
    letter.Frame().Objects().push_back(Walk({{0, 0}, {50, 50}}));
    letter.Frame().Objects().push_back(Walk({{60, 0}, {90, 50}}));
    letter.Frame().SetInterpreter(LetterInterpreter(u'L'));
    // The two objects take the place of the design's walk, so the count is 2 and not 3. The frame
    // gives up its objects and its interpreter, and a second call returns false. That call adds no
    // undo step, since the one Undo after it still reverses the conversion.
    ASSERT_TRUE(letter.document.ConvertFrameObjectsToWireframe());
    EXPECT_EQ(letter.document.GetDesign(0)->GetChildCount(), 2);
    EXPECT_TRUE(letter.Frame().Objects().empty());
    EXPECT_EQ(letter.Frame().Interpreter(), nullptr);
    EXPECT_FALSE(letter.document.ConvertFrameObjectsToWireframe());
    letter.document.Undo();
    EXPECT_EQ(letter.document.GetDesign(0)->GetChildCount(), 1);
    EXPECT_EQ(letter.Frame().Objects().size(), 2u);
    EXPECT_NE(letter.Frame().Interpreter(), nullptr);
}

/// The frame's bytes with the schema of its class record replaced.
std::vector<std::uint8_t> WithSchema(std::vector<std::uint8_t> bytes, std::uint16_t schema)
{
    const char* name = "CNextOrigin";
    const auto at = std::search(bytes.begin(), bytes.end(), name, name + std::strlen(name));
    EXPECT_NE(at, bytes.end());
    // The class record is the new-class tag, the schema, the name's length and the name.
    const auto schemaAt = at - 4;
    // The name's length fills the two bytes before the name and the schema the two before those,
    // hence the 4. The low byte goes first: schema 2 becomes 02 00.
    schemaAt[0] = static_cast<std::uint8_t>(schema & 0xFF);
    schemaAt[1] = static_cast<std::uint8_t>(schema >> 8);
    return bytes;
}

TEST(NextOrigin, ItsArchiveKeepsWhatEachSchemaHolds)
{
    RegisterDesignCoreClasses();
    CAffineTransformation placement;
    placement.Scale(1.5, 1.5);
    // The height of 381 is 254 scaled by 1.5, in step with the placement. It differs from the 254
    // that older schemas fall back to, so the cases can tell a height that was read from one that
    // was not.
    CNextOrigin frame(300.0, placement, 381.0);
    frame.Objects().push_back(Walk({{0, 0}, {50, 50}}));
    frame.SetInterpreter(LetterInterpreter(u'L'));
    // 400 differs from the height of 381, so a copy that took the handle from the archive would be
    // noticed.
    frame.HeightHandle().SetPoint(CPoint2D(0, 400));
    const auto current = Store([&](CArchive& ar) { ar.WriteObject(&frame); });

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::size_t objects;
        double height;
    };
    // Storing for version 5 gives schema 1, without objects or height. For schema 2 the current
    // bytes are only relabelled, and the reader then passes over the height and takes 254.
    const auto sixthVersion = Store([&](CArchive& ar) { ar.WriteObject(&frame); }, 5);
    for (const Case& c : {Case{"schema 3", current, 1, 381.0}, Case{"schema 2", WithSchema(current, 2), 1, 254.0},
             Case{"schema 1", sixthVersion, 0, 254.0}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CNextOrigin> copy;
        Load(c.bytes, [&](CArchive& ar) { copy.reset(ar.ReadObjectOf<CNextOrigin>()); });
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Objects().size(), c.objects);
        EXPECT_DOUBLE_EQ(copy->ReferenceHeight(), c.height);
        EXPECT_DOUBLE_EQ(copy->NextOriginPoint().GetX(), 300.0);
        EXPECT_DOUBLE_EQ(copy->Placement().GetScaleX(), 1.5);
        ASSERT_NE(copy->Interpreter(), nullptr);
        EXPECT_TRUE(copy->Interpreter()->IsFontType());
        // The height handle is not kept: it stands at the height read.
        EXPECT_EQ(copy->HeightHandle().GetPoint(), CPoint2D(0, c.height));
    }
}

TEST(NextOrigin, ItsArchiveRefusesUnknownSchemasAndTheOldestVersions)
{
    RegisterDesignCoreClasses();
    CNextOrigin frame;
    const auto bytes = Store([&](CArchive& ar) { ar.WriteObject(&frame); });
    // Readable schemas run from 1 to 3, so 0 and 4 are the nearest on either side.
    for (std::uint16_t schema : {std::uint16_t{0}, std::uint16_t{4}}) {
        SCOPED_TRACE(schema);
        try {
            Load(WithSchema(bytes, schema), [](CArchive& ar) { delete ar.ReadObjectOf<CNextOrigin>(); });
            ADD_FAILURE() << "loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
        }
    }
    // Version 5 is the first that can store a frame, so 0 to 4 must throw while writing. The cause
    // is badIndex here, not the badSchema of a refused read.
    for (int version = 0; version < 5; ++version) {
        SCOPED_TRACE(version);
        try {
            Store([&](CArchive& ar) { ar.WriteObject(&frame); }, version);
            ADD_FAILURE() << "stored";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
        }
    }
}

} // namespace
} // namespace corvantia::testing
