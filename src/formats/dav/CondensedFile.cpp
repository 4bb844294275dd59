#include "formats/dav/CondensedFile.h"

#include "colors/ColorInfo.h"
#include "formats/io/StitchFileIO.h"
#include "formats/save/ExpandedFileSave.h"
#include "formats/save/StitchFileReach.h"
#include "formats/save/StitchFileSource.h"
#include "geometry/points/Rect2D.h"
#include "objects/condensed/DavToWf.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/functions/MachineFunctions.h"
#include "platform/files/ReplacementFile.h"
#include "platform/host/Prompts.h"
#include "stitches/condensed/DavFunc.h"
#include "stitches/condensed/EmbData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace corvantia {

namespace {

constexpr char kDavExtension[] = ".dav";
constexpr std::uint8_t kLeadMask = 0x87;
constexpr std::uint8_t kFunctionLead = 0x87;
constexpr std::uint8_t kDataLead = 0x86;
constexpr std::uint8_t kAlways = 0x80;
constexpr std::uint8_t kNegativeX = 0x40;
constexpr std::uint8_t kNegativeY = 0x20;
constexpr std::uint8_t kHighX = 0x10;
constexpr std::uint8_t kHighY = 0x08;
/// Condensed magnitudes are in 1/60 mm, six to each 0.1 mm.
constexpr int kUnitsPerTenth = 6;
/// The largest magnitude a position record holds (fifteen bits), and so how far from the origin, in 0.1 mm, a
/// condensed file can place anything.
constexpr int kLargestMagnitude = 0x7FFF;
constexpr double kCondensedReach = static_cast<double>(kLargestMagnitude) / kUnitsPerTenth;

bool IsFunctionOrData(std::uint8_t lead)
{
    const std::uint8_t masked = lead & kLeadMask;
    return masked == kFunctionLead || masked == kDataLead;
}

bool IsBreak(const COutlines& object)
{
    const int type = object.ObjectType();
    return type == ObjectTypeCode::kColorChange || type == ObjectTypeCode::kTrim;
}

double DecodeMagnitude(std::uint8_t high, std::uint8_t low, bool bit14)
{
    const int magnitude = (((high & 0x7F) + (bit14 ? 128 : 0)) << 7) + (low & 0x7F);
    return static_cast<double>(magnitude) / kUnitsPerTenth;
}

/// How far from the origin, along either axis, the object reaches: its bounds, and the position records it
/// hands over, whose 16-bit positions may already have wrapped round when the object lies farther out.
double CondensedExtent(COutlines& object, const CondensedList& records)
{
    double extent = 0.0;
    CRect2D bounds;
    if (object.GetBoundingRect(bounds, 0))
        extent = std::max(
            {std::fabs(bounds.left), std::fabs(bounds.right), std::fabs(bounds.top), std::fabs(bounds.bottom)});
    for (const auto& record : records)
        if (!IsFunctionOrData(record->Byte(0) | kAlways)) {
            const IntPoint at = static_cast<const CCondensedPoint&>(*record).GetPoint();
            extent = std::max({extent, std::fabs(static_cast<double>(at.x)), std::fabs(static_cast<double>(at.y))});
        }
    return extent;
}

} // namespace

double RoundToDecimals(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double divisor = scale < 0.00001 ? 0.00001 : scale;
    return std::floor(value * scale + 0.5) / divisor;
}

DavRecordBytes EncodeRecord(const CEmbData& record)
{
    const CEmbData::Bytes& in = record.GetBytes();
    if (IsFunctionOrData(in[0]))
        return in;
    const auto& point = static_cast<const CCondensedPoint&>(record);
    const auto x6 = static_cast<std::uint16_t>(kUnitsPerTenth * point.GetX());
    const auto y6 = static_cast<std::uint16_t>(kUnitsPerTenth * point.GetY());
    const int mx = std::abs(static_cast<std::int16_t>(x6));
    const int my = std::abs(static_cast<std::int16_t>(y6));
    std::uint8_t lead = in[0] | kAlways;
    if (x6 & 0x8000)
        lead |= kNegativeX;
    if (y6 & 0x8000)
        lead |= kNegativeY;
    if (mx & 0x4000)
        lead |= kHighX;
    if (my & 0x4000)
        lead |= kHighY;
    return {lead, static_cast<std::uint8_t>((mx >> 7) & 0x7F), static_cast<std::uint8_t>(mx & 0x7F),
        static_cast<std::uint8_t>((my >> 7) & 0x7F), static_cast<std::uint8_t>(my & 0x7F)};
}

