/*
 * Builds four swatch grids, sizes and places them for the way the bar is docked, and copies
 * colours, names and flags from the document and the selection's properties into them.
 * InitControls has to run before a refresh has any effect; DockInto and CalcDynamicLayout both run
 * it. UpdateFromDocument is the way in for new data and passes it on to the palette, background,
 * table and current colour steps. The table step can lead back into the layout, because the size
 * of the table moves the palette grid behind it.
 */
#include "app/panels/PaletteDialogBar.h"

#include "app/panels/PaletteControl.h"
#include "app/panels/classic/ColorOptionsProp.h"
#include "colors/Oru4Palette.h"
#include "document/Oru4Doc.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "properties/store/PropManagerBase.h"
#include "properties/values/Markers.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace corvantia {
namespace {

constexpr int kSwatchSize = 15;
// The palette grid is laid out for this number however many colours the document's palette holds:
// 21 columns by 2 rows docked horizontally, 3 by 14 docked vertically, 7 by 6 floating.
constexpr int kPaletteLayoutCount = 42;
// Starting cell sizes of the two single swatches; CalcDynamicLayout replaces them with sizes taken
// from the group's extent.
constexpr int kCurrentCellWidth = 15;
constexpr int kCurrentCellHeight = 30;
constexpr int kBackgroundCellHeight = 10;
/// The margin between the bar's edge and its grids, and the wider one before the first grid when docked.
constexpr int kMargin = 3;
constexpr int kDockedMargin = 13;
/// The share of its group's extent that the background swatch takes.
constexpr double kBackgroundShare = 0.2;
constexpr int kVerticalColumns = 3;
/// A colour value that stands for the colours of a selection that disagree.
constexpr std::int32_t kMixedColor = 0x7FFFFFFF;

constexpr const char* kCurrentColorName = "Current Color";
constexpr const char* kBackgroundColorName = "Background Color";
constexpr const char* kColorGroup = "Color";
constexpr const char* kColorKey = "color.RGB";
/// Every needle entry of a pattern stands for this many stitches of a repeat.
constexpr int kRepeatPerPosition = 4;

// Keeps the bit pattern, so a signed -1 turns into 0xFFFFFFFF and compares equal to kNoColor.
std::uint32_t Swatch(std::int32_t color)
{
    return static_cast<std::uint32_t>(color);
}

// Clears the names along with the colours, so a caller that wants a name must set it afterwards.
void SetOnly(CPaletteControl& control, std::uint32_t color)
{
    control.m_colors.assign(1, color);
    control.m_names.clear();
}

void SetOnlyName(CPaletteControl& control, const char* name)
{
    control.m_names.assign(1, name);
}

} // namespace

CPaletteDialogBar::CPaletteDialogBar(QWidget* parent) : QWidget(parent)
{
}

CPaletteDialogBar::~CPaletteDialogBar() = default;

// Creates the grids as children of the bar, which therefore deletes them. m_palette serves as the
// mark that this has been done.
void CPaletteDialogBar::InitControls()
{
    if (m_palette)
        return;
    auto make = [this] {
        auto* control = new CPaletteControl(this);
        connect(control, &CPaletteControl::paletteClick, this, &CPaletteDialogBar::OnPaletteClick);
        connect(control, &CPaletteControl::paletteRButton, this, &CPaletteDialogBar::OnPaletteRButton);
        connect(control, &CPaletteControl::paletteDrag, this, &CPaletteDialogBar::OnPaletteDrag);
        connect(control, &CPaletteControl::paletteDrop, this, &CPaletteDialogBar::OnPaletteDrop);
        return control;
    };
    m_palette = make();
    m_background = make();
    m_current = make();
    m_table = make();

    m_palette->m_cellWidth = m_palette->m_cellHeight = kSwatchSize;
    m_palette->m_layoutCount = kPaletteLayoutCount;
    for (CPaletteControl* single : {m_current, m_background}) {
        single->m_columns = 1;
        single->m_rows = 1;
        single->m_cellWidth = kCurrentCellWidth;
    }
    m_current->m_cellHeight = kCurrentCellHeight;
    m_background->m_cellHeight = kBackgroundCellHeight;
    // The add swatch is there from the start, so an empty document table already matches the grid
    // and causes no rebuild.
    SetOnly(*m_table, CPaletteControl::kAddColor);
    m_table->m_invertOrder = 1;
    m_table->m_showNumbers = 1;
    m_document = nullptr;
    // Comes last because a changed setting lays the bar out at once, which needs all four grids
    // and the table's swatch count.
    ReadColorSettings();
}

