/*
 * Moves an outline group to and from a keyed archive, with the same functions serving both
 * directions and branching on whether the archive stores or loads. Serialize drives the sequence:
 * style, outlines, direction points, lines, colours, decorations and finally stitches. The order
 * matters, because values read early decide what is looked for later, such as the stitch type that
 * selects the pattern or sequin data. Loading first empties the lists that the readers append to,
 * and ends by rebuilding derived data unless the caller has asked to do that itself.
 */
#include "archive/XArchive.h"
#include "objects/columns/ColumnKeyedExtras.h"
#include "objects/core/DecorativeOutput.h"
#include "objects/core/KeyedColors.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/KeyedPositions.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/DecorativePattern.h"
#include "objects/runs/SequinObject.h"
#include "objects/vectors/VectorLine.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"

namespace corvantia {

namespace {

/// Keyed archive option: the caller computes the outline and the colour count of the objects it loads.
constexpr int kLeaveOutlineToCaller = 0x02;

/// Lines shorter than this are dropped when a file is read.
constexpr std::size_t kLeastLinePoints = 2;
constexpr double kFullPercent = 100.0;
/// The point form of outlines read from a file, and the tolerance with which their curves are brought into it.
constexpr int kReadPointForm = 1;
constexpr double kReadCurveTolerance = 2.0;

// Storing leaves out zeros, so a missing key stands for zero. Loading must ask in any case, since
// the value held beforehand says nothing about the file.
template <class T> void ExchangeIfSet(CXArchive& ar, std::string_view key, T& value)
{
    if (ar.IsLoading() || value != 0)
        ar.Value(key, value);
}

/// Writes a line's main points as a "PointList" inside its own element.
void WriteLineElement(CXArchive& ar, const char* element, COutlines& line)
{
    std::string text;
    // The first argument of PathText sets the direction: true writes the points as text, and
    // false, as in ReadLineElement, parses the text into points.
    line.PathText(true, line.MainPoints(), text, false);
    ar.ObjectBegin(element);
    ar.Value("PointList", text);
    ar.ObjectEnd();
}

/// Reads a line's main points from the "PointList" of the current element; null when it has too few.
std::unique_ptr<CVectorLine> ReadLineElement(CXArchive& ar)
{
    std::string text;
    if (!ar.Value("PointList", text) || text.empty())
        return nullptr;
    auto line = std::make_unique<CVectorLine>();
    line->PathText(false, line->MainPoints(), text, false);
    if (line->MainPoints().size() < kLeastLinePoints)
        return nullptr;
    return line;
}

} // namespace

void COutlineGroup::SerializeKeyedOutlines(CXArchive& ar)
{
    if (ar.IsStoring()) {
        if (ar.ObjectBegin("FillOutlines")) {
            for (const auto& child : m_children)
                if (!IsSplitLine(child.get())) {
                    ar.ObjectBegin("Outline");
                    child->Serialize(ar);
                    ar.ObjectEnd();
                }
            ar.ObjectEnd();
        }
        // The two counts differ only when some children are split lines, so a group without them
        // gets no empty element.
        if (GetChildCount() != GetFillOutlineCount() && ar.ObjectBegin("SplitLines")) {
            for (const auto& child : m_children)
                if (IsSplitLine(child.get())) {
                    ar.ObjectBegin("SplitLine");
                    child->Serialize(ar);
                    ar.ObjectEnd();
                }
            ar.ObjectEnd();
        }
        return;
    }
    std::string single;
    // A single list, even an empty one, takes precedence: FillOutlines is read only if this key is
    // absent. Storing writes only the FillOutlines form.
    const bool hasSingleList = ar.Value("MainPointList", single);
    if (hasSingleList && !single.empty()) {
        m_mainPoints.clear();
        PathText(false, m_mainPoints, single, false);
        // The parsed points sit in the group's own main points until this call takes them over, so
        // it must follow PathText.
        TakeOverMainPoints();
    }
    if (!hasSingleList && ar.ObjectBegin("FillOutlines")) {
        while (ar.ObjectBegin("Outline")) {
            auto outline = std::make_unique<CCmplxFillOutline>(OutlineType::kHole);
            outline->Serialize(ar);
            ar.ObjectEnd();
            AddChild(std::move(outline));
        }
        ar.ObjectEnd();
    }
    if (ar.ObjectBegin("SplitLines")) {
        // Split lines are read under a fresh root, and the current outline is reset so that it
        // does not refer to the one replaced. The root may be replaced again by DecHandles, which
        // SerializeKeyedDecorations reads later.
        m_pRootFillOutline = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
        m_pCurrentFillOutline = nullptr;
        while (ar.ObjectBegin("SplitLine")) {
            auto split = std::make_unique<CCmplxFillOutline>(OutlineType::kSplit);
            split->Serialize(ar);
            ar.ObjectEnd();
            AddChild(std::move(split));
        }
        ar.ObjectEnd();
    }
}

void COutlineGroup::SerializeKeyedLines(CXArchive& ar)
{
    ExchangeKeyedLines(ar, m_auxList, m_nDigitizingState);
    if (ar.IsStoring()) {
        if (!m_SpliceLines.empty() && ar.ObjectBegin("SpliceLines")) {
            for (const auto& line : m_SpliceLines)
                WriteLineElement(ar, "SpliceLine", *line);
            ar.ObjectEnd();
        }
        return;
    }
    if (ar.ObjectBegin("SpliceLines")) {
        while (ar.ObjectBegin("SpliceLine")) {
            std::unique_ptr<CVectorLine> line = ReadLineElement(ar);
            // Closed before the line is examined, so that a line dropped for having too few points
            // still leaves the archive at the next SpliceLine.
            ar.ObjectEnd();
            if (!line)
                continue;
            // WriteLineElement keeps nothing but the points, so colour and wireframe have to be
            // set up anew for each line read.
            line->SetLineColor(0x00FF00);
            line->CalcWireframeAt({}, 4);
            m_SpliceLines.push_back(std::move(line));
        }
        ar.ObjectEnd();
    }
}

// Relies on the style having been read already, because the stitch type taken from it decides
// whether pattern or sequin data are exchanged.
void COutlineGroup::SerializeKeyedDecorations(CXArchive& ar)
{
    if (ar.IsStoring() && m_pRootFillOutline && ar.ObjectBegin("DecHandles")) {
        m_pRootFillOutline->Serialize(ar);
        ar.ObjectEnd();
    } else if (ar.IsLoading() && ar.ObjectBegin("DecHandles")) {
        m_pRootFillOutline = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
        // Reset together with the root, whose former outlines are no longer the group's.
        m_pCurrentFillOutline = nullptr;
        m_pRootFillOutline->Serialize(ar);
        ar.ObjectEnd();
    }
    const int type = Style().Params.MainFill.StitchType;
    if (type == CSGFillParams::kDecorative)
        SerializeKeyedPattern(ar);
    if (ar.IsLoading())
        NoteStoredPatternFrame();
    if (type == CSGFillParams::kSequin) {
        // Written even without a sequin object: reading it gives the group one, which takes its pattern later.
        if (ar.IsStoring() && ar.ObjectBegin("SequinObject")) {
            if (m_pSequin)
                m_pSequin->Serialize(ar);
            ar.ObjectEnd();
        } else if (ar.IsLoading()) {
            ExchangeKeyedSequin(ar, m_pSequin);
        }
    }
    // Comes after the pattern, so the held pattern lists passed here already include objects just
    // loaded.
    ExchangeKeyedDecorationList(ar, m_DecorativeObjects, *this, HeldPatternLists(*this));
}

// Exchanges the objects and the spaces of a decorative pattern. The style must hold decorative
// fill parameters, since they are dereferenced at once; the call is made only for the decorative
// stitch type.
void COutlineGroup::SerializeKeyedPattern(CXArchive& ar)
{
    CDecorativePattern& pattern = DecorativePatternRecord();
    CDecorativeParams& record = *Style().GetFillDecorativeParams();
    if (ar.IsStoring()) {
        StoreNamedObjects(ar, "DecOutlines", OutlinesOf(record.m_pattern));
        // The reversed objects are optional: an empty list writes no element, and on loading a
        // missing element leaves the record's list as it was.
        if (!record.m_objects.empty())
            StoreNamedObjects(ar, "ReverseDecOutlines", OutlinesOf(record.m_objects));
        ar.Value("DecOriginalHorSpace", pattern.layout.patternWidth);
        ar.Value("DecOriginalVerSpace", pattern.patternHeight);
        return;
    }
    // Objects are read into local lists first, so the record's own lists are replaced only when
    // the file supplies some.
    PatternObjectList loaded;
    const bool hasObjects = SerializeNamedObjectList(ar, "DecOutlines", loaded) != 0;
    PatternObjectList reversed;
    if (SerializeNamedObjectList(ar, "ReverseDecOutlines", reversed) != 0)
        InstallObjects(record.m_objects, std::move(reversed));
    if (hasObjects) {
        // The pattern came with the file: it is laid out and scaled as it was stored.
        InstallObjects(record.m_pattern, std::move(loaded));
        record.m_strPattern1 = record.m_strDecorativePattern;
        record.SetPatternCurrent(true);
        // Targets are percentages and spacings are factors: a target of 150 gives 1.5.
        record.m_dSpacingX = record.m_dTargetX / kFullPercent;
        record.m_dSpacingY = record.m_dTargetY / kFullPercent;
    }
    double width = 0.0;
    double height = 0.0;
    // Both spaces must be present. They are read into locals, so a file with only one of them
    // leaves the pattern untouched here and falls through to measuring.
    if (ar.Value("DecOriginalHorSpace", width) && ar.Value("DecOriginalVerSpace", height)) {
        pattern.layout.patternWidth = width;
        // Only one width is stored, so after loading the original and the current width are equal.
        pattern.originalWidth = width;
        pattern.patternHeight = height;
    } else if (!record.m_pattern.empty()) {
        // Without its stored spaces the pattern is measured from its stitches: the period from its first to its
        // last stitch, and its height.
        record.GetPatternLength();
        // GetPatternLength must run first, as the length and height used here are taken from the
        // record it measures.
        pattern.layout.patternWidth = record.m_dPatternLength;
        pattern.originalWidth = record.m_dPatternLength;
        pattern.patternHeight = record.m_dPatternHeight;
    }
}

// Stores or loads the whole group and returns true in both cases, so an absent key or element is
// not reported to the caller.
bool COutlineGroup::Serialize(CXArchive& ar)
{
    // The readers below append to these lists, so loading into a group that already has content
    // would otherwise mix old and new.
    if (ar.IsLoading()) {
        m_children.clear();
        m_auxList.clear();
        m_SpliceLines.clear();
        // Outlines read from a design file are in curve form already; generation need not convert them.
        m_nDigitizingState = kReadPointForm;
    }
    // Must precede the style, because the flag chooses the name of the element in which the style
    // is kept.
    ExchangeIfSet(ar, "InVectorList", m_InVectorList);
    SerializeStyleElement(ar, m_InVectorList ? "Vector" : "Fill");
    ExchangePosition(ar, "EntryPoint", m_entryPoint);
    ExchangePosition(ar, "ExitPoint", m_exitPoint);
    ExchangeIfSet(ar, "CurrInputting", m_CurrInputting);
    ExchangeIfSet(ar, "VectWizardState", m_nVectWizardState);
    ExchangeIfSet(ar, "VectWizardNumber", m_nVectWizardNumber);
    // When loading, this tests the state read just above. With state 0 neither flag is exchanged,
    // and both keep the values they had.
    if (m_nVectWizardState != 0) {
        ar.Value("Lock", m_bLocked);
        ar.Value("HideAll", m_bHidden);
    }
    SerializeKeyedOutlines(ar);
    SerializeDirectionPoints(ar, "DirectionPoints");
    SerializeKeyedLines(ar);
    ExchangeKeyedColors(ar, m_colorInfo, m_extraColors, false);
    SerializeKeyedDecorations(ar);
    SerializeShadow(ar);
    // A negative number is not written, while loading looks for the key whatever the group holds.
    if (ar.IsLoading() || m_nGroupNumber >= 0)
        ar.Value("GroupNum", m_nGroupNumber);
    // Has to wait until the outlines and lines are in, since it works on the points they brought.
    if (ar.IsLoading() && m_nDigitizingState != 0)
        SetDigitizingMode(kReadPointForm, kReadCurveTolerance, 0);
    ExchangeIfSet(ar, "EditingStitches", m_nEditingStitches);
    std::string stitches;
    // Depends on the editing state exchanged just before. Stitches travel with the file only when
    // that state is neither 0 nor kKeepStitchesInPlace; otherwise no list is written or looked
    // for.
    const bool keepsStitches = m_nEditingStitches != 0 && m_nEditingStitches != kKeepStitchesInPlace;
    if (ar.IsStoring() && keepsStitches) {
        StitchListText(true, m_stitches, stitches);
        ar.Value("StitchList", stitches);
    } else if (ar.IsLoading() && keepsStitches && ar.Value("StitchList", stitches) && !stitches.empty()) {
        // Existing stitches are given up only once a list that is not empty has been read.
        m_stitches.clear();
        StitchListText(false, m_stitches, stitches);
    }
    if (ar.IsLoading()) {
        // With this option the caller must compute the wireframe and the colour count itself after
        // loading.
        if (!ar.HasOption(kLeaveOutlineToCaller)) {
            CalcWireframeAt({}, 4);
            // The colour count is left alone when the editing state calls for a stored stitch
            // list.
            if (m_nEditingStitches == 0 || m_nEditingStitches == kKeepStitchesInPlace)
                InitColorCount();
        }
        // Runs on every load, even when the outline is left to the caller, and only after style,
        // outlines and decorations are in place.
        ValidateStitchType();
    }
    return true;
}

} // namespace corvantia
