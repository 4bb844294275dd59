#pragma once

namespace corvantia {

class SqlDatabase;

/// Makes the writes that follow one change of the database: kept by Commit, undone when the transaction ends
/// without it. Transactions nest, so a step that keeps its own writes together can run inside a larger one.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlDatabase& database);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    /// False when the database refused to begin; nothing is kept then.
    bool Begun() const { return m_begun; }
    /// Keeps the writes; false when they could not be kept, and then they are undone.
    bool Commit();

private:
    void Undo();

    SqlDatabase& m_database;
    bool m_begun = false;
};

} // namespace corvantia
