/*
 * Exercises the custom pattern library from memory to disk and back: patterns are added to a
 * CCustomFactory rooted in a temporary folder, the files it writes are inspected, and a second
 * factory on the same folder lists and loads them again. Outline and Shape make the contents,
 * while ObjectBytes turns them into archive bytes for comparison. Prompts and picture pickers are
 * replaced by classes with fixed answers, so deletion, replacement and selection run without a
 * user. The library pointer, the picker creator and the list change bits outlive a single factory,
 * so tests that depend on them set or clear them.
 */
#include "document/DocumentFixtures.h"
#include "support/InterruptedWrites.h"

#include "archive/riff/RiffArchive.h"
#include "artwork/picture/Image.h"
#include "document/patterns/Custom.h"
#include "document/patterns/CustomFactory.h"
#include "nativefile/NativeTrailer.h"
#include "objects/core/PatternLibrary.h"
#include "objects/runs/SequinObject.h"
#include "objects/runs/Walk.h"
#include "platform/host/Prompts.h"
#include "platform/host/SelectByImage.h"
#include "platform/serial/RuntimeClass.h"
#include "platform/settings/SettingsProfile.h"
#include "properties/values/ListDef.h"
#include "properties/values/Markers.h"
#include "styles/TieParams.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace corvantia::testing {
namespace {

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path)
{
    // Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
    // vector, which the size checks of the callers turn into a failure.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The archive bytes of the objects, to compare contents.
std::vector<std::uint8_t> ObjectBytes(const CustomOutlineList& outlines)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        for (const auto& outline : outlines)
            ar.WriteObject(outline.get());
        ar.Flush();
    }
    return file.Detach();
}

/// An object measured by its digitised outline, which copies keep (the fixture's stitches are not archived).
class OutlineObject : public FixtureStitchObject {
public:
    // Without points the rectangle stays untouched and 0 is returned. Otherwise the box grows from
    // inverted limits, so the first point sets all four sides. Y points upwards: top is the
    // largest y and bottom the smallest, so the outline (0,0), (100,40), (200,0) gives left 0,
    // right 200, top 40, bottom 0.
    int GetBoundingRect(CRect2D& rect, int /*flags*/) override
    {
        if (MainPoints().empty())
            return 0;
        rect = CRect2D(1e9, -1e9, -1e9, 1e9);
        for (std::size_t i = 0; i < MainPoints().size(); ++i) {
            const CPoint2D p = MainPoints()[i]->GetPoint();
            rect.left = std::min(rect.left, p.x);
            rect.right = std::max(rect.right, p.x);
            rect.top = std::max(rect.top, p.y);
            rect.bottom = std::min(rect.bottom, p.y);
        }
        return 1;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;
};

// Loading finds the class by the name given here and makes the object through CreateInstance, so
// the record has to be registered before an archive with such an object is read.
const CRuntimeClass OutlineObject::classRecord{
    "PatternOutlineObject", VersionableSchema | 1, &CreateInstance<OutlineObject>, &COutlines::classRecord, {}};

std::unique_ptr<COutlines> Outline(std::int32_t rgb, std::initializer_list<CPoint2D> points)
{
    auto object = std::make_unique<OutlineObject>();
    const CColorInfo colour = Colour(rgb);
    object->SetColorInfo(&colour, 0);
    for (const CPoint2D& p : points)
        object->MainPoints().Append(p, 0);
    return object;
}

std::unique_ptr<CPatternFill> Shape(const std::string& name, int type = CustomType::kShape)
{
    auto fill = std::make_unique<CPatternFill>();
    // The sources are destroyed when the function returns, so the fill must own copies by then.
    // Together they span 200 by 90 units: x from 0 to 200, y from 0 to 90.
    std::vector<const COutlines*> source;
    auto first = Outline(kRed, {{0, 0}, {100, 40}, {200, 0}});
    auto second = Outline(kBlue, {{10, 10}, {60, 90}});
    source = {first.get(), second.get()};
    fill->SetOutlines(source, 1.0);
    fill->SetNameAndDensity(name, 3.5);
    fill->m_nType = type;
    return fill;
}

// Keeps the question texts in order, so a test can check that a question was asked as well as how
// the answer was used. Choose returns the default it is given.
class AnsweringPrompts : public Prompts {
public:
    explicit AnsweringPrompts(PromptAnswer answer) : m_answer(answer) { }
    PromptAnswer Ask(const PromptMessage& message) override
    {
        asked.push_back(message.text);
        return m_answer;
    }
    int Choose(const std::string&, const std::vector<std::string>&, int defaultIndex) override { return defaultIndex; }
    void BeginProgress(const std::string&) override { }
    bool Progress(long long, long long) override { return true; }
    void EndProgress() override { }
    void BeginWait() override { }
    void EndWait() override { }
    void Beep() override { }
    std::vector<std::string> asked;

private:
    PromptAnswer m_answer;
};

class PatternLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocumentFixtures();
        RegisterRuntimeClass(OutlineObject::classRecord);
    }
    TempFolder folder;
};

