/*
 * Finds names through a hash that ignores ASCII case, in a vector sorted by that hash. Find hashes
 * the name in the encoding it comes in, searches for the first entry with that hash, and compares
 * names until one matches. Hash and Matches must fold alike, or equal names would be missed.
 */
#include "platform/data/name_index.h"

#include <algorithm>

namespace tavelmor {
namespace {

// These loops run for every cell that is read by name, so they work on raw code units.

template <class Unit>
constexpr unsigned Folded(Unit unit)
{
    const unsigned code = static_cast<std::make_unsigned_t<Unit>>(unit);
    // The subtraction wraps for codes below 'a', so one comparison tests both bounds: 'k' gives 10
    // and becomes 'K', while '1' wraps to a huge number and stays. Letters outside ASCII keep
    // their case.
    return code - 'a' < 26u ? code - 32 : code;
}

template <class Unit>
size_t Hash(const Unit* name, qsizetype size)
{
    size_t hash = static_cast<size_t>(size);
    for (qsizetype i = 0; i < size; ++i)
        hash = hash * 31 + Folded(name[i]);
    return hash;
}

template <class Unit>
bool Matches(const QString& stored, const Unit* name, qsizetype size)
{
    if (stored.size() != size)
        return false;
    const char16_t* units = QStringView(stored).utf16();
    for (qsizetype i = 0; i < size; ++i) {
        if (Folded(units[i]) != Folded(name[i]))
            return false;
    }
    return true;
}

} // namespace

void NameIndex::Add(const QString& name, int position)
{
    const size_t hash = Hash(QStringView(name).utf16(), name.size());
    // Inserting behind entries of equal hash keeps them in order of arrival, which lets the first
    // of equal names win.
    entries_.insert(std::ranges::upper_bound(entries_, hash, {}, &Entry::hash), {hash, name, position});
}

int NameIndex::Find(QAnyStringView name) const
{
    const qsizetype size = name.size();
    const auto search = [&](const auto* units) {
        const size_t hash = Hash(units, size);
        auto entry = std::ranges::lower_bound(entries_, hash, {}, &Entry::hash);
        for (; entry != entries_.end() && entry->hash == hash; ++entry) {
            if (Matches(entry->name, units, size))
                return entry->position;
        }
        return -1;
    };
    // UTF-16 takes two bytes a unit, so its sizes differ; an empty name goes on to the byte
    // search.
    if (name.size_bytes() != size)
        return search(static_cast<const char16_t*>(name.data()));

    const char* bytes = static_cast<const char*>(name.data());
    // Bytes above 127 do not correspond one to one to the stored UTF-16 units, so such a name is
    // converted and searched again.
    const bool ascii = std::all_of(bytes, bytes + size, [](char byte) { return (byte & 0x80) == 0; });
    return ascii ? search(bytes) : Find(name.toString());
}

void NameIndex::Clear()
{
    entries_.clear();
}

} // namespace tavelmor
