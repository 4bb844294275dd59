/*
 * Checks how the values of a cross stitch page are gathered from several objects and written back
 * to them. Painted makes an object with one painted cell, Loaded passes objects through
 * LoadFromObject in turn, and the tests then call StoreToObject and look at the parameters and
 * cells.
 */
#include "document/pages/CrossStitchValues.h"
#include "objects/core/KindRegistry.h"
#include "objects/special/CrossStitchWalk.h"

#include <gtest/gtest.h>

#include <memory>

namespace corvantia {
namespace {

std::unique_ptr<CCrossStitchWalk> Painted(int shape, double width, double height, double overlap)
{
    auto object = std::make_unique<CCrossStitchWalk>();
    object->Params().XGridDimensions = width;
    object->Params().YGridDimensions = height;
    object->Params().Overlap = overlap;
    object->Params().ShapeType = shape;
    object->SetRange({0, 0, 2, 2});
    object->PaintCell(1, 1, 1);
    return object;
}

CCrossStitchValues Loaded(const std::vector<CCrossStitchWalk*>& objects)
{
    CCrossStitchValues values;
    // The second argument tells the stage of the loading: 0 for the first object, 1 for each later
    // one, and 2 for the closing call, which carries no object.
    for (std::size_t i = 0; i < objects.size(); ++i)
        values.LoadFromObject(objects[i], i == 0 ? 0 : 1);
    values.LoadFromObject(nullptr, 2);
    return values;
}

TEST(CrossStitchPage, MixedValuesShowEmptyAndStayOnApply)
{
    RegisterDesignCoreClasses();
    auto a = Painted(CrossShape::kCross, 30, 30, 4);
    auto b = Painted(CrossShape::kStar1, 30, 40, 6);
    CCrossStitchValues values = Loaded({a.get(), b.get()});
    // The overlaps 4 and 6 differ, so the field reads 0.0. Storing must skip it, or both objects
    // would lose their own overlap.
    EXPECT_EQ(values.overlap, 0.0);
    EXPECT_EQ(values.shape, CCrossStitchValues::kMixed);
    EXPECT_FALSE(values.lock) << "30 x 30 and 30 x 40 cannot be locked";
    values.StoreToObject(*a);
    values.StoreToObject(*b);
    EXPECT_EQ(a->Params().Overlap, 4);
    EXPECT_EQ(b->Params().Overlap, 6);
    EXPECT_EQ(b->ShapeInUse(), CrossShape::kStar1) << "mixed shapes change nothing";
    EXPECT_EQ(b->Params().YGridDimensions, 40);
}

TEST(CrossStitchPage, AChosenShapeRepaintsEveryCellAndTheLockMirrorsSizes)
{
    RegisterDesignCoreClasses();
    auto star = Painted(CrossShape::kStar1, 20, 20, 0);
    CCrossStitchValues values = Loaded({star.get()});
    EXPECT_EQ(values.shape, CrossShape::kStar1);
    values.shape = CrossShape::kCross;
    values.StoreToObject(*star);
    EXPECT_EQ(star->ShapeInUse(), CrossShape::kCross);
    EXPECT_EQ(star->Cells()[1][1].size(), 4u);
    EXPECT_TRUE(star->StitchesValid());

    EXPECT_TRUE(values.lock);
    values.SetSize(true, 3.5);
    EXPECT_EQ(values.sizeY, 3.5);
    // With the lock off, setting one size must leave the other alone, so sizeX keeps its 3.5.
    values.SetLock(false);
    values.SetSize(false, 2.0);
    EXPECT_EQ(values.sizeX, 3.5);
}

} // namespace
} // namespace corvantia
