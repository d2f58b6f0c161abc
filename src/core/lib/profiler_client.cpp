#include "core/lib/profiler_client.h"

#include "core/lib/environment.h"
#include "core/lib/text_helpers.h"
#include "core/lib/version.h"
#include "platform/settings.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QJsonObject>
#include <QStringConverter>
#include <QThread>
#include <QWidget>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavelmor {
namespace {

constexpr timeval kTimeOut{.tv_sec = 3};
constexpr int kRetryPause = 50;
constexpr int kResumePause = 100;
constexpr qsizetype kLengthSize = sizeof(quint32);
constexpr qsizetype kLongestIncoming = 10'240'000;

} // namespace

TKovrelProfilerClient& TKovrelProfilerClient::Instance()
{
    static TKovrelProfilerClient client;
    return client;
}

TKovrelProfilerClient::~TKovrelProfilerClient()
{
    Stop();
}

bool TKovrelProfilerClient::Connect()
{
    const std::lock_guard lock(mutex_);
    Receive();
    if (!ProfilerEnable || stopped_)
        return false;
    if (socket_ >= 0 || Open())
        return true;
    QThread::msleep(kRetryPause);
    return Open();
}

bool TKovrelProfilerClient::SendData(const QString& json)
{
    const std::lock_guard lock(mutex_);
    if (!ProfilerEnable || socket_ < 0)
        return false;
    QByteArray message(kLengthSize, 0);
    message += QByteArray(QStringEncoder(QStringConverter::Utf16LE).encode(json));
    qToLittleEndian(static_cast<quint32>(message.size() - kLengthSize), message.data());
    for (QByteArrayView rest = message; !rest.isEmpty();) {
        const ssize_t sent = send(socket_, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            Close();
            return false;
        }
        rest = rest.sliced(sent);
    }
    return true;
}

void TKovrelProfilerClient::Stop()
{
    const std::lock_guard lock(mutex_);
    Close();
    stopped_ = true;
}

void TKovrelProfilerClient::Resume()
{
    if (!IsProfilerMode())
        return;
    {
        const std::lock_guard lock(mutex_);
        Close();
        stopped_ = false;
    }
    QThread::msleep(kResumePause);
    Connect();
}

QString TKovrelProfilerClient::ApplicationName() const
{
    return QFileInfo(GetModuleFileNameStr()).fileName();
}

QString TKovrelProfilerClient::Version() const
{
    return GetFileVersionStr();
}

QString TKovrelProfilerClient::GetScreenShot() const
{
    if (!ScreenShotEnable || !qApp || qApp->thread() != QThread::currentThread() || !QApplication::activeWindow())
        return {};
    QBuffer picture;
    picture.open(QIODevice::WriteOnly);
    QApplication::activeWindow()->grab().save(&picture, "JPEG");
    return Base64Encode(picture.data());
}

bool TKovrelProfilerClient::Open()
{
    sockaddr_un address{.sun_family = AF_UNIX};
    const QByteArray path = QFile::encodeName(HomePath("PipeServer"));
    if (path.size() >= std::ssize(address.sun_path))
        return false;
    qstrcpy(address.sun_path, path.constData());
    socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &kTimeOut, sizeof kTimeOut);
    if (connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        Close();
    return socket_ >= 0;
}

void TKovrelProfilerClient::Close()
{
    if (socket_ >= 0)
        close(std::exchange(socket_, -1));
    received_.clear();
}

void TKovrelProfilerClient::Receive()
{
    if (socket_ < 0)
        return;
    char chunk[4096];
    ssize_t count = 0;
    while (received_.size() < kLongestIncoming && (count = recv(socket_, chunk, sizeof chunk, MSG_DONTWAIT)) > 0)
        received_.append(chunk, count);

    while (received_.size() >= kLengthSize) {
        const qsizetype length = qFromLittleEndian<quint32>(received_.constData());
        if (received_.size() < kLengthSize + length)
            break;
        PipeMessageReceived(received_.sliced(kLengthSize, length));
        received_.remove(0, kLengthSize + length);
    }
    if (count == 0 || received_.size() >= kLongestIncoming)
        Close();
}

void TKovrelProfilerClient::PipeMessageReceived(const QByteArray& message)
{
    const QJsonValue switches = ParseJSON(QStringDecoder(QStringConverter::Utf16LE).decode(message));
    if (!switches.isObject())
        return;
    StackTraceEnable = switches["StackTraceEnable"].toBool();
    ProfilerEnable = switches["ProfilerEnable"].toBool();
    ScreenShotEnable = switches["ScreenShotEnable"].toBool();
}

} // namespace tavelmor
