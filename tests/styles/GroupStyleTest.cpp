/*
 * Checks in memory how named group styles are created and brought into a record. A new group has
 * the stitch type that its name stands for and DBL_MAX for the other numbers of its page, so
 * applying it changes only what was really set. The last two tests go through a property store:
 * one record defines the keys, one key is marked as edited, and a second record with its own
 * groups applies the store.
 */
#include "properties/store/PropManagerBase.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace corvantia {
namespace {

TEST(GroupStyles, AGroupStyleHoldsOnlyItsGroup)
{
    CStyleDefaults style;
    // The map in SubStyles owns the new record; the returned pointer only refers to it.
    CStyleDefaults* tackle = style.CreateGroupStyle("Fill.Tackle");
    EXPECT_EQ(style.SubStyles.at("Fill.Tackle").get(), tackle);
    EXPECT_EQ(tackle->Params.MainFill.StitchType, 5);
    EXPECT_EQ(tackle->Params.MainFill.Density, DBL_MAX);
    EXPECT_EQ(tackle->Params.StitchLine.Type, 104) << "the walk is not part of the fill group";

    CStyleDefaults* bean = style.CreateGroupStyle("Walk.Bean");
    EXPECT_EQ(bean->Params.StitchLine.Type, 105);
    EXPECT_EQ(bean->Params.MainFill.StitchType, 1);
    EXPECT_EQ(bean->Params.StitchLine.StLength, DBL_MAX);

    // A name that belongs to no known family marks nothing as missing, so the density is the
    // factory 4.0.
    CStyleDefaults* plain = style.CreateGroupStyle("Plain");
    EXPECT_EQ(plain->Params.MainFill.Density, 4.0);
}

TEST(GroupStyles, ChangingTheFillTypeAppliesItsGroup)
{
    CStyleDefaults style;
    style.Params.MainFill.Density = 6.0;
    style.Params.MainFill.StitchAngle = 30.0;
    CStyleDefaults* fill = style.CreateGroupStyle("Fill.Fill");
    fill->Params.MainFill.Density = 2.2;

    // Type 1 selects the group Fill.Fill. Its density 2.2 replaces the 6.0, while its angle is
    // missing and the 30 stays.
    int type = 1;
    style.ApplyFillTypeGroup(type, nullptr, "Fill", "");
    EXPECT_EQ(type, 1);
    EXPECT_EQ(style.Params.MainFill.Density, 2.2);
    EXPECT_EQ(style.Params.MainFill.StitchAngle, 30.0) << "a missing group value leaves the style's own";

    // A type whose group exists nowhere changes nothing.
    int zigzag = 2;
    style.ApplyFillTypeGroup(zigzag, nullptr, "Fill", "");
    EXPECT_EQ(zigzag, 2);
    EXPECT_EQ(style.Params.MainFill.Density, 2.2);

    // A named fabric style takes the wide fill instead.
    CStyleDefaults fabric;
    fabric.FabricStyleName = "Denim";
    fabric.Params.AutoFill2.Density = 3.9;
    int wide = 1;
    fabric.ApplyFillTypeGroup(wide, nullptr, "Fill", "");
    EXPECT_EQ(fabric.Params.MainFill.Density, 3.9);
}

TEST(GroupStyles, EditingTheFillTypeBringsItsGroupStyle)
{
    CStyleDefaults style;
    style.CreateGroupStyle("Fill.Satin")->Params.MainFill.Density = 3.1;

    CStyleDefaults edited;
    edited.Params.MainFill.StitchType = 0;
    CPropManager store;
    edited.ExchangeProperties(store, CStyleDefaults::kDefine, "Fill", 0, nullptr);
    // Only the key marked as edited counts when the store is applied. The density 3.1 therefore
    // comes from the Fill.Satin group of the receiving record, which type 0 selects, and not from
    // the edited one.
    store.SetEditedKey("fill.StitchType", "Top Stitching");
    style.ExchangeProperties(store, CStyleDefaults::kApply, "Fill", 0, nullptr);
    EXPECT_EQ(style.Params.MainFill.StitchType, 0);
    EXPECT_EQ(style.Params.MainFill.Density, 3.1);
}

TEST(GroupStyles, EditingTheWalkTypeBringsItsGroupStyle)
{
    CStyleDefaults style;
    style.CreateGroupStyle("Walk.Bean")->Params.StitchLine.StLength = 19.0;

    CStyleDefaults edited;
    edited.Params.StitchLine.Type = 105;
    CPropManager store;
    edited.ExchangeProperties(store, CStyleDefaults::kDefine, "Walk", 0, nullptr);
    // The walk works likewise: type 105 selects Walk.Bean of the receiving record, which supplies
    // the length 19.
    store.SetEditedKey("walk.Type", "Walk");
    style.ExchangeProperties(store, CStyleDefaults::kApply, "Walk", 0, nullptr);
    EXPECT_EQ(style.Params.StitchLine.Type, 105);
    EXPECT_EQ(style.Params.StitchLine.StLength, 19.0);
}

} // namespace
} // namespace corvantia
