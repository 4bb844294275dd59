#pragma once

#include "platform/db/Recordset.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace corvantia {

class CMeasurements;

/// Shape kinds of hoops and rings, as stored in [Hoop Type] and [Ring Type].
enum HoopType : std::int32_t {
    HOOP_TYPE_CAP = 0,
    HOOP_TYPE_WIDE_CAP = 1,
    HOOP_TYPE_OVAL = 2,
    HOOP_TYPE_RECTANGULAR = 3,
    HOOP_TYPE_CIRCULAR = 4,
    HOOP_TYPE_SQUARE = 5,
    HOOP_TYPE_CUSTOM_SHAPE = 6,
    HOOP_TYPE_ROUND_RECTANGULAR = 7,
    HOOP_TYPE_SASH = 8,
    HOOP_TYPE_DOUBLE_HEIGHT_ROUND_RECT = 9,
    HOOP_TYPE_FLAT = 10,
};
constexpr int kHoopTypeCount = 11;
/// Kinds from this one on are offered only for hoops that are not editable.
constexpr int kFirstFixedHoopType = HOOP_TYPE_ROUND_RECTANGULAR;
/// The name of a kind as the type lists show it; empty outside the list.
const char* HoopTypeName(int type);

/// Which ring of a hoop a copy fills.
enum class HoopRingRole { OuterHoop = 0, SewField = 1 };

/// A ring: the outer hoop or the sew field of a hoop, or one ring of a multi-ring hoop.
class CRingTable : public CDaoRecordset {
public:
    explicit CRingTable(SqlDatabase& database) : CDaoRecordset(database) { }

    std::string GetDefaultSQL() const override { return "[Ring]"; }
    void DoFieldExchange(CFieldExchange& exchange) override;

    void Clear();
    void CopyFrom(const CRingTable& source);
    /// Copies the custom outline of the source database's point row into this database and points
    /// [Ring Shape] at the copy. The receiver stands on its row in edit mode.
    void CopyPointsFrom(std::int32_t pointId, SqlDatabase& sourceDatabase);
    /// Opens the source on the query and, when it finds a ring, appends a copy of it (with its outline) to this
    /// recordset, leaving the new row in edit mode for the caller to save.
    bool CopyWithPointsFrom(const std::string& condition, const std::vector<SqlValue>& parameters, CRingTable& source,
        SqlDatabase& sourceDatabase);

    std::int32_t m_uniqueId = 0;
    float m_xDimension = 0.0f;
    float m_yDimension = 0.0f;
    float m_xOffset = 0.0f;
    float m_yOffset = 0.0f;
    std::int32_t m_ringType = 0;
    std::int32_t m_ringShape = 0;
};

/// A custom outline of at most 32 points, centred on (0,0).
class CPointTable : public CDaoRecordset {
public:
    static constexpr int kMaxPoints = 32;

    explicit CPointTable(SqlDatabase& database) : CDaoRecordset(database) { }

    std::string GetDefaultSQL() const override { return "[Point]"; }
    void DoFieldExchange(CFieldExchange& exchange) override;
    void CopyFrom(const CPointTable& source);

    std::int32_t m_uniqueId = 0;
    std::int32_t m_numberOfPoints = 0;
    std::array<std::int32_t, kMaxPoints> m_x{};
    std::array<std::int32_t, kMaxPoints> m_y{};
};

/// The rings of a hoop that sews in several fields.
class CMultiRingTable : public CDaoRecordset {
public:
    static constexpr int kMaxRings = 10;

    explicit CMultiRingTable(SqlDatabase& database) : CDaoRecordset(database) { }

    std::string GetDefaultSQL() const override { return "[MultiRing]"; }
    void DoFieldExchange(CFieldExchange& exchange) override;

    void Clear();
    void CopyFrom(const CMultiRingTable& source);
    /// The rings of this multi-ring in the database's order, or null when it has none.
    std::unique_ptr<CRingTable> OpenRings();

    std::int32_t m_uniqueId = 0;
    std::int32_t m_numberOfRings = 0;
    std::array<std::int32_t, kMaxRings> m_ringIndex{};
};

/// One hoop.
class CHoopTable : public CDaoRecordset {
public:
    static constexpr std::int32_t kDefaultMargin = 146;

    explicit CHoopTable(SqlDatabase& database) : CDaoRecordset(database) { }

    std::string GetDefaultSQL() const override { return "[Hoop]"; }
    void DoFieldExchange(CFieldExchange& exchange) override;

    /// Starts appending a copy of the source row; [Selectable] is copied only when copySelectable is set.
    /// The caller finishes with Update.
    void CopyFrom(const CHoopTable& source, bool copySelectable);
    /// The name for the hoop units in force: [Hoop Name] for inches, [Metric Name] otherwise.
    std::string GetDisplayName(const CMeasurements& units) const;
    void CopyShapePointsFrom(std::int32_t pointId, SqlDatabase& sourceDatabase);
    void CopyRingFrom(HoopRingRole role, std::int32_t ringId, SqlDatabase& sourceDatabase);

    std::int32_t m_uniqueId = 0;
    std::int32_t m_hoopId = 0;
    std::string m_hoopName;
    std::string m_metricName;
    float m_xDimension = 0.0f;
    float m_yDimension = 0.0f;
    float m_xOffset = 0.0f;
    float m_yOffset = 0.0f;
    std::int32_t m_speedTable = 0;
    float m_hoopWidth = 0.0f;
    std::int32_t m_hoopType = 0;
    std::int32_t m_hoopShape = 0;
    std::int32_t m_outerHoopDef = 0;
    std::int32_t m_sewFieldDef = 0;
    std::string m_bitmap;
    std::int32_t m_multiRingIndex = 0;
    bool m_editable = false;
    bool m_noSewField = false;
    bool m_selectable = true;
    std::int32_t m_defaultMargin = kDefaultMargin;
};

/// The order part numbers of hoops.
class CHoopPartNumberTable : public CDaoRecordset {
public:
    explicit CHoopPartNumberTable(SqlDatabase& database) : CDaoRecordset(database) { }

    std::string GetDefaultSQL() const override { return "[PartNumbers]"; }
    void DoFieldExchange(CFieldExchange& exchange) override;
    void CopyFrom(const CHoopPartNumberTable& source);

    std::int32_t m_hoopId = 0;
    std::string m_partNumber;
};

} // namespace corvantia
