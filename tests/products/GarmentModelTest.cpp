/*
 * Checks the garment colour model by building a small garment in memory, running an operation on
 * it and comparing the lists left behind. The saving tests send it through the XML, binary and
 * class archive forms and hand the copy to one shared helper. Other tests rename, move, duplicate
 * and delete layers, sets and views, or rebuild items and combinations from each other.
 * Combinations and items hold plain pointers to colour sets that the layers own, so deleting a set
 * has to reach both. Positions of colour sets count from 1, those of views from 0.
 */
#include "products/GarmentFixtures.h"

#include "objects/ArchiveHelpers.h"

#include <gtest/gtest.h>

#include <regex>

namespace corvantia::testing {
namespace {

// Registration runs before each test, because gtest may run any of them alone; it therefore has to
// bear being repeated within one process.
class GarmentModelTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterGarmentFixtures(); }
};

/// What every archive form must give back of the sample garment.
void ExpectSampleGarment(const CGPColorComboData& copy)
{
    // A failed ASSERT leaves this helper only, and the calling test goes on. Sizes are asserted
    // before elements are indexed, so a short list ends the checks here instead of being read past
    // its end.
    ASSERT_EQ(copy.Views.size(), 1u);
    ASSERT_TRUE(copy.Views[0]->ImageData);
    const CGPColorChangeImageData& view = *copy.Views[0]->ImageData;
    EXPECT_EQ(view.ViewName, "Front");
    EXPECT_EQ(view.ImageWidth, 200);
    EXPECT_EQ(view.ImageHeight, 160);
    EXPECT_EQ(view.JpegData, (std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xD9}));
    ASSERT_EQ(view.OutlineData.size(), 2u);
    EXPECT_EQ(view.OutlineData[1]->GetName(), "Collar");
    // The mask outlines are laid over the picture again as the view loads.
    EXPECT_EQ(view.LayerNames, (std::vector<std::string>{"Body", "Collar"}));
    // The two rectangles together span x 20 to 180 and y 10 to 150. Ten pixels more on each side
    // give 10, 0, 190, 160, and the bottom is held to 159, the last row of a picture 160 high.
    EXPECT_EQ(view.ClipRect, (PixelRect{10, 0, 190, 159}));

    ASSERT_EQ(copy.Masks.size(), 2u);
    EXPECT_EQ(copy.Masks[0]->LayerName, "Body");
    ASSERT_EQ(copy.Masks[0]->Colors.size(), 2u);
    EXPECT_EQ(copy.Masks[0]->Colors[1]->ColorCode, "BL");
    EXPECT_EQ(copy.Masks[0]->Colors[1]->TargetColor, 0xC00000u);
    EXPECT_EQ(copy.Masks[0]->CurrSelected, 1);
    EXPECT_EQ(copy.ColorOrder, (std::vector<std::string>{"Body", "Collar"}));

    ASSERT_EQ(copy.ValidColors.size(), 2u);
    const CGPValidColor& second = *copy.ValidColors[1];
    ASSERT_EQ(second.Colors.size(), 2u);
    // Addresses are compared, not contents: a loaded combination that held equal duplicates of the
    // sets would miss later changes to the layers.
    EXPECT_EQ(second.Colors[0], copy.Masks[0]->Colors[1].get()) << "combinations refer to the layers' own sets";
    EXPECT_EQ(second.Colors[1], copy.Masks[1]->Colors[0].get());
    EXPECT_EQ(copy.ValidColors[0]->IsDefault, 1);

    ASSERT_EQ(copy.StoredImages.size(), 1u);
    EXPECT_EQ(copy.StoredImages[0]->Path, "/textures/checker.png");
    EXPECT_EQ(copy.StoredImages[0]->ImageData, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(copy.StoredImages[0]->RefCount, 2);

    ASSERT_TRUE(copy.ProductMaster);
    EXPECT_EQ(copy.ProductMaster->SupplierCode, "AC");
    EXPECT_EQ(copy.ProductMaster->Description, "");
}