TEST_F(PatternLibrary, AddedShapeIsWrittenWithDesignFormAndTrailerAndReopensEqual)
{
    CCustomFactory library(folder.Path());
    auto shape = Shape("Rose/Bud:1");
    // The first category alone turns into a folder: the file goes to Cars, and reopening yields
    // Cars without Animals.
    shape->m_categories = {"Cars", "Animals"};
    const auto expected = ObjectBytes(shape->m_outlines);
    CPatternFill& added = *shape;
    library.AddPatternFill(std::move(shape), nullptr);

    EXPECT_EQ(added.m_strName, "Rose/Bud:1");
    // The slash and the colon are written as their hex codes, %2F and %3A, so the name cannot be
    // taken for a path.
    EXPECT_EQ(added.GetFileName(), folder.Path() / "Shapes" / "Cars" / "Rose%2FBud%3A1.ZIV");
    const auto bytes = FileBytes(added.GetFileName());
    ASSERT_GT(bytes.size(), 12u);
    EXPECT_EQ(added.m_nByteSum, ByteSum(bytes.data(), bytes.size()));
    std::uint32_t magic = 0;
    std::uint32_t formOffset = 0;
    // The last 12 bytes form the trailer: the magic number comes first and the offset of the form
    // takes the final four.
    std::memcpy(&magic, bytes.data() + bytes.size() - 12, 4);
    std::memcpy(&formOffset, bytes.data() + bytes.size() - 4, 4);
    EXPECT_EQ(magic, NativeTrailer::Magic);
    ASSERT_LT(formOffset + 12u, bytes.size());
    EXPECT_GT(formOffset, 0u) << "the old-layout design stands in front of the form";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + formOffset), 4), "RIFF");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + formOffset + 8), 4), "ZIV9");

    CCustomFactory reopened(folder.Path());
    reopened.LoadLibrary();
    ASSERT_EQ(reopened.PatternFills().size(), 1u);
    CPatternFill& loaded = *reopened.PatternFills().front();
    EXPECT_EQ(loaded.m_strName, "Rose/Bud:1");
    EXPECT_EQ(loaded.m_categories, std::vector<std::string>{"Cars"});
    EXPECT_FALSE(loaded.IsLoaded());
    EXPECT_TRUE(loaded.m_outlines.empty()) << "listing reads no file";
    // Until this call the entry has what its path tells, the name and the category, but no
    // outlines.
    loaded.LoadPattern();
    EXPECT_EQ(ObjectBytes(loaded.m_outlines), expected);
    // After loading, the sum runs from the form to the end of the file, trailer included, while
    // after adding it covered the whole file. The two sums therefore differ in range for the same
    // file.
    EXPECT_EQ(loaded.m_nByteSum, ByteSum(bytes.data() + formOffset, bytes.size() - formOffset));
    EXPECT_EQ(loaded.Boundaries().size(), 2u);
}

TEST_F(PatternLibrary, ReplacedContentIsSavedAsTheFormAloneAndReadBack)
{
    CCustomFactory library(folder.Path());
    CPatternFill& added = *Shape("Leaf").release();
    library.AddPatternFill(std::unique_ptr<CPatternFill>(&added), nullptr);
    const double width = added.GetWidth();
    const double height = added.GetHeight();

    auto replacement = Outline(kRed, {{0, 0}, {30, 30}, {50, 10}});
    std::vector<const COutlines*> source{replacement.get()};
    // The second argument scales the outline: 50 by 30 units at 2.0 give a width of 100 and a
    // height of 60.
    added.SetOutlines(source, 2.0);
    EXPECT_DOUBLE_EQ(added.GetWidth(), 100.0);
    EXPECT_DOUBLE_EQ(added.GetHeight(), 60.0);
    EXPECT_NE(added.GetWidth(), width);
    EXPECT_NE(added.GetHeight(), height);
    const auto expected = ObjectBytes(added.m_outlines);
    library.SaveCustomPatternFile(added);

    const auto bytes = FileBytes(added.GetFileName());
    ASSERT_GT(bytes.size(), 12u);
    // Saving replaces the earlier file content with the form at offset 0, with no old-layout
    // design before it. The sum then covers the entire file both after saving and after loading.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 4), "RIFF");
    EXPECT_EQ(added.m_nByteSum, ByteSum(bytes.data(), bytes.size()));

    CCustomFactory reopened(folder.Path());
    reopened.LoadLibrary();
    ASSERT_EQ(reopened.PatternFills().size(), 1u);
    CPatternFill& loaded = *reopened.PatternFills().front();
    loaded.LoadPattern();
    EXPECT_EQ(ObjectBytes(loaded.m_outlines), expected);
    EXPECT_EQ(loaded.m_nByteSum, added.m_nByteSum) << "a file without trailer is summed from offset 0";
}

TEST_F(PatternLibrary, APatternWriteKilledAtAnyPointLeavesTheOldFileOrTheNewOneWhole)
{
    CCustomFactory library(folder.Path());
    CPatternFill& added = *Shape("Leaf").release();
    library.AddPatternFill(std::unique_ptr<CPatternFill>(&added), nullptr);
    auto replacement = Outline(kRed, {{0, 0}, {30, 30}, {50, 10}, {80, -20}});
    std::vector<const COutlines*> source{replacement.get()};
    added.SetOutlines(source, 2.0);
    // Ignores the path and opens the library afresh, so a file without readable objects fails the
    // check, and a leftover file listed as a second pattern fails the count. It accepts the old
    // content as well as the new.
    const auto opens = [this](const std::filesystem::path&) {
        CCustomFactory reopened(folder.Path());
        reopened.LoadLibrary();
        if (reopened.PatternFills().size() != 1)
            return false;
        reopened.PatternFills().front()->LoadPattern();
        return !reopened.PatternFills().front()->m_outlines.empty();
    };
    ExpectKilledWritesLeaveAWholeFile(
        added.GetFileName(),
        [&] {
            library.SaveCustomPatternFile(added);
            return true;
        },
        opens);
}

