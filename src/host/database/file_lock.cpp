/*
 * Keeps one flock lock on one descriptor, opened at construction and closed at destruction. The
 * lock belongs to that open file, so a second FileLock on the same path competes with the first,
 * even within one process.
 */
#include "host/database/file_lock.h"

#include "host/host_error.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tavelmor {
namespace {

int Operation(FileLock::Mode mode)
{
    return mode == FileLock::Mode::Shared ? LOCK_SH : LOCK_EX;
}

} // namespace

FileLock::FileLock(const QString& path)
    : descriptor_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
{
    if (descriptor_ < 0)
        throw HostError(QString("%1 dosyası açılamadı. Klasöre yazma izniniz olduğunu denetleyin.").arg(path));
}

FileLock::FileLock(const QString& path, Mode mode) : FileLock(path)
{
    // The delegated constructor has finished by now, so the destructor still closes the descriptor
    // if this throws.
    Lock(mode);
}

FileLock::~FileLock()
{
    ::close(descriptor_);
}

void FileLock::Lock(Mode mode)
{
    while (::flock(descriptor_, Operation(mode)) != 0) {
        // A signal may interrupt the wait; only other errors are final.
        if (errno != EINTR)
            throw HostError("Veri klasörü kilitlenemedi. Klasörü bu bilgisayarın kendi diskinde tutun.");
    }
}

bool FileLock::TryLock(Mode mode)
{
    return ::flock(descriptor_, Operation(mode) | LOCK_NB) == 0;
}

void FileLock::Unlock()
{
    ::flock(descriptor_, LOCK_UN);
}

} // namespace tavelmor
