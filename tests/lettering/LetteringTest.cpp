/*
 * Checks letterings from text to sewn stitches: layout on the baseline kinds, stitch order,
 * editing, transforms, storing and reading, property exchange and alphabet conversion. Most tests
 * give a CLettering its alphabet, sizes and text, often under a layout lock, call
 * GenerateStitches, and compare letters or stitches with worked-out geometry or with a second
 * lettering. After the lock is released a changed setting must show in the letters, while stitches
 * are read after a further GenerateStitches. Tests of the oldest alphabet form share one global
 * map, which they clear before filling it and again at the end. The TrueType tests need the font
 * they name to be available.
 */
#include "lettering/LetteringFixture.h"

#include "lettering/AlpFixture.h"
#include "lettering/alphabets/AlphabetConvert.h"
#include "lettering/alphabets/AlphabetOFA.h"
#include "lettering/object/LetteringProperties.h"
#include "properties/store/PropManagerBase.h"

#include "archive/xml/XmlReadArchive.h"
#include "archive/xml/XmlStoreArchive.h"
#include "geometry/points/VectorMath.h"
#include "lettering/object/LetterBounds.h"
#include "objects/core/OutlineRects.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <optional>

namespace corvantia::testing {
namespace {

using Letterings = LetteringFixture;

// A failed measurement is reported and the rectangle returned all the same, because an ASSERT
// cannot be used in a function that returns a value.
CRect2D BoundsOf(COutlines& object)
{
    CRect2D rect;
    EXPECT_TRUE(object.GetBoundingRect(rect, 0));
    return rect;
}

int CountFunctions(const StitchArray& stitches, int function)
{
    int count = 0;
    for (const CExpandedPoint& stitch : stitches)
        count += stitch.GetFunctionCode() == function ? 1 : 0;
    return count;
}

TEST_F(Letterings, ControlCharactersStayInTheTextButMakeNoLetters)
{
    // The escape ends after four hex digits, so the text is A, B, ^, U+00AB and C: five
    // characters, three of them drawn, with C at index 4. The ^ changes the colour and U+00AB is
    // the left kern.
    const auto lettering = MakeLettering(u"AB^\u00ABC");
    EXPECT_EQ(lettering->GetText(), u"AB^\u00ABC");
    EXPECT_EQ(lettering->CountLetters(false), 5);
    EXPECT_EQ(lettering->CountLetters(true), 3);
    EXPECT_EQ(lettering->GetLetterCount(), 3);
    EXPECT_EQ(lettering->ObjectType(), 0x10000100);

    const auto plain = MakeLettering(u"ABC");
    // One kern step is a fraction of the letter height, so the expected shift is worked out from
    // the height in force instead of being a fixed length.
    const double kern = CLettering::kKernStep * lettering->Params().Height;
    // The distance from A to C is compared with that in plain ABC, where C has index 2. The two
    // may differ by the kern step alone, so this also shows that ^ takes up no room on the line.
    EXPECT_NEAR(Letters(*lettering)[4]->GetBasePoint().x - Letters(*lettering)[0]->GetBasePoint().x,
        Letters(*plain)[2]->GetBasePoint().x - Letters(*plain)[0]->GetBasePoint().x - kern, 1e-6)
        << "the left kern moves C one step towards B";
    EXPECT_EQ(CountFunctions(lettering->Stitches(), ExpandedFunction::ColorChange), 1);
    // Colour steps count from 0, so the one change before C puts it in step 1.
    EXPECT_EQ(Letters(*lettering)[4]->GetColorStep(), 1);
    Render(*lettering, "lettering-controls.png");
}

// The bars edit the style's lettering values: once the style has them, a new lettering is made with them, and the
// project's own lettering fields, which the classic page edits, are kept in step with them both ways.
TEST(NewLettering, TakesTheStylesLetteringValuesOnceTheStyleHasThem)
{
    // A defaults object of its own keeps the heights set here out of the one the fixture shares
    // among its tests.
    CPrjDefaults defaults;
    defaults.LetteringParams.Height = 254.0;
    EXPECT_DOUBLE_EQ(CLettering(&defaults).Params().Height, 254.0) << "a style without lettering values";

    // From here on the style has lettering values, and its 381 wins over the 254 in the project's
    // own fields.
    defaults.DefaultStyle.GetLetteringParams()->LetteringParams.Height = 381.0;
    EXPECT_DOUBLE_EQ(CLettering(&defaults).Params().Height, 381.0);

    // The argument gives the direction: false carries the style's 381 into the project's fields,
    // true carries the project's 500 back into the style, where the next new lettering picks it
    // up.
    defaults.SyncLettering(false);
    EXPECT_DOUBLE_EQ(defaults.LetteringParams.Height, 381.0);
    defaults.LetteringParams.Height = 500.0;
    defaults.SyncLettering(true);
    EXPECT_DOUBLE_EQ(CLettering(&defaults).Params().Height, 500.0);
}

TEST_F(Letterings, LettersStandOnTheBaselineAtTheLetterHeight)
{
    // The objects measure themselves in whole units.
    constexpr double kWhole = 1.0;
    // A new lettering is centred by default, which is why the left and right edges must lie
    // equally far from x = 0.
    const auto lettering = MakeLettering(u"HE");
    // Like every design object's, the bounds have y upward: the top is the larger y.
    const CRect2D rect = BoundsOf(*lettering);
    EXPECT_NEAR(rect.bottom, 0.0, kWhole);
    EXPECT_NEAR(rect.top, lettering->Params().Height, kWhole);
    EXPECT_NEAR((rect.left + rect.right) / 2.0, 0.0, kWhole) << "centred on the origin";
    // The box of H alone must end short of the whole lettering's right edge, since E stands after
    // it.
    const CRect2D letter = BoundsOf(*Letters(*lettering)[0]);
    EXPECT_GT(letter.top, letter.bottom);
    EXPECT_LT(letter.right, rect.right);

    // No layout or stitch call follows these two setters: outside a layout lock, the bounds must
    // already answer to the new height and justification.
    lettering->SetHeight(100.0);
    EXPECT_NEAR(BoundsOf(*lettering).top, 100.0, kWhole);
    lettering->SetJustification(Justification::Left);
    EXPECT_NEAR(BoundsOf(*lettering).left, 0.0, kWhole);
}

TEST_F(Letterings, EveryBaselineKindLaysOutAndStitches)
{
    // The number selects the baseline and appears in the failure trace; the name is that of the
    // picture drawn for it.
    struct Case {
        int kind;
        const char* picture;
    };
    for (const Case& c :
        {Case{BaselineKind::Straight, "lettering-straight.png"}, Case{BaselineKind::Vertical, "lettering-vertical.png"},
            Case{BaselineKind::Arc, "lettering-arc.png"}, Case{BaselineKind::Custom, "lettering-custom.png"},
            Case{BaselineKind::Perspective, "lettering-perspective.png"},
            Case{BaselineKind::Distortion, "lettering-distortion.png"}}) {
        SCOPED_TRACE(c.kind);
        auto lettering = std::make_unique<CLettering>(&defaults);
        lettering->LockLayout(true);
        lettering->SetAlphabet(FixtureAlphabet(), false);
        lettering->SetHeight(120.0);
        lettering->SetBaselineType(c.kind);
        // The radius and the three curve points are given to all six kinds, so that one setup
        // serves the whole table. The custom curve rises from the left to (0, 100) and falls again
        // to the right.
        lettering->SetBaselineRadius(300.0);
        lettering->BaseLine().Custom().SetPoints({{-350, -100}, {0, 100}, {350, -100}});
        lettering->SetText(u"ABCDE\nHEAD");
        lettering->LockLayout(false);
        lettering->GenerateStitches(0);
        // The line break has an entry among the letters but no outlines, so it is passed over; a
        // drawn letter must have stitches in each of its objects.
        for (const CLetter* letter : Letters(*lettering))
            if (letter->HasOutlines()) {
                SCOPED_TRACE(static_cast<char>(letter->GetChar()));
                for (const auto& object : letter->GetObjects())
                    EXPECT_FALSE(object->Stitches().empty());
            }
        EXPECT_GT(lettering->Stitches().size(), 50u);
        Render(*lettering, c.picture);

        // Index 4 is E, the last letter of the first line, so comparing it with A spans the full
        // width of that line.
        const auto letters = Letters(*lettering);
        const CPoint2D a = letters[0]->GetReferencePoint();
        const CPoint2D b = letters[1]->GetReferencePoint();
        switch (c.kind) {
        // The letters are 120 high, so B has to stand more than 100 below A, at the same x.
        case BaselineKind::Vertical:
            EXPECT_LT(b.y, a.y - 100.0) << "one letter below the other";
            EXPECT_NEAR(a.x, b.x, 1e-6);
            break;
        case BaselineKind::Arc:
        // Rotation grows counter-clockwise. On a curve that rises and then falls, A tilts upwards
        // and E downwards, so A has the larger angle.
        case BaselineKind::Custom:
            EXPECT_GT(letters[0]->GetRotation(), letters[4]->GetRotation()) << "letters turn along the curve";
            break;
        case BaselineKind::Perspective:
            EXPECT_GT(letters[0]->GetHeight(), letters[4]->GetHeight());
            break;
        // Straight and distortion baselines share this check: the reference points of both kinds
        // lie level and run from left to right.
        default:
            EXPECT_NEAR(a.y, b.y, 1e-6);
            EXPECT_LT(a.x, b.x);
        }
    }
}

TEST_F(Letterings, ArcLettersStandOnTheCircle)
{
    for (int counterClockwise : {0, 1}) {
        SCOPED_TRACE(counterClockwise);
        auto lettering = MakeLettering(u"ABCDE", BaselineKind::Arc);
        // Radius and direction are changed after the first layout, so the letters read below must
        // already have been laid out anew on the 400 circle.
        lettering->SetBaselineRadius(400.0);
        lettering->SetBaselineDirection(counterClockwise);
        const CPoint2D centre = lettering->BaseLine().GetArcCentre();
        for (const CLetter* letter : Letters(*lettering)) {
            // The point tested is the middle of the letter's box at letter height 0, carried into
            // design space. A letter is straight, so it touches the circle there while the ends of
            // its foot may stand off it.
            const CPoint2D middle = letter->LetterToDesign({letter->GetLetterBox().Centre().x, 0.0});
            EXPECT_NEAR(middle.Distance(centre), 400.0, 1e-6);
        }
    }
}

TEST_F(Letterings, StitchOrderFollowsTheOrderSettings)
{
    struct Case {
        int horizontal;
        int vertical;
        std::u16string text;
        std::u16string order;
    };
    // Centre out sews ABCDE as C, then D and E to the right, then B and A to the left. A line
    // break belongs to the line it ends: bottom to top gives CD first and then AB with its break.
    // Every other line turns back on itself, so CD is sewn as DC after AB.
    for (const Case& c : {Case{LetterOrder::LeftToRight, LetterOrder::TopToBottom, u"ABC", u"ABC"},
             Case{LetterOrder::RightToLeft, LetterOrder::TopToBottom, u"ABC", u"CBA"},
             Case{LetterOrder::CentreOut, LetterOrder::TopToBottom, u"ABCDE", u"CDEBA"},
             Case{LetterOrder::LeftToRight, LetterOrder::BottomToTop, u"AB\nCD", u"CDAB\n"},
             Case{LetterOrder::LeftToRight, LetterOrder::EveryOtherLine, u"AB\nCD", u"AB\nDC"}}) {
        const auto lettering = MakeLettering(c.text);
        lettering->SetHorizontalStitchOrder(c.horizontal);
        lettering->SetVerticalStitchOrder(c.vertical);
        EXPECT_EQ(Codes(Letters(*lettering, true)), c.order);
    }
    // The first part reads the order from the letter list; this one checks that the stitches
    // follow it. Sewn from right to left, ABC ends with A, so the lettering's last stitch must be
    // the last stitch of A's last object.
    const auto lettering = MakeLettering(u"ABC");
    lettering->SetHorizontalStitchOrder(LetterOrder::RightToLeft);
    lettering->GenerateStitches(0);
    const std::vector<CLetter*> letters = Letters(*lettering);
    const CPoint2D last = lettering->Stitches().back().GetPoint2D();
    EXPECT_EQ(last, letters[0]->GetObjects().back()->Stitches().back().GetPoint2D()) << "A is sewn last";
    EXPECT_EQ(lettering->GetLastChild(), lettering.get()) << "what follows ties to the lettering's own stitches";
}

TEST_F(Letterings, TrimsAndTiesStandWhereTheThreadIsCut)
{
    const auto close = MakeLettering(u"CD");
    EXPECT_EQ(CountFunctions(close->Stitches(), ExpandedFunction::Trim), 0) << "C runs into D";
    // The escape is four digits long, so the text is A, U+00A4, B. The mark in the middle asks for
    // a cut and must give exactly one trim.
    const auto cut = MakeLettering(u"A\u00A4B");
    EXPECT_EQ(CountFunctions(cut->Stitches(), ExpandedFunction::Trim), 1);
    const auto far = MakeLettering(u"A B");
    // The word space counts once the default is switched off, and the stitches have to be
    // generated again before a trim can appear in them.
    far->SetWordSpace(400.0);
    far->SetUseDefaultWordSpace(false);
    far->GenerateStitches(0);
    EXPECT_EQ(CountFunctions(far->Stitches(), ExpandedFunction::Trim), 1) << "a long way between letters is cut";
}

TEST_F(Letterings, TextEditsRebuildOnlyTheirLetters)
{
    // The pair \r\n is kept as one line break, so the letters are A, B, break, C, D and D has
    // index 4. GetText(true) writes the break out as two characters again.
    const auto lettering = MakeLettering(u"AB\r\nCD");
    EXPECT_EQ(lettering->GetText(), u"AB\nCD");
    EXPECT_EQ(lettering->GetText(true), u"AB\r\nCD");
    CLetter* d = Letters(*lettering)[4];
    lettering->InsertText(1, u"E");
    EXPECT_EQ(lettering->GetText(), u"AEB\nCD");
    // The same pointer is expected, one place further on: an insertion must not replace letters
    // outside it, or whatever was set on them would be lost.
    EXPECT_EQ(Letters(*lettering)[5], d) << "letters after the insertion stay";
    // With true, positions count a line break as two characters. From index 2 of AEB, break, CD,
    // the three characters are B and both halves of the break, which leaves AECD. Counted singly,
    // C would have gone as well.
    lettering->DeleteCharacters(2, 3, true);
    EXPECT_EQ(lettering->GetText(), u"AECD") << "B and the line break of two characters";
    // A negative start and a count of zero both leave the text as it is.
    lettering->DeleteCharacters(-1, 2, false);
    lettering->DeleteCharacters(0, 0, false);
    EXPECT_EQ(lettering->GetText(), u"AECD");
    // The space has no outlines either, but it is not reported as missing; Z is.
    lettering->SetText(u"AZ C");
    EXPECT_EQ(lettering->GetMissingCharacters(), u"Z");
}

TEST_F(Letterings, SelectionAndAlphabetsOfLetters)
{
    const auto lettering = MakeLettering(u"ABC");
    // The return value tells whether there was a selection to clear: false here, true at the end,
    // when B has been selected.
    EXPECT_FALSE(lettering->ClearLetterSelection());
    EXPECT_EQ(lettering->GetCommonAlphabet().AlphabetName, "Fixture");
    Letters(*lettering)[1]->SetSelected(true);
    EXPECT_EQ(lettering->CountSelectedLetters(), 1);
    EXPECT_EQ(lettering->GetSingleSelectedLetter(), Letters(*lettering)[1]);
    OutlineList objects;
    lettering->GetLetterObjects(objects);
    EXPECT_EQ(objects.size(), 1u) << "only B's walk";

    // No alphabet of this name was written to the fixture's folder, so letters that take it lose
    // their outlines.
    CAlphabetIdentifier missing;
    missing.AlphabetName = "Nowhere";
    missing.AlphabetType = CAlphabetMap::ofaType;
    // The true limits the change to selected letters. A keeps its outlines, and B alone is then
    // listed as missing.
    lettering->SetAlphabet(missing, true);
    EXPECT_FALSE(Letters(*lettering)[1]->HasOutlines()) << "the selected letter took the alphabet";
    EXPECT_TRUE(Letters(*lettering)[0]->HasOutlines());
    EXPECT_EQ(lettering->GetMissingCharacters(), u"B");
    EXPECT_TRUE(lettering->ClearLetterSelection());
    EXPECT_TRUE(lettering->GetCommonAlphabet().AlphabetName.empty()) << "the letters differ";
}

TEST_F(Letterings, AMovedLetteringStaysWhereItWentWhenLaidOutAgain)
{
    const auto lettering = MakeLettering(u"ABC");
    // A quarter turn followed by a shift of 500 takes a point (x, 0) to (500, x). The text is
    // centred, so C starts to the right of the origin and ends up above it.
    CAffineTransformation turn;
    turn.Rotate(std::numbers::pi / 2.0);
    turn.Translate(500.0, 0.0);
    lettering->Transform(turn, 0);
    const CPoint2D moved = Letters(*lettering)[2]->GetReferencePoint();
    // This sets the letters out afresh from the lettering's values. Were the turn and the shift
    // held in the letters alone, C would drop back onto the original line here.
    lettering->KernAndConnectLetters();
    const CPoint2D again = Letters(*lettering)[2]->GetReferencePoint();
    EXPECT_NEAR(moved.x, again.x, 1e-6);
    EXPECT_NEAR(moved.y, again.y, 1e-6);
    EXPECT_GT(moved.x, 0.0);
    EXPECT_GT(moved.y, 0.0) << "C turned up above the origin";
}

TEST_F(Letterings, HandEditedStitchesMoveTurnAndMirrorOnceWithTheLettering)
{
    const auto lettering = MakeLettering(u"AB");
    lettering->SetArchiveContext(1);
    // Stitch 4 stands for the rest. GenerateStitches is not called again, so the stitch itself has
    // to be carried along by the transforms.
    const CPoint2D before = lettering->Stitches()[4].GetPoint2D();
    // Being static, the point can be used by the lambda below without a capture, and its address
    // stays valid.
    static const CPoint2D origin(0.0, 0.0);
    struct Case {
        const char* name;
        std::function<void(CLettering&)> change;
        CPoint2D expected;
    };
    // The changes add up on one lettering, while the expected points are all worked out from the
    // first position. A stitch at (3, 5) goes to (13, 25), then to (-13, -25) by the half turn,
    // then to (13, -25) by the mirror. A change applied twice shows at once: the move would give
    // (23, 45), and a second turn or mirror would undo the first.
    const Case cases[] = {
        {"moved", [](CLettering& l) { l.Move(10.0, 20.0); }, before + CPoint2D(10.0, 20.0)},
        {"turned", [](CLettering& l) { l.Rotate(std::numbers::pi, &origin); },
            CPoint2D(-before.x - 10.0, -before.y - 20.0)},
        {"mirrored", [](CLettering& l) { l.MirrorAt(0.0); }, CPoint2D(before.x + 10.0, -before.y - 20.0)},
    };
    for (const Case& each : cases) {
        each.change(*lettering);
        const CPoint2D at = lettering->Stitches()[4].GetPoint2D();
        EXPECT_NEAR(at.x, each.expected.x, 1e-6) << each.name;
        EXPECT_NEAR(at.y, each.expected.y, 1e-6) << each.name;
    }
}

TEST_F(Letterings, ALetterSaveHoldsTheLetterInItsOwnSpace)
{
    const auto lettering = MakeLettering(u"HA");
    // A is the second letter and stands to the right of H in the design, yet its saved form must
    // start at x = 0 and have the size of the fixture alphabet, not that of the lettering.
    const std::unique_ptr<CLetterSave> a = Letters(*lettering)[1]->MakeLetterSave();
    const LetterBounds bounds = MeasureOutlines(a->GetObjects());
    EXPECT_NEAR(bounds.Rect().left, 0.0, 1e-6);
    EXPECT_NEAR(bounds.Rect().right, 60.0, 1e-6);
    // The capital height is found in bottom here, whereas BoundsOf gives the height of a lettering
    // in top.
    EXPECT_NEAR(bounds.Rect().bottom, kCapitalHeight, 1e-6);
}

TEST_F(Letterings, ALetteringComesBackFromBothArchives)
{
    auto lettering = MakeLettering(u"AB^C\nHE", BaselineKind::Arc);
    EXPECT_EQ(lettering->GetName(), "Lettering") << "a new lettering is named for its kind";
    // Height and position are changed after the first layout, so the copies have to carry more
    // than the values a new lettering starts with.
    lettering->SetHeight(150.0);
    lettering->Move(30.0, -20.0);
    lettering->GenerateStitches(0);
    const CRect2D rect = BoundsOf(*lettering);

    // The comparison reads lettering by reference, so that pointer has to own the original again
    // whenever this is called. The ASSERT inside leaves the lambda alone, not the whole test.
    const auto check = [&](COutlines* copy) {
        auto* read = dynamic_cast<CLettering*>(copy);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetText(), lettering->GetText());
        EXPECT_EQ(read->GetName(), "Lettering");
        EXPECT_EQ(read->Params().Height, 150.0);
        EXPECT_EQ(read->BaseLine().GetKind(), BaselineKind::Arc);
        EXPECT_EQ(read->Stitches().size(), lettering->Stitches().size());
        EXPECT_EQ(BoundsOf(*read), rect);
        // Stitches and positions could match although a layout value was lost. Laying the copy out
        // again brings that to light, since its first letter would then move.
        const CPoint2D before = Letters(*read)[0]->GetBasePoint();
        read->KernAndConnectLetters();
        EXPECT_NEAR(Letters(*read)[0]->GetBasePoint().Distance(before), 0.0, 1e-6) << "the copy lays out alike";
    };
    check(lettering->Clone().get());

