#include "designlib/DesignDocument.h"

#include "designlib/DesignFormats.h"
#include "designlib/TraceLog.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "formats/save/StitchFileSource.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/StatusInfo.h"
#include "objects/core/design/Design.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/vectors/VectorObject.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace corvantia {

namespace {

constexpr int kBeforeFirst = -1;
constexpr int kAfterLast = -2;

std::string LowerExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

/// The colour running at the start of a document: none yet, so that the first object sets it without a change.
CColorInfo NoColourYet()
{
    CColorInfo running;
    running.m_nColor = CColorInfo::NoColor;
    return running;
}

/// The changes a design makes on its own, starting without a colour.
int OwnColorChanges(const CDesign& design)
{
    CColorInfo running = NoColourYet();
    return design.CountColorChanges(running);
}

/// The colour running after the designs, as their stitches are sewn one after the other.
CColorInfo RunningColourAfter(const std::vector<std::unique_ptr<CDesign>>& designs, int count)
{
    CColorInfo running = NoColourYet();
    for (int i = 0; i < count; ++i)
        designs[i]->CountColorChanges(running);
    return running;
}

/// The colour entries that one design of a project sews in, counted as the sewing does with one running
/// colour over all designs; a design that goes on in the colour its predecessor ended in shares that entry.
struct ColorSpan {
    int before = 0;
    int first = 0;
    int last = 0;
    bool sharesFirst = false;
    bool sharesLast = false;
};

bool BeginsWithColorChange(const CDesign& design)
{
    return design.GetChildCount() > 0 && design.GetChild(0)->ObjectType() == ObjectTypeCode::kColorChange;
}

std::vector<ColorSpan> ColorSpans(const std::vector<std::unique_ptr<CDesign>>& designs)
{
    std::vector<ColorSpan> spans;
    CColorInfo running = NoColourYet();
    int changes = 0;
    for (const auto& design : designs) {
        ColorSpan span;
        span.before = changes;
        changes += design->CountColorChanges(running);
        span.last = changes;
        const int junction = std::max(0, changes - span.before - OwnColorChanges(*design));
        span.first = std::min(span.last, span.before + junction + (BeginsWithColorChange(*design) ? 1 : 0));
        span.sharesFirst = !spans.empty() && span.first == span.before;
        spans.push_back(span);
    }
    for (std::size_t i = 0; i + 1 < spans.size(); ++i)
        spans[i].sharesLast = spans[i + 1].sharesFirst;
    return spans;
}

int ProjectColorChanges(const NativeProject& project)
{
    const auto spans = ColorSpans(project.designs);
    return spans.empty() ? 0 : spans.back().last;
}

CPaletteColor EntryOrWhite(const COru4Palette& palette, int index)
{
    if (index >= 0 && index < palette.GetArraySize())
        return palette.Entry(index);
    return CPaletteColor(COru4Palette::White, 0, {}, {});
}

std::vector<CPaletteColor> PaletteEntries(const COru4Palette& palette, int first, int count)
{
    std::vector<CPaletteColor> entries;
    for (int i = first; i < first + count; ++i)
        entries.push_back(EntryOrWhite(palette, i));
    return entries;
}

/// The colour entries of a project: one per colour change of its designs plus one.
std::vector<CPaletteColor> ProjectColorEntries(const NativeProject& project)
{
    return PaletteEntries(project.palette, 0, ProjectColorChanges(project) + 1);
}

void SetPaletteEntries(COru4Palette& palette, const std::vector<CPaletteColor>& entries)
{
    const int count = static_cast<int>(entries.size());
    if (palette.GetNumColors() < count)
        palette.SetNumColors(count);
    for (int i = 0; i < count; ++i) {
        const CPaletteColor& entry = entries[i];
        palette.SetColor(i, entry.m_nColor, entry.m_strChart.empty() ? nullptr : entry.m_strChart.c_str(),
            entry.m_strName.empty() ? nullptr : entry.m_strName.c_str(), entry.m_nCode);
    }
}

void TraceObjects(const NativeProject& project)
{
    if (!TraceLog::IsOn())
        return;
    for (const auto& design : project.designs)
        for (const auto& object : design->Children())
            TraceLog::WriteFormatted("Outline Type: %x, Num Stitches: %d", static_cast<unsigned>(object->ObjectType()),
                object->GetStitchCount());
}

bool ProjectIsVectorDesign(const NativeProject& project)
{
    for (const auto& design : project.designs)
        for (const auto& object : design->Children())
            if (!object->IsVectorObject() && object->ObjectType() != ObjectTypeCode::kColorChange)
                return false;
    return true;
}

/// Where an inserted run of designs meets the design F that follows it, sewn after the running colour: when F
/// starts with a colour change (or holds nothing) its leading colour entry is never sewn and is dropped; when F
/// would go on in the running colour, it gets a colour change of its own, so that the colours before and after
/// the junction stay apart. Answers whether the entry is dropped.
bool JoinAt(CDesign* following, CColorInfo running, bool addChange)
{
    if (!following)
        return false;
    if (following->GetChildCount() == 0 || BeginsWithColorChange(*following))
        return true;
    const bool changesByItself = following->CountColorChanges(running) > OwnColorChanges(*following);
    if (addChange && !changesByItself)
        following->InsertChild(0, std::make_unique<CColorChange>());
    return false;
}

std::vector<CPaletteColor> WithoutFirst(std::vector<CPaletteColor> entries, bool drop)
{
    if (drop && !entries.empty())
        entries.erase(entries.begin());
    return entries;
}

void Append(std::vector<CPaletteColor>& to, const std::vector<CPaletteColor>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

std::unique_ptr<CZIVDesignDocument> NewLibraryDocument()
{
    // The class archive knows the design classes once the library has registered them, before its first file.
    static std::once_flag registered;
    std::call_once(registered, RegisterDocumentClasses);
    auto document = std::make_unique<CZIVDesignDocument>();
    document->SetLibraryResequencing(true);
    // The library's stitch files are written through a temporary file that a failed save drops.
    static CMirrorFileSource stitchFiles;
    document->SetStitchFileSource(&stitchFiles);
    return document;
}

bool OpenDesignFile(CZIVDesignDocument& document, const std::filesystem::path& path)
{
    if (!path.empty() && !IsOrdinaryFile(path))
        return false;
    const std::string extension = LowerExtension(path);
    // The handle's document makes the stitches of what it opens once, after the designs have moved into it.
    if (extension == "ziv" && document.LoadDesignFile(path, COru4Doc::AfterLoad::LeaveToCaller)
        && document.GetDesignCount() > 0)
        return true;
    return ImportDesignFile(document, path) && document.GetDesignCount() > 0;
}

std::unique_ptr<CZIVDesignDocument> CreateDocumentFromBuffer(std::span<const std::uint8_t> data, int format)
{
    auto document = NewLibraryDocument();
    if (data.empty() || !ReadDesignBuffer(*document, data, format))
        return nullptr;
    return document;
}

void RegenerateDesignStitches(COru4Doc& document)
{
    TraceLog::WriteLine("Begining Generate Stitches");
    for (const auto& design : document.Designs()) {
        for (const auto& object : design->Children()) {
            object->GenerateStitches(1);
            if (TraceLog::IsOn())
                TraceLog::WriteFormatted("Outline Type: %x Number of Stitches: %d",
                    static_cast<unsigned>(object->ObjectType()), object->GetStitchCount());
        }
    }
    document.UpdateDesign();
    document.UpdateViews(nullptr, 0);
    TraceLog::WriteLine("End Generate Stitches");
}

bool MergeDocument(COru4Doc& document, COru4Doc& other, int position)
{
    if (position < kAfterLast || position >= document.GetDesignCount())
        return false;
    TraceLog::WriteLine("Design Successfully Opened");
    TraceObjects(other.Project());
    if (other.GetDesignCount() == 0)
        return true;
    // A document that holds no design yet has only the defaults it was made with: it takes the other's, so that
    // a file opened into it keeps its settings when it is written again.
    if (document.GetDesignCount() == 0)
        document.GetPrjDefaults() = other.GetPrjDefaults();

    NativeProject mine = document.TakeProject();
    NativeProject theirs = other.TakeProject();
    const std::vector<CPaletteColor> myColors = ProjectColorEntries(mine);
    const std::vector<CPaletteColor> theirColors = ProjectColorEntries(theirs);
    const bool theirsIsVector = ProjectIsVectorDesign(theirs);
    const bool mineEmpty = mine.designs.empty();
    std::vector<CPaletteColor> merged;
    auto& designs = mine.designs;
    auto moved = std::make_move_iterator(theirs.designs.begin());
    auto movedEnd = std::make_move_iterator(theirs.designs.end());

    if (position == kBeforeFirst) {
        const CColorInfo running = RunningColourAfter(theirs.designs, static_cast<int>(theirs.designs.size()));
        const bool drop = !mineEmpty && JoinAt(designs.front().get(), running, !theirsIsVector);
        merged = theirColors;
        if (!mineEmpty)
            Append(merged, WithoutFirst(myColors, drop));
        designs.insert(designs.begin(), moved, movedEnd);
    } else if (position == kAfterLast) {
        const CColorInfo running = RunningColourAfter(designs, static_cast<int>(designs.size()));
        const bool drop = !mineEmpty && JoinAt(theirs.designs.front().get(), running, !theirsIsVector);
        if (!mineEmpty)
            merged = myColors;
        Append(merged, WithoutFirst(theirColors, drop));
        designs.insert(designs.end(), moved, movedEnd);
    } else {
        // Inserted between two designs, the run has a junction on either side. Before it, the inserted first
        // design follows the colour that design `position` ends in; after it, a following design that went on in
        // that same colour needs the colour as an entry of its own again.
        const std::vector<ColorSpan> spans = ColorSpans(designs);
        const int kept = std::min(spans[position].last + 1, static_cast<int>(myColors.size()));
        const bool dropTheirs = JoinAt(theirs.designs.front().get(), RunningColourAfter(designs, position + 1), true);
        const bool following = position + 1 < static_cast<int>(designs.size());
        const bool repeatColour = following && spans[position + 1].sharesFirst;
        if (following)
            JoinAt(designs[position + 1].get(),
                RunningColourAfter(theirs.designs, static_cast<int>(theirs.designs.size())), true);
        merged.assign(myColors.begin(), myColors.begin() + kept);
        Append(merged, WithoutFirst(theirColors, dropTheirs));
        if (repeatColour)
            merged.push_back(myColors[kept - 1]);
        merged.insert(merged.end(), myColors.begin() + kept, myColors.end());
        designs.insert(designs.begin() + position + 1, moved, movedEnd);
    }
    SetPaletteEntries(mine.palette, merged);
    document.ReplaceProject(std::move(mine));
    return true;
}

std::unique_ptr<CZIVDesignDocument> ExtractDesignDocument(COru4Doc& document, int index)
{
    if (index < 0 || index >= document.GetDesignCount())
        return nullptr;
    NativeProject source = document.TakeProject();
    const ColorSpan span = ColorSpans(source.designs)[index];
    CDesign& design = *source.designs[index];
    // The extracted design counts its colours afresh: a leading colour change first needs the entry it leaves.
    std::vector<CPaletteColor> taken = PaletteEntries(source.palette, span.first, span.last - span.first + 1);
    if (BeginsWithColorChange(design) && !taken.empty())
        taken.insert(taken.begin(), taken.front());
    // Entries shared with a neighbouring design stay with the source.
    const int removeFrom = index == 0 ? 0 : span.before + 1;
    const int removeTo = span.last - (span.sharesLast ? 1 : 0);
    if (removeTo >= removeFrom)
        source.palette.RemoveColors(removeFrom, removeTo - removeFrom + 1);

    NativeProject extracted;
    extracted.width = source.width;
    extracted.height = source.height;
    extracted.palette.SetBackgroundColor(source.palette.GetBackgroundColor());
    extracted.designs.push_back(std::move(source.designs[index]));
    source.designs.erase(source.designs.begin() + index);
    SetPaletteEntries(extracted.palette, taken);
    document.ReplaceProject(std::move(source));

    auto result = NewLibraryDocument();
    result->ReplaceProject(std::move(extracted));
    return result;
}

int DocumentColorChanges(const COru4Doc& document)
{
    return ProjectColorChanges(document.Project());
}

std::vector<std::int32_t> DocumentColorList(const COru4Doc& document)
{
    std::vector<std::int32_t> colours;
    for (const CPaletteColor& entry : ProjectColorEntries(document.Project()))
        colours.push_back(entry.m_nColor);
    return colours;
}

bool IsVectorDocument(const COru4Doc& document)
{
    return ProjectIsVectorDesign(document.Project());
}

std::vector<std::int32_t> VectorColors(const COru4Doc& document)
{
    std::vector<std::int32_t> colours;
    const auto add = [&colours](std::int32_t colour) {
        if (colour != CVectorObject::kNoColor && std::find(colours.begin(), colours.end(), colour) == colours.end())
            colours.push_back(colour);
    };
    for (const auto& design : document.Designs()) {
        for (const auto& object : design->Children()) {
            const auto* vector = dynamic_cast<const CVectorObject*>(object.get());
            if (!vector)
                continue;
            const int type = vector->ObjectType();
            if (type == ObjectTypeCode::kVectorFill || type == ObjectTypeCode::kVectorLettering) {
                add(vector->GetFillColor());
                add(vector->GetLineColor());
            } else if (type == ObjectTypeCode::kVectorLine) {
                add(vector->GetLineColor());
            }
        }
    }
    return colours;
}

void ReplaceVectorColor(COru4Doc& document, std::int32_t from, std::int32_t to)
{
    for (const auto& design : document.Designs()) {
        for (const auto& object : design->Children()) {
            auto* vector = dynamic_cast<CVectorObject*>(object.get());
            if (!vector)
                continue;
            const int type = vector->ObjectType();
            const bool filled = type == ObjectTypeCode::kVectorFill || type == ObjectTypeCode::kVectorLettering;
            if (filled && vector->GetFillColor() == from)
                vector->SetFillColor(to);
            if ((filled || type == ObjectTypeCode::kVectorLine) && vector->GetLineColor() == from)
                vector->SetLineColor(to);
        }
    }
}

bool DocumentExtent(const COru4Doc& document, CRect2D& extent)
{
    const bool vector = IsVectorDocument(document);
    bool found = false;
    for (const auto& design : document.Designs()) {
        for (const auto& object : design->Children()) {
            if (object->IsVectorObject() && !vector)
                continue;
            CRect2D rect;
            if (!object->GetBoundingRect(rect, 0))
                continue;
            const double bottom = std::min(rect.top, rect.bottom);
            const double top = std::max(rect.top, rect.bottom);
            const double left = std::min(rect.left, rect.right);
            const double right = std::max(rect.left, rect.right);
            if (!found) {
                extent = CRect2D(left, right, top, bottom);
                found = true;
                continue;
            }
            extent.left = std::min(extent.left, left);
            extent.right = std::max(extent.right, right);
            extent.top = std::max(extent.top, top);
            extent.bottom = std::min(extent.bottom, bottom);
        }
    }
    return found;
}

void CollectDesignStatus(const COru4Doc& document, CStatusInfo& status)
{
    for (const auto& design : document.Designs())
        design->AddChildrenToColorSequence(status, nullptr);
}

} // namespace corvantia
