#pragma once

#include <QString>

namespace tavelmor {

/// People's login passwords, kept as Argon2id hashes in the users' table of each company.
QString HashPassword(const QString& password);
/// Whether the password is the one behind the hash. An empty hash matches nothing, after as long a time as a known one.
bool PasswordMatches(const QString& password, const QString& hash);

} // namespace tavelmor