    CMemFile memory;
    {
        // The XML archive is finalized before the archive below it is flushed, and both are gone
        // at the end of this block, so the bytes are complete when they are read.
        CArchive target(&memory, CArchive::store);
        CXmlStoreArchive xml(&target, false);
        std::vector<std::unique_ptr<COutlines>> list;
        // The serializer takes a list of owning pointers, so the original is moved in for the
        // writing. It is taken back from the list afterwards, because check still compares against
        // it.
        list.push_back(std::move(lettering));
        SerializeNamedObjectList(xml, "Objects", list);
        xml.Finalize();
        target.Flush();
        lettering.reset(static_cast<CLettering*>(list.front().release()));
    }
    // This refers to the bytes held by memory, which therefore has to outlive the reading below.
    const std::vector<std::uint8_t>& bytes = memory.Bytes();
    CXmlReadArchive xml(bytes.data(), bytes.size(), XmlEncodingHint::Utf8);
    std::vector<std::unique_ptr<COutlines>> read;
    SerializeNamedObjectList(xml, "Objects", read);
    ASSERT_EQ(read.size(), 1u);
    check(read.front().get());
}

TEST_F(Letterings, AKeyedRecordKeepsHandEditedStitchesAndOneWrittenBeforeThemStillReads)
{
    const auto lettering = MakeLettering(u"AB");
    lettering->SetArchiveContext(1);
    // A shift of 40 that generating would not produce marks stitch 4 as edited, so its position
    // tells whether stitches were read back or sewn anew.
    lettering->Stitches()[4].SetPoint2D(lettering->Stitches()[4].GetPoint2D() + CPoint2D(0.0, 40.0));
    const CPoint2D edited = lettering->Stitches()[4].GetPoint2D();
    // Writes whatever the caller supplies inside an object named Kept and reads the same object
    // into an empty lettering. Both kinds of record thus go through the same reading code.
    const auto readBack = [](const std::function<void(CXArchive&)>& write) {
        CMemFile memory;
        {
            CArchive target(&memory, CArchive::store);
            CXmlStoreArchive xml(&target, false);
            xml.ObjectBegin("Kept");
            write(xml);
            xml.ObjectEnd();
            xml.Finalize();
            target.Flush();
        }
        const std::vector<std::uint8_t>& bytes = memory.Bytes();
        CXmlReadArchive xml(bytes.data(), bytes.size(), XmlEncodingHint::Utf8);
        auto read = std::make_unique<CLettering>();
        EXPECT_TRUE(xml.ObjectBegin("Kept"));
        EXPECT_TRUE(read->Serialize(xml));
        return read;
    };

    const auto copy = readBack([&](CXArchive& xml) { lettering->Serialize(xml); });
    EXPECT_EQ(copy->Stitches()[4].GetPoint2D(), edited);

    // A record of the earlier layout holds no stitches: the lettering is sewn from its letters.
    const auto older = readBack([&](CXArchive& xml) {
        CMemFile file;
        {
            CArchive store(&file, CArchive::store);
            // Revision and schema must be set before Serialize, which writes to match them. The
            // finished bytes then go into the XML as one binary value named Record.
            store.SetLayoutRevision(CArchive::kRunPatternMeasuresRevision);
            store.SetObjectSchema(CLettering::CurrentSchema);
            lettering->Serialize(store);
            store.Flush();
        }
        std::vector<std::uint8_t> record = file.Detach();
        xml.ValueBin("Record", record);
    });
    EXPECT_EQ(older->GetText(), lettering->GetText());
    // The count agrees because the same letters are sewn again, while stitch 4 is back where
    // generating puts it: the edit was not in the record.
    EXPECT_EQ(older->Stitches().size(), lettering->Stitches().size());
    EXPECT_NE(older->Stitches()[4].GetPoint2D(), edited);
}

TEST_F(Letterings, ADamagedRecordIsRefused)
{
    const auto lettering = MakeLettering(u"AB");
    CMemFile file;
    {
        CArchive store(&file, CArchive::store);
        store.WriteObject(lettering.get());
        store.Close();
    }
    std::vector<std::uint8_t> bytes = file.Detach();
    // One cut loses half the record, the other its last three bytes, so damage near the very end
    // has to be noticed too.
    for (std::size_t cut : {bytes.size() / 2, bytes.size() - 3}) {
        SCOPED_TRACE(cut);
        CMemFile damaged(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
        CArchive load(&damaged, CArchive::load);
        // The pointer takes over the object should reading succeed after all, so a failing test
        // does not leak it.
        EXPECT_ANY_THROW(std::unique_ptr<CObject>(load.ReadOwnedObject(&COutlines::classRecord)));
    }
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST_F(Letterings, LettersOfTheOldestFormComeFromTheAlpMap)
{
    using R = AlpRecord;
    AlpFixture alphabet;
    // Taken as steps from the point before, the first letter runs from (0, 0) up to (300, 1000)
    // and down to (600, 0), then after the function record from (480, 400) to (120, 400): the legs
    // and bar of an A. The second draws a B from (0, 1000) by way of (500, 750), (0, 500) and
    // (500, 250) back to its foot.
    alphabet.letters = {
        {R::Move(1, 0, 0), R::Move(1, 300, 1000), R::Move(1, 300, -1000), R::Function(9, 0), R::Move(1, -120, 400),
            R::Move(1, -360, 0)},
        {R::Move(1, 0, 0), R::Move(1, 0, 1000), R::Move(1, 500, -250), R::Move(1, -500, -250), R::Move(1, 500, -250),
            R::Move(1, -500, -250)},
    };
    const std::vector<std::uint8_t> image = alphabet.Bytes();
    const AlpMemoryFile file{"A1.alp", image.data(), image.size()};
    // The map is global. It is emptied first so that nothing left by another test is found, and
    // emptied again at the end for the tests that follow.
    ClearAlpAlphabetMap();
    FillAlpAlphabetMap(nullptr, {&file, 1});

    auto lettering = std::make_unique<CLettering>(&defaults);
    CAlphabetIdentifier block;
    block.AlphabetType = CAlphabetMap::oldestType;
    lettering->SetAlphabet(block, false);
    lettering->SetText(u"ABC");
    lettering->GenerateStitches(0);
    const auto letters = Letters(*lettering);
    EXPECT_TRUE(letters[0]->HasOutlines());
    EXPECT_TRUE(letters[1]->HasOutlines());
    // The alphabet holds two letters, A and B, so C is the first character without one.
    EXPECT_EQ(lettering->GetMissingCharacters(), u"C");
    EXPECT_NEAR(letters[0]->GetHeight(), lettering->Params().Height, 1e-6) << "A gives the alphabet's height";
    EXPECT_LT(letters[0]->GetBasePoint().x, letters[1]->GetBasePoint().x);
    EXPECT_GT(lettering->Stitches().size(), 8u);
    Render(*lettering, "lettering-alp.png");
    ClearAlpAlphabetMap();
}

// The characters of an alphabet of the oldest form are bytes of the Windows code page: the byte 0x80 is the euro
// sign, listed and sewn as U+20AC.
TEST_F(Letterings, OldestFormCharactersAreThoseOfTheWindowsCodePage)
{
    using R = AlpRecord;
    AlpFixture alphabet;
    // The single letter now stands at byte 0x80. GetCodes must list one entry, 0x20AC, and looking
    // up that code must find the letter.
    alphabet.firstCode = 0x80;
    alphabet.letters = {
        {R::Move(1, 0, 0), R::Move(1, 300, 1000), R::Move(1, 300, -1000), R::Move(1, -500, 400)},
    };
    const std::vector<std::uint8_t> image = alphabet.Bytes();
    const AlpMemoryFile file{"A1.alp", image.data(), image.size()};
    ClearAlpAlphabetMap();
    FillAlpAlphabetMap(nullptr, {&file, 1});

    CAlphabetIdentifier block;
    block.AlphabetType = CAlphabetMap::oldestType;
    CAlphabetOFA opened;
    ASSERT_TRUE(opened.Load(block.AlphabetName, CAlphabetMap::oldestType, true));
    EXPECT_EQ(opened.GetCodes(), std::vector<std::uint16_t>{0x20AC});
    ASSERT_NE(opened.GetLetter(0x20AC), nullptr);

    // The second half goes through a lettering, to show that text holding the Unicode character
    // reaches the same letter.
    auto lettering = std::make_unique<CLettering>(&defaults);
    lettering->SetAlphabet(block, false);
    lettering->SetText(u"\u20AC");
    lettering->GenerateStitches(0);
    EXPECT_TRUE(Letters(*lettering)[0]->HasOutlines());
    EXPECT_EQ(lettering->GetMissingCharacters(), u"");
    ClearAlpAlphabetMap();
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST_F(Letterings, EditedPropertiesReachTheLetteringAndLayItOutAgain)
{
    // This local hides the fixture's letter source of the same name; below, source means the
    // lettering whose values are collected.
    const auto source = MakeLettering(u"AB");
    source->SetHeight(150.0);
    source->SetJustification(Justification::Left);
    CPropManager store;
    // A new store starts out defining, so this call collects the values from the lettering.
    ApplyLetteringProperties(store, source.get(), &defaults);
    EXPECT_EQ(source->GetText(), u"AB") << "collecting values changes nothing";

    const auto target = MakeLettering(u"HE");
    // With defining off and the filter passing all keys, the same function works the other way and
    // writes the stored values, the text included, into the target.
    store.SetDefining(false);
    store.SetKeyFilterMode(kKeyFilterAll);
    ApplyLetteringProperties(store, target.get(), &defaults);
    EXPECT_EQ(target->GetText(), u"AB");
    EXPECT_EQ(target->Params().Height, 150.0);
    EXPECT_EQ(target->Params().Justification, Justification::Left);
    // The target was centred before, so its left edge at 0 shows that the new justification was
    // laid out and not merely stored.
    EXPECT_NEAR(BoundsOf(*target).left, 0.0, 1.0) << "laid out from the left again";
    EXPECT_NEAR(BoundsOf(*target).top, 150.0, 1.0);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST_F(Letterings, AMonogramSizesItsFirstMiddleAndLastLetters)
{
    const auto lettering = MakeLettering(u"ABC");
    // The three heights and the mode are set under one lock. Index 0 is the first letter, 1 the
    // middle and 2 the last, so ABC must come out 100, 300 and 150 high.
    lettering->LockLayout(true);
    lettering->SetMonogramHeight(0, 100.0);
    lettering->SetMonogramHeight(1, 300.0);
    lettering->SetMonogramHeight(2, 150.0);
    lettering->SetMonogramMode(true);
    lettering->LockLayout(false);
    const auto letters = Letters(*lettering);
    EXPECT_NEAR(letters[0]->GetHeight(), 100.0, 1e-6);
    EXPECT_NEAR(letters[1]->GetHeight(), 300.0, 1e-6);
    EXPECT_NEAR(letters[2]->GetHeight(), 150.0, 1e-6);
    // The monogram heights are not cleared, yet with the mode off the letters have to return to
    // the common height.
    lettering->SetMonogramMode(false);
    for (const CLetter* letter : Letters(*lettering))
        EXPECT_NEAR(letter->GetHeight(), lettering->Params().Height, 1e-6);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST_F(Letterings, TrueTypeLettersComeFromTheFontThroughTheInterpreter)
{
    auto lettering = std::make_unique<CLettering>(&defaults);
    CAlphabetIdentifier font;
    font.AlphabetName = "DejaVu Sans";
    font.AlphabetType = CAlphabetMap::trueTypeType;
    lettering->LockLayout(true);
    lettering->SetAlphabet(font, false);
    lettering->SetHeight(200.0);
    // A capital and a small letter: A is measured against the letter height, with 5 units of room
    // in 200, while b has to have outlines and stand to the right of it.
    lettering->SetText(u"Ab");
    lettering->LockLayout(false);
    lettering->GenerateStitches(0);
    const auto letters = Letters(*lettering);
    ASSERT_TRUE(letters[0]->HasOutlines());
    ASSERT_TRUE(letters[1]->HasOutlines());
    EXPECT_NEAR(letters[0]->GetHeight(), 200.0, 5.0) << "the capital takes the letter height";
    EXPECT_LT(letters[0]->GetBasePoint().x, letters[1]->GetBasePoint().x);
    EXPECT_GT(lettering->Stitches().size(), 50u);
    Render(*lettering, "lettering-truetype.png");
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST_F(Letterings, TheObjectAfterALetteringTiesOffTheLetteringsOwnStitches)
{
    const auto lettering = MakeLettering(u"AB");
    lettering->m_nLockFlags = LockFlag::TieOff | LockFlag::TieIn;
    auto walk = std::make_unique<CWalk>(&defaults);
    // The walk begins at x = 2000, far to the right of the two letters, so the thread has to jump
    // to reach it.
    for (const CPoint2D& p : {CPoint2D(2000, 0), CPoint2D(2300, 0)})
        walk->m_mainPoints.Append(p, PointKind::Corner);
    walk->m_nLockFlags = LockFlag::TieOff | LockFlag::TieIn | LockFlag::AutoTrim;
    // The wireframe is worked out from the two points before the stitches are generated, and the
    // ties are settled last.
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(0);
    // The walk is asked, but the ties checked are those of the object before it: the call has to
    // give the lettering stitches to end on.
    walk->UpdateTies(lettering.get(), 1);
    EXPECT_FALSE(lettering->TieOffStitches().empty()) << "the lettering ties off before the jump";
    StitchArray sewn;
    lettering->AppendStitches(sewn);
    // The sum shows that the lettering's own stitches and its tie-off are both appended, and each
    // of them once.
    EXPECT_EQ(sewn.size(), lettering->Stitches().size() + lettering->TieOffStitches().size());
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST_F(Letterings, AlphabetsConvertIntoNewFilesButNeverOverThemselves)
{
    using R = AlpRecord;
    AlpFixture oldest;
    // Three places are filled: A, an empty B and C. The empty one must be left out of the
    // converted alphabet, with C keeping its own code instead of moving up to B.
    oldest.letters = {{R::Move(1, 0, 0), R::Move(1, 300, 1000), R::Move(1, 300, -1000)}, {},
        {R::Move(1, 0, 0), R::Move(1, 0, 1000), R::Move(1, 400, 0)}};
    const std::vector<std::uint8_t> image = oldest.Bytes();
    const AlpMemoryFile file{"A1.alp", image.data(), image.size()};
    ClearAlpAlphabetMap();
    FillAlpAlphabetMap(nullptr, {&file, 1});

    CAlphabetIdentifier block;
    block.AlphabetType = CAlphabetMap::oldestType;
    ASSERT_TRUE(ConvertAlphabet(block, "Converted", *map));
    CAlphabetOFA converted(map.get());
    CAlphabetIdentifier made;
    made.AlphabetName = "Converted";
    made.AlphabetType = CAlphabetMap::ofaType;
    ASSERT_TRUE(converted.OpenByIdentifier(made, true));
    EXPECT_EQ(converted.GetCodes(), (std::vector<std::uint16_t>{'A', 'C'})) << "B has no stitches";
    // GetLetter also makes C the current letter, which the next line reads.
    ASSERT_TRUE(converted.GetLetter('C'));
    EXPECT_EQ(converted.GetCurrentLetter()->GetObjects().size(), 1u);
    ClearAlpAlphabetMap();

    ASSERT_TRUE(ConvertAlphabet(FixtureAlphabet(), "Copy", *map));
    EXPECT_TRUE(std::filesystem::exists(folder / "Copy.ofa"));
    // The size is noted before the refused conversions and compared after them, as a sign that the
    // source file was not written.
    const auto fixtureBytes = std::filesystem::file_size(folder / "Fixture.ofa");
    // The target differs from the source in case alone and must be refused, also where the file
    // system would keep the two names apart. A name of nothing but spaces is refused as well.
    EXPECT_FALSE(ConvertAlphabet(FixtureAlphabet(), "fixture", *map)) << "never over the source";
    EXPECT_FALSE(ConvertAlphabet(FixtureAlphabet(), "   ", *map));
    EXPECT_EQ(std::filesystem::file_size(folder / "Fixture.ofa"), fixtureBytes);

    CAlphabetIdentifier font;
    font.AlphabetName = "DejaVu Sans";
    font.AlphabetType = CAlphabetMap::trueTypeType;
    ASSERT_TRUE(ConvertAlphabet(font, "Sans", *map));
    // A converted font is listed under the mapped type, apart from the converted alphabets
    // Converted and Copy, which is why Sans stands alone here.
    EXPECT_EQ(map->GetAlphabets(CAlphabetMap::mappedType), std::vector<std::string>{"Sans"});
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

/// The index of the first stitch that differs from before, in kind or by any distance; none when all are alike.
std::optional<std::size_t> FirstMovedStitch(const StitchArray& now, const StitchArray& before)
{
    // Running to the longer length makes a missing or extra stitch count as a difference: with 5
    // and 7 stitches and the first 5 alike, the result is 5. The size tests come first in the
    // condition, so neither array is read past its end.
    for (std::size_t i = 0; i < std::max(now.size(), before.size()); ++i)
        if (i >= now.size() || i >= before.size() || now[i].GetFunctionCode() != before[i].GetFunctionCode()
            || now[i].GetPoint2D() != before[i].GetPoint2D())
            return i;
    return std::nullopt;
}

// Laying a lettering out again with nothing changed, as an Apply does, leaves every stitch exactly where it was,
// however often: no letter is moved by the round trip of its old placement and the new one.
TEST_F(Letterings, LayingOutAgainWithNothingChangedLeavesEveryStitchWhereItWas)
{
    CAlphabetIdentifier font;
    font.AlphabetName = "DejaVu Sans";
    font.AlphabetType = CAlphabetMap::trueTypeType;
    struct Case {
        CAlphabetIdentifier alphabet;
        const char16_t* text;
        int baseline;
    };
    for (const Case& c :
        {Case{font, u"Line two o", BaselineKind::Straight}, Case{font, u"Line two o", BaselineKind::Arc},
            Case{font, u"go\nox", BaselineKind::Perspective}, Case{font, u"Oo", BaselineKind::Distortion},
            Case{font, u"ao", BaselineKind::Vertical}, Case{FixtureAlphabet(), u"HEAD", BaselineKind::Arc}}) {
        SCOPED_TRACE(::testing::Message() << c.alphabet.AlphabetName << " " << c.baseline);
        auto lettering = std::make_unique<CLettering>(&defaults);
        lettering->LockLayout(true);
        lettering->SetAlphabet(c.alphabet, false);
        lettering->SetHeight(254.0);
        lettering->SetConnections(LetterConnection::ClosestPoint);
        lettering->SetBaselineType(c.baseline);
        lettering->SetBaselineRadius(600.0);
        lettering->SetText(c.text);
        lettering->LockLayout(false);
        // A place off the whole numbers gives rounding errors a chance to show when old and new
        // placements are combined.
        lettering->PlaceAt({-873.3, 412.9});
        lettering->GenerateStitches(1);
        // This is a copy, because the lettering's own array is filled anew in each round.
        const StitchArray first = lettering->Stitches();
        ASSERT_GT(first.size(), 20u);
        // Each round is compared with the first layout, not with the round before, so a small
        // drift that builds up is caught as well.
        for (int again = 0; again < 4; ++again) {
            lettering->KernAndConnectLetters();
            lettering->GenerateStitches(1);
            const std::optional<std::size_t> moved = FirstMovedStitch(lettering->Stitches(), first);
            // The message is put together when the expectation fails, which is when moved holds a
            // value, so reading it there is allowed.
            EXPECT_FALSE(moved) << "layout " << again << ": stitch " << *moved << " of " << first.size();
        }
    }
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

/// The least distance from a stitch of one letter to a stitch of the other.
double InkDistance(const CLetter& a, const CLetter& b)
{
    // Compares the needle points of both letters pair by pair, not the thread between them. If
    // either letter has no stitches the result stays infinite.
    double least = std::numeric_limits<double>::infinity();
    for (const auto& one : a.GetObjects())
        for (const auto& other : b.GetObjects())
            for (const CExpandedPoint& p : one->Stitches())
                for (const CExpandedPoint& q : other->Stitches())
                    least = std::min(least, p.GetPoint2D().Distance(q.GetPoint2D()));
    return least;
}

// With auto kerning the letters are set by their ink rather than their boxes: an o tucks under the arm of a T
// and a W against an A, keeping the white space between the strokes; letters with upright sides stand as
// before, and a space or a kern mark still counts.
TEST_F(Letterings, AutoKernSetsLettersByTheirInkWithTheWhiteSpaceBetween)
{
    CAlphabetIdentifier font;
    font.AlphabetName = "DejaVu Sans";
    font.AlphabetType = CAlphabetMap::trueTypeType;
    constexpr double kHeight = 200.0;
    struct Case {
        CAlphabetIdentifier alphabet;
        const char16_t* text;
        bool closesUp;
    };
    for (const Case& c : {Case{font, u"To", true}, Case{font, u"AW", true}, Case{FixtureAlphabet(), u"HH", false},
             Case{font, u"T o", false}}) {
        // Three units are copied for the trace: for a text of two letters the third is the
        // terminating zero, so a text here needs at least two characters.
        SCOPED_TRACE(::testing::Message() << c.alphabet.AlphabetName << " " << std::string(c.text, c.text + 3));
        auto lettering = std::make_unique<CLettering>(&defaults);
        lettering->LockLayout(true);
        lettering->SetAlphabet(c.alphabet, false);
        lettering->SetHeight(kHeight);
        lettering->SetText(c.text);
        lettering->LockLayout(false);
        lettering->GenerateStitches(1);
        const auto letters = Letters(*lettering);
        // These references are used again after later layouts, so laying out has to move the
        // letters and not replace them.
        CLetter& first = *letters.front();
        CLetter& second = *letters.back();
        const double boxed = second.GetBasePoint().x - first.GetBasePoint().x;

        // The switch is written straight into the parameters, which lays nothing out, so layout
        // and stitches are asked for explicitly.
        lettering->Params().AutoKern = 1;
        lettering->KernAndConnectLetters();
        lettering->GenerateStitches(1);
        const double kerned = second.GetBasePoint().x - first.GetBasePoint().x;
        // The space is a percentage of the letter height: a value of 10 would give 20 units at the
        // height of 200.
        const double white = kHeight * lettering->Params().AutoKernSpace / 100.0;
        if (c.closesUp) {
            EXPECT_LT(kerned, boxed - white / 2) << "the letters close up";
            // The strokes keep about the white space; a slanted stroke comes a little nearer than across.
            EXPECT_GT(InkDistance(first, second), white * 0.7);
        } else {
            EXPECT_NEAR(kerned, boxed, 1e-6);
        }
        Render(*lettering, std::string("lettering-autokern-") + (c.closesUp ? "close" : "same") + ".png");

        // Back off, the letters must return to the distance set by their boxes, so kerning must
        // not wear into the stored spacing.
        lettering->Params().AutoKern = 0;
        lettering->KernAndConnectLetters();
        EXPECT_NEAR(second.GetBasePoint().x - first.GetBasePoint().x, boxed, 1e-6) << "off again";
    }
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// The bold and italic switches of a font lettering make its letters from the bold and the italic face.
TEST_F(Letterings, FontLettersComeFromTheBoldAndItalicFacesTheAlphabetAsksFor)
{
    CAlphabetIdentifier font;
    font.AlphabetName = "DejaVu Sans";
    font.AlphabetType = CAlphabetMap::trueTypeType;
    auto lettering = std::make_unique<CLettering>(&defaults);
    lettering->LockLayout(true);
    lettering->SetAlphabet(font, false);
    lettering->SetHeight(200.0);
    lettering->SetText(u"Hl");
    lettering->LockLayout(false);
    lettering->GenerateStitches(1);
    // The letters are fetched anew at each call, so no pointer is held across a change of
    // alphabet.
    const auto width = [&](int letter) { return Letters(*lettering)[letter]->GetWidth(); };
    const double plainH = width(0);
    const double plainL = width(1);

    CAlphabetIdentifier bold = font;
    // The face is a flag bit within the type. It is set in unsigned arithmetic and cast back,
    // which leaves the bits that say TrueType as they are.
    bold.AlphabetType
        = static_cast<std::int32_t>(static_cast<std::uint32_t>(font.AlphabetType) | CAlphabetIdentifier::kBold);
    // No letter is selected, and in that case the change meant for the selection still reaches the
    // letters.
    lettering->SetAlphabet(bold, true);
    lettering->GenerateStitches(1);
    EXPECT_GT(width(0), plainH * 1.05) << "bold strokes are wider";
    Render(*lettering, "lettering-bold.png");

    // This starts from the plain font and not from bold, so the widths compare italic alone with
    // plain.
    CAlphabetIdentifier italic = font;
    italic.AlphabetType
        = static_cast<std::int32_t>(static_cast<std::uint32_t>(font.AlphabetType) | CAlphabetIdentifier::kItalic);
    lettering->SetAlphabet(italic, true);
    lettering->GenerateStitches(1);
    // The l is a single narrow stroke, so leaning widens its box by far more than half; on the
    // broad H the same slant would show much less.
    EXPECT_GT(width(1), plainL * 1.5) << "the upright stroke of the l leans";
    Render(*lettering, "lettering-italic.png");
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// Down a vertical line the letters keep the white space between them at the spacing the lettering page gives a
// vertical line, one letter height, and when the letters are made taller afterwards.
TEST_F(Letterings, VerticalLettersKeepTheWhiteSpaceBetweenThemWhenTheyGrow)
{
    constexpr double kHeight = 100.0;
    auto lettering = std::make_unique<CLettering>(&defaults);
    lettering->LockLayout(true);
    lettering->SetAlphabet(FixtureAlphabet(), false);
    lettering->SetHeight(kHeight);
    lettering->SetBaselineType(BaselineKind::Vertical);
    // The spacing is given once and not again when the height doubles, so the gap has to grow by
    // itself.
    lettering->SetHorizontalSpacing(kHeight);
    lettering->SetText(u"ABC");
    lettering->LockLayout(false);
    const double white = lettering->Params().AutoKernSpace / 100.0;
    // The first round repeats the height already set and checks the starting layout; the second
    // takes the letters to 200, where the gap must be twice as large.
    for (const double height : {kHeight, 2 * kHeight}) {
        SCOPED_TRACE(height);
        lettering->SetHeight(height);
        lettering->GenerateStitches(1);
        const auto letters = Letters(*lettering);
        for (std::size_t i = 0; i + 1 < letters.size(); ++i) {
            const CRect2D above = Normalized(BoundsOf(*letters[i]));
            const CRect2D below = Normalized(BoundsOf(*letters[i + 1]));
            // The gap runs from the lower edge of one letter to the upper edge of the next. If the
            // space were 10 percent, it would be 10 units at height 100 and 20 at height 200.
            EXPECT_NEAR(above.bottom - below.top, white * height, 1e-6) << "between letters " << i << " and " << i + 1;
        }
    }
    Render(*lettering, "lettering-vertical-grown.png");
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// A lettering scaled alike in both directions, as a resize that keeps its proportions does, takes the scale into
// its sizes: its letter height is the height it sews at, so that a height typed afterwards is the height sewn.
// The letters stay where the scale put them, turned or not, on a straight line or an arc.
TEST_F(Letterings, AScaledLetteringSewsAtTheLetterHeightItShows)
{
    constexpr double kScale = 2.0;
    for (const int baseline : {BaselineKind::Straight, BaselineKind::Arc, BaselineKind::Distortion}) {
        SCOPED_TRACE(baseline);
        auto lettering = MakeLettering(u"ABE", baseline);
        lettering->SetHeight(100.0);
        lettering->SetBaselineRadius(300.0);
        lettering->GenerateStitches(1);
        // The turn is there to show that the scale is found in a rotated transform too, where it
        // cannot be read off the x and y factors alone.
        CAffineTransformation scale;
        scale.Rotate(0.3);
        scale.Scale(kScale, kScale);
        scale.Translate(40.0, -25.0);
        // The expected places are taken before the lettering is transformed, since the reference
        // points change with it.
        std::vector<CPoint2D> expected;
        for (const CLetter* letter : Letters(*lettering))
            expected.push_back(scale.TransformCopy(letter->GetReferencePoint()));

        lettering->Transform(scale, 0);
        lettering->GenerateStitches(1);
        // 100 times 2 gives 200: the scale has passed into the height.
        EXPECT_NEAR(lettering->Params().Height, 100.0 * kScale, 1e-9);
        const auto letters = Letters(*lettering);
        for (std::size_t i = 0; i < letters.size(); ++i) {
            EXPECT_NEAR(letters[i]->GetReferencePoint().x, expected[i].x, 1e-6) << i;
            EXPECT_NEAR(letters[i]->GetReferencePoint().y, expected[i].y, 1e-6) << i;
            EXPECT_NEAR(letters[i]->GetHeight(), 100.0 * kScale, 1e-6) << i;
        }
        // Were the scale kept beside the height, 300 would mean 600 once sewn; the typed value
        // must now count as it stands.
        lettering->SetHeight(300.0);
        lettering->GenerateStitches(1);
        for (const CLetter* letter : Letters(*lettering))
            EXPECT_NEAR(letter->GetHeight(), 300.0, 1e-6) << "the height typed is the height sewn";
    }
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// A lettering stretched more one way than the other, as a drag of a corner does, takes the stretch of its height
// as its letter height; the letters stay exactly as the stretch drew them.
TEST_F(Letterings, AStretchedLetteringTakesTheStretchOfItsHeightAsItsLetterHeight)
{
    for (const int baseline : {BaselineKind::Straight, BaselineKind::Arc}) {
        SCOPED_TRACE(baseline);
        auto lettering = MakeLettering(u"ABE", baseline);
        lettering->SetHeight(100.0);
        lettering->SetBaselineRadius(300.0);
        lettering->GenerateStitches(1);
        CAffineTransformation stretch;
        // Across by 2 and up by 1.5: the letter height becomes 100 * 1.5 = 150, and a reference
        // point (x, y) has to land on (2x, 1.5y).
        stretch.Scale(2.0, 1.5);
        std::vector<CPoint2D> expected;
        for (const CLetter* letter : Letters(*lettering))
            expected.push_back(stretch.TransformCopy(letter->GetReferencePoint()));

        lettering->Transform(stretch, 0);
        lettering->GenerateStitches(1);
        EXPECT_NEAR(lettering->Params().Height, 150.0, 1e-9);
        // Heights follow the upward stretch alone, while the positions must show both factors, on
        // the arc as well as on the straight line.
        const auto letters = Letters(*lettering);
        for (std::size_t i = 0; i < letters.size(); ++i) {
            EXPECT_NEAR(letters[i]->GetHeight(), 150.0, 1e-6) << i;
            EXPECT_NEAR(letters[i]->GetReferencePoint().x, expected[i].x, 1e-6) << i;
            EXPECT_NEAR(letters[i]->GetReferencePoint().y, expected[i].y, 1e-6) << i;
        }
    }
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// Measures how much the placement lengthens a unit step along x. Subtracting the moved origin
// removes the shift, and the length removes any turn: a placement that doubles x and shifts it by
// 40 gives 42 - 40 = 2.
double PlacementAcross(const CLettering& lettering)
{
    const CAffineTransformation& placement = lettering.GetPlacement();
    return VectorLength(placement.TransformCopy({1.0, 0.0}) - placement.TransformCopy({0.0, 0.0}));
}

// Reads the width as the property store presents it. A new store collects, so the lettering is not
// meant to change, though the function it passes through can also write to it.
double ShownWidthPercent(CLettering& lettering, CPrjDefaults& defaults)
{
    CPropManager store;
    ApplyLetteringProperties(store, &lettering, &defaults);
    return store.GetDouble("lettering.letters.WidthPercent");
}

// After a stretch across, the width shown is the width sewn, on the bar and the lettering page alike; a width typed
// then is the width the letters sew at, and a saved lettering shows the same width when it is read again.
TEST_F(Letterings, AStretchedLetteringShowsAndTakesTheWidthItSews)
{
    // The widths of the letters as the design sews them.
    const auto SewnLetterWidths = [](const CLettering& lettering) {
        // A letter's own width leaves the placement out, so the two are multiplied to get the
        // width in the design.
        std::vector<double> widths;
        for (const CLetter* letter : Letters(lettering))
            widths.push_back(letter->GetWidth() * PlacementAcross(lettering));
        return widths;
    };
    auto lettering = MakeLettering(u"ABE");
    lettering->SetHeight(100.0);
    lettering->GenerateStitches(1);
    CAffineTransformation stretch;
    stretch.Scale(2.0, 1.5);
    lettering->Transform(stretch, 0);
    lettering->GenerateStitches(1);
    // The height takes the 1.5 and becomes 150. Measured against that, the stretch across is 2 /
    // 1.5, so the width is 133.3 percent, not 200.
    EXPECT_NEAR(lettering->GetWidthPercent(), 100.0 * 2.0 / 1.5, 1e-9);
    EXPECT_NEAR(ShownWidthPercent(*lettering, defaults), 100.0 * 2.0 / 1.5, 1e-9);

    // A lettering that was not stretched, 150 high and 80 percent wide, gives the widths the
    // stretched one must reach when 80 is typed on it.
    const auto reference = MakeLettering(u"ABE");
    reference->SetHeight(150.0);
    reference->SetWidthPercent(80.0);
    reference->GenerateStitches(1);
    const std::vector<double> expected = SewnLetterWidths(*reference);

    CPropManager store;
    ApplyLetteringProperties(store, reference.get(), &defaults);
    // Turned round, the store now writes the collected values into the stretched lettering. Its
    // width must become 80 percent outright, not 80 percent of the 133.3 it had.
    store.SetDefining(false);
    store.SetKeyFilterMode(kKeyFilterAll);
    ApplyLetteringProperties(store, lettering.get(), &defaults);
    EXPECT_NEAR(lettering->GetWidthPercent(), 80.0, 1e-9);
    const std::vector<double> sewn = SewnLetterWidths(*lettering);
    // The loop below indexes both lists by the same number, so unequal lengths have to end the
    // test here.
    ASSERT_EQ(sewn.size(), expected.size());
    for (std::size_t i = 0; i < sewn.size(); ++i)
        EXPECT_NEAR(sewn[i], expected[i], 1e-6) << "the width typed on the bar is the width sewn, letter " << i;

    // Setting the width directly must act like the store did: from 80 to 120 percent, the letters
    // grow by half.
    lettering->SetWidthPercent(120.0);
    lettering->GenerateStitches(1);
    const std::vector<double> wider = SewnLetterWidths(*lettering);
    for (std::size_t i = 0; i < wider.size(); ++i)
        EXPECT_NEAR(wider[i], expected[i] * 120.0 / 80.0, 1e-6) << i;

    CMemFile memory;
    {
        CArchive target(&memory, CArchive::store);
        CXmlStoreArchive xml(&target, false);
        std::vector<std::unique_ptr<COutlines>> list;
        // The lettering is given up for good this time, so what follows looks at the copy that is
        // read back.
        list.push_back(std::move(lettering));
        SerializeNamedObjectList(xml, "Objects", list);
        xml.Finalize();
        target.Flush();
    }
    const std::vector<std::uint8_t>& bytes = memory.Bytes();
    CXmlReadArchive xml(bytes.data(), bytes.size(), XmlEncodingHint::Utf8);
    std::vector<std::unique_ptr<COutlines>> read;
    SerializeNamedObjectList(xml, "Objects", read);
    ASSERT_EQ(read.size(), 1u);
    auto* reopened = dynamic_cast<CLettering*>(read.front().get());
    ASSERT_TRUE(reopened);
    // The percentage has to survive storing both as the lettering's own value and as the one shown
    // through the property store.
    EXPECT_NEAR(reopened->GetWidthPercent(), 120.0, 1e-9);
    EXPECT_NEAR(ShownWidthPercent(*reopened, defaults), 120.0, 1e-9);
}

} // namespace
} // namespace corvantia::testing
