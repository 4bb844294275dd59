/*
 * Constructs stitch and filter records, copies their parameter values and exchanges the two filter
 * lengths with a stream. CopyParams works field by field, since CStitchParam forbids copying as a
 * whole and some of its members must stay with the target. A new parameter therefore has to be
 * added to it by hand.
 */
#include "generator/params/StitchParam.h"

#include "generator/params/ParamStream.h"

namespace corvantia {

void CFilterParams::Copy(const CFilterParams& source)
{
    m_dMinStitchLength = source.m_dMinStitchLength;
    m_dMaxStitchLength = source.m_dMaxStitchLength;
}

void CFilterParams::Serialize(CParamStream& stream)
{
    // Part of the record's own stream only through the style records; both values exist from schema 1.
    stream.Double(m_dMinStitchLength);
    // Minimum before maximum is the stored order.
    stream.Double(m_dMaxStitchLength);
}

CStitchParam::CStitchParam() = default;

CStitchParam::CStitchParam(int objectType) : m_nObjectType(objectType)
{
}

// m_pOutlineParams starts with a null deleter, which is valid only while its pointer is null too;
// data put there must bring its own deleter.
CStitchParam::~CStitchParam() = default;

// The target keeps its own stitch array, outlines, entry and exit points, clip region and outline
// data, so it can be given new settings while it stays attached to its object.
void CStitchParam::CopyParams(const CStitchParam& source)
{
    m_nObjectType = source.m_nObjectType;
    // Only the address is copied: both records then refer to one curve, which must outlive its use
    // through either.
    m_pEffectCurve = source.m_pEffectCurve;
    m_dEdgeWidth = source.m_dEdgeWidth;
    m_nRetrace = source.m_nRetrace;
    m_dRetraceOffset = source.m_dRetraceOffset;
    m_dTravelLength = source.m_dTravelLength;
    m_filter.Copy(source.m_filter);
    m_bAutoDensity = source.m_bAutoDensity;
    m_autoDensityTable = source.m_autoDensityTable;
    m_dAutoDensityPercent = source.m_dAutoDensityPercent;
    m_dMarker = source.m_dMarker;
    m_nValue4 = source.m_nValue4;
    m_nValue5 = source.m_nValue5;
    m_shortStitch = source.m_shortStitch;
    m_bShortStitch = source.m_bShortStitch;
    m_nValue7 = source.m_nValue7;
    m_dStitchLength = source.m_dStitchLength;
    m_dDensity = source.m_dDensity;
    m_dLegacyEdgeWidth = source.m_dLegacyEdgeWidth;
    m_dValue8 = source.m_dValue8;
    m_nStitchKind = source.m_nStitchKind;
    m_dLegacyPullComp = source.m_dLegacyPullComp;
    m_partitionSequence = source.m_partitionSequence;
    m_nNumPartLines = source.m_nNumPartLines;
    m_dPartLineAngle = source.m_dPartLineAngle;
    m_dMinLineStitchLength = source.m_dMinLineStitchLength;
    m_bRandomFill = source.m_bRandomFill;
    m_nRandomFillType = source.m_nRandomFillType;
    m_dRandomFillFactor = source.m_dRandomFillFactor;
    m_nUnderlay1Type = source.m_nUnderlay1Type;
    m_underlay1 = source.m_underlay1;
    m_nUnderlay1Width = source.m_nUnderlay1Width;
    m_nUnderlay2Type = source.m_nUnderlay2Type;
    m_underlay2 = source.m_underlay2;
    m_nUnderlay2Width = source.m_nUnderlay2Width;
    m_dSatinValue = source.m_dSatinValue;
    // m_nColumnEndMode is not copied, so a target set to a single pass remains so.
    m_nNumOverlapLines = source.m_nNumOverlapLines;
    m_nFlags = source.m_nFlags;
    // This too shares the address, not what it points to.
    m_pWork15 = source.m_pWork15;
    m_dXPullComp = source.m_dXPullComp;
    m_dYPullComp = source.m_dYPullComp;
    m_dXPullOffset = source.m_dXPullOffset;
    m_dYPullOffset = source.m_dYPullOffset;
    m_dMinColWidth = source.m_dMinColWidth;
    m_dMaxColWidth = source.m_dMaxColWidth;
    m_dPullComp7 = source.m_dPullComp7;
    m_bSmallColumnPullComp = source.m_bSmallColumnPullComp;
    m_dSmallColumnWidth = source.m_dSmallColumnWidth;
    m_dSmallColumnPullScale = source.m_dSmallColumnPullScale;
    m_dMaxPullComp = source.m_dMaxPullComp;
    m_bUseSatinValue2 = source.m_bUseSatinValue2;
    m_dSatinValue2 = source.m_dSatinValue2;
    m_bFillInteriorEntryExit = source.m_bFillInteriorEntryExit;
    m_bAllowInteriorEntryExit = source.m_bAllowInteriorEntryExit;
}

} // namespace corvantia