TEST_F(PatternLibrary, TiesDecorativeStitchesAndNamesComeBackFromTheirFolders)
{
    CCustomFactory library(folder.Path());
    auto both = Shape("Knot", CustomType::kTie);
    both->m_nTieKind = TieKind::kBoth;
    auto tieOut = Shape("Loop", CustomType::kTie);
    tieOut->m_nTieKind = TieKind::kTieOut;
    tieOut->m_bR1 = true;
    library.AddPatternFill(std::move(both), nullptr);
    library.AddPatternFill(std::move(tieOut), nullptr);
    library.AddPatternFill(Shape("PRN"), nullptr);
    // The tie kind survives in the folder name and the flag m_bR1 in the .R1 before the extension.
    // PRN is a reserved device name on Windows, so its last letter is written as a code: N is %4E.
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Ties" / "Both" / "Knot.ZIV"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Ties" / "TieOuts" / "Loop.R1.ZIV"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Shapes" / "PR%4E.ZIV"));

    auto line = Stitched(kBlue, {{0, 0}, {40, 0}});
    for (const char* name : {"a", "C", "b"}) {
        auto stitch = std::make_unique<CSpecialStitch>();
        stitch->SetOutlines({line.get()});
        stitch->SetName(name);
        library.AddSpecialStitch(std::move(stitch), nullptr);
    }
    std::vector<std::string> order;
    for (int i = 0; i < library.GetSpecialStitchCount(); ++i)
        order.push_back(library.GetSpecialStitchAt(i)->m_strName);
    // The order ignores case; a comparison by character code would put C first.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "C"}));
    std::ofstream(folder.Path() / "Decorative" / "notes.txt") << "not a pattern";

    CCustomFactory reopened(folder.Path());
    reopened.LoadLibrary();
    // The text file in the same folder does not count, so three stitches are listed.
    EXPECT_EQ(reopened.GetSpecialStitchCount(), 3);
    // A pattern for both ends is found under the tie-in kind, yet not under kTie itself, whereas
    // counting with a filter goes by the stored type and finds both ties.
    auto* knot = dynamic_cast<CPatternFill*>(reopened.FindCustom("Knot", CustomType::kTieIn));
    ASSERT_NE(knot, nullptr);
    EXPECT_EQ(knot->m_nTieKind, TieKind::kBoth);
    EXPECT_EQ(reopened.FindCustom("Knot", CustomType::kTie), nullptr);
    EXPECT_EQ(reopened.FindCustom("Loop", CustomType::kTieIn), nullptr);
    auto* loop = dynamic_cast<CPatternFill*>(reopened.FindCustom("Loop", CustomType::kTieOut));
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->m_bR1);
    EXPECT_NE(reopened.FindCustom("PRN", CustomType::kShape), nullptr) << "a device name stays the custom's name";
    EXPECT_EQ(reopened.CountPatternFills({"", 0, 0, CustomType::kTie}), 2);

    CSpecialStitch* stitch = reopened.GetSpecialStitchAt(1);
    stitch->LoadPattern();
    ASSERT_EQ(stitch->m_outlines.size(), 1u);
    EXPECT_EQ(ObjectBytes(stitch->m_outlines), ObjectBytes(library.GetSpecialStitchAt(1)->m_outlines));
}

TEST_F(PatternLibrary, NamesAndCategoriesKeepEveryCharacterTheUserGaveThem)
{
    // Reserved characters become a percent sign and two hex digits, and the percent sign itself
    // becomes %25 so that decoding is unambiguous. Device names have their last letter coded
    // whatever the case: x is %78, n is %6E. A longer word that merely starts with one, such as
    // auxiliary, stays as it is.
    const std::pair<std::string, std::string> stems[] = {{"Star", "Star"}, {"A/B: C?", "A%2FB%3A C%3F"},
        {"50% off", "50%25 off"}, {"aux", "au%78"}, {"Con", "Co%6E"}, {"auxiliary", "auxiliary"}};
    for (const auto& [name, stem] : stems) {
        EXPECT_EQ(CustomFileStem(name), stem) << name;
        // Decoding has to undo the encoding exactly, or a pattern would change its name when the
        // library is reopened. Stems that the encoder would not have written are left alone:
        // au%78x would decode to auxx, which needs no code.
        EXPECT_EQ(CustomNameOfStem(stem), name) << stem;
    }
    // Files named by hand keep their names as they stand.
    for (const char* stem : {"100%AB", "au%78x", "%4"})
        EXPECT_EQ(CustomNameOfStem(stem), stem);

    CCustomFactory library(folder.Path());
    auto shape = Shape("Heart <3 / Love");
    // Categories pass through the same coding when they become folders, so the colon is %3A on
    // disk and a colon again in the reopened library.
    shape->m_categories = {"Cards: Valentine"};
    CPatternFill* added = shape.get();
    library.AddPatternFill(std::move(shape), nullptr);
    EXPECT_EQ(added->m_strName, "Heart <3 / Love");
    EXPECT_TRUE(std::filesystem::exists(added->m_strPath));
    EXPECT_EQ(added->m_strPath.parent_path().filename(), "Cards%3A Valentine");

    CCustomFactory reopened(folder.Path());
    reopened.LoadLibrary();
    auto* found = dynamic_cast<CPatternFill*>(reopened.FindCustom("Heart <3 / Love", CustomType::kShape));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->m_categories, std::vector<std::string>{"Cards: Valentine"});
}

TEST_F(PatternLibrary, PatternsAreListedUnderTheKindTheyAreLookedUpBy)
{
    CCustomFactory library(folder.Path());
    auto both = Shape("Knot", CustomType::kTie);
    both->m_nTieKind = TieKind::kBoth;
    auto tieOut = Shape("Loop", CustomType::kTie);
    tieOut->m_nTieKind = TieKind::kTieOut;
    library.AddPatternFill(std::move(both), nullptr);
    library.AddPatternFill(std::move(tieOut), nullptr);
    library.AddPatternFill(Shape("Star"), nullptr);
    library.AddPatternFill(Shape("5mm Sequin", CustomType::kSequinShape), nullptr);
    library.AddPatternFill(Shape("Center", CustomType::kSequinPattern), nullptr);
    auto line = Stitched(kBlue, {{0, 0}, {40, 0}});
    auto stitch = std::make_unique<CSpecialStitch>();
    stitch->SetOutlines({line.get()});
    stitch->SetName("Bead");
    library.AddSpecialStitch(std::move(stitch), nullptr);

    CCustomFactory reopened(folder.Path());
    // Takes the bits that the adds above have set; what the mask shows after LoadLibrary then
    // comes from the reload.
    for (int bit = 0; bit < 16; ++bit)
        CustomListChanges::TakeBit(bit);
    reopened.LoadLibrary();
    EXPECT_EQ(CustomListChanges::Mask(), CustomListChanges::kAllBits) << "a reload has the lists filled again";
    // Knot, made for both ends, appears under tie-in and tie-out, Loop under tie-out alone. Star
    // is a plain shape and must not turn up in any of these lists.
    const std::pair<int, std::vector<std::string>> cases[] = {{CustomType::kDecorativeStitch, {"Bead"}},
        {CustomType::kSequinShape, {"5mm Sequin"}}, {CustomType::kSequinPattern, {"Center"}},
        {CustomType::kTieIn, {"Knot"}}, {CustomType::kTieOut, {"Knot", "Loop"}}};
    for (const auto& [type, expected] : cases) {
        SCOPED_TRACE(type);
        std::vector<std::string> names;
        reopened.AppendPatternNames(type, names);
        for (const std::string& name : names)
            EXPECT_NE(reopened.FindCustom(name, type), nullptr) << name;
        // The names come in the order of the library's folders.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expected);
    }
}

