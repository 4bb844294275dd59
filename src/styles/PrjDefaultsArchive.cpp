#include "stitches/points/DigitizePoint.h"
#include "styles/DecorativeParams.h"
#include "styles/EmbeddedRecord.h"
#include "styles/PrjDefaults.h"

namespace corvantia {

namespace {

constexpr int kOldestSchema = 3;
constexpr int kFirstWithoutWriter = 26;
constexpr int kLastWithoutWriter = 31;
constexpr int kOldestWritable = 11;
constexpr int kLetteringRecordSchema = 20;
constexpr int kSequinSlotSchema = 40;
constexpr int kDecorativeMarkerSchema = 40;
constexpr std::uint32_t kWalkDecorativeMarker = 0xFF01234E;
constexpr int kLegacyMarkerEntry = 6;
constexpr int kFillPatternBase = 200;
constexpr int kWalkTypeBase = 100;
constexpr double kOldWalkStitchLength = 25.0;
constexpr double kFullPercent = 100.0;

bool IsLoadable(int schema)
{
    return schema >= kOldestSchema && schema <= CPrjDefaults::CurrentSchema
        && !(schema >= kFirstWithoutWriter && schema <= kLastWithoutWriter);
}

bool IsWritable(int schema)
{
    if (schema == 11 || schema == 14 || schema == 16)
        return true;
    return schema >= 17 && schema <= CPrjDefaults::CurrentSchema
        && !(schema >= kFirstWithoutWriter && schema <= kLastWithoutWriter);
}

/// One pass over the record in the archive's direction, for one schema's layout.
class PrjDefaultsArchiver {
public:
    PrjDefaultsArchiver(CArchive& ar, CPrjDefaults& defaults, int schema) : ar(ar), d(defaults), schema(schema) { }

    void Run()
    {
        std::int32_t written = schema;
        ExchangeField(ar, written);
        SerializeEmbedded(ar, d.StitchParams);
        LetteringRecord();
        SerializeEmbedded(ar, d.Grid);
        SerializeEmbedded(ar, d.LogicalPalette);
        EffectsRecords();
        if (schema >= 24)
            SerializeEmbedded(ar, d.FillOutlineParams);
        if (schema == 3)
            MainBlockOfSchema3();
        else if (schema <= 16)
            OlderMainBlock();
        else
            MainBlock();
    }

private:
    bool From(int first) const { return schema >= first; }

    void LetteringRecord()
    {
        if (From(kLetteringRecordSchema)) {
            SerializeEmbedded(ar, d.LetteringParams, CLetteringParams::CurrentSchema);
            return;
        }
        if (ar.IsStoring())
            ConvertLetteringParams(d.LetteringParams, d.LetterParam);
        SerializeEmbedded(ar, d.LetterParam);
        if (ar.IsLoading())
            ConvertLetterParam(d.LetterParam, d.LetteringParams);
    }

    void EffectsRecords()
    {
        if (schema == 10)
            CustomDensityPoints();
        else if (From(11))
            SerializeEmbedded(ar, d.Effects);
        if (From(19))
            SerializeEmbedded(ar, d.FillEffects);
    }

    /// The bare point list of the custom density curve that the oldest effects layout kept.
    void CustomDensityPoints()
    {
        const std::size_t count = ar.ReadCount();
        std::vector<std::unique_ptr<DigitizePoint>> points;
        for (std::size_t i = 0; i < count; ++i)
            points.emplace_back(ar.ReadOwnedObjectOf<DigitizePoint>());
        d.Effects.CopyCurvePoints(points);
    }

    void SizeAndViewSwitches()
    {
        auto lockFlags = static_cast<std::int32_t>(d.LockFlags);
        ExchangeFields(ar, d.ProjectWidth, d.ProjectHeight, d.ShowWireframeLines, d.ShowWireframePoints,
            d.ShowExpandedPoints, lockFlags, d.AutoTieLength, d.AutoTrimLength, d.ShowStitches, d.ShowIn3D,
            d.ShowConnectors, d.ShowExitPoints);
        d.LockFlags = static_cast<std::uint32_t>(lockFlags);
    }

    void FillAndUnderlay()
    {
        ExchangeFields(ar, d.FillDensity, d.FillStitchLength, d.FillNumPartitions, d.Underlay1BorderMargin,
            d.Underlay1StitchLength, d.Underlay1Density, d.Underlay1Angle, d.CustomPatternValue2, d.CustomPatternValue1,
            d.ColumnStitchLength);
    }

    void TypesAndPartitions()
    {
        ExchangeFields(ar, d.Underlay1Type, d.FillPatternType, d.WalkType);
        if (ar.IsLoading()) {
            if (d.FillPatternType < kFillPatternBase)
                d.FillPatternType += kFillPatternBase;
            if (d.WalkType < kWalkTypeBase)
                d.WalkType += kWalkTypeBase;
        }
        for (std::uint8_t& place : d.FillPartitionSequence)
            ExchangeField(ar, place);
    }

