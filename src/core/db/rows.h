#pragma once

#include "platform/data/field_type.h"
#include "platform/data/name_index.h"
#include "platform/variant.h"

#include <iterator>
#include <memory>
#include <vector>

namespace tavelmor {

class DbCursor;

struct DbColumn {
    /// In upper case. An expression without a name is "COLUMN" and its position from 1.
    QString Name;
    TFieldType DataType = ftString;
    /// The most characters of a text; 0 when there is no limit.
    int Size = 0;
};

/// The columns of a result.
class DbColumns {
public:
    DbColumns() = default;
    explicit DbColumns(std::vector<DbColumn> columns);

    int Count() const { return static_cast<int>(columns_.size()); }
    const DbColumn& operator[](int index) const { return columns_[index]; }
    /// By name in any case, the first of equal names; -1 when there is none.
    int IndexOf(QAnyStringView name) const { return index_.Find(name); }
    /// The same, for a column that must be there: found once, it reads every row as `row[place]`. Raises
    /// `EDatabaseError` when the result has no such column.
    int PlaceOf(QAnyStringView name) const;
    auto begin() const { return columns_.begin(); }
    auto end() const { return columns_.end(); }

private:
    std::vector<DbColumn> columns_;
    NameIndex index_;
};

/// The values of some rows, one row after the other.
struct DbBlock {
    std::shared_ptr<const DbColumns> columns;
    std::vector<Variant> values;
    int rowCount = 0;
};

/// One row of a result; cheap to copy, and it may outlive the result. A null reads as "", 0, false or no date.
class DbRow {
public:
    /// No row: every column reads as null.
    DbRow() = default;
    DbRow(std::shared_ptr<const DbBlock> block, int row);

    explicit operator bool() const { return block_ != nullptr; }
    /// Raises `EDatabaseError` when the result has no such column.
    const Variant& operator[](QAnyStringView column) const;
    const Variant& operator[](int column) const;
    bool Has(QAnyStringView column) const;
    const DbColumns& Columns() const;

private:
    std::shared_ptr<const DbBlock> block_;
    int row_ = 0;
};

/// A whole result in memory; cheap to copy, immutable, and so safe to share between threads.
class DbRows {
public:
    struct Iterator {
        using value_type = DbRow;
        using difference_type = std::ptrdiff_t;
        DbRow operator*() const;
        Iterator& operator++();
        Iterator operator++(int);
        bool operator==(const Iterator&) const = default;
        const DbRows* rows = nullptr;
        int index = 0;
    };

    DbRows() = default;
    explicit DbRows(std::shared_ptr<const DbBlock> block);

    int Count() const;
    bool IsEmpty() const { return Count() == 0; }
    const DbColumns& Columns() const;
    /// No row when the index is out of range.
    DbRow operator[](int index) const;
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, Count()}; }

private:
    std::shared_ptr<const DbBlock> block_;
};

/// A result that is read once, as it arrives. Other statements may run meanwhile, but the first of them makes the
/// rest of this result arrive in memory.
class DbStream {
public:
    struct Iterator {
        using value_type = DbRow;
        using difference_type = std::ptrdiff_t;
        const DbRow& operator*() const { return row; }
        Iterator& operator++();
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return !row; }
        DbStream* stream = nullptr;
        DbRow row;
    };

    explicit DbStream(std::unique_ptr<DbCursor> cursor);
    DbStream(DbStream&&) noexcept;
    DbStream& operator=(DbStream&&) noexcept;
    ~DbStream();

    const DbColumns& Columns() const { return packet_.Columns(); }
    /// No row at the end. An error of the server on the way is raised here.
    DbRow Next();
    Iterator begin() { return {this, Next()}; }
    std::default_sentinel_t end() const { return {}; }

private:
    void FetchPacket();

    std::unique_ptr<DbCursor> cursor_;
    DbRows packet_;
    int next_ = 0;
};

} // namespace tavelmor
