#pragma once

#include "platform/errors.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace tavelmor {

/// A key added twice to a `TListDic`: a fault of the code that builds it.
struct EDuplicateListKey : Exception {
    using Exception::Exception;
};

/// A dictionary that also keeps its values in a list, in the order in which they were added. The list serves ordered
/// walks (a pick list) without sorting the dictionary; a key finds its value without walking the list.
///
/// The dictionary owns its values; their addresses stay put while they are held, so the list and any ordering made of
/// it hold plain pointers.
template <class K, class V>
class TListDic {
public:
    TListDic();
    ~TListDic();
    TListDic(TListDic&&) noexcept;
    TListDic& operator=(TListDic&&) noexcept;

    /// Files `value` under `key` and appends it to `List`. A key that is held already raises `EDuplicateListKey`; the
    /// earlier value stays and the list is unchanged.
    const V& Add(const K& key, V value);
    /// The value filed under `key`, or null.
    const V* Find(const K& key) const;
    bool Contains(const K& key) const;
    /// Takes the key's value out of the dictionary and out of `List`. Whether a value was held.
    bool Remove(const K& key);
    /// Every value, each once, in the order of adding.
    const std::vector<const V*>& List() const;
    qsizetype Count() const;
    void ClearList();

private:
    std::unordered_map<K, std::unique_ptr<V>> values_;
    std::vector<const V*> list_;
};

} // namespace tavelmor
