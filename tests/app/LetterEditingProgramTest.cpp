#include "DesignProgram.h"

#include "document/UpdateHints.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/alphabets/AlphabetOFA.h"
#include "lettering/letters/LetterSave.h"
#include "lettering/object/Letter.h"
#include "lettering/object/LetterBounds.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/design/Design.h"
#include "objects/editing/OutlineEdit.h"
#include "support/FixtureAlphabet.h"

#include <QMenu>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kEditModeLetters = 4;

/// A new design holding the lettering "ABC" in the fixture alphabet of the user's alphabet folder.
class LetterEditingProgram : public NewDesignProgram {
protected:
    void SetUp() override
    {
        NewDesignProgram::SetUp();
        folder = CurrentHost().UserFolder(DataKind::Alphabets, true);
        ASSERT_TRUE(WriteFixtureAlphabet(folder / "Fixture.ofa", Doc().GetPrjDefaults()));
        RefreshAlphabets();
        auto made = std::make_unique<CLettering>(&Doc().GetPrjDefaults());
        made->LockLayout(true);
        CAlphabetIdentifier alphabet;
        alphabet.AlphabetName = "Fixture";
        alphabet.AlphabetType = CAlphabetMap::ofaType;
        made->SetAlphabet(alphabet, false);
        made->SetText(u"ABC");
        made->LockLayout(false);
        made->GenerateStitches(0);
        lettering = made.get();
        CDesign* target = Doc().GetDesignCount() > 0 ? Doc().GetDesign(0) : Doc().InsertDesign(false);
        target->AddChild(std::move(made));
        Command(CommandId::EditMode)->trigger();
        Command(CommandId::ViewFitWindow)->trigger();
        Command(CommandId::ViewZoomOut)->trigger();
        Doc().UpdateViews(nullptr, HintSelectionChanged);
        QTest::qWait(100);
    }

    void Shot(const char* name)
    {
        const char* target = std::getenv("CORVANTIA_RENDER_DIR");
        if (!target)
            return;
        view->DrawAll();
        QTest::qWait(200);
        app.MainFrame()->grab().save(QString::fromStdString((fs::path(target) / name).string()));
    }
    /// A click in editing: the press runs a loop of its own until the release comes.
    void EditClick(QPoint at) { Drag(at, {}); }
    QPoint Device(const CPoint2D& point) const
    {
        double x = 0;
        double y = 0;
        view->DeviceFromDesign(point, x, y);
        return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    }
    CLetter& Letter(char16_t code)
    {
        std::vector<CLetter*> letters;
        lettering->GetLetters(letters);
        for (CLetter* letter : letters)
            if (letter->GetChar() == code)
                return *letter;
        throw std::logic_error("no such letter");
    }
    static CRect2D Bounds(COutlines& object)
    {
        CRect2D rect;
        EXPECT_TRUE(object.GetBoundingRect(rect, 0));
        return Normalized(rect);
    }
    /// A point between the strokes of the letter, in its own space, as the view shows it.
    QPoint Inside(char16_t code, const CPoint2D& own) { return Device(Letter(code).LetterToDesign(own)); }
    /// The height of a letter as the alphabet file holds it now, read afresh.
    double StoredHeight(char16_t code)
    {
        CAlphabetMap map(folder);
        CAlphabetOFA alphabet(&map);
        EXPECT_TRUE(alphabet.Load("Fixture", CAlphabetMap::ofaType, true));
        CLetterSave* letter = alphabet.GetLetter(code);
        if (!letter)
            return 0.0;
        const LetterBounds bounds = MeasureOutlines(letter->GetObjects());
        return bounds.Any() ? bounds.Rect().Height() : 0.0;
    }
    /// The entries of the context menu that a right click at the point opens, which is closed again.
    QStringList MenuAt(QPoint at)
    {
        QStringList entries;
        QTimer::singleShot(200, [&] {
            if (QMenu* menu = view->ShownContextMenu()) {
                for (QAction* action : menu->actions())
                    if (!action->isSeparator())
                        entries.push_back(action->text() + (action->isEnabled() ? "" : " (off)"));
                menu->close();
            }
        });
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
        QTest::qWait(300);
        return entries;
    }

    fs::path folder;
    CLettering* lettering = nullptr;
};