    void Identity(std::unique_ptr<CCustomID>& id)
    {
        if (ar.IsStoring())
            ar.WriteObject(id.get());
        else
            id.reset(ar.ReadOwnedObjectOf<CCustomID>());
    }

    /// Rows 1 to 8 of every main block from schema 4 on.
    void LeadingRows()
    {
        SizeAndViewSwitches();
        FillAndUnderlay();
        ExchangeFields(ar, d.SinglelineWidth, d.DecorativeWalkWidth, d.DecorativeWalkHeight);
        TypesAndPartitions();
        ExchangeField(ar, d.BeanThickness);
        Identity(d.WalkPatternId);
        if (schema == kSequinSlotSchema)
            SequinInPatternSlot();
        else
            Identity(d.FillPatternId);
    }

    /// Schema 40 kept the walk's sequin identity in the fill pattern's slot.
    void SequinInPatternSlot()
    {
        Identity(d.WalkSequinId);
        if (ar.IsLoading())
            d.FillPatternId.reset();
    }

    void CornerRow()
    {
        ExchangeFields(ar, d.CapFlags, d.MiterFlags, d.MiterAngle, d.MiterOverlap, d.CapAngle, d.CapOverlap,
            d.MaxCapStitchLength, d.FillStitchLengthPercent);
    }

    void SecondUnderlayAndDecorativeFill()
    {
        ExchangeFields(ar, d.TieInParams.Style, d.TieOffParams.Style, d.Underlay2Type, d.Underlay2BorderMargin,
            d.Underlay2StitchLength, d.Underlay2Density, d.Underlay2Angle, d.CustomPatternDensity,
            d.DecorativeFillValue1, d.DecorativeFillValue2, d.DecorativeFillDensity, d.DecorativeFillStitchLength,
            d.DecorativeFillFlag);
        Identity(d.FillSequinId);
    }

    void WalkDecorativeMarker()
    {
        if (!From(kDecorativeMarkerSchema)) {
            ExchangeField(ar, d.LegacyValues[kLegacyMarkerEntry]);
            return;
        }
        if (ar.IsStoring()) {
            ar << (d.DecorativeParams ? kWalkDecorativeMarker : std::uint32_t{0});
            if (d.DecorativeParams)
                ar.WriteObject(d.DecorativeParams.get());
            return;
        }
        if (ar.ReadValue<std::uint32_t>() == kWalkDecorativeMarker)
            d.DecorativeParams.reset(ar.ReadOwnedObjectOf<CDecorativeParams>());
        d.LegacyValues[kLegacyMarkerEntry] = 0;
    }

    void LegacyValues()
    {
        for (int entry = kLegacyMarkerEntry - 1; entry >= 0; --entry)
            ExchangeField(ar, d.LegacyValues[entry]);
    }

    void ApplicationRows()
    {
        ExchangeFields(ar, d.ApplBrushColor, d.ApplPenColor, d.ApplBackgroundType, d.ApplTackdownType,
            d.ApplWalkStitchOffset, d.ApplColumnPercentage, d.ApplColumnWidth, d.ApplCoverOffsetPercent,
            d.ApplCoverColumnWidth, d.ApplColorChangeAfterOutline, d.ApplEnableTackdown, d.ApplEnableCoverStitch);
        SerializeEmbedded(ar, d.ApplParams1);
        SerializeEmbedded(ar, d.ApplParams2);
        SerializeEmbedded(ar, d.ApplParams3);
    }

    /// A block of bytes that a newer program may have kept here; it is written empty.
    void SkipBlockAndColumnDensity()
    {
        if (ar.IsStoring()) {
            ar << std::int32_t{0} << d.ColumnType5Density;
            return;
        }
        ar >> d.SkipBlockSize;
        if (d.SkipBlockSize < 0)
            throw CArchiveException(CArchiveException::endOfFile, "project defaults: negative skip block");
        ar.EnsureAvailable(static_cast<std::uint64_t>(d.SkipBlockSize));
        std::vector<std::uint8_t> skipped(static_cast<std::size_t>(d.SkipBlockSize));
        if (!skipped.empty())
            ar.ReadExact(skipped.data(), skipped.size());
        ar >> d.ColumnType5Density;
    }

    void ActiveColors() { SerializeColorTable(ar, d.ActiveColors); }

