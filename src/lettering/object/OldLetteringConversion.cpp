/*
 * Builds an older lettering from a current one and bends its letters through an envelope.
 * MakeRecords has to come before Rebuild, because a converted letter is matched to its character
 * record by its index in the text. Rebuild converts the source letters, puts them into stitching
 * order, copies them as the unbent set and lays an envelope round them. TakeEnvelope and Rotate
 * then change the envelope and make the placed objects again from the unbent set. The placed and
 * unbent lists run in parallel, and each record points to its letter in both.
 */
#include "lettering/object/OldLettering.h"

#include "lettering/object/Letter.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/columns/Column.h"
#include "objects/columns/TransGuide.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineRects.h"
#include "objects/functions/MachineFunctions.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/serial/TextCodec.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace corvantia {

namespace {

constexpr double kPercent = 100.0;
/// Letter boxes of the character records are widened as those of every design object are.
constexpr int kBoxInflation = 10;
/// Layouts up to this one sew columns with an entry or exit inside them as separate pieces.
constexpr std::uint32_t kLastSplittingSchema = 5;
/// Bits of the letter order flags.
constexpr int kLeftToRight = 0x01;
// Direction bits and line bits are combined in one word, so 0x12 means right to left with the
// lines taken from the bottom up.
constexpr int kRightToLeft = 0x02;
constexpr int kFromCentre = 0x04;
constexpr int kLinesTopDown = 0x08;
constexpr int kLinesBottomUp = 0x10;
constexpr int kAlternateLines = 0x20;
constexpr int kOldArcBaseline = 3;
/// An envelope bends the letters when a point of a grid of this many steps over its rectangle lies further than
/// the tolerance (design units) from where the affine map of three corners puts it.
constexpr int kBendSamples = 4;
constexpr double kBendTolerance = 2.0;

using LetterList = std::vector<std::unique_ptr<COldLetter>>;

/// A column whose entry or exit lies away from its rail ends, so that it is sewn in pieces.
bool EntersOrLeavesInside(COutlines& object)
{
    // Only a column with points on both rails can qualify. The entry is compared with the first
    // point of rail 1 and the exit with the last point of rail 2; a point that is not set counts
    // as lying at the rail end.
    auto* column = dynamic_cast<CColumn*>(&object);
    if (!column || column->Rail1Points().empty() || column->Rail2Points().empty())
        return false;
    const DigitizePoint& entry = *column->GetEntryPointPtr();
    const DigitizePoint& exit = *column->GetExitPointPtr();
    const bool entryInside = CColumn::IsSet(entry) && entry.GetPoint() != column->Rail1Points().front()->GetPoint();
    const bool exitInside = CColumn::IsSet(exit) && exit.GetPoint() != column->Rail2Points().back()->GetPoint();
    return entryInside || exitInside;
}

bool IsSplittableColumn(int type)
{
    return IsTwoRailColumnType(type) || type == ObjectTypeCode::kSingleLineColumn;
}

/// The letter's objects, copied; with `splitColumns` a column entered or left inside is replaced by its pieces.
std::vector<std::unique_ptr<COutlines>> CopyLetterObjects(const CLetter& letter, bool splitColumns)
{
    std::vector<std::unique_ptr<COutlines>> copies;
    // A letter bent by its lettering's envelope goes as the straight layout placed it: the older lettering's
    // envelope bends it.
    CopyObjectList(copies, letter.GetStraightObjects(), false);
    std::vector<std::unique_ptr<COutlines>> result;
    for (auto& copy : copies) {
        // The test order matters: EntersOrLeavesInside is true only for a CColumn, which makes the
        // static cast below valid. If the split yields no pieces, the column falls through and is
        // kept whole, so no stitching is lost.
        if (splitColumns && IsSplittableColumn(copy->ObjectType()) && EntersOrLeavesInside(*copy)) {
            std::vector<std::unique_ptr<COutlines>> pieces;
            static_cast<const CColumn&>(*copy).SplitAtEntryExit(pieces, false);
            if (!pieces.empty()) {
                for (auto& piece : pieces)
                    result.push_back(std::move(piece));
                continue;
            }
        }
        copy->SetLinkedObject(nullptr);
        result.push_back(std::move(copy));
    }
    return result;
}

// Orders the sides so that left is not above right and top is the larger y. A box with left 10,
// right 0, top 0 and bottom 30 comes back as left 0, right 10, top 30, bottom 0.
CRect2D TopUp(const CRect2D& box)
{
    return {std::min(box.left, box.right), std::max(box.left, box.right), std::max(box.top, box.bottom),
        std::min(box.top, box.bottom)};
}

void Unite(CRect2D& into, const CRect2D& box, bool& any)
{
    // The first box is taken as it is. Uniting it with the initial value of `into` would pull that
    // value's corners into the result. Later boxes must have top as the larger y, or the
    // comparisons below would shrink the union.
    if (!any) {
        into = box;
        any = true;
        return;
    }
    into.left = std::min(into.left, box.left);
    into.right = std::max(into.right, box.right);
    into.top = std::max(into.top, box.top);
    into.bottom = std::min(into.bottom, box.bottom);
}

void TurnLetter(CLetter& letter, double angle)
{
    CAffineTransformation turn;
    turn.Rotate(angle);
    letter.Transform(turn, 0);
}

/// Maps points of the envelope's rectangle into its band.
class CEnvelopeBend : public CGeneralTransformation {
public:
    explicit CEnvelopeBend(const CTransformation& band) : m_band(band) { }
    void TransformPoint(CPoint2D& point) const override { m_band.TransformPointEx(point, nullptr, nullptr); }

private:
    // Held by reference: the band must outlive this object, as the local one in BendLetters does.
    const CTransformation& m_band;
};

} // namespace

