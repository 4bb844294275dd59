/*
 * Edits the outer hoop and the ring offsets of a multi-ring hoop. Load opens the rows that the
 * hoop refers to and keeps them in m_outer and m_multiRing; a null member means that the next
 * write appends a row and stores its number in the hoop. Both ways of saving pass through
 * AsOneChange, which runs the write steps in one transaction and restores the hoop and the typed
 * values on failure.
 */
#include "hoops/edit/MultiRingEdit.h"

#include "hoops/HoopDatabase.h"
#include "hoops/model/Hoop.h"
#include "hoops/tables/HoopTables.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlTransaction.h"
#include "platform/host/Prompts.h"
#include "platform/units/Measurements.h"

#include <algorithm>

namespace corvantia {
namespace {

constexpr const char* kNotSaved = "The multi-ring hoop could not be saved, so the hoop database is unchanged:\n";

SqlDatabase* Connection(const CHoop& hoop)
{
    return hoop.m_pDatabase ? hoop.m_pDatabase->Database() : nullptr;
}

/// A recordset on no row, ready to append to its table.
template <typename Table> std::unique_ptr<Table> NewRow(SqlDatabase& database)
{
    // AddNew has already been called on the result, so the caller just fills the fields and calls
    // Update. Null means that the table could not be opened.
    auto table = std::make_unique<Table>(database);
    if (!table->Open("[Unique ID] = ?", {std::int64_t{0}}))
        return nullptr;
    table->AddNew();
    return table;
}

} // namespace

CMultiRingEdit::CMultiRingEdit(CHoop& hoop, const CMeasurements& units) : m_hoop(hoop), m_units(units)
{
    Load();
}

CMultiRingEdit::~CMultiRingEdit() = default;

bool CMultiRingEdit::Editable() const
{
    return m_hoop.m_bEditable;
}

int CMultiRingEdit::OfferedTypeCount() const
{
    return Editable() ? kFirstFixedHoopType : kHoopTypeCount;
}

float CMultiRingEdit::ToPoints(float value) const
{
    return static_cast<float>(m_units.ToPoints(PV_HOOPS, static_cast<double>(value)));
}

float CMultiRingEdit::FromPoints(float value) const
{
    return static_cast<float>(m_units.FromPoints(PV_HOOPS, static_cast<double>(value), nullptr, false));
}

void CMultiRingEdit::Load()
{
    values = MultiRingValues{};
    m_multiRing.reset();
    m_outer.reset();
    if (!m_hoop.m_pDatabase)
        return;
    if (m_hoop.m_nMultiRingIndex != 0) {
        m_multiRing = m_hoop.m_pDatabase->OpenMultiRing(m_hoop.m_nMultiRingIndex);
        // A number that leads to no row is cleared in the hoop object only; nothing is saved here.
        // WriteRings then sees no multi-ring and appends one.
        if (!m_multiRing)
            m_hoop.m_nMultiRingIndex = 0;
    }
    if (m_multiRing) {
        values.ringCount = std::clamp(m_multiRing->m_numberOfRings, 0, MultiRingValues::kMaxRings);
        if (auto rings = m_multiRing->OpenRings()) {
            // The count that the rings bear out is stored; the count shown stays as it was.
            m_multiRing->Edit();
            m_multiRing->m_numberOfRings = static_cast<std::int32_t>(rings->GetRecordCount());
            m_multiRing->Update();
            // Stops at whichever ends first. With a stored count of 5 but only 3 rings, ringCount
            // stays 5, the row now says 3, and the last two offsets remain 0.
            for (int i = 0; i < values.ringCount && !rings->IsEOF(); ++i, rings->MoveNext()) {
                values.xOffset[i] = FromPoints(rings->m_xOffset);
                values.yOffset[i] = FromPoints(rings->m_yOffset);
            }
        }
    }
    if (m_hoop.m_nOuterHoopDef != 0) {
        m_outer = m_hoop.m_pDatabase->OpenRing(m_hoop.m_nOuterHoopDef);
        if (!m_outer) {
            m_hoop.m_nOuterHoopDef = 0;
        } else {
            values.outerType = m_outer->m_ringType;
            values.outerXSize = FromPoints(m_outer->m_xDimension);
            values.outerYSize = FromPoints(m_outer->m_yDimension);
        }
    }
}

bool CMultiRingEdit::Apply()
{
    return AsOneChange(&CMultiRingEdit::WriteAll);
}

bool CMultiRingEdit::WriteAll()
{
    // With no ring or one, an existing multi-ring stays as it is.
    return WriteOuterHoop() && (values.ringCount <= 1 || WriteRings());
}

bool CMultiRingEdit::SaveOuterHoop()
{
    return AsOneChange(&CMultiRingEdit::WriteOuterHoop);
}

// Takes the write step as a member pointer so that Apply and SaveOuterHoop share one failure path.
// The steps dereference the connection unchecked, which holds because it is tested here first.
bool CMultiRingEdit::AsOneChange(bool (CMultiRingEdit::*write)())
{
    SqlDatabase* connection = Connection(m_hoop);
    if (!connection)
        return false;
    // The write steps put new row numbers into m_hoop before the commit, so a failure needs this
    // copy to undo them.
    const CHoop before = m_hoop;
    bool saved = false;
    {
        SqlTransaction change(*connection);
        saved = change.Begun() && (this->*write)() && change.Commit();
    }
    if (saved)
        return true;
    // Read before Load, whose own queries go through the same connection.
    const std::string reason = connection->LastError();
    const MultiRingValues typed = values;
    // The hoop must be restored before Load, which reopens m_outer and m_multiRing by its numbers
    // and so lets go of rows appended in the failed transaction. The typed values follow, since
    // Load resets them.
    m_hoop = before;
    Load();
    values = typed;
    CurrentPrompts().Tell(kNotSaved + reason, PromptIcon::Error);
    return false;
}

bool CMultiRingEdit::WriteOuterHoop()
{
    const bool isNew = !m_outer;
    if (isNew)
        m_outer = NewRow<CRingTable>(*Connection(m_hoop));
    else if (!m_outer->Edit())
        return false;
    // Catches a failed NewRow; an existing ring has passed Edit by now.
    if (!m_outer)
        return false;
    m_outer->m_ringType = values.outerType;
    // A custom outer hoop keeps the outline and extents that its shape editor wrote.
    if (values.outerType != HOOP_TYPE_CUSTOM_SHAPE) {
        m_outer->m_ringShape = 0;
        m_outer->m_xDimension = ToPoints(values.outerXSize);
        m_outer->m_yDimension = ToPoints(values.outerYSize);
    }
    // MoveToLastModified makes the written row current, so that m_uniqueId below is the number of
    // the ring just appended.
    if (!m_outer->Update() || !m_outer->MoveToLastModified())
        return false;
    if (isNew) {
        m_hoop.m_nOuterHoopDef = m_outer->m_uniqueId;
        return m_hoop.SaveToDatabase();
    }
    return true;
}

bool CMultiRingEdit::WriteRings()
{
    SqlDatabase& connection = *Connection(m_hoop);
    const bool isNew = !m_multiRing;
    if (isNew) {
        m_multiRing = NewRow<CMultiRingTable>(connection);
        if (!m_multiRing)
            return false;
        m_multiRing->Clear();
    } else if (!m_multiRing->Edit()) {
        return false;
    }
    // At least 2, because WriteAll comes here only for more than one ring; the upper limit keeps
    // the index inside the arrays.
    const int count = std::min(values.ringCount, MultiRingValues::kMaxRings);
    m_multiRing->m_numberOfRings = count;
    for (int i = 0; i < count; ++i) {
        // A slot holding 0, or the number of a ring that is gone, gets a new ring; otherwise the
        // ring is changed in place and keeps its number. Raising the count from 2 to 3 thus edits
        // two rings and, if the third slot is 0, appends one.
        const std::int32_t index = m_multiRing->m_ringIndex[i];
        CRingTable ring(connection);
        if (!ring.Open("[Unique ID] = ?", {std::int64_t{index}}))
            return false;
        if (index != 0 && !ring.IsEOF())
            ring.Edit();
        else
            ring.AddNew();
        ring.m_xOffset = ToPoints(values.xOffset[i]);
        ring.m_yOffset = ToPoints(values.yOffset[i]);
        if (!ring.Update() || !ring.MoveToLastModified())
            return false;
        m_multiRing->m_ringIndex[i] = ring.m_uniqueId;
    }
    // Comes after the loop because the row stores the ring numbers that the loop collects.
    if (!m_multiRing->Update() || !m_multiRing->MoveToLastModified())
        return false;
    // The hoop row needs writing only when it has a new multi-ring number to record.
    if (isNew) {
        m_hoop.m_nMultiRingIndex = m_multiRing->m_uniqueId;
        return m_hoop.SaveToDatabase();
    }
    return true;
}

} // namespace corvantia
