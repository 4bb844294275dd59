/*
 * Moves letter and shadow records through a CParamStream, with the same code for loading and
 * storing, so the order of the calls is the stored layout. Each Serialize first lets CheckSchema
 * turn away schemas it cannot handle, then guards later fields by schema number.
 * MakeShadowUniqueId gives each constructed shadow an identifier, which CopySettings and loading
 * from schema 2 on replace with an existing one.
 */
#include "generator/params/LetterParams.h"

#include "generator/params/ParamStream.h"
#include "platform/time/Clock.h"

#include <chrono>
#include <ctime>

namespace corvantia {

namespace {

// Loading accepts schemas from 1 up, while storing starts at oldestStorable. With 2 and 4, as for
// letters, schema 1 can be read but not written. Fail never returns, so callers go straight on to
// their fields.
void CheckSchema(CParamStream& stream, int schema, int oldestStorable, int newest)
{
    const bool loadable = schema >= 1 && schema <= newest;
    const bool storable = schema >= oldestStorable && schema <= newest;
    if (stream.IsLoading() && !loadable)
        stream.Fail(CParamStream::Fault::UnknownSchemaOnLoad);
    if (stream.IsStoring() && !storable)
        stream.Fail(CParamStream::Fault::UnsupportedSchemaOnStore);
}

} // namespace

void CLetterParam::Serialize(CParamStream& stream, int schema)
{
    constexpr int kOldestStorable = 2;
    CheckSchema(stream, schema, kOldestStorable, kSchema);
    stream.Text(m_strText);
    stream.Int32(m_bMonogramMode);
    stream.Int32(m_nLetter2);
    stream.Int32(m_nConnectFlag);
    stream.Int32(m_nLetter3);
    stream.Int32(m_bClockwise);
    stream.Int32(m_nBaselineKind);
    if (schema >= 2) {
        // The value travels as two bytes, low byte first: 2 becomes 2, 0. The cast to 16 bits on
        // loading restores the sign, so 255, 255 gives -1.
        std::uint8_t justification[2] = {static_cast<std::uint8_t>(m_nJustification & 0xFF),
            static_cast<std::uint8_t>((m_nJustification >> 8) & 0xFF)};
        stream.Bytes(justification, sizeof justification);
        if (stream.IsLoading())
            m_nJustification = static_cast<std::int16_t>(justification[0] | (justification[1] << 8));
    } else if (stream.IsLoading()) {
        // Schema 1 has no justification, so loading sets centre whatever the record held before.
        m_nJustification = 1;
    }
    stream.Int32(m_pLetter9);
    // The order of this list is the stream order; rearranging it changes the stored layout.
    for (double* value : {&m_dLinePitch, &m_dHorizontalSpacing, &m_dVerticalSpacing, &m_dBaselineAngle,
             &m_dBaselineRadius, &m_dHeight, &m_dSlantAngle, &m_dWidthPercent})
        stream.Double(*value);
    for (double& value : m_monogramDensity)
        stream.Double(value);
    for (double& value : m_monogramHeight)
        stream.Double(value);
    stream.Int32(m_nFabricType);
    stream.Int32(m_nFabricSize);
    if (schema >= 3)
        stream.Int32(m_nStitchOrder);
    if (schema >= 4)
        stream.Int32(m_bAlphabetKind1);
}

CShadowParams::CShadowParams() : m_nUniqueId(MakeShadowUniqueId())
{
}

CShadowParams::CShadowParams(double overlap, int alternate, int colorChange, int stitchType, int stitchTop)
    : m_dShadowOverlap(overlap), m_nAlternate(alternate), m_nUniqueId(MakeShadowUniqueId()),
      m_nColorChange(colorChange), m_nStitchType(stitchType), m_nStitchTop(stitchTop)
{
}

CShadowParams::~CShadowParams() = default;

std::unique_ptr<CShadowParams> CShadowParams::CopySettings() const
{
    auto copy
        = std::make_unique<CShadowParams>(m_dShadowOverlap, m_nAlternate, m_nColorChange, m_nStitchType, m_nStitchTop);
    // The constructor has just made a new identifier; the copy must carry the source's instead.
    // Offset and angle are not constructor arguments, so they follow here.
    copy->m_nUniqueId = m_nUniqueId;
    copy->m_dShadowOffset = m_dShadowOffset;
    copy->m_dShadowAngle = m_dShadowAngle;
    return copy;
}

void CShadowParams::Serialize(CParamStream& stream, int schema)
{
    CheckSchema(stream, schema, 1, kSchema);
    stream.Double(m_dShadowOverlap);
    if (schema >= 2) {
        // The stream has only a signed 32-bit form, so the identifier passes through a temporary.
        // When storing, the assignment back leaves it as it was.
        std::int32_t id = static_cast<std::int32_t>(m_nUniqueId);
        stream.Int32(m_nAlternate);
        stream.Int32(id);
        stream.Int32(m_nColorChange);
        stream.Int32(m_nStitchType);
        m_nUniqueId = static_cast<std::uint32_t>(id);
    }
    if (schema >= 3) {
        stream.Double(m_dShadowOffset);
        stream.Double(m_dShadowAngle);
    }
    if (schema >= 4)
        stream.Int32(m_nStitchTop);
    // An object built from the earlier settings does not fit the loaded ones, so it is released
    // and the work values start again from 0.
    if (stream.IsLoading()) {
        m_bPending = 1;
        m_pShadowObject.reset();
        m_nShadowWork1 = 0;
        m_nShadowWork2 = 0;
    }
}

std::uint32_t MakeShadowUniqueId()
{
    const Clock& clock = CurrentClock();
    const std::time_t now = std::chrono::system_clock::to_time_t(clock.Now());
    std::tm local{};
    std::uint32_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (localtime_r(&now, &local)) {
        month = static_cast<std::uint32_t>(local.tm_mon + 1);
        day = static_cast<std::uint32_t>(local.tm_mday);
        hour = static_cast<std::uint32_t>(local.tm_hour);
        minute = static_cast<std::uint32_t>(local.tm_min);
        second = static_cast<std::uint32_t>(local.tm_sec);
    } else {
        // A time that cannot be converted counts as month and day 0 and the last second before midnight.
        hour = minute = second = static_cast<std::uint32_t>(-1);
    }
    const auto running = std::chrono::duration_cast<std::chrono::milliseconds>(clock.Elapsed().time_since_epoch());
    // One month step equals 31 day steps of 23. For 1 January at 00:00:00 the sum is 713 + 23 =
    // 736, which gives a stamp of 2649600 seconds.
    const std::uint32_t stamp = ((month * 713 + day * 23 + hour) * 60 + minute) * 60 + second;
    // Counts steps of 10 ms and starts over after 64 of them, so it fills exactly the six bits
    // freed by the shift below.
    const std::uint32_t fraction = static_cast<std::uint32_t>(running.count() / 10) & 63u;
    return ((stamp << 6) + fraction) * 2;
}

} // namespace corvantia
