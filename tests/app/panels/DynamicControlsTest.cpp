/*
 * Tests the control set behind the panels, which builds labelled widgets from keys, keeps a value
 * per key and lays the rows out. A small host with a plain window records the keys and link clicks
 * reported to it. The usual order is to add controls, arrange them, mark the set as built and then
 * set values, refresh or simulate input. The tests go from numbering and merging of values through
 * number fields, checks, radio groups and list boxes to folding, bound dialogs and column
 * alignment.
 */
#include "app/panels/DynamicControls.h"

#include "app/AppTesting.h"
#include "app/panels/DialogTemplate.h"
#include "geometry/points/Rect2D.h"
#include "platform/host/Prompts.h"
#include "platform/units/Measurements.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace corvantia::testing {
namespace {

// A base class exists to start the application early: bases are constructed in the order they are
// listed and before members, so this runs ahead of both the control set and the window member.
struct WithApplication {
    WithApplication() { TestApplication(); }
};

/// A bare host: a parent window and the keys it heard about.
class Host : private WithApplication, public CDynamicControls {
public:
    Host()
    {
        m_window.resize(400, 400);
        SetParentWindow(&m_window);
    }
    void OnValueChanged(const std::string& key) override { changed.push_back(key); }
    // Keeps the corner of the last click only, while the keys pile up in order.
    void OnLinkClicked(const QPoint& at, const std::string& key, QWidget*) override
    {
        links.push_back(key);
        linkCorner = at;
    }

