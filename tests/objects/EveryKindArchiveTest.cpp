/*
 * Writes designs with many kinds of object to the archives, reads them back and compares the
 * copies with the originals. Builders put together nested designs, StoreKeyed and LoadKeyed carry
 * them through the binary and XML keyed forms, and RoundTrip does the same for the class archive,
 * also in the form of older versions. Reading a keyed form changes some marks on groups and fills,
 * so MarkAsKeyed sets these on the original after it was stored. ExpectSameTree then compares
 * child by child. The classes are registered before each test.
 */
#include "ArchiveHelpers.h"
#include "ObjectKindSamples.h"

#include "generator/params/LetterParams.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/Applique.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/Borer.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/functions/MarkerFunctions.h"
#include "objects/functions/Markers.h"
#include "objects/runs/Connector.h"
#include "objects/runs/Manual.h"
#include "objects/runs/SequinObject.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <string>

namespace corvantia::testing {
namespace {

using namespace samples;

/// Number of older program versions a design can be saved for.
constexpr int kOlderVersions = 7;
/// The schema word of a class that an older version does not know.
constexpr std::uint32_t kUnknownToVersion = 0xFFFF;

// Besides its points the walk has a lock flag and a group number, so the archives have to carry
// more than geometry.
std::unique_ptr<COutlines> Walk()
{
    auto walk = std::make_unique<CWalk>(&Defaults());
    AppendCorners(walk->m_mainPoints, {{0, 0}, {120, 10}, {240, -30}});
    walk->m_nLockFlags = LockFlag::TieIn;
    walk->m_nGroupNumber = 2;
    return walk;
}

// Both rails have points at the same three x positions, the second 40 above the first; a y of 100
// gives rails at 100 and 140.
template <class Kind> std::unique_ptr<COutlines> Column(double y)
{
    auto column = std::make_unique<Kind>(&Defaults());
    for (double x : {0.0, 100.0, 220.0}) {
        column->m_rail1Points.Append(CPoint2D(x, y), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x, y + 40), PointKind::Corner);
    }
    // Columns digitised here finish in curve form, the form in which files bring them back.
    column->SetDigitizingMode(kCurveForm, 0.0, 0);
    return column;
}

std::unique_ptr<COutlines> VectorLine()
{
    auto line = std::make_unique<CVectorLine>(&Defaults());
    AppendCorners(line->MainPoints(), {{400, 0}, {500, 50}});
    return line;
}

std::unique_ptr<COutlines> VectorFill()
{
    auto fill = std::make_unique<CVectorFill>(&Defaults());
    AppendCorners(fill->MainPoints(), {{400, 100}, {520, 100}, {520, 200}, {400, 200}});
    return fill;
}

std::unique_ptr<COutlines> Applique()
{
    auto applique = std::make_unique<CApplique>(&Defaults());
    applique->SetContours({{{{600, 0}}, {{800, 0}}, {{800, 200}}, {{600, 200}}}});
    return applique;
}

// The stitches are put in directly; there is no outline from which they could be generated again.
std::unique_ptr<COutlines> Expanded()
{
    auto expanded = std::make_unique<CExpStitch>();
    for (const CPoint2D& p : {CPoint2D(0, -100), CPoint2D(12, -96), CPoint2D(25, -103)})
        expanded->m_stitches.emplace_back(ExpandedFunction::Stitch, p);
    return expanded;
}

/// A design that nests, in two levels of groups, every kind of object that has a keyed element name.
std::unique_ptr<CDesign> EveryRegisteredKind()
{
    auto design = std::make_unique<CDesign>();
    design->SetName("All kinds");
    design->AddChild(Walk());
    design->AddChild(Column<CColumn1>(100));
    design->AddChild(std::make_unique<CColorChange>());
    design->AddChild(Column<CColumn2>(200));
    design->AddChild(std::make_unique<CTrim>(true, &Defaults()));
    auto group = std::make_unique<CDesign>();
    group->SetName("Outer");
    group->AddChild(Singleline());
    group->AddChild(Manual());
    group->AddChild(Fill());
    auto speed = std::make_unique<CSpeed>();
    // The value is set before the move, because the pointer is empty once the group has taken the
    // object over. The other markers with values are handled in the same way.
    speed->SetSpeed(700);
    group->AddChild(std::move(speed));
    auto inner = std::make_unique<CDesign>();
    inner->AddChild(VectorLine());
    inner->AddChild(VectorFill());
    inner->AddChild(Applique());
    auto borer = std::make_unique<CBorer>();
    borer->SetCenter(900, 50);
    borer->SetWidth(30);
    inner->AddChild(std::move(borer));
    inner->AddChild(std::make_unique<CSequin>(50, 4));
    group->AddChild(std::move(inner));
    auto comment = std::make_unique<CComment>();
    comment->SetText("Frame");
    group->AddChild(std::move(comment));
    auto stop = std::make_unique<CStop>();
    stop->SetValue(3);
    group->AddChild(std::move(stop));
    group->AddChild(Expanded());
    design->AddChild(std::move(group));
    design->AddChild(std::make_unique<CConnector>(0, 0, 240, -30, 40, 1));
    design->AddChild(std::make_unique<CReturnOrigin>(&Defaults()));
    // Regenerates the direct children and then the design. Objects inside the groups are not
    // called from here; they depend on what their group does in its own call.
    for (const auto& child : design->Children())
        child->Regenerate();
    design->Regenerate();
    return design;
}

// Both forms wrap the design in an element named `Design`, which LoadKeyed opens by the same name.
// The binary archive opens the file itself and needs its header written first, while the XML
// archive writes through a CArchive.
std::vector<std::uint8_t> StoreKeyed(CDesign& design, KeyedForm form)
{
    CMemFile file;
    if (form == KeyedForm::Xml) {
        CArchive target(&file, CArchive::store);
        CXmlStoreArchive ar(&target, true);
        ar.ObjectBegin("Design");
        design.Serialize(ar);
        ar.ObjectEnd();
        ar.Finalize();
    } else {
        CXBinStoreArchive ar;
        ar.OpenStream(&file);
        ar.WriteHeader();
        ar.ObjectBegin("Design");
        design.Serialize(ar);
        ar.ObjectEnd();
        ar.Finalize();
    }
    // The archives went out of scope at the end of their branch, so anything they still write on
    // destruction is in the file before its bytes are taken.
    return file.Detach();
}

// Gives false at the first step that fails: opening the buffer, finding the `Design` element or
// reading the contents. The defaults are set before reading starts, so they are there when the
// objects are read. After a failure the copy may be partly filled.
bool LoadKeyed(const std::vector<std::uint8_t>& bytes, KeyedForm form, CDesign& copy)
{
    if (form == KeyedForm::Xml) {
        CXmlReadArchive reader(bytes.data(), bytes.size());
        reader.SetProjectDefaults(&Defaults());
        return reader.ObjectBegin("Design") && copy.Serialize(reader);
    }
    CXBinReadArchive reader;
    reader.SetProjectDefaults(&Defaults());
    return reader.OpenBuffer(bytes) && reader.ObjectBegin("Design") && copy.Serialize(reader);
}

/// Groups read back from keyed archives are marked as such, and so are fills whose outlines were read from
/// them; the rest must be as written.
void MarkAsKeyed(CDesign& design)
{
    // Changes the design in place, down through the nested groups, but leaves the marks of the
    // outermost design alone. Call it after storing, or the marks would go into the file and the
    // test would no longer show that reading sets them.
    for (const auto& child : design.Children()) {
        if (child->ObjectType() == ObjectTypeCode::kOutlineGroup)
            child->m_nDigitizingState = 1;
        // The cast alone is not enough: an object of a class derived from CDesign that has a type
        // code of its own is not treated as a group.
        if (auto* group = dynamic_cast<CDesign*>(child.get());
            group && group->ObjectType() == ObjectTypeCode::kDesign) {
            group->SetDesignType(DesignType::KeyedGroup);
            MarkAsKeyed(*group);
        }
    }
}

/// Compares child by child, so that a failure names the kind that differs.
void ExpectSameTree(const CDesign& copy, const CDesign& original, const std::string& path)
{
    // A failed ASSERT leaves this function only, and the caller goes on. It has to stop here,
    // since the loop takes the original's count and would ask the copy for children it lacks.
    ASSERT_EQ(copy.GetChildCount(), original.GetChildCount()) << path;
    for (int i = 0; i < original.GetChildCount(); ++i) {
        const COutlines* a = copy.GetChild(i);
        const COutlines* b = original.GetChild(i);
        // The path grows by index and class name at each level. In the design of
        // EveryRegisteredKind the sequin is the fifth child of the inner group, so its path has
        // the indices 5, 4 and 4.
        const std::string here = path + "/" + std::to_string(i) + " " + b->GetRuntimeClass()->m_lpszClassName;
        EXPECT_STREQ(a->GetRuntimeClass()->m_lpszClassName, b->GetRuntimeClass()->m_lpszClassName) << here;
        const auto* group = dynamic_cast<const CDesign*>(b);
        const bool nested = group && group->ObjectType() == ObjectTypeCode::kDesign;
        // For a nested group just the class and the children are compared. Its own properties,
        // such as the name, are left to the tests that also call Equals on the whole design.
        if (nested)
            ExpectSameTree(dynamic_cast<const CDesign&>(*a), *group, here);
        else
            EXPECT_TRUE(a->Equals(*b)) << here;
    }
}

// Lists a group before its children and keeps duplicates, so the result has one entry for each
// object in the tree, without the outermost design.
void CollectClasses(const CDesign& design, std::vector<const CRuntimeClass*>& classes)
{
    for (const auto& child : design.Children()) {
        classes.push_back(child->GetRuntimeClass());
        const auto* group = dynamic_cast<const CDesign*>(child.get());
        if (group && group->ObjectType() == ObjectTypeCode::kDesign)
            CollectClasses(*group, classes);
    }
}

class EveryKindArchive : public ::testing::Test {
protected:
    // The test framework calls this before each test of the fixture, so the registration has to
    // bear being repeated within one run.
    void SetUp() override { RegisterDesignCoreClasses(); }
};

TEST_F(EveryKindArchive, RoundTripsThroughBothKeyedForms)
{
    for (const KeyedForm form : {KeyedForm::Binary, KeyedForm::Xml}) {
        SCOPED_TRACE(form == KeyedForm::Xml ? "xml" : "binary");
        // Built anew for each form, because MarkAsKeyed alters it further down.
        auto design = EveryRegisteredKind();
        const auto bytes = StoreKeyed(*design, form);
        CDesign copy;
        ASSERT_TRUE(LoadKeyed(bytes, form, copy));
        MarkAsKeyed(*design);
        ExpectSameTree(copy, *design, "");
    }
}

TEST_F(EveryKindArchive, RoundTripsThroughTheClassArchive)
{
    const auto design = EveryRegisteredKind();
    const auto copy = RoundTrip(*design);
    ASSERT_NE(copy, nullptr);
    ExpectSameTree(*copy, *design, "");
    // Covers the properties of the design itself, which the comparison of the children leaves out.
    EXPECT_TRUE(copy->Equals(*design));
}

/// The markers that keyed archives have no element for: only the class archive keeps them.
std::unique_ptr<CDesign> EveryMarkerWithoutKeyedName()
{
    auto design = std::make_unique<CDesign>();
    auto arrange = std::make_unique<CArrangeBlock>();
    // The four bytes differ from each other, so a swapped or lost byte would give another number.
    // Negative values in the markers below do the same for a lost sign.
    arrange->SetValue(0x01020304);
    design->AddChild(std::move(arrange));
    auto block = std::make_unique<CDesignBlock>();
    block->SetValue(-7);
    design->AddChild(std::move(block));
    auto call = std::make_unique<CDesignCall>();
    call->SetValue(12);
    design->AddChild(std::move(call));
    auto end = std::make_unique<CBlockEnd>();
    end->m_nFirst = 3;
    end->m_nSecond = -4;
    design->AddChild(std::move(end));
    auto group = std::make_unique<CDesign>();
    auto bore = std::make_unique<CBoreWidth>();
    bore->m_nValue = 25;
    group->AddChild(std::move(bore));
    auto mirror = std::make_unique<CMirror>();
    mirror->m_nValue = -1;
    group->AddChild(std::move(mirror));
    auto needle = std::make_unique<CNeedlePosition>();
    // 200 does not fit a signed byte, so reading it back as signed would give -56.
    needle->m_nByte = 200;
    needle->m_nWord = -2;
    group->AddChild(std::move(needle));
    auto repeat = std::make_unique<CRepeatBegin>();
    repeat->m_nValue = 4;
    group->AddChild(std::move(repeat));
    auto rotation = std::make_unique<CRotation>();
    rotation->m_nValue = 4500;
    group->AddChild(std::move(rotation));
    auto scale = std::make_unique<CScale>();
    // Different values for the two axes, so an exchange of x and y would be noticed.
    scale->m_nX = 12000;
    scale->m_nY = 8000;
    group->AddChild(std::move(scale));
    auto unit = std::make_unique<CVectorUnit>();
    unit->m_nValue = 5;
    group->AddChild(std::move(unit));
    group->AddChild(std::make_unique<CDesignMarker>());
    design->AddChild(std::move(group));
    return design;
}

TEST_F(EveryKindArchive, MarkersWithoutKeyedNamesRoundTripThroughTheClassArchive)
{
    const auto design = EveryMarkerWithoutKeyedName();
    const auto copy = RoundTrip(*design);
    ASSERT_NE(copy, nullptr);
    ExpectSameTree(*copy, *design, "");
    EXPECT_TRUE(copy->Equals(*design));
}

/// Two markers of one kind are equal while the value that `set` writes is the same, and differ once it is not.
template <class Marker, class Setter> void ExpectEqualityFollowsTheValue(const char* name, Setter set)
{
    SCOPED_TRACE(name);
    // Both markers start from the same default state and just one value is written, so the result
    // of Equals hangs on that value alone.
    Marker a;
    Marker b;
    set(a, 1);
    set(b, 1);
    EXPECT_TRUE(a.Equals(b));
    set(b, 2);
    EXPECT_FALSE(a.Equals(b));
}

TEST_F(EveryKindArchive, EqualityComparesTheValuesOfEveryMarker)
{
    // Kinds with two values are checked once for each, with the other one left at its default. A
    // comparison that forgets one of them fails under that value's name.
    ExpectEqualityFollowsTheValue<CBlockEnd>("block end first", [](CBlockEnd& m, int v) { m.m_nFirst = v; });
    ExpectEqualityFollowsTheValue<CBlockEnd>("block end second", [](CBlockEnd& m, int v) { m.m_nSecond = v; });
    ExpectEqualityFollowsTheValue<CBoreWidth>("bore width", [](CBoreWidth& m, int v) { m.m_nValue = v; });
    ExpectEqualityFollowsTheValue<CMirror>("mirror", [](CMirror& m, int v) { m.m_nValue = v; });
    ExpectEqualityFollowsTheValue<CNeedlePosition>("needle byte", [](CNeedlePosition& m, int v) { m.m_nByte = v; });
    ExpectEqualityFollowsTheValue<CNeedlePosition>("needle word", [](CNeedlePosition& m, int v) { m.m_nWord = v; });
    ExpectEqualityFollowsTheValue<CComment>("comment code", [](CComment& m, int v) { m.SetCode(v); });
    ExpectEqualityFollowsTheValue<CDesignCall>("design call", [](CDesignCall& m, int v) { m.SetValue(v); });
}

TEST_F(EveryKindArchive, EachOlderVersionReadsBackOnlyTheKindsItKnows)
{
    // The same design is stored for the versions 0 to 6. A class whose schema for a version is
    // 0xFFFF must be missing from what is read back, and the others must be there.
    const auto design = EveryRegisteredKind();
    std::vector<const CRuntimeClass*> written;
    CollectClasses(*design, written);
    for (int version = 0; version < kOlderVersions; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        std::unique_ptr<CDesign> copy;
        ASSERT_NO_THROW(copy = RoundTrip(*design, version));
        ASSERT_NE(copy, nullptr);
        std::vector<const CRuntimeClass*> read;
        CollectClasses(*copy, read);
        // Without this an empty copy would pass the loop that follows, as there would be nothing
        // to check.
        EXPECT_FALSE(read.empty());
        for (const CRuntimeClass* cls : read)
            EXPECT_NE(cls->StoreSchema(version), kUnknownToVersion) << cls->m_lpszClassName;
        // Every object of a kind the version knows comes back, but for appliques: the designs of every older
        // version hold an applique's passes in its place.
        for (const CRuntimeClass* cls : written) {
            // Groups are passed over along with appliques, so the search is for the other kinds.
            // Class records are compared by address, since each class has one record.
            if (cls->StoreSchema(version) == kUnknownToVersion || cls == &CDesign::classRecord
                || cls == &CApplique::classRecord)
                continue;
            // Looks for one object of the class and does not count them: if two of a kind were
            // written and one came back, this would still pass.
            EXPECT_NE(std::find(read.begin(), read.end(), cls), read.end()) << cls->m_lpszClassName;
        }
    }
}

/// Every kind that keeps shadow settings, each with settings of its own, the odd ones marked as shadows.
std::unique_ptr<CDesign> EveryShadowedKind()
{
    auto design = std::make_unique<CDesign>();
    design->AddChild(Walk());
    design->AddChild(Column<CColumn1>(100));
    design->AddChild(Column<CColumn2>(200));
    design->AddChild(Singleline());
    design->AddChild(Manual());
    design->AddChild(Fill());
    design->AddChild(Applique());
    int n = 0;
    for (const auto& object : design->Children()) {
        // The values differ from object to object, so settings that ended up on the wrong one
        // would show. For n = 3 the arguments are 4.5, 1, 3, 6 and 0, followed by an offset of 33,
        // an angle of -30 and the id 0x1003, and the object is marked as a shadow.
        auto shadow = std::make_unique<CShadowParams>(1.5 * n, n % 2, n, 3 + n, 1 - n % 2);
        shadow->m_dShadowOffset = 30.0 + n;
        shadow->m_dShadowAngle = -60.0 + 10 * n;
        shadow->m_nUniqueId = 0x1000u + static_cast<std::uint32_t>(n);
        // Hands the settings over to the object, so `shadow` is empty afterwards and its fields
        // have to be filled in before. Regenerate comes after this call, so that it runs with the
        // settings in place.
        object->MatchLetterParams(std::move(shadow), n % 2);
        object->Regenerate();
        ++n;
    }
    return design;
}

TEST_F(EveryKindArchive, ShadowSettingsOfEveryKindComeBackFromEachArchive)
{
    const auto design = EveryShadowedKind();
    // A kind that dropped its settings right away would lack them in both original and copy, and
    // the two could compare as equal.
    for (const auto& child : design->Children())
        ASSERT_NE(child->GetShadowParams(), nullptr);
    const auto copy = RoundTrip(*design);
    ASSERT_NE(copy, nullptr);
    ExpectSameTree(*copy, *design, "class archive");
    for (const KeyedForm form : {KeyedForm::Binary, KeyedForm::Xml}) {
        SCOPED_TRACE(form == KeyedForm::Xml ? "xml" : "binary");
        // The design above stays as it was built; each keyed form gets one of its own that may be
        // marked.
        auto original = EveryShadowedKind();
        CDesign keyed;
        ASSERT_TRUE(LoadKeyed(StoreKeyed(*original, form), form, keyed));
        MarkAsKeyed(*original);
        ExpectSameTree(keyed, *original, "keyed");
    }
}

TEST_F(EveryKindArchive, AShadowComesBackNamedAsOne)
{
    auto column = Column<CColumn1>(100);
    column->SetNameIndex(4);
    column->MatchLetterParams(std::make_unique<CShadowParams>(), 1);
    // Taken after the object became a shadow, so the copy is compared with the name that already
    // has the separator in it.
    const std::string name = column->m_strName;
    EXPECT_NE(name.find(" - "), std::string::npos) << name;
    const auto copy = RoundTrip(*column);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_bIsShadow, 1);
    EXPECT_EQ(copy->m_strName, name);
}

