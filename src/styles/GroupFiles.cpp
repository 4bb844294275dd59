/*
 * Keeps a style record's fabric styles and its named groups in XML files under a Style root. A
 * fabric style passes the record itself through the top stitching exchange, while a group file
 * holds one child element per entry of SubStyles, each a style record of its own. Loading groups
 * replaces the map and then applies the base groups to the record in a fixed order. The same group
 * reader and writer also serve an element embedded in a larger archive.
 */
#include "styles/FabricStyleFiles.h"
#include "styles/StyleDefaults.h"

#include "archive/xml/XmlReadArchive.h"
#include "platform/host/Host.h"
#include "properties/store/PropManagerBase.h"
#include "properties/values/Markers.h"
#include "styles/KeyedFiles.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleGroupNames.h"
#include "styles/StyleNames.h"

#include <climits>
#include <map>
#include <optional>
#include <vector>

namespace corvantia {
namespace {

constexpr const char* kRootElement = "Style";
constexpr const char* kFabricFolder = "Fabric";
constexpr const char* kFabricStyleExtension = ".fabric.ST3";
constexpr const char* kGroupFileExtension = ".fabric.ST";
/// The built-in group definition among the program's shipped fabric-style data.
constexpr const char* kBuiltInGroupFile = "BuiltIn.fabric.ST";
constexpr const char* kGeneralGroup = "General";
/// Groups the record applies to itself, in this order, after its groups were read.
constexpr const char* kBaseGroupsApplied[]
    = {"General", "Walk", "Applique", "CrossStitch", "Lettering", "Singleline", "Fill", "Fill.Column"};
/// The index a colour takes when its group gave none.
constexpr std::int32_t kNoColorIndex = -2;
constexpr int kFilterDefinedKeys = 2;

/// The page groups of each base group: keys of these pages that a group element lacks keep the values of a
/// new record.
const std::map<std::string, std::vector<std::string>>& BaseGroupPages()
{
    // Looked up by element name, so a group without an entry, such as Fill.Column, gets no kept
    // pages. Borer and Vector have pages here but are not in kBaseGroupsApplied, so
    // ApplyBaseGroups does not apply them.
    static const std::map<std::string, std::vector<std::string>> pages{
        {"Fill",
            {"Top Stitching", "Top Stitching::Pull Comp", "Top Stitching::Underlay", "Top Stitching::Advanced",
                "Top Stitching::Effects"}},
        {"Applique",
            {"Applique", "Applique::Outline(Walk)", "Applique::Tackdown(Walk)", "Applique::Tackdown(Top Stitching)",
                "Applique::Tackdown(Top Stitching)::Underlay", "Applique::Tackdown(Top Stitching)::Pull Comp",
                "Applique::Tackdown(Top Stitching)::Corners", "Applique::Tackdown(Top Stitching)::Advanced",
                "Applique::Cover(Top Stitching)", "Applique::Cover(Top Stitching)::Underlay",
                "Applique::Cover(Top Stitching)::Pull Comp", "Applique::Cover(Top Stitching)::Corners",
                "Applique::Cover(Top Stitching)::Advanced"}},
        {"Lettering",
            {"Letters", "Letters::Spacing", "Letters::Auto Borders", "Letters::Monogram", "Letters::Auto Borders::Walk",
                "Letters::Auto Borders::Top Stitching", "Letters::Auto Borders::Underlay",
                "Letters::Auto Borders::Pull Comp", "Letters::Auto Borders::Corners",
                "Letters::Auto Borders::Advanced"}},
        {"General", {"Tie In And Tie Off"}},
        {"Singleline", {"Top Stitching::Singleline", "Top Stitching::Corners"}},
        {"CrossStitch", {"Cross Stitch"}},
        {"Walk", {"Walk"}},
        {"Borer", {"Borer"}},
        {"Vector", {"Vector"}},
    };
    return pages;
}

std::filesystem::path FabricStylePath(const std::string& name)
{
    // A style named Denim lies in the Fabric subfolder as Denim.fabric.ST3, while a group file of
    // that name sits one level higher as Denim.fabric.ST.
    return FabricStylesFolder() / kFabricFolder / (name + kFabricStyleExtension);
}

std::filesystem::path GroupFilePath(const std::string& name)
{
    if (name == CStyleDefaults::kBuiltInGroups)
        return CurrentHost().ShippedFolder(DataKind::FabricStyles) / kBuiltInGroupFile;
    return FabricStylesFolder() / (name + kGroupFileExtension);
}

/// A colour that a group read from a file left partly missing becomes a usable colour.
void SettleGroupColour(CColorInfo& groupColour, CColorInfo& colour)
{
    // The name is cleared in the group itself too, while the other markers are replaced only in
    // the copy. A group whose index is kMixedInt keeps that marker, and the record's colour gets
    // -2.
    if (groupColour.m_strName == kMixedText)
        groupColour.m_strName.clear();
    colour = groupColour;
    if (colour.m_nCode == kMixedInt)
        colour.m_nCode = 0;
    if (colour.m_nColorRefIdx == kMixedInt)
        colour.m_nColorRefIdx = 0;
    if (colour.m_strType == kMixedText)
        colour.m_strType.clear();
    if (colour.m_nColorIndex == kMixedInt)
        colour.m_nColorIndex = kNoColorIndex;
}

} // namespace

void CStyleDefaults::SaveFabricStyle(const std::string& name)
{
    Params.AutoStitchType = 1;
    Params.AutoUnderlay = 1;
    if (!IsPlainStyleName(name))
        return;
    WriteKeyedDocument(FabricStylePath(name), kRootElement, [this](CXArchive& archive) {
        CPropManager writer;
        writer.SetArchive(&archive);
        ExchangeTopStitchingGroups(writer, 1);
        writer.SetSection("");
        writer.SetArchive(nullptr);
    });
}

bool CStyleDefaults::LoadFabricStyle(const std::string& name)
{
    // A file that is missing, damaged or of another kind leaves the record as it was.
    const std::optional<std::string> bytes
        = IsPlainStyleName(name) ? ReadWholeFile(FabricStylePath(name)) : std::nullopt;
    if (!bytes)
        return false;
    CXmlReadArchive xml(bytes->data(), bytes->size(), XmlEncodingHint::Utf8);
    if (!xml.ObjectBegin(kRootElement))
        return false;
    CPropManager reader;
    reader.SetArchive(&xml);
    reader.SetDefining(false);
    reader.SetKeyFilterMode(kFilterDefinedKeys);
    reader.SetGroupMode(1);
    ExchangeTopStitchingGroups(reader, 1);
    reader.SetSection("");
    reader.SetArchive(nullptr);
    xml.ObjectEnd();
    // Set after the exchange, so these values win over whatever it left there. Unlike saving,
    // loading ends with AutoStitchType at 0. The style name is recorded only on success.
    Params.AutoStitchType = 0;
    Params.AutoUnderlay = 1;
    FabricStyleName = name;
    return true;
}

bool CStyleDefaults::SaveSubStylesFile(const std::string& name)
{
    if (!IsPlainStyleName(name))
        return false;
    // The General group takes over the record's current colour, so that the file is written with
    // it.
    if (auto general = SubStyles.find(kGeneralGroup); general != SubStyles.end())
        general->second->Color = Color;
    return WriteKeyedDocument(GroupFilePath(name), kRootElement, [this](CXArchive& archive) { WriteGroups(archive); });
}

bool CStyleDefaults::LoadSubStylesFile(const std::string& name)
{
    // The built-in name is let through without the plain-name test; other names must pass it,
    // since they become part of a path.
    if (name != kBuiltInGroups && !IsPlainStyleName(name))
        return false;
    const std::optional<std::string> bytes = ReadWholeFile(GroupFilePath(name));
    if (!bytes)
        return false;
    CXmlReadArchive xml(bytes->data(), bytes->size(), XmlEncodingHint::Utf8);
    if (!xml.ObjectBegin(kRootElement))
        return false;
    // The old groups are dropped only inside this call, so an unreadable file or a wrong root
    // leaves them as they were. Passing true also turns on the kept pages and the colour handling
    // of General.
    ReadGroups(xml, true);
    xml.ObjectEnd();
    ApplyBaseGroups();
    return true;
}

bool CStyleDefaults::SerializeSubStyles(const std::string& element, CXArchive& archive)
{
    if (!archive.ObjectBegin(element))
        return false;
    if (archive.IsStoring()) {
        WriteGroups(archive);
    } else {
        // Groups embedded in another archive pass false: no pages are kept and the General colour
        // is not settled, but the base groups are still applied.
        ReadGroups(archive, false);
        ApplyBaseGroups();
    }
    archive.ObjectEnd();
    return true;
}

void CStyleDefaults::WriteGroups(CXArchive& archive)
{
    for (const auto& [name, group] : SubStyles) {
        // An element that did not open is not closed either; its group is skipped whole.
        if (!archive.ObjectBegin(name))
            continue;
        CPropManager writer;
        writer.SetArchive(&archive);
        group->ExchangeProperties(writer, kDefine, name, 0, nullptr);
        writer.SetSection("");
        writer.SetArchive(nullptr);
        archive.ObjectEnd();
    }
}

void CStyleDefaults::ReadGroups(CXArchive& archive, bool fromGroupFile)
{
    // Groups held before do not survive a load, even those the archive does not mention. If a name
    // occurs twice, the last element wins.
    SubStyles.clear();
    for (std::string name = archive.BeginFirstChild(); !name.empty() && name != kMixedText;
         name = archive.NextElement()) {
        auto group = std::make_unique<CStyleDefaults>();
        CPropManager reader;
        reader.SetArchive(&archive);
        reader.SetDefining(false);
        reader.SetKeyFilterMode(kKeyFilterAll);
        reader.SetGroupMode(1);
        if (fromGroupFile)
            if (auto pages = BaseGroupPages().find(name); pages != BaseGroupPages().end())
                reader.SetKeepPages(pages->second);
        group->ExchangeProperties(reader, kApplyAll, name, 0, nullptr);
        FillTypeOfGroup(name, group->Params.MainFill.StitchType);
        WalkTypeOfGroup(name, group->Params.StitchLine.Type);
        reader.SetSection("");
        reader.SetArchive(nullptr);
        // The reference is taken before the move; moving the unique_ptr leaves the object where it
        // is, so the reference stays valid. The group is put into SubStyles first because
        // ApplyGroup is given just its name. The colour is settled last, so that the settled one
        // remains in the record.
        CStyleDefaults& stored = *group;
        SubStyles[name] = std::move(group);
        if (fromGroupFile && name == kGeneralGroup) {
            ApplyGroup(*this, kGeneralGroup, false, true);
            SettleGroupColour(stored.Color, Color);
        }
        archive.ObjectEnd();
    }
}

void CStyleDefaults::ApplyBaseGroups()
{
    for (const char* name : kBaseGroupsApplied)
        ApplyGroup(*this, name, false, true);
}

std::vector<std::string> FabricStyleNames()
{
    std::vector<std::string> names;
    std::error_code error;
    const std::string extension = kFabricStyleExtension;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception. The names come in the order the file system delivers.
    for (const auto& entry : std::filesystem::directory_iterator(FabricStylesFolder() / kFabricFolder, error)) {
        const std::string file = entry.path().filename().string();
        // The size must exceed that of the extension, so a file named just .fabric.ST3 yields no
        // empty name. Denim.fabric.ST3 has 16 characters and the extension 11, which leaves the 5
        // of Denim.
        if (entry.is_regular_file(error) && file.size() > extension.size()
            && file.compare(file.size() - extension.size(), extension.size(), extension) == 0)
            names.push_back(file.substr(0, file.size() - extension.size()));
    }
    return names;
}

} // namespace corvantia
