/*
 * Checks the way of a property value from objects into a control row and back. ApplyWalkProperties
 * or an Exchange call fills a store from one or more objects, LoadGroups shows the store in the
 * rows, and ReadControl puts a row's content back into a definition of the store. The same
 * ApplyWalkProperties then writes to an object once the store has left its defining state. Objects
 * that disagree must give an empty row, and an empty row must not be read.
 */
#include "app/panels/PropertyBinding.h"

#include "app/AppTesting.h"
#include "app/panels/DynamicControls.h"
#include "objects/core/KindRegistry.h"
#include "objects/runs/RunProperties.h"
#include "objects/runs/Walk.h"
#include "properties/store/PropManagerBase.h"
#include "properties/values/ListDef.h"
#include "properties/values/ValueDef.h"
#include "stitches/points/PointKinds.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// A straight run of 600 points. At a stitch length of 30 that is about 20 stitches, at 60 about
// 10, which gives the tests a count to compare.
std::unique_ptr<CWalk> WalkOf(double stitchLength)
{
    RegisterDesignCoreClasses();
    auto walk = std::make_unique<CWalk>();
    walk->m_mainPoints.Append(CPoint2D(0, 0), PointKind::Corner);
    walk->m_mainPoints.Append(CPoint2D(600, 0), PointKind::Corner);
    walk->SetStitchLength(stitchLength);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

// A single number row for the walk's stitch length, built without a dialog around it.
struct WalkRows : CDynamicControls {
    WalkRows()
    {
        TestApplication();
        parent = std::make_unique<QWidget>();
        // The parent is set before the row is added and SetBuilt comes last, after the controls
        // have been arranged.
        SetParentWindow(parent.get());
        BeginGroup("", "", 0);
        NumberEditRange range;
        range.maximum = 1000;
        range.decimals = 1;
        AddNumberEdit("walk.StLength", "Stitch length", "", range);
        EndGroup();
        ArrangeControls();
        SetBuilt(true);
    }
    // Goes from property key to control id to widget; the cast gives null if the widget is not a
    // line edit.
    QLineEdit* Edit() { return qobject_cast<QLineEdit*>(Window(FindControl("walk.StLength")->controlId)); }
    std::unique_ptr<QWidget> parent;
};

TEST(PropertyBinding, ARowShowsTheSelectionsValueAndItsEditReachesTheObject)
{
    auto first = WalkOf(30.0);
    auto second = WalkOf(30.0);
    CPropManager store;
    // The store gathers values here. Only the first walk is read, so a later change in the second
    // can come from nothing but the edited store.
    ApplyWalkProperties(store, first.get(), nullptr);
    WalkRows rows;
    LoadGroups(rows, store, {"Walk"});
    EXPECT_EQ(rows.Edit()->text(), "30.0");
    EXPECT_TRUE(rows.Edit()->isEnabled());

    rows.Edit()->setText("60");
    CValueDef* definition = FindDefinition(store, {"Walk"}, "walk.StLength");
    ASSERT_NE(definition, nullptr);
    ASSERT_TRUE(ReadControl(rows, "walk.StLength", *definition));
    const std::size_t before = second->Stitches().size();
    // Turns the store from gathering to writing, and names the edited key with its group. Both
    // must happen before the next ApplyWalkProperties call, which now hands the 60 to the second
    // walk.
    store.SetDefining(false);
    store.SetEditedKey("walk.StLength", "Walk");
    ApplyWalkProperties(store, second.get(), nullptr);
    EXPECT_EQ(second->GetStitchLength(), 60.0);
    EXPECT_LT(second->Stitches().size(), before) << "longer stitches, fewer of them";
}

TEST(PropertyBinding, DisagreeingObjectsLeaveTheRowEmptyAndAnEmptyRowIsNotRead)
{
    auto first = WalkOf(30.0);
    auto second = WalkOf(45.0);
    CPropManager store;
    // BeginObject opens the first object and NextObject separates it from the second, so 30 and 45
    // meet under one key and count as a disagreement.
    store.BeginObject();
    ApplyWalkProperties(store, first.get(), nullptr);
    store.NextObject();
    ApplyWalkProperties(store, second.get(), nullptr);
    WalkRows rows;
    LoadGroups(rows, store, {"Walk"});
    EXPECT_EQ(rows.Edit()->text(), "");
    CValueDef* definition = FindDefinition(store, {"Walk"}, "walk.StLength");
    ASSERT_NE(definition, nullptr);
    // A false result keeps the blank text from being taken as a value that would be written to
    // both walks.
    EXPECT_FALSE(ReadControl(rows, "walk.StLength", *definition));
}

/// One list row for an enumeration key whose items are fetched only when the list drops down.
struct ChoiceRow : CDynamicControls {
    ChoiceRow()
    {
        TestApplication();
        parent = std::make_unique<QWidget>();
        SetParentWindow(parent.get());
        BeginGroup("", "", 0);
        AddComboBox("underlay.primary.Type", "Type", 120, 160, false, true);
        EndGroup();
        ArrangeControls();
        SetBuilt(true);
    }
    QComboBox* Combo() { return qobject_cast<QComboBox*>(Window(FindControl("underlay.primary.Type")->controlId)); }
    std::unique_ptr<QWidget> parent;
};

TEST(PropertyBinding, AClosedListShowsTheNameOfItsChoiceAndNothingWhenTheObjectsDisagree)
{
    // The text alternates names and values: None is -1, ZigZag is 0, Fill is 4.
    CListDef list("None,-1,ZigZag,0,Fill,4", 0);
    // Plays one object per entry of types. NextObject comes between objects but not before the
    // first, and the group is opened again for each of them because the key belongs to it.
    const auto define = [&list](CPropManager& store, std::initializer_list<int> types) {
        store.SetDefining(true);
        store.BeginObject();
        bool first = true;
        for (int type : types) {
            if (!first)
                store.NextObject();
            first = false;
            store.BeginGroup("Top Stitching::Underlay", false);
            store.ExchangeEnum("underlay.primary.Type", &type, &list);
        }
    };
    CPropManager single;
    // The value -1 is a real choice with the name None, distinct from the empty text that marks a
    // disagreement.
    define(single, {-1});
    ChoiceRow row;
    LoadGroups(row, single, {"Top Stitching::Underlay"});
    EXPECT_EQ(row.Combo()->currentText(), "None");
    CValueDef* definition = FindDefinition(single, {"Top Stitching::Underlay"}, "underlay.primary.Type");
    ASSERT_NE(definition, nullptr);
    ASSERT_TRUE(ReadControl(row, "underlay.primary.Type", *definition));
    // The cast holds because the key was defined through ExchangeEnum.
    EXPECT_EQ(static_cast<CEnumValueDef*>(definition)->value, -1) << "the shown name reads back as its value";

    CPropManager mixed;
    define(mixed, {-1, 4});
    ChoiceRow mixedRow;
    LoadGroups(mixedRow, mixed, {"Top Stitching::Underlay"});
    EXPECT_EQ(mixedRow.Combo()->currentText(), "");
    definition = FindDefinition(mixed, {"Top Stitching::Underlay"}, "underlay.primary.Type");
    ASSERT_NE(definition, nullptr);
    EXPECT_FALSE(ReadControl(mixedRow, "underlay.primary.Type", *definition));
}

} // namespace
} // namespace corvantia::testing