void COldLettering::MakeRecords(int position, const std::u16string& text)
{
    // A position outside the list is clamped, so -1 inserts at the front and a too large one
    // appends. The offset `at + i` keeps the text in order: inserting "BC" at 1 into the records
    // of "AD" gives A, B, C, D. A character outside the basic plane takes two records, one for
    // each surrogate.
    const auto at = static_cast<std::size_t>(std::clamp<int>(position, 0, static_cast<int>(m_records.size())));
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto record = std::make_unique<CLtr>(text[i]);
        record->m_height = m_letterParam.m_dHeight;
        record->m_widthFactor = m_letterParam.m_dWidthPercent / kPercent;
        m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(at + i), std::move(record));
    }
}

void COldLettering::Rebuild(std::uint32_t schema, double angle)
{
    m_height = m_letterParam.m_dHeight;
    double designHeight = 0;
    if (m_pSource && !m_letterParam.m_bAlphabetKind1)
        designHeight = CurrentLetterSource().CapitalHeight(m_pSource->Params().LetterParams.Alphabet);
    // An alphabet that does not open keeps the letters at their size.
    m_verticalScale = designHeight > 0 ? m_height / designHeight : 1.0;
    // With a height of 20, a design height of 40 and a width of 80 percent, the vertical scale is
    // 0.5 and the horizontal one 0.4. This must be computed before ConvertLetters, which sets the
    // vertical scale to 1.
    m_horizontalScale = m_verticalScale * m_letterParam.m_dWidthPercent / kPercent;

    // The steps from here depend on their order. The old links are dropped before new letters bind
    // to the records, and sorting comes before copying, so that index i names the same character
    // in the placed and the unbent list, as BendLetters expects.
    ClearLetters();
    ConvertLetters(schema <= kLastSplittingSchema, angle);
    OrderLetters();
    for (const auto& letter : m_letters) {
        m_unbentLetters.push_back(CopyLetter(*letter));
        if (CLtr* record = letter->GetRecord())
            record->m_pUnbent = m_unbentLetters.back().get();
    }
    MakeEnvelope();
    m_arcFlag = m_letterParam.m_nBaselineKind == kOldArcBaseline ? 1 : 0;
}

