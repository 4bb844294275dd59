#include "objects/fills/FillArchive.h"

namespace corvantia::FillArchive {

void ExchangePoint(CArchive& ar, DigitizePoint& point, std::uint32_t schema)
{
    std::uint32_t pointSchema = ar.IsStoring() ? ar.StoreSchemaOf(DigitizePoint::classRecord) & ~VersionableSchema : 0;
    Exchange(ar, pointSchema);
    ar.SetObjectSchema(pointSchema);
    point.Serialize(ar);
    ar.SetObjectSchema(schema);
}

void SerializeStitchArray(CArchive& ar, StitchArray& stitches)
{
    if (ar.IsStoring()) {
        ar << static_cast<std::uint32_t>(stitches.size());
        const std::uint32_t schema = ar.GetObjectSchema();
        for (CExpandedPoint& stitch : stitches) {
            if (CExpandedPoint::SerializeSchema(CExpandedPoint::StoreSchema(ar), ar) != 0)
                stitch.Serialize(ar);
            ar.SetObjectSchema(schema);
        }
        return;
    }
    const auto count = ar.ReadValue<std::uint32_t>();
    ar.EnsureAvailable(static_cast<std::uint64_t>(count) * sizeof(std::uint32_t));
    const std::uint32_t schema = ar.GetObjectSchema();
    StitchArray loaded;
    loaded.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        CExpandedPoint stitch;
        if (CExpandedPoint::SerializeSchema(0, ar) != 0)
            stitch.Serialize(ar);
        ar.SetObjectSchema(schema);
        loaded.push_back(stitch);
    }
    stitches = std::move(loaded);
}

} // namespace corvantia::FillArchive
