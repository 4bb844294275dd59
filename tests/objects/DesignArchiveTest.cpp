/*
 * Stores designs and reads them back through the class archive and through the binary and XML
 * keyed archives, then checks the machine functions on their own. SampleDesign and EveryKind build
 * nested trees, the store helpers turn them into bytes, and the tests compare the copy with the
 * source by Equals, by child order or by single values. Saving for older versions is covered too,
 * where groups are dissolved and unknown kinds left out. Other tests damage a schema word in the
 * stored bytes and expect the load to fail. Many checks address children by index, so the order in
 * which the builders add them matters.
 */
#include "ArchiveHelpers.h"
#include "DesignFixtures.h"

#include "archive/binary/XBinReadArchive.h"
#include "archive/binary/XBinStoreArchive.h"
#include "archive/xml/XmlReadArchive.h"
#include "archive/xml/XmlStoreArchive.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/ObjectTypes.h"
#include "objects/functions/Borer.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/functions/MarkerFunctions.h"
#include "objects/functions/Markers.h"
#include "platform/serial/File.h"
#include "stitches/condensed/DavFunc.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>

namespace corvantia::testing {
namespace {

/// Older program version whose design schema is 3 and that knows no speeds, borers or sequins.
constexpr int kVersionIndex2 = 2;

// Builds six outer children, with the group at index 2 holding a walk, a colour change and a
// speed.
std::unique_ptr<CDesign> SampleDesign()
{
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(Stitched(kRed, {{0, 0}, {10, 5}, {20, 0}}));
    design->AddChild(std::make_unique<CTrim>(true, nullptr));
    auto group = std::make_unique<CDesign>();
    group->SetName("Inner");
    group->AddChild(Stitched(kBlue, {{30, 30}, {40, 40}}));
    group->AddChild(std::make_unique<CColorChange>());
    auto speed = std::make_unique<CSpeed>();
    // A negative speed shows that the sign survives storage.
    speed->SetSpeed(-7);
    group->AddChild(std::move(speed));
    design->AddChild(std::move(group));
    design->AddChild(std::make_unique<CSequin>(60, 3));
    design->AddChild(std::make_unique<CReturnOrigin>());
    design->AddChild(std::make_unique<CDesignMarker>());
    design->RepeatParams().mode = RepeatMode::StepAndRepeat;
    design->RepeatParams().columns = 2;
    design->Transformation().Translate(5, 6);
    return design;
}

std::unique_ptr<CDesign> ReadDesign(const std::vector<std::uint8_t>& bytes)
{
    std::unique_ptr<CDesign> copy;
    // If reading throws, the exception passes through Load to the caller and no design is
    // returned.
    Load(bytes, [&](CArchive& ar) { copy.reset(ar.ReadObjectOf<CDesign>()); });
    return copy;
}

TEST(DesignArchive, ClassArchiveKeepsTheWholeTree)
{
    RegisterFixtures();
    const auto design = SampleDesign();
    const auto copy = RoundTrip(*design);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Equals(*design));
    ASSERT_EQ(copy->GetChildCount(), 6);
    EXPECT_EQ(copy->GetName(), "Design");
    const auto* inner = dynamic_cast<const CDesign*>(copy->GetChild(2));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetName(), "Inner");
    EXPECT_EQ(dynamic_cast<const CSpeed*>(inner->GetChild(2))->GetSpeed(), -7);
    EXPECT_TRUE(dynamic_cast<const CTrim*>(copy->GetChild(1))->IsAutomatic());
    const auto* sequin = dynamic_cast<const CSequin*>(copy->GetChild(3));
    EXPECT_EQ(sequin->GetDiameter(), 60);
    // A sequin holds a single stitch whose attribute is the second constructor argument, here 3.
    ASSERT_EQ(sequin->m_stitches.size(), 1u);
    EXPECT_EQ(sequin->m_stitches[0].GetAttribute(), 3);
    EXPECT_EQ(copy->RepeatParams().columns, 2);
}

