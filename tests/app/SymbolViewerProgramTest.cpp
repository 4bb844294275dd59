/*
 * Exercises the symbol view inside the running program, from the fitting of thumbnails to
 * dragging, adding, renaming and deleting patterns. The fixture puts three patterns into the
 * user's library before it opens the view, so the tests that use it start from the same lists. A
 * test then acts through the view's own widgets, or on the library behind the view's back, and
 * reads the outcome from the list, the document and the pattern files. Where a modal dialog or a
 * question comes up, a timer or a scripted answer has to be in place before the call that opens
 * it.
 */
#include "DesignProgram.h"

#include "app/patterns/PatternDialogs.h"
#include "app/patterns/SymbolLibrary.h"
#include "app/patterns/SymbolViewer.h"
#include "document/patterns/Custom.h"
#include "document/patterns/CustomFactory.h"
#include "document/patterns/CustomSave.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/PatternLibrary.h"
#include "objects/vectors/VectorFill.h"

#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <fstream>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::NewDesignProgram;

TEST(SymbolThumbnails, PicturesAreFittedIntoTheSquareAndCentred)
{
    struct Case {
        int width, height;
        ThumbnailPlace expected;
    };
    // The longer side is scaled to 64 and the rest is split evenly. For 128 by 64 the scale is one
    // half, which gives 64 by 32 and leaves 32 rows, 16 of them above. A small picture such as 32
    // by 32 is enlarged, and a picture with no width gets an empty place instead of a division by
    // zero.
    const Case cases[] = {
        {128, 64, {0, 16, 64, 32}},
        {64, 128, {16, 0, 32, 64}},
        {32, 32, {0, 0, 64, 64}},
        {0, 10, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const ThumbnailPlace place = FitThumbnail(c.width, c.height, kSymbolThumbnailSize);
        EXPECT_EQ(place.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(place.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(place.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(place.height, c.expected.height) << c.width << "x" << c.height;
    }
    // The bands above and below a wide picture stay transparent.
    const Picture drawn = DrawFittedThumbnail(Picture(128, 64, 0xff0000ff), kSymbolThumbnailSize);
    // The picture covers rows 16 to 47, so rows 8 and 56 lie in the bands and row 32 lies in the
    // picture. Shifting by 24 leaves the top byte, the alpha, which is 0 where nothing was drawn.
    EXPECT_EQ(drawn.Pixel(32, 8) >> 24, 0u);
    EXPECT_EQ(drawn.Pixel(32, 32), 0xff0000ffu);
    EXPECT_EQ(drawn.Pixel(32, 56) >> 24, 0u);
}

/// Answers every question with one answer and counts them.
class FixedAnswer final : public Prompts {
public:
    explicit FixedAnswer(PromptAnswer answer) : m_answer(answer) { }
    PromptAnswer Ask(const PromptMessage& message) override
    {
        // The text is recorded before the answer goes back, so a test can check both the wording
        // and how often it was asked.
        questions.push_back(message.text);
        return m_answer;
    }
    // The caller's default is taken, so only the answers of Ask are steered by a test.
    int Choose(const std::string&, const std::vector<std::string>&, int defaultIndex) override { return defaultIndex; }
    void BeginProgress(const std::string&) override { }
    bool Progress(long long, long long) override { return true; }
    void EndProgress() override { }
    void BeginWait() override { }
    void EndWait() override { }
    void Beep() override { }
    std::vector<std::string> questions;

private:
    PromptAnswer m_answer;
};

/// The program with two shapes in two categories and one design in the user's library, and its symbol view shown.
class SymbolViewerProgram : public NewDesignProgram {
protected:
    // The base class has to start the program first, because the library and the main frame are
    // taken from it. A fatal failure in here keeps the test body from running, so the tests use
    // both pointers without checking them.
    void SetUp() override
    {
        NewDesignProgram::SetUp();
        library = dynamic_cast<CCustomFactory*>(GetPatternLibrary());
        ASSERT_NE(library, nullptr);
        AddShape("Badge", "Emblems", CustomType::kShape, 0);
        AddShape("Tag", "Labels", CustomType::kShape, 700);
        // The type decides the kind a pattern is listed under: this one appears among the designs,
        // the two above among the shapes.
        AddShape("Crest", "Logos", CustomType::kEmbroideryShape, 0);
        Command(CommandId::ShowSymbolView)->trigger();
        viewer = app.MainFrame()->SymbolViewer();
        ASSERT_NE(viewer, nullptr);
        // Gives the event loop a turn, so that what showing the view has posted is done before a
        // test reads the lists.
        QTest::qWait(50);
    }

    // Builds a pattern of a star and a rectangle side by side and gives it to the library. With x
    // at 700 the star is made in 700 to 1000 and the rectangle in 1100 to 1300, so the two never
    // overlap. A failed ASSERT leaves only this helper, not the test that called it.
    void AddShape(const std::string& name, const std::string& category, int type, int x)
    {
        CVectorFill star(nullptr);
        CVectorFill square(nullptr);
        ASSERT_TRUE(CCustom::MakeStar(star, x, 0, x + 300, 300, false));
        ASSERT_TRUE(CCustom::MakeRectangle(square, x + 400, 0, x + 600, 200));
        auto custom = std::make_unique<CPatternFill>();
        custom->SetOutlines({&star, &square}, 1.0);
        // Name, category and type must be set before the move below, after which custom no longer
        // holds the pattern.
        custom->SetNameAndDensity(name, 3.5);
        custom->m_categories = {category};
        custom->m_nType = type;
        library->AddPatternFill(std::move(custom), nullptr);
    }

    // Returns the names from the top row down, so comparing with a vector checks the order of the
    // list as well as its content.
    std::vector<std::string> ListedNames() const
    {
        std::vector<std::string> names;
        for (int row = 0; row < viewer->List()->count(); ++row)
            names.push_back(viewer->List()->item(row)->text().toStdString());
        return names;
    }

    // Counts the direct children of every design in the document; objects nested deeper are not
    // counted.
    std::size_t ObjectCount()
    {
        std::size_t count = 0;
        for (const auto& each : Doc().Designs())
            count += each->Children().size();
        return count;
    }

    /// Presses the item, moves past the drag distance and lets go at a point of the screen.
    void DragItem(int row, QPoint global)
    {
        CSymbolListCtrl* list = viewer->List();
        const QPoint from = list->visualItemRect(list->item(row)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(list->viewport(), from + QPoint(30, 0));
        ASSERT_TRUE(list->IsDragging());
        // No release event is sent. The drop point goes in directly, in screen coordinates, so the
        // same helper can aim at the list itself or at the design window.
        list->DropAt(global);
        EXPECT_FALSE(list->IsDragging());
    }

    // Both pointers are borrowed from the program; the fixture never deletes them.
    CCustomFactory* library = nullptr;
    CSymbolViewer* viewer = nullptr;
};

TEST_F(SymbolViewerProgram, KindsListTheirItemsAndEachKindKeepsItsCategoryAndItem)
{
    EXPECT_TRUE(app.MainFrame()->SymbolViewBar()->isVisible());
    EXPECT_TRUE(Command(CommandId::ShowSymbolView)->isChecked());
    EXPECT_EQ(viewer->Kind(), SymbolKind::kDesigns);
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Crest"});

    viewer->KindList()->setCurrentIndex(SymbolKind::kShapes);
    ASSERT_EQ(viewer->CategoryList()->count(), 2);
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Badge"});
    // QComboBox sends activated only when a user picks an entry, not when code sets the index, so
    // the test has to send the signal itself.
    viewer->CategoryList()->setCurrentIndex(1);
    viewer->CategoryList()->activated(1);
    ASSERT_EQ(ListedNames(), std::vector<std::string>{"Tag"});
    // Selects Tag, so that there is an item to remember when the kind changes.
    viewer->List()->setCurrentRow(0);

    viewer->KindList()->setCurrentIndex(SymbolKind::kDesigns);
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Crest"});
    viewer->KindList()->setCurrentIndex(SymbolKind::kShapes);
    EXPECT_EQ(viewer->CategoryList()->currentText(), "Labels");
    // A list without a selection reports row -1, so 0 can only come from a restored or new
    // selection.
    EXPECT_EQ(viewer->List()->currentRow(), 0) << "the remembered item is selected again";

    // Nothing in the library is of this kind, so the list is empty and there is no category to
    // choose from.
    viewer->KindList()->setCurrentIndex(SymbolKind::kTies);
    EXPECT_TRUE(ListedNames().empty());
    EXPECT_FALSE(viewer->CategoryList()->isEnabled());

    // The pattern files keep a picture, which the list shows.
    viewer->KindList()->setCurrentIndex(SymbolKind::kShapes);
    // The shapes come back with their remembered category Labels, so row 0 is Tag here and not
    // Badge.
    CCustom* tag = viewer->ItemAt(0);
    ASSERT_NE(tag, nullptr);
    const Picture* thumbnail = SymbolThumbnail(*tag);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->Width(), kSymbolThumbnailSize);
    // The picture is for looking at only; no expectation depends on it.
    viewer->window()->grab().save(QString::fromStdString((fs::temp_directory_path() / "symbol-view.png").string()));
}

TEST_F(SymbolViewerProgram, AnItemDraggedOntoTheDesignIsInsertedThereAsOneUndoStep)
{
    // The first category is shown, so row 0 is Badge with its star and its rectangle.
    viewer->KindList()->setCurrentIndex(SymbolKind::kShapes);
    // A drag that ends inside the list inserts nothing.
    DragItem(0, viewer->List()->viewport()->mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(ObjectCount(), 0u);

    const QPoint drop = view->viewport()->rect().center();
    DragItem(0, view->viewport()->mapToGlobal(drop));
    ASSERT_EQ(ObjectCount(), 2u) << "both objects of the shape go in";
    CRect2D all;
    bool first = true;
    for (const auto& object : Doc().GetDesign(0)->Children()) {
        // The inserted objects must carry generated stitches, not just outlines.
        EXPECT_GT(object->GetStitchCount(), 20) << std::hex << object->ObjectType();
        CRect2D box;
        object->GetBoundingRect(box, 0);
        // The first box starts the union, so whatever a default rectangle holds does not get into
        // it.
        if (first)
            all = box;
        all = {std::min({all.left, box.left, box.right}), std::max({all.right, box.left, box.right}),
            std::min({all.top, box.top, box.bottom}), std::max({all.bottom, box.top, box.bottom})};
        first = false;
    }
    // The drop point is the middle of the whole shape, not of one object. Badge was made between x
    // 0 and 600 with its middle near 300, while the star alone centres near 150 and the rectangle
    // at 500, so only the union can be compared with the target.
    const CPoint2D target = view->DesignFromDevice(drop.x(), drop.y());
    EXPECT_NEAR((all.left + all.right) / 2, target.x, 3);
    EXPECT_NEAR((all.top + all.bottom) / 2, target.y, 3);
    view->DrawAll();
    QTest::qWait(300);
    app.MainFrame()->grab().save(QString::fromStdString((fs::temp_directory_path() / "symbol-drop.png").string()));

    // A single undo has to take out both objects; two separate steps would leave one behind.
    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(ObjectCount(), 0u);
}

TEST_F(SymbolViewerProgram, AddCurrentSavesTheDesignAsAnItemOfTheKindShownAndListsIt)
{
    viewer->KindList()->setCurrentIndex(SymbolKind::kShapes);
    // The selected item supplies the values the save dialog opens with, and the drag after it
    // gives the design something to save.
    viewer->List()->setCurrentRow(0);
    DragItem(0, view->viewport()->mapToGlobal(view->viewport()->rect().center()));
    ASSERT_EQ(ObjectCount(), 2u);

    // The save dialog opens on the kind, the category and the name of the item selected.
    std::string shownName;
    std::string shownCategory;
    bool shapeKind = false;
    // The click below returns only after the modal dialog has closed, so the answer must be
    // scheduled first. The captured locals outlive the dialog for the same reason.
    QTimer::singleShot(200, [&] {
        auto* dialog = dynamic_cast<CCustomSaveDlg*>(QApplication::activeModalWidget());
        // Without the save dialog the strings stay empty and the expectations after the click
        // fail.
        if (!dialog)
            return;
        shownName = dialog->NameField()->text().toStdString();
        shownCategory = dialog->CategoryList()->currentText().toStdString();
        shapeKind = dialog->KindButton(CustomSaveKind::kShape)->isChecked();
        // Only the name is changed. Kind and category stay as preset, which is why Medal turns up
        // next to Badge in the list shown.
        dialog->NameField()->setText("Medal");
        dialog->accept();
    });
    viewer->AddButton()->click();
    EXPECT_EQ(shownName, "Badge");
    EXPECT_EQ(shownCategory, "Emblems");
    EXPECT_TRUE(shapeKind);
    ASSERT_NE(library->FindCustom("Medal", CustomType::kShape), nullptr);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Badge", "Medal"}));
}

TEST_F(SymbolViewerProgram, DeletingAnItemAsksFirstAndNoKeepsIt)
{
    viewer->KindList()->setCurrentIndex(SymbolKind::kShapes);
    // The path is copied now, because the item it is read from is gone once the deletion has gone
    // through.
    const fs::path file = viewer->ItemAt(0)->GetFileName();
    ASSERT_TRUE(fs::exists(file));

    FixedAnswer no(PromptAnswer::No);
    SetCurrentPrompts(&no);
    viewer->DeleteItem(0);
    EXPECT_EQ(no.questions, std::vector<std::string>{"Are you sure you want to delete this item?"});
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Badge"});
    EXPECT_TRUE(fs::exists(file));

    FixedAnswer yes(PromptAnswer::Yes);
    SetCurrentPrompts(&yes);
    viewer->DeleteItem(0);
    // Both scripted answers are locals of this test, so the fixture's own prompts must be back in
    // place before they go out of scope.
    SetCurrentPrompts(&prompts);
    EXPECT_TRUE(ListedNames().empty());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(library->FindCustom("Badge", CustomType::kShape), nullptr);
}

TEST_F(SymbolViewerProgram, ChangesOfTheLibraryMadeElsewhereShowInTheOpenView)
{
    viewer->KindList()->setCurrentIndex(SymbolKind::kShapes);
    ASSERT_EQ(ListedNames(), std::vector<std::string>{"Badge"});

    AddShape("Shield", "Emblems", CustomType::kShape, 0);
    // The event loop gets a turn before the list is read, so the view may put its refresh off to a
    // posted event.
    QTest::qWait(20);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Badge", "Shield"}));

    CCustom* shield = library->FindCustom("Shield", CustomType::kShape);
    ASSERT_NE(shield, nullptr);
    // The rename goes round the view on purpose: the list has to follow a change it did not make
    // itself.
    ASSERT_TRUE(RenameCustom(*shield, "Pennant"));
    QTest::qWait(20);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Badge", "Pennant"}));

    ASSERT_TRUE(library->DeleteCustom(library->FindCustom("Badge", CustomType::kShape)));
    QTest::qWait(20);
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Pennant"});

    // A hidden view refills when it is shown again.
    viewer->hide();
    AddShape("Crown", "Emblems", CustomType::kShape, 0);
    QTest::qWait(20);
    // While hidden the view only notes that its content is out of date.
    EXPECT_FALSE(viewer->IsFilled());
    // The list is read right after this call without a wait, so the refill has to happen while the
    // view is being shown. Crown was added last but comes first, since the names are listed in
    // order.
    viewer->show();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Crown", "Pennant"}));
}

TEST_F(SymbolViewerProgram, ARenamedItemTakesItsFileAlongAndAnEmptyNameIsRefused)
{
    viewer->KindList()->setCurrentIndex(SymbolKind::kShapes);
    // The pointer is kept across the rename: the same object gets the new name and the new file,
    // it is not replaced by another one.
    CCustom* badge = viewer->ItemAt(0);
    // The refusal comes first, so the rename after it also shows that the item was still usable.
    EXPECT_FALSE(viewer->RenameItem(0, ""));
    ASSERT_TRUE(viewer->RenameItem(0, "Shield"));
    EXPECT_EQ(badge->PatternName(), "Shield");
    EXPECT_EQ(badge->GetFileName().stem().string(), "Shield");
    EXPECT_TRUE(fs::exists(badge->GetFileName()));
}

TEST_F(SymbolViewerProgram, ANativeFileWithoutAPictureShowsTheDefaultImage)
{
    const fs::path file = fs::temp_directory_path() / "symbol-without-picture.ZIV";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // pattern reads it. Its content is no design, and the thumbnail is then null rather than an
    // error.
    std::ofstream(file, std::ios::binary) << "not a design";
    CPatternFill custom(file, "Plain");
    EXPECT_EQ(SymbolThumbnail(custom), nullptr);
    fs::remove(file);

    // Without a file the picture is drawn from the objects.
    CVectorFill square(nullptr);
    ASSERT_TRUE(CCustom::MakeRectangle(square, 0, 0, 400, 200));
    CPatternFill drawn;
    drawn.SetOutlines({&square}, 1.0);
    const Picture* picture = SymbolThumbnail(drawn);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(SymbolThumbnail(drawn), picture) << "the picture is kept";
}

} // namespace
} // namespace corvantia
