/*
 * Forwards bytes between TCP clients on loopback and a database server's Unix socket, on a thread
 * that can be told to pause or to cut its connections. The control methods store what is asked in
 * atomics, then number the change and wake the thread through a pipe. They return once a round of
 * its poll loop has taken that number in, or the loop has ended. Each round reads the mode first,
 * then polls, moves bytes, counts finished answers and takes new clients. The functions at the end
 * run test steps and check what they tell when the server is lost.
 */
#include "support/silent_relay.h"

#include "core/db/db_errors.h"
#include "platform/errors.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <list>
#include <utility>
#include <vector>

namespace tavelmor {
namespace {

constexpr size_t kChunk = 64 * 1024;

qint64 Now()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void NonBlocking(int socket)
{
    ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
}

// Call it straight after the failing system call, since the text comes from errno.
[[noreturn]] void Fail(const char* what)
{
    throw Exception(QString("The relay could not %1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno))));
}

/// One way of a connection: what was read from `from` and is still to be written to `to`.
struct Way {
    int from;
    int to;
    QByteArray pending;
    /// What is pending ends with the server's word that it is ready for the next statement.
    bool answers = false;
    /// Such an answer has been written in full since this was last cleared.
    bool answered = false;
};

/// The server's ReadyForQuery, which ends its answer to a statement: its type, its length and the transaction's state.
bool EndsAnAnswer(const QByteArray& bytes)
{
    // The message is six bytes: Z, a four-byte length of 5 that counts itself, and one state byte.
    // The length is compared with an explicit size because its text starts with zero bytes. The
    // server sends the same message at the end of a login, so that counts as an answer too.
    return bytes.size() >= 6 && bytes[bytes.size() - 6] == 'Z' &&
           bytes.sliced(bytes.size() - 5, 4) == QByteArray("\0\0\0\5", 4);
}

/// A client's connection and its own to the server.
struct Pair {
    int client;
    int server;
    Way up{client, server, {}};
    Way down{server, client, {}};
    bool closed = false;

    // The pair owns both descriptors, so taking it off the list is what hangs up on both sides.
    ~Pair()
    {
        ::close(client);
        ::close(server);
    }
};

/// Moves what it can along the way; false once a side has closed or failed.
bool Move(Way& way, short fromEvents, short toEvents)
{
    if (!way.pending.isEmpty() && (toEvents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
        // Without MSG_NOSIGNAL, writing to a side that has gone would raise SIGPIPE and end the
        // whole test process.
        const ssize_t written = ::send(way.to, way.pending.constData(), size_t(way.pending.size()), MSG_NOSIGNAL);
        if (written < 0)
            return errno == EAGAIN || errno == EINTR;
        // A send may take only part. The rest stays for a later round, and the answer counts only
        // once nothing is left.
        way.pending.remove(0, written);
        if (way.pending.isEmpty() && way.answers)
            way.answered = true;
    }
    // Reading waits until the last chunk is written, so a way holds at most 64 KiB and a slow
    // receiver holds back its sender. It also means that the bytes read before a hang-up are
    // delivered before the hang-up is noticed.
    if (way.pending.isEmpty() && (fromEvents & (POLLIN | POLLERR | POLLHUP)) != 0) {
        char buffer[kChunk];
        const ssize_t read = ::recv(way.from, buffer, sizeof buffer, 0);
        if (read == 0 || (read < 0 && errno != EAGAIN && errno != EINTR))
            return false;
        if (read > 0) {
            way.pending.append(buffer, read);
            way.answers = EndsAnAnswer(way.pending);
        }
    }
    return true;
}

} // namespace

SilentRelay::SilentRelay(const ConnectionSettings& server)
    : server_(server), target_(QString("%1/.s.PGSQL.%2").arg(server.host).arg(server.port > 0 ? server.port : 5432))
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address has port 0, so the system picks a free one, and getsockname reads back which.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        Fail("listen");
    port_ = ntohs(address.sin_port);
    // As it resumes it takes in all who connected while it was silent, and waits for no one more.
    NonBlocking(listener_);
    if (::pipe(wake_) != 0)
        Fail("make its pipe");
    // The loop empties this end by reading until nothing is left, and a blocking read would stop
    // it there.
    NonBlocking(wake_[0]);
    thread_ = std::thread([this] { Serve(); });
}

SilentRelay::~SilentRelay()
{
    // Set before the wake, else the thread could wake, see no end and sleep again, and the join
    // would hang. The descriptors are closed only after the join, as the thread uses them until
    // then.
    ending_ = true;
    Wake();
    thread_.join();
    for (const int socket : {listener_, wake_[0], wake_[1]})
        ::close(socket);
}

ConnectionSettings SilentRelay::Settings() const
{
    ConnectionSettings settings = server_;
    settings.host = "127.0.0.1";
    settings.port = port_;
    // The relay finds the end of an answer in the plain bytes, which encryption would hide.
    settings.sslMode = "disable";
    return settings;
}

void SilentRelay::Silence(int milliseconds)
{
    // Called at 10 000 with 300, it stores 10 300; with 0 it stores 0, which sets no end.
    resumeAt_ = milliseconds > 0 ? Now() + milliseconds : 0;
    silent_ = true;
    Settle();
}

void SilentRelay::Resume()
{
    resumeAt_ = 0;
    silent_ = false;
    Settle();
}

void SilentRelay::CutAfterNextAnswer(int answers)
{
    cutAsked_ = answers;
    Settle();
}

void SilentRelay::Settle()
{
    // Else a connection begun just after `Resume`, as the relay's thread wakes late, is taken for one begun while
    // silent, and comes late.
    std::unique_lock lock(settling_);
    const quint64 asked = ++changes_;
    Wake();
    // One round may take in several changes, hence "at least" the number asked. A loop that has
    // stopped would take in none, so that ends the wait as well.
    settled_.wait(lock, [&] { return taken_ >= asked || served_; });
}

void SilentRelay::Wake() const
{
    const char byte = 0;
    // The byte's value does not matter. It stays in the pipe, so a wake that comes just before the
    // poll still ends it.
    [[maybe_unused]] const ssize_t written = ::write(wake_[1], &byte, 1);
}

void SilentRelay::Serve()
{
    // A list never moves its elements. A vector would copy pairs as it grew, and destroying the
    // old ones would close sockets still in use.
    std::list<Pair> pairs;
    // Connections begun while silent, taken but not passed on until `releaseAt`, when some come late.
    std::vector<int> held;
    qint64 releaseAt = 0;
    bool wasSilent = false;
    // The answers still to pass on before the cut, counted from the round that took the request in.
    int answersBeforeCut = 0;
    // Takes over the client: it ends up in a pair, or is closed if the server cannot be reached,
    // and then it is not counted.
    const auto passOn = [&](int client) {
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = target_.toLocal8Bit();
        std::memcpy(address.sun_path, path.constData(), std::min(size_t(path.size()), sizeof address.sun_path - 1));
        if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(client);
            if (server >= 0)
                ::close(server);
            return;
        }
        NonBlocking(client);
        NonBlocking(server);
        pairs.emplace_back(client, server);
        ++accepted_;
    };
    while (!ending_) {
        quint64 changes = 0;
        {
            // The number is read before the modes, while callers store the mode before raising the
            // number. So a change reported as taken in is one this round has seen.
            const std::lock_guard lock(settling_);
            changes = changes_;
        }
        if (const int asked = cutAsked_.exchange(0); asked > 0)
            answersBeforeCut = asked;
        if (const qint64 resumeAt = resumeAt_; silent_ && resumeAt > 0 && Now() >= resumeAt) {
            resumeAt_ = 0;
            silent_ = false;
        }
        const bool silent = silent_;
        const int late = late_;
        // Only the round that ends a silence sets the release time: resumed at 10 000 with 500
        // late, it is 10 500. Whoever is queued by then began during the silence and is held.
        if (wasSilent && !silent) {
            releaseAt = Now() + late;
            while (late > 0) {
                const int client = ::accept(listener_, nullptr, nullptr);
                if (client < 0)
                    break;
                held.push_back(client);
            }
        }
        wasSilent = silent;
        {
            // Reported only after the queue is emptied, so a client that connects once the caller
            // is released is not held with the late ones.
            const std::lock_guard lock(settling_);
            taken_ = changes;
        }
        settled_.notify_all();
        // While silent nothing is watched but the pipe: what comes waits in the system's buffers, and so do those who
        // connect, in the listener's queue, unless they are to come late.
        std::vector<pollfd> watched{{wake_[0], POLLIN, 0}};
        if (!silent || late > 0)
            watched.push_back({listener_, POLLIN, 0});
        if (!silent) {
            for (Pair& pair : pairs) {
                for (const Way* way : {&pair.up, &pair.down}) {
                    watched.push_back({way->from, short(way->pending.isEmpty() ? POLLIN : 0), 0});
                    watched.push_back({way->to, short(way->pending.isEmpty() ? 0 : POLLOUT), 0});
                }
            }
        }
        const qint64 resumeAt = resumeAt_;
        // A time already past gives 0, since poll takes a negative wait as one without end.
        int wait = silent && resumeAt > 0 ? int(std::max<qint64>(resumeAt - Now(), 0)) : -1;
        if (!silent && !held.empty())
            wait = int(std::max<qint64>(releaseAt - Now(), 0));
        if (::poll(watched.data(), watched.size(), wait) < 0 && errno != EINTR)
            break;
        char drained[64];
        while (::read(wake_[0], drained, sizeof drained) > 0) {
        }
        if (silent) {
            if (watched.size() > 1 && (watched[1].revents & POLLIN) != 0) {
                if (const int client = ::accept(listener_, nullptr, nullptr); client >= 0)
                    held.push_back(client);
            }
            continue;
        }
        // Silence may have begun during the poll. What it reported is left unread, and a later
        // poll reports it again.
        if (silent_)
            continue;
        if (!held.empty() && Now() >= releaseAt) {
            for (const int client : std::exchange(held, {}))
                passOn(client);
        }
        // The pipe and the listener come first, then four entries for each pair, in the list's
        // order.
        size_t place = 2;
        for (Pair& pair : pairs) {
            // Held clients passed on just above are at the end of the list and were not polled
            // this round.
            if (place >= watched.size())
                break;
            for (Way* way : {&pair.up, &pair.down}) {
                const short fromEvents = watched[place++].revents;
                const short toEvents = watched[place++].revents;
                if (!pair.closed && !Move(*way, fromEvents, toEvents))
                    pair.closed = true;
            }
        }
        // Asked for 2, the first round with a finished answer leaves 1 and the next such round
        // cuts. The answer has been written by then, so its client gets it before the hang-up.
        if (answersBeforeCut > 0 && std::ranges::any_of(pairs, [](const Pair& pair) { return pair.down.answered; }) &&
            --answersBeforeCut == 0) {
            for (Pair& pair : pairs)
                pair.closed = true;
        }
        // Cleared even when no cut is asked, so that earlier answers do not count towards a later
        // one.
        for (Pair& pair : pairs)
            pair.down.answered = false;
        pairs.remove_if([](const Pair& pair) { return pair.closed; });
        if ((watched[1].revents & POLLIN) == 0)
            continue;
        // One client is taken in a round; others stay queued and wake the next poll.
        if (const int client = ::accept(listener_, nullptr, nullptr); client >= 0)
            passOn(client);
    }
    for (const int client : held)
        ::close(client);
    {
        const std::lock_guard lock(settling_);
        served_ = true;
    }
    settled_.notify_all();
}

ToldOfLoss WhatIsTold(const std::function<void()>& step)
{
    try {
        step();
    } catch (const EConnectionError& error) {
        return {error.Message, error.Details};
    } catch (const Exception& error) {
        return {error.Message, {}};
    }
    // A step that raises nothing gives two empty texts, which TellsTheLoss rejects.
    return {};
}

testing::AssertionResult TellsTheLoss(const ToldOfLoss& told, const QString& details)
{
    // The message is compared by its beginning only, the details in full.
    if (!told.message.startsWith("Veritabanı sunucusuyla bağlantı kurulamadı ya da kesildi"))
        return testing::AssertionFailure() << "told: " << told.message.toStdString();
    if (told.details != details)
        return testing::AssertionFailure()
               << "details: " << told.details.toStdString() << "\nnot: " << details.toStdString();
    return testing::AssertionSuccess();
}

void ExpectEachTellsTheLossThenIsRefused(SilentRelay& relay, int answers, const QString& refusal,
                                         std::initializer_list<std::function<void()>> steps,
                                         const std::function<bool(const EKovrelWarning&)>& refused)
{
    int number = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << ++number);
        // Asked anew for each step, because a cut is used up once made. The second run below
        // therefore meets a relay that passes everything on.
        relay.CutAfterNextAnswer(answers);
        EXPECT_TRUE(TellsTheLoss(WhatIsTold(step), refusal));

        try {
            step();
            ADD_FAILURE() << "went on, where it was refused as the server went";
        } catch (const EKovrelWarning& warning) {
            EXPECT_TRUE(refused(warning)) << qPrintable(warning.Message);
        }
    }
}

} // namespace tavelmor
