/*
 * Checks that style records survive being written and read back: single fabric styles, files with
 * many named groups, and groups kept inside a larger archive. Most tests fill one CStyleDefaults,
 * store it, load it into a fresh one and compare, while others load hand-written or shipped XML.
 * DBL_MAX marks a number that a group does not hold, and such a number must never reach a record
 * to which the group is applied. Tests on the fixture work below a temporary data folder, and the
 * archive tests write to memory.
 */
#include "archive/xml/XmlReadArchive.h"
#include "archive/xml/XmlStoreArchive.h"
#include "platform/host/Host.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "properties/store/PropManagerBase.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include "support/InterruptedWrites.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace corvantia {
namespace {

/// Points the user's data folder at a fresh temporary folder for one test.
class GroupFiles : public ::testing::Test {
protected:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid once the environment changes.
    void SetUp() override
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        m_saved = old ? old : "";
        // The flag tells an unset variable from one set to an empty text, since m_saved is empty
        // in both cases.
        m_hadValue = old != nullptr;
        ::setenv("XDG_DATA_HOME", m_home.Path().c_str(), 1);
    }
    void TearDown() override
    {
        // A variable that was unset is removed again rather than set to an empty text, so later
        // tests in the same process see the environment as it was.
        if (m_hadValue)
            ::setenv("XDG_DATA_HOME", m_saved.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    // Binary mode keeps the byte order mark and line ends as they are on disk. A file that cannot
    // be opened gives an empty string, so callers check the size or content.
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream stream(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    }
    // An output stream does not create folders, so the parents are made first. The unnamed stream
    // closes at the end of its statement, which puts the bytes in the file before the next call
    // reads it.
    static void Write(const std::filesystem::path& path, const std::string& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

private:
    // GoogleTest builds a new fixture object for each test, so the folder object already exists
    // when SetUp asks for its path.
    testing::TempFolder m_home;
    std::string m_saved;
    bool m_hadValue = false;
};

// A fabric style carries only some of the record's keys. The walk length 33 is set as a key that
// must stay behind, while the other edited values must come back.
TEST_F(GroupFiles, AFabricStyleKeepsItsTopStitchingKeys)
{
    CStyleDefaults style;
    style.Params.AutoFill1.Density = 4.6;
    style.Params.AutoFill2.StitchAngle = 15.0;
    style.Params.AutoStitchTypeThreshold = 35.0;
    style.Params.WidthVal[2] = 55.0;
    style.Params.PullCompensation.XPullComp = 110.0;
    style.GetTieParams()->AutoTrimLength = 70.0;
    style.Params.StitchLine.StLength = 33.0;
    style.SaveFabricStyle("Denim");
    // Saving changes the saving record too: its AutoStitchType is 1 afterwards, while the record
    // that loads the style ends with 0.
    EXPECT_EQ(style.Params.AutoStitchType, 1);

    const std::string text = Read(FabricStylesFolder() / "Fabric" / "Denim.fabric.ST3");
    // A missing file reads as an empty text, so the test stops here instead of reporting each
    // later search as its own failure.
    ASSERT_GE(text.size(), 3u);
    // These three bytes are the UTF-8 byte order mark.
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("<Style>"), std::string::npos);
    // The closing tag is left out of the search text, so a value written with decimals, such as
    // 35.0, would match as well.
    EXPECT_NE(text.find("<AutoStitchTypeThreshold>35"), std::string::npos);
    EXPECT_EQ(text.find("<walk>"), std::string::npos) << "walks are no fabric-style key";

    CStyleDefaults loaded;
    EXPECT_TRUE(loaded.LoadFabricStyle("Denim"));
    EXPECT_EQ(loaded.Params.AutoFill1.Density, 4.6);
    EXPECT_EQ(loaded.Params.AutoFill2.StitchAngle, 15.0);
    EXPECT_EQ(loaded.Params.AutoStitchTypeThreshold, 35.0);
    EXPECT_EQ(loaded.Params.WidthVal[2], 55.0);
    EXPECT_EQ(loaded.Params.PullCompensation.XPullComp, 110.0);
    EXPECT_EQ(loaded.GetTieParams()->AutoTrimLength, 70.0);
    // The 33 of the saved record is not in the file, so the loaded record still has the length of
    // a fresh one.
    EXPECT_EQ(loaded.Params.StitchLine.StLength, CStyleDefaults().Params.StitchLine.StLength);
    EXPECT_EQ(loaded.Params.AutoStitchType, 0);
    EXPECT_EQ(loaded.Params.AutoUnderlay, 1);
    EXPECT_EQ(loaded.FabricStyleName, "Denim");
}

// Each name fails in its own way: no file, a foreign root element, a text cut off inside a closing
// tag, and a name that steps out of the folder. After each failure the values, the type and the
// style name must be as before.
TEST_F(GroupFiles, AMissingDamagedOrForeignFabricStyleChangesNothing)
{
    CStyleDefaults style;
    style.Params.AutoFill1.Density = 4.6;
    style.Params.AutoStitchType = 1;
    style.FabricStyleName = "Denim";
    Write(FabricStylesFolder() / "Fabric" / "Other.fabric.ST3", "<Other><fill><Density>9</Density></fill></Other>");
    // The number 9 stands complete before the cut, so a loader that applied values while still
    // parsing would leave a density of 9 instead of 4.6.
    Write(FabricStylesFolder() / "Fabric" / "Cut.fabric.ST3", "<Style><fill.auto1><Density>9</Dens");
    for (const char* name : {"Nowhere", "Other", "Cut", "../Escape"}) {
        EXPECT_FALSE(style.LoadFabricStyle(name)) << name;
        EXPECT_EQ(style.Params.AutoFill1.Density, 4.6) << name;
        EXPECT_EQ(style.Params.AutoStitchType, 1) << name;
        EXPECT_EQ(style.FabricStyleName, "Denim") << name;
    }
}

TEST_F(GroupFiles, GroupFilesKeepEveryGroup)
{
    CStyleDefaults style;
    style.CreateGroupStyle("Fill.Satin")->Params.MainFill.Density = 4.5;
    style.CreateGroupStyle("Walk.Bean")->Params.StitchLine.StLength = 28.0;
    CStyleDefaults* general = style.CreateGroupStyle("General");
    general->GetTieParams()->AutoTrimLength = 80.0;
    // The colour is set on the record and not on its General group, yet it has to come back
    // through the file.
    style.Color.m_nColor = 0x0000FF;
    ASSERT_TRUE(style.SaveSubStylesFile("Mine"));

    CStyleDefaults loaded;
    // This group must be gone after the load. The count of 3 below would be 4 if loading merged
    // the file into the existing groups.
    loaded.CreateGroupStyle("Stale");
    ASSERT_TRUE(loaded.LoadSubStylesFile("Mine"));
    ASSERT_EQ(loaded.SubStyles.size(), 3u);
    EXPECT_EQ(loaded.SubStyles.at("Fill.Satin")->Params.MainFill.Density, 4.5);
    // The angle was never set in this group, so it has to come back as missing. A real number here
    // would overwrite the angle of each record the group is applied to.
    EXPECT_EQ(loaded.SubStyles.at("Fill.Satin")->Params.MainFill.StitchAngle, DBL_MAX);
    EXPECT_EQ(loaded.SubStyles.at("Walk.Bean")->Params.StitchLine.StLength, 28.0);
    // No line sets this type: creating a group named Walk.Bean gave it 105, and the file has to
    // preserve that.
    EXPECT_EQ(loaded.SubStyles.at("Walk.Bean")->Params.StitchLine.Type, 105);
    // The 80 was put into the General group only, so finding it on the record itself shows that
    // loading also applies that group.
    EXPECT_EQ(loaded.GetTieParams()->AutoTrimLength, 80.0) << "the record applies its General group";
    EXPECT_EQ(loaded.Color.m_nColor, 0x0000FF) << "the colour of General becomes the record's";

    // A failed load must not clear the groups first: "Kept" has to outlive both a missing file and
    // a readable one with the wrong root element.
    CStyleDefaults untouched;
    untouched.CreateGroupStyle("Kept");
    EXPECT_FALSE(untouched.LoadSubStylesFile("Nowhere"));
    Write(FabricStylesFolder() / "Foreign.fabric.ST", "<Other/>");
    EXPECT_FALSE(untouched.LoadSubStylesFile("Foreign"));
    EXPECT_EQ(untouched.SubStyles.count("Kept"), 1u);
}

TEST_F(GroupFiles, AGroupFileWriteKilledAtAnyPointLeavesTheOldFileOrTheNewOneWhole)
{
    CStyleDefaults style;
    style.CreateGroupStyle("Fill.Satin")->Params.MainFill.Density = 4.5;
    // The first save puts a complete old file in place. The group added next makes the new content
    // differ from it.
    ASSERT_TRUE(style.SaveSubStylesFile("Mine"));
    style.CreateGroupStyle("Walk.Bean")->Params.StitchLine.StLength = 28.0;
    // Both versions hold Fill.Satin, so this check accepts the old file and the new one alike, but
    // not one that fails to load. It loads by style name and has no use for the path.
    const auto opens = [](const std::filesystem::path&) {
        CStyleDefaults loaded;
        return loaded.LoadSubStylesFile("Mine") && loaded.SubStyles.count("Fill.Satin") == 1;
    };
    testing::ExpectKilledWritesLeaveAWholeFile(
        FabricStylesFolder() / "Mine.fabric.ST", [&] { return style.SaveSubStylesFile("Mine"); }, opens);
}

TEST_F(GroupFiles, ABaseGroupKeepsTheFactoryValuesOfItsOwnPages)
{
    // Each group names at most an angle, so any other value found after loading was supplied by
    // the loader and not by the file.
    Write(FabricStylesFolder() / "Sparse.fabric.ST",
        "<Style><Fill><fill><StitchAngle>20</StitchAngle></fill></Fill>"
        "<Fill.Satin><fill><StitchAngle>30</StitchAngle></fill></Fill.Satin><Fill.EdgeFill/></Style>");
    CStyleDefaults style;
    ASSERT_TRUE(style.LoadSubStylesFile("Sparse"));
    CStyleDefaults& fill = *style.SubStyles.at("Fill");
    EXPECT_EQ(fill.Params.MainFill.StitchAngle, 20.0);
    // Fill has no dot in its name and is a base group: what its element omits on its own pages is
    // taken from the factory values.
    EXPECT_EQ(fill.Params.MainFill.Density, CStyleDefaults().Params.MainFill.Density);
    EXPECT_EQ(fill.GetTieParams()->AutoTrimLength, DBL_MAX) << "the ties are not a page of Fill";
    const CStyleDefaults& satin = *style.SubStyles.at("Fill.Satin");
    // A dotted group is not completed that way. Its density stays missing, so applying it leaves
    // the density of the target alone.
    EXPECT_EQ(satin.Params.MainFill.Density, DBL_MAX);
    // An empty element still creates its group, and the fill type 4 follows from the group name,
    // as the file gives none.
    EXPECT_EQ(style.SubStyles.at("Fill.EdgeFill")->Params.MainFill.StitchType, 4);

    CStyleDefaults onlySatin;
    // The group is copied into a record that has no Fill base group, so the result below can come
    // from Fill.Satin alone.
    onlySatin.SubStyles["Fill.Satin"] = std::make_unique<CStyleDefaults>(satin);
    CStyleDefaults target;
    target.Params.MainFill.Density = 6.0;
    // The satin group holds an angle of 30 and no density, so the target takes the 30 and keeps
    // its own 6.0.
    target.ApplyGroup(onlySatin, "Fill.Satin", false, true);
    EXPECT_EQ(target.Params.MainFill.Density, 6.0) << "a missing group value changes nothing";
    EXPECT_EQ(target.Params.MainFill.StitchAngle, 30.0);
}

TEST_F(GroupFiles, TheBuiltInDefinitionHoldsTwentyOneGroups)
{
    CStyleDefaults style;
    ASSERT_TRUE(style.LoadSubStylesFile(CStyleDefaults::kBuiltInGroups));
    std::vector<std::string> names;
    for (const auto& [name, group] : style.SubStyles)
        names.push_back(name);
    // The names are compared in the iteration order of SubStyles, which sorts by byte value:
    // capitals come before small letters, so Fill.EStitch precedes Fill.EdgeFill.
    EXPECT_EQ(names,
        (std::vector<std::string>{"Applique", "CrossStitch", "Fill", "Fill.Column", "Fill.ComplexFill",
            "Fill.Decorative", "Fill.EStitch", "Fill.EdgeFill", "Fill.Fill", "Fill.Satin", "Fill.Sequin", "Fill.Tackle",
            "Fill.ZigZag", "General", "Lettering", "Singleline", "Walk", "Walk.Bean", "Walk.Decorative", "Walk.Normal",
            "Walk.Sequin"}));
    EXPECT_EQ(style.SubStyles.at("Fill.Satin")->Params.MainFill.Density, 4.0);
    EXPECT_EQ(style.SubStyles.at("Fill.Tackle")->Params.MainFill.Density, 17.0);
    EXPECT_EQ(style.SubStyles.at("Walk")->Params.StitchLine.StLength, 20.0);
    EXPECT_EQ(style.GetTieParams()->AutoTrimLength, 64.0);
    // The 3.8 is neither the 4.0 of Fill.Satin nor the 17.0 of Fill.Tackle, so no dotted group
    // checked above has overwritten the record.
    EXPECT_EQ(style.Params.MainFill.Density, 3.8) << "the record takes the Fill group last";
}

using SectionList = std::vector<std::string>;

/// The section elements of every group of a group file, in file order.
std::vector<std::pair<std::string, SectionList>> GroupSections(CXArchive& xml)
{
    std::vector<std::pair<std::string, SectionList>> groups;
    // The reader must already stand inside the parent element, here Style. An empty name ends
    // either loop, so a group without sections is still listed, with an empty section list.
    for (std::string group = xml.BeginFirstChild(); !group.empty(); group = xml.NextElement()) {
        SectionList sections;
        for (std::string section = xml.BeginFirstChild(); !section.empty(); section = xml.NextElement()) {
            sections.push_back(section);
            // Each element entered has to be left again before NextElement can move to its
            // sibling; the group itself is closed in the same way after its sections.
            xml.ObjectEnd();
        }
        groups.emplace_back(group, sections);
        xml.ObjectEnd();
    }
    return groups;
}

// The raw XML is walked here without the style loader, so a section that is missing, surplus or
// out of order shows even where loading would hide it.
TEST_F(GroupFiles, TheShippedDefinitionHoldsTheSectionsOfEachGroup)
{
    const SectionList fill{"fill"};
    const SectionList walk{"walk"};
    const SectionList columnParts{"pullcomp", "underlay.primary", "underlay.secondary"};
    // The order built here is the file's: the WidthVal sections of auto0 to auto3, then the plain
    // underlay pair, then the primary and secondary of each auto entry in turn, 20 sections in
    // all.
    SectionList fillGroup{"fill", "pullcomp", "underlay.AutoUnderlay"};
    for (int i = 0; i < 4; ++i)
        fillGroup.push_back("underlay.auto" + std::to_string(i) + ".WidthVal");
    fillGroup.insert(fillGroup.end(), {"underlay.primary", "underlay.secondary"});
    for (int i = 0; i < 4; ++i)
        for (const char* part : {".primary", ".secondary"})
            fillGroup.push_back("underlay.auto" + std::to_string(i) + part);
    fillGroup.insert(fillGroup.end(), {"effects", "corners", "advanced"});
    // Two sections of its own are followed by the same six parts for tackdown and again for cover,
    // which makes 14.
    SectionList applique{"applique", "applique.outline.walk"};
    for (const char* layer : {"applique.tackdown.", "applique.cover."})
        for (const char* part : {"fill", "pullcomp", "underlay.primary", "underlay.secondary", "singleline", "corners"})
            applique.push_back(std::string(layer) + part);
    // This list is in file order, unlike the sorted names of the loaded groups, so Fill.Satin
    // comes before Fill.EdgeFill.
    const std::vector<std::pair<std::string, SectionList>> expected = {
        {"General", {"lock", "color", "advanced"}},
        {"Fill", fillGroup},
        {"Fill.Column", columnParts},
        {"Fill.ComplexFill", columnParts},
        {"Fill.Satin", fill},
        {"Fill.Fill", fill},
        {"Fill.ZigZag", fill},
        {"Fill.EdgeFill", fill},
        {"Fill.EStitch", fill},
        {"Fill.Tackle", {"fill", "corners"}},
        {"Fill.Decorative", {"fill", "fill.decorative"}},
        {"Fill.Sequin", {"fill", "fill.sequin"}},
        {"Singleline", {"singleline", "corners"}},
        {"Walk", walk},
        {"Lettering",
            {"lettering", "advanced", "autoborders.fill", "autoborders.pullcomp", "autoborders.underlay.primary",
                "autoborders.underlay.secondary", "autoborders.singleline", "autoborders.corners"}},
        {"Walk.Normal", walk},
        {"Walk.Bean", walk},
        {"Walk.Sequin", {"walk.sequin"}},
        {"Walk.Decorative", {"walk.decorative"}},
        {"Applique", applique},
        {"CrossStitch", {"crossstitch"}},
    };
    // The bytes are read from the shipped folder and not from the temporary user folder. They stay
    // alive as long as the reader, which is given only a pointer and a length.
    const std::string bytes = Read(CurrentHost().ShippedFolder(DataKind::FabricStyles) / "BuiltIn.fabric.ST");
    CXmlReadArchive xml(bytes.data(), bytes.size(), XmlEncodingHint::Utf8);
    ASSERT_TRUE(xml.ObjectBegin("Style"));
    const auto found = GroupSections(xml);
    // The loop indexes both lists by the length of the expected one, so unequal sizes have to stop
    // the test first.
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(found[i].first, expected[i].first);
        EXPECT_EQ(found[i].second, expected[i].second);
    }

    CStyleDefaults style;
    ASSERT_TRUE(style.LoadSubStylesFile(CStyleDefaults::kBuiltInGroups));
    for (const char* name : {"Fill.ZigZag", "Fill.EStitch"})
        EXPECT_EQ(style.SubStyles.at(name)->Params.MainFill.Density, 25.0) << name;
    EXPECT_EQ(style.SubStyles.at("Fill.Satin")->Params.MainFill.Density, 4.0);
}

// Groups can also live under a key inside another element, here DefaultStyle within Design,
// instead of in a file of their own.
TEST_F(GroupFiles, ADesignKeepsItsGroupsInItsKeyedArchive)
{
    CStyleDefaults style;
    style.CreateGroupStyle("Fill.Tackle")->Params.MainFill.Density = 16.0;
    CMemFile memory;
    {
        CArchive archive(&memory, CArchive::store);
        CXmlStoreArchive xml(&archive, true);
        xml.ObjectBegin("Design");
        EXPECT_TRUE(style.SerializeSubStyles("DefaultStyle", xml));
        xml.ObjectEnd();
        // Finalize completes the XML before Flush passes the archive's buffered bytes on to the
        // memory file; the reader below needs both.
        xml.Finalize();
        archive.Flush();
    }
    CXmlReadArchive xml(memory.Data(), memory.Bytes().size(), XmlEncodingHint::Utf8);
    ASSERT_TRUE(xml.ObjectBegin("Design"));
    CStyleDefaults loaded;
    // Asking for an absent key fails but must leave the reader usable, because the next line looks
    // for the right key in the same element.
    EXPECT_FALSE(loaded.SerializeSubStyles("Elsewhere", xml));
    ASSERT_TRUE(loaded.SerializeSubStyles("DefaultStyle", xml));
    ASSERT_EQ(loaded.SubStyles.size(), 1u);
    EXPECT_EQ(loaded.SubStyles.at("Fill.Tackle")->Params.MainFill.Density, 16.0);
    EXPECT_EQ(loaded.SubStyles.at("Fill.Tackle")->Params.MainFill.StitchType, 5);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

// The record has values on three pages, but only the fill page of the fill group may reach the
// archive. The reading half then checks that the store filled from the archive can serve a second
// record.
TEST(GroupArchive, OneGroupIsWrittenAndReadBackThroughAKeptStore)
{
    CStyleDefaults style;
    style.Params.MainFill.Density = 3.3;
    style.Params.PullCompensation.MinColWidth = 7.0;
    style.Params.StitchLine.StLength = 44.0;
    CMemFile memory;
    {
        CArchive archive(&memory, CArchive::store);
        CXmlStoreArchive xml(&archive, true);
        xml.m_bWriteEmptyElements = false;
        xml.ObjectBegin("Style");
        // Two limits work together: the page name keeps out MinColWidth, which belongs to pull
        // compensation, and the group name keeps out the walk length.
        style.ExchangeGroupWithArchive(xml, "Top Stitching", "Fill");
        xml.ObjectEnd();
        xml.Finalize();
        archive.Flush();
    }
    const std::string text(memory.Bytes().begin(), memory.Bytes().end());
    EXPECT_NE(text.find("<Density>3.3</Density>"), std::string::npos);
    EXPECT_EQ(text.find("MinColWidth"), std::string::npos) << "the pull compensation page is filtered out";
    EXPECT_EQ(text.find("<walk>"), std::string::npos) << "the walk is no part of the fill group";

    CXmlReadArchive xml(memory.Data(), memory.Bytes().size(), XmlEncodingHint::Utf8);
    ASSERT_TRUE(xml.ObjectBegin("Style"));
    CStyleDefaults first;
    std::unique_ptr<CPropManagerBase> kept;
    // The caller receives ownership of the store that the read filled, so its values outlast the
    // call.
    first.ReadGroupFromArchive(xml, "Fill", &kept);
    EXPECT_EQ(first.Params.MainFill.Density, 3.3);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->KeyFilterMode(), 2);

    // The kept store applies the same values to a further record without the archive.
    CStyleDefaults second;
    // The direction stays as the read left it, so the store hands its values to the record instead
    // of collecting them from it.
    second.ExchangeProperties(*kept, CStyleDefaults::kKeepDirection, "Fill", 0, nullptr);
    EXPECT_EQ(second.Params.MainFill.Density, 3.3);
    EXPECT_EQ(second.Params.StitchLine.StLength, CStyleDefaults().Params.StitchLine.StLength);
}

} // namespace
} // namespace corvantia