// Joins the registration of the base fixture with a parameter, so that one test body runs for each
// keyed form.
class GarmentKeyedTest : public GarmentModelTest, public ::testing::WithParamInterface<KeyedForm> { };

TEST_P(GarmentKeyedTest, GarmentAndProductComeBackWhole)
{
    auto garment = SampleGarment();
    const auto saved = KeyedBytes(*garment, GetParam());
    CGPColorComboData copy;
    ReadKeyed(saved, copy, GetParam());
    ExpectSampleGarment(copy);
    // Saving the copy again catches a field that is written but not read back, since it would
    // return with its default. A field that is never written gives equal bytes too, which is why
    // single fields are checked as well.
    EXPECT_EQ(KeyedBytes(copy, GetParam()), saved) << "a reopened garment is saved again as it was read";
    EXPECT_EQ(copy.ValidColors[0]->Sizes, (std::vector<std::string>{"L", "M"}));
    EXPECT_EQ(copy.Masks[1]->Colors[0]->LayerName, "Collar");

    const CProductMaster& master = *copy.ProductMaster;
    ASSERT_EQ(master.SizeData.size(), 2u);
    EXPECT_EQ(master.SizeData[0].Price, 12.5);
    EXPECT_EQ(master.DefaultSize(), &master.SizeData[1]);
    // Nothing in this test rebuilds the items. They run through the sizes within each combination:
    // 0 and 1 are red in L and M, 2 and 3 are blue in L and M.
    ASSERT_EQ(master.Items.size(), 4u) << "two combinations in two sizes";
    // The code is put together from supplier code AC, a dash, mill M1, product TS, colour code
    // RD-WH and size code L. The description takes the size's name, Large, in place of its code.
    EXPECT_EQ(master.Items[0].ItemCode, "AC-M1TSRD-WHL");
    EXPECT_EQ(master.Items[0].ItemDescription, "TS RD-WH Large");
    EXPECT_EQ(master.Items[0].ItemColor, "Red/White");
    EXPECT_EQ(master.Items[3].ItemCode, "AC-M1TSBL-WHM");
    ASSERT_EQ(master.Items[3].ColorComboPtrs.size(), 2u);
    EXPECT_EQ(master.Items[3].ColorComboPtrs[0], copy.Masks[0]->Colors[1].get());
}

INSTANTIATE_TEST_SUITE_P(Forms, GarmentKeyedTest, ::testing::Values(KeyedForm::Xml, KeyedForm::Binary));

TEST_F(GarmentModelTest, ClassArchiveFormComesBackWhole)
{
    auto garment = SampleGarment();
    // This form stores the items themselves and not the size list, so they have to exist before
    // the garment is written.
    garment->RebuildProductItems();
    const auto bytes = Store([&](CArchive& ar) { ar.WriteObject(garment.get()); });
    std::unique_ptr<CGPColorComboData> copy;
    // The object read is handed out as a raw pointer, and the unique_ptr takes ownership of it at
    // once.
    Load(bytes, [&](CArchive& ar) { copy.reset(ar.ReadObjectOf<CGPColorComboData>()); });
    ASSERT_TRUE(copy);
    ExpectSampleGarment(*copy);
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteObject(copy.get()); }), bytes)
        << "a reopened garment is saved again as it was read";
    EXPECT_TRUE(copy->ColorArrays.empty());
    EXPECT_TRUE(copy->ValidColors[0]->Sizes.empty()) << "sizes travel only in the keyed form";
    ASSERT_EQ(copy->ProductMaster->Items.size(), 4u);
    EXPECT_EQ(copy->ProductMaster->Items[0].Price, 12.5);
    // Item 2 is the blue garment in Large, whose weight was never set; item 1 is the red one in
    // Medium, which weighs 0.2. Price and weight survive in the items although the size list comes
    // back empty.
    EXPECT_EQ(copy->ProductMaster->Items[2].Weight, 0.0);
    EXPECT_EQ(copy->ProductMaster->Items[1].Weight, 0.2);
    EXPECT_TRUE(copy->ProductMaster->SizeData.empty());
}