// A click selects the lettering and a second click on one of its letters picks that letter: the view goes into
// the letter mode, frames the letter and offers Save Letter..., Restore Letter... and Wireframe Editing on its
// menu; a click beside the letters lets it go again, and so does selecting something else.
TEST_F(LetterEditingProgram, AClickOnALetterOfTheSelectedLetteringPicksIt)
{
    EditClick(Inside(u'B', {25, 75}));
    ASSERT_EQ(Doc().Selection(), std::vector<COutlines*>{lettering});
    EXPECT_EQ(lettering->CountSelectedLetters(), 0);
    // The selection may have changed the window's bars and with them where the design shows.
    QTest::qWait(600);
    const QPoint b = Inside(u'B', {25, 75});
    EditClick(b);
    EXPECT_EQ(lettering->GetSingleSelectedLetter(), &Letter(u'B'));
    EXPECT_EQ(Doc().GetEditMode(), kEditModeLetters);
    EXPECT_TRUE(Command(CommandId::SaveLetter)->isEnabled());
    EXPECT_TRUE(Command(CommandId::RestoreLetter)->isEnabled());
    Shot("letter-1-picked.png");

    const QStringList menu = MenuAt(b);
    ASSERT_GE(menu.size(), 4);
    EXPECT_EQ(menu[0], "Save Letter...");
    EXPECT_EQ(menu[1], "Restore Letter...");
    EXPECT_EQ(QString(menu[2]).remove(QChar('&')), "Wireframe Editing Mode");

    QTest::qWait(600);
    EditClick(Inside(u'C', {0, 50}));
    EXPECT_EQ(lettering->GetSingleSelectedLetter(), &Letter(u'C'));
    Doc().Selection().clear();
    Doc().UpdateViews(nullptr, HintSelectionChanged);
    QTest::qWait(100);
    EXPECT_EQ(lettering->CountSelectedLetters(), 0) << "a lettering that leaves the selection lets its letters go";
    EXPECT_NE(Doc().GetEditMode(), kEditModeLetters);
    EXPECT_FALSE(Command(CommandId::SaveLetter)->isEnabled());
}

// Selecting a lettering of one letter picks that letter at once: the view goes into the letter mode with it.
TEST_F(LetterEditingProgram, SelectingALetteringOfOneLetterPicksTheLetter)
{
    lettering->SetText(u"B");
    lettering->GenerateStitches(1);
    Doc().UpdateViews(nullptr, HintSelectionChanged);
    QTest::qWait(200);
    EditClick(Inside(u'B', {25, 75}));
    ASSERT_EQ(Doc().Selection(), std::vector<COutlines*>{lettering});
    EXPECT_EQ(lettering->GetSingleSelectedLetter(), &Letter(u'B'));
    EXPECT_EQ(Doc().GetEditMode(), kEditModeLetters);
    EXPECT_TRUE(Command(CommandId::SaveLetter)->isEnabled());
    Shot("letter-only-picked.png");
}