void DecodeDavRecord(const std::uint8_t* b, CondensedList& list)
{
    const std::uint8_t lead = b[0] | kAlways;
    if (IsFunctionOrData(lead)) {
        // Stored high byte first, so the record keeps its bytes exactly.
        list.push_back(std::make_unique<CCondensedPoint>(static_cast<char>(lead),
            static_cast<std::int16_t>((b[1] << 8) | b[2]), static_cast<std::int16_t>((b[3] << 8) | b[4])));
        return;
    }
    double x = DecodeMagnitude(b[1], b[2], lead & kHighX);
    double y = DecodeMagnitude(b[3], b[4], lead & kHighY);
    if (lead & kNegativeX)
        x = -x;
    if (lead & kNegativeY)
        y = -y;
    list.push_back(std::make_unique<CCondensedPoint>(static_cast<char>(lead & kLeadMask),
        static_cast<std::int16_t>(RoundToDecimals(x, 0)), static_cast<std::int16_t>(RoundToDecimals(y, 0))));
}

CondensedList ReadDavBytes(std::span<const std::uint8_t> bytes)
{
    CondensedList list;
    list.reserve(bytes.size() / CEmbData::RecordSize);
    for (std::size_t at = 0; at + CEmbData::RecordSize <= bytes.size(); at += CEmbData::RecordSize)
        DecodeDavRecord(bytes.data() + at, list);
    return list;
}

bool ReadDavFile(const std::filesystem::path& path, CondensedList& records)
{
    std::string error;
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path, &error);
    if (!error.empty()) {
        PromptMessage message;
        message.text = path.string() + "\n" + error;
        CurrentPrompts().Ask(message);
        return false;
    }
    records = ReadDavBytes(bytes);
    return !records.empty();
}

bool ReadDavBytes(std::span<const std::uint8_t> bytes, CDesign& design)
{
    const CondensedList records = ReadDavBytes(bytes);
    if (records.empty())
        return false;
    CDavToWf converter;
    return converter.ConvertList(records, design) && design.GetChildCount() > 0;
}

bool ReadDavFile(const std::filesystem::path& path, CDesign& design, bool firstRunOnly)
{
    CondensedList records;
    if (!ReadDavFile(path, records))
        return false;
    CDavToWf converter;
    return converter.ConvertList(records, design, firstRunOnly ? CDavToWf::kFirstRun : CDavToWf::kWholeAndLink)
        && design.GetChildCount() > 0;
}

