#include "generator/params/FillOutlineParams.h"

#include "generator/params/ParamStream.h"

namespace corvantia {

void CFillOutlineParams::CopyFrom(const CFillOutlineParams& source)
{
    m_nOutlineType = source.m_nOutlineType;
    m_fillDoubles = source.m_fillDoubles;
    m_nFillKind = source.m_nFillKind;
    m_partitionSequence = source.m_partitionSequence;
    m_nNumPartLines = source.m_nNumPartLines;
    m_dPartLineAngle = source.m_dPartLineAngle;
    m_dMinLineStitchLength = source.m_dMinLineStitchLength;
    m_dStitchLength = source.m_dStitchLength;
    m_nRandomFillType = source.m_nRandomFillType;
    m_bRandomFill = source.m_bRandomFill;
    m_bAlternateSplit = source.m_bAlternateSplit;
    m_dRandomFillFactor = source.m_dRandomFillFactor;
    m_bUseSatinValue = source.m_bUseSatinValue;
    m_dSatinValue = source.m_dSatinValue;
    m_dBlur = source.m_dBlur;
    m_bTiled = source.m_bTiled;
}

void CFillOutlineParams::Serialize(CParamStream& stream, int schema)
{
    if (schema < 1 || schema > kSchema)
        stream.Fail(stream.IsLoading() ? CParamStream::Fault::UnknownSchemaOnLoad
                                       : CParamStream::Fault::UnsupportedSchemaOnStore);
    stream.Int32(m_bTiled);
    stream.Int32(m_nOutlineType);
    stream.NullObjectReference();
    stream.Int32(m_nFillKind);
    stream.Double(m_dMinLineStitchLength);
    stream.Double(m_dStitchLength);
    stream.Int32(m_nNumPartLines);
    stream.Double(m_dPartLineAngle);
    stream.Bytes(m_partitionSequence.data(), m_partitionSequence.size());
    if (schema >= 2) {
        stream.Int32(m_bUseSatinValue);
        stream.Double(m_dSatinValue);
    }
    if (schema >= 3) {
        stream.Int32(m_nRandomFillType);
        stream.Double(m_dRandomFillFactor);
        stream.Int32(m_bRandomFill);
    }
    if (schema >= 4)
        stream.Int32(m_bAlternateSplit);
    if (schema >= 5)
        stream.Double(m_dBlur);
}

} // namespace corvantia
