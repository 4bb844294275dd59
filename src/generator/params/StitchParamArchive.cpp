/*
 * Loads or stores a CStitchParam at a given schema, where the order of the calls is the stored
 * layout. Fields added by later schemas sit in guarded blocks that do not follow schema order. For
 * older schemas, ExchangeAs and DownLevelUnderlayType write substitutes for values those schemas
 * lack and leave the record's own fields alone. Schema 15 also borrows m_dMarker and m_nValue4 to
 * carry the maximum column width, so those two are changed before the exchange and set to neutral
 * values after it.
 */
#include "generator/params/ParamStream.h"
#include "generator/params/StitchParam.h"

#include "generator/params/ObjectTypeCodes.h"
#include "platform/numbers/Rounding.h"

namespace corvantia {

namespace {

/// Value of `m_dMarker` that tells a schema-15 stream that `m_nValue4` carries the maximum column width.
constexpr double kMaxColWidthCarrierMark = 1.0001;
constexpr double kNeutralMarker = 1.0;
constexpr int kNeutralValue4 = 40;

bool SchemaLoadable(int schema)
{
    return schema >= CStitchParam::kOldestLoadableSchema && schema <= CStitchParam::kNewestLoadableSchema;
}

bool SchemaStorable(int schema)
{
    // Schemas 3, 4, 6 and 7 can be loaded but not stored.
    return schema == 5 || (schema >= 8 && schema <= CStitchParam::kNewestLoadableSchema);
}

/// Exchanges a value that an older schema writes differently: storing writes `stored`, loading reads into `field`.
void ExchangeAs(CParamStream& stream, int& field, int stored)
{
    // The substitute is a by-value parameter, so storing never alters the field; loading ignores
    // it.
    if (stream.IsLoading())
        stream.Int32(field);
    else
        stream.Int32(stored);
}

/// Underlay type as a schema before 9 knows it: no double zigzag, and no missing underlay beside one.
int DownLevelUnderlayType(int type, int otherType, int schema)
{
    if (schema >= 9)
        return type;
    if (type == UnderlayType::kDoubleZigzag)
        return UnderlayType::kZigzag;
    // Without this, types 3 and -1 would be stored at schema 8 as 0 and -1; with it both become 0.
    // A missing underlay beside any other type stays -1.
    if (type == UnderlayType::kNone && otherType == UnderlayType::kDoubleZigzag)
        return UnderlayType::kZigzag;
    return type;
}

} // namespace

void CStitchParam::Serialize(CParamStream& stream, int schema)
{
    const bool loading = stream.IsLoading();
    // Both checks come before the first exchange, so a refused schema leaves the record unchanged.
    if (loading && !SchemaLoadable(schema))
        stream.Fail(CParamStream::Fault::UnknownSchemaOnLoad);
    if (!loading && !SchemaStorable(schema))
        stream.Fail(CParamStream::Fault::UnsupportedSchemaOnStore);

    // Schema 15 has no field of its own for the maximum column width: it rides on two generator values.
    const bool carryMaxColWidth = !loading && schema == 15 && m_dMaxColWidth != 0.0;
    // A width of 70 travels as marker 1.0001 and value 70; a fraction is lost in the whole number.
    // Width 0 means no maximum and needs no carrier.
    if (carryMaxColWidth) {
        m_dMarker = kMaxColWidthCarrierMark;
        m_nValue4 = RoundToInt(m_dMaxColWidth);
    }

    // From here to the underlay 2 spacing the values are present in every schema. The second
    // underlay's angle and both border margins are missing from this run and come later, under
    // their own schemas.
    stream.Int32(m_nObjectType);
    stream.Int32(m_nRetrace);
    stream.Int32(m_bAutoDensity);
    stream.Double(m_dMarker);
    stream.Int32(m_nValue4);
    stream.Int32(m_bShortStitch);
    stream.Int32(m_nValue7);
    stream.Double(m_dStitchLength);
    stream.Double(m_dDensity);
    stream.Double(m_dLegacyEdgeWidth);
    stream.Double(m_dValue8);
    stream.Double(m_dLegacyPullComp);
    stream.Int32(m_nNumPartLines);
    stream.Double(m_dPartLineAngle);
    stream.Double(m_underlay1[kUnderlayWidthPercent]);
    stream.Double(m_underlay1[kUnderlayStitchLength]);
    stream.Double(m_underlay1[kUnderlaySpacing]);
    stream.Double(m_underlay1[kUnderlayAngle]);
    stream.Double(m_underlay2[kUnderlayWidthPercent]);
    stream.Double(m_underlay2[kUnderlayStitchLength]);
    stream.Double(m_underlay2[kUnderlaySpacing]);

    if (schema >= 5)
        stream.Int32(m_nFlags);

    const bool edgeFillKnown = schema >= 13;
    // Below schema 13 an edge fill, 4, is written as a plain fill, 1, and loads back as 1.
    ExchangeAs(stream, m_nStitchKind,
        !edgeFillKnown && m_nStitchKind == ColumnKind::kEdgeFill ? ColumnKind::kFill : m_nStitchKind);
    ExchangeAs(stream, m_nUnderlay1Type, DownLevelUnderlayType(m_nUnderlay1Type, m_nUnderlay2Type, schema));
    // Storing has not changed m_nUnderlay1Type, so this call still sees a double zigzag there,
    // although a plain zigzag was written for it.
    ExchangeAs(stream, m_nUnderlay2Type, DownLevelUnderlayType(m_nUnderlay2Type, m_nUnderlay1Type, schema));
    stream.Bytes(m_partitionSequence.data(), m_partitionSequence.size());

    if (schema >= 6) {
        for (double& value : m_autoDensityTable)
            stream.Double(value);
        stream.Int32(m_nNumOverlapLines);
    }
    if (schema >= 7)
        stream.Double(m_underlay2[kUnderlayAngle]);
    if (schema >= 8)
        stream.Double(m_dRetraceOffset);
    if (schema >= 10) {
        stream.Int32(m_bAllowInteriorEntryExit);
        stream.Int32(m_bFillInteriorEntryExit);
    }
    if (schema >= 11)
        stream.Double(m_dMinLineStitchLength);
    if (schema >= 12)
        stream.Int32(m_shortStitch.m_nShortStitchScale);
    // This block stands ahead of the schema 13 and 14 fields in the stream, and the schema 17
    // values sit inside it. Sorting the blocks by number would make existing data unreadable.
    if (schema >= 16) {
        stream.Int32(m_shortStitch.m_nShortStitchThreshold);
        stream.Double(m_underlay1[kUnderlayBorderMargin]);
        stream.Double(m_underlay2[kUnderlayBorderMargin]);
        stream.Int32(m_nUnderlay1Width);
        stream.Int32(m_nUnderlay2Width);
        stream.Int32(m_nRandomFillType);
        stream.Double(m_dRandomFillFactor);
        stream.Int32(m_bRandomFill);
        stream.Double(m_dSatinValue);
        if (schema >= 17) {
            stream.Double(m_dTravelLength);
            stream.Double(m_shortStitch.m_dShortStitchWidthThreshold);
            stream.Double(m_dAutoDensityPercent);
        }
    }
    if (schema >= 13) {
        stream.Double(m_dXPullComp);
        stream.Double(m_dYPullComp);
        stream.Double(m_dXPullOffset);
        stream.Double(m_dYPullOffset);
        stream.Double(m_dMinColWidth);
    } else if (loading) {
        // Older schemas know a single width scale, read above, so both axes take it: 110 gives 110
        // and 110.
        m_dXPullComp = m_dLegacyPullComp;
        m_dYPullComp = m_dLegacyPullComp;
    }
    if (schema >= 14) {
        stream.Int32(m_bUseSatinValue2);
        stream.Double(m_dSatinValue2);
    }
    if (schema >= 16)
        stream.Double(m_dMaxColWidth);
    if (schema >= 15) {
        // Storing writes a size of 0. Loading must step over as many bytes as the size says, or
        // whatever follows the record would be read from the wrong place.
        int obsoleteSize = 0;
        stream.Int32(obsoleteSize);
        if (loading && obsoleteSize != 0)
            stream.Skip(static_cast<std::uint32_t>(obsoleteSize));
    }

    // Uses the flag taken before the exchange, so the borrowed fields no longer hold the width
    // once it is stored.
    if (carryMaxColWidth) {
        m_dMarker = kNeutralMarker;
        m_nValue4 = kNeutralValue4;
    }
    // The exact comparison works because the mark is stored as the same constant. Marker 1.0001
    // with value 70 gives a maximum width of 70, and the two carriers become 1.0 and 40.
    if (loading && schema == 15 && m_dMarker == kMaxColWidthCarrierMark) {
        m_dMaxColWidth = m_nValue4;
        m_dMarker = kNeutralMarker;
        m_nValue4 = kNeutralValue4;
    }
    // Schema 3 streams contain a marker, which is read to keep the position and then replaced by
    // 1.0.
    if (loading && schema == 3)
        m_dMarker = kNeutralMarker;
}

} // namespace corvantia
