#include "ledger/vouchers/voucher_copier.h"

#include "core/db/internal_log.h"
#include "core/db/sql.h"
#include "core/lib/exception_engine.h"
#include "core/lib/local_calendar.h"
#include "core/session/session.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/line_numbers.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "ledger/vouchers/voucher_guards.h"
#include "platform/clock.h"
#include "platform/errors.h"

#include <QMap>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message IslemTamamlandi{657};
constexpr Message IslemBasarisiz{668};
} // namespace msg

/// Columns, and the SQL that takes the place of their values.
using Replacements = QMap<QString, QString>;

QString SourceLines(const VoucherCopyOptions& options)
{
    return QString(R"((SELECT f.*, :sonsira + ROW_NUMBER() OVER (ORDER BY f.SIRA) AS YENISIRA
                       FROM TAVFIS f WHERE YIL_KODU = :yil AND AY_KODU = :ay AND FISNO = :fisno %1) f)")
        .arg(options.onlyDated.isValid() ? "AND TARIH = :gun" : "");
}

/// The columns are asked of the table, so that one added later is not left behind.
int CopyRows(const QString& table, const QString& alias, const QString& from, const Replacements& replaced,
             const Params& params)
{
    QStringList columns;
    QStringList values;
    const DbRows shape = Select("SELECT * FROM " + table + " WHERE 1 = 0");
    for (const DbColumn& column : shape.Columns()) {
        const QString& name = column.Name;
        columns << name;
        values << replaced.value(name.toUpper(), alias + "." + name);
    }
    return int(
        Execute("INSERT INTO " + table + " (" + columns.join(", ") + ") SELECT " + values.join(", ") + " FROM " + from,
                params));
}

Replacements Stamped(const VoucherCopyOptions& options, Replacements replaced)
{
    if (options.newEntry) {
        replaced.insert({{"KAYITYAPANKUL", ":kullanici"},
                         {"KAYITTARIHI", ":simdi"},
                         {"DUZELTMEYAPANKUL", "NULL"},
                         {"DUZELTMETARIHI", "NULL"}});
    }
    return replaced;
}

void CopyHeader(const VoucherCopyOptions& options, const Params& params)
{
    Replacements header{{"YIL_KODU", ":hyil"}, {"AY_KODU", ":hay"}, {"MAS_FISNO", ":hfisno"}};
    if (options.newEntry)
        header.insert({{"RES_YEVM_NO", "0"}, {"IAS_RES_YEVM_NO", "0"}, {"YEDEK2", "NULL"}});
    CopyRows("TBLTAVMAS", "m", QString("TAVMAS m") + kWhereHeader, Stamped(options, header), params);
}

int CopyLines(const VoucherCopyOptions& options, const Params& params)
{
    Replacements line{{"YIL_KODU", ":hyil"}, {"AY_KODU", ":hay"}, {"FISNO", ":hfisno"}, {"SIRA", "f.YENISIRA"}};
    if (options.date.isValid())
        line["TARIH"] = ":tarih";
    if (options.date.isValid() && options.documentDates)
        line["EVRAKTARIHI"] = ":tarih";
    if (!options.oldText.isEmpty() && !options.newText.isEmpty()) {
        line["ACIKLAMA"] = R"(CASE WHEN POSITION(:eski IN f.ACIKLAMA) > 0
                                   THEN LEFT(OVERLAY(f.ACIKLAMA PLACING :yeni FROM POSITION(:eski IN f.ACIKLAMA)
                                                     FOR CHAR_LENGTH(:eski)), 100)
                                   ELSE f.ACIKLAMA END)";
    }
    return CopyRows("TBLTAVFIS", "f", SourceLines(options), Stamped(options, line), params);
}