    QWidget m_window;
    std::vector<std::string> changed;
    std::vector<std::string> links;
    QPoint linkCorner;
};

// Without a third argument the range has no decimals, so values show as whole numbers.
NumberEditRange Plain(double minimum, double maximum, int decimals = 0)
{
    NumberEditRange range;
    range.minimum = minimum;
    range.maximum = maximum;
    range.decimals = decimals;
    return range;
}

// The key must exist, as the record is used unchecked. A control that is not a line edit gives
// null.
QLineEdit* EditOf(const Host& host, const std::string& key)
{
    return qobject_cast<QLineEdit*>(host.Window(host.FindControl(key)->controlId));
}

TEST(DynamicControls, BuildersNumberTheirWindowsFrom41000AndSizeThemAsPromised)
{
    Host host;
    const auto* combo = host.AddComboBox("fill.Pattern", "Pattern", 120, 200, false, true);
    // Numbers are handed out in order, label before control, so the first combo box takes 41000
    // and 41001.
    EXPECT_EQ(combo->labelId, 41000);
    EXPECT_EQ(combo->controlId, 41001);

    const auto* readOnly = host.AddNumberEdit("a", "Shown", "", Plain(0, 10), true);
    // An id of 0 means there is no such window. A read-only field has no spin buttons and is 68
    // pixels wide, an editable one 80.
    EXPECT_EQ(readOnly->spinId, 0);
    EXPECT_EQ(host.Window(readOnly->controlId)->width(), 68);
    const auto* editable = host.AddNumberEdit("b", "Edited", "", Plain(0, 10));
    EXPECT_NE(editable->spinId, 0);
    EXPECT_EQ(host.Window(editable->controlId)->width(), 80);

    // Sizes of 0 ask for the default, here 65 by 24, while the list box gets the 90 by 50 it was
    // given.
    EXPECT_EQ(host.Window(host.AddTextEdit("t", "", 0, 0)->controlId)->size(), QSize(65, 24));
    EXPECT_EQ(host.Window(host.AddListBox("l", "", 90, 50)->controlId)->size(), QSize(90, 50));

    EXPECT_EQ(host.BeginGroup("g", "Group", 0)->labelId, 0);
    host.EndGroup();
    // A placeholder takes up room without having a key, and searching for the empty key finds
    // nothing.
    host.AddPlaceholder("", 0, 40);
    EXPECT_EQ(host.FindControl(""), nullptr);

    // The prefix is put in front of keys added from here on, so StLength is found as
    // walk.StLength.
    host.SetKeyPrefix("walk.");
    EXPECT_NE(host.AddValueHolder("StLength"), nullptr);
    EXPECT_NE(host.FindControl("walk.StLength"), nullptr);
}

// The flag after the value says whether it is the first object's. True starts over, false merges:
// 5 and 5 stay 5 with a count of two, while 5 and 6 turn into the mixed marker of their type.
TEST(DynamicControls, MergedValuesShowAsMixedWhereTheObjectsDisagree)
{
    Host host;
    host.AddValueHolder("v");
    host.SetIntValue("v", 5, true, 0);
    host.SetIntValue("v", 5, false, 0);
    EXPECT_EQ(host.FindControl("v")->intValue, 5);
    EXPECT_EQ(host.FindControl("v")->valueCount, 2);
    host.SetIntValue("v", 5, true, 0);
    host.SetIntValue("v", 6, false, 0);
    EXPECT_EQ(host.GetIntValue("v"), kMixedInt);
    host.SetDoubleValue("v", 1.0, true, 0);
    host.SetDoubleValue("v", 2.0, false, 0);
    EXPECT_EQ(host.GetDoubleValue("v"), kMixedDouble);
    host.SetStringValue("v", "Satin", 0, true, 0);
    EXPECT_EQ(host.GetStringValue("v"), "Satin");
    host.SetStringValue("v", "Tatami", 0, false, 0);
    EXPECT_EQ(host.GetStringValue("v"), kMixedText);
    host.SetIntValue("unknown", 1, true, 0); // ignored
    // Asking for an unknown key also gives the mixed marker, so a caller cannot tell a missing
    // control from objects that disagree.
    EXPECT_EQ(host.GetIntValue("unknown"), kMixedInt);
}

// Separates three states: one value shows with its two decimals, a mixed value shows blank but can
// still be typed over, and no value at all disables the field.
TEST(DynamicControls, NumberEditsShowTheirValueAndAreEnabledOnlyWithOne)
{
    Host host;
    host.AddNumberEdit("n", "Number", "", Plain(0, 100, 2));
    host.ArrangeControls();
    QLineEdit* edit = EditOf(host, "n");

    host.SetDoubleValue("n", 1.5, true, 0);
    EXPECT_EQ(edit->text(), "1.50");
    EXPECT_TRUE(edit->isEnabled());

    host.SetDoubleValue("n", 2.0, false, 0);
    host.RefreshControl(host.FindControl("n"));
    EXPECT_EQ(edit->text(), "");
    EXPECT_TRUE(edit->isEnabled()) << "a mixed value stays editable";

    // Resetting forgets the values, unlike merging different ones, so the refresh that follows
    // disables the field.
    host.ResetControlState(host.FindControl("n"));
    host.RefreshControl(host.FindControl("n"));
    EXPECT_FALSE(edit->isEnabled());
}

TEST(DynamicControls, AnEnteredNumberIsReadInInternalUnitsAndClampedWithAMessage)
{
    Host host;
    RecordingPrompts prompts;
    // The recorder is a local object, so the current prompts are set back to null before the test
    // ends and it is destroyed.
    SetCurrentPrompts(&prompts);
    host.AddNumberEdit("n", "Density", "", Plain(0, 100));
    QLineEdit* edit = EditOf(host, "n");

    edit->setText("");
    // An empty field reads as mixed, for both number types, so leaving it blank changes nothing in
    // the objects.
    EXPECT_EQ(host.GetDoubleValue("n"), kMixedDouble);
    EXPECT_EQ(host.GetIntValue("n"), kMixedInt);
    edit->setText("42.5");
    // Reading 42.5 as an integer rounds to 43 and raises no message, because the value lies within
    // 0 to 100.
    EXPECT_EQ(host.GetIntValue("n"), 43);
    EXPECT_TRUE(prompts.Messages().empty());

    edit->setText("150");
    // The check runs when the value is read, so the field is read just once here to get one
    // message. The result is the nearer limit, 100, and the message quotes the text as typed.
    EXPECT_EQ(host.GetDoubleValue("n"), 100.0);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text,
        "Data Validation Error on \"Density\" Entered Value of \"150\" outside range of [0,100]");
    SetCurrentPrompts(nullptr);
}