TEST_F(GarmentModelTest, AColourSetOfAnotherVersionIsRefused)
{
    CGPColorSet set;
    // The set is serialized directly, without WriteObject, so the first byte belongs to the set's
    // own data. The other bytes stay intact, which leaves the changed one as the sole cause of the
    // exception.
    auto bytes = Store([&](CArchive& ar) { set.Serialize(ar); });
    bytes[0] = 2;
    CGPColorSet copy;
    EXPECT_THROW(Load(bytes, [&](CArchive& ar) { copy.Serialize(ar); }), CArchiveException);
}

TEST_F(GarmentModelTest, AGarmentWithoutVersionMovesItsItemSizesIntoItsCombinations)
{
    auto garment = SampleGarment();
    std::string xml = KeyedXml(*garment);
    xml = std::regex_replace(xml, std::regex("<Version>2</Version>"), "");
    // The sizes must go from the text as well, or the combinations would have them without any
    // move from the items. The pattern takes only lists of plain V entries, so a Sizes element
    // with other children stays.
    xml = std::regex_replace(xml, std::regex("<Sizes[^>]*>(\\s*<V>[^<]*</V>)*\\s*</Sizes>"), "");
    CGPColorComboData copy;
    ReadKeyedXml(xml, copy);
    ASSERT_EQ(copy.ValidColors.size(), 2u);
    // Items 0 and 1 carry the red combination in L and M, items 2 and 3 the blue one, so each
    // combination gets both codes back. The items are dropped once their sizes have been moved.
    EXPECT_EQ(copy.ValidColors[0]->Sizes, (std::vector<std::string>{"L", "M"}));
    EXPECT_EQ(copy.ValidColors[1]->Sizes, (std::vector<std::string>{"L", "M"}));
    EXPECT_TRUE(copy.ProductMaster->Items.empty());
}

TEST_F(GarmentModelTest, AListIsReadByItsMembersAndAnArrayByItsCount)
{
    auto garment = SampleGarment();
    std::string xml = KeyedXml(*garment);
    // The layers say they hold one member, but both follow; the body's colours say none.
    xml = std::regex_replace(xml, std::regex("<Masks Count=\"2\""), "<Masks Count=\"1\"");
    CGPColorComboData copy;
    ReadKeyedXml(xml, copy);
    // A reader that stopped at the stated count would return the body layer alone.
    EXPECT_EQ(copy.Masks.size(), 2u);
}

TEST_F(GarmentModelTest, ItemCodesFollowTheColourOrderAndTheTemplates)
{
    auto garment = SampleGarment();
    // The collar first: the codes follow the colour order, not the sets' order in the combination.
    garment->ColorOrder = {"Collar", "Body"};
    // The list now holds Large, Medium and Large again. Every entry whose code matches makes an
    // item, so L gives two with the same code, while XL matches nothing and is passed over without
    // an error.
    garment->ProductMaster->SizeData.push_back(garment->ProductMaster->SizeData[0]);
    garment->ValidColors.resize(1);
    garment->ValidColors[0]->Sizes = {"L", "XL"};
    garment->RebuildProductItems();
    const auto& items = garment->ProductMaster->Items;
    ASSERT_EQ(items.size(), 2u) << "two sizes coded L, none coded XL";
    EXPECT_EQ(items[0].ItemCode, "AC-M1TSWH-RDL");
    EXPECT_EQ(items[1].ItemCode, "AC-M1TSWH-RDL");

    // A combination without a set of the first layer leaves no doubled separator.
    garment->ValidColors[0]->Colors.pop_back();
    // The white set was last in the combination, so only red is left. The order still begins with
    // the collar, which has nothing to add, and the result is RD and not -RD.
    EXPECT_EQ(garment->BuildItemColorCode(*garment->ValidColors[0]), "RD");
    // These placeholders stand for names, not codes: supplier Acme, product T-Shirt, colour Red.
    // The colons between them are copied as they are.
    garment->ProductMaster->ItemCodeTemplate = "<s>:<p>:<c>";
    garment->RebuildProductItems();
    EXPECT_EQ(garment->ProductMaster->Items[0].ItemCode, "Acme:T-Shirt:Red");
}

