/*
 * Keeps an object's content as a flat list of function-coded records in m_stitches and derives the
 * rest from it: the cached extent, the sequin markers and, under a placement, the shown positions.
 * Three stored layouts and a text form fill the same list, after which GenerateStitches rebuilds
 * the markers, as these are not stored. Geometry changes either move the records one by one or
 * hand the whole list to ProcessExpandedStitches, which stitches it again. m_mainPoints holds the
 * positions from before a placement, so placing, restoring and saving all start from there. Output
 * strings the connector, the ties and the records together in sewing order.
 */
#include "objects/core/ExpStitch.h"

#include "archive/XArchive.h"
#include "generator/recognizer/ExpandedStitchExports.h"
#include "geometry/points/VectorMath.h"
#include "geometry/transform/AffineTransformation.h"
#include "geometry/transform/GeneralTransformation.h"
#include "objects/core/ExpStitchProperties.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutputSinks.h"
#include "objects/core/PatternLibrary.h"
#include "objects/core/SewingSequence.h"
#include "objects/core/StitchFunctions.h"
#include "objects/functions/MachineFunctions.h"
#include "platform/numbers/Rounding.h"
#include "platform/serial/Archive.h"
#include "platform/text/StringTable.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleSubRecords.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

namespace corvantia {

namespace {

constexpr std::uint16_t kDownRev[] = {2, 2, 2, 2, 3, 3, 3};
constexpr int kExpandedName = 36013;
constexpr int kRecordImageSchema = 1;
constexpr std::size_t kRecordImageBytes = 40;
// One byte for the function and two each for x and y.
constexpr std::size_t kCompactRecordBytes = 5;
constexpr int kSequinDiameter = 50;
constexpr int kSequinFunction = 16;
/// The stitch processing that stitches columns, fills and runs again; a percentage of 100 keeps a value.
constexpr int kRegenerateMode = 0;
constexpr double kNeutralPercent = 100.0;
/// How far a flat extent is widened, and how far the extent grows for hit tests.
constexpr int kFlatWidening = 10;
constexpr int kInflate = 20;
/// Keyed archive option: the caller brings the stitches of the objects it loads up to date.
constexpr int kLeaveStitchesToCaller = 0x02;

CObject* CreateExpStitch()
{
    return new CExpStitch();
}

// Comparisons through this look at the low byte alone, so higher bits in a function code do not
// stop a record from being recognised.
int Code(const CExpandedPoint& stitch)
{
    return stitch.GetFunctionCode() & 0xFF;
}

bool IsPlain(const CExpandedPoint& stitch)
{
    return Code(stitch) == ExpandedFunction::Stitch;
}

// Keeps the low 16 bits in two's complement, high byte first: -2 becomes 0xFFFE and goes out as FF
// FE. Values from -32768 to 32767 come back unchanged through ReadBigEndian16.
void WriteBigEndian16(CArchive& ar, int value)
{
    const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    ar << static_cast<std::uint8_t>(v >> 8) << static_cast<std::uint8_t>(v & 0xFF);
}

int ReadBigEndian16(CArchive& ar)
{
    // Two statements fix the order of the reads; inside one expression the compiler could take
    // either byte first. The cast through 16 bits brings the sign back: FF FE gives 65534 and then
    // -2.
    const auto high = ar.ReadValue<std::uint8_t>();
    const auto low = ar.ReadValue<std::uint8_t>();
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((high << 8) | low));
}

// Picks a record out of a 40-byte memory image: x at byte 16, y at 24, the function at 32 and the
// attribute at 36. The other bytes are read and dropped, so that the archive stands at the next
// record. The numbers are taken in the machine's own byte order, and memcpy avoids reading them
// through a misaligned pointer.
CExpandedPoint ReadRecordImage(CArchive& ar)
{
    std::uint8_t image[kRecordImageBytes];
    ar.ReadExact(image, sizeof image);
    double x = 0.0;
    double y = 0.0;
    std::uint32_t attribute = 0;
    std::memcpy(&x, image + 16, sizeof x);
    std::memcpy(&y, image + 24, sizeof y);
    std::memcpy(&attribute, image + 36, sizeof attribute);
    return CExpandedPoint(image[32], CPoint2D(x, y), static_cast<std::int32_t>(attribute));
}

} // namespace

