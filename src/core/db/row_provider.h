#pragma once

#include "core/db/query.h"

#include <deque>

namespace tavelmor {

/// Where a `TXQuery` takes its rows from. The statement runs when something is first asked of it.
class RowProvider {
public:
    virtual ~RowProvider() = default;

    virtual const DbColumns& Columns() = 0;
    virtual bool IsEmpty() = 0;
    /// False when there is no such row; the current one then stays. With no row current yet, "next" is the first
    /// and "prior" the last.
    virtual bool Navigate(TFetchOperation operation) = 0;
    virtual TBookmark Bookmark() const = 0;
    virtual bool GotoBookmark(const TBookmark& bookmark) = 0;
    /// The table was written. `updated` is what the current row now is, if it was that one.
    virtual void Changed(const DbRow& updated) = 0;

    const DbRow& Current() const { return current_; }

protected:
    DbRow current_;
};

/// The rows of a plain statement. Forward-only, it streams and keeps only the last few thousand.
class TQueryCS : public RowProvider {
public:
    TQueryCS(std::function<DbStream()> run, bool forwardOnly);

    const DbColumns& Columns() override;
    bool IsEmpty() override;
    bool Navigate(TFetchOperation operation) override;
    TBookmark Bookmark() const override;
    bool GotoBookmark(const TBookmark& bookmark) override;
    void Changed(const DbRow& updated) override;

private:
    void Restart();
    /// Reads until the row is at hand, or the result ends.
    bool Reach(qint64 row);
    bool Seek(qint64 row);
    qint64 RowsRead() const { return firstKept_ + std::ssize(kept_); }

    std::function<DbStream()> run_;
    bool forwardOnly_;
    std::optional<DbStream> stream_;
    std::deque<DbRow> kept_;
    qint64 firstKept_ = 0;
    qint64 position_ = -1;
};

} // namespace tavelmor