TEST(DesignArchive, SavingForAnOlderVersionFlattensTheTree)
{
    RegisterFixtures();
    const auto design = SampleDesign();
    const auto bytes = Store([&](CArchive& ar) { ar.WriteObject(design.get()); }, kVersionIndex2);
    const auto copy = ReadDesign(bytes);
    ASSERT_NE(copy, nullptr);
    std::vector<int> types;
    for (const auto& child : copy->Children())
        types.push_back(child->ObjectType());
    // the group is gone, a colour change stands between red and blue, and the speed, sequin and design marker,
    // which that version does not know, are left out
    const std::vector<int> expected{ObjectTypeCode::kWalk, ObjectTypeCode::kTrim, ObjectTypeCode::kReturnOrigin,
        ObjectTypeCode::kColorChange, ObjectTypeCode::kWalk, ObjectTypeCode::kColorChange};
    // The return origin stood after the group in the tree but comes before the group's contents
    // here: the outer children are written first, then those of the dissolved group.
    EXPECT_EQ(types, expected);
}

TEST(DesignArchive, AFlatWriteReportsEveryNestedDesignItDissolvesBreadthFirst)
{
    // Lists the names of the designs reported, in order.
    class Names final : public CNestedDesignReport {
    public:
        void ReportNestedDesign(CDesign& design) override { names.push_back(design.GetName()); }
        std::vector<std::string> names;
    };
    RegisterFixtures();
    const auto design = SampleDesign();
    auto second = std::make_unique<CDesign>();
    second->SetName("Second");
    auto deeper = std::make_unique<CDesign>();
    deeper->SetName("Deeper");
    deeper->AddChild(Stitched(kRed, {{0, 50}, {10, 50}}));
    second->AddChild(std::move(deeper));
    design->AddChild(std::move(second));

    Names report;
    // The design is handed the address of a local reporter, which has to live through both writes
    // below.
    design->SetNestedDesignReport(&report);
    Store([&](CArchive& ar) { ar.WriteObject(design.get()); }, kVersionIndex2);
    // Inner and Second are children of the outer design, and Deeper follows the Second that
    // contains it.
    EXPECT_EQ(report.names, (std::vector<std::string>{"Inner", "Second", "Deeper"}));

    // The current layout keeps the tree and reports nothing.
    report.names.clear();
    // Leaving out the version index stores in the current layout.
    Store([&](CArchive& ar) { ar.WriteObject(design.get()); });
    EXPECT_TRUE(report.names.empty());
}

TEST(DesignArchive, VersionsWithoutExpandedObjectsGetTheirStitchRunsSplit)
{
    RegisterFixtures();
    CDesign design;
    auto expanded = std::make_unique<CExpStitch>();
    // The run is cut at codes 1 and 32, which become a colour change and a trim. The six entries
    // thus give five children: two stitches, colour change, one stitch, trim, one stitch.
    for (int function : {0, 0, 1, 0, 32, 0})
        expanded->m_stitches.emplace_back(function, CPoint2D(function, 1));
    design.AddChild(std::move(expanded));
    // version index 5 saves designs at schema 3
    const auto copy = ReadDesign(Store([&](CArchive& ar) { ar.WriteObject(&design); }, 5));
    ASSERT_NE(copy, nullptr);
    std::vector<int> types;
    for (const auto& child : copy->Children())
        types.push_back(child->ObjectType());
    EXPECT_EQ(types,
        (std::vector<int>{ObjectTypeCode::kExpandedStitches, ObjectTypeCode::kColorChange,
            ObjectTypeCode::kExpandedStitches, ObjectTypeCode::kTrim, ObjectTypeCode::kExpandedStitches}));
    EXPECT_EQ(copy->GetChild(0)->m_stitches.size(), 2u);
}

TEST(DesignArchive, TrimSchemasLoadAsTheirVersionsSay)
{
    RegisterFixtures();
    for (const bool automatic : {false, true}) {
        SCOPED_TRACE(automatic);
        const auto copy = RoundTrip(CTrim(automatic, nullptr));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->IsAutomatic(), automatic);
        // The name follows from the automatic flag, so it also shows that the flag was restored.
        EXPECT_EQ(copy->GetName(), automatic ? "Auto Trim" : "Trim");
    }
}

TEST(DesignArchive, UnknownSchemasFailCleanly)
{
    RegisterFixtures();
    CDesign design;
    auto bytes = Store([&](CArchive& ar) { ar.WriteObject(&design); });
    // The class record holds the schema word right after the new-class tag.
    const std::uint16_t unknownSchema = 9;
    // The new-class tag fills bytes 0 and 1, so the schema word starts at offset 2.
    std::memcpy(bytes.data() + 2, &unknownSchema, 2);
    EXPECT_THROW(ReadDesign(bytes), CArchiveException);
}