TEST_F(PatternLibrary, OldVersionIsReplacedOnlyWhenTheUserSaysSo)
{
    for (const PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
        TempFolder root;
        AnsweringPrompts prompts(answer);
        CCustomFactory library(root.Path(), &prompts);
        CPatternFill& first = *Shape("Star").release();
        library.AddPatternFill(std::unique_ptr<CPatternFill>(&first), nullptr);
        // A copy, because answering Yes destroys the first pattern together with its identity
        // during the very add that receives this pointer.
        const CCustomID oldId = *first.m_pID;
        auto second = Shape("Star 2");
        library.AddPatternFill(std::move(second), &oldId);
        ASSERT_EQ(prompts.asked, std::vector<std::string>{"Delete the old version?"});
        // No keeps both patterns and the old file; Yes leaves the new pattern alone in the list
        // and removes Star.ZIV from disk.
        EXPECT_EQ(library.PatternFills().size(), answer == PromptAnswer::Yes ? 1u : 2u);
        EXPECT_EQ(std::filesystem::exists(root.Path() / "Shapes" / "Star.ZIV"), answer == PromptAnswer::No);
    }
}

TEST_F(PatternLibrary, ABuiltInStitchGoesBeforeTheEarlierOneOfItsNameAndMayReplaceIt)
{
    const auto motif = Outline(kRed, {{0, 0}, {50, 20}, {100, 0}});
    for (const PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
        TempFolder root;
        AnsweringPrompts prompts(answer);
        CCustomFactory library(root.Path(), &prompts);
        // A stitch of another name shows that the built-in ones go in front of it and that a
        // replacement touches the same name alone.
        library.AddSpecialStitch(
            std::unique_ptr<CSpecialStitch>(new CSpecialStitch(root.Path() / "z", "Zigzag")), nullptr);
        ILibraryPattern* first = library.AddBuiltInSpecialStitch(*motif, 0);
        EXPECT_TRUE(prompts.asked.empty());
        // The same index gives the same name, which makes the second call a replacement and raises
        // the question that the first did not.
        ILibraryPattern* second = library.AddBuiltInSpecialStitch(*motif, 0);
        ASSERT_EQ(prompts.asked, std::vector<std::string>{"Delete the old version?"});
        // The order is compared by address. In the Yes case the first stitch is gone, so its
        // pointer is left out of the expectation.
        std::vector<ILibraryPattern*> order;
        for (const auto& stitch : library.SpecialStitches())
            order.push_back(stitch.get());
        if (answer == PromptAnswer::No)
            EXPECT_EQ(order, (std::vector<ILibraryPattern*>{second, first, library.GetSpecialStitchAt(2)}));
        else
            EXPECT_EQ(order, (std::vector<ILibraryPattern*>{second, library.GetSpecialStitchAt(1)}));
        // In the No case both stitches share the name, and the search returns the newer one, which
        // stands first.
        EXPECT_EQ(library.FindPattern("DAV Special A", CustomType::kDecorativeStitch), second);
        EXPECT_EQ(library.GetSpecialStitchAt(library.GetSpecialStitchCount() - 1)->m_strName, "Zigzag");
    }
}

TEST_F(PatternLibrary, ListsFilledFromTheLibraryFillAgainAfterAnAdd)
{
    CCustomFactory library(folder.Path());
    library.AddPatternFill(Shape("Star"), nullptr);
    struct Source {
        CCustomFactory* library;
        int fills = 0;
    } source{&library};
    CDynamicListDef list(
        [](CDynamicListDef* self, void* data) {
            auto& from = *static_cast<Source*>(data);
            ++from.fills;
            int value = 0;
            for (const auto& fill : from.library->PatternFills())
                self->AddItem(fill->m_strName, value++);
        },
        -1, "", &source, -1, 0);
    // Ties the list to one bit of the shared mask. A set bit makes the next lookup refill the
    // list, which also clears that bit and leaves the others for other lists.
    list.SetChangeBit(0);
    EXPECT_EQ(list.GetItemValue("Star"), 0);
    EXPECT_EQ(list.GetItemValue("Heart"), kNoListValue);
    EXPECT_EQ(source.fills, 1);

    library.AddPatternFill(Shape("Heart"), nullptr);
    EXPECT_EQ(CustomListChanges::Mask(), CustomListChanges::kAllBits);
    // Values are handed out anew on each fill in the library's name order, so Star moves from 0 to
    // 1 once Heart stands before it. A value kept from before the refill would name another
    // pattern.
    EXPECT_EQ(list.GetItemValue("Heart"), 0);
    EXPECT_EQ(list.GetItemValue("Star"), 1);
    EXPECT_EQ(source.fills, 2);
    EXPECT_EQ(CustomListChanges::Mask(), CustomListChanges::kAllBits & ~1U) << "the list took its own bit alone";
    list.GetItemName(0);
    EXPECT_EQ(source.fills, 2);
}