TEST_F(GarmentModelTest, ColourOrderPutsTheNumberedLayersFirst)
{
    CGPColorComboData garment;
    for (const char* name : {"Second", "First", "Other", "Empty"})
        garment.FindLayer(name, true);
    garment.Masks[0]->ColorNumber = 2;
    garment.Masks[1]->ColorNumber = 1;
    for (int i = 0; i < 3; ++i)
        AddSet(*garment.Masks[static_cast<std::size_t>(i)], "c", "c", 0);
    garment.RebuildColorOrder();
    // First has number 1 and Second number 2, so they lead; Other has none and follows. Empty is
    // left out because it has no colour set. The numbers are used up by the rebuild and go back to
    // 0.
    EXPECT_EQ(garment.ColorOrder, (std::vector<std::string>{"First", "Second", "Other"}));
    for (const auto& layer : garment.Masks)
        EXPECT_EQ(layer->ColorNumber, 0);
}

TEST_F(GarmentModelTest, LayersAreRenamedEverywhereOrNotAtAll)
{
    auto garment = SampleGarment();
    EXPECT_FALSE(garment->RenameLayer("Missing", "Collar"));
    // The name is what ties a layer to its sets and to the outline group in the view, so all three
    // have to change together.
    EXPECT_TRUE(garment->RenameLayer("Body", "Torso"));
    EXPECT_EQ(garment->Masks[0]->LayerName, "Torso");
    EXPECT_EQ(garment->Masks[0]->Colors[1]->LayerName, "Torso");
    EXPECT_EQ(garment->Views[0]->ImageData->OutlineData[0]->GetName(), "Torso");
    EXPECT_EQ(garment->GetLayerColorCount("Torso"), 2);
    // The sample selects 1 in this layer, so 0 shows that the old name no longer finds it.
    EXPECT_EQ(garment->GetLayerSelection("Body"), 0);
}

TEST_F(GarmentModelTest, DeletingASetDropsTheCombinationsThatUseIt)
{
    auto garment = SampleGarment();
    // Two sets take positions 1 and 2, so 3 is refused. Deleting 1 removes red together with the
    // red and white combination, and blue moves up.
    EXPECT_FALSE(garment->DeleteColorSet("Body", 3));
    EXPECT_TRUE(garment->DeleteColorSet("Body", 1));
    ASSERT_EQ(garment->ValidColors.size(), 1u);
    EXPECT_EQ(garment->ValidColors[0]->Colors[0]->ColorCode, "BL");
    EXPECT_EQ(garment->Masks[0]->CurrSelected, 1) << "the selection stays as it was";
    EXPECT_TRUE(garment->DeleteColorSet("Collar", CGPColorComboData::kAllColorSets));
    // The combination left was blue and white. Losing white is enough to drop it, although its
    // blue set still exists.
    EXPECT_TRUE(garment->ValidColors.empty());
    garment->DeleteLayer("Collar");
    EXPECT_EQ(garment->Masks.size(), 1u);
    EXPECT_EQ(garment->ColorOrder, (std::vector<std::string>{"Body"}));
}

TEST_F(GarmentModelTest, SetsMoveAndDuplicateUnderNamesOfTheirOwn)
{
    auto garment = SampleGarment();
    garment->MoveColorSet("Body", 2, 1);
    EXPECT_EQ(garment->Masks[0]->Colors[0]->ColorCode, "BL");
    ASSERT_TRUE(garment->DuplicateColorSet("Body", 1, 1));
    // The copy went in at position 1 and pushed Blue down to 2, hence the new source position. The
    // list ends as second copy, first copy, Blue, Red.
    ASSERT_TRUE(garment->DuplicateColorSet("Body", 2, 1));
    const auto& sets = garment->Masks[0]->Colors;
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(sets[1]->ColorCode, "BL");
    // A copy is named by its colour in hex, a space and a number; rfind from position 0 tests the
    // beginning of the text only.
    EXPECT_EQ(sets[1]->ColorName.rfind("c00000 ", 0), 0u);
    EXPECT_NE(sets[0]->ColorName, sets[1]->ColorName);
    EXPECT_EQ(sets[2]->ColorName, "Blue") << "the source stays as it was";
    EXPECT_FALSE(garment->DuplicateColorSet("Body", 5, 1));
}

