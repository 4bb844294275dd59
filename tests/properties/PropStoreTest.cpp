#include "properties/store/PropManagerBase.h"
#include "properties/values/CustData.h"
#include "properties/values/ListDef.h"
#include "properties/values/Markers.h"
#include "properties/values/ValueDef.h"

#include "MemoryArchive.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

using namespace corvantia;
using corvantia::testing::MemoryArchive;

namespace {

/// A design object's parameters as its exchange function declares them.
struct FillObject {
    double density = 4.0;
    int stitchType = 1;
    std::string name = "Fill";
    int underlay = 0;
    std::string pattern;
    bool hasEffects = true;
    double effectAngle = 45.0;

    void Exchange(CPropManagerBase& store)
    {
        store.BeginGroup("Fill", true);
        store.SetSection("fill.");
        store.ExchangeDouble("Density", &density);
        store.ExchangeInt("StitchType", &stitchType);
        store.ExchangeString("Name", &name);
        store.ExchangeEnum("Underlay", &underlay, YesNoList());
        store.ExchangeEnumText("Pattern", &pattern, nullptr);
        if (hasEffects) {
            store.BeginGroup("Effects", true);
            store.SetSection("effects.");
            store.ExchangeDouble("Angle", &effectAngle);
        }
        store.SetSection("");
    }
};

void DefineSelection(CPropManagerBase& store, std::vector<FillObject*> objects)
{
    store.SetDefining(true);
    store.BeginObject();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (i > 0)
            store.NextObject();
        objects[i]->Exchange(store);
    }
}

void StoreInto(CPropManagerBase& store, std::vector<FillObject*> objects)
{
    store.SetDefining(false);
    for (FillObject* object : objects)
        object->Exchange(store);
}

} // namespace

TEST(PropStore, MergesASelectionIntoMixedMarkers)
{
    FillObject a, b, c;
    b.density = 5.0;
    b.name = "Other";
    b.underlay = 1;
    b.hasEffects = false;
    c.stitchType = 1;
    CPropManager store;
    DefineSelection(store, {&a, &b, &c});

    EXPECT_EQ(store.GetObjectCount(), 3);
    EXPECT_EQ(store.GetDouble("fill.Density"), DBL_MAX);
    EXPECT_EQ(store.GetInt("fill.StitchType"), 1);
    EXPECT_EQ(store.GetString("fill.Name"), "*NULL*");
    EXPECT_EQ(store.GetInt("fill.Underlay"), INT_MAX);
    EXPECT_EQ(store.GetKeyObjectCount("fill.StitchType"), 3);

    // The second object has no effects: that group is not offered for the selection.
    std::vector<std::string> groups;
    store.GetGroupNames(groups);
    EXPECT_EQ(groups, (std::vector<std::string>{"Root", "Fill"}));
    EXPECT_EQ(store.FindGroup("Effects")->presentInAll, 0);
    ASSERT_NE(store.FindGroup("Fill"), nullptr);
    EXPECT_EQ(store.FindGroup("Fill")->definitions.size(), 5u);
}

TEST(PropStore, EqualValuesStayAndDifferentOnesBecomeMixed)
{
    struct Case {
        int first;
        int second;
        int expected;
    };
    for (const Case& c : {Case{5, 7, INT_MAX}, Case{5, 5, 5}}) {
        CPropManager store;
        store.BeginObject();
        store.DefineInt("k", c.first, 0);
        store.NextObject();
        store.DefineInt("k", c.second, 0);
        EXPECT_EQ(store.GetInt("k"), c.expected);
    }
}

TEST(PropStore, StoringCopiesTheEditedValueIntoEveryObject)
{
    FillObject a, b;
    b.density = 6.0;
    CPropManager store;
    DefineSelection(store, {&a, &b});

    store.SetInt("fill.StitchType", 3);
    store.SetEditedKey("fill.StitchType", "Fill");
    StoreInto(store, {&a, &b});
    EXPECT_EQ(a.stitchType, 3);
    EXPECT_EQ(b.stitchType, 3);
    // Keys other than the edited one are filtered out, and a mixed value never reaches an object.
    EXPECT_EQ(a.density, 4.0);
    EXPECT_EQ(b.density, 6.0);
    EXPECT_EQ(store.ChangedKeys(), (std::vector<std::string>{"fill.StitchType"}));
    EXPECT_TRUE(store.HasMatchingKey("StitchType", nullptr));
    EXPECT_FALSE(store.HasMatchingKey("Density", nullptr));
}

