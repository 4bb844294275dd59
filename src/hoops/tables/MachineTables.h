#pragma once

#include "platform/db/Recordset.h"

#include <cstdint>
#include <memory>
#include <string>

namespace corvantia {

class CHoopTable;

/// Which speed table of a machine: the one for caps or the one for flat goods.
enum class SpeedTableType : std::int32_t { Caps = 0, Flats = 1 };

/// The sewing speeds that a machine reaches by stitch length.
class CStitchMetricsTable : public CDaoRecordset {
public:
    explicit CStitchMetricsTable(SqlDatabase& database) : CDaoRecordset(database) { }

    std::string GetDefaultSQL() const override { return "[StitchMetrics]"; }
    void DoFieldExchange(CFieldExchange& exchange) override;

    std::int32_t m_machineId = 0;
    std::int32_t m_speedTableType = 0;
    /// Millimetres.
    float m_stitchLength = 0.0f;
    /// Stitches per minute.
    std::int32_t m_spm = 0;
};

/// One embroidery machine.
class CMachineTable : public CDaoRecordset {
public:
    explicit CMachineTable(SqlDatabase& database) : CDaoRecordset(database) { }

    std::string GetDefaultSQL() const override { return "[Machine]"; }
    void DoFieldExchange(CFieldExchange& exchange) override;

    /// The hoops that fit this machine by [Hoop ID], or null when none does.
    std::unique_ptr<CHoopTable> OpenHoops();
    /// The speed rows of this machine for one table type, slowest first, or null when there are none.
    std::unique_ptr<CStitchMetricsTable> OpenStitchMetrics(SpeedTableType type);

    std::int32_t m_uniqueId = 0;
    std::string m_machineName;
    /// A maker code; the sew-time estimate lists only machines whose code is 0.
    std::int32_t m_manufacturer = 0;
};

/// Which hoop fits which machine.
class CMachineToHoopTable : public CDaoRecordset {
public:
    explicit CMachineToHoopTable(SqlDatabase& database) : CDaoRecordset(database) { }

    std::string GetDefaultSQL() const override { return "[MachineToHoop]"; }
    void DoFieldExchange(CFieldExchange& exchange) override;
    void CopyFrom(const CMachineToHoopTable& source);

    std::int32_t m_machineId = 0;
    std::int32_t m_hoopId = 0;
};

/// A machine as the lists of machines keep it.
struct CMachineEntry {
    explicit CMachineEntry(const CMachineTable& machine)
        : m_uniqueId(machine.m_uniqueId), m_machineName(machine.m_machineName), m_manufacturer(machine.m_manufacturer)
    {
    }

    std::int32_t m_uniqueId = 0;
    std::string m_machineName;
    std::int32_t m_manufacturer = 0;
};

} // namespace corvantia
