#include "platform/db/SqlTransaction.h"

#include "platform/db/SqlDatabase.h"

namespace corvantia {
namespace {

// A savepoint rather than BEGIN, so that a transaction may stand inside another one.
constexpr const char* kBegin = "SAVEPOINT corvantia_change";
constexpr const char* kKeep = "RELEASE corvantia_change";
constexpr const char* kUndo = "ROLLBACK TO corvantia_change";

} // namespace

SqlTransaction::SqlTransaction(SqlDatabase& database) : m_database(database)
{
    m_begun = m_database.Execute(kBegin);
}

SqlTransaction::~SqlTransaction()
{
    if (m_begun)
        Undo();
}

bool SqlTransaction::Commit()
{
    if (!m_begun)
        return false;
    if (m_database.Execute(kKeep)) {
        m_begun = false;
        return true;
    }
    Undo();
    return false;
}

void SqlTransaction::Undo()
{
    m_begun = false;
    // Rolling back to the savepoint keeps it open; releasing it then ends the transaction.
    m_database.Execute(kUndo);
    m_database.Execute(kKeep);
}

} // namespace corvantia
