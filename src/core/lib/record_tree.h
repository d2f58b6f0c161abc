#pragma once

#include <QString>

#include <deque>
#include <map>
#include <utility>

namespace tavelmor {

/// Records under text keys, reached by key, in key order (by UTF-16 code unit), or by position in the order of their
/// adding. Adding moves no record, so references stay good.
template <class Record>
class TRecordTree {
public:
    struct Node {
        QString Key;
        Record Data;
    };

    /// The record under the key. Of two added under one key, the first stays.
    Record& Add(const QString& key, Record record = {})
    {
        const auto [entry, added] = positions_.try_emplace(key, Count());
        if (added)
            nodes_.push_back({key, std::move(record)});
        return nodes_[entry->second].Data;
    }

    /// Null when there is none.
    Record* FindRecord(const QString& key) { return const_cast<Record*>(std::as_const(*this).FindRecord(key)); }
    const Record* FindRecord(const QString& key) const
    {
        const int position = FindIndex(key);
        return position < 0 ? nullptr : &nodes_[position].Data;
    }

    /// The key's position, or -1.
    int FindIndex(const QString& key) const
    {
        const auto entry = positions_.find(key);
        return entry == positions_.end() ? -1 : entry->second;
    }

    /// The position of the greatest key that is not above this one, or -1.
    int FindLessOrEqualIndex(const QString& key) const
    {
        const auto above = positions_.upper_bound(key);
        return above == positions_.begin() ? -1 : std::prev(above)->second;
    }

    int Count() const { return static_cast<int>(nodes_.size()); }
    const Node& GetNode(int position) const { return nodes_.at(position); }
    Record& GetRecords(int position) { return nodes_.at(position).Data; }
    /// In the order of adding.
    auto begin() const { return nodes_.begin(); }
    auto end() const { return nodes_.end(); }

    /// Calls `visit(key, record)` in key order.
    void AscendingLoop(auto&& visit)
    {
        for (const auto& [key, position] : positions_)
            visit(key, nodes_[position].Data);
    }

    void DescendingLoop(auto&& visit)
    {
        for (auto entry = positions_.rbegin(); entry != positions_.rend(); ++entry)
            visit(entry->first, nodes_[entry->second].Data);
    }

    /// Drops the records for which `unwanted(key, record)` holds. The rest keep their order, at new positions.
    void RemoveIf(auto&& unwanted)
    {
        std::erase_if(nodes_, [&](const Node& node) { return unwanted(node.Key, node.Data); });
        positions_.clear();
        for (int position = 0; position < Count(); ++position)
            positions_.emplace(nodes_[position].Key, position);
    }

    void Clear()
    {
        nodes_.clear();
        positions_.clear();
    }

private:
    std::deque<Node> nodes_;
    std::map<QString, int> positions_;
};

using TBinaryTree = TRecordTree<QString>;

} // namespace tavelmor