const CRuntimeClass CExpStitch::classRecord{
    "CExpStitch", VersionableSchema | CExpStitch::CurrentSchema, &CreateExpStitch, &COutlines::classRecord, kDownRev};

CExpStitch::CExpStitch() : COutlines(ObjectTypeCode::kExpandedStitches)
{
    SetNameFromResource(kExpandedName);
    m_stitchRect = CRect2D(EmptyLow, EmptyHigh, EmptyHigh, EmptyLow);
}

CExpStitch::CExpStitch(const CPrjDefaults* defaults) : CExpStitch()
{
    constexpr int kCopyFromRecord = 1;
    if (defaults) {
        // A local copy is handed over, so whatever SetParamsFromStyle does to its argument stays
        // off the defaults. Without defaults the object keeps what the default constructor set.
        CStyleDefaults style = defaults->DefaultStyle;
        SetParamsFromStyle(&style, kCopyFromRecord);
    }
    // Must come after the style, which could otherwise leave its own lock setting behind.
    m_nLockFlags = 0;
}

CExpStitch::~CExpStitch() = default;

int CExpStitch::ObjectType() const
{
    return ObjectTypeCode::kExpandedStitches;
}

void CExpStitch::Serialize(CArchive& ar)
{
    // Taken before the base class is serialized, because the archive holds a single current schema
    // and the base needs its own there. The stream holds the base's schema number, then the base's
    // content, then the stitches.
    const std::uint32_t own = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) : ar.GetObjectSchema();
    if (ar.IsStoring()) {
        ar << ar.StoreSchemaOf(COutlines::classRecord);
    } else {
        ar.SetObjectSchema(ar.ReadValue<std::uint32_t>());
    }
    COutlines::Serialize(ar);
    // Puts this class's number back after the base has worked under its own. SerializeContent
    // changes it again with the records, hence the second reset after that call.
    ar.SetObjectSchema(own);
    // The content follows the layout recorded for the class, so that a reader always knows which one it meets.
    SerializeContent(ar, own);
    ar.SetObjectSchema(own);
    if (ar.IsLoading())
        GenerateStitches(1);
}

