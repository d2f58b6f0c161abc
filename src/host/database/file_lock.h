#pragma once

#include <QString>

namespace tavelmor {

/// An advisory lock between processes. It ends with the object or with the process, so a crash leaves none behind.
class FileLock {
public:
    enum class Mode { Shared, Exclusive };

    /// Opens or creates the file, without locking it.
    explicit FileLock(const QString& path);
    /// Opens the file and waits for the lock.
    FileLock(const QString& path, Mode mode);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    void Lock(Mode mode);
    bool TryLock(Mode mode);
    void Unlock();

    /// A child process that inherits this descriptor holds the lock for as long as it lives.
    int Descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

} // namespace tavelmor
