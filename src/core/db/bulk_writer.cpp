/*
 * Gathers rows as COPY text in memory and hands them to the thread's connection in one `CopyIn`.
 * Once the buffer passes 4 MB it is moved to a temporary file, and `Finish` then loads from that
 * file. A successful `Finish` empties the writer for further rows.
 */
#include "core/db/bulk_writer.h"

#include "core/db/connection.h"
#include "core/db/copy_text.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryFile>

namespace tavelmor {
namespace {

constexpr qsizetype kMemoryLimit = 4 * 1024 * 1024;

} // namespace

BulkWriter::BulkWriter(QString table, QStringList columns) : table_(std::move(table)), columns_(std::move(columns)) {}

BulkWriter::~BulkWriter() = default;

void BulkWriter::Add(std::initializer_list<Variant> values)
{
    Add(std::span(values.begin(), values.end()));
}

void BulkWriter::Add(std::span<const Variant> values)
{
    if (std::ssize(values) != columns_.size())
        throw EKovrelDataBaseException(
            QString("%1: %2 alan için %3 değer verildi.").arg(table_).arg(columns_.size()).arg(values.size()));
    AppendCopyLine(buffer_, values);
    ++count_;
    if (buffer_.size() > kMemoryLimit)
        Spill();
}

qint64 BulkWriter::Finish()
{
    if (file_) {
        // The rows still in memory go behind those in the file, which keeps the order of adding.
        Spill();
        file_->seek(0);
        ThreadConnection()->CopyIn(table_, columns_, *file_);
    } else if (count_ > 0) {
        QBuffer rows(&buffer_);
        rows.open(QIODevice::ReadOnly);
        ThreadConnection()->CopyIn(table_, columns_, rows);
    }
    file_.reset();
    buffer_.clear();
    return std::exchange(count_, 0);
}

void BulkWriter::Spill()
{
    if (!file_)
        file_ = std::make_unique<QTemporaryFile>();
    if (!(file_->isOpen() || file_->open()) || !file_->seek(file_->size()) || file_->write(buffer_) != buffer_.size() ||
        !file_->flush())
        RaiseTemporaryFileFailure(QDir::tempPath(), file_->errorString());
    // Unlike `clear`, this keeps the allocated memory for the rows that follow.
    buffer_.resize(0);
}

} // namespace tavelmor