// Writes layouts 2 and 3 and reads 1, 2 and 3. Loaded records are collected in a local list and
// appended at the end, so an exception in the middle of a read leaves m_stitches as it was.
void CExpStitch::SerializeContent(CArchive& ar, std::uint32_t schema)
{
    if (ar.IsStoring()) {
        if (schema != CompactSchema && schema != CurrentSchema)
            throw CArchiveException(CArchiveException::badIndex, "expanded stitches: layout cannot be written");
        ar << static_cast<std::uint32_t>(m_stitches.size());
        for (CExpandedPoint& stitch : m_stitches) {
            // This layout has no room for the attribute or for fractions of a unit, so neither
            // survives a round trip through it.
            if (schema == CompactSchema) {
                const IntPoint p = stitch.GetPoint();
                ar << static_cast<std::uint8_t>(Code(stitch));
                WriteBigEndian16(ar, p.x);
                WriteBigEndian16(ar, p.y);
                continue;
            }
            if (CExpandedPoint::SerializeSchema(CExpandedPoint::StoreSchema(ar), ar) != 0)
                stitch.Serialize(ar);
            ar.SetObjectSchema(CurrentSchema);
        }
        return;
    }
    StitchArray loaded;
    switch (schema) {
    case kRecordImageSchema: {
        const std::size_t count = ar.ReadCount(kRecordImageBytes);
        loaded.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            loaded.push_back(ReadRecordImage(ar));
        break;
    }
    case CompactSchema: {
        const auto count = ar.ReadValue<std::uint32_t>();
        // The count comes from the stream, so the bytes it implies are asked for before memory is
        // reserved: 1000 stitches need 5000 bytes. Widening to 64 bits first keeps a large count
        // from wrapping in the product.
        ar.EnsureAvailable(static_cast<std::uint64_t>(count) * kCompactRecordBytes);
        loaded.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const int function = ar.ReadValue<std::uint8_t>();
            const int x = ReadBigEndian16(ar);
            const int y = ReadBigEndian16(ar);
            loaded.emplace_back(function, CPoint2D(x, y));
        }
        break;
    }
    case CurrentSchema: {
        const auto count = ar.ReadValue<std::uint32_t>();
        // Counts four bytes per record as a lower bound, so 1000 records ask for 4000 bytes before
        // the list is reserved.
        ar.EnsureAvailable(static_cast<std::uint64_t>(count) * sizeof(std::uint32_t));
        loaded.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            CExpandedPoint stitch;
            if (CExpandedPoint::SerializeSchema(0, ar) != 0)
                stitch.Serialize(ar);
            // Reading a record can leave another schema number in the archive; the next record has
            // to start from this class's number.
            ar.SetObjectSchema(CurrentSchema);
            loaded.push_back(stitch);
        }
        break;
    }
    default:
        throw CArchiveException(CArchiveException::badSchema, "expanded stitches: unknown stored layout");
    }
    m_stitches.insert(m_stitches.end(), loaded.begin(), loaded.end());
    // Without this GetBoundingRect would go on answering with the extent from before the load.
    m_bBoundsValid = false;
}

bool CExpStitch::HasUntransformedPositions() const
{
    return GetTransformation() && !m_mainPoints.empty();
}

void CExpStitch::RestoreUntransformedPositions()
{
    // The kept list decides how many stitches there are. Only positions are written back; function
    // codes and attributes stay with their records.
    m_stitches.resize(m_mainPoints.size());
    for (std::size_t i = 0; i < m_mainPoints.size(); ++i)
        m_stitches[i].SetPoint2D(m_mainPoints[i]->GetPoint());
    m_bBoundsValid = false;
}

// Places the stitches from the kept positions and not from where they now stand, so repeated calls
// do not add up: with a placement that moves x by 10, a stitch at 5 goes to 15 and is still at 15
// after a second call. Both arguments are ignored.
void CExpStitch::CalcWireframeAt(const CPoint2D& /*offset*/, int /*mode*/)
{
    const CAffineTransformation* placement = GetTransformation();
    if (!placement)
        return;
    m_bBoundsValid = false;
    // The positions have to be kept before the loop below overwrites them. A list that is already
    // filled is left alone, since by then the stitches may be placed ones.
    if (m_mainPoints.empty())
        for (const CExpandedPoint& stitch : m_stitches)
            m_mainPoints.Append(stitch.GetPoint2D(), PointKind::Corner);
    m_stitches.resize(m_mainPoints.size());
    for (std::size_t i = 0; i < m_mainPoints.size(); ++i)
        m_stitches[i].SetPoint2D(placement->TransformCopy(m_mainPoints[i]->GetPoint()));
}

void CExpStitch::SetTransformation(const CAffineTransformation* transformation)
{
    // Comes before the base call, because the test asks for the transformation that is still set;
    // once that is gone, the stitches would remain at their placed positions.
    if (!transformation && HasUntransformedPositions())
        RestoreUntransformedPositions();
    COutlines::SetTransformation(transformation);
}

