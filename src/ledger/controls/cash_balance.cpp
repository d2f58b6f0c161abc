/*
 * Finds the document behind a cash movement and works out what a cash register held when a period
 * began. A movement travels as a list of texts: Keys writes it, and OpenCashMovement rebuilds it
 * and asks MovementLink for the program to open. MovementLink chooses by the module in the
 * integration key and leaves slips to SlipLink and bank movements to BankLink, which may read the
 * database. On the balance side PrepareCashData gives the opening balances, and
 * CheckCashBalanceStatus then moves them one movement at a time, so the movements have to come in
 * their order.
 */
#include "ledger/controls/cash_balance.h"

#include "core/db/sql.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ledger/posting/integration_key.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "ui/links/form_link.h"

#include <QMap>

namespace tavelmor {

namespace {

using namespace integration;
using Link = std::optional<TKovFormLink>;

constexpr Message kNoDocument{3078};

Link CashEntryLink(const CashMovement& row)
{
    // From this version on a cash entry is found by its date, direction, type and time together,
    // before it by its voucher number alone.
    if (IsVersionAtLeast(9, 0, 18))
        return GetKovLink(ActKasaKayit, {FormatDate(row.TARIH), row.IO, row.TIP, row.ZAMAN});
    return GetKovLink(ActKasaKayit, {row.FISNO});
}

Link SlipLink(const IntegrationKey& key, const CashMovement& row)
{
    // The 15 characters from position 19 may hold the number of a cheque or note. If CEKSENDEK
    // knows it, that paper decides the link and the slip's type is not looked at.
    const QString serial = key.Copy(19, 15).trimmed();
    const DbRow paper = SelectRow("SELECT CEKSENTIP FROM CEKSENDEK WHERE SC_NO = :no", {{"no", serial}});
    if (paper) {
        // Types 1 and 3 are opened by the paper's own number, 2 and 4 by the movement's voucher
        // number. A paper of another type opens nothing.
        switch (paper["CEKSENTIP"].AsInteger()) {
        case 1: return GetKovLink(ActMcekDevir, {serial});
        case 2: return GetKovLink(ActBcekDevir, {row.FISNO});
        case 3: return GetKovLink(ActMsenDevir, {serial});
        case 4: return GetKovLink(ActBsenDevir, {row.FISNO});
        default: return {};
        }
    }
    const QString type = key.SlipType().trimmed();
    // Tested before the slip's type, so a returned cheque or note opens the general slip by the
    // movement's voucher number even where the type is "FT" or "SM".
    if (row.ACIKLAMA.contains("ÇEK İADESİ") || row.ACIKLAMA.contains("SENET İADESİ"))
        return GetKovLink(ActGenelDekont, {type, row.FISNO});
    if (type == "FT")
        return GetKovLink(ActGenelGiderCariHesapFatura, {type, key.Copy(15, 4)});
    if (type == "SM")
        return GetKovLink(ActSMMDekont, {type, key.Copy(15, 4)});
    // Other types take the number from the key, not from the movement.
    return GetKovLink(ActGenelDekont, {type, key.SlipNumber()});
}

Link BankLink(const IntegrationKey& key)
{
    const QMap<int, TKovLinkAction> transfers{
        {13, ActBankaMusHavaleEft}, {14, ActBnkHesArasHavaleEft}, {15, ActBnkHesArasVirman}};
    const QMap<int, TKovLinkAction> openings{
        {17, ActVadeliHesapAma}, {18, ActSpotKrediAma}, {47, ActUzunOrtaVadeliKrediAma}, {48, ActTaksitliKrediAma}};
    const int program = key.BankProgram();
    const QString reference = key.BankReference().trimmed();
    if (transfers.contains(program) || program == 19 || program == 56) {
        // The bank account is the log's; code 56 is found as code 19 is.
        const DbRow log = SelectRow("SELECT KOVHESKODU, BA FROM BNKLOGTRA WHERE REFERANSNO = :no", {{"no", reference}});
        // Without the log row the bank account is unknown, and the link could not be filled.
        if (!log)
            return {};
        // Code 19 passes the reference trimmed, code 56 as the key holds it, blanks included.
        if (!transfers.contains(program))
            return GetKovLink(program == 19 ? ActFaizlemeKapatma : ActBnkHesArasHavaleEft,
                              {log["KOVHESKODU"].AsString(), program == 19 ? reference : key.BankReference()});
        // The first argument is the direction of the transfer: "0" where the log's BA is "B", else
        // "1".
        return GetKovLink(transfers[program],
                          {log["BA"].AsString() == "B" ? "0" : "1", log["KOVHESKODU"].AsString(), reference});
    }
    if (program == 12)
        return GetKovLink(ActVBnkTemSabit, {key.Copy(19, 15)});
    if (program == 20)
        return GetKovLink(ActVBnkTemSabit, {key.Copy(2, 4)});
    if (openings.contains(program))
        return GetKovLink(openings[key.Copy(4, 2).toInt()], {key.Copy(2, 4)});
    return {};
}

} // namespace

Link MovementLink(const CashMovement& row)
{
    const IntegrationKey key{row.ENTEGREFKEY};
    // Without a key the movement itself has to tell: type "S" with no card number opens a note by
    // its voucher number, the rest the cash entry.
    if (key.text.trimmed().isEmpty()) {
        if (row.TIP == "S" && row.KREDI_KART_NO.isEmpty())
            return GetKovLink(ActMsenDevir, {row.FISNO});
        return CashEntryLink(row);
    }
    // Only the flag is used: a key that does not begin with a two-character number names no
    // document, and the modules are not tried.
    bool number = false;
    key.Copy(1, 2).toInt(&number);
    if (!number)
        return {};
    // The key pads the invoice's number with blanks to its 15 characters, which the invoice's own number lacks.
    const QStringList document{key.Field(4, 15), key.Field(19)};
    switch (key.Module()) {
    case Invoices: {
        const QString kind = key.Kind();
        if (kind == "1")
            return GetKovLink(ActSatFat, document);
        if (kind == "2")
            return GetKovLink(ActAlisFat, document);
        // Kind "8" covers two programs, and only the movement's description tells them apart.
        if (kind == "8")
            return GetKovLink(row.ACIKLAMA.contains("TALEP FISI") ? ActDAT : ActAmbarCikis, document);
        if (kind == "9")
            return GetKovLink(ActAmbarGiris, document);
        return {};
    }
    case Customers: return GetKovLink(ActAlTemMektup, {key.Copy(18, 15).trimmed()});
    case Producers: return GetKovLink(ActMustahsil, {row.FISNO});
    case NotesReceivable: return GetKovLink(ActMsenDevir, {row.FISNO});
    case NotesPayable: return GetKovLink(ActBsenDevir, {row.FISNO});
    case ChequesReceived:
        // An exchange difference is looked up by the key's first 15 characters untrimmed, other
        // cheques by the 15 from position 4 without their blanks.
        return GetKovLink(ActMcekDevir,
                          {row.ACIKLAMA.contains("KUR FARKI") ? key.Copy(1, 15) : key.Copy(4, 15).trimmed()});
    case ChequesIssued: return GetKovLink(ActBcekDevir, {row.FISNO});
    case Slips: return SlipLink(key, row);
    // Keys that begin with "0615" are opened as quick collections; other cash keys lead to the
    // entry itself, as a movement without a key does.
    case Cash: return key.Copy(1, 4) == "0615" ? GetKovLink(ActHizliTahsilat, {row.FISNO}) : CashEntryLink(row);
    case Bank: return BankLink(key);
    default: return {};
    }
}

bool TCashData::CheckCashBalanceStatus(const QString& io, Decimal local, Decimal currency)
{
    // The limits and the balance are in the register's own currency, so the amount has to be too.
    const Decimal amount = Dovizli ? currency : local;
    if (io == "G") {
        KasaBakiye += amount;
        // A receipt is held against the upper limit alone and a payment against the lower alone;
        // reaching a limit exactly is allowed. With 900 in the register and an income limit of
        // 1000, a receipt of 200 gives 1100 and false, and a payment of 150 after it leaves 950,
        // judged by the expense limit.
        return KasaBakiye <= GelirLimTutar;
    }
    if (io == "C") {
        KasaBakiye -= amount;
        return KasaBakiye >= GiderLimTutar;
    }
    // Any other direction leaves the balance as it was and passes.
    return true;
}

QHash<CashRegisterKey, TCashData> PrepareCashData(const QStringList& registers, QDate start)
{
    // The carried-forward balance holds the movements up to its date; those before the period are added, and those
    // up to the carry-forward date, which it holds already, taken off. A row that a correction or a cancelled
    // document made void is no movement, nor is the reversal beside it: the pair adds up to nothing, and counted
    // apart, on either side of a date, it would put money into the register that it never held.
    const QString sum = "SUM(CASE WHEN S.IO = 'G' THEN S.%1 ELSE -S.%1 END)";
    QHash<CashRegisterKey, TCashData> found;
    // The carried balance and both sums follow DOVIZLI, so currency and local amounts are never
    // mixed. The carry-forward day counts as carried (<=), but the period's first day does not
    // count as before it (<): its movements are left for the replay.
    for (
        const DbRow& row : Select(
            QString(
                R"(SELECT K.SUBE_KODU, K.KSMAS_KOD, K.KSMAS_NAME, K.DOVIZTIPI, K.DOVIZLI, K.GELIRLIMTUTAR, K.GIDERLIMTUTAR,
                               CASE WHEN K.DOVIZTIPI <= 0 THEN :yerel ELSE R.ISIM END AS DOVIZISMI,
                               CASE WHEN K.DOVIZLI = 'E' THEN K.KSSONDEV_DOVIZ ELSE K.KSSONDEV_T END AS DEVIR,
                               (SELECT CASE WHEN K.DOVIZLI = 'E' THEN %1 ELSE %2 END FROM KASA S
                                WHERE S.KSMAS_KOD = K.KSMAS_KOD AND S.SUBE_KODU = K.SUBE_KODU
                                  AND COALESCE(S.GECERLI, 'E') <> 'H' AND S.TARIH <= K.KSSONDEV_D) AS DEVREDILEN,
                               (SELECT CASE WHEN K.DOVIZLI = 'E' THEN %1 ELSE %2 END FROM KASA S
                                WHERE S.KSMAS_KOD = K.KSMAS_KOD AND S.SUBE_KODU = K.SUBE_KODU
                                  AND COALESCE(S.GECERLI, 'E') <> 'H' AND S.TARIH < :bas) AS ONCEKI
                        FROM KASAMAS K LEFT JOIN kovrel.KUR R ON R.SIRA = K.DOVIZTIPI
                        WHERE K.KSMAS_KOD IN (:kasalar) ORDER BY K.KSMAS_KOD, K.SUBE_KODU)")
                .arg(sum.arg("DOVIZTUT"), sum.arg("TUTAR")),
            {{"yerel", Session().TamParaBr}, {"bas", start}, {"kasalar", registers}})) {
        // The balance starts as the carried one and is moved to the period's start below. With 500
        // carried, 200 of it from movements up to the carry-forward date, and 350 moved before the
        // period, it opens at 500 + 350 - 200 = 650.
        TCashData cash{.SubeKodu = row["SUBE_KODU"].AsInteger(),
                       .KsKod = row["KSMAS_KOD"].AsString(),
                       .KsAd = row["KSMAS_NAME"].AsString(),
                       .DovizTip = row["DOVIZTIPI"].AsInteger(),
                       .DovizIsim = row["DOVIZISMI"].AsString(),
                       .Dovizli = row["DOVIZLI"].AsString() == "E",
                       .GelirLimTutar = row["GELIRLIMTUTAR"].AsDecimal(),
                       .GiderLimTutar = row["GIDERLIMTUTAR"].AsDecimal(),
                       .KasaBakiye = row["DEVIR"].AsDecimal()};
        // A register without movements before the period still had those up to the carry-forward date taken into
        // its carried balance: a period that begins before that date starts from what the register held then, or
        // its movements up to the date would be counted twice.
        cash.KasaBakiye += row["ONCEKI"].AsDecimal() - row["DEVREDILEN"].AsDecimal();
        found.insert({cash.SubeKodu, cash.KsKod}, cash);
    }
    // A chosen code that KASAMAS lacks has no entry here, so a caller has to check that a register
    // was found before using its limits.
    return found;
}

QStringList CashMovement::Keys() const
{
    // FromKeys reads these by position: a change of order or a new text has to be made in both.
    // The ISO date reads back the same whatever the display format.
    return {ENTEGREFKEY, TIP, KREDI_KART_NO, FISNO, IO, ZAMAN, ACIKLAMA, TARIH.toString(Qt::ISODate)};
}

CashMovement CashMovement::FromKeys(const QStringList& keys)
{
    // The values fill the members in the order in which the struct declares them. A list that is
    // too short gives empty texts and an invalid date instead of failing.
    return {keys.value(0), keys.value(1), keys.value(2), keys.value(3),
            keys.value(4), keys.value(5), keys.value(6), QDate::fromString(keys.value(7), Qt::ISODate)};
}

void OpenCashMovement(const QStringList& keys)
{
    // The link is worked out here and not when the list is written, so the lookups in CEKSENDEK
    // and BNKLOGTRA run for the opened movement alone.
    if (const Link link = MovementLink(CashMovement::FromKeys(keys)))
        link->LinkExecute();
    else
        Tell(kNoDocument);
}

} // namespace tavelmor
