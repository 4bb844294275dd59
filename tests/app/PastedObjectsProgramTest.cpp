/*
 * Checks that dragging a freshly pasted object moves that copy and not the original hidden exactly
 * beneath it. Each kind of object is made in an empty design, copied, pasted once or twice, and
 * dragged by the centre of the selection's tracker. Positions from before and after the drag are
 * compared, and the design is emptied before the next round.
 */
#include "DesignProgram.h"

#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/alphabets/AlphabetOFA.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/core/design/Design.h"
#include "support/FixtureAlphabet.h"

#include <QTest>

#include <cmath>
#include <functional>

namespace corvantia::testing {
namespace {

/// Where an object lies: the left and top edges of its bounds, in design units.
CPoint2D Corner(COutlines& object)
{
    CRect2D rect;
    object.GetBoundingRect(rect, 0);
    return {rect.left, rect.top};
}

double Distance(const CPoint2D& a, const CPoint2D& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

/// A design in which an object of one kind is made, copied with every other object and pasted once or more,
/// so that the copies lie on top of the original.
class PastedObjectsProgram : public NewDesignProgram {
protected:
    // The name only labels failures; the function makes one object in the open design.
    struct Kind {
        const char* name;
        std::function<void()> make;
    };

    std::vector<Kind> Kinds()
    {
        return {{"walk",
                    [this] {
                        ClickOut(CommandId::InsertWalk, {{560, 420}, {700, 160}, {900, 400}});
                    }},
            {"column",
                [this] {
                    // The clicks go in pairs with the same x, one on each side of the column:
                    // three pairs at 560, 720 and 900, each 80 pixels apart.
                    ClickOut(CommandId::InsertColumn1,
                        {{560, 300}, {560, 220}, {720, 300}, {720, 220}, {900, 300}, {900, 220}});
                }},
            {"fill", [this] { DigitizeFill(); }}, {"lettering", [this] { AddLettering(); }}};
    }

    void ClickOut(CommandId command, std::initializer_list<QPoint> points)
    {
        Command(command)->trigger();
        for (const QPoint at : points)
            Click(at);
        QTest::keyClick(view, Qt::Key_Return);
    }

    void AddLettering()
    {
        // The alphabet file has to be written and the list refreshed before the lettering can
        // choose the alphabet by name.
        const auto folder = CurrentHost().UserFolder(DataKind::Alphabets, true);
        ASSERT_TRUE(WriteFixtureAlphabet(folder / "Fixture.ofa", Doc().GetPrjDefaults()));
        RefreshAlphabets();
        auto lettering = std::make_unique<CLettering>(&Doc().GetPrjDefaults());
        // The layout stays locked while alphabet and text are set and is unlocked before the
        // stitches are generated.
        lettering->LockLayout(true);
        CAlphabetIdentifier alphabet;
        alphabet.AlphabetName = "Fixture";
        alphabet.AlphabetType = CAlphabetMap::ofaType;
        lettering->SetAlphabet(alphabet, false);
        lettering->SetText(u"ABC");
        lettering->LockLayout(false);
        lettering->GenerateStitches(0);
        // The first design is reused if there is one. Objects reads only that design, so lettering
        // added to another would not be found.
        CDesign* target = Doc().GetDesignCount() > 0 ? Doc().GetDesign(0) : Doc().InsertDesign(false);
        target->AddChild(std::move(lettering));
        Doc().UpdateViews(nullptr, HintAll);
    }

    // Keeps document order, which puts the original first and the latest copy last, and leaves out
    // children whose type is not above 0.
    std::vector<COutlines*> Objects()
    {
        std::vector<COutlines*> objects;
        if (Doc().GetDesignCount() > 0)
            for (const auto& child : Doc().GetDesign(0)->Children())
                if (child->ObjectType() > 0)
                    objects.push_back(child.get());
        return objects;
    }

    /// The centre of the tracker's frame, in the view's pixels.
    QPoint TrackerCentre()
    {
        const auto& rect = view->Tracker().m_rect;
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    void RemoveEverything()
    {
        // Deleting works on the selection, so everything is selected first.
        Command(CommandId::EditSelectAll)->trigger();
        Command(CommandId::EditDelete)->trigger();
        QTest::qWait(30);
    }
};

TEST_F(PastedObjectsProgram, DraggingThePastedCopyMovesTheCopyAloneAndTheOriginalStays)
{
    for (const Kind& kind : Kinds())
        for (const int pastes : {1, 2}) {
            SCOPED_TRACE(std::string(kind.name) + ", pasted " + std::to_string(pastes) + " times");
            kind.make();
            QTest::qWait(50);
            Command(CommandId::EditMode)->trigger();
            Command(CommandId::EditSelectAll)->trigger();
            Command(CommandId::EditCopy)->trigger();
            for (int i = 0; i < pastes; ++i)
                Command(CommandId::EditPaste)->trigger();
            QTest::qWait(50);
            const std::vector<COutlines*> objects = Objects();
            // One original and one object for each paste: two pastes make three objects.
            ASSERT_EQ(objects.size(), static_cast<std::size_t>(pastes + 1));
            COutlines* pasted = objects.back();
            ASSERT_EQ(Doc().Selection(), std::vector<COutlines*>{pasted}) << "the last copy pasted is selected";
            std::vector<CPoint2D> before;
            for (COutlines* object : objects)
                before.push_back(Corner(*object));
            // If the copy were offset, the drag could not show which of two overlapping objects it
            // picks.
            EXPECT_EQ(before.front(), before.back()) << "the copy lies on top of the original";

            const QPoint centre = TrackerCentre();
            // The last point lies 100 pixels left and 60 up from the press, about 117 pixels away.
            // The check below is in design units.
            Drag(centre, {centre - QPoint(30, 20), centre - QPoint(80, 50), centre - QPoint(100, 60)});

            // Same pointers in the same order: the drag moved an existing object and neither added
            // nor replaced one.
            ASSERT_EQ(Objects(), objects);
            EXPECT_GT(Distance(before.back(), Corner(*pasted)), 100.0) << "the copy follows the drag";
            // Leaves out the last object. With two pastes this covers the first copy as well as
            // the original.
            for (std::size_t i = 0; i + 1 < objects.size(); ++i)
                EXPECT_EQ(Corner(*objects[i]), before[i]) << "object " << i << " stays where it was";
            EXPECT_EQ(Doc().Selection(), std::vector<COutlines*>{pasted});
            // Without this the next round would count and copy the objects of this one.
            RemoveEverything();
        }
}

} // namespace
} // namespace corvantia::testing