bool CExpStitch::Serialize(CXArchive& ar)
{
    SerializeStyleElement(ar, GetStyleKey());
    if (ar.IsStoring()) {
        // A placed object keeps its stitches where they stand before the placement.
        const bool placed = HasUntransformedPositions();
        if (placed)
            RestoreUntransformedPositions();
        std::string text;
        StitchListText(true, m_stitches, text);
        ar.Value("StitchList", text);
        // Saving must not change the object, so the placement is applied again and the markers are
        // rebuilt on the placed stitches.
        if (placed) {
            CalcWireframeAt({}, WireframeMode::Recalculate);
            GenerateStitches(1);
        }
        return true;
    }
    std::string text;
    if (ar.Value("StitchList", text) && !text.empty()) {
        StitchArray stitches;
        StitchListText(false, stitches, text);
        m_stitches.insert(m_stitches.end(), stitches.begin(), stitches.end());
        m_bBoundsValid = false;
    }
    if (!ar.HasOption(kLeaveStitchesToCaller))
        GenerateStitches(1);
    return true;
}

bool CExpStitch::Equals(const CXObject& other) const
{
    const auto* o = dynamic_cast<const CExpStitch*>(&other);
    // The sizes are compared here so that one index serves both lists below. Sequin markers are
    // not compared, as they follow from the records.
    if (!o || !COutlines::Equals(other) || o->m_stitches.size() != m_stitches.size())
        return false;
    for (std::size_t i = 0; i < m_stitches.size(); ++i)
        if (m_stitches[i].GetPoint2D() != o->m_stitches[i].GetPoint2D()
            || m_stitches[i].GetFunctionCode() != o->m_stitches[i].GetFunctionCode()
            || m_stitches[i].GetAttribute() != o->m_stitches[i].GetAttribute())
            return false;
    return true;
}

// A single pass in sewing order. A sequin record yields a marker at the position of the record
// after it, so one at the very end yields none. With a sequin record followed by a plain stitch at
// (50, 20), the marker goes to (50, 20) and the next turn tests that stitch against it. A plain
// stitch is tested only against markers of earlier drops. Without a pattern library the shape
// passed on is null.
void CExpStitch::GenerateStitches(int)
{
    m_sequins.clear();
    IPatternLibrary* library = GetPatternLibrary();
    CSequinObject* shape = library ? library->DefaultSequinShape() : nullptr;
    for (std::size_t i = 0; i < m_stitches.size(); ++i) {
        const CExpandedPoint& stitch = m_stitches[i];
        if (Code(stitch) == ExpandedFunction::Sequin && i + 1 < m_stitches.size()) {
            auto marker = std::make_unique<CSequin>(kSequinDiameter, kSequinFunction);
            marker->m_stitches.front().SetPoint2D(m_stitches[i + 1].GetPoint2D());
            m_sequins.push_back(std::move(marker));
        } else if (IsPlain(stitch)) {
            // A drop that one of the object's own stitches falls on is marked as met.
            for (const std::unique_ptr<CSequin>& marker : m_sequins)
                marker->TestStitchOverlap(stitch, shape);
        }
    }
}

CRect2D CExpStitch::CalcStitchRect(bool plainOnly) const
{
    // Starts inside out, with left and bottom at the largest value and right and top at the
    // smallest, so the first stitch counted sets all four sides. If none counts, the rectangle
    // stays that way, which GetBoundingRect recognises as empty.
    CRect2D rect(EmptyLow, EmptyHigh, EmptyHigh, EmptyLow);
    for (const CExpandedPoint& stitch : m_stitches) {
        if (plainOnly && !IsPlain(stitch))
            continue;
        const IntPoint p = stitch.GetPoint();
        rect.left = std::min<double>(rect.left, p.x);
        rect.right = std::max<double>(rect.right, p.x);
        rect.top = std::max<double>(rect.top, p.y);
        rect.bottom = std::min<double>(rect.bottom, p.y);
    }
    return rect;
}

