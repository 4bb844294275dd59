/*
 * Stores a grid's settings as named XML keys, reads them back, and derives the snap steps from
 * them. One Serialize routine serves both directions: the archive's mode decides whether members
 * are written or filled. Saving and loading defaults wrap that routine in a keyed document that
 * also holds the document size. Enumerations travel as item names and colours as text, through
 * helpers that change the member only on loading.
 */
#include "styles/Grid.h"

#include "archive/XArchive.h"
#include "platform/files/UserFolders.h"
#include "properties/values/ListDef.h"
#include "properties/values/Markers.h"
#include "styles/KeyedFiles.h"
#include "styles/StyleDefaults.h"

#include <cmath>

namespace corvantia {

namespace {

constexpr const char* kRootElement = "GridSettings";
constexpr const char* kSettingsFolder = "Settings";
constexpr const char* kDefaultsFile = "GridDefaults.xml";

/// The enumerations of the keyed form, built once for the whole run.
CListDef& LineTypes()
{
    // Name and number pairs: "Dot" in the file stands for 1. The origin lines and the grid lines
    // share this list, so a new entry counts for both.
    static CListDef list("Line,0,Dot,1", 0);
    return list;
}

CListDef& DrawDirections()
{
    static CListDef list("HorizontalOnly,0,VerticalOnly,1,Both,2", 0);
    return list;
}

CListDef& OriginPlaces()
{
    static CListDef list("Center,0,FirstStitch,1", 0);
    return list;
}

/// Text elements: the member's name or colour text when storing; when loading, a text that is there and not
/// empty converts back, anything else keeps the member.
void ExchangeEnum(CXArchive& ar, const char* key, CListDef& list, std::int32_t& member)
{
    std::string text = ar.IsStoring() ? list.GetItemName(member) : std::string();
    // Storing stops here because the key has already been handed to the archive; an empty text
    // also stops, so it is never looked up as an item name.
    if (!ar.Value(key, text) || ar.IsStoring() || text.empty())
        return;
    if (const int value = list.GetItemValue(text); value != kNoListValue)
        member = value;
}

void ExchangeColor(CXArchive& ar, const char* key, std::uint32_t& member)
{
    std::string text = ar.IsStoring() ? ColorValueToText(static_cast<std::int32_t>(member)) : std::string();
    if (!ar.Value(key, text) || ar.IsStoring() || text.empty())
        return;
    auto value = static_cast<std::int32_t>(member);
    ColorValueFromText(text, value);
    member = static_cast<std::uint32_t>(value);
}

/// A point as the attributes "X" and "Y" of the key's element; true only when both were there.
bool ValuePoint(CXArchive& ar, const char* key, double& x, double& y)
{
    if (!ar.ObjectBegin(key))
        return false;
    // Both calls run before their results are combined; joining them directly with && could skip Y
    // after a missing X.
    const bool gotX = ar.Attribute("X", x);
    const bool gotY = ar.Attribute("Y", y);
    ar.ObjectEnd();
    return gotX && gotY;
}

} // namespace

bool COru4Grid::Serialize(CXArchive& ar)
{
    ar.Value("SpaceX", m_dSpaceX);
    ar.Value("SpaceY", m_dSpaceY);
    ar.Value("ShowOrigin", m_bShowOrigin);
    ar.Value("ShowGrid", m_bShowGrid);
    ExchangeColor(ar, "OriginColor", m_crOriginColor);
    ExchangeColor(ar, "GridColor", m_crGridColor);
    ExchangeEnum(ar, "OriginLineType", LineTypes(), m_nOriginLineType);
    ExchangeEnum(ar, "GridLineType", LineTypes(), m_nGridLineType);
    ExchangeEnum(ar, "DrawDirection", DrawDirections(), m_nDrawDirection);
    ExchangeEnum(ar, "PlaceOriginAt", OriginPlaces(), m_nPlaceOriginAt);
    ar.Value("GridAboveObjects", m_bGridAboveObjects);
    ar.Value("NumSubdivisions", m_nSubdivisions);
    double x = m_ptGridOriginX;
    double y = m_ptGridOriginY;
    // On loading, the point is taken whole or not at all. Adding 0.5 before the floor rounds
    // halves upwards: 2.5 becomes 3 and -2.5 becomes -2.
    if (ValuePoint(ar, "GridOrigin", x, y) && ar.IsLoading()) {
        m_ptGridOriginX = static_cast<std::int32_t>(std::floor(x + 0.5));
        m_ptGridOriginY = static_cast<std::int32_t>(std::floor(y + 0.5));
    }
    return true;
}

std::filesystem::path COru4Grid::DefaultsPath(const std::filesystem::path& path)
{
    return path.empty() ? UserConfigFolder() / kSettingsFolder / kDefaultsFile : path;
}

bool COru4Grid::SaveDefaults(const COru4Grid& grid, const std::filesystem::path& path, const std::int32_t size[2])
{
    try {
        // Serialize also loads and so is not const; storing therefore works on a copy.
        COru4Grid copy = grid;
        return WriteKeyedDocument(DefaultsPath(path), kRootElement, [&copy, size](CXArchive& ar) {
            copy.Serialize(ar);
            std::int32_t width = size[0];
            std::int32_t height = size[1];
            ar.Value("DocSizeX", width);
            ar.Value("DocSizeY", height);
        });
    } catch (const std::exception&) {
        return false;
    }
}

bool COru4Grid::LoadDefaults(COru4Grid& grid, const std::filesystem::path& path, std::int32_t size[2])
{
    // Read into copies, so that a file that fails half-way leaves the caller's values whole.
    COru4Grid loaded = grid;
    std::int32_t width = size[0];
    std::int32_t height = size[1];
    try {
        if (!ReadKeyedDocument(DefaultsPath(path), kRootElement, [&](CXArchive& ar) {
                // Enumerations, colours and the origin keep the caller's values when their keys
                // are missing, because this record began as a copy of the caller's grid.
                loaded.Serialize(ar);
                ar.Value("DocSizeX", width);
                ar.Value("DocSizeY", height);
            }))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    grid = loaded;
    size[0] = width;
    size[1] = height;
    return true;
}

GridSnapSteps COru4Grid::SnapSteps() const
{
    // A count of zero or less acts as 1, which rules out a division by zero. With SpaceX 10 and 4
    // subdivisions the step is 2.5; HorizontalOnly turns stepX into -2.5, so the sign carries the
    // direction setting and the magnitude is unchanged.
    const double subdivisions = m_nSubdivisions > 0 ? m_nSubdivisions : 1;
    GridSnapSteps steps{m_dSpaceX / subdivisions, m_dSpaceY / subdivisions, m_bSnapToGrid != 0};
    if (m_nDrawDirection == kHorizontalOnly)
        steps.stepX = -steps.stepX;
    else if (m_nDrawDirection == kVerticalOnly)
        steps.stepY = -steps.stepY;
    return steps;
}

} // namespace corvantia
