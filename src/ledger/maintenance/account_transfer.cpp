#include "ledger/maintenance/account_transfer.h"

#include "core/db/sql.h"
#include "ledger/posting/account_codes.h"
#include "ledger/posting/e_ledger_lock.h"
#include "platform/errors.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message MuavinDegil{2930};
} // namespace msg

/// The posting codes whose amount is a debit when below zero; the others are debits above zero.
constexpr const char* kDebitBelowZero = "'KB', 'CB', 'SB'";
constexpr const char* kDebitAboveZero = "'KA', 'CA', 'SA', 'DD'";

QString StagingSide(AccountTransfer::Sides sides)
{
    if (sides == AccountTransfer::AllLines)
        return {};
    const bool debit = sides == AccountTransfer::DebitLines;
    return QString(" AND ((MGECDK IN (%1) AND TUTAR %2 0) OR (MGECDK IN (%3) AND TUTAR %4 0))")
        .arg(kDebitBelowZero, debit ? "<" : ">", kDebitAboveZero, debit ? ">" : "<");
}

/// A company without that module has nothing to change there.
bool HasColumn(const QString& view, const QString& column)
{
    return Exists("SELECT 1 FROM pg_attribute WHERE attrelid = to_regclass(:tablo) AND attname = lower(:alan)",
                  {{"tablo", view}, {"alan", column}});
}

/// Lines of a month whose e-ledger has been produced may not change, by a transfer no more than by any other writer.
/// The earliest month of each branch's lines, by their vouchers and by their dates, tells: the months before a produced
/// one are closed too, and a head office that moves its branches' lines is bound by their e-ledgers.
void RequireLinesOpen(const QString& chosen, const Params& params)
{
    for (const DbRow& earliest :
         Select("SELECT SUBE_KODU, MIN(YIL_KODU * 100 + AY_KODU) AS AY, MIN(TARIH) AS GUN FROM TAVFIS F" + chosen +
                    " GROUP BY SUBE_KODU ORDER BY SUBE_KODU",
                params)) {
        const int month = earliest["AY"].AsInteger();
        const ELedgerLock lock(earliest["SUBE_KODU"].AsInteger());
        lock.RequireOpen(QDate(month / 100, month % 100, 1));
        lock.RequireOpen(earliest["GUN"].AsDate());
    }
}

Params TransferParams(const AccountTransfer& transfer)
{
    return LinesKeptParams(transfer.rights) +
           Params{{"yeni", transfer.newAccount},
                  {"eski", transfer.oldAccount},
                  {"ilkfis", transfer.firstNumber},
                  {"sonfis", transfer.lastNumber},
                  {"bas", transfer.from},
                  {"bit", transfer.to},
                  {"yil", transfer.from.year()},
                  {"ilkay", transfer.months ? transfer.months->first : 0},
                  {"sonay", transfer.months ? transfer.months->second : 0},
                  {"ba", transfer.sides == AccountTransfer::CreditLines ? Side::Credit : Side::Debit}};
}

/// The lines, as `F`, of the old account in the period, the voucher range, the side and the branches.
QString ChosenLines(const AccountTransfer& transfer)
{
    QString chosen = " WHERE HES_KOD = :eski AND FISNO BETWEEN :ilkfis AND :sonfis";
    chosen += transfer.months ? " AND YIL_KODU = :yil AND AY_KODU BETWEEN :ilkay AND :sonay"
                              : " AND TARIH BETWEEN :bas AND :bit";
    if (transfer.sides != AccountTransfer::AllLines)
        chosen += " AND BA = :ba";
    return chosen + transfer.branchCondition;
}

} // namespace

qint64 LinesKept(const AccountTransfer& transfer)
{
    return SelectValue("SELECT COUNT(*) FROM TAVFIS F" + ChosenLines(transfer) + " AND " + LinesKeptCondition(),
                       TransferParams(transfer))
        .AsInt64();
}

void RequireTransferOpen(const AccountTransfer& transfer)
{
    RequireLinesOpen(ChosenLines(transfer) + " AND NOT " + LinesKeptCondition(), TransferParams(transfer));
}

int TransferAccount(const AccountTransfer& transfer)
{
    Transaction transaction;
    const Params params = TransferParams(transfer);

    // The window checked the new account as it was typed; another station may have deleted it or made it a group
    // account since. It is read again where the lines move, and held so until they are there.
    if (!HoldDetailAccount(transfer.newAccount))
        RaiseWarning(msg::MuavinDegil);

    const QString chosen = ChosenLines(transfer) + " AND NOT " + LinesKeptCondition();
    HoldMonthsOfLines(chosen, params);
    RequireLinesOpen(chosen, params);

    QString lines = "UPDATE TAVFIS F SET HES_KOD = :yeni";
    if (transfer.clearReference)
        lines += ", REF_KOD = NULL";
    const int moved = int(Execute(lines + chosen, params));

    if (HasColumn("TAVAGEC", "KOD")) {
        Execute("UPDATE TAVAGEC SET KOD = :yeni WHERE KOD = :eski AND TARIH BETWEEN :bas AND :bit" +
                    StagingSide(transfer.sides) + transfer.branchCondition,
                params);
    }
    if (HasColumn("STHAR", "TAV_KODU")) {
        Execute("UPDATE STHAR SET TAV_KODU = :yeni WHERE TAV_KODU = :eski AND STHAR_TARIH BETWEEN :bas AND :bit" +
                    transfer.branchCondition,
                params);
    }
    transaction.Commit();
    return moved;
}

} // namespace tavelmor
