#pragma once

namespace raz {

// A scoped transaction on the process's connection: rolls back unless
// committed. Nested scopes become savepoints, so a batch can wrap many posts
// in one transaction while each post stays atomic on its own.
class TSqlTransaction {
public:
    // Immediate takes the write lock at once (outermost scope only), so what
    // the transaction reads before writing cannot be changed by another
    // program meanwhile (allocating the next record number).
    enum class Mode { Deferred, Immediate };
    explicit TSqlTransaction(Mode mode = Mode::Deferred);
    ~TSqlTransaction();
    void commit();
    void rollback();
    static int depth();

    TSqlTransaction(const TSqlTransaction&) = delete;
    TSqlTransaction& operator=(const TSqlTransaction&) = delete;

private:
    int m_level;
    bool m_done = false;
};

} // namespace raz
