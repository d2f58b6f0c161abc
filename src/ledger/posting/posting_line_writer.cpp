/*
 * Takes ledger lines one at a time, checks and numbers them in memory, and stores them in bulk
 * with their document rows. `MoveTo` comes first, since it sets the voucher whose period the lines
 * are checked against and whose last number they continue. `Write` sends a line through the
 * currency rules and then into `WriteUnchanged`, which queues it by way of `Store`. `Flush`
 * empties the queue into the table, so a query on the voucher's lines misses whatever still waits.
 */
#include "ledger/posting/posting_line_writer.h"

#include "core/db/bulk_writer.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/posting/posting_vouchers.h"
#include "ledger/posting/voucher_lines.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/whole_characters.h"

namespace tavelmor {

namespace msg {
constexpr Message SatirBaskaAyda{15096};
} // namespace msg

PostingLineWriter::PostingLineWriter(int branch, int companyCurrency)
    : branch_(branch), rules_(CurrencyRules::ForPosting(companyCurrency))
{
}

void PostingLineWriter::MoveTo(const VoucherKey& voucher)
{
    // Has to precede the reading of the last number, as the move may be to the voucher already
    // open. With 3 lines stored and 2 waiting, the table would answer 3, and the next line would
    // become a second number 4.
    Flush();
    voucher_ = voucher;
    lastLine_ = PostingVouchers::LastLineNumber(voucher);
}

void PostingLineWriter::KeepAuthor(const QString& user, const QDateTime& entered)
{
    // Holds for the lines written from now on; those already waiting keep the names they were
    // queued with. An empty user switches it off again, because `Store` goes by the name alone.
    author_ = user;
    entered_ = entered;
}

void PostingLineWriter::Write(TavFis_rec line)
{
    for (TavFis_rec& each : rules_.Apply(std::move(line)))
        WriteUnchanged(std::move(each));
}

void PostingLineWriter::WriteUnchanged(TavFis_rec line)
{
    // Left out before the checks and the numbering, so such a line can't be refused for its date,
    // makes no gap in SIRA and doesn't count for `WroteAny`.
    if (!line.HasAmount())
        return;
    locks_.RequireOpen(line.TARIH, line.SubeGirilecek ? line.SubeKodu : branch_);
    // The refusal names the voucher's month, not its number: a voucher drawn for this document goes with the refusal,
    // and its number to the next document.
    if (Period::Of(line.TARIH) != voucher_.period)
        RaiseWarning(msg::SatirBaskaAyda.Format(FormatDate(line.TARIH), MonthName(voucher_.period.month) + " " +
                                                                            QString::number(voucher_.period.year)));
    line.SetKey(voucher_);
    line.SIRA = ++lastLine_;
    // In the payroll product the taxpayer's value replaces the one the line brought; without a row
    // in BFORMMAS the line keeps its own.
    if (Session().GetUrunTipi() == ptPayroll)
        if (const DbRow taxpayer = SelectRow("SELECT DIGERDOVKUR FROM BFORMMAS"))
            line.KaynakDovKur = taxpayer[0].AsString();
    Store(line);
    wroteAny_ = true;
}

bool PostingLineWriter::WroteAny() const
{
    // True as soon as a line is queued, whether or not it is stored yet, and it stays true across
    // `MoveTo`.
    return wroteAny_;
}

qsizetype PostingLineWriter::Stored() const
{
    return stored_;
}

void PostingLineWriter::RequireDetailAccounts() const
{
    // Looks at waiting lines only, so it has to run before `Flush` empties them.
    QStringList accounts;
    for (const Pending& each : pending_)
        if (!accounts.contains(each.line.HES_KOD))
            accounts << each.line.HES_KOD;
    if (accounts.isEmpty())
        return;
    const QStringList details = SelectTexts(
        "SELECT HESAP_KODU FROM MUPLAN WHERE HESAP_KODU IN (:hesaplar) AND AGM = 'M'", {{"hesaplar", accounts}});
    // An account missing from the chart and one that is there with another AGM are refused alike;
    // the first in the order of the lines is named.
    for (const QString& account : accounts)
        if (!details.contains(account))
            RaiseWarning(Message(-2140).Format(account));
}

namespace {

/// As the posting procedure stored a text: NULL for an empty one, and the rest as it stands.
Variant EmptyAsNull(const QString& text)
{
    return text.isEmpty() ? Variant() : Variant(text);
}

/// And a code: trimmed, NULL when nothing is left.
Variant TrimmedOrNull(const QString& text)
{
    return EmptyAsNull(text.trimmed());
}

} // namespace

void PostingLineWriter::Store(const TavFis_rec& line)
{
    const Variant user = Session().GetKullaniciAdi().left(12);
    const Variant now = Now();
    // With an author kept, he and his time go into the entry columns and the session's user and
    // the present time into the change columns. Without one, the session's user is the one who
    // entered the line and the change columns stay NULL.
    const bool changed = !author_.isEmpty();
    pending_.push_back({line, changed ? Variant(author_) : user, changed ? Variant(entered_) : now,
                        changed ? user : Variant(), changed ? now : Variant()});
}

void PostingLineWriter::Flush()
{
    if (pending_.empty())
        return;
    // Names and values are matched by position alone: a column added here needs its value at the
    // same place in `rows.Add`. The six placeholders take the values `0, 0, l.VadeGunu, 0, 0, 0`.
    static const QStringList columns =
        QString(
            "YIL_KODU AY_KODU FISNO SIRA HES_KOD TARIH BA ACIKLAMA TUTAR MIKTAR REF_KOD ACIKLAMA2 DOVIZTIP DOVIZTUT "
            "FIRMADOVTIP FIRMADOVTUT UPDATEKODU EVRAKTARIHI YONTEM ENTEGREFKEY %1 %2 %3 %4 %5 %6 "
            "PROJE_KODU SUBE_KODU SUBELI HARKONTROL KAYITYAPANKUL KAYITTARIHI DUZELTMEYAPANKUL "
            "DUZELTMETARIHI ISLEMSIRANO GUID KAYITSEKLI MGECDK KULL_ID ISLEMTIPI")
            .arg(spare::tavfis::Sifir3, spare::tavfis::Sifir4, spare::tavfis::VadeGunu, spare::tavfis::YuvarlamaSatiri,
                 spare::tavfis::Sifir7, spare::tavfis::Sifir10)
            .split(u' ');
    BulkWriter rows("TBLTAVFIS", columns);
    const int userNumber = Session().GetKullaniciNo();
    std::vector<TavFis_rec> lines;
    lines.reserve(pending_.size());
    for (const Pending& each : pending_) {
        const TavFis_rec& l = each.line;
        // clang-format off
        rows.Add({l.YIL_KODU, l.AY_KODU, l.FISNO, l.SIRA, l.HES_KOD, l.TARIH, l.BA, EmptyAsNull(FirstCharacters(l.ACIKLAMA, 100)),
                  l.TUTAR.Round(decimals_), l.MIKTAR, EmptyAsNull(l.REF_KOD), EmptyAsNull(l.ACIKLAMA2), l.DOVIZTIP,
                  l.DOVIZTUT, l.FIRMADOVTIP, l.FIRMADOVTUT, TrimmedOrNull(l.UPDATEKODU), DateOrNull(l.EVRAKTARIHI),
                  TrimmedOrNull(l.YONTEM), EmptyAsNull(l.ENTEGREFKEY), 0, 0, l.VadeGunu, 0, 0, 0,
                  EmptyAsNull(l.PROJE_KODU), l.SubeKodu, "H", 0, each.enteredBy, each.enteredAt, each.changedBy,
                  each.changedAt, l.ISLEMSIRANO, EmptyAsNull(l.GUID), TrimmedOrNull(l.KAYITSEKLI),
                  EmptyAsNull(l.MGECDK), userNumber, EmptyAsNull(l.IslemTipi)});
        // clang-format on
        lines.push_back(l);
    }
    // Emptied before the statements that can fail, so a later `Flush` can't queue the same lines
    // into a second insert. `stored_` grows only when both the lines and their document rows are
    // in.
    pending_.clear();
    rows.Finish();
    InsertDocumentRows(lines, branch_);
    stored_ += qsizetype(lines.size());
}

} // namespace tavelmor
