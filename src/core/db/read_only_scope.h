#pragma once

// An object that the company makes for the program to read, such as the view of its own check, may be made after its
// books were loaded, and the reading role of users' statements (`UserStatementScope`) is granted no view made since.

#include "core/db/sql.h"

namespace tavelmor {

/// While it lives, statements on the connection run in a unit that is never committed and, on PostgreSQL, read only,
/// with the connection's own rights: what the company's object reads it reads, and whatever it would change is refused
/// or undone.
class ReadOnlyScope {
public:
    explicit ReadOnlyScope(ConnectionPtr connection);
    ReadOnlyScope();

private:
    Transaction undone_;
};

} // namespace tavelmor
