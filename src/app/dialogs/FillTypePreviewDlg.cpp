/*
 * Shows top stitching styles or pattern fills as a list of small sewn pictures, and reads the
 * style files behind the first kind. FillList collects the names and asks TileOf for each picture,
 * which reuses a kept one while the checksum of the entry's file is unchanged and otherwise has
 * RenderTile sew and draw a square fill. The kept pictures are shared by all dialogs of the
 * program. The choice is held as a name in m_selected, which follows the list's current item.
 */
#include "app/dialogs/FillTypePreviewDlg.h"

#include "app/shell/Application.h"
#include "archive/xml/XmlReadArchive.h"
#include "colors/ColorInfo.h"
#include "document/patterns/CustomFactory.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/files/UserFolders.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/host/Prompts.h"
#include "properties/store/PropManagerBase.h"
#include "styles/KeyedFiles.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <system_error>
#include <utility>

namespace corvantia {

namespace {

namespace fs = std::filesystem;

constexpr const char* kStylesFolder = "Styles";
constexpr const char* kCategory = "TopStitching";
// Both extensions are joined in a file name, so a style "Rope" is stored as
// "Rope.topstitching.ST3".
constexpr const char* kCategoryExtension = ".topstitching";
constexpr const char* kStyleExtension = ".ST3";
constexpr const char* kStyleElement = "Style";
constexpr const char* kFillElement = "Fill";
constexpr const char* kPatternCategory = "Patterns";
/// Which of the library's pattern fills the list shows, besides their category.
constexpr int kPatternFlagA = 0;
constexpr int kPatternFlagB = 1;
constexpr int kAnyType = -1;
constexpr int kDefinedKeysFilter = 2;

/// The square filled for a tile, in internal points (a tenth of a millimetre): styles show the middle of a
/// large square, patterns a whole smaller one.
constexpr double kStyleSquare = 754.0;
// This is exactly one inch, or 96 dots in TileClip, so the whole square of a pattern fits its
// tile.
constexpr double kPatternSquare = 254.0;
constexpr double kPointsPerInch = 254.0;
constexpr double kTileDotsPerInch = 96.0;
constexpr double kStyleMagnification = 3.0;
// Only the direction of this line is wanted; it runs level from the origin and is shorter than
// either square.
constexpr double kDirectionLength = 100.0;
/// Red 250, green 176, blue 68 in the stored byte order.
constexpr ColorRef kTileColour = 0x44B0FA;
constexpr ColorRef kTileBackground = 0xFFFFFF;
constexpr int kDrawZoom = 100;
constexpr int kListSpacing = 8;
constexpr int kInitialWidth = 520;
constexpr int kInitialHeight = 420;

/// Tiles kept for the life of the program by the path of their file, with the checksum of the file they show.
struct KeptTile {
    QImage picture;
    std::uint32_t checksum = 0;
};
// Styles and patterns have separate maps. They are created on first use and have no lock, so they
// must be used from one thread.
std::map<fs::path, KeptTile>& KeptTiles(bool patterns)
{
    static std::map<fs::path, KeptTile> styles;
    static std::map<fs::path, KeptTile> patternTiles;
    return patterns ? patternTiles : styles;
}

// Null while there is no application object; callers then treat the library as empty.
CCustomFactory* Library()
{
    COru4App* application = COru4App::Instance();
    return application ? application->PatternLibrary() : nullptr;
}

PatternFillFilter PatternFilter()
{
    return PatternFillFilter{kPatternCategory, kPatternFlagA, kPatternFlagB, kAnyType};
}

/// The clip square of a tile: the part of the filled square that fills the tile at its magnification.
struct ClipSquare {
    double low;
    double high;
};
// For a style, 754 points make 284 whole dots, of which 96 / 3 = 32 are shown. That is about 85
// points, leaving a margin of 334.5 on either side, so the clip runs from 334 to 419. For a
// pattern, 96 of 96 dots are shown and the clip runs from 0 to 254.
ClipSquare TileClip(double square, bool patterns)
{
    const double pixels = std::trunc(square / kPointsPerInch * kTileDotsPerInch);
    const double magnification = patterns ? 1.0 : kStyleMagnification;
    const double shown = std::min(1.0, kTileDotsPerInch / magnification / pixels);
    const double margin = (square - shown * square) / 2.0;
    double low = std::trunc(margin);
    double high = std::trunc(square - margin);
    if (low > high)
        std::swap(low, high);
    return {low, high};
}

} // namespace

// Adds up the file as 16-bit little-endian words in the upper half of the result, and the running
// sums in the lower half, so that the order of the words counts too. The words 1, 2 give
// 0x00030004, but 2, 1 give 0x00030005. A file that cannot be opened gives 0.
std::uint32_t ComputeFileChecksum(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return 0;
    std::uint16_t sum = 0;
    std::uint16_t sumOfSums = 0;
    char pair[2];
    while (file.read(pair, 2)) {
        // The bytes go through unsigned char, because a negative char would spread its sign bits
        // over the whole word.
        const auto word = static_cast<std::uint16_t>(
            static_cast<unsigned char>(pair[0]) | (static_cast<unsigned char>(pair[1]) << 8));
        sum = static_cast<std::uint16_t>(sum + word);
        sumOfSums = static_cast<std::uint16_t>(sumOfSums + sum);
    }
    return (static_cast<std::uint32_t>(sum) << 16) | sumOfSums;
}

fs::path TopStitchingStyleFolder()
{
    return UserDataFolder() / kStylesFolder / kCategory;
}

fs::path TopStitchingStylePath(const std::string& name)
{
    return TopStitchingStyleFolder() / (name + kCategoryExtension + kStyleExtension);
}

std::vector<std::string> TopStitchingStyleNames()
{
    const std::string ending = std::string(kCategoryExtension) + kStyleExtension;
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened sets the error and gives an empty range, so the list of names
    // is simply empty.
    for (const fs::directory_entry& entry : fs::directory_iterator(TopStitchingStyleFolder(), error)) {
        const std::string file = entry.path().filename().string();
        // The file name must be longer than the ending, so that no style with an empty name is
        // listed. The order is that of the directory, which is not sorted.
        if (entry.is_regular_file(error) && file.size() > ending.size()
            && file.compare(file.size() - ending.size(), ending.size(), ending) == 0)
            names.push_back(file.substr(0, file.size() - ending.size()));
    }
    return names;
}

// Reads the Fill element inside Style into the given style. False means that the name was refused,
// the file could not be read, or one of the two elements is missing; the style is not touched in
// these cases.
bool LoadTopStitchingStyle(CStyleDefaults& style, const std::string& name)
{
    // The name becomes part of a path, so one with a slash could lead out of the style folder.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return false;
    const std::optional<std::string> bytes = ReadWholeFile(TopStitchingStylePath(name));
    if (!bytes)
        return false;
    CXmlReadArchive xml(bytes->data(), bytes->size(), XmlEncodingHint::Utf8);
    if (!xml.ObjectBegin(kStyleElement))
        return false;
    const bool hasFill = xml.ObjectBegin(kFillElement);
    if (hasFill) {
        CPropManager reader;
        reader.SetArchive(&xml);
        reader.SetDefining(false);
        reader.SetKeyFilterMode(kDefinedKeysFilter);
        reader.SetGroupMode(1);
        style.ExchangeTopStitchingGroups(reader, 1);
        // The property reader lets go of the archive before the Fill element is closed.
        reader.SetArchive(nullptr);
        xml.ObjectEnd();
    }
    xml.ObjectEnd();
    return hasFill;
}

std::vector<std::string> PatternFillNames()
{
    std::vector<std::string> names;
    const CCustomFactory* library = Library();
    if (!library)
        return names;
    const PatternFillFilter filter = PatternFilter();
    const int count = library->CountPatternFills(filter);
    // Pattern fills are counted from 1, and count and lookup must use the same filter for the
    // positions to agree.
    for (int n = 1; n <= count; ++n)
        if (const CPatternFill* pattern = library->GetPatternFillAt(n, filter))
            names.push_back(pattern->PatternName());
    return names;
}

CFillTypePreviewDlg::CFillTypePreviewDlg(QWidget* parent, bool patterns) : QDialog(parent), m_patterns(patterns)
{
    setWindowTitle(kCaption);
    resize(kInitialWidth, kInitialHeight);
    m_list = new QListWidget(this);
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(kTileSize, kTileSize));
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setSpacing(kListSpacing);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // With ActionRole the button box neither accepts nor rejects on a click, so deleting keeps the
    // dialog open.
    QPushButton* remove = buttons->addButton(kDeleteText, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
    // The item is null when the list has no current entry, which empties the selection.
    connect(m_list, &QListWidget::currentItemChanged, this,
        [this](QListWidgetItem* item) { m_selected = item ? item->text().toStdString() : std::string(); });
    // A double click on empty space leaves the dialog open.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_selected = item->text().toStdString();
        accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    // Filling comes last, because it needs the list widget and clears the selection once the
    // entries are in.
    FillList();
}

fs::path CFillTypePreviewDlg::EntryPath(const std::string& name) const
{
    if (!m_patterns)
        return TopStitchingStylePath(name);
    const CCustomFactory* library = Library();
    // Only a CCustom pattern has a file of its own; any other pattern, or one not found, gives an
    // empty path.
    const auto* custom
        = library ? dynamic_cast<const CCustom*>(library->FindPatternInCategory(name, kPatternCategory)) : nullptr;
    return custom ? custom->GetFileName() : fs::path();
}

void CFillTypePreviewDlg::FillList()
{
    const std::vector<std::string> names = m_patterns ? PatternFillNames() : TopStitchingStyleNames();
    const WaitCursor wait;
    for (const std::string& name : names) {
        const QImage tile = TileOf(name);
        auto* item = new QListWidgetItem(QString::fromStdString(name), m_list);
        // An entry that could not be drawn still appears, with its name alone.
        if (!tile.isNull())
            item->setIcon(QIcon(QPixmap::fromImage(tile)));
    }
    m_list->setCurrentRow(-1);
    // Cleared explicitly, because the list reports no change when it had no current entry before.
    m_selected.clear();
}

// Looks up the tile by file path and draws it again when the checksum differs from the kept one,
// so a style edited under the same name gets a new picture.
QImage CFillTypePreviewDlg::TileOf(const std::string& name)
{
    const fs::path path = EntryPath(name);
    const std::uint32_t checksum = ComputeFileChecksum(path);
    std::map<fs::path, KeptTile>& kept = KeptTiles(m_patterns);
    if (auto found = kept.find(path); found != kept.end()) {
        if (found->second.checksum == checksum)
            return found->second.picture;
        kept.erase(found);
    }
    QImage tile = RenderTile(name);
    // Counts every attempt to draw, including failed ones, but not tiles taken from the map.
    ++m_rendered;
    // A failed tile is not kept, so the next request tries again.
    if (!tile.isNull())
        kept[path] = KeptTile{tile, checksum};
    return tile;
}

/// A square fill made from the program's defaults with the entry's style or pattern, sewn from its far corner
/// to the origin along a level direction, and drawn into the tile through the clip square.
QImage CFillTypePreviewDlg::RenderTile(const std::string& name) const
{
    const double square = m_patterns ? kPatternSquare : kStyleSquare;
    // Declared before the group, which is given its address, so that it is destroyed after the
    // group.
    const CPrjDefaults defaults;
    COutlineGroup group(&defaults);
    group.AddFillOutline({{0.0, 0.0}, {0.0, square}, {square, square}, {square, 0.0}});
    group.AddDirectionLine({0.0, 0.0}, {kDirectionLength, 0.0});
    group.SetEntryPoint(square, square);
    group.SetExitPoint(0.0, 0.0);
    if (m_patterns) {
        group.SetNameParam(name);
    } else {
        // Replaces the group's style with a fresh one before loading, so that nothing set earlier
        // in the group's style shows in the tile.
        group.Style() = CStyleDefaults();
        if (!LoadTopStitchingStyle(group.Style(), name))
            return {};
    }
    // The order matters: the stitches are made for the outline, direction and style set above, and
    // Draw needs the stitches.
    group.CalcWireframeAt({}, 4);
    group.GenerateStitches(1);
    CColorInfo colour;
    colour.m_nColor = static_cast<std::int32_t>(kTileColour);
    group.SetColorInfo(&colour, 0);

    const ClipSquare clip = TileClip(square, m_patterns);
    // Stretches the clip square over the tile. The offsets below put its left edge at column 0 and
    // its upper edge, clip.high, at row 0.
    const double scale = kTileSize / (clip.high - clip.low);
    PictureSurface surface(kTileSize, kTileSize, kTileBackground);
    // Design y grows upwards, picture rows downwards.
    surface.SetTransform(SurfaceMatrix{scale, 0, 0, -scale, -scale * clip.low, scale * clip.high});
    COutlineDrawParams params(surface, kDrawZoom, {kTileColour});
    params.SetColor(kTileColour);
    if (group.Draw(params) == 0)
        return {};
    const Picture& picture = surface.GetPicture();
    // QImage only refers to the surface's pixels, which end with this function, so copy() makes
    // the result own its data. No row length is passed, so the rows must follow each other without
    // gaps at four bytes a pixel.
    return QImage(reinterpret_cast<const uchar*>(picture.Pixels().data()), picture.Width(), picture.Height(),
        QImage::Format_ARGB32)
        .copy();
}

void CFillTypePreviewDlg::OnDelete()
{
    QListWidgetItem* item = m_list->currentItem();
    if (m_selected.empty() || !item)
        return;
    const PromptMessage question{kDeleteQuestion, PromptButtons::YesNo, PromptIcon::Question, 0, kCaption};
    // Anything but Yes, such as closing the question, keeps the entry.
    if (CurrentPrompts().Ask(question) != PromptAnswer::Yes)
        return;
    // The list entry goes even when the file cannot be removed.
    std::error_code error;
    fs::remove(TopStitchingStylePath(item->text().toStdString()), error);
    // takeItem hands ownership to the caller, so the item must be deleted here. Removing the
    // current item moves the current row, and m_selected follows through the signal.
    delete m_list->takeItem(m_list->row(item));
}

} // namespace corvantia