void COldLettering::ConvertLetters(bool splitColumns, double angle)
{
    // From here on the lift of letters on an arc and the scaled point box work at scale 1; the
    // horizontal scale keeps the value that Rebuild gave it.
    m_verticalScale = 1.0;
    m_lineIndex = 0;
    m_monogramPosition = 0;
    if (!m_pSource)
        return;
    bool rightToLeft = (m_letterParam.m_nStitchOrder & kRightToLeft) != 0;
    int colorChanges = 0;
    bool pendingTrim = false;
    bool lineBreakAfterLast = false;
    std::size_t index = 0;
    std::vector<CLetter*> letters;
    m_pSource->GetLetters(letters);
    // The index follows the characters of the text, not the letters made: spaces, kern marks,
    // trims and colour changes each take one place. In "A", line break, "B" the indices are 0 for
    // A and 3 for B, since the break is one letter in the source but two records. In monogram mode
    // a line feed takes one place and starts no new line.
    for (CLetter* letter : letters) {
        switch (letter->GetChar()) {
        case LetterControl::LineFeed:
            if (!m_letterParam.m_bMonogramMode) {
                ++m_lineIndex;
                if (m_letterParam.m_nStitchOrder & kAlternateLines)
                    rightToLeft = !rightToLeft;
                // The text holds a line break as a carriage return and a line feed.
                ++index;
                lineBreakAfterLast = true;
            }
            break;
        case LetterControl::Space:
        case LetterControl::KernLeft:
        case LetterControl::KernRight:
            break;
        case LetterControl::ColorChange:
            ++colorChanges;
            break;
        case LetterControl::Trim:
            pendingTrim = true;
            break;
        default:
            if (ConvertLetter(*letter, splitColumns, angle, index, colorChanges, pendingTrim, rightToLeft))
                lineBreakAfterLast = false;
            break;
        }
        ++index;
    }
    // Colour changes left over after the last letter have no following letter to go to. They go to
    // its end, or to its start when the line is sewn from right to left, where the text's end is
    // sewn first. A line break after that letter puts them at the end again. With no letters made
    // they are dropped.
    if (!m_letters.empty())
        AddColorChanges(colorChanges, m_letters.back().get(), !(rightToLeft && !lineBreakAfterLast));
}

bool COldLettering::ConvertLetter(CLetter& letter, bool splitColumns, double angle, std::size_t recordIndex,
    int& colorChanges, bool& pendingTrim, bool rightToLeft)
{
    // The source's own letter is turned, not a copy, so the box, the objects and the placement
    // read below all see it in the turned position.
    if (angle != 0)
        TurnLetter(letter, angle);
    // The destructor turns the letter back on every way out, including the early returns and the
    // exception, so the source lettering is not left turned.
    struct TurnBack {
        CLetter& letter;
        double angle;
        ~TurnBack()
        {
            if (angle != 0)
                TurnLetter(letter, -angle);
        }
    } turnBack{letter, angle};

    CRect2D box;
    if (!letter.GetBoundingRect(box, 0))
        box = CRect2D();
    InflateEmptyRect(box, kBoxInflation);

    auto older = std::make_unique<COldLetter>();
    older->Objects() = CopyLetterObjects(letter, splitColumns);
    // This test precedes the monogram count, so a letter without objects does not use up one of
    // the three monogram places. A return of false leaves pending colour changes and trims waiting
    // for the next letter.
    if (older->Objects().empty())
        return false;
    if (m_letterParam.m_bMonogramMode && ++m_monogramPosition > 3)
        return false;

    // The index is checked before the record is touched; it fails when MakeRecords was not given
    // the same text as the source letters.
    if (recordIndex >= m_records.size())
        throw std::invalid_argument("older lettering: a letter has no character record");
    CLtr& record = *m_records[recordIndex];
    PlaceRecord(record, letter, box);
    BindRecord(*older, record);

    COldLetter* added = older.get();
    m_letters.push_back(std::move(older));
    AddColorChanges(colorChanges, added, rightToLeft);
    // The trim goes outside the colour changes just added. From left to right the list becomes
    // trim, colour changes, letter; from right to left it becomes letter, colour changes, trim.
    if (pendingTrim) {
        auto& objects = added->Objects();
        auto trim = std::make_unique<CTrim>();
        if (rightToLeft)
            objects.push_back(std::move(trim));
        else
            objects.insert(objects.begin(), std::move(trim));
        pendingTrim = false;
    }
    return true;
}

