/*
 * Keeps a table's rows in one ordered list and finds them by a linear scan over their keys. The
 * patching methods settle every key through `IndexOf` or `Require` before they change anything, so
 * a wrong key raises with the rows as they were. Each patch returns the list itself, which lets
 * patches be chained.
 */
#pragma once

// The bodies of `RowList`, which every descriptor instantiates.

#include "declarations/framework/version_descriptor.h"
#include "platform/errors.h"

namespace tavelmor {

struct EDescriptorKey : Exception {
    using Exception::Exception;
};

/// Raises `EDescriptorKey` for a key that a table names wrongly.
[[noreturn]] void RaiseDescriptorKey(const QString& key);

template <class Row>
RowList<Row>::RowList(std::initializer_list<Row> rows)
{
    // Going through `Add` makes a key repeated within the initial table raise as well.
    for (const Row& row : rows)
        Add(row);
}

template <class Row>
qsizetype RowList<Row>::IndexOf(const QString& key) const
{
    for (qsizetype index = 0; index < rows_.size(); ++index) {
        if (rows_[index].Key() == key)
            return index;
    }
    return -1;
}

template <class Row>
qsizetype RowList<Row>::Require(const QString& key) const
{
    const qsizetype index = IndexOf(key);
    if (index < 0)
        RaiseDescriptorKey(key);
    return index;
}

template <class Row>
RowList<Row>& RowList<Row>::Add(Row row, const QString& after)
{
    if (IndexOf(row.Key()) >= 0)
        RaiseDescriptorKey(row.Key());
    // After the row at index 1 the new one goes to position 2.
    rows_.insert(after.isEmpty() ? rows_.size() : Require(after) + 1, std::move(row));
    return *this;
}

template <class Row>
RowList<Row>& RowList<Row>::Insert(Row row, const QString& before)
{
    if (IndexOf(row.Key()) >= 0)
        RaiseDescriptorKey(row.Key());
    rows_.insert(Require(before), std::move(row));
    return *this;
}

template <class Row>
RowList<Row>& RowList<Row>::Drop(const QString& key)
{
    rows_.removeAt(Require(key));
    return *this;
}

template <class Row>
RowList<Row>& RowList<Row>::Replace(Row row, const QString& key)
{
    const qsizetype index = Require(key);
    // A row may keep the key it replaces; only a differing key is tested against the list.
    if (row.Key() != key && IndexOf(row.Key()) >= 0)
        RaiseDescriptorKey(row.Key());
    rows_[index] = std::move(row);
    return *this;
}

template <class Row>
RowList<Row>& RowList<Row>::Rename(const QString& key, const QString& newKey)
{
    // A copy takes the new key, so `Replace` can still find the old one.
    Row row = rows_[Require(key)];
    const_cast<QString&>(row.Key()) = newKey;
    return Replace(std::move(row), key);
}

template <class Row>
const Row* RowList<Row>::Find(const QString& key) const
{
    const qsizetype index = IndexOf(key);
    return index < 0 ? nullptr : &rows_[index];
}

template <class Row>
Row& RowList<Row>::operator[](const QString& key)
{
    return rows_[Require(key)];
}

} // namespace tavelmor
