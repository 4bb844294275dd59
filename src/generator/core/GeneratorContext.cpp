/*
 * Answers the generators' questions about the record being stitched. Row order, stitch length and
 * minimum stitch length come from the override while one is set, so a sub-generator sees its own
 * area's values; entry point, exit point and column end mode come from the record either way. Two
 * free functions turn an underlay type into a layer mode and a column width into a spacing.
 */
#include "generator/core/GeneratorContext.h"

#include "generator/params/FillOutlineParams.h"
#include "generator/params/ObjectTypeCodes.h"
#include "generator/params/StitchParam.h"
#include "geometry/points/Point2D.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

std::array<std::uint8_t, 8> CGeneratorContext::GetRowOrder() const
{
    return m_override ? m_override->m_partitionSequence : m_record->m_partitionSequence;
}

double CGeneratorContext::StitchLength() const
{
    return m_override ? m_override->m_dStitchLength : m_record->m_dStitchLength;
}

double CGeneratorContext::MinStitchLength() const
{
    return m_override ? m_override->m_dMinLineStitchLength : m_record->m_dMinLineStitchLength;
}

bool CGeneratorContext::HasEntryPoint() const
{
    return m_record->m_pEntryPoint != nullptr;
}

bool CGeneratorContext::HasExitPoint() const
{
    return m_record->m_pExitPoint != nullptr;
}

CPoint2D CGeneratorContext::GetEntryPoint() const
{
    return m_record->m_pEntryPoint ? *m_record->m_pEntryPoint : CPoint2D{};
}

CPoint2D CGeneratorContext::GetExitPoint() const
{
    return m_record->m_pExitPoint ? *m_record->m_pExitPoint : CPoint2D{};
}

// Modes 1 and 2, like modes 3 and 4, differ in direction alone. Mode 5 and unknown modes leave
// `forward` as the caller set it.
void CGeneratorContext::GetColumnEndFlags(ColumnEndFlags& flags) const
{
    switch (m_record->m_nColumnEndMode) {
    case 1:
        flags.centreRunOnly = 1;
        flags.forward = 1;
        break;
    case 2:
        flags.centreRunOnly = 1;
        flags.forward = 0;
        break;
    case 3:
        flags.returnRunOnly = 1;
        flags.forward = 1;
        break;
    case 4:
        flags.returnRunOnly = 1;
        flags.forward = 0;
        break;
    case 5:
        flags.stopAfterFirstPass = 1;
        break;
    default:
        break;
    }
}

int UnderlayMode(int underlayType)
{
    switch (underlayType) {
    case UnderlayType::kZigzag:
        return 1;
    case UnderlayType::kCentreWalk:
        return 3;
    case UnderlayType::kEdgeWalk:
        return 2;
    case UnderlayType::kDoubleZigzag:
        return 4;
    default:
        return 0;
    }
}

double SpacingForWidth(const CStitchParam& record, double width)
{
    constexpr double kNarrowest = 10.0;
    constexpr double kWidest = 100.0;
    // std::clamp would pass a NaN on, and converting that to int is undefined, so a NaN width
    // counts as the narrowest.
    const double clamped = std::isnan(width) ? kNarrowest : std::clamp(width, kNarrowest, kWidest);
    const double b = 0.1 * clamped;
    // Width 37 gives b = 3.7 and i = 3, so the result lies 0.7 of the way from table[2] to
    // table[3]. Width 100 gives i = 10 and reads table[10] with weight 0, so the table needs
    // eleven entries.
    const int i = std::max(1, static_cast<int>(std::floor(b)));
    const auto& table = record.m_autoDensityTable;
    const double lower = table[static_cast<std::size_t>(i - 1)];
    const double upper = table[static_cast<std::size_t>(i)];
    return lower + (upper - lower) * (b - i);
}

} // namespace corvantia