TEST(PatternIdentity, DisplayTextShowsTheNameAndWhenThePatternWasMade)
{
    const char* savedZone = std::getenv("TZ");
    // The text is copied before TZ changes, since setenv may invalidate the pointer that getenv
    // returned.
    const std::string restore = savedZone ? savedZone : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // Hour 14 is shown as 2PM and hour 0 as 12AM. The time in 1899 comes out as the start of 1970,
    // which reads 12:00AM on 01/01 because the zone is UTC; a zone west of it would show the
    // evening before.
    const struct {
        CustomIdTime time;
        const char* oneLine;
    } cases[] = {
        {{{2024, 3, 2, 5, 14, 7, 9, 0}}, "Star  03/05/24 2:07PM"},
        {{{2019, 12, 2, 31, 0, 30, 0, 0}}, "Star  12/31/19 12:30AM"},
        {{{1899, 6, 0, 1, 10, 0, 0, 0}}, "Star  01/01/70 12:00AM"},
    };
    for (const auto& c : cases) {
        CCustomID id;
        id.m_strName = "Star";
        SetCustomIdTime(id, c.time);
        EXPECT_EQ(id.GetDisplayText(false), c.oneLine);
        std::string twoLines = c.oneLine;
        twoLines.replace(twoLines.find("  "), 2, "\n");
        EXPECT_EQ(id.GetDisplayText(true), twoLines);
    }
    // An unset zone is different from an empty one, so the variable is removed again in that case
    // instead of being set to nothing.
    if (savedZone)
        ::setenv("TZ", restore.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST_F(PatternLibrary, DeletingRefusesAPatternInUseAndRemovesTheFileOtherwise)
{
    CCustomFactory library(folder.Path());
    CPatternFill& fill = *Shape("Heart").release();
    library.AddPatternFill(std::unique_ptr<CPatternFill>(&fill), nullptr);
    // Copied now, because a successful deletion destroys the pattern that knows its path.
    const auto path = fill.GetFileName();
    const CObject user;
    fill.AddUser(&user);
    EXPECT_FALSE(library.DeleteCustom(&fill));
    EXPECT_TRUE(std::filesystem::exists(path));
    fill.RemoveUser(&user);
    EXPECT_TRUE(library.DeleteCustom(&fill));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(library.PatternFills().empty());

    // A decorative stitch is in use while some size of it has a user.
    const auto motif = Outline(kRed, {{0, 0}, {50, 20}, {100, 0}});
    auto* stitch = static_cast<CSpecialStitch*>(library.AddBuiltInSpecialStitch(*motif, 1));
    const auto stitchPath = stitch->GetFileName();
    // Asking for a size registers the user with that size, and the stitch counts as used until the
    // same pointer is released. DeleteCustom refuses up to that point.
    const SizedPoints::Points* sized = stitch->GetSizedPoints(&user, 300, 100.0, 100.0, false);
    ASSERT_NE(sized, nullptr);
    EXPECT_FALSE(library.DeleteCustom(stitch));
    EXPECT_TRUE(std::filesystem::exists(stitchPath));
    stitch->ReleaseSizedPoints(&user, sized);
    EXPECT_TRUE(library.DeleteCustom(stitch));
    EXPECT_FALSE(std::filesystem::exists(stitchPath));
}

TEST_F(PatternLibrary, PatternFillRecordKeepsItsFieldsAndWritesOlderLayouts)
{
    auto fill = Shape("Wave", CustomType::kSequinShape);
    fill->m_categories = {"Sea"};
    fill->SetTypeAndAnchor(CustomType::kSequinShape, 5, -7);
    fill->m_nTieKind = TieKind::kTieIn;
    // Index -1 writes the current layout, the others that of an older version. The fill itself is
    // unchanged between calls, so differences in the bytes come from the layout.
    auto bytesFor = [&](int downRevIndex) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        ar.SetDownRevIndex(downRevIndex);
        ar.WriteObject(fill.get());
        ar.Flush();
        return file.Detach();
    };
    auto read = [](std::vector<std::uint8_t> bytes) {
        CMemFile file(std::move(bytes));
        CArchive ar(&file, CArchive::load);
        return std::unique_ptr<CPatternFill>(ar.ReadOwnedObjectOf<CPatternFill>());
    };
    const auto current = read(bytesFor(-1));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->m_strName, "Wave");
    EXPECT_EQ(current->m_nType, CustomType::kSequinShape);
    EXPECT_EQ(current->m_ptAnchor[0], 5);
    EXPECT_EQ(current->m_ptAnchor[1], -7);
    EXPECT_EQ(current->m_nTieKind, TieKind::kTieIn);
    EXPECT_EQ(current->m_categories, std::vector<std::string>{"Sea"});
    EXPECT_DOUBLE_EQ(current->m_dDensity, 3.5);
    EXPECT_TRUE(*current->m_pID == *fill->m_pID);
    EXPECT_EQ(ObjectBytes(current->m_outlines), ObjectBytes(fill->m_outlines));

    // The older layout still has the anchor and the categories. A field it cannot hold comes back
    // with its default, here kNone instead of kTieIn.
    const auto fifth = read(bytesFor(5));
    EXPECT_EQ(fifth->m_ptAnchor[0], 5);
    EXPECT_EQ(fifth->m_nTieKind, TieKind::kNone) << "the fifth layout has no tie kind";
    EXPECT_EQ(fifth->m_categories, std::vector<std::string>{"Sea"});
    // The oldest layouts hold only the three sizes after the base data: eight bytes less per value dropped.
    EXPECT_LT(bytesFor(3).size(), bytesFor(5).size());
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST_F(PatternLibrary, LegacyLibraryIsConvertedOnceAndMovedAside)
{
    CCustomFactory legacy(folder.Path() / "unused");
    auto star = Shape("Star");
    // The trailing blank is dropped in the conversion, as the folder is expected to be Animals.
    star->m_categories = {"Animals "};
    CPatternFill& starRef = *star;
    legacy.AddPatternFill(std::move(star), nullptr);
    auto stitch = std::make_unique<CSpecialStitch>();
    auto line = Stitched(kBlue, {{0, 0}, {40, 0}});
    stitch->SetOutlines({line.get()});
    stitch->SetName("Wave");
    legacy.AddSpecialStitch(std::move(stitch), nullptr);
    const auto expected = ObjectBytes(starRef.m_outlines);

    const auto legacyFile = folder.Path() / "CustomFactory.cff";
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&legacy);
        ar.Flush();
        const auto bytes = file.Detach();
        std::ofstream(legacyFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    SettingsProfile settings;
    const auto root = folder.Path() / "Symbols";
    // Conversion writes the patterns as files under root and renames the legacy file to .bak. The
    // converted shape ends in .ziv, whereas an added pattern ends in .ZIV, which counts on file
    // systems that tell case apart.
    auto library = OpenCustomLibrary(settings, legacyFile, root);
    EXPECT_FALSE(std::filesystem::exists(legacyFile));
    EXPECT_TRUE(std::filesystem::exists(legacyFile.string() + ".bak"));
    EXPECT_TRUE(std::filesystem::exists(root / "Shapes" / "Animals" / "Star.ziv"));
    ASSERT_EQ(library->PatternFills().size(), 1u);
    ASSERT_EQ(library->GetSpecialStitchCount(), 1);
    CPatternFill& loaded = *library->PatternFills().front();
    loaded.LoadPattern();
    EXPECT_EQ(ObjectBytes(loaded.m_outlines), expected);

    // Once dealt with, a legacy file is left alone.
    std::filesystem::copy_file(legacyFile.string() + ".bak", legacyFile);
    // With the legacy file back in place and root gone, a second conversion would fill the library
    // again; an empty list proves that none took place.
    std::filesystem::remove_all(root);
    auto again = OpenCustomLibrary(settings, legacyFile, root);
    EXPECT_TRUE(std::filesystem::exists(legacyFile));
    EXPECT_TRUE(again->PatternFills().empty());

    // Decorative stitches that a design brings along are listed with a mark and read no file.
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&legacy);
        ar.Flush();
        // The library read here is destroyed at the end of the block, so the imported stitch must
        // hold its own content for the checks after it.
        CMemFile input(file.Detach());
        CArchive in(&input, CArchive::load);
        std::unique_ptr<CCustomFactory> read(in.ReadOwnedObjectOf<CCustomFactory>());
        ASSERT_TRUE(read);
        again->ImportShapes(*read);
    }
    ASSERT_EQ(again->GetSpecialStitchCount(), 1);
    EXPECT_EQ(again->GetSpecialStitchAt(0)->m_strName, "*Wave");
    EXPECT_TRUE(again->GetSpecialStitchAt(0)->IsLoaded());
}