TEST(DynamicControls, ChecksAndRadioGroupsReadAsTheUserLeftThem)
{
    Host host;
    host.AddCheckBox("c", "Retrace");
    host.BeginGroup("lettering.Justification", "", CDynamicControls::kRadioGroup);
    // An option's key is the group's key, a dot and the option's number. The group's own key then
    // reads and writes the number of the chosen option.
    for (const char* option : {"0", "1", "2"})
        host.AddRadioButton(std::string("lettering.Justification.") + option, option);
    host.EndGroup();
    host.ArrangeControls();
    host.SetBuilt(true);

    auto* check = qobject_cast<QCheckBox*>(host.Window(host.FindControl("c")->labelId));
    host.SetIntValue("c", 1, true, 0);
    host.SetIntValue("c", 0, false, 0);
    host.RefreshControl(host.FindControl("c"));
    EXPECT_EQ(check->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(host.GetIntValue("c"), kMixedInt);
    // Clicks aim 8 pixels from the left, where the box is drawn, since blank room to the right of
    // a short label may not count as a hit.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
    EXPECT_EQ(check->checkState(), Qt::Unchecked) << "a click on a mixed box leaves it unchecked";
    // The two values set from code above report nothing; one report comes from the one click.
    EXPECT_EQ(host.changed, std::vector<std::string>{"c"});
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
    EXPECT_EQ(host.GetIntValue("c"), 1);
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
    EXPECT_EQ(host.GetIntValue("c"), 0);

    host.SetIntValue("lettering.Justification", 1, true, 0);
    auto* third = qobject_cast<QRadioButton*>(host.Window(host.FindControl("lettering.Justification.2")->labelId));
    EXPECT_EQ(host.GetIntValue("lettering.Justification"), 1);
    QTest::mouseClick(third, Qt::LeftButton, {}, QPoint(8, third->height() / 2));
    EXPECT_EQ(host.GetIntValue("lettering.Justification"), 2);
    // Clicking an option reports the group's key, not the option's, so a listener has one key to
    // handle for all three.
    EXPECT_EQ(host.changed.back(), "lettering.Justification");
    EXPECT_FALSE(
        qobject_cast<QRadioButton*>(host.Window(host.FindControl("lettering.Justification.1")->labelId))->isChecked());
}

// Picture buttons share the values of check boxes and radio buttons but look different. The last
// argument of AddIconButton decides whether the button holds a value (true) or is a plain push
// button (false).
TEST(DynamicControls, PictureButtonsHoldOnOffValuesAndRadioOptions)
{
    Host host;
    QPixmap picture(16, 16);
    picture.fill(Qt::darkBlue);
    const QIcon icon(picture);
    host.BeginRow("", "", 0);
    host.AddIconButton("lettering.AlphabetBold", icon, 24, 24, true);
    host.AddIconButton("push", icon, 30, 20, false);
    host.BeginGroup("align", "", CDynamicControls::kRadioGroup);
    for (const char* option : {"0", "1"})
        host.AddIconRadioButton(std::string("align.") + option, option[0] == '0' ? "Left" : "Right", icon);
    // BeginRow has no closing call of its own: the first EndGroup ends the radio group and the
    // second ends the row.
    host.EndGroup();
    host.EndGroup();
    host.ArrangeControls();
    host.SetBuilt(true);

    const CDynamicControls::Record* bold = host.FindControl("lettering.AlphabetBold");
    EXPECT_EQ(bold->kind, CDynamicControls::kCheckBox);
    EXPECT_EQ(host.FindControl("push")->kind, CDynamicControls::kButton);
    auto* toggle = qobject_cast<QAbstractButton*>(host.Window(bold->labelId));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->size(), QSize(24, 24));
    EXPECT_TRUE(toggle->text().isEmpty());
    host.SetIntValue("lettering.AlphabetBold", 1, true, 0);
    EXPECT_TRUE(toggle->isChecked());
    host.SetIntValue("lettering.AlphabetBold", 0, false, 0);
    host.RefreshControl(host.FindControl("lettering.AlphabetBold"));
    EXPECT_FALSE(toggle->isChecked()) << "a mixed value shows released";
    // A mixed picture button turns on when clicked, whereas a mixed check box is cleared. It shows
    // released while mixed, so pressing it down is the natural next state.
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(host.GetIntValue("lettering.AlphabetBold"), 1);
    EXPECT_EQ(host.changed, std::vector<std::string>{"lettering.AlphabetBold"});

    const CDynamicControls::Record* right = host.FindControl("align.1");
    EXPECT_EQ(right->kind, CDynamicControls::kIconRadio);
    auto* rightButton = qobject_cast<QAbstractButton*>(host.Window(right->labelId));
    auto* leftButton = qobject_cast<QAbstractButton*>(host.Window(host.FindControl("align.0")->labelId));
    EXPECT_EQ(rightButton->size(), QSize(22, 20));
    // The name given for the option is used as its tool tip, as the button itself shows only the
    // picture.
    EXPECT_EQ(rightButton->toolTip(), "Right");
    host.SetIntValue("align", 0, true, 0);
    EXPECT_TRUE(leftButton->isChecked());
    QTest::mouseClick(rightButton, Qt::LeftButton);
    EXPECT_EQ(host.GetIntValue("align"), 1);
    EXPECT_FALSE(leftButton->isChecked());
    EXPECT_EQ(host.changed.back(), "align");
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        host.m_window.grab().save(QString("%1/picture-buttons.png").arg(folder));
}

