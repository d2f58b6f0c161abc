/*
 * Checks which reason ReplaceFileBytes reports when the disk fails, and that it leaves no file
 * behind. The program defines write, fsync and close itself; each passes the call on to the next
 * definition unless Fails finds that the descriptor belongs to the folder under test. The test
 * steers them through the two atomics, which it sets just before the call and clears right after
 * it.
 */
#include "platform/errors.h"
#include "platform/turkish_text.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

// A disk that fails as a network share does: the write or the sync refuses with its reason, and the close that
// follows reports a failure of its own. Only files of the folder named here fail, and only while it is named.
namespace {

// Points into a byte array owned by the test, so it must be cleared before that array goes.
std::atomic<const char*> failingFolder = nullptr;
std::atomic<int> failingCall = 0; // 1: write, 2: fsync
constexpr int kReason = ENOSPC;
// Differs from kReason, so that the text of the error shows which of the two failures was
// reported.
constexpr int kCloseReason = EIO;

// Finds the path behind a descriptor through its link in /proc/self/fd and compares the beginning
// with the folder.
bool Fails(int descriptor)
{
    const char* folder = failingFolder.load();
    if (!folder)
        return false;
    char target[4096] = {};
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(descriptor);
    // readlink writes no terminating zero; the byte held back here keeps the one from the
    // initialization.
    const ssize_t size = ::readlink(link.constData(), target, sizeof target - 1);
    return size > 0 && std::strncmp(target, folder, std::strlen(folder)) == 0;
}

template <typename Function>
Function Next(const char* name)
{
    // RTLD_NEXT skips the definition in this program, which would otherwise call itself without
    // end.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" ssize_t write(int descriptor, const void* bytes, size_t count)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (failingCall == 1 && Fails(descriptor)) {
        errno = kReason;
        return -1;
    }
    return next(descriptor, bytes, count);
}

extern "C" int fsync(int descriptor)
{
    static const auto next = Next<int (*)(int)>("fsync");
    if (failingCall == 2 && Fails(descriptor)) {
        errno = kReason;
        return -1;
    }
    return next(descriptor);
}

extern "C" int close(int descriptor)
{
    static const auto next = Next<int (*)(int)>("close");
    // Must be asked before the real close, after which the descriptor no longer has a link to
    // read.
    const bool fails = failingCall != 0 && Fails(descriptor);
    // The descriptor is really closed even when a failure is reported, so none leaks.
    const int result = next(descriptor);
    if (!fails)
        return result;
    errno = kCloseReason;
    return -1;
}

namespace tavelmor {
namespace {

TEST(ReplaceFileBytes, AFailedWriteOrSyncIsToldByItsOwnReasonAndLeavesNothingBehind)
{
    for (const int call : {1, 2}) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // The links in /proc show resolved paths. If the temporary folder were reached through a
        // symbolic link, the unresolved path would never match.
        const QByteArray path = QDir(folder.path()).canonicalPath().toLocal8Bit();
        failingFolder = path.constData();
        failingCall = call;
        QString told;
        try {
            ReplaceFileBytes(folder.filePath("kopya.json"), "{}");
        } catch (const EFileError& error) {
            told = error.Message + '\n' + error.Details;
        }
        // Cleared before the checks and before the folder is removed, so that later file work runs
        // undisturbed.
        failingCall = 0;
        failingFolder = nullptr;
        // If nothing was thrown, the text is still empty and this check fails.
        EXPECT_TRUE(told.contains(QString::fromLocal8Bit(std::strerror(kReason)))) << call << qPrintable(told);
        EXPECT_FALSE(told.contains(QString::fromLocal8Bit(std::strerror(kCloseReason)))) << call;
        EXPECT_TRUE(QDir(folder.path()).isEmpty()) << call;
    }
}

} // namespace
} // namespace tavelmor