TEST_F(PatternLibrary, TheSampleSequinIsBuiltOnceFromTheDefaultShape)
{
    CCustomFactory library(folder.Path());
    SettingsProfile settings;
    // A failed attempt is not remembered: the same call succeeds once the shape has been added.
    EXPECT_EQ(library.GetDefaultSequinObject(settings), nullptr) << "no shape of the default name";
    library.AddPatternFill(Shape("5mm Sequin", CustomType::kSequinShape), nullptr);
    CSequinObject* sample = library.GetDefaultSequinObject(settings);
    ASSERT_NE(sample, nullptr) << "the defaults are read when no shape is chosen";
    EXPECT_EQ(sample->m_strShapeName, "5mm Sequin");
    EXPECT_EQ(sample->ShapeObjects().size(), 2u);
    EXPECT_EQ(library.GetDefaultSequinObject(settings), sample) << "kept for the next caller";

    // True writes the defaults out to the settings. The sample asked for next is checked by its
    // name, not by its address, as it may be a new object.
    library.ExchangeSequinDefaults(settings, true);
    EXPECT_EQ(settings.GetString("Settings", "DefaultSequin", ""), "5mm Sequin");
    CSequinObject* rebuilt = library.GetDefaultSequinObject(settings);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->m_strShapeName, "5mm Sequin");
}

/// The schema word in the class tag that opens the archived object, and the 32-bit value that follows the class name.
struct ArchivedHeader {
    std::uint16_t schema = 0;
    std::int32_t firstValue = 0;
};

ArchivedHeader HeaderOf(CObject& object, int downRevIndex)
{
    // A fresh archive has not met the object's class yet, so the full tag with the name stands at
    // the start. In an archive that already holds the class, a short back reference would stand
    // there and the offsets below would be wrong.
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.SetDownRevIndex(downRevIndex);
    ar.WriteObject(&object);
    ar.Flush();
    const std::vector<std::uint8_t> bytes = file.Detach();
    // A new class tag: 0xFFFF, the schema, the length of the name, the name.
    ArchivedHeader header;
    std::memcpy(&header.schema, bytes.data() + 2, sizeof header.schema);
    std::uint16_t nameLength = 0;
    std::memcpy(&nameLength, bytes.data() + 4, sizeof nameLength);
    // The data begins after the 2-byte tag, schema and length plus the name. A class name of 12
    // letters puts it at byte 18.
    std::memcpy(&header.firstValue, bytes.data() + 6 + nameLength, sizeof header.firstValue);
    return header;
}

TEST(PatternLibraryRecords, EachOlderVersionWritesTheSchemasOfTheDownLevelTables)
{
    RegisterDocumentFixtures();
    using Schemas = std::vector<int>;
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CObject>()> make;
        int current;
        Schemas older;
        /// The layout number written first in the record's data (the pattern base data, the library's schema),
        /// or empty where the record writes none.
        Schemas firstValue;
        int currentFirstValue;
    };
    // Seven older versions, one number for each index from 0 to 6. Pattern fills and decorative
    // stitches share this base layout, which changes apart from their own schemas: at index 5 a
    // pattern fill has schema 5 while the base data is still at 1.
    const Schemas patternBase{1, 1, 1, 1, 1, 1, 2};
    const Case cases[] = {
        {"picture", [] { return std::make_unique<CImage>(); }, 38, {35, 35, 35, 35, 37, 37, 37}, {}, 0},
        {"pattern fill", [] { return std::make_unique<CPatternFill>(); }, 6, {1, 1, 1, 1, 1, 5, 5}, patternBase, 3},
        {"decorative stitch", [] { return std::make_unique<CSpecialStitch>(); }, 2, {2, 2, 2, 2, 2, 2, 2}, patternBase,
            3},
        {"library", [] { return std::make_unique<CCustomFactory>(std::filesystem::path()); }, 3, {1, 1, 1, 1, 1, 3, 3},
            {1, 1, 1, 1, 1, 3, 3}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CObject> object = c.make();
        // Index -1 asks for the current layout. A decorative stitch has schema 2 in each version,
        // so its first value is what shows the older base data.
        const ArchivedHeader current = HeaderOf(*object, -1);
        EXPECT_EQ(current.schema, c.current);
        if (!c.firstValue.empty())
            EXPECT_EQ(current.firstValue, c.currentFirstValue);
        for (int index = 0; index < static_cast<int>(c.older.size()); ++index) {
            const ArchivedHeader older = HeaderOf(*object, index);
            EXPECT_EQ(older.schema, c.older[index]) << "version index " << index;
            if (!c.firstValue.empty())
                EXPECT_EQ(older.firstValue, c.firstValue[index]) << "version index " << index;
        }
    }
}