// The picked letter is dragged on its own and a point of its outline is pulled, each as one undo step; the design
// saves and opens with the letter moved and reshaped, and laying it out again keeps both.
TEST_F(LetterEditingProgram, APickedLetterIsMovedAndReshapedAndKeptThroughSaving)
{
    EditClick(Inside(u'C', {25, 50}));
    QTest::qWait(600);
    const QPoint c = Inside(u'C', {25, 50});
    EditClick(c);
    ASSERT_EQ(lettering->GetSingleSelectedLetter(), &Letter(u'C'));
    const CRect2D aBefore = Bounds(Letter(u'A'));
    const CRect2D cBefore = Bounds(Letter(u'C'));
    Drag(c, {c + QPoint(0, -6), c + QPoint(0, -30), c + QPoint(0, -60)});
    const CRect2D cMoved = Bounds(Letter(u'C'));
    EXPECT_GT(cMoved.bottom - cBefore.bottom, 20.0) << "the letter went up";
    EXPECT_NEAR(Bounds(Letter(u'A')).bottom, aBefore.bottom, 1e-6) << "its neighbours stayed";
    Shot("letter-2-moved.png");
    // Undo and redo put copies of the lettering in its place.
    Command(CommandId::EditUndo)->trigger();
    lettering = First<CLettering>();
    EXPECT_NEAR(Bounds(Letter(u'C')).bottom, cBefore.bottom, 1e-6);
    Command(CommandId::EditRedo)->trigger();
    lettering = First<CLettering>();
    EXPECT_NEAR(Bounds(Letter(u'C')).bottom, cMoved.bottom, 1e-6);

    // Undo took the selection away: select the lettering again, pick A and pull its apex up.
    EXPECT_EQ(lettering->CountSelectedLetters(), 0);
    QTest::qWait(600);
    EditClick(Inside(u'A', {30, 20}));
    QTest::qWait(600);
    EditClick(Inside(u'A', {30, 20}));
    ASSERT_EQ(lettering->GetSingleSelectedLetter(), &Letter(u'A'));
    const QPoint apex = Device(Letter(u'A').LetterToDesign({30, 100}));
    Drag(apex, {apex + QPoint(0, -6), apex + QPoint(0, -25), apex + QPoint(0, -50)});
    const CRect2D aPulled = Bounds(Letter(u'A'));
    EXPECT_GT(aPulled.top - aBefore.top, 20.0) << "the apex went up";
    EXPECT_NEAR(aPulled.bottom, aBefore.bottom, 1e-6);
    Shot("letter-3-reshaped.png");
    const int stitches = lettering->GetStitchCount();

    const fs::path path = home.Path() / "Letters.ziv";
    ASSERT_TRUE(Doc().SaveDesignFile(path));
    COru4Doc reopened;
    ASSERT_TRUE(reopened.LoadDesignFile(path));
    ASSERT_EQ(reopened.GetDesign(0)->GetChildCount(), 1);
    auto* read = dynamic_cast<CLettering*>(reopened.GetDesign(0)->GetChild(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetStitchCount(), stitches);
    read->KernAndConnectLetters();
    std::vector<CLetter*> letters;
    read->GetLetters(letters);
    ASSERT_EQ(letters.size(), 3u);
    EXPECT_NEAR(Bounds(*letters[0]).top, aPulled.top, 1e-6);
    EXPECT_NEAR(Bounds(*letters[2]).bottom, cMoved.bottom, 1e-6);
}

// Save Letter... stores the reshaped letter in its alphabet, so that letterings made afterwards sew it so, while
// Restore Letter... gives it back the alphabet's outlines as one undo step.
TEST_F(LetterEditingProgram, SaveLetterStoresTheLetterAndRestoreLetterTakesTheAlphabetsBack)
{
    EditClick(Inside(u'A', {30, 20}));
    QTest::qWait(600);
    EditClick(Inside(u'A', {30, 20}));
    ASSERT_EQ(lettering->GetSingleSelectedLetter(), &Letter(u'A'));
    const CRect2D before = Bounds(Letter(u'A'));
    const QPoint apex = Device(Letter(u'A').LetterToDesign({30, 100}));
    Drag(apex, {apex + QPoint(0, -6), apex + QPoint(0, -25), apex + QPoint(0, -50)});
    const CRect2D pulled = Bounds(Letter(u'A'));
    ASSERT_GT(pulled.top - before.top, 20.0);

    Command(CommandId::RestoreLetter)->trigger();
    lettering = First<CLettering>();
    EXPECT_NEAR(Bounds(Letter(u'A')).top, before.top, 1e-6);
    Command(CommandId::EditUndo)->trigger();
    lettering = First<CLettering>();
    EXPECT_NEAR(Bounds(Letter(u'A')).top, pulled.top, 1e-6);
    QTest::qWait(600);
    EditClick(Inside(u'A', {30, 20}));
    QTest::qWait(600);
    EditClick(Inside(u'A', {30, 20}));
    ASSERT_EQ(lettering->GetSingleSelectedLetter(), &Letter(u'A'));

    EXPECT_NEAR(StoredHeight(u'A'), 100.0, 1e-6);
    prompts.messages.clear();
    QTest::qWait(50);
    Command(CommandId::SaveLetter)->trigger();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages.front().find("\"A\""), std::string::npos) << prompts.messages.front();
    const double scale = (before.top - before.bottom) / 100.0;
    EXPECT_NEAR(StoredHeight(u'A'), (pulled.top - pulled.bottom) / scale, 0.5);
    EXPECT_NEAR(StoredHeight(u'B'), 100.0, 1e-6) << "the other letters stay as they were";
    // A letter made now sews the stored shape, and restoring gives the stored shape too.
    Command(CommandId::RestoreLetter)->trigger();
    lettering = First<CLettering>();
    EXPECT_NEAR(Bounds(Letter(u'A')).top, pulled.top, 1.0);
    Shot("letter-4-saved.png");
}

} // namespace
} // namespace corvantia::testing