    void MainBlock()
    {
        LeadingRows();
        ExchangeFields(ar, d.ConnectorStLength, d.DecorativeWalkStitchLength, d.ColumnType2Density,
            d.ColumnType3Density, d.ReturnToOrigin, d.HoopID, d.MachineID);
        CornerRow();
        ExchangeField(ar, d.FillFlag1);
        SecondUnderlayAndDecorativeFill();
        WalkDecorativeMarker();
        LegacyValues();
        if (From(18))
            ExchangeField(ar, d.WhenToLock);
        if (From(19))
            ExchangeField(ar, d.FillEffectsOn);
        if (From(21))
            ExchangeFields(ar, d.VectorLineColor, d.VectorFillColor, d.VectorPenWidth, d.FrameValue2, d.FrameValue3,
                d.FrameValue5, d.FrameValue4, d.FrameValue1);
        if (From(23))
            ExchangeField(ar, d.FrameValue6);
        if (From(22))
            ExchangeField(ar, d.ShowTieInsAndTieOffs);
        if (From(25))
            ApplicationRows();
        if (From(32))
            ExchangeFields(ar, d.AccordionValue, d.TieInParams.Width, d.TieOffParams.Width);
        if (From(33))
            ExchangeField(ar, d.FillSelection);
        if (From(34))
            ExchangeField(ar, d.ApplGraphicsPath);
        if (From(35))
            ExchangeField(ar, d.FillAngle);
        if (From(36))
            ExchangeFields(ar, d.AutoSplitLength, d.AutoSplit);
        if (From(37))
            ExchangeFields(ar, d.TieInParams.NumStitches, d.TieOffParams.NumStitches);
        if (From(38))
            ExchangeField(ar, d.ColumnMinStitchLength);
        if (From(39))
            SkipBlockAndColumnDensity();
        if (From(40))
            ExchangeField(ar, d.SinglelineRatio);
        if (From(41)) {
            ExchangeFields(ar, d.ExtraSwitch, d.DrawSwitch);
            SerializeEmbedded(ar, d.NeedlePalette);
        }
        if (From(42))
            ExchangeFields(ar, d.FunctionWidth, d.ColumnOption2, d.ColumnOption3, d.ColumnOption1);
        if (From(43))
            ActiveColors();
    }

    void OlderMainBlock()
    {
        LeadingRows();
        if (From(5))
            ExchangeField(ar, d.ConnectorStLength);
        if (From(6))
            ExchangeField(ar, d.DecorativeWalkStitchLength);
        if (From(7))
            ExchangeField(ar, d.ColumnType2Density);
        if (From(8))
            ExchangeField(ar, d.ColumnType3Density);
        if (From(9))
            ExchangeField(ar, d.ReturnToOrigin);
        if (schema == 10) {
            d.Effects.SetEdgeWidth(ar.ReadValue<double>());
            d.Effects.SetCustomDensityType(ar.ReadValue<std::int32_t>());
            return;
        }
        if (From(12))
            ExchangeField(ar, d.HoopID);
        if (From(13))
            ExchangeField(ar, d.MachineID);
        if (!From(14))
            return;
        CornerRow();
        if (schema == 14) {
            if (ar.IsLoading() && d.FillStitchLengthPercent == 0.0)
                d.FillStitchLengthPercent = kFullPercent;
            return;
        }
        ExchangeField(ar, d.FillFlag1);
        if (From(16))
            SecondUnderlayAndDecorativeFill();
    }

    void MainBlockOfSchema3()
    {
        SizeAndViewSwitches();
        FillAndUnderlay();
        ExchangeField(ar, d.SinglelineWidth);
        std::string discarded;
        ExchangeField(ar, discarded);
        ExchangeFields(ar, d.DecorativeWalkWidth, d.DecorativeWalkHeight);
        TypesAndPartitions();
    }

    CArchive& ar;
    CPrjDefaults& d;
    const int schema;
};

/// The older letter parameters kept a leading '0' in front of the alphabet text.
void DropLeadingZero(std::string& text)
{
    if (text.size() >= 2 && text[0] == '0' && text[1] != ' ')
        text.erase(0, 1);
}

} // namespace

void CPrjDefaults::Serialize(CArchive& ar)
{
    SerializeLayout(ar, static_cast<int>(ar.IsStoring() ? ar.StoreSchemaOf(classRecord) : ar.GetObjectSchema()));
}

void CPrjDefaults::SerializeLayout(CArchive& ar, int schema)
{
    if (ar.IsStoring()) {
        if (!IsWritable(schema))
            throw CArchiveException(CArchiveException::badIndex, "project defaults: layout cannot be written");
        const std::uint32_t outer = ar.GetObjectSchema();
        ar.SetObjectSchema(static_cast<std::uint32_t>(schema));
        PrjDefaultsArchiver(ar, *this, schema).Run();
        ar.SetObjectSchema(outer);
        return;
    }
    if (!IsLoadable(schema))
        throw CArchiveException(CArchiveException::badSchema, "project defaults: unknown stored layout");
    PrjDefaultsArchiver(ar, *this, schema).Run();
    LoadedSchema = schema;
    if (schema < 6 && WalkType == WalkTypeCode::kDecorative) {
        DecorativeWalkStitchLength = StitchParams.m_dStitchLength;
        StitchParams.m_dStitchLength = kOldWalkStitchLength;
    }
    Validate();
    DropLeadingZero(LetterParam.m_strText);
}

void SerializeColorTable(CArchive& ar, std::vector<CActiveColors>& table)
{
    if (ar.IsStoring())
        ar.WriteCount(table.size());
    else
        table.assign(ar.ReadCount(4), CActiveColors{});
    for (CActiveColors& entry : table) {
        SerializeEmbedded(ar, static_cast<CColorInfo&>(entry), ar.StoreSchemaOf(CColorInfo::classRecord));
        ExchangeFields(ar, entry.Locked, entry.UseCount, entry.StatusFlags);
    }
}

} // namespace corvantia