void COldLettering::PlaceRecord(CLtr& record, const CLetter& letter, const CRect2D& box) const
{
    const CRect2D upright = TopUp(box);
    const double width = upright.right - upright.left;
    const double height = upright.top - upright.bottom;
    const CPoint2D reference = letter.GetReferencePoint();
    // The record's box has the letter's size but is centred on its reference point, and here top
    // is the smaller y, unlike in the letter's own box. A reference y of 50 with a height of 20
    // gives top 40 and bottom 60.
    record.m_boxLeft = reference.x - width / 2;
    record.m_boxRight = reference.x + width / 2;
    record.m_boxTop = reference.y - height / 2;
    record.m_boxBottom = reference.y + height / 2;
    record.m_height = height;
    record.m_width = width;
    record.m_advanceY = 0;
    record.m_angle = letter.GetPlacement().GetRotation();

    // The letters stand on the baseline; on an arc the record turns to the arc's radius.
    CPoint2D position = letter.GetBasePoint();
    // On an arc the angle is shifted by a quarter turn, the sign depending on the direction.
    // Counter-clockwise letters are also moved along the new angle by their height: rotation 0
    // gives an angle of minus a quarter turn, so a height of 20 at scale 1 lowers y by 20.
    if (m_letterParam.m_nBaselineKind == kOldArcBaseline) {
        record.m_angle += m_letterParam.m_bClockwise ? std::numbers::pi / 2 : -std::numbers::pi / 2;
        if (!m_letterParam.m_bClockwise) {
            const double lift = height / m_verticalScale;
            position = position + CPoint2D(lift * std::cos(record.m_angle), lift * std::sin(record.m_angle));
        }
    }
    record.m_positionX = position.x;
    record.m_positionY = position.y;

    const double widthFactor = m_letterParam.m_dWidthPercent / kPercent;
    // The advance is stored without the width factor: a width of 45 plus a spacing of 5 at 80
    // percent gives 50 / 0.8 = 62.5. A factor of zero leaves the sum undivided.
    const double advance = letter.GetWidth() + m_letterParam.m_dHorizontalSpacing;
    record.m_advanceX = widthFactor != 0 ? advance / widthFactor : advance;
}

void COldLettering::BindRecord(COldLetter& letter, CLtr& record)
{
    // When the letter already shows another record, only box, advance and size are taken from it;
    // character, angle, position and factors of the target stay. Both directions of the link are
    // then set together.
    if (const CLtr* own = letter.GetRecord(); own && own != &record) {
        record.m_boxLeft = own->m_boxLeft;
        record.m_boxBottom = own->m_boxBottom;
        record.m_boxRight = own->m_boxRight;
        record.m_boxTop = own->m_boxTop;
        record.m_advanceX = own->m_advanceX;
        record.m_advanceY = own->m_advanceY;
        record.m_width = own->m_width;
        record.m_height = own->m_height;
    }
    record.m_pPlaced = &letter;
    letter.SetRecord(&record);
}

// The count is taken by reference and is zero on every return, so the same changes are not added
// to a second letter. Without a letter they are discarded.
void COldLettering::AddColorChanges(int& count, COldLetter* letter, bool atEnd)
{
    if (!letter || count <= 0) {
        count = 0;
        return;
    }
    auto& objects = letter->Objects();
    for (; count > 0; --count) {
        if (atEnd)
            objects.push_back(std::make_unique<CColorChange>());
        else
            objects.insert(objects.begin(), std::make_unique<CColorChange>());
    }
}

std::u16string COldLettering::StripControlCharacters() const
{
    std::u16string stripped;
    for (char16_t c : Utf8ToUtf16Replacing(m_text))
        if (c != LetterControl::ColorChange && c != LetterControl::Trim && c != LetterControl::Space
            && c != LetterControl::KernLeft && c != LetterControl::KernRight)
            stripped.push_back(c);
    return stripped;
}

void COldLettering::ToggleDirection()
{
    int& flags = m_letterParam.m_nStitchOrder;
    // The flags flip only if exactly one direction bit is set: 0x09 becomes 0x0A. With both or
    // neither set, the order stays as it is.
    const int direction = flags & (kLeftToRight | kRightToLeft);
    if (direction == kLeftToRight || direction == kRightToLeft)
        flags ^= kLeftToRight | kRightToLeft;
}