// Answers 0 for an empty extent, with the inside-out rectangle left in rect. The extent of plain
// stitches bypasses the cache in both directions, so it neither uses nor replaces m_stitchRect.
int CExpStitch::GetBoundingRect(CRect2D& rect, int flags)
{
    if (flags & PlainStitchesFlag) {
        rect = CalcStitchRect(true);
    } else {
        if (!m_bBoundsValid) {
            m_stitchRect = CalcStitchRect(false);
            m_bBoundsValid = true;
        }
        rect = m_stitchRect;
    }
    if (rect.left == EmptyLow && rect.right == EmptyHigh)
        return 0;
    if (flags & InflateFlag) {
        // Works on the caller's rectangle, so the cached extent stays tight. A vertical run at x =
        // 100 becomes 90 to 110 here and 70 to 130 after the growth below.
        if (rect.left == rect.right) {
            rect.left -= kFlatWidening;
            rect.right += kFlatWidening;
        }
        if (rect.top == rect.bottom) {
            rect.top += kFlatWidening;
            rect.bottom -= kFlatWidening;
        }
        // With y growing upwards, a negative vertical inflation of the rectangle is a growth too.
        rect.left -= kInflate;
        rect.right += kInflate;
        rect.top += kInflate;
        rect.bottom -= kInflate;
    }
    return 1;
}

// Measures to the nearest sewn segment between successive positions. With fewer than two
// positions, or with jumps alone after the first, the answer remains DBL_MAX.
double CExpStitch::DistanceToPoint(const CPoint2D& position)
{
    double best = DBL_MAX;
    bool havePrevious = false;
    CPoint2D previous;
    const int count = GetStitchCount();
    for (int i = 0; i < count; ++i) {
        const CExpandedPoint* stitch = GetStitch(i);
        if (!stitch || !StitchFunction::HasCoordinates(*stitch))
            continue;
        const IntPoint whole = stitch->GetPoint();
        const CPoint2D p(whole.x, whole.y);
        // A jump is not measured but still moves the start of the next segment. For a stitch at
        // (0, 0), a jump to (100, 0) and a stitch at (100, 50), only the last leg counts, so (50,
        // 0) is 50 away.
        if (havePrevious && Code(*stitch) != StitchFunction::Jump) {
            CPoint2D nearest;
            best = std::min(best, PointToSegmentDistance(previous, p, position, nearest));
        }
        previous = p;
        havePrevious = true;
    }
    return best;
}

// An empty list, or one emptied by the stripping, answers true. Jumps taken off before another
// function is met stay off: a jump followed by a trim loses the jump and answers false. Trailing
// jumps are collected from the end inwards, so their list runs against the sewing order.
bool CExpStitch::StripEndJumps(bool atStart)
{
    StitchArray& removed = atStart ? m_removedLeadingJumps : m_removedTrailingJumps;
    while (!m_stitches.empty()) {
        CExpandedPoint& end = atStart ? m_stitches.front() : m_stitches.back();
        if (IsPlain(end))
            return true;
        if (Code(end) != StitchFunction::Jump)
            return false;
        // The copy has to be made before the erase or pop, which ends the life of the record that
        // the reference names.
        removed.push_back(end);
        if (atStart)
            m_stitches.erase(m_stitches.begin());
        else
            m_stitches.pop_back();
        m_bBoundsValid = false;
    }
    return true;
}

void CExpStitch::GenerateTie(int atStart)
{
    if (!StripEndJumps(atStart != 0))
        return;
    COutlines::GenerateTie(atStart);
}

void CExpStitch::AddStitchCounts(const StitchCounters& counters)
{
    const int count = GetStitchCount();
    StitchCounters::Add(counters.total, static_cast<std::size_t>(count));
    int columns = 0;
    int fills = 0;
    // The analysis runs only when both counters are wanted, with neutral values and unit scales.
    // Of 500 records with 200 in columns and 250 in fills, 50 go to the other counter; without the
    // analysis all 500 do.
    if (counters.column && counters.fill) {
        ProcessExpandedStitches(&m_stitches, kNeutralPercent, kNeutralPercent, kNeutralPercent, kNeutralPercent, 1.0,
            1.0, kRegenerateMode, kNeutralPercent, kNeutralPercent, 0.0, 0.0, &columns, &fills, 0.0, nullptr,
            kNeutralPercent, 0.0);
        *counters.column += columns;
        *counters.fill += fills;
    }
    if (counters.other)
        *counters.other += count - columns - fills;
}