// While collecting, string calls walk through the items of a list box instead of looking up a key.
// The flag of BeginCollect picks the direction: true reads the items, false writes them.
TEST(DynamicControls, CollectModeReadsAndRefillsTheItemsOfAListBox)
{
    Host host;
    host.AddListBox("names", "Names:", 0, 0);
    host.ArrangeControls();
    auto* list = qobject_cast<QListWidget*>(host.Window(host.FindControl("names")->controlId));
    ASSERT_NE(list, nullptr);
    list->addItems({"Ann", "Bea", "Cid"});
    const std::size_t records = host.Records().size();

    host.BeginCollect("names", true);
    EXPECT_TRUE(host.IsCollecting());
    // The key passed in is ignored here; each call returns the next item, and the mixed text after
    // the third marks the end.
    for (const char* name : {"Ann", "Bea", "Cid"})
        EXPECT_EQ(host.GetStringValue("any key"), name);
    EXPECT_EQ(host.GetStringValue("names"), kMixedText) << "past the last item";
    host.EndCollect();
    EXPECT_FALSE(host.IsCollecting());

    // Two values refill the list; the third collected item is deleted.
    host.BeginCollect("names", false);
    host.SetStringValue("names.Name", "Dan", 0, false, 0);
    host.SetStringValue("names.Name", "Eve", 0, false, 0);
    host.EndCollect();
    // The two written values add a record each, on top of those that were there before.
    EXPECT_EQ(host.Records().size(), records + 2);
    EXPECT_EQ(host.FindControl("names")->kind, CDynamicControls::kListBox) << "the key still finds the list box";
    // The list had three items and two were written, so the refresh has to overwrite two texts and
    // remove the leftover third row.
    host.SetControlState("names", 1, false);
    host.RefreshControl(host.FindControl("names"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "Dan");
    EXPECT_EQ(list->item(1)->text(), "Eve");
}

TEST(DynamicControls, ALinkLabelReportsItsClickWithItsCornerUnlessAPopupIsOpen)
{
    Host host;
    host.AddNumberEdit("fill.Density", "Density:", "", Plain(0, 100));
    host.ArrangeControls();
    host.SetBuilt(true);
    host.m_window.show();
    host.AddLinkControl("fill.Density");
    QWidget* label = host.Window(host.FindControl("fill.Density")->labelId);
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(host.links, std::vector<std::string>{"fill.Density"});
    // The corner is given in screen coordinates at the bottom left of the label, which is where a
    // popup below it would start.
    EXPECT_EQ(host.linkCorner, label->mapToGlobal(label->rect().bottomLeft()));
    // With the shared marker set, the click belongs to closing a popup and must not open another.
    // The marker is cleared straight away because other tests read it too.
    PopupMarker() = kPopupOpenMarker;
    QTest::mouseClick(label, Qt::LeftButton);
    PopupMarker() = 0;
    EXPECT_EQ(host.links.size(), 1u);
}

TEST(DynamicControls, EditsAndSpinsReportTheirKeyOnceTheUserIsDone)
{
    Host host;
    host.AddNumberEdit("n", "Length", "", Plain(0, 100));
    host.ArrangeControls();
    // The value is set before the control set is marked as built, so the field starts at 10 and
    // the list of changes starts empty.
    host.SetDoubleValue("n", 10, true, 0);
    host.SetBuilt(true);
    QLineEdit* edit = EditOf(host, "n");

    host.m_window.show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(host.changed.empty()) << "an unchanged text reports nothing";
    edit->selectAll();
    // All the text is selected first, so typing replaces the old number and does not add to it.
    QTest::keyClicks(edit, "12");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(host.changed, std::vector<std::string>{"n"});

    host.changed.clear();
    host.SetDoubleValue("n", 12, true, 0);
    host.OnSpinScroll(*host.FindControl("n"), 12);
    EXPECT_TRUE(host.changed.empty()) << "a spin landing on the held value reports nothing";
    // The held value is 12, so 13 is a real change: the spin writes the new text to the field and
    // reports the key once.
    host.OnSpinScroll(*host.FindControl("n"), 13);
    EXPECT_EQ(edit->text(), "13");
    EXPECT_EQ(host.changed, std::vector<std::string>{"n"});
}

TEST(DynamicControls, RowsLineUpTheirControlsAndCollapsedRowsGiveUpTheirPlace)
{
    Host host;
    host.BeginGroup("", "", 0);
    host.AddNumberEdit("short", "W", "", Plain(0, 10));
    host.AddNumberEdit("long", "A much longer label", "", Plain(0, 10));
    host.AddNumberEdit("last", "Last", "", Plain(0, 10));
    host.EndGroup();
    host.SetHideWhenDisabled("long", true);
    host.ArrangeControls();

    QWidget* first = EditOf(host, "short");
    QWidget* second = EditOf(host, "long");
    QWidget* third = EditOf(host, "last");
    // The controls start at one x although the labels differ in length, because the longest label
    // sets the start for the whole group.
    EXPECT_EQ(first->x(), second->x());
    EXPECT_EQ(first->x(), third->x());
    EXPECT_GT(third->y(), second->y());

    const int before = third->y();
    const auto* longRow = host.FindControl("long");
    // Taken before the row folds: its height and a margin above and below. That is exactly how far
    // the last row should move up.
    const int rowExtent = longRow->bounds.height() + 2 * longRow->margin;
    // The long row is left without a value on purpose. It counts as disabled, and with hiding
    // switched on for it the refresh folds it away.
    host.SetDoubleValue("short", 1, true, 0);
    host.SetDoubleValue("last", 1, true, 0);
    host.RefreshControl();
    EXPECT_TRUE(host.FindControl("long")->flags & CDynamicControls::kCollapsed);
    EXPECT_TRUE(second->isHidden());
    EXPECT_EQ(third->y(), before - rowExtent);
}

TEST(DynamicControls, FoldedRowsGiveUpTheirRoomAcrossTheirGroupsToo)
{
    // Two groups side by side: the left one narrows when its wide row folds, the right one shortens when two of
    // its three rows fold, and the row holding both follows its tallest group.
    Host host;
    host.BeginRow("", "", 0);
    host.BeginGroup("left", "", 0);
    host.AddTextEdit("narrow", "", 60, 24);
    host.AddTextEdit("wide", "", 200, 24);
    host.EndGroup();
    host.BeginGroup("right", "", 0);
    for (const char* key : {"top", "middle", "bottom"})
        host.AddTextEdit(key, "", 60, 24);
    host.EndGroup();
    host.EndGroup();
    for (const char* key : {"wide", "middle", "bottom"})
        host.SetHideWhenDisabled(key, true);
    host.ArrangeControls();
    const QRect full = host.ContentExtent();
    QWidget* right = host.Window(host.FindControl("top")->controlId);
    const int rightAt = right->x();

    // Clears all values before setting the listed ones, so the rows not named end up disabled and
    // fold. Without the reset, rows from an earlier call would stay open.
    auto show = [&host](std::initializer_list<const char*> keys) {
        host.ResetControlState();
        for (const char* key : keys)
            host.SetStringValue(key, "1", 0, true, 0);
        host.RefreshControl();
    };
    show({"narrow", "top"});
    // The left group shrinks from the 200 of its wide row to the 60 of its narrow one, so the
    // right group moves left by 140.
    EXPECT_EQ(right->x(), rightAt - 140) << "the right group moves into the room the wide row left";
    EXPECT_EQ(host.FindControl("left")->bounds.width(), host.FindControl("narrow")->bounds.width());
    const QRect folded = host.ContentExtent();
    EXPECT_EQ(folded.width(), full.width() - 140);
    const auto* left = host.FindControl("left");
    const auto* shortened = host.FindControl("right");
    EXPECT_EQ(shortened->bounds.height(), left->bounds.height()) << "one row each";
    // The height followed the right group's three rows and now follows one, so two rows are gone,
    // each as high as its control plus a margin of 2 on either side.
    EXPECT_EQ(folded.height(), full.height() - (host.FindControl("top")->bounds.height() + 2 * 2) * 2);

    show({"narrow", "wide", "top", "middle", "bottom"});
    EXPECT_EQ(host.ContentExtent(), full) << "unfolding gives the room back";
    EXPECT_EQ(right->x(), rightAt);
}

// The windows come from a dialog table and are bound to keys by their ids instead of being created
// by the control set, so values and folding work as usual but positions stay with the dialog.
TEST(DynamicControls, BoundControlsOfADialogStayInPlaceAndCarryTheirKeysValues)
{
    using K = DialogControlKind;
    constexpr DialogControl dialog[] = {
        {100, K::TextRight, "Length:", {10, 10, 40, 8}},
        {101, K::EditRight, "", {60, 8, 30, 14}},
        {102, K::Text, "XXX", {95, 10, 20, 8}},
        {103, K::CheckBox, "Lock", {10, 30, 50, 10}},
        {104, K::EditRight, "", {60, 50, 30, 14}},
    };
    Host host;
    CreateDialogControls(host.m_window, dialog, host.m_window.font());
    NumberEditRange length = Plain(0, 1000);
    length.measureKind = PV_COLUMN_WIDTH;
    host.BeginGroup("", "", 0);
    host.BindNumberEdit("length", 100, 101, 102, length);
    host.BindCheckBox("lock", 103);
    // An id of 0 says that this row has no label and no unit text.
    host.BindNumberEdit("folding", 0, 104, 0, Plain(0, 10));
    host.EndGroup();
    host.SetHideWhenDisabled("folding", true);
    QWidget* edit = host.FindChildWindow(101);
    // The table is in dialog units, which depend on the font, so the expected place is converted
    // with the same font that was used to create the windows.
    const QRect placed = DialogUnitsToPixels(dialog[1].place, host.m_window.font());
    ASSERT_EQ(edit->geometry(), placed);
    host.ArrangeControls();
    host.SetBuilt(true);
    EXPECT_EQ(edit->geometry(), placed) << "the dialog, not the arrangement, places bound controls";

    host.SetDoubleValue("length", 45, true, 0);
    host.SetIntValue("lock", kMixedInt, true, 0);
    // The folding row has no value and is hidden by this refresh, but the length field must not
    // move, since bound controls take no part in the arrangement.
    host.RefreshControl();
    EXPECT_EQ(edit->geometry(), placed) << "a bound row that folds away moves nothing";
    EXPECT_TRUE(host.FindChildWindow(104)->isHidden());
    EXPECT_NE(qobject_cast<QLabel*>(host.FindChildWindow(102))->text(), "XXX") << "the user's unit replaces it";
    auto* lock = qobject_cast<QCheckBox*>(host.FindChildWindow(103));
    EXPECT_EQ(lock->checkState(), Qt::PartiallyChecked);
    host.m_window.show();
    QTest::mouseClick(lock, Qt::LeftButton);
    EXPECT_EQ(host.GetIntValue("lock"), 0) << "a mixed box, clicked, is cleared";
    EXPECT_EQ(host.changed, std::vector<std::string>{"lock"});
}

// Columns take the widest cell: 80 from 80 and 40, and 60 from 30 and 60. By default the narrow
// cells sit at the left of their column, centring moves them by half the spare room and stretching
// fills the column.
TEST(DynamicControls, RowsOfAnAlignedGroupShareColumnsCentredOrStretchedAsAsked)
{
    // Two rows whose cells differ in width: the columns are 80 and 60 wide.
    struct Case {
        std::uint32_t flags;
        int narrowLeft; // the 40-wide cell of the second row, relative to the first column's start
        int narrowWidth;
    };
    for (const Case& c : {Case{CDynamicControls::kAlignColumns, 0, 40},
             Case{CDynamicControls::kAlignColumns | CDynamicControls::kCentre, 20, 40},
             Case{CDynamicControls::kAlignColumns | CDynamicControls::kStretch, 0, 80}}) {
        Host host;
        host.BeginGroup("", "", 0);
        host.BeginGroup("columns", "", c.flags);
        host.BeginRow("", "", 0);
        QWidget* wide = host.Window(host.AddStatic("wide", "", 80, 20)->labelId);
        QWidget* narrowSecond = host.Window(host.AddStatic("b", "", 30, 20)->labelId);
        host.EndGroup();
        host.BeginRow("", "", 0);
        QWidget* narrow = host.Window(host.AddStatic("c", "", 40, 20)->labelId);
        QWidget* second = host.Window(host.AddStatic("d", "", 60, 20)->labelId);
        host.EndGroup();
        host.EndGroup();
        host.EndGroup();
        host.ArrangeControls();

        const int start = wide->x();
        // Centred, the 40-wide cell starts at (80 - 40) / 2 = 20.
        EXPECT_EQ(narrow->x() - start, c.narrowLeft) << c.flags;
        EXPECT_EQ(narrow->width(), c.narrowWidth) << c.flags;
        EXPECT_EQ(second->x(), start + 80) << c.flags;
        // The second column starts right after the first, 80 from the start. Centring adds (60 -
        // 30) / 2 = 15 for the narrow cell, which has no effect on the 60-wide one.
        EXPECT_EQ(narrowSecond->x(), start + 80 + (c.flags & CDynamicControls::kCentre ? 15 : 0)) << c.flags;
        EXPECT_EQ(narrowSecond->width(), c.flags & CDynamicControls::kStretch ? 60 : 30) << c.flags;
    }
}

TEST(DynamicControls, AVerticalGroupCanCentreItsRowsOnTheWidest)
{
    for (const std::uint32_t flags : {CDynamicControls::kCentre, CDynamicControls::kStretch}) {
        Host host;
        // Here the flag is on the vertical group itself, so its rows follow the widest one, 100.
        // The narrow row starts 30 further in when centred, or grows to 100 when stretched; its
        // centre is the same either way.
        host.BeginGroup("", "", flags);
        QWidget* wide = host.Window(host.AddStatic("wide", "", 100, 20)->labelId);
        QWidget* narrow = host.Window(host.AddStatic("narrow", "", 40, 20)->labelId);
        host.EndGroup();
        host.ArrangeControls();
        const int wideCentre = wide->x() + wide->width() / 2;
        EXPECT_EQ(narrow->x() + narrow->width() / 2, wideCentre) << flags;
        EXPECT_EQ(narrow->width(), flags == CDynamicControls::kStretch ? 100 : 40);
    }
    // Halves go up when rectangles of doubles become whole units.
    EXPECT_EQ(CDynamicControls::BoundsToRect(CRect2D(0.5, 2.49, -0.5, 3.5)), QRect(1, 0, 1, 4));
}

} // namespace
} // namespace corvantia::testing