void COldLettering::OrderLetters()
{
    const int flags = m_letterParam.m_nStitchOrder;
    // Left to right with lines from the top is the order in which the letters were made, so
    // nothing has to move.
    if ((flags & kLeftToRight) && (flags & kLinesTopDown))
        return;
    if (!(flags & (kLeftToRight | kRightToLeft | kFromCentre)))
        return;
    // ToggleDirection changes the flags in the parameters after each line when lines alternate.
    // The stored value is saved here and restored on both ways out, so the sorting does not alter
    // the lettering's parameters.
    const int savedFlags = m_letterParam.m_nStitchOrder;
    try {
        // The text's lines, each with the number of letters it holds.
        std::vector<std::size_t> lineSizes{0};
        for (char16_t c : StripControlCharacters()) {
            if (c == LetterControl::LineFeed)
                lineSizes.push_back(0);
            else if (c != LetterControl::CarriageReturn)
                ++lineSizes.back();
        }
        const bool byLines = flags & (kLinesTopDown | kLinesBottomUp | kAlternateLines);
        if (!byLines)
            lineSizes = {m_letters.size()};
        // Lines hand out the letters in text order; a line cannot take more letters than were made.
        std::vector<std::pair<std::size_t, std::size_t>> lines;
        std::size_t first = 0;
        // Lines become half-open index ranges. With sizes 2 and 2 but five letters, the ranges are
        // 0 to 2 and 2 to 4, and the last is then stretched to 5 so that no letter is left out.
        // With fewer letters than the text promises, the later ranges are cut short or empty.
        for (std::size_t size : lineSizes) {
            const std::size_t end = std::min(m_letters.size(), first + size);
            lines.emplace_back(first, end);
            first = end;
        }
        if (first < m_letters.size())
            lines.back().second = m_letters.size();
        if ((flags & kLinesBottomUp) && !(flags & (kLinesTopDown | kAlternateLines)))
            std::reverse(lines.begin(), lines.end());

        LetterList ordered;
        for (const auto& [begin, end] : lines) {
            const int direction = m_letterParam.m_nStitchOrder;
            if (begin < end) {
                if (direction & kRightToLeft) {
                    for (std::size_t i = end; i-- > begin;)
                        ordered.push_back(std::move(m_letters.at(i)));
                } else if (direction & kLeftToRight) {
                    for (std::size_t i = begin; i < end; ++i)
                        ordered.push_back(std::move(m_letters.at(i)));
                } else {
                    // From the centre, the middle letter and those to its right come first, then
                    // the left part outwards. Five letters give the order 2, 3, 4, 1, 0 and four
                    // give 2, 3, 1, 0, as an even line rounds its middle up.
                    const std::size_t last = end - 1;
                    const auto middle = static_cast<std::size_t>(
                        std::ceil(static_cast<double>(last - begin) / 2.0 + static_cast<double>(begin)));
                    for (std::size_t i = middle; i <= last; ++i)
                        ordered.push_back(std::move(m_letters.at(i)));
                    for (std::size_t i = middle; i-- > begin;)
                        ordered.push_back(std::move(m_letters.at(i)));
                }
            }
            if (flags & kAlternateLines)
                ToggleDirection();
        }
        m_letterParam.m_nStitchOrder = savedFlags;
        // Only the owning pointers change places; the letters stay at their addresses, so the
        // records' links to them remain valid.
        m_letters = std::move(ordered);
    } catch (const std::exception&) {
        // The letters keep the order they were made in.
        m_letterParam.m_nStitchOrder = savedFlags;
    }
}

void COldLettering::ClearLetters()
{
    // The records outlive the letters, so their links are cleared before the letters are
    // destroyed.
    for (const auto& record : m_records) {
        record->m_pPlaced = nullptr;
        record->m_pUnbent = nullptr;
    }
    m_letters.clear();
    m_unbentLetters.clear();
}