void CExpStitch::FitToRect(const CRect2D& target, const CRect2D& source, int mode)
{
    if (!mode) {
        COutlines::FitToRect(target, source, mode);
        return;
    }
    // The rectangles are whole-unit ones; a side of no extent keeps its scale.
    const auto whole = [](double v) { return static_cast<int>(v); };
    // Width and height are signed differences taken the same way in both rectangles, so with y
    // growing upwards two negative heights still give a positive factor.
    const int sourceWidth = whole(source.right) - whole(source.left);
    const int sourceHeight = whole(source.bottom) - whole(source.top);
    const double scaleX = sourceWidth != 0 ? (whole(target.right) - whole(target.left)) / double(sourceWidth) : 1.0;
    const double scaleY = sourceHeight != 0 ? (whole(target.bottom) - whole(target.top)) / double(sourceHeight) : 1.0;
    Scale(scaleX, scaleY);
    // Scale works about the origin, so the move is the target's centre less the scaled source
    // centre. From 0..100 to 50..250 the factor is 2 and dx is 150 - 100 = 50, which takes 0 to 50
    // and 100 to 250.
    const int dx = (whole(target.right) + whole(target.left)) / 2
        - static_cast<int>(((whole(source.left) + whole(source.right)) / 2) * scaleX);
    const int dy = (whole(target.bottom) + whole(target.top)) / 2
        - static_cast<int>(((whole(source.top) + whole(source.bottom)) / 2) * scaleY);
    Move(dx, dy);
}

void CExpStitch::ChangeColumnWidth(double widthPercentX, double widthPercentY, double offsetX, double offsetY,
    double minimumWidth, const CAdvColWidthParams* widthTable, double pullPercent, double pullOffset)
{
    ChangeExpandedColumnWidth(
        &m_stitches, widthPercentX, widthPercentY, offsetX, offsetY, minimumWidth, widthTable, pullPercent, pullOffset);
    m_bBoundsValid = false;
}

void CExpStitch::CollectSequins(std::vector<CSequin*>& out)
{
    constexpr int kOverlapsObject = 2;
    for (const std::unique_ptr<CSequin>& marker : m_sequins) {
        if (marker->GetOverlapState() == kOverlapsObject)
            marker->ResetOverlap();
        // The pointers stay good only until the next GenerateStitches, which destroys the markers
        // and builds new ones.
        out.push_back(marker.get());
    }
}

int CExpStitch::IsSequinDropAt(const CPoint2D& position) const
{
    // Both sides are compared in whole units with no tolerance, so a position of 10.4 matches a
    // drop at 10 but not one at 11.
    const IntPoint wanted{RoundToInt(position.x), RoundToInt(position.y)};
    for (const std::unique_ptr<CSequin>& marker : m_sequins)
        if (marker->GetOverlapState() != 0 && !marker->m_stitches.empty()
            && marker->m_stitches.front().GetPoint() == wanted)
            return 1;
    return 0;
}

void CExpStitch::ProcessStitches(double columnDensity, double fillDensity, double runStitchFactor,
    double fillStitchLength, double scaleX, double scaleY)
{
    ProcessExpandedStitches(&m_stitches, columnDensity, fillDensity, runStitchFactor, fillStitchLength, scaleX, scaleY,
        kRegenerateMode, kNeutralPercent, kNeutralPercent, 0.0, 0.0, nullptr, nullptr, 0.0, nullptr, kNeutralPercent,
        0.0);
    m_bBoundsValid = false;
}

void CExpStitch::Scale(double scaleX, double scaleY)
{
    // One percentage serves both densities and both stitch lengths. Factors of 2 and 2 give 200;
    // unequal ones are averaged, so 2 and 1 give 150.
    const double percent = scaleX == scaleY ? kNeutralPercent * scaleX : kNeutralPercent * (scaleX + scaleY) / 2.0;
    ProcessStitches(percent, percent, percent, percent, scaleX, scaleY);
}