TEST_F(GarmentModelTest, ANewSetNameIsNoneThatASetReadFromAFileAlreadyHas)
{
    // A set saved by an earlier run carries a name that this run would otherwise make next.
    const std::string made = UniqueColorSetName(0xC00000);
    // The number starts after the space. If the name made is c00000 7, next is 8, the name this
    // run would reach on its own.
    const int next = std::stoi(made.substr(made.find(' ') + 1)) + 1;
    CGPColorSet saved;
    saved.ColorName = "c00000 " + std::to_string(next);
    saved.LayerName = "Body";
    CGPColorSet keyed;
    KeyedRoundTrip(saved, keyed, KeyedForm::Xml);
    const std::unique_ptr<CGPColorSet> loaded = RoundTrip(saved);
    ASSERT_EQ(loaded->ColorName, saved.ColorName);
    EXPECT_NE(UniqueColorSetName(0xC00000), saved.ColorName);

    CGPColorSet later;
    later.ColorName = "c00000 " + std::to_string(next + 5);
    CGPColorSet laterCopy;
    KeyedRoundTrip(later, laterCopy, KeyedForm::Xml);
    const std::string name = UniqueColorSetName(0xC00000);
    // Stepping over one taken name is not enough here: with next at 8 the loaded set has 13, and
    // the following name must be numbered above that.
    EXPECT_GT(std::stoi(name.substr(name.find(' ') + 1)), next + 5) << name;
}

TEST_F(GarmentModelTest, ItemsLetGoOfTheColourSetsThatAreDeleted)
{
    auto garment = SampleGarment();
    garment->RebuildProductItems();
    // With the combinations gone, what CollectColorItems makes below can come from the items
    // alone.
    garment->ValidColors.clear();
    const CGPColorSet* blue = garment->Masks[0]->Colors[1].get();
    ASSERT_TRUE(garment->DeleteColorSet("Body", 1));
    garment->DeleteLayer("Collar");
    // The combinations are made again from the items, which must hold only sets that still exist.
    garment->CollectColorItems();
    ASSERT_EQ(garment->ValidColors.size(), 1u);
    // Without red and white, items 0 and 1 hold no set and yield no combination; items 2 and 3
    // still hold blue and share one. The cast only matches the vector's element type.
    EXPECT_EQ(garment->ValidColors[0]->Colors, (std::vector<CGPColorSet*>{const_cast<CGPColorSet*>(blue)}));

    // A layer taken away by other means, as an undo step holds it, leaves its sets out of those combinations.
    garment = SampleGarment();
    garment->RebuildProductItems();
    garment->ValidColors.clear();
    // The layer is kept alive here because the items still point to its sets. Moving it out leaves
    // an empty slot in the list, which the next line removes.
    const std::unique_ptr<CGPColorLayer> body = std::move(garment->Masks[0]);
    garment->Masks.erase(garment->Masks.begin());
    garment->CollectColorItems();
    ASSERT_EQ(garment->ValidColors.size(), 2u);
    for (const auto& combination : garment->ValidColors)
        EXPECT_EQ(combination->Colors, (std::vector<CGPColorSet*>{garment->Masks[0]->Colors[0].get()}));
}

TEST_F(GarmentModelTest, CombinationsComeFromTheFirstItemOfEachColourCode)
{
    auto garment = SampleGarment();
    garment->RebuildProductItems();
    garment->ValidColors.clear();
    EXPECT_EQ(garment->CollectColorItems(), 0);
    // Items 0 and 1 share RD-WH, items 2 and 3 share BL-WH, so the first of each pair stands for
    // its colour code.
    EXPECT_EQ(garment->RepresentativeItems, (std::vector<int>{0, 2}));
    ASSERT_EQ(garment->ValidColors.size(), 2u);
    EXPECT_EQ(garment->BuildItemColorCode(*garment->ValidColors[1]), "BL-WH");

    // Sorting puts each combination's sets into the colour order.
    std::swap(garment->ValidColors[0]->Colors[0], garment->ValidColors[0]->Colors[1]);
    garment->SortValidColorsByLayer();
    EXPECT_EQ(garment->ValidColors[0]->Colors[0]->LayerName, "Body");
}

