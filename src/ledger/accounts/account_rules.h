#pragma once

// What the chart of accounts derives from an account's code, and what it refuses.

#include "platform/messages.h"

#include <QStringList>

#include <optional>

namespace tavelmor {

/// "XXX-XX-XXX" for the lengths 3, 2, 3; a length of 0 is left out.
QString LevelMask(const QList<int>& lengths);
/// That of the session; empty where the lengths are free.
QString SessionLevelMask();

/// 120-01-001 has three levels.
int AccountDepth(const QString& code);
QString MainAccountCode(const QString& code);

/// CALIS_TIP of a new account.
QString DefaultWorkingSide(const QString& code);
/// HS_BLKZ of a new account. One that was `typed` with its "-" follows its main account.
QString DefaultAccountType(const QString& code, const QString& typed);
/// AGM of a new account.
QString DefaultAccountLevel(const QString& code);

/// Assets and liabilities, classes 1 to 4.
bool CanBeMonetary(const QString& code);
/// The main accounts of the balance sheet, classes 1 to 5.
bool CanBeInInventoryBook(const QString& code, const QString& level);

/// The column of TAVAPRM that titles the numeric or the text field of this number, 1 to 8, in MUPLANEK.
QString ExtraFieldTitleColumn(int number, bool numeric);

inline constexpr const char* kInflationDifferenceAccounts = "(AGM = 'M' AND CALIS_BAG = 'F')";
bool IsInflationDifferenceAccount(const QString& code);

/// Nothing for a number that is no currency.
std::optional<QString> CurrencyName(int currency);

/// Why the account cannot be added below its upper account; nothing when it can.
std::optional<Message> PlaceRefusal(const QString& code);
/// Why a stored account cannot take the kind `level` in place of `stored`: lines stand only on detail accounts, and
/// accounts open only below main and group accounts. Nothing when it can.
std::optional<Message> KindChangeRefusal(const QString& code, const QString& stored, const QString& level);
/// Why the account cannot be deleted. Lines and sub-accounts of every branch count.
std::optional<Message> DeletionRefusal(const QString& code);

} // namespace tavelmor
