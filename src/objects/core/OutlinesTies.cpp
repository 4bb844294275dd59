#include "objects/core/ColumnEnds.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/SewingSequence.h"

#include <climits>
#include <cmath>
#include <stdexcept>

namespace corvantia {

namespace {

/// Styles above the built-in ones sew the custom stitches that the tie record carries.
bool IsCustomStyle(int style)
{
    return style > kLastBuiltInTieStyle;
}

TieSettings SettingsOf(const CTieParams& params)
{
    return {params.Style, params.Width, params.NumStitches};
}

IntPoint WholePoint(const CExpandedPoint& stitch)
{
    return stitch.GetPoint();
}

/// A plain stitch closer than this to the second-to-last stitch after the last sequin drop is sewn again
/// as the stitch the tie-off leaves from.
constexpr double kSequinEndReach = 15.0;

/// When the run ends shortly after its last sequin drop, repeats the stitch that follows the drop as a
/// plain stitch at the end, so that the tie-off can leave along it. True when a stitch was appended.
bool SequinEndStep(StitchArray& stitches)
{
    if (stitches.size() < 2)
        return false;
    const std::size_t secondToLast = stitches.size() - 2;
    for (std::size_t i = secondToLast + 1; i-- > 0;) {
        if (stitches[i].GetFunctionCode() != ExpandedFunction::Sequin)
            continue;
        const CPoint2D following = stitches[i + 1].GetPoint2D();
        const CPoint2D reference = stitches[secondToLast].GetPoint2D();
        if (std::hypot(following.x - reference.x, following.y - reference.y) >= kSequinEndReach)
            return false;
        stitches.push_back(CExpandedPoint(0, following, 0));
        return true;
    }
    return false;
}

/// The built-in tie style a tie-off after a sequin end is sewn with, and how the end is sewn: the last
/// stitch of the run is taken off, and for the copying style moved over into the tie-off.
TieSequinForm PrepareSequinTieOff(StitchArray& stitches, TieSettings& settings, StitchArray& target)
{
    TieSequinForm form = TieSequinForm::None;
    if (settings.style == 1) {
        target.push_back(stitches.back());
        settings.style = 0;
        form = TieSequinForm::ShortenedEnd;
    } else if (settings.style == 0) {
        form = TieSequinForm::TurnedEnd;
    }
    stitches.pop_back();
    return form;
}

CPoint2D WholePoint2D(const CExpandedPoint& stitch)
{
    const IntPoint p = stitch.GetPoint();
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

/// The end stitch of the run and the nearest stitch along it at another place, which the tie points toward;
/// false when every stitch lies on the end stitch.
bool EndAndNeighbour(const StitchArray& stitches, bool atStart, CPoint2D& end, CPoint2D& neighbour)
{
    end = WholePoint2D(atStart ? stitches.front() : stitches.back());
    for (std::size_t k = 1; k < stitches.size(); ++k) {
        neighbour = WholePoint2D(atStart ? stitches[k] : stitches[stitches.size() - 1 - k]);
        if (neighbour.x != end.x || neighbour.y != end.y)
            return true;
    }
    return false;
}

/// Places the tie record's own stitches at this end: along the centre line where the object gives one, otherwise
/// at the end stitch toward its neighbour. A record without two custom stitches builds no tie.
void PlaceCustomTie(const CTieParams& params, bool atStart, const TieEndGeometry* geometry, const StitchArray& stitches,
    StitchArray& target)
{
    if (params.m_customStitches.size() < 2)
        return;
    if (geometry) {
        params.PlaceCustomTie(geometry->centre, geometry->direction, target, atStart);
        return;
    }
    CPoint2D end;
    CPoint2D neighbour;
    if (EndAndNeighbour(stitches, atStart, end, neighbour))
        params.PlaceCustomTieAtStitch(end, neighbour, target, atStart);
}

} // namespace

bool COutlines::CalcCurveSegment(bool atStart, TieEndGeometry& geometry)
{
    ColumnSegment segment;
    if (!FindColumnSegment(m_stitches, atStart, false, segment))
        return false;
    geometry.path = std::move(segment.centres);
    geometry.centre = segment.point;
    geometry.direction = segment.running;
    geometry.railDistance[0] = segment.halfWidth1;
    geometry.railDistance[1] = segment.halfWidth2;
    return true;
}

void COutlines::GenerateTie(int atStart)
{
    StitchArray& target = atStart ? m_tieInStitches : m_tieOffStitches;
    const CTieParams& params = atStart ? m_tieIn : m_tieOff;
    const bool sequinEnd = !atStart && IsDecorativeMode1() && m_stitches.size() > 2 && SequinEndStep(m_stitches);
    target.clear();
    if (m_stitches.size() < 2 || !IsEditable())
        return;

    TieEndGeometry geometry;
    const bool automatic = CalcCurveSegment(atStart != 0, geometry);
    TieSettings settings = SettingsOf(params);
    const TieSequinForm sequin = sequinEnd ? PrepareSequinTieOff(m_stitches, settings, target) : TieSequinForm::None;
    if (params.m_customStitches.empty() && (settings.style < 0 || settings.style > kLastTieStyle))
        settings.style = 0;
    if (IsCustomStyle(settings.style)) {
        PlaceCustomTie(params, atStart != 0, automatic ? &geometry : nullptr, m_stitches, target);
        return;
    }
    if (atStart)
        BuildBuiltInTieIn(m_stitches, settings, automatic ? &geometry : nullptr, target);
    else
        BuildBuiltInTieOff(m_stitches, settings, automatic ? &geometry : nullptr, sequin, target);
}

IntPoint COutlines::GetFirstStitchPoint() const
{
    return m_stitches.empty() ? IntPoint{} : WholePoint(m_stitches.front());
}

IntPoint COutlines::GetLastStitchPoint() const
{
    return m_stitches.empty() ? IntPoint{} : WholePoint(m_stitches.back());
}

IntPoint COutlines::GetFirstOutputPoint() const
{
    if (!m_tieInStitches.empty())
        return WholePoint(m_tieInStitches.front());
    if (m_stitches.empty())
        throw std::invalid_argument("an object without stitches has no first output point");
    return WholePoint(m_stitches.front());
}

IntPoint COutlines::GetLastOutputPoint() const
{
    if (!m_tieOffStitches.empty())
        return WholePoint(m_tieOffStitches.back());
    if (m_stitches.empty())
        return {INT_MAX, INT_MAX};
    return WholePoint(m_stitches.back());
}

CExpandedPoint* COutlines::GetStitchAndPart(int index, int* part)
{
    if (index < 0)
        return nullptr;
    std::size_t i = static_cast<std::size_t>(index);
    const auto pick = [part](StitchArray& array, int which) {
        if (part)
            *part = which;
        return &array;
    };
    if (!m_bShowTieInOff)
        return i < m_stitches.size() ? &(*pick(m_stitches, StitchPart::Stitches))[i] : nullptr;
    for (auto [array, which] : {std::pair{&m_tieInStitches, StitchPart::TieIn},
             std::pair{&m_stitches, StitchPart::Stitches}, std::pair{&m_tieOffStitches, StitchPart::TieOff}}) {
        if (i < array->size())
            return &(*pick(*array, which))[i];
        i -= array->size();
    }
    return nullptr;
}

int COutlines::IndexOfStitch(const CExpandedPoint* stitch, const StitchArray& array) const
{
    if (array.empty())
        return -1;
    if (stitch >= array.data() && stitch < array.data() + array.size())
        return static_cast<int>(stitch - array.data());
    return static_cast<int>(array.size());
}

void COutlines::WriteExpanded(CExpandedSave& saver, int withTies)
{
    if (IsVectorObject())
        return;
    CColorInfo colour = GetColorInfoCopy();
    if (ObjectType() == ObjectTypeCode::kBorerObject)
        colour.m_nColorIndex = -3;
    saver.AddColor(colour, 0);
    if (m_pConnector)
        saver.AddStitches(m_pConnector->m_stitches);
    if (withTies)
        saver.AddStitches(m_tieInStitches);
    // A sequin drop falls where the stitch after it lands.
    for (std::size_t i = 0; i + 1 < m_stitches.size(); ++i)
        if (m_stitches[i].GetFunctionCode() == ExpandedFunction::Sequin)
            m_stitches[i].SetPoint2D(m_stitches[i + 1].GetPoint2D());
    saver.AddStitches(m_stitches);
    if (withTies)
        saver.AddStitches(m_tieOffStitches);
}

} // namespace corvantia
