#pragma once

#include <QByteArray>

#include <set>
#include <sys/types.h>
#include <vector>

namespace tavelmor {

/// The descriptors of this process's sockets whose peer is the local socket at `path`.
std::vector<int> OwnSocketsToPath(const QByteArray& path);

/// The descriptors of this process's sockets whose peer listens on the IPv4 port `port`.
std::vector<int> OwnSocketsToPort(int port);

/// The connections that those sockets are ends of: a socket and its duplicates are one.
std::set<ino_t> ConnectionsOf(const std::vector<int>& sockets);

} // namespace tavelmor