TEST(PropStore, FilterModeThreeMakesAbsentValuesMixed)
{
    FillObject a, b;
    b.density = 5;
    CPropManager store;
    DefineSelection(store, {&a, &b});
    store.SetDefining(false);
    store.SetKeyFilterMode(kKeyFilterAll);
    EXPECT_TRUE(store.IsKeyWanted("never.seen"));
    FillObject target;
    target.Exchange(store);
    EXPECT_EQ(target.density, DBL_MAX);
    EXPECT_EQ(target.stitchType, 1);
    EXPECT_EQ(store.ChangedKeys(), (std::vector<std::string>{"fill.Density"}));

    FillObject kept;
    CPropManager excluding;
    excluding.SetDefining(false);
    excluding.SetKeyFilterMode(kKeyFilterAll);
    excluding.SetKeepPages({"Fill"});
    kept.Exchange(excluding);
    EXPECT_EQ(kept.density, 4.0);
    EXPECT_EQ(kept.effectAngle, DBL_MAX);
}

TEST(PropStore, ConsumingStoredValuesServesOnlyTheFirstObject)
{
    CPropManager store;
    store.DefineInt("fill.StitchType", 9, 0);
    store.SetEditedKey("fill.StitchType", "Fill");
    store.SetOptionFlags(kConsumeStoredValues);
    store.SetDefining(false);
    store.SetSection("fill.");
    int first = 1, second = 1;
    EXPECT_TRUE(store.ExchangeInt("StitchType", &first));
    EXPECT_FALSE(store.ExchangeInt("StitchType", &second));
    EXPECT_EQ(first, 9);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(store.HasKey("fill.StitchType"));
}

TEST(PropStore, GettersAnswerTheMarkerOfTheirType)
{
    CPropManager store;
    store.DefineString("s", "text", 0);
    store.DefineInt("i", 4, 0);
    CListDef fixed("No,0,Yes,1", 0);
    store.DefineEnum("e", &fixed, 1, 0);
    store.DefineEnumText("t", &fixed, "*EMPTY*", 0);
    store.SetSection("");
    EXPECT_EQ(store.GetInt("s"), INT_MAX);
    EXPECT_EQ(store.GetDouble("i"), DBL_MAX);
    EXPECT_EQ(store.GetString("e"), "*NULL*"); // empty text, fixed list
    EXPECT_EQ(store.GetEnumText("e"), "Yes");
    EXPECT_EQ(store.GetEnumText("t"), "");
    EXPECT_EQ(store.GetCust("s"), nullptr);
    EXPECT_EQ(store.GetInt("missing"), INT_MAX);
    EXPECT_FALSE(store.IsStringModified("i"));

    // Writing directly: an enumeration without a text takes the number of the given name.
    store.SetString("e", "No");
    EXPECT_EQ(store.GetInt("e"), 0);
    store.SetInt("s", 3); // not an integer definition: unchanged
    EXPECT_EQ(store.GetString("s"), "text");
}