TEST_F(EveryKindArchive, AReferenceToPointsAFillLetGoWhileLoadingIsRefused)
{
    // A vector fill turns the points it reads into contours and frees them; the walk after it names one of them.
    CDesign design;
    auto fill = VectorFill();
    auto walk = Walk();
    // Raw pointers to the point and the walk stay valid when the objects are moved into the
    // design, because the move passes on ownership and leaves the objects where they are.
    DigitizePoint* shared = fill->MainPoints().front();
    COutlines* sharer = walk.get();
    // From here two lists own the same point. That makes the archive meet it twice: first in the
    // fill, which is added and so read first, and then in the walk.
    sharer->m_mainPoints.InsertAt(1, std::unique_ptr<DigitizePoint>(shared));
    design.AddChild(std::move(fill));
    design.AddChild(std::move(walk));
    const auto bytes = Store([&](CArchive& ar) { ar.WriteObject(&design); });
    // Takes the point out of the walk and gives up that ownership without deleting it, so the fill
    // alone frees it. Without this the point would be deleted twice when the design goes.
    sharer->m_mainPoints.Remove(shared).release();

    // Starts as `none`, so a load that throws nothing fails the comparison at the end.
    auto cause = CArchiveException::none;
    Load(bytes, [&](CArchive& ar) {
        try {
            // Owns whatever is returned, so an object that is read after all is freed before the
            // test reports it.
            std::unique_ptr<CObject> copy(ar.ReadObject(&CDesign::classRecord));
        } catch (const CArchiveException& e) {
            cause = e.m_cause;
        }
    });
    EXPECT_EQ(cause, CArchiveException::badIndex);
}

} // namespace
} // namespace corvantia::testing