/// With "Expanded Stitch Processing" on, a resize along the axes stitches the columns, fills and runs again at
/// the new size, keeping their densities; anything else moves every record.
void CExpStitch::Transform(const CGeneralTransformation& transformation, int partsOnly)
{
    if (partsOnly)
        return;
    // The kept positions follow the change too; otherwise the next CalcWireframeAt would put the
    // stitches back to where they stood before it.
    for (std::size_t i = 0; i < m_mainPoints.size(); ++i)
        transformation.TransformDigitizePoint(*m_mainPoints[i]);
    const auto* affine
        = transformation.IsAffine() ? static_cast<const CAffineTransformation*>(&transformation) : nullptr;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double shearX = 0.0;
    double shearY = 0.0;
    double moveX = 0.0;
    double moveY = 0.0;
    // In the other cases the factors keep their unit values. A pure translation is left out so
    // that a simple move shifts the records without stitching them again.
    if (affine && affine->IsAxisAligned() && !affine->IsPureTranslation())
        affine->GetComponents(scaleX, scaleY, shearX, shearY, moveX, moveY, nullptr);
    // A factor that is not positive would leave the stitches where they are while the move still applied.
    const bool reprocess = affine && affine->IsAxisAligned() && !affine->IsPureTranslation() && scaleX > 0.0
        && scaleY > 0.0 && GetApplicationExpandedScale() != 0;
    if (reprocess) {
        // The order matters, as the scaling is about the origin: with a factor of 2 and a move of
        // 10, x = 5 goes to 10 and then 20, while moving first would give 30. The move is rounded
        // to whole units, halves upwards: 2.5 becomes 3 and -2.5 becomes -2.
        Scale(scaleX, scaleY);
        Move(std::floor(moveX + 0.5), std::floor(moveY + 0.5));
    } else {
        for (StitchArray* stitches : {&m_stitches, &m_tieInStitches, &m_tieOffStitches})
            for (CExpandedPoint& stitch : *stitches)
                stitch.SetPoint2D(transformation.TransformCopy(stitch.GetPoint2D()));
    }
    m_bBoundsValid = false;
}

// The order of the calls is the sewing order: colour, connector, tie-in, stitches, tie-off. A
// vector object writes nothing, not even its colour.
void CExpStitch::WriteExpanded(CExpandedSave& saver, int withTies)
{
    if (IsVectorObject())
        return;
    saver.AddColor(GetColorInfoCopy(), 0);
    if (const COutlines* connector = GetConnector())
        saver.AddStitches(connector->m_stitches);
    if (withTies)
        saver.AddStitches(m_tieInStitches);
    // A sequin drop falls where the record after it stands.
    for (std::size_t i = 0; i + 1 < m_stitches.size(); ++i)
        if (Code(m_stitches[i]) == ExpandedFunction::Sequin)
            m_stitches[i].SetPoint2D(m_stitches[i + 1].GetPoint2D());
    // Has to follow the loop above, which sets the sequin positions in the object's own records.
    // That loop tests i + 1 against the size, so an empty list passes through without an unsigned
    // underflow.
    saver.AddStitches(m_stitches);
    if (withTies)
        saver.AddStitches(m_tieOffStitches);
}

void RegisterExpandedStitchClasses()
{
    RegisterRuntimeClass(CExpStitch::classRecord);
    RegisterExpandedPropertyExchange();
}

int CExpStitch::CountColorChanges(CColorInfo& running) const
{
    const int entering = COutlines::CountColorChanges(running);
    const auto inside = std::count_if(m_stitches.begin(), m_stitches.end(),
        [](const CExpandedPoint& stitch) { return stitch.GetFunctionCode() == ExpandedFunction::ColorChange; });
    if (inside == 0)
        return entering;
    // The next object is compared with the thread left on the machine, which after changes inside
    // is the last block's. An entering change of 1 and two inside give 3.
    running = GetLastColorInfo();
    return entering + static_cast<int>(inside);
}

} // namespace corvantia
