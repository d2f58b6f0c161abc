/*
 * Walks a statement's rows by absolute number, counted from 0, over a deque of the rows kept so
 * far. Navigation and bookmarks go through Seek, which has Reach pull rows from the stream until
 * the wanted one is there, and only then moves the position and the current row. Unless
 * forward-only, a statement is read to its end as soon as it runs.
 */
#include "core/db/row_provider.h"

#include <limits>

namespace tavelmor {
namespace {

constexpr size_t kRowsKept = 5000;

} // namespace

TQueryCS::TQueryCS(std::function<DbStream()> run, bool forwardOnly) : run_(std::move(run)), forwardOnly_(forwardOnly) {}

const DbColumns& TQueryCS::Columns()
{
    if (!stream_)
        Restart();
    return stream_->Columns();
}

bool TQueryCS::IsEmpty()
{
    return RowsRead() == 0 && !Reach(0);
}

bool TQueryCS::Navigate(TFetchOperation operation)
{
    if (operation == foFirst || operation == foNext)
        return Seek(operation == foFirst ? 0 : position_ + 1);
    if (operation == foPrior && current_)
        return Seek(position_ - 1);
    Reach(std::numeric_limits<qint64>::max());
    // An empty result makes this Seek(-1), which is refused.
    return Seek(RowsRead() - 1);
}

TBookmark TQueryCS::Bookmark() const
{
    return {position_};
}

bool TQueryCS::GotoBookmark(const TBookmark& bookmark)
{
    return Seek(bookmark.first().AsInt64());
}

void TQueryCS::Changed(const DbRow& updated)
{
    if (updated && position_ >= firstKept_)
        kept_[position_ - firstKept_] = current_ = updated;
}

void TQueryCS::Restart()
{
    stream_.reset();
    kept_.clear();
    firstKept_ = 0;
    stream_.emplace(run_());
    if (!forwardOnly_)
        Reach(std::numeric_limits<qint64>::max());
}

bool TQueryCS::Reach(qint64 row)
{
    if (!stream_)
        Restart();
    while (RowsRead() <= row) {
        DbRow next = stream_->Next();
        if (!next)
            return false;
        kept_.push_back(std::move(next));
        if (forwardOnly_ && kept_.size() > kRowsKept) {
            kept_.pop_front();
            ++firstKept_;
        }
    }
    return true;
}

bool TQueryCS::Seek(qint64 row)
{
    if (row < 0)
        return false;
    // With 5003 rows read forward-only, rows 0 to 2 are gone: asking for row 0 streams again,
    // asking for row 2 keeps everything from then on.
    if (row < firstKept_) {
        // Whoever walks backwards would have the statement run again every few thousand rows.
        forwardOnly_ = row == 0;
        Restart();
    }
    if (!Reach(row))
        return false;
    position_ = row;
    current_ = kept_[row - firstKept_];
    return true;
}

} // namespace tavelmor
