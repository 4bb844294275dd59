#include "generator/params/AdvColWidthParams.h"
#include "generator/recognizer/RecognizerMath.h"
#include "generator/recognizer/StitchSegment.h"
#include "generator/recognizer/StitchStructure.h"

#include "stitches/wireframe/OutputNode.h"

#include <cmath>

namespace corvantia {

namespace {

constexpr double kUnchanged = 0.01;
constexpr int kMovesNothing = -1;

struct WidthStep {
    double percentX;
    double percentY;
    double offsetX;
    double offsetY;
};

bool TableInUse(const CAdvColWidthParams* table)
{
    return table && table->m_nPreset > 0;
}

/// The width-change values that the table gives a stitch of width `width`, interpolated between its rows.
WidthStep LookUp(const CAdvColWidthParams& table, double width)
{
    if (width <= table.m_dAdvValue)
        return {1.0, 1.0, 0.0, 0.0};
    const auto& rows = table.m_widthTable;
    std::size_t i = 0;
    while (i < rows.size() && !(rows[i].width > width))
        ++i;
    if (i == rows.size())
        i = rows.size() - 1;
    const auto& row = rows[i];
    if (i == 0) {
        const double share = row.width != 0.0 ? width / row.width : 0.0;
        return {row.percentX / 100.0, row.percentY / 100.0, row.amountX * share, row.amountY * share};
    }
    const auto& below = rows[i - 1];
    if (width >= row.width || std::fabs(row.width - below.width) < kUnchanged)
        return {row.percentX / 100.0, row.percentY / 100.0, row.amountX, row.amountY};
    const double t = (width - below.width) / (row.width - below.width);
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return {mix(below.percentX, row.percentX) / 100.0, mix(below.percentY, row.percentY) / 100.0,
        mix(below.amountX, row.amountX), mix(below.amountY, row.amountY)};
}

} // namespace

OIOutputStruct* CStitchStructure::EmitWidthChanged(OIOutputStruct* tail, const RecognizerValues& values)
{
    if (kind == StructureKind::kSatinColumn) {
        const bool changes = std::fabs(values.percentX - 1.0) > kUnchanged
            || std::fabs(values.percentY - 1.0) > kUnchanged || std::fabs(values.offsetX) > kUnchanged
            || std::fabs(values.offsetY) > kUnchanged || std::fabs(values.minimumWidth) > kUnchanged
            || TableInUse(values.table);
        if (changes)
            return ChangeColumnWidth(tail, values);
    }
    if (kind == StructureKind::kFill && (values.pullFactor != 1.0 || values.pullOffset != 0.0))
        return ChangeFillWidth(tail, values.pullFactor, values.pullOffset);
    for (const CStitchSegment* segment : segments)
        for (const auto& p : segment->points)
            tail = AppendOutputNode(tail, p.x, p.y, kMovesNothing);
    return tail;
}

// Both ends of every stitch move outwards along the stitch by the same amounts, so the column widens about its
// centre line; a minimum width then pulls too narrow stitches apart.
OIOutputStruct* CStitchStructure::ChangeColumnWidth(OIOutputStruct* tail, const RecognizerValues& values)
{
    RecognizedPoints sideA;
    RecognizedPoints sideB;
    ExtractColumnSides(sideA, sideB, false);
    for (std::size_t k = 0; k < sideA.size(); ++k) {
        CPoint2D a = sideA[k].Position();
        CPoint2D b = sideB[k].Position();
        const CPoint2D w = b - a;
        const double width = a.Distance(b);
        if (width > 0.0) {
            const WidthStep step = TableInUse(values.table)
                ? LookUp(*values.table, width)
                : WidthStep{values.percentX, values.percentY, values.offsetX, values.offsetY};
            const double angle = std::atan2(w.y, w.x);
            const CPoint2D move{std::cos(angle) * (width * (step.percentX - 1.0) / 2.0 + step.offsetX),
                std::sin(angle) * (width * (step.percentY - 1.0) / 2.0 + step.offsetY)};
            b = b + move;
            a = a - move;
            const double widened = a.Distance(b);
            if (values.minimumWidth != 0.0 && widened > 0.0 && widened < values.minimumWidth) {
                const CPoint2D apart = UnitVector(b - a).Scale((values.minimumWidth - widened) / 2.0);
                b = b + apart;
                a = a - apart;
            }
        }
        tail = AppendOutputNode(tail, a.x, a.y, sideA[k].sourceIndex);
        tail = AppendOutputNode(tail, b.x, b.y, sideB[k].sourceIndex);
    }
    return tail;
}

// Each row stretches about its middle: the pull offset moves both ends outwards by that amount, the pull
// percentage changes the row by half its difference from 100 %.
OIOutputStruct* CStitchStructure::ChangeFillWidth(OIOutputStruct* tail, double pullFactor, double pullOffset)
{
    const double keptLength = stitchLength;
    const double keptSpacing = spacing;
    const double keptDeviation = rowDeviation;
    RecognizedPoints left;
    RecognizedPoints right;
    RecognizedPoints boundary;
    double length = keptLength;
    double rowSpacing = keptSpacing;
    double deviation = keptDeviation;
    AnalyseFillRows(left, right, boundary, length, rowSpacing, deviation, 0);
    stitchLength = keptLength;
    spacing = keptSpacing;
    rowDeviation = keptDeviation;

    auto stretchRow = [&](const CFillRow& row) {
        const CPoint2D p = row.points.front().Position();
        const CPoint2D q = row.points.back().Position();
        const CPoint2D m = (p + q).Scale(0.5);
        const double half = p.Distance(q) / 2.0;
        for (const auto& point : row.points) {
            CPoint2D v = point.Position() - m;
            if (pullOffset != 0.0 && half > 0.0)
                v = v.Scale(1.0 + pullOffset / half);
            if (pullFactor != 1.0)
                v = v.Scale((pullFactor - 1.0) / 2.0 + 1.0);
            const CPoint2D moved = m + v;
            tail = AppendOutputNode(tail, moved.x, moved.y, point.sourceIndex);
        }
    };
    if (rowsAscending) {
        for (const CFillRow& row : rows)
            stretchRow(row);
    } else {
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            stretchRow(*it);
    }
    return tail;
}

} // namespace corvantia