/// A picker that answers as if the user had chosen one row and marked others.
class AnsweredPicker final : public CSelectByImageDlgInterface {
public:
    // A mark of 1 asks for an entry's removal. Marks and selection follow the picker's rows, not
    // places in the whole library, which may hold other types in between.
    AnsweredPicker(int selection, std::vector<int> marks, int result = kOk)
        : m_selection(selection), m_marks(std::move(marks)), m_result(result)
    {
    }
    int GetSelection() const override { return m_selection; }
    int DoModal() override { return m_result; }
    const std::vector<int>& DeleteMarks() const override { return m_marks; }

private:
    int m_selection;
    std::vector<int> m_marks;
    int m_result;
};

TEST_F(PatternLibrary, APickerOfOneTypeRemovesExactlyTheMarkedEntriesAndKeepsThoseInUse)
{
    AnsweringPrompts prompts(PromptAnswer::Ok);
    CCustomFactory library(folder.Path(), &prompts);
    library.AddPatternFill(Shape("Star"), nullptr);
    for (const char* name : {"Centre", "Row", "Ring", "Spiral"})
        library.AddPatternFill(Shape(name, CustomType::kSequinPattern), nullptr);
    library.AddPatternFill(Shape("Leaf"), nullptr);
    const PatternFillFilter sequins{"", 0, 0, CustomType::kSequinPattern};
    // The library keeps its entries by name: Centre, Ring, Row, Spiral among the others.
    ASSERT_EQ(library.GetPatternFillAt(3, sequins)->m_strName, "Row");
    // GetPatternFillAt counts from 1 among the entries that pass the filter: Centre 1, Ring 2, Row
    // 3, Spiral 4. The picker's rows below count from 0, where Ring is row 1.
    library.m_pDefaultSequinStitches = library.GetPatternFillAt(1, sequins);
    const std::filesystem::path centreFile = library.GetPatternFillAt(1, sequins)->GetFileName();
    const CObject user;
    CPatternFill* spiral = library.GetPatternFillAt(4, sequins);
    spiral->AddUser(&user);

    bool changed = false;
    // Ring is chosen; Centre and Row are marked, and so is Spiral, which is in use.
    CCustom* chosen
        = library.TakePickerResult(AnsweredPicker(1, {1, 0, 1, 1}), false, changed, CustomType::kSequinPattern);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->m_strName, "Ring");
    EXPECT_TRUE(changed);
    std::vector<std::string> left;
    for (const auto& fill : library.PatternFills())
        left.push_back(fill->m_strName);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Leaf", "Ring", "Spiral", "Star"}));
    EXPECT_EQ(prompts.asked, (std::vector<std::string>{"Spiral \ncan NOT be deleted.\nIt is currently being used."}));
    // The default pointed at Centre, which is gone. Left as it was, it would point at a destroyed
    // object.
    EXPECT_EQ(library.m_pDefaultSequinStitches, nullptr);
    // The files stay, so the entries come back at the next start.
    EXPECT_TRUE(std::filesystem::exists(centreFile));
    spiral->RemoveUser(&user);

    // A chosen entry that the user also marked is not handed back.
    const std::string first = library.PatternFills().front()->m_strName;
    // Type -1 sets no filter, so row 0 is the first entry of the whole library, Leaf. The mark
    // list may be shorter than the list of entries, here one mark for four.
    EXPECT_EQ(library.TakePickerResult(AnsweredPicker(0, {1}), false, changed, -1), nullptr);
    EXPECT_TRUE(changed);
    EXPECT_NE(library.PatternFills().front()->m_strName, first);
    // With nothing chosen or marked, changed is set back to false, so a caller need not clear it
    // first.
    EXPECT_EQ(library.TakePickerResult(AnsweredPicker(-1, {}), false, changed, -1), nullptr);
    EXPECT_FALSE(changed);
}

/// A plain run through the points, sewn, as the editor files a decorative stitch from it.
std::unique_ptr<COutlines> SewnRun(std::initializer_list<CPoint2D> points)
{
    auto run = std::make_unique<CWalk>();
    for (const CPoint2D& p : points)
        run->m_mainPoints.Append(p, 2);
    run->UpdateVectorBounds(false);
    run->CalcWireframeAt({}, 4);
    run->GenerateStitches(1);
    return run;
}

/// Installs a picture selection that keeps what it was asked to show and answers with one row, or cancels.
class RecordedPicker {
public:
    RecordedPicker(int selection, int result)
    {
        // The installed creator captures this object's address, so the object must stay in place
        // while it is installed, and the destructor has to remove the creator before the address
        // goes stale.
        SetSelectByImageCreator([this, selection, result](const SelectByImageRequest& request) {
            shown = request;
            ++opened;
            auto picker = std::make_unique<AnsweredPicker>(selection, std::vector<int>{}, result);
            return std::unique_ptr<CSelectByImageDlgInterface>(std::move(picker));
        });
    }
    ~RecordedPicker() { SetSelectByImageCreator({}); }
    SelectByImageRequest shown;
    int opened = 0;
};