std::unique_ptr<COldLetter> COldLettering::CopyLetter(const COldLetter& letter) const
{
    // The copy is made by storing the letter in memory and reading it back, so it carries just
    // what the record layout holds. The cast drops const because one routine serves both
    // directions. The inner block ends the storing archive before the file's bytes are detached.
    CMemFile file;
    {
        CArchive store(&file, CArchive::store);
        const_cast<COldLetter&>(letter).SerializeRecord(store, COldLetter::CurrentSchema);
        store.Flush();
    }
    CMemFile readBack(file.Detach());
    CArchive load(&readBack, CArchive::load);
    auto copy = std::make_unique<COldLetter>();
    copy->SerializeRecord(load, COldLetter::CurrentSchema);
    // The copy shares the letter's character record; the one read back goes with the archive.
    copy->SetRecord(letter.GetRecord());
    return copy;
}

bool COldLettering::GetUnbentBox(CRect2D& box) const
{
    bool any = false;
    for (const auto& letter : m_unbentLetters) {
        CRect2D part;
        if (letter->GetBoundingRect(part))
            Unite(box, part, any);
    }
    return any;
}

CRect2D COldLettering::GetScaledPointBox() const
{
    bool any = false;
    CRect2D box;
    for (const auto& letter : m_unbentLetters)
        for (const auto& object : letter->Objects()) {
            // Connectors and machine functions would widen the box beyond the digitised shape.
            // Each remaining point is united as a box of zero size.
            const int type = object->ObjectType();
            if (type == ObjectTypeCode::kConnector || IsMachineFunctionType(type))
                continue;
            for (const DigitizePointList* points :
                {&object->MainPoints(), &object->Rail1Points(), &object->Rail2Points()})
                for (const DigitizePoint* point : *points) {
                    const CPoint2D p = point->GetPoint();
                    Unite(box, CRect2D(p.x, p.x, p.y, p.y), any);
                }
        }
    // Truncation is toward zero: with origin 10 and scale 0.5 the value 25 gives 17.5 and so 17,
    // while a result of -17.5 would give -17.
    const auto scaled
        = [this](double value, double origin) { return std::trunc(origin + (value - origin) * m_verticalScale); };
    return {scaled(box.left, m_start.x), scaled(box.right, m_start.x), scaled(box.top, m_start.y),
        scaled(box.bottom, m_start.y)};
}

void COldLettering::MakeEnvelope()
{
    CRect2D unbent;
    if (!GetUnbentBox(unbent))
        return;
    auto envelope = std::make_unique<CTransGuide>();
    envelope->InitFromRect(GetScaledPointBox());
    // The band takes the unbent letters' box onto the rails round their points.
    envelope->m_rcSource = CRect2D(unbent.left, unbent.right, unbent.bottom, unbent.top);
    envelope->m_Transformation.m_rect = envelope->m_rcSource;
    envelope->m_Transformation.Prepare();
    envelope->SnapshotRails();
    m_envelope = std::move(envelope);
    m_envelopeBox[0] = 0;
    m_envelopeBox[1] = static_cast<std::int32_t>(std::trunc(m_envelope->GetMeanHeight()));
    m_envelopeBox[2] = static_cast<std::int32_t>(std::trunc(m_envelope->GetMeanLength()));
    m_envelopeBox[3] = 0;

    // The start point moves only now, because GetScaledPointBox above used the previous one as its
    // origin, and the mapping needs m_envelope in place.
    PlaceStartPoint();
}

void COldLettering::TakeEnvelope(
    const std::vector<CPoint2D>& firstRail, const std::vector<CPoint2D>& secondRail, const CRect2D& source)
{
    if (!m_envelope || firstRail.size() < 2 || secondRail.size() < 2)
        return;
    m_envelope->InitFromRails(firstRail, secondRail, source);
    m_envelope->SnapshotRails();
    m_envelopeBox[1] = static_cast<std::int32_t>(std::trunc(m_envelope->GetMeanHeight()));
    m_envelopeBox[2] = static_cast<std::int32_t>(std::trunc(m_envelope->GetMeanLength()));
    // The bending starts from the unbent letters each time, so taking a second envelope replaces
    // the first bend and does not add to it.
    BendLetters();
    PlaceStartPoint();
}

