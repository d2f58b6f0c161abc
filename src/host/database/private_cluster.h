#pragma once

#include "host/database/admin_connection.h"

#include <memory>

namespace tavelmor {

class FileLock;

/// A PostgreSQL server of our own in one folder, which only its owner can enter; it listens on a Unix socket there.
///
/// Any number of processes may use the same folder at once: the first creates or starts the server, the last stops it.
/// A server that crashed, or whose users did, is taken up again by the next. Root runs it as the user `postgres`.
class PrivateCluster {
public:
    enum class Durability {
        Books,    ///< What was committed survives a power cut.
        ThrowAway ///< Fast, for tests; made anew when it does not start.
    };

    /// Returns when the server accepts connections; raises HostError when it cannot be started.
    explicit PrivateCluster(const QString& folder, Durability durability = Durability::Books);
    ~PrivateCluster();
    PrivateCluster(const PrivateCluster&) = delete;
    PrivateCluster& operator=(const PrivateCluster&) = delete;

    /// The address of one of its databases, for the working role: an ordinary role that owns the books' database.
    /// "postgres" always exists.
    ConnectionSettings Address(const QString& database = "postgres") const;
    /// The same for the superuser, which only starts the server, makes databases and roles, and hands them over.
    ConnectionSettings ServerAddress(const QString& database = "postgres") const;

    /// Makes the database if it is missing, and the working role its owner and that of everything in it, as it is of
    /// what the schema's files make. A database made by an earlier build, whose objects the superuser owns, is handed
    /// over. Cheap when nothing is to be done.
    void PrepareDatabase(const QString& database) const;

    /// Starts the server again if it has died since. Cheap while it lives, so that a long-running user can ask often.
    void Revive();

private:
    void EnsureRunning();
    void Initialise();
    void Start(FileLock& serverLock);
    void Stop();
    QString Path(const QString& name) const;
    QString Failure(const QString& what) const;

    QString folder_;
    Durability durability_;
    std::unique_ptr<FileLock> usersLock_;
    std::shared_ptr<const int> folderDescriptor_;
};

} // namespace tavelmor