TEST_F(PatternLibrary, TheDecorativeStitchPickerShowsOneRepeatOfEachStitchInCellsOfTheLongest)
{
    CCustomFactory library(folder.Path());
    bool changed = true;
    {
        // An empty library shows no picker at all: the result is null and changed, which starts as
        // true, becomes false. The block removes this picker before the next one is installed.
        const RecordedPicker picker(0, CSelectByImageDlgInterface::kOk);
        EXPECT_EQ(library.SelectSpecialStitch(nullptr, changed), nullptr);
        EXPECT_EQ(picker.opened, 0);
        EXPECT_FALSE(changed);
    }
    const auto longZigzag = SewnRun({{0, 0}, {40, 30}, {80, -30}, {120, 30}, {151, 0}});
    const auto flat = SewnRun({{0, 0}, {20, 10}, {40, 0}});
    for (const auto& [name, line] : {std::pair{"Long", longZigzag.get()}, {"Short", flat.get()}}) {
        auto stitch = std::make_unique<CSpecialStitch>();
        stitch->SetOutlines({line});
        stitch->SetName(name);
        library.AddSpecialStitch(std::move(stitch), nullptr);
    }
    // The library is put in place during the selection and withdrawn straight after, ahead of the
    // assertions, since a failing one would leave the test with the pointer still set.
    SetPatternLibrary(&library);
    const RecordedPicker picker(1, CSelectByImageDlgInterface::kOk);
    CSpecialStitch* chosen = library.SelectSpecialStitch(nullptr, changed);
    SetPatternLibrary(nullptr);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->m_strName, "Short");
    EXPECT_FALSE(changed);
    // 151 units long: 151 + 1 + 10 wide; 2 x 30 + 10 high, raised to the smallest cell of 150.
    const double pixelsPerUnit = 96.0 / 254.0;
    EXPECT_EQ(picker.shown.pictureWidth, static_cast<int>(std::lround(162 * pixelsPerUnit)));
    EXPECT_EQ(picker.shown.pictureHeight, static_cast<int>(std::lround(150 * pixelsPerUnit)));
    EXPECT_EQ(picker.shown.title, "Select Decorative Stitch");
    EXPECT_EQ(picker.shown.names, (std::vector<std::string>{"Long", "Short"}));
    ASSERT_EQ(picker.shown.pictures.size(), 2U);
    for (const Picture& cell : picker.shown.pictures) {
        ASSERT_EQ(cell.Width(), picker.shown.pictureWidth);
        const std::uint32_t background = cell.Pixel(0, 0);
        EXPECT_TRUE(std::any_of(cell.Pixels().begin(), cell.Pixels().end(),
            [background](std::uint32_t pixel) { return pixel != background; }));
    }
    // No stitch keeps a size for the pictures.
    for (const auto& stitch : library.SpecialStitches())
        EXPECT_FALSE(stitch->IsInUse()) << stitch->m_strName;
}

TEST_F(PatternLibrary, ThePatternFillPickerSewsEachPatternOfItsTypeOverASquare)
{
    CCustomFactory library(folder.Path());
    library.AddPatternFill(Shape("Star"), nullptr);
    library.AddPatternFill(Shape("Drop", CustomType::kSequinPattern), nullptr);
    library.AddPatternFill(Shape("Row", CustomType::kSequinPattern), nullptr);
    // Row 1 counts among the sequin patterns alone, Drop and Row; Star is of another type and is
    // not shown.
    const RecordedPicker picker(1, CSelectByImageDlgInterface::kOk);
    bool changed = true;
    CPatternFill* chosen = library.SelectPatternFill(nullptr, changed, CustomType::kSequinPattern);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->m_strName, "Row");
    EXPECT_FALSE(changed);
    EXPECT_EQ(picker.shown.title, "Select Pattern Fill");
    ASSERT_EQ(picker.shown.names.size(), 2u);
    EXPECT_EQ(picker.shown.names.front().substr(0, 5), "Drop\n") << "the name over the time it was made";
    // 20 mm are 20 / 25.4 * 96 = 75.6 pixels, rounded to 76.
    EXPECT_EQ(picker.shown.pictureWidth, 76) << "20 mm at 96 pixels an inch";
    ASSERT_EQ(picker.shown.pictures.size(), 2u);
    const Picture& sample = picker.shown.pictures.front();
    EXPECT_EQ(sample.Width(), 76);
    const auto background = sample.Pixel(0, 0);
    EXPECT_TRUE(std::any_of(sample.Pixels().begin(), sample.Pixels().end(), [background](std::uint32_t pixel) {
        return pixel != background;
    })) << "the sample square is sewn";
    // Sewing the samples needs the patterns for a while. One left in use could no longer be
    // deleted.
    for (const auto& fill : library.PatternFills())
        EXPECT_FALSE(fill->IsInUse()) << "the sample lets go of every pattern";
}

TEST_F(PatternLibrary, ACancelledDecorativeStitchPickerChoosesNothing)
{
    CCustomFactory library(folder.Path());
    const auto line = SewnRun({{0, 0}, {40, 0}});
    auto stitch = std::make_unique<CSpecialStitch>();
    stitch->SetOutlines({line.get()});
    stitch->SetName("Line");
    library.AddSpecialStitch(std::move(stitch), nullptr);
    SetPatternLibrary(&library);
    // Row 0 is set as the selection, yet kCancel must win, so the result is null. The opened count
    // shows that the picker did appear and that the null does not come from an empty library.
    const RecordedPicker picker(0, CSelectByImageDlgInterface::kCancel);
    bool changed = true;
    EXPECT_EQ(library.SelectSpecialStitch(nullptr, changed), nullptr);
    SetPatternLibrary(nullptr);
    EXPECT_EQ(picker.opened, 1);
    EXPECT_FALSE(changed);
    EXPECT_EQ(library.GetSpecialStitchCount(), 1);
}

} // namespace
} // namespace corvantia::testing
