/*
 * Checks the life of a popup opened from a button: where it appears, when it applies its values,
 * when it is deleted and how a shared marker keeps the closing click from opening it again. A
 * fixture supplies the button, the owner and a popup that counts its applies. A further test
 * covers the modal dialog built from the same kind of controls, which sizes itself to its content
 * and loads once.
 */
#include "app/panels/DynPopup.h"
#include "app/AppTesting.h"
#include "app/panels/DynModalDlg.h"
#include "app/panels/PropertyHelp.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

/// A popup with one number field that counts how often it applies.
class CountingPopup final : public CDynPopup {
public:
    void BuildControls() override
    {
        BeginGroup("", "", 0);
        NumberEditRange range;
        range.maximum = 1000.0;
        AddNumberEdit("test.Value", "Value:", "", range);
        EndGroup();
    }
    bool ApplyValues() override
    {
        ++applied;
        return true;
    }
    int applied = 0;
};

struct PopupFixture {
    // The comma expression starts the application before the button is made, because Qt allows no
    // widget without one.
    PopupFixture() : opener((TestApplication(), new QPushButton("Open")))
    {
        PopupMarker() = 0;
        // The button ends at y = 100 + 24 = 124, which is the height the tests pass to Open to
        // place the popup directly below it.
        opener->setGeometry(100, 100, 80, 24);
        opener->show();
    }
    ~PopupFixture()
    {
        // The guarded pointer is null if the popup has already gone, and deleting null does
        // nothing. The popup goes before the button it was opened from.
        delete popup.data();
        delete opener;
        PopupMarker() = 0;
    }
    CountingPopup* Open(int y)
    {
        auto* made = new CountingPopup;
        popup = made;
        EXPECT_TRUE(made->Open(100, y, opener, nullptr, nullptr, &owner));
        return made;
    }
    QPushButton* opener;
    CDynPopupOwner owner;
    QPointer<CountingPopup> popup;
};

TEST(DynPopup, OpensBelowItsOpenerOrAboveItInTheLowerHalfOfTheScreenAndFitsItsControls)
{
    PopupFixture fixture;
    CountingPopup* popup = fixture.Open(124);
    EXPECT_EQ(popup->pos(), QPoint(100, 124));
    EXPECT_EQ(popup->width(), popup->ContentExtent().width() + CDynPopup::kContentMargin);
    EXPECT_EQ(PopupMarker(), kPopupOpenMarker);
    EXPECT_EQ(fixture.owner.m_openPopup, popup);
    popup->close();
    // Closing puts the deletion off, and no event loop runs here to carry it out, so the deferred
    // deletions are delivered by hand. Until then the popup still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(fixture.owner.m_openPopup, nullptr);

    // A position in the lower half flips the popup. On a screen 1080 high, low is 640 and the
    // popup's bottom edge lies at 640 - 24 = 616.
    const int low = QGuiApplication::primaryScreen()->geometry().height() / 2 + 100;
    CountingPopup* above = fixture.Open(low);
    EXPECT_EQ(above->y() + above->height(), low - fixture.opener->height()) << "its bottom meets the opener's top";
}

TEST(DynPopup, EnterAppliesAndKeepsItOpenAClickOnTheOpenerClosesItWithoutOpeningItAgain)
{
    PopupFixture fixture;
    CountingPopup* popup = fixture.Open(124);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(popup->applied, 1);
    EXPECT_TRUE(popup->isVisible());

    // Closed by a click on the opener: the marker stays until the popup is gone, so that click opens nothing.
    QCursor::setPos(fixture.opener->mapToGlobal(QPoint(10, 10)));
    popup->close();
    EXPECT_EQ(popup->applied, 2) << "closing applies";
    // Reading the popup after close() is valid because its deletion is still pending.
    EXPECT_TRUE(popup->ClosedByOpener());
    EXPECT_EQ(PopupMarker(), kPopupOpenMarker);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fixture.popup.isNull());
    EXPECT_EQ(PopupMarker(), 0);

    // Closed by a click elsewhere: the marker is cleared at once.
    CountingPopup* again = fixture.Open(124);
    QCursor::setPos(QPoint(600, 600));
    again->close();
    EXPECT_FALSE(again->ClosedByOpener());
    EXPECT_EQ(PopupMarker(), 0);
}

// Runs once with the popup open and once with it closed but not yet deleted. In both cases
// destroying the owner has to delete the popup at once and not leave that to the event loop.
TEST(DynPopup, GoesWithTheBarThatOpenedItWhetherStillOpenOrClosedAndAwaitingDeletion)
{
    TestApplication();
    QPushButton opener("Open");
    opener.show();
    for (const bool closeFirst : {false, true}) {
        SCOPED_TRACE(closeFirst ? "closed" : "open");
        auto owner = std::make_unique<CDynPopupOwner>();
        auto* made = new CountingPopup;
        QPointer<CountingPopup> popup = made;
        ASSERT_TRUE(made->Open(100, 124, &opener, nullptr, nullptr, owner.get()));
        if (closeFirst)
            made->close();
        owner.reset();
        EXPECT_TRUE(popup.isNull()) << "a popup left behind would still show the bar's store and document";
        // The deletions the event loop still holds must not reach the bar that is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // No fixture is used here, so the shared marker is cleared by hand for the tests that follow.
    PopupMarker() = 0;
}

/// A dialog whose one wide row is wider than the dialog starts.
class WideDialog final : public CDynModalDlg {
public:
    void BuildControls() override
    {
        BeginGroup("", "", 0);
        AddStatic("test.Wide", std::string(120, 'w'), 700, 20);
        EndGroup();
    }
    void LoadValues() override { ++loaded; }
    void OnSaveAsDefaults() override { ++saved; }
    int loaded = 0;
    int saved = 0;
};

// The static row asks for 700 pixels, so the content's minimum width is the controls' extent plus
// the margin. The actual width is tested as at least that, after a short wait for the layout.
TEST(DynModalDlg, GrowsToItsControlsLoadsOnceAndSavesDefaultsOnItsButton)
{
    TestApplication();
    WideDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.loaded, 1);
    const int needed = dialog.ContentExtent().width() + CDynModalDlg::kContentMargin;
    EXPECT_EQ(dialog.Content().minimumWidth(), needed);
    QTest::qWait(20);
    EXPECT_GE(dialog.Content().width(), needed);
    QTest::mouseClick(&dialog.SaveAsDefaultsButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.saved, 1);
    // Showing the dialog a second time must not load again, which would replace what the user had
    // entered.
    dialog.hide();
    dialog.show();
    EXPECT_EQ(dialog.loaded, 1) << "controls are built and loaded once";

    // A help request over the row names its key; over the buttons it shows nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QWidget* row = dialog.Window(dialog.FindControl("test.Wide")->labelId);
    ASSERT_TRUE(dialog.ShowHelpAt(row->mapToGlobal(QPoint(5, 5))));
    auto* help = dialog.findChild<QLabel*>(kHelpPopupName);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), "test.Wide");
    // The help label is closed before the second request, which is expected to show none over the
    // buttons.
    help->close();
    EXPECT_FALSE(dialog.ShowHelpAt(dialog.SaveAsDefaultsButton().mapToGlobal(QPoint(2, 2))));
}

} // namespace
} // namespace corvantia::testing
