/*
 * Binds the machine, speed and machine-to-hoop rows to their columns, and follows a machine's
 * [Unique ID] to the rows that belong to it. Both openers query by m_uniqueId, so the machine has
 * to stand on its row first. The caller owns the recordset it gets back, which holds at least one
 * row.
 */
#include "hoops/tables/MachineTables.h"

#include "hoops/tables/HoopTables.h"

namespace corvantia {

void CStitchMetricsTable::DoFieldExchange(CFieldExchange& exchange)
{
    exchange.Long("[Machine ID]", m_machineId);
    exchange.Long("[Speed Table Type]", m_speedTableType);
    exchange.Single("[Stitch Length]", m_stitchLength);
    exchange.Long("[SPM]", m_spm);
}

void CMachineTable::DoFieldExchange(CFieldExchange& exchange)
{
    exchange.Key("[Unique ID]", m_uniqueId);
    exchange.Text("[Machine Name]", m_machineName);
    exchange.Long("[Manufacturer]", m_manufacturer);
}

// Works in two queries: the link rows name the hoop ids, then one query fetches those hoops.
std::unique_ptr<CHoopTable> CMachineTable::OpenHoops()
{
    CMachineToHoopTable links(Database());
    if (!links.Open("[Machine ID] = ?", {std::int64_t{m_uniqueId}}) || links.IsEOF())
        return nullptr;
    std::string condition;
    std::vector<SqlValue> parameters;
    for (; !links.IsEOF(); links.MoveNext()) {
        // Each link adds one placeholder and one parameter in step; links to hoops 3 and 7 give
        // "[Hoop ID] = ? OR [Hoop ID] = ?" with {3, 7}.
        condition += condition.empty() ? "[Hoop ID] = ?" : " OR [Hoop ID] = ?";
        parameters.emplace_back(std::int64_t{links.m_hoopId});
    }
    auto hoops = std::make_unique<CHoopTable>(Database());
    if (!hoops->Open(condition, parameters, "[Hoop ID]") || hoops->IsEOF())
        return nullptr;
    return hoops;
}

std::unique_ptr<CStitchMetricsTable> CMachineTable::OpenStitchMetrics(SpeedTableType type)
{
    auto metrics = std::make_unique<CStitchMetricsTable>(Database());
    const std::vector<SqlValue> parameters{std::int64_t{m_uniqueId}, std::int64_t{static_cast<std::int32_t>(type)}};
    if (!metrics->Open("[Machine ID] = ? AND [Speed Table Type] = ?", parameters, "[SPM]") || metrics->IsEOF())
        return nullptr;
    return metrics;
}

void CMachineToHoopTable::DoFieldExchange(CFieldExchange& exchange)
{
    exchange.Long("[Machine ID]", m_machineId);
    exchange.Long("[Hoop ID]", m_hoopId);
}

// Only fills the new row; the caller still has to save it.
void CMachineToHoopTable::CopyFrom(const CMachineToHoopTable& source)
{
    AddNew();
    m_machineId = source.m_machineId;
    m_hoopId = source.m_hoopId;
}

} // namespace corvantia