TEST(DesignArchive, AChildOfAnUnknownSchemaFailsTheLoadAndLeavesNoChildBehind)
{
    RegisterFixtures();
    CDesign design;
    design.AddChild(Stitched(kRed, {{0, 0}, {10, 5}}));
    design.AddChild(std::make_unique<CTrim>(true, nullptr));
    // The design is serialized directly, so the bytes hold its contents without a class record for
    // the design itself. That is why the load below has to set the schema by hand.
    auto bytes = Store([&](CArchive& ar) { design.Serialize(ar); });
    // The trim's class record: the new-class tag, the schema word, the name's length and the name.
    const std::string name = CTrim::classRecord.m_lpszClassName;
    const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    const std::uint16_t unknownSchema = 999;
    // Two bytes of name length come right before the name and the two-byte schema before those, so
    // the schema starts four bytes ahead of the match.
    std::memcpy(&*(at - 4), &unknownSchema, 2);

    CDesign copy;
    // The target starts with a child of its own, to show that a failed load also removes what was
    // there before.
    copy.AddChild(Stitched(kBlue, {{1, 1}, {2, 2}}));
    auto cause = CArchiveException::none;
    std::string message;
    Load(bytes, [&](CArchive& ar) {
        ar.SetObjectSchema(CDesign::CurrentSchema);
        // The exception is caught inside the callback, so its cause and the half-loaded design can
        // both be examined afterwards.
        try {
            copy.Serialize(ar);
        } catch (const CArchiveException& e) {
            cause = e.m_cause;
            message = e.what();
        }
    });
    EXPECT_EQ(cause, CArchiveException::badSchema);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(copy.GetChildCount(), 0) << "neither the object read before the damage nor the old children stay";
}

// Writes one design under the element "Design" in binary keyed form. The element has to be ended
// and the archive finalized before the bytes are detached, and readers must open the same element
// name before they serialize.
std::vector<std::uint8_t> StoreKeyed(CDesign& design)
{
    CMemFile file;
    {
        CXBinStoreArchive ar;
        ar.OpenStream(&file);
        ar.WriteHeader();
        ar.ObjectBegin("Design");
        design.Serialize(ar);
        ar.ObjectEnd();
        ar.Finalize();
    }
    return file.Detach();
}

TEST(DesignArchive, KeyedArchiveSkipsKindsItDoesNotKnow)
{
    RegisterFixtures();
    CDesign design;
    design.SetName("Keyed");
    design.AddChild(std::make_unique<CTrim>(true, nullptr));
    design.AddChild(Stitched(kRed, {{0, 0}, {1, 1}}));
    auto group = std::make_unique<CDesign>();
    group->AddChild(std::make_unique<CColorChange>());
    design.AddChild(std::move(group));
    design.AddChild(std::make_unique<CReturnOrigin>());

    CXBinReadArchive reader;
    ASSERT_TRUE(reader.OpenBuffer(StoreKeyed(design))) << reader.LastError();
    ASSERT_TRUE(reader.ObjectBegin("Design"));
    CDesign copy;
    ASSERT_TRUE(copy.Serialize(reader));
    EXPECT_EQ(copy.GetName(), "Keyed");
    // the fixture walk has no registered kind: it is skipped and the others keep their order
    ASSERT_EQ(copy.GetChildCount(), 3);
    // Four children were written. The walk at index 1 is dropped, so the group moves from index 2
    // to 1 and the return origin from 3 to 2.
    EXPECT_EQ(copy.GetChild(0)->ObjectType(), ObjectTypeCode::kTrim);
    EXPECT_TRUE(dynamic_cast<const CTrim*>(copy.GetChild(0))->IsAutomatic());
    const auto* inner = dynamic_cast<const CDesign*>(copy.GetChild(1));
    ASSERT_NE(inner, nullptr);
    // The group was written with its initial type and comes back as KeyedGroup, a difference that
    // MarkAsKeyed evens out for whole-tree comparisons.
    EXPECT_EQ(inner->GetDesignType(), DesignType::KeyedGroup);
    EXPECT_EQ(inner->GetChildCount(), 1);
    EXPECT_EQ(copy.GetChild(2)->ObjectType(), ObjectTypeCode::kReturnOrigin);
}