void CPaletteDialogBar::DockInto(QToolBar& host)
{
    InitControls();
    host.addWidget(this);
    m_hasDockingFrame = true;
    // Floating is tested first, since a tool bar still has an orientation while it floats.
    auto follow = [this, &host] {
        if (host.isFloating())
            SetLayoutMode(kFloating);
        else
            SetLayoutMode(host.orientation() == Qt::Horizontal ? kHorzDock : kVertDock);
    };
    connect(&host, &QToolBar::orientationChanged, this, follow);
    connect(&host, &QToolBar::topLevelChanged, this, follow);
    // The signals report changes only, so the present placement has to be applied by hand once.
    follow();
}

// May run before the grids exist: the setting is then just remembered, and InitControls calls this
// again to apply it.
void CPaletteDialogBar::ReadColorSettings()
{
    const bool shown
        = CurrentHost().Profile().GetInt(CColorOptionsProp::kSection, CColorOptionsProp::kBackgroundButtonKey, 1) != 0;
    // Done even when the setting is unchanged, because a newly created swatch has not yet been
    // given a setting read earlier.
    if (m_background)
        m_background->setVisible(shown);
    if (shown == m_showBackground)
        return;
    // Stored before the layout, which reads it to decide how much room the background takes.
    m_showBackground = shown;
    Relayout();
}

void CPaletteDialogBar::SetLayoutMode(int mode)
{
    m_layoutMode = mode;
    Relayout();
}

void CPaletteDialogBar::Relayout()
{
    if (!m_palette)
        return;
    setFixedSize(CalcDynamicLayout(m_layoutMode));
}

// Sets positions, cell sizes, grid shapes and fill order, and returns the size without applying
// it; Relayout does that. If both dock bits are set, the horizontal one wins.
QSize CPaletteDialogBar::CalcDynamicLayout(int mode)
{
    InitControls();
    // The distance from one swatch to the next: 15 plus a gap of 1 gives 16.
    const int p = kSwatchSize + m_palette->m_gap;
    const int n = m_palette->m_layoutCount;
    const int m = static_cast<int>(m_table->m_colors.size());
    const int h = m_currentHeight;
    const int g = m_groupGap;
    m_palette->m_cellWidth = m_palette->m_cellHeight = kSwatchSize;
    auto place = [](CPaletteControl& control, int x, int y, int width, int height) {
        control.setGeometry(x, y, width, height);
        control.update();
    };
    auto setCell = [](CPaletteControl& control, int width, int height) {
        control.m_cellWidth = width;
        control.m_cellHeight = height;
    };
    QSize size;
    if (mode & kHorzDock) {
        // Half the swatches rounded up, for two rows: 42 swatches give 21 columns, so the grid is
        // 21 * 16 + 1 = 337 wide.
        const int c = (n + 1) / 2;
        const int wa = c * p + 1;
        const int height = 2 * p + 1;
        const int u = (m + 1) / 2;
        const int wd = u * p + 1;
        // A fifth of the height, but at least m_minBackground: 0.2 * 33 = 6.6 gives way to 10.
        // When hidden it is 0 and the current colour takes the whole height.
        const int bh = m_showBackground
            ? static_cast<int>(std::max(kBackgroundShare * height, static_cast<double>(m_minBackground)))
            : 0;
        place(*m_current, kDockedMargin, kMargin, h, height - bh);
        setCell(*m_current, h, height);
        place(*m_background, kDockedMargin, height - bh + kMargin, h, bh);
        setCell(*m_background, h, bh);
        m_table->m_columns = u;
        m_table->m_rows = 2;
        place(*m_table, h + g + kDockedMargin, kMargin, wd, height);
        m_palette->m_columns = c;
        m_palette->m_rows = 2;
        // The palette starts behind the table, so a wider table pushes it right. With only the add
        // swatch this is 30 + 10 + 13 + 17 + 10 = 80.
        const int x = h + g + kDockedMargin + wd + g;
        place(*m_palette, x, kMargin, wa + h, height);
        // With two rows the grids use the other fill order than in the vertical and floating
        // layouts; TableNeedsLayout relies on this flag to know how long a line is.
        m_palette->m_columnFirst = m_table->m_columnFirst = 0;
        size = QSize(x + wa + h, height + kMargin);
    } else if (mode & kVertDock) {
        // Rounds up to full rows: (42 + 2) / 3 = 14.
        const int rows = (n + 2) / kVerticalColumns;
        const int u = (m + 2) / kVerticalColumns;
        const int wv = kVerticalColumns * p + 1;
        const int bv = m_showBackground
            ? static_cast<int>(std::max(kBackgroundShare * wv, static_cast<double>(m_minBackground)))
            : 0;
        place(*m_current, kMargin, kDockedMargin, wv - bv, h);
        setCell(*m_current, wv - bv, h);
        place(*m_background, wv - bv + kMargin, kDockedMargin, bv, h);
        setCell(*m_background, bv, h);
        m_table->m_columns = kVerticalColumns;
        m_table->m_rows = u;
        place(*m_table, kMargin, h + g + kDockedMargin, wv, u * p + 1);
        m_palette->m_columns = kVerticalColumns;
        m_palette->m_rows = rows;
        const int y = h + g + kDockedMargin + u * p + 1 + g;
        place(*m_palette, kMargin, y, wv, rows * p + h + 1);
        m_palette->m_columnFirst = m_table->m_columnFirst = 1;
        size = QSize(wv + kMargin, y + rows * p + h + 1);
    } else {
        // Aims at a nearly square grid: the root of 42 is cut to 6 rows, and 42 swatches over 6
        // rows round up to 7 columns.
        const int r = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(n))));
        const int c = (n + r - 1) / r;
        const int w = c * p + 1;
        const int bw = m_showBackground
            ? static_cast<int>(std::max(kBackgroundShare * w, static_cast<double>(m_minBackground)))
            : 0;
        place(*m_current, kMargin, kMargin, w - bw, h);
        setCell(*m_current, w, h);
        place(*m_background, w - bw + kMargin, kMargin, bw, h);
        setCell(*m_background, bw, h);
        // The table takes over the palette's column count so that both grids line up; 8 table
        // swatches over 7 columns need 2 rows.
        const int u = (m + c - 1) / c;
        m_table->m_columns = c;
        m_table->m_rows = u;
        place(*m_table, kMargin, h + g + kMargin, w, u * p + 1);
        m_palette->m_columns = c;
        m_palette->m_rows = r;
        const int y = h + g + kMargin + u * p + 1 + g;
        place(*m_palette, kMargin, y, w, r * p + h + 1);
        m_palette->m_columnFirst = m_table->m_columnFirst = 1;
        size = QSize(w + kMargin, y + r * p + h + 1);
    }
    // Has to follow the placing above, as the tool tip areas depend on the cell sizes and grid
    // shapes just set.
    for (CPaletteControl* control : {m_palette, m_current, m_background, m_table})
        control->UpdateToolRects();
    return size;
}

