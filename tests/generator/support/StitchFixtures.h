#pragma once

#include "generator/params/ObjectTypeCodes.h"
#include "generator/params/StitchParam.h"
#include "geometry/points/Point2D.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/DigitizePoint.h"

#include <filesystem>
#include <string>
#include <vector>

namespace corvantia::test {

inline constexpr int kCornerPoint = 2;
inline constexpr int kCurvePoint = 3;

/// A record with its own arrays, as a design object holds them.
struct ObjectRecord {
    explicit ObjectRecord(int type) : param(type)
    {
        param.m_pStitches = &stitches;
        param.m_pOutlinePts1 = &points1;
        param.m_pOutlinePts2 = &points2;
    }
    ObjectRecord(const ObjectRecord&) = delete;

    void SetEntry(CPoint2D p)
    {
        entry = p;
        param.m_pEntryPoint = &entry;
    }
    void SetExit(CPoint2D p)
    {
        exit = p;
        param.m_pExitPoint = &exit;
    }

    CStitchParam param;
    std::vector<CExpandedPoint> stitches;
    std::vector<DigitizePt> points1;
    std::vector<DigitizePt> points2;
    CPoint2D entry;
    CPoint2D exit;
};

std::vector<DigitizePt> Points(const std::vector<CPoint2D>& positions, int type = kCornerPoint);
/// A smooth rail: corner points at both ends, curve points between.
std::vector<DigitizePt> SmoothRail(const std::vector<CPoint2D>& positions);

/// Positions of the needle penetrations (stitches and jumps alike).
std::vector<CPoint2D> Positions(const std::vector<CExpandedPoint>& stitches);
double LongestStitch(const std::vector<CExpandedPoint>& stitches);

/// Draws stitches as lines on a white picture, jumps in grey, and writes it as a PNG.
void RenderStitches(const std::vector<CExpandedPoint>& stitches, const std::filesystem::path& file, double scale = 2.0);
/// Where rendered pictures go: the build's test output folder.
std::filesystem::path PictureFolder();

} // namespace corvantia::test