void COldLettering::PlaceStartPoint()
{
    // The lettering stands where its letters are: its start point is their middle, mapped into the envelope.
    CRect2D unbent;
    if (!m_envelope || !GetUnbentBox(unbent))
        return;
    CPoint2D centre(std::trunc((unbent.left + unbent.right) / 2.0), std::trunc((unbent.top + unbent.bottom) / 2.0));
    EnvelopeBand().TransformPointEx(centre, nullptr, nullptr);
    m_start = centre;
}

void COldLettering::ApplyLetteringToLetters()
{
    // Both lists take the parameters; otherwise the next BendLetters would bring back objects with
    // the old ones.
    for (LetterList* letters : {&m_letters, &m_unbentLetters})
        for (const auto& letter : *letters) {
            letter->ApplyLettering(m_stitchParam);
            letter->RecalcWireframe();
        }
}

void COldLettering::Rotate(double angle)
{
    if (!m_envelope)
        return;
    // The letters were turned upright about the origin; the envelope turns them back about it.
    const CPoint2D origin(0, 0);
    m_envelope->Rotate(angle, &origin);
    m_envelope->SnapshotRails();
    // Only the envelope is turned. The letters follow by being bent through it again, and the
    // unbent set stays upright.
    BendLetters();
    PlaceStartPoint();
}

CTransformation COldLettering::EnvelopeBand() const
{
    // Works on a copy whose rails are refilled from the envelope's current outline points, leaving
    // the envelope itself unchanged. Prepare comes last because it must see the new rectangle and
    // rails.
    CTransformation band = m_envelope->m_Transformation;
    band.m_rect = m_envelope->m_rcSource;
    band.m_first.points.clear();
    band.m_second.points.clear();
    for (const DigitizePt& p : m_envelope->OutlinePoints(1))
        band.m_first.points.push_back({p.GetPoint().x, p.GetPoint().y, 0.0});
    for (const DigitizePt& p : m_envelope->OutlinePoints(2))
        band.m_second.points.push_back({p.GetPoint().x, p.GetPoint().y, 0.0});
    band.Prepare();
    return band;
}

bool COldLettering::EnvelopeBends() const
{
    if (!m_envelope)
        return false;
    const CRect2D& source = m_envelope->m_rcSource;
    if (source.Width() == 0 || source.top == source.bottom)
        return false;
    const CTransformation band = EnvelopeBand();
    const auto mapped = [&band, &source](double u, double v) {
        CPoint2D p(source.left + u * (source.right - source.left), source.top + v * (source.bottom - source.top));
        band.TransformPointEx(p, nullptr, nullptr);
        return p;
    };
    // An affine band is known by three corners; every point of a grid over the rectangle must then follow.
    const CPoint2D origin = mapped(0, 0);
    const CPoint2D along = mapped(1, 0) - origin;
    const CPoint2D across = mapped(0, 1) - origin;
    for (int i = 0; i <= kBendSamples; ++i)
        for (int j = 0; j <= kBendSamples; ++j) {
            const double u = static_cast<double>(i) / kBendSamples;
            const double v = static_cast<double>(j) / kBendSamples;
            const CPoint2D off = mapped(u, v) - (origin + along * u + across * v);
            if (std::hypot(off.x, off.y) > kBendTolerance)
                return true;
        }
    return false;
}

void COldLettering::BendLetters()
{
    const CTransformation band = EnvelopeBand();
    const CEnvelopeBend bend(band);
    for (std::size_t i = 0; i < m_letters.size() && i < m_unbentLetters.size(); ++i) {
        std::unique_ptr<COldLetter> bent = CopyLetter(*m_unbentLetters[i]);
        // Machine functions are not mapped through the band. The other objects are bent first, and
        // the wireframe is computed from their new shape.
        for (const auto& object : bent->Objects())
            if (!IsMachineFunctionType(object->ObjectType()))
                object->Transform(bend, 0);
        bent->RecalcWireframe();
        // Only the objects are replaced. The placed letter itself stays, so its record's pointer
        // to it and its own link to the record remain valid.
        m_letters[i]->Objects() = std::move(bent->Objects());
    }
}

} // namespace corvantia
