/*
 * Serves rows as light views into shared blocks of values, and streams a result from a cursor one
 * packet at a time. A DbRow holds its block and a row number, so its values stay alive after the
 * stream has moved to another packet. DbStream fetches the next packet only when the rows of the
 * last are used up.
 */
#include "core/db/rows.h"

#include "core/db/driver.h"

namespace tavelmor {
namespace {

constexpr int kStreamPacket = 1000;

const Variant kNull;
const DbColumns kNoColumns;

} // namespace

DbColumns::DbColumns(std::vector<DbColumn> columns) : columns_(std::move(columns))
{
    for (int i = 0; i < Count(); ++i)
        index_.Add(columns_[i].Name, i);
}

int DbColumns::PlaceOf(QAnyStringView name) const
{
    const int index = IndexOf(name);
    if (index < 0)
        throw EDatabaseError(QString("Sorgu: \"%1\" alanı bulunamadı.").arg(name.toString()));
    return index;
}

DbRow::DbRow(std::shared_ptr<const DbBlock> block, int row) : block_(std::move(block)), row_(row) {}

const Variant& DbRow::operator[](QAnyStringView column) const
{
    if (!block_)
        return kNull;
    return (*this)[block_->columns->PlaceOf(column)];
}

const Variant& DbRow::operator[](int column) const
{
    if (!block_)
        return kNull;
    const int count = block_->columns->Count();
    if (column < 0 || column >= count)
        throw EDatabaseError(QString("Sorgunun %1. alanı yok.").arg(column + 1));
    // Values lie row after row: with 4 columns, column 1 of row 2 is at 2 * 4 + 1 = 9. The product
    // is taken in size_t, beyond the range of an int.
    return block_->values[size_t(row_) * count + column];
}

bool DbRow::Has(QAnyStringView column) const
{
    return Columns().IndexOf(column) >= 0;
}

const DbColumns& DbRow::Columns() const
{
    return block_ ? *block_->columns : kNoColumns;
}

DbRow DbRows::Iterator::operator*() const
{
    return (*rows)[index];
}

DbRows::Iterator& DbRows::Iterator::operator++()
{
    ++index;
    return *this;
}

DbRows::Iterator DbRows::Iterator::operator++(int)
{
    return {rows, index++};
}

DbRows::DbRows(std::shared_ptr<const DbBlock> block) : block_(std::move(block)) {}

int DbRows::Count() const
{
    return block_ ? block_->rowCount : 0;
}

const DbColumns& DbRows::Columns() const
{
    return block_ ? *block_->columns : kNoColumns;
}

DbRow DbRows::operator[](int index) const
{
    return index >= 0 && index < Count() ? DbRow(block_, index) : DbRow();
}

DbStream::Iterator& DbStream::Iterator::operator++()
{
    row = stream->Next();
    return *this;
}

DbStream::DbStream(std::unique_ptr<DbCursor> cursor) : cursor_(std::move(cursor))
{
    FetchPacket();
}

DbStream::DbStream(DbStream&&) noexcept = default;
DbStream& DbStream::operator=(DbStream&&) noexcept = default;
DbStream::~DbStream() = default;

DbRow DbStream::Next()
{
    if (next_ == packet_.Count() && cursor_)
        FetchPacket();
    return next_ < packet_.Count() ? packet_[next_++] : DbRow();
}

void DbStream::FetchPacket()
{
    DbRows packet = cursor_->Fetch(kStreamPacket);
    // A short packet is the last, so the cursor is released at once. A result of exactly 2000 rows
    // takes a third, empty fetch to show its end.
    if (packet.Count() < kStreamPacket)
        cursor_.reset();
    // The old packet stays, with next_ at its end, so Next gives no row. An empty first packet is
    // still taken, as Columns reads from it.
    if (packet.IsEmpty() && !packet_.IsEmpty())
        return;
    packet_ = std::move(packet);
    next_ = 0;
}

} // namespace tavelmor
