/*
 * Finds the message for a stored voucher type by its first letter alone, in a case-sensitive
 * match, so any further characters are ignored.
 */
#include "ledger/vouchers/voucher_type_names.h"

#include "platform/messages.h"

namespace tavelmor {

QString VoucherTypeName(const QString& fistip)
{
    constexpr std::pair<char16_t, Message> names[] = {
        {u'M', Message{704}}, {u'T', Message{702}}, {u'E', Message{703}}, {u'A', Message{1353}}, {u'K', Message{1358}}};
    for (const auto& [letter, name] : names) {
        if (fistip.startsWith(letter))
            return name.Text();
    }
    return {};
}

} // namespace tavelmor