TEST_F(GarmentModelTest, ViewsAreNamedAndOneIsTheDefault)
{
    auto garment = SampleGarment();
    auto& back = garment->Views.emplace_back(std::make_unique<CGPGarmentImage>());
    back->ImageData = std::make_unique<CGPColorChangeImageData>();
    // A view that was given no name answers to Default, and can be renamed by it.
    EXPECT_EQ(garment->GetViewName(1), "Default");
    garment->RenameView("Default", "Front");
    EXPECT_EQ(garment->GetViewName(1), "Default") << "a taken name is refused";
    garment->RenameView("Default", "Back");
    garment->SetDefaultView("Back");
    EXPECT_EQ(garment->GetDefaultViewName(), "Back");
    // Views count from 0, so 2 is past the end of the two. Deleting 1 removes the default view,
    // and the one that remains takes over.
    EXPECT_FALSE(garment->DeleteView(2));
    EXPECT_TRUE(garment->DeleteView(1));
    EXPECT_EQ(garment->GetDefaultViewName(), "Front");
}

TEST_F(GarmentModelTest, TheLayerMaskGivesOverlapsToTheLaterLayer)
{
    CGPColorChangeImageData view;
    std::vector<std::unique_ptr<CDesign>> groups;
    groups.push_back(RectangleLayer("Body", 20, 30, 180, 150));
    groups.push_back(RectangleLayer("Collar", 60, 10, 140, 40));
    groups.push_back(std::make_unique<CDesign>());
    groups.back()->SetName("Empty");
    const Picture picture = GarmentPicture();
    view.BuildLayerMask(groups, &picture, CAffineTransformation());

    EXPECT_EQ(view.LayerNames, (std::vector<std::string>{"Body", "Collar", "Empty"}));
    // The view was given no width or height, so the 32000 cells take their size from the picture.
    ASSERT_EQ(view.LayerMask.size(), 200u * 160u);
    // Cells are found by y * width + x and hold the layer's position from 1, or 0 where no layer
    // lies. At x 100, y 35 both rectangles match and the later one wins.
    EXPECT_EQ(view.LayerMask[35 * 200 + 100], 2) << "the collar covers the body where they overlap";
    EXPECT_EQ(view.LayerMask[35 * 200 + 30], 1);
    EXPECT_EQ(view.LayerMask[5 * 200 + 100], 0);
    ASSERT_EQ(view.LayerColors.size(), 3u);
    // Rows 30 to 39 of the pale band lie inside the body's rectangle too; counting them would pull
    // its average away from the blue.
    EXPECT_EQ(view.LayerColors[0], MakeColorRef(0x30, 0x50, 0xA0)) << "the body's average leaves the collar out";
    EXPECT_EQ(view.LayerColors[1], MakeColorRef(0xE0, 0xE0, 0xD0));
    // A layer without any outline has no pixels to average and is given white.
    EXPECT_EQ(view.LayerColors[2], 0xFFFFFFu);
    EXPECT_EQ(view.ClipRect, (PixelRect{10, 0, 190, 159}));

    // Outlines that stay outside the picture leave no clip rectangle.
    std::vector<std::unique_ptr<CDesign>> outside;
    outside.push_back(RectangleLayer("Off", 300, 300, 400, 400));
    // The same view is used again, so the clip rectangle of the first build has to be cleared, not
    // just left unset.
    view.BuildLayerMask(outside, &picture, CAffineTransformation());
    EXPECT_EQ(view.ClipRect, PixelRect{});
}

} // namespace
} // namespace corvantia::testing
