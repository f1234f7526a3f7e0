#pragma once

namespace raz {

// A scoped transaction on the process's connection: rolls back unless
// committed. Nested scopes become savepoints, so a batch can wrap many posts
// in one transaction while each post stays atomic on its own.
class TSqlTransaction {
public:
    TSqlTransaction();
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
