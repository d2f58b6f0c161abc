#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>

namespace tavelmor {

/// The channel to the profiler tool, which listens on the local socket `PipeServer` in the home folder. A message, in
/// either direction, is its length in bytes (32 bits, little-endian) and a JSON object in UTF-16 little-endian.
/// The tool's messages set the three switches. Any thread may send.
class TKovrelProfilerClient {
public:
    static TKovrelProfilerClient& Instance();
    TKovrelProfilerClient() = default;
    ~TKovrelProfilerClient();

    /// Takes in what the tool has sent, and tries twice to connect. False also while the tool wants nothing.
    bool Connect();
    /// False when the message was dropped.
    bool SendData(const QString& json);
    /// Closes the channel until `Resume`, which works in profiler mode only.
    void Stop();
    void Resume();

    QString ApplicationName() const;
    QString Version() const;
    /// The active window as a Base64 JPEG; empty unless the tool wants it, and on a worker.
    QString GetScreenShot() const;

    std::atomic<bool> StackTraceEnable = false;
    std::atomic<bool> ProfilerEnable = true;
    std::atomic<bool> ScreenShotEnable = false;

private:
    bool Open();
    void Close();
    void Receive();
    void PipeMessageReceived(const QByteArray& message);

    std::mutex mutex_;
    /// A plain descriptor, since a QLocalSocket belongs to one thread.
    int socket_ = -1;
    bool stopped_ = false;
    QByteArray received_;
};

} // namespace tavelmor
