/*
 * Keeps each value on the heap under its key in a hash map and records its address in a vector, so
 * both views share one object. Adding and removing must therefore change both together. The member
 * definitions live here, so other source files can link only the instantiations at the end.
 */
#include "declarations/framework/lookup_list_dic.h"

#include <QString>
#include <QStringList>

#include <algorithm>

namespace tavelmor {

template <class K, class V>
TListDic<K, V>::TListDic() = default;

template <class K, class V>
TListDic<K, V>::~TListDic() = default;

// Moving hands over the heap pointers and leaves the values where they are, so the addresses in
// `list_` stay right.
template <class K, class V>
TListDic<K, V>::TListDic(TListDic&&) noexcept = default;

template <class K, class V>
TListDic<K, V>& TListDic<K, V>::operator=(TListDic&&) noexcept = default;

template <class K, class V>
const V& TListDic<K, V>::Add(const K& key, V value)
{
    const auto [place, added] = values_.try_emplace(key);
    if (!added)
        throw EDuplicateListKey(QString("The key \"%1\" is held already.").arg(key));
    place->second = std::make_unique<V>(std::move(value));
    list_.push_back(place->second.get());
    return *place->second;
}

template <class K, class V>
const V* TListDic<K, V>::Find(const K& key) const
{
    const auto place = values_.find(key);
    return place == values_.end() ? nullptr : place->second.get();
}

template <class K, class V>
bool TListDic<K, V>::Contains(const K& key) const
{
    return values_.contains(key);
}

template <class K, class V>
bool TListDic<K, V>::Remove(const K& key)
{
    const auto place = values_.find(key);
    if (place == values_.end())
        return false;
    // The list entry goes first: its address is read from the map entry, and erasing that entry
    // destroys the value.
    list_.erase(std::ranges::find(list_, place->second.get()));
    values_.erase(place);
    return true;
}

template <class K, class V>
const std::vector<const V*>& TListDic<K, V>::List() const
{
    return list_;
}

template <class K, class V>
qsizetype TListDic<K, V>::Count() const
{
    return qsizetype(list_.size());
}

template <class K, class V>
void TListDic<K, V>::ClearList()
{
    list_.clear();
    values_.clear();
}

// The kinds in use; another needs its line here.
template class TListDic<QString, QStringList>;

} // namespace tavelmor