// The palette and background are read again only for a different document or with force, so a
// palette edit in the same document needs force to show. The table and the current colour are
// looked at in every call that gets this far. Passing no document leaves the grids' palette
// colours standing, but the next document then counts as a new one.
void CPaletteDialogBar::UpdateFromDocument(CPropManagerBase* properties, COru4Doc* document, bool force)
{
    if (!m_palette)
        return;
    if (document && (document != m_document || force)) {
        const bool rebuilt = RefreshPalette(*document);
        RefreshBackground(*document);
        if (rebuilt)
            m_palette->update();
    }
    m_document = document;
    if (document)
        RefreshTable(*document);
    RefreshCurrentColor(properties, document);
}

// Compares colours only and returns whether the grid was refilled; a name that changes without a
// colour change is not picked up.
bool CPaletteDialogBar::RefreshPalette(COru4Doc& document)
{
    const COru4Palette& palette = *document.GetProjectPalette();
    const int count = palette.GetNumColors();
    bool same = static_cast<int>(m_palette->m_colors.size()) == count;
    // Runs only if the counts agree, which keeps the index within the swatches held.
    for (int i = 0; same && i < count; ++i)
        same = m_palette->m_colors[static_cast<std::size_t>(i)] == Swatch(palette.GetColor(i));
    if (same)
        return false;
    m_palette->m_colors.clear();
    m_palette->m_names.clear();
    for (int i = 0; i < count; ++i) {
        m_palette->m_colors.push_back(Swatch(palette.GetColor(i)));
        m_palette->m_names.push_back(palette.GetColorText(i));
        // Gives the current swatch a first colour when it has none; RefreshCurrentColor may
        // replace it later in the same refresh.
        if (i == 0 && m_current->m_colors.empty()) {
            m_current->m_colors.push_back(Swatch(palette.GetColor(0)));
            m_current->update();
        }
    }
    return true;
}

void CPaletteDialogBar::RefreshBackground(COru4Doc& document)
{
    const std::uint32_t color = Swatch(document.GetProjectPalette()->GetColor(COru4Palette::BackgroundIndex));
    const std::vector<std::uint32_t>& shown = m_background->m_colors;
    const bool differs = shown.empty() || shown.front() != color;
    // A disagreeing background value is taken only by an empty swatch; otherwise the last real
    // colour stays.
    if (color != Swatch(kMixedColor) ? differs : shown.empty()) {
        SetOnly(*m_background, color);
        m_background->update();
    }
}