TEST(PropStore, KeyFiltersAndMatches)
{
    CPropManager store;
    store.DefineInt("a.Repeat", 1, 0);
    store.SetDefining(false);
    store.SetEditedKey("a.Edited", "Root");
    EXPECT_TRUE(store.IsKeyWanted("a.Edited"));
    EXPECT_FALSE(store.IsKeyWanted("a.Repeat"));
    store.SetKeyFilterMode(1);
    EXPECT_TRUE(store.IsKeyWanted("a.Repeat"));
    EXPECT_FALSE(store.IsKeyWanted("a.Other"));
    store.SetSingleKeyMode(true);
    EXPECT_TRUE(store.IsKeyWanted("a.Edited"));
    store.SelectGroup("Another", false);
    EXPECT_FALSE(store.IsKeyWanted("a.Edited"));

    struct Case {
        const char* changed;
        const char* part;
        const char* excluded;
        bool expected;
    };
    const Case cases[] = {
        {"ShiffliRepeat", "Repeat", "ShiffliRepeat", false},
        {"Repeat", "Repeat", "ShiffliRepeat", true},
        {"Density", "", "ShiffliRepeat", true},
        {"ShiffliRepeat", "", "ShiffliRepeat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changed);
        CPropManager changes;
        changes.DefineInt(c.changed, 1, 0);
        changes.MarkChanged(c.changed);
        EXPECT_EQ(changes.HasMatchingKey(c.part, c.excluded), c.expected);
    }
}

TEST(PropStore, LiteralKeysAreCachedUntilKeysAreRenamed)
{
    static const char* const kWidth = "Width";
    CPropManager store;
    store.BindInt(kWidth, 10, 0);
    EXPECT_EQ(store.GetInt("Width"), 10);
    store.RenameKeys("Width", "Breadth");
    EXPECT_EQ(store.GetInt("Breadth"), 10);
    EXPECT_FALSE(store.HasKey("Width"));
    store.BindInt(kWidth, 20, 0);
    EXPECT_EQ(store.GetInt("Width"), 20);
    EXPECT_EQ(store.GetInt("Breadth"), 10);

    store.RenameGroups("Ro", "Tr");
    EXPECT_EQ(store.FindGroup("Root"), nullptr);
    EXPECT_NE(store.FindGroup("Trot"), nullptr);
}

TEST(PropStore, DynamicEnumBindingsMergeByTheListsChoice)
{
    static const char* const kAlphabet = "Alphabet";
    CDynamicListDef first(nullptr, 7, "Block", nullptr, 7, 0);
    CDynamicListDef second(nullptr, 8, "Script", nullptr, 8, 0);
    CPropManager store;
    store.BeginObject();
    store.BindEnum(kAlphabet, &first, 7, 0);
    store.NextObject();
    store.BindEnum(kAlphabet, &second, 8, 0);
    EXPECT_EQ(store.GetInt("Alphabet"), INT_MAX);
    EXPECT_EQ(store.GetString("Alphabet"), "*NULL*");
    EXPECT_EQ(first.currentValue, INT_MAX);
    EXPECT_EQ(store.GetEnumListValue("Alphabet"), INT_MAX);
}

TEST(PropStore, ReleaseDestroysTheStoreAtTheLastReference)
{
    struct Payload final : CCustData {
        explicit Payload(bool* destroyed) : gone(destroyed) { }
        ~Payload() override
        {
            if (gone)
                *gone = true;
        }
        std::string GetTypeName() const override { return "Payload"; }
        void CopyFrom(const CCustData&) override { }
        bool IsEqual(const CCustData&) const override { return true; }
        bool IsMixed() const override { return false; }
        void SetMixed() override { }
        std::unique_ptr<CCustData> Clone() const override { return std::make_unique<Payload>(gone); }
        bool Merge(const CCustData&) override { return true; }
        void Serialize(CXArchive&) override { }
        bool* gone;
    };
    bool destroyed = false;
    auto* store = new CPropManager;
    Payload payload(nullptr);
    payload.gone = nullptr;
    store->DefineCust("c", &payload, 0);
    auto* held = static_cast<Payload*>(store->GetCust("c"));
    ASSERT_NE(held, nullptr);
    held->gone = &destroyed;
    store->AddRef();
    store->Release();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(store->RefCount(), 1);
    store->Release();
    EXPECT_TRUE(destroyed);
}

TEST(PropStore, CollectionsEndWhereTheirLastObjectStopped)
{
    CPropManager store;
    store.BeginObject();
    for (int items : {5, 3}) {
        store.OpenCollection("letters", nullptr);
        for (int i = 0; i < items; ++i)
            store.DefineInt("letters.Height", 10 * i, 0);
        store.CloseCollection();
        store.NextObject();
    }
    store.SetDefining(false);
    store.SetKeyFilterMode(1);
    int count = 0;
    ASSERT_TRUE(store.OpenCollection("letters", &count));
    EXPECT_EQ(count, 3);
    std::vector<int> heights;
    for (int value = store.GetInt("any"); value != INT_MAX; value = store.GetInt("any"))
        heights.push_back(value);
    store.CloseCollection();
    EXPECT_EQ(heights, (std::vector<int>{0, 10, 20}));
}

TEST(PropStore, TheGroupNamesCollectionOpensForAnyEditedKeyBelowIt)
{
    CPropManager store;
    store.OpenCollection("lettering.groupnames", nullptr);
    store.DefineString("Name", "Top", 0);
    store.CloseCollection();
    store.SetDefining(false);
    store.SetEditedKey("lettering.groupnames.Name.0", "Lettering");
    EXPECT_TRUE(store.OpenCollection("lettering.groupnames", nullptr));
    store.CloseCollection();
    store.SetEditedKey("fill.Density", "Fill");
    EXPECT_FALSE(store.OpenCollection("lettering.groupnames", nullptr));
}

TEST(PropStore, TextsSetIntoACollectionAreStoredItemByItem)
{
    CPropManager store;
    store.BeginGroup("Names", false);
    std::vector<std::string> names{"Ann", "Bob"};
    const auto exchange = [&store](std::vector<std::string>& list) {
        int count = static_cast<int>(list.size());
        if (!store.OpenCollection("names", &count))
            return;
        if (!store.IsDefining())
            list.resize(static_cast<std::size_t>(count));
        for (std::string& name : list)
            store.ExchangeString("Name", &name);
        store.CloseCollection();
    };
    exchange(names);
    EXPECT_FALSE(store.SetCollectionTexts("other", "Name", {"X"}));
    // The first two keep their texts, so the item after them must not be passed over.
    ASSERT_TRUE(store.SetCollectionTexts("names", "Name", {"Ann", "Bob", "Cy", "Di"}));
    store.SetDefining(false);
    store.SetEditedKey("names", "Names");
    exchange(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob", "Cy", "Di"}));
    ASSERT_TRUE(store.SetCollectionTexts("names", "Name", {"Di"}));
    exchange(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Di"}));
}

TEST(PropStoreArchive, SectionsAreElementsOpenedOnceEach)
{
    MemoryArchive archive(true);
    CPropManager store;
    store.SetArchive(&archive);
    EXPECT_TRUE(store.SetSection("fill."));
    EXPECT_FALSE(store.SetSection("fill."));
    EXPECT_EQ(archive.Begins(), 1);
    EXPECT_TRUE(store.SetSection(""));
    EXPECT_EQ(archive.Ends(), 1);
    EXPECT_EQ(archive.Begins(), 1);
    EXPECT_EQ(archive.Dump(), "fill ");
}

TEST(PropStoreArchive, WritesOnlyWhatDiffersFromTheReference)
{
    CPropManager reference;
    reference.DefineInt("fill.Retrace", 1, 0);
    reference.DefineInt("fill.Other", 4, 0);
    reference.DefineInt("fill.Zero", 0, 0);

    MemoryArchive archive(true);
    CPropManager store;
    store.SetArchive(&archive);
    store.SetLinkedManager(&reference);
    store.SetSection("fill.");
    int retrace = 1, other = 4, mixed = INT_MAX, changed = 5;
    int zero = 0;
    store.ExchangeInt("Retrace", &retrace);
    store.ExchangeInt("Other", &other);
    store.ExchangeInt("Mixed", &mixed);
    store.ExchangeInt("Zero", &zero);
    store.ExchangeInt("Changed", &changed);
    int underlay = 1;
    store.ExchangeEnum("Underlay", &underlay, YesNoList());
    // A number the list has no name for is written as the number, so that reading gives it back.
    int unnamed = 7;
    store.ExchangeEnum("Unnamed", &unnamed, YesNoList());
    store.SetSection("");
    EXPECT_EQ(archive.Dump(), "fill{Retrace=1 Changed=5 Underlay='Yes' Unnamed='7' } ");
}

TEST(PropStoreArchive, ReadsEnumerationsByNameOrNumber)
{
    struct Case {
        const char* text;
        int expected;
        bool read;
    };
    const Case cases[] = {{"Yes", 1, true}, {"7", 7, true}, {"-2", -2, true}, {"Maybe", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MemoryArchive written(true);
        written.ObjectBegin("fill");
        written.ObjectBegin("Underlay");
        written.Write(std::string(c.text));
        written.ObjectEnd();
        written.ObjectEnd();

        MemoryArchive archive(written);
        CPropManager store;
        store.SetArchive(&archive);
        store.SetDefining(false);
        store.SetSection("fill.");
        int underlay = 3;
        EXPECT_EQ(store.ExchangeEnum("Underlay", &underlay, YesNoList()), c.read);
        EXPECT_EQ(underlay, c.expected);
    }
}

TEST(PropStoreArchive, ObjectsRoundTripThroughAKeyedArchive)
{
    FillObject original;
    original.density = 3.5;
    original.name = "Petal";
    original.underlay = 1;
    original.effectAngle = 30;

    MemoryArchive written(true);
    CPropManager writer;
    writer.SetArchive(&written);
    original.Exchange(writer);
    EXPECT_EQ(written.Dump(),
        "fill{Density=3.500000 StitchType=1 Name='Petal' Underlay='Yes' Pattern='' } effects{Angle=30.000000 } ");

    MemoryArchive archive(written);
    CPropManager reader;
    reader.SetArchive(&archive);
    reader.SetDefining(false);
    reader.SetOptionFlags(kDefineArchiveValues);
    FillObject loaded;
    loaded.density = 9;
    loaded.pattern = "x";
    loaded.Exchange(reader);
    EXPECT_EQ(loaded.density, 3.5);
    EXPECT_EQ(loaded.name, "Petal");
    EXPECT_EQ(loaded.underlay, 1);
    EXPECT_EQ(loaded.pattern, "");
    EXPECT_EQ(loaded.effectAngle, 30);
    reader.SetKeyFilterMode(1);
    EXPECT_EQ(reader.GetDouble("fill.Density"), 3.5); // read values are defined in the store too

    MemoryArchive missing(false);
    CPropManager absent;
    absent.SetArchive(&missing);
    absent.SetDefining(false);
    EXPECT_FALSE(absent.SetSection("fill."));
    EXPECT_EQ(absent.Section(), "*NULL*");
    double untouched = 2;
    EXPECT_FALSE(absent.ExchangeDouble("Density", &untouched));
    EXPECT_EQ(untouched, 2);
}