/// A design of every machine function and marker, nested in two groups, as keyed archives keep it.
std::unique_ptr<CDesign> EveryKind()
{
    // The result has seven outer children, the last a group of nine, which itself holds one more
    // design at index 3. Adding a kind in the middle shifts the indices used by the keyed round
    // trip.
    auto design = std::make_unique<CDesign>();
    design->SetName("Every kind");
    design->AddChild(std::make_unique<CColorChange>());
    design->AddChild(std::make_unique<CTrim>(true, nullptr));
    design->AddChild(std::make_unique<CReturnOrigin>());
    auto speed = std::make_unique<CSpeed>();
    speed->SetSpeed(800);
    design->AddChild(std::move(speed));
    auto borer = std::make_unique<CBorer>();
    borer->SetCenter(12.5, -40);
    borer->SetWidth(30);
    design->AddChild(std::move(borer));
    design->AddChild(std::make_unique<CSequin>(60, 3));
    auto group = std::make_unique<CDesign>();
    auto comment = std::make_unique<CComment>();
    comment->SetArgument(-12);
    comment->SetText("Frame 2");
    group->AddChild(std::move(comment));
    auto cord = std::make_unique<CCord>();
    cord->SetValue(1);
    group->AddChild(std::move(cord));
    group->AddChild(std::make_unique<CFestoon>());
    auto inner = std::make_unique<CDesign>();
    inner->AddChild(std::make_unique<CAutoBlattStitch>());
    group->AddChild(std::move(inner));
    auto stop = std::make_unique<CStop>();
    // The negative value is deliberate input for the stored form: -2 is kept as the unsigned
    // 32-bit value 0xFFFFFFFE.
    stop->SetValue(-2);
    group->AddChild(std::move(stop));
    auto pragma = std::make_unique<CPragma>();
    pragma->SetValue(200);
    group->AddChild(std::move(pragma));
    auto stupfel = std::make_unique<CStupfel>();
    stupfel->SetValue(7);
    group->AddChild(std::move(stupfel));
    auto feed = std::make_unique<CThreadFeed>();
    feed->SetValue(3);
    group->AddChild(std::move(feed));
    // Stitches are supplied as an expanded object because, unlike the fixture walk, this kind is
    // kept by the keyed archives.
    auto expanded = std::make_unique<CExpStitch>();
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(12, 4), CPoint2D(25, -3)})
        expanded->m_stitches.emplace_back(ExpandedFunction::Stitch, p);
    group->AddChild(std::move(expanded));
    design->AddChild(std::move(group));
    return design;
}

// The XML archive writes into a class archive, which writes into the memory file. Both archives go
// out of scope, the XML one first, before the bytes are detached.
std::vector<std::uint8_t> StoreXml(CDesign& design)
{
    CMemFile file;
    {
        CArchive target(&file, CArchive::store);
        CXmlStoreArchive ar(&target, true);
        ar.ObjectBegin("Design");
        design.Serialize(ar);
        ar.ObjectEnd();
        ar.Finalize();
    }
    return file.Detach();
}

/// Groups read back from keyed archives are marked as such; the rest must be as written.
void MarkAsKeyed(CDesign& design)
{
    // Only nested designs are marked, at any depth; the design passed in keeps its own type, as it
    // is not read back as a group.
    for (const auto& child : design.Children())
        if (auto* group = dynamic_cast<CDesign*>(child.get())) {
            group->SetDesignType(DesignType::KeyedGroup);
            MarkAsKeyed(*group);
        }
}

