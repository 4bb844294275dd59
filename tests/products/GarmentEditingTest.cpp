/*
 * Checks the rules for editing garment data: which colour fields and sizes are accepted, how sizes
 * are matched and completed, and how combinations and layer order are made. The checks return a
 * message for the first problem found, or nothing when the input is fine.
 */
#include "products/GarmentFixtures.h"

#include "products/garment/GarmentEditing.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

TEST(GarmentEditing, ColourNamesAndCodesAreCheckedForFileNames)
{
    EXPECT_EQ(CheckColorField("Color Code:", ""), "Validation Error on Field: \"Color Code:\", The field is empty");
    // The text *NULL* counts as empty too and gives the same message.
    EXPECT_EQ(CheckColorField("Color Name:", "*NULL*"), EmptyFieldMessage("Color Name:"));
    EXPECT_EQ(CheckColorField("Color Code:", "RD/2"), "Color Code: Contains Illegal Characters (/\\:*?\"<>)");
    EXPECT_EQ(CheckColorField("Color Code:", "RD-2"), std::nullopt);
}

TEST(GarmentEditing, SizesAreCheckedInOrderAndMatchedByNameOrCode)
{
    CProductSizeData size;
    // Each step fills just the field complained about last, which pins the order: name, code,
    // weight, price. Weight and price start at a value that is not above 0.
    EXPECT_EQ(CheckSize(size), EmptyFieldMessage("Size:"));
    size.Size = "Large";
    EXPECT_EQ(CheckSize(size), EmptyFieldMessage("Size Code:"));
    size.SizeCode = "L";
    EXPECT_EQ(CheckSize(size), "Data Validation Error on \"Weight:\" Number must be greater than 0");
    size.Weight = 0.3;
    EXPECT_EQ(CheckSize(size), "Data Validation Error on \"Price:\" Number must be greater than 0");
    size.Price = 9.5;
    EXPECT_EQ(CheckSize(size), std::nullopt);

    std::vector<CProductSizeData> sizes;
    // Returns the index of the entry added or replaced.
    EXPECT_EQ(AddOrReplaceSize(sizes, size), 0);
    CProductSizeData renamed = size;
    renamed.Size = "Big";
    EXPECT_EQ(AddOrReplaceSize(sizes, renamed), 0) << "the same code renames the size";
    EXPECT_EQ(sizes[0].Size, "Big");
    CProductSizeData other = size;
    other.Size = "Small";
    other.SizeCode = "S";
    // Neither name nor code matches an entry, so the size is appended at index 1.
    EXPECT_EQ(AddOrReplaceSize(sizes, other), 1);

    sizes.push_back({});
    sizes.back().Size = "XL";
    sizes.push_back({});
    sizes.back().SizeCode = "XXL";
    // Whichever of name and code is present fills the other, in both directions.
    FillEmptySizeNames(sizes);
    EXPECT_EQ(sizes[2].SizeCode, "XL");
    EXPECT_EQ(sizes[3].Size, "XXL");
}

TEST(GarmentEditing, AddAllMakesEveryCombinationInEverySize)
{
    RegisterGarmentFixtures();
    CGPColorComboData garment;
    CGPColorLayer* body = garment.FindLayer("Body", true);
    CGPColorLayer* collar = garment.FindLayer("Collar", true);
    for (const char* name : {"Red", "Green", "Blue"})
        AddSet(*body, name, "", 0x0000C0);
    for (const char* name : {"White", "Black"})
        AddSet(*collar, name, "", 0xFFFFFF);
    // Combinations follow ColorOrder, so it must be rebuilt once the layers exist. Here it becomes
    // Body, Collar.
    garment.RebuildColorOrder();
    EXPECT_FALSE(AddAllCombinations(garment)) << "no size yet";

    garment.ProductMaster->SizeData = {{}, {}};
    garment.ProductMaster->SizeData[0].SizeCode = "L";
    garment.ProductMaster->SizeData[1].SizeCode = "M";
    ASSERT_TRUE(AddAllCombinations(garment));
    // Three body colours times two collar colours. The index is body * 2 + collar, so Blue/Black
    // is 2 * 2 + 1 = 5. Each one carries both sizes, and the first is the default.
    ASSERT_EQ(garment.ValidColors.size(), 6u);
    EXPECT_EQ(CombinationLabel(*garment.ValidColors[0]), "Red/White (L,M)");
    EXPECT_EQ(CombinationLabel(*garment.ValidColors[1]), "Red/Black (L,M)") << "the last layer changes fastest";
    EXPECT_EQ(CombinationLabel(*garment.ValidColors[5]), "Blue/Black (L,M)");
    EXPECT_EQ(garment.ValidColors[0]->IsDefault, 1);
    EXPECT_EQ(garment.ValidColors[1]->IsDefault, 0);

    // Returns the layer's new position. A move past the front is ignored, and the move by 1 swaps
    // the two layers.
    EXPECT_EQ(MoveInColorOrder(garment, 0, -1), 0) << "the first stays first";
    EXPECT_EQ(MoveInColorOrder(garment, 0, 1), 1);
    EXPECT_EQ(garment.ColorOrder, (std::vector<std::string>{"Collar", "Body"}));
}

} // namespace
} // namespace corvantia::testing
