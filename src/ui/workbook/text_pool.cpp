/*
 * Copies a text into the current block as UTF-8, unless the slot chosen by its hash still holds
 * the same bytes; then that earlier copy is returned.
 */
#include "ui/workbook/text_pool.h"

#include <cstring>

namespace tavelmor {
namespace {

constexpr size_t kBlockSize = 256 * 1024;
constexpr size_t kRecentTexts = 32 * 1024;

} // namespace

std::string_view TextPool::Add(QStringView text)
{
    if (text.isEmpty())
        return {};
    const QByteArray bytes = text.toUtf8();
    const std::string_view wanted(bytes.constData(), size_t(bytes.size()));
    if (recent_.empty())
        recent_.resize(kRecentTexts);
    std::string_view& slot = recent_[std::hash<std::string_view>()(wanted) % kRecentTexts];
    if (slot != wanted) {
        char* const place = Allocate(wanted.size());
        std::memcpy(place, wanted.data(), wanted.size());
        slot = {place, wanted.size()};
    }
    return slot;
}

char* TextPool::Allocate(size_t size)
{
    // What is left of the old block is given up; a text longer than kBlockSize gets a block of
    // exactly its size, which leaves free_ at 0.
    if (size > free_) {
        free_ = std::max(size, kBlockSize);
        next_ = blocks_.emplace_back(std::make_unique_for_overwrite<char[]>(free_)).get();
    }
    free_ -= size;
    return std::exchange(next_, next_ + size);
}

} // namespace tavelmor