void CCondensedSave::Put(const CondensedList& records)
{
    std::vector<std::uint8_t>& out = m_target ? *m_target : m_fileBytes;
    for (const auto& record : records) {
        const DavRecordBytes bytes = EncodeRecord(*record);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
}

bool CCondensedSave::WriteObjects(const std::vector<COutlines*>& objects)
{
    if (!m_target && !m_fileOpen)
        return false;
    // The colour is compared with the last object that sews, so that a trim between two colours does not hide
    // the change; a colour-change object of the design's own makes the change itself. The last object sewn carries
    // over from one design of the document to the next, since the machine sews them as one sequence.
    bool first = true;
    for (COutlines* object : objects) {
        // Objects the user grouped are written as they would be in the design itself, colour changes and all.
        if (auto* group = dynamic_cast<CDesign*>(object); group && object->ObjectType() == ObjectTypeCode::kDesign) {
            std::vector<COutlines*> grouped;
            for (const auto& child : group->Children())
                grouped.push_back(child.get());
            if (!WriteObjects(grouped))
                return false;
            continue;
        }
        CondensedList records;
        if (first && (m_target ? m_target->empty() : m_fileBytes.empty()))
            records.push_back(std::make_unique<CDavFunc09>());
        first = false;
        const bool colorChangeDue = m_lastSewn && !IsBreak(*object)
            && CColorInfo::IsDifferent(object->GetColorInfoCopy(), m_lastSewn->GetLastColorInfo());
        if (colorChangeDue) {
            CColorChange change;
            change.EmitCondensedFunction(records);
            records.push_back(std::make_unique<CDavFunc09>());
            object->AppendCondensedRecords(records);
        } else if (IsBreak(*object)) {
            object->EmitCondensedFunction(records);
            records.push_back(std::make_unique<CDavFunc09>());
        } else {
            // Objects without a connector of their own are kept apart by lifting the needle between them, so that
            // a reader does not join two runs into one.
            if (m_lastSewn && !object->GetConnector())
                records.push_back(std::make_unique<CDavFunc09>());
            object->AppendCondensedRecords(records);
        }
        // An object beyond what the records can hold would come back elsewhere: the job stops unwritten.
        if (const double extent = CondensedExtent(*object, records); extent > kCondensedReach) {
            m_beyondReach = extent;
            m_ok = false;
            return false;
        }
        Put(records);
        if (object->ObjectType() == ObjectTypeCode::kColorChange)
            m_lastSewn = nullptr;
        else if (!IsBreak(*object))
            m_lastSewn = object;
    }
    return true;
}

CCondensedSave::CCondensedSave() = default;
CCondensedSave::~CCondensedSave() = default;

bool CCondensedSave::OpenFile(const std::filesystem::path& path)
{
    m_path = WithStitchExtension(path, kDavExtension);
    if (m_source) {
        m_file = OpenOutputFile(*m_source, m_path, kDavExtension);
        if (!m_file) {
            m_fileOpen = false;
            return false;
        }
    }
    m_fileOpen = true;
    return true;
}

bool CCondensedSave::FlushFile(bool abort)
{
    if (!m_fileOpen)
        return true;
    m_fileOpen = false;
    if (m_source) {
        if (!WriteAndRelease(*m_source, std::move(m_file), m_fileBytes, abort) && !abort)
            m_ok = false;
    } else if (!abort && !WriteFileBytes(m_path, m_fileBytes)) {
        m_ok = false;
    }
    m_fileBytes.clear();
    return m_ok;
}

bool CCondensedSave::OpenNextFile(const std::string& name)
{
    FlushFile();
    // A file of its own is sewn from its own start.
    m_lastSewn = nullptr;
    return OpenFile(m_path.parent_path() / name);
}

bool CCondensedSave::Save(
    const std::filesystem::path& path, const std::vector<CDesign*>& designs, const CSaveParams* params)
{
    m_lastSewn = nullptr;
    if (!OpenFile(path))
        return false;
    CSaveParams condensed = params ? *params : CSaveParams{};
    condensed.connectNames = false;
    const bool result = WriteDesignObjects(*this, designs, &condensed);
    if (m_beyondReach > 0.0) {
        FlushFile(true);
        TellBeyondStitchFileReach(m_path.string(), m_beyondReach, kCondensedReach);
        return false;
    }
    // A file from the document is dropped when the objects could not all be written.
    return FlushFile(m_source && !result) && result;
}

bool CCondensedSave::CollectBytes(
    std::vector<std::uint8_t>& bytes, const std::vector<CDesign*>& designs, const CSaveParams* params)
{
    m_target = &bytes;
    const std::size_t kept = bytes.size();
    m_lastSewn = nullptr;
    CSaveParams condensed = params ? *params : CSaveParams{};
    condensed.connectNames = false;
    const bool result = WriteDesignObjects(*this, designs, &condensed);
    m_target = nullptr;
    if (m_beyondReach > 0.0) {
        bytes.resize(kept);
        return false;
    }
    return result;
}

void CCondensedSave::TellBeyondReach(const std::string& path) const
{
    TellBeyondStitchFileReach(path, m_beyondReach, kCondensedReach);
}

} // namespace corvantia