// A pattern of 3 positions with needles set at the first and third gives "R: 12/4 AN: 1,3 (...)",
// with the display text in the brackets. Positions are counted from 1 in the text but from 0 in
// the pattern.
std::string CPaletteDialogBar::EntryText(const CActiveColors& entry)
{
    const CNeedlePattern* pattern = entry.GetNeedlePattern();
    if (!pattern)
        return entry.FormatText();
    const int positions = pattern->GetLength();
    std::string needles;
    for (int j = 1; j <= positions; ++j)
        if (pattern->GetNeedle(j - 1) != 0)
            needles += (needles.empty() ? "" : ",") + std::to_string(j);
    return "R: " + std::to_string(kRepeatPerPosition * positions) + "/" + std::to_string(kRepeatPerPosition)
        + " AN: " + needles + " (" + entry.FormatText() + ")";
}

void CPaletteDialogBar::RefreshTable(COru4Doc& document)
{
    const std::vector<CActiveColors>& table = document.ColorTable();
    std::vector<std::uint32_t>& colors = m_table->m_colors;
    // The grid holds one swatch more than the table, for adding a colour. If the counts differ the
    // loop is skipped, so it cannot index past the grid.
    bool rebuild = table.size() + 1 != colors.size();
    for (std::size_t i = 0; !rebuild && i < table.size(); ++i)
        rebuild = colors[i] != Swatch(table[i].m_nColor);
    if (rebuild) {
        colors.clear();
        for (const CActiveColors& entry : table)
            colors.push_back(Swatch(entry.m_nColor));
        colors.push_back(CPaletteControl::kAddColor);
        // Asked after the swatches are refilled, since the check counts them. Without a docking
        // frame the grid keeps its shape.
        if (TableNeedsLayout() && m_hasDockingFrame)
            Relayout();
        m_table->update();
    }
    // Renewed on every refresh, because an entry's text can change while its colour stays the
    // same. The add swatch gets no name here.
    m_table->m_names.clear();
    for (const CActiveColors& entry : table)
        m_table->m_names.push_back(EntryText(entry));

    // Sized by the swatches, not the table, so the add swatch at the end keeps a flag word of 0.
    std::vector<std::uint32_t> flags(colors.size(), 0);
    for (std::size_t i = 0; i < table.size(); ++i)
        flags[i] = static_cast<std::uint32_t>(table[i].StatusFlags)
            | (table[i].UseCount == 0 ? CPaletteControl::kUnusedFlag : 0);
    if (flags != m_table->m_flags || rebuild) {
        m_table->m_flags = std::move(flags);
        m_table->update();
    }
}

// True if the swatches no longer fit or leave at least one whole line empty. With 2 rows of 3
// cells filled by columns, 7 swatches are too many, 5 leave one spare cell and change nothing, and
// 4 leave a full column of 2 and call for a new layout.
bool CPaletteDialogBar::TableNeedsLayout() const
{
    const int cells = m_table->m_columns * m_table->m_rows;
    const int swatches = static_cast<int>(m_table->m_colors.size());
    if (cells < swatches)
        return true;
    const int line = m_table->m_columnFirst ? m_table->m_columns : m_table->m_rows;
    return cells - swatches >= line;
}

// Property values take precedence. Without them the palette's current colour is shown if nothing
// is selected; with a selection but no properties the swatch stays as it is.
void CPaletteDialogBar::RefreshCurrentColor(CPropManagerBase* properties, COru4Doc* document)
{
    if (properties) {
        properties->BeginGroup(kColorGroup, false);
        const std::string text = properties->GetString(kColorKey);
        // Starts as the mixed value, so text that marks a disagreement skips the conversion and
        // ends up as kNoColor.
        std::int32_t value = kMixedColor;
        if (text != kMixedText)
            ColorValueFromText(text, value);
        const std::uint32_t shown = value == kMixedColor ? CPaletteControl::kNoColor : Swatch(value);
        if (m_current->m_colors.empty() || m_current->m_colors.front() != shown) {
            SetOnly(*m_current, shown);
            m_current->update();
        }
        // Set on every pass with properties, since SetOnly here or in RefreshBackground may have
        // dropped the names.
        SetOnlyName(*m_current, kCurrentColorName);
        SetOnlyName(*m_background, kBackgroundColorName);
        return;
    }
    if (document && document->Selection().empty()) {
        SetOnly(*m_current, Swatch(document->GetProjectPalette()->GetCurrentColorInfo().m_nColor));
        m_current->update();
    }
}

} // namespace corvantia