/// Every copied line gets a document row, also one whose source has none.
void CopyDocuments(const VoucherCopyOptions& options, const Params& params)
{
    Replacements document{{"TAVYIL_KODU", ":hyil"},
                          {"TAVAY_KODU", ":hay"},
                          {"TAVFISNO", ":hfisno"},
                          {"TAVSIRA", "f.YENISIRA"},
                          {"SUBE_KODU", "f.SUBE_KODU"}};
    const auto orElse = [&](const QString& columns, const QString& value) {
        for (const QString& column : columns.split(u' '))
            document[column] = QString("CASE WHEN e.TAVSIRA IS NULL THEN %1 ELSE e.%2 END").arg(value, column);
    };
    orElse("AYSIRA ISLEM_TIPI", "0");
    orElse("FTSERI_NO FTFIS_NO CARIUNVAN CARIKIMLIKVERGI_NO MALCINS MALMIKTAR GGB_NO ARACIKIMLIKVERGI_NO KDVDONEMI "
           "S_YEDEK1 VERGI_DAIRESI BELGE_TIPI BELGE_NO KAYNAKDOVKUR",
           "''");
    CopyRows("TBLTAVFISEK", "e", SourceLines(options) + QString(R"( LEFT JOIN TBLTAVFISEK e
                 ON e.TAVYIL_KODU = f.YIL_KODU AND e.TAVAY_KODU = f.AY_KODU AND e.TAVFISNO = f.FISNO
                AND e.TAVSIRA = f.SIRA)"),
             Stamped(options, document), params);
}

} // namespace

int CopyVoucher(const VoucherKey& source, const VoucherKey& target, const VoucherCopyOptions& options)
{
    Transaction transaction;
    LockVoucherNumbers(target.period);
    LockVoucherLines(source);
    LockVoucherLines(target);
    if (!Exists(QString("SELECT 1 FROM TAVMAS") + kWhereHeader, source.ToParams()))
        RaiseWarning(QString(source.ToString() + " numaralı fiş bulunamadı."));

    const int last =
        SelectValue(QString("SELECT MAX(SIRA) FROM TBLTAVFIS") + kWhereLines, target.ToParams()).AsInteger();
    const Params params = source.ToParams({{"hyil", target.period.year},
                                           {"hay", target.period.month},
                                           {"hfisno", target.number},
                                           {"sonsira", last},
                                           {"tarih", options.date},
                                           {"eski", options.oldText},
                                           {"yeni", options.newText},
                                           {"kullanici", Session().GetKullaniciAdi()},
                                           {"simdi", Now()},
                                           {"gun", options.onlyDated}});
    // A number that a hidden branch holds fails here, by its key.
    if (!Exists(QString("SELECT 1 FROM TAVMAS") + kWhereHeader, target.ToParams()))
        CopyHeader(options, params);
    const int copied = CopyLines(options, params);
    if (last + copied > kLastLineNumber)
        RaiseWarning(QString("Bir fişte en çok %1 satır olabilir.").arg(kLastLineNumber));
    CopyDocuments(options, params);
    transaction.Commit();
    return copied;
}

bool TTavAydanAyaFisAktar::Calistir()
{
    try {
        Transaction transaction;
        if (const auto refusal = CheckVoucherChange({.key = Hedef, .access = Access::Add, .date = HedefFisTarih}))
            RaiseWarning(refusal->reason);
        CopyVoucher(Kaynak, Hedef, {HedefFisTarih, EvrakTarHedefTarOl, DegisAcik, AktYeniAcik});
        if (AktEskiFisSil)
            DeleteVoucher(Kaynak);
        WriteInternalLog("Tavelmor", msg::IslemTamamlandi.Text());
        transaction.Commit();
        uyarino = msg::IslemTamamlandi.Text();
        return true;
    } catch (const Exception& error) {
        const Notice failure = FailureNotice(msg::IslemBasarisiz, error, " ");
        uyarino = failure.text;
        ayrinti = failure.details;
        Guarded([] { WriteInternalLog("Tavelmor", msg::IslemBasarisiz.Text()); });
        return false;
    }
}

QDate SameDayIn(Period target, QDate source)
{
    using namespace LocalizationConvert;
    // In every calendar the first of a stored month lies in the local month that its number stands for.
    const QDate inMonth(target.year, target.month, 1);
    const int day = source.isValid() ? GetLocalDayFromDateTime(source).toInt() : 1;
    return RecodeLocalDate_Day(std::min(day, GetLastDayOfMonth(inMonth)), inMonth);
}

} // namespace tavelmor
