/*
 * Finds this process's own connected sockets by the address at their other end, a local socket's
 * path or a port, by going through its open descriptors in /proc. The descriptors found can then
 * be turned into inode numbers, which tell one connection from another even when a descriptor's
 * number is used again.
 */
#include "support/own_sockets.h"

#include <QDir>

#include <cstring>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace tavelmor {
namespace {

/// The descriptors of this process's sockets whose peer address `reaches` takes.
std::vector<int> OwnSockets(const std::function<bool(const sockaddr_storage&, socklen_t)>& reaches)
{
    std::vector<int> sockets;
    for (const QString& entry :
         QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const int descriptor = entry.toInt();
        struct stat facts {};
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        // A descriptor closed since the listing fails the first call, and a listening or
        // unconnected socket has no peer; both are passed over.
        if (::fstat(descriptor, &facts) == 0 && S_ISSOCK(facts.st_mode) &&
            ::getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &length) == 0 && reaches(peer, length))
            sockets.push_back(descriptor);
    }
    return sockets;
}

} // namespace

std::vector<int> OwnSocketsToPath(const QByteArray& path)
{
    return OwnSockets([&](const sockaddr_storage& address, socklen_t length) {
        const auto& peer = reinterpret_cast<const sockaddr_un&>(address);
        // An unnamed peer reports a length that ends before the path.
        if (peer.sun_family != AF_UNIX || length <= offsetof(sockaddr_un, sun_path))
            return false;
        // The path need not end in a zero byte, so the reported length bounds the search for one.
        const size_t room = length - offsetof(sockaddr_un, sun_path);
        return QByteArray(peer.sun_path, int(::strnlen(peer.sun_path, room))) == path;
    });
}

std::vector<int> OwnSocketsToPort(int port)
{
    return OwnSockets([&](const sockaddr_storage& address, socklen_t) {
        const auto& peer = reinterpret_cast<const sockaddr_in&>(address);
        // The port is stored in network byte order.
        return peer.sin_family == AF_INET && ntohs(peer.sin_port) == port;
    });
}

std::set<ino_t> ConnectionsOf(const std::vector<int>& sockets)
{
    std::set<ino_t> connections;
    for (const int socket : sockets) {
        struct stat facts {};
        // Duplicated descriptors share an inode, so they count as one connection.
        if (::fstat(socket, &facts) == 0)
            connections.insert(facts.st_ino);
    }
    return connections;
}

} // namespace tavelmor
