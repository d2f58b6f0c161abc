#pragma once

#include "core/session/connection_settings.h"
#include "platform/errors.h"

#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>

namespace tavelmor {

/// A TCP port of this machine that passes connections on to the test server's socket, as a server over the network
/// is reached. Told to fall silent, it behaves as a server whose network has gone (a cable pulled, the machine frozen):
/// it forwards nothing, answers nothing and takes no new connection, but closes nothing, so that no side learns of it;
/// what was sent meanwhile arrives once it resumes. It works on a thread of its own, whatever the test's threads do.
class SilentRelay {
public:
    /// To the server that `server` names by its socket folder and port.
    explicit SilentRelay(const ConnectionSettings& server);
    ~SilentRelay();
    SilentRelay(const SilentRelay&) = delete;
    SilentRelay& operator=(const SilentRelay&) = delete;

    /// The server's settings, reached through the relay, without encryption.
    ConnectionSettings Settings() const;
    /// For so many milliseconds, after which it resumes by itself, as a network that comes back; 0: until `Resume`.
    /// Both return once the relay's thread has taken the change in: what is sent or begun from then on meets the new
    /// mode, however late that thread runs.
    void Silence(int milliseconds = 0);
    void Resume();
    /// Once the server has answered so many more statements in full, the relay closes every connection that it passes
    /// on, as a server that stops just after answering the last of them: the program learns of it at its next
    /// statement. It returns once the relay's thread has taken it in: an answer that it was still passing on as it was
    /// asked, such as that of the statement before, does not count.
    void CutAfterNextAnswer(int answers = 1);
    /// Connections begun while it is silent get through only so many milliseconds after it resumes, as the system sends
    /// the first packet of one that went unanswered again only after a growing wait; those begun since, at once. 0 (as
    /// it starts): all as soon as it resumes.
    void LateConnections(int milliseconds) { late_ = milliseconds; }
    /// How many connections it has taken so far.
    int Accepted() const { return accepted_; }

private:
    void Serve();
    void Wake() const;
    /// Waits until the relay's thread has begun a round since the last change of mode.
    void Settle();

    ConnectionSettings server_;
    QString target_;
    int listener_ = -1;
    int port_ = 0;
    /// Written to wake the relay's thread: at a change of mode, and at the end.
    int wake_[2] = {-1, -1};
    std::atomic<bool> silent_ = false;
    /// When a silence for a while ends, in milliseconds of the steady clock; 0 for none.
    std::atomic<qint64> resumeAt_ = 0;
    std::atomic<int> late_ = 0;
    std::atomic<bool> ending_ = false;
    /// What `CutAfterNextAnswer` asked, until the relay's thread takes it in.
    std::atomic<int> cutAsked_ = 0;
    std::atomic<int> accepted_ = 0;
    /// Changes of mode made, and those that the relay's thread has taken in; `served_` once it has stopped.
    std::mutex settling_;
    std::condition_variable settled_;
    quint64 changes_ = 0;
    quint64 taken_ = 0;
    bool served_ = false;
    std::thread thread_;
};

/// What a step tells where the server goes as it runs: the message of what it raised, and the details of the lost
/// server's notice, which hold the words of a refusal that the server answered before it went (empty for another
/// failure).
struct ToldOfLoss {
    QString message;
    QString details;
};
ToldOfLoss WhatIsTold(const std::function<void()>& step);
/// Whether `told` is the lost server's notice with `details` beneath it.
testing::AssertionResult TellsTheLoss(const ToldOfLoss& told, const QString& details);
/// Each of `steps`, the server going once it has answered so many more statements through `relay`, tells the lost
/// server's notice with `refusal` beneath it; run again, on a new connection, it is refused with a warning that
/// `refused` accepts.
void ExpectEachTellsTheLossThenIsRefused(SilentRelay& relay, int answers, const QString& refusal,
                                         std::initializer_list<std::function<void()>> steps,
                                         const std::function<bool(const EKovrelWarning&)>& refused);

} // namespace tavelmor
