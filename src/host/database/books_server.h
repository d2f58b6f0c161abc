#pragma once

#include "host/database/admin_connection.h"

#include <memory>

namespace tavelmor {

class PrivateCluster;

/// The database that holds the books, at the current schema: on the shared server that the section [Sunucu] of the
/// settings names, or else in the private cluster of the home folder, which is made on first use.
class BooksServer {
public:
    BooksServer();
    ~BooksServer();

    bool IsShared() const { return !cluster_; }
    const ConnectionSettings& Address() const { return address_; }
    /// Restarts the private cluster after a crash. A shared server is its administrator's to restart.
    void Revive() const;

private:
    std::unique_ptr<PrivateCluster> cluster_;
    ConnectionSettings address_;
};

} // namespace tavelmor