TEST(DesignArchive, EveryKindRoundTripsThroughBothKeyedForms)
{
    RegisterFixtures();
    auto design = EveryKind();
    // Both passes use the same design. The group marks set in the first pass are still there in
    // the second, where setting them again changes nothing.
    for (const bool xml : {false, true}) {
        SCOPED_TRACE(xml ? "xml" : "binary");
        CDesign copy;
        if (xml) {
            const auto bytes = StoreXml(*design);
            CXmlReadArchive reader(bytes.data(), bytes.size());
            ASSERT_TRUE(reader.ObjectBegin("Design"));
            ASSERT_TRUE(copy.Serialize(reader));
        } else {
            CXBinReadArchive reader;
            ASSERT_TRUE(reader.OpenBuffer(StoreKeyed(*design))) << reader.LastError();
            ASSERT_TRUE(reader.ObjectBegin("Design"));
            ASSERT_TRUE(copy.Serialize(reader));
        }
        // Storing switches objects to Bezier input; the copy is compared with the design as it was stored.
        MarkAsKeyed(*design);
        EXPECT_TRUE(copy.Equals(*design));
        EXPECT_EQ(copy.GetName(), "Every kind");
        ASSERT_EQ(copy.GetChildCount(), 7);
        EXPECT_EQ(dynamic_cast<const CSpeed*>(copy.GetChild(3))->GetSpeed(), 800);
        EXPECT_EQ(dynamic_cast<const CBorer*>(copy.GetChild(4))->GetCenter(), CPoint2D(12.5, -40));
        const auto* group = dynamic_cast<const CDesign*>(copy.GetChild(6));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(dynamic_cast<const CComment*>(group->GetChild(0))->GetText(), "Frame 2");
        ASSERT_EQ(group->GetChildCount(), 9);
        // The stop is the group's fifth child, and its value is checked in the unsigned form in
        // which it is stored.
        EXPECT_EQ(dynamic_cast<const CStop*>(group->GetChild(4))->GetStoredValue(), 0xFFFFFFFEu);
        EXPECT_EQ(dynamic_cast<const CPragma*>(group->GetChild(5))->GetValue(), 200);
        EXPECT_EQ(group->GetChild(8)->m_stitches.size(), 3u);
    }
}

TEST(DesignArchive, EveryKindRoundTripsThroughTheClassArchive)
{
    RegisterFixtures();
    const auto design = EveryKind();
    const auto copy = RoundTrip(*design);
    ASSERT_NE(copy, nullptr);
    // No groups are marked before this comparison: the class archive brings the tree back equal to
    // the design as it was built.
    EXPECT_TRUE(copy->Equals(*design));
}

TEST(MachineFunctions, CondensedRecordsOfEachFunction)
{
    struct Case {
        std::unique_ptr<COutlines> object;
        std::vector<CEmbData::Bytes> records;
    };
    // Trim and speed share a record type and differ in its first argument, 7 against 9. The return
    // origin gives two records, and their order counts because the lists are compared element by
    // element.
    Case cases[] = {
        {std::make_unique<CColorChange>(), {CDavFunc45().GetBytes()}},
        {std::make_unique<CTrim>(false, nullptr), {CDavFunc13(7, 10).GetBytes()}},
        {std::make_unique<CSpeed>(), {CDavFunc13(9, 10).GetBytes()}},
        {std::make_unique<CReturnOrigin>(), {CDavFunc09().GetBytes(), CDavFunc29().GetBytes()}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.object->GetKindName());
        CondensedList list;
        c.object->EmitCondensedFunction(list);
        std::vector<CEmbData::Bytes> bytes;
        // The records are reduced to their bytes so that they are compared by content and not by
        // pointer.
        for (const auto& record : list)
            bytes.push_back(record->GetBytes());
        EXPECT_EQ(bytes, c.records);
    }
}

TEST(MachineFunctions, ColourChangeBlockForwardsToItsMembers)
{
    CColorChange change;
    CRect2D rect;
    // With an empty block there is nothing to forward to, so the pattern is null, the bounds query
    // returns 0 and no capabilities are reported.
    EXPECT_EQ(change.GetNeedlePattern(0), nullptr);
    EXPECT_EQ(change.GetBoundingRect(rect, 0), 0);
    EXPECT_EQ(change.GetCapabilities(), 0u);

    auto first = Stitched(kRed, {{0, 0}, {10, 10}});
    auto second = Stitched(kRed, {{50, 20}, {60, 30}});
    // The block takes plain pointers, and the two runs remain owned by the test.
    change.Block() = {first.get(), second.get()};
    ASSERT_EQ(change.GetBoundingRect(rect, 0), 1);
    // The entry comes from the start of the first member, (0, 0), and the exit from the end of the
    // last, (60, 30).
    change.SetDefaultEntryExit(0);
    EXPECT_EQ(change.GetEntryPointPtr()->GetPoint(), CPoint2D(0, 0));
    EXPECT_EQ(change.GetExitPointPtr()->GetPoint(), CPoint2D(60, 30));
    const CColorInfo blue = Colour(kBlue);
    // The colour set on the change reaches its members, which is checked on the second one, while
    // the change itself still counts as one colour change.
    EXPECT_EQ(change.SetColorInfo(&blue, -1), 1);
    EXPECT_EQ(second->GetColorInfoCopy().m_nColor, kBlue);
    EXPECT_EQ(change.CountOwnColorChanges(), 1);
}

} // namespace
} // namespace corvantia::testing
