#include "ledger/posting/posting_line_writer.h"

#include "core/db/procedure_call.h"
#include "core/session/session.h"
#include "ledger/posting/posting_vouchers.h"
#include "ledger/posting/voucher_lines.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/formats.h"

namespace tavelmor {

PostingLineWriter::PostingLineWriter(int branch, int companyCurrency, bool withLog)
    : branch_(branch), withLog_(withLog), rules_(CurrencyRules::ForPosting(companyCurrency))
{
}

void PostingLineWriter::MoveTo(const VoucherKey& voucher)
{
    voucher_ = voucher;
    lastLine_ = PostingVouchers::LastLineNumber(voucher);
}

void PostingLineWriter::KeepAuthor(const QString& user, const QDateTime& entered)
{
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
    if (!line.HasAmount())
        return;
    lock_.RequireOpen(line.TARIH);
    if (Period::Of(line.TARIH) != voucher_.period)
        RaiseWarning(FormatDate(line.TARIH) + " tarihli satır başka bir ayın fişine (" + voucher_.ToString() +
                     ") yazılamaz. Bir belgenin satırları aynı ayda olmalıdır.");
    line.SetKey(voucher_);
    line.SIRA = ++lastLine_;
    if (Session().GetUrunTipi() == ptPayroll)
        if (const DbRow taxpayer = SelectRow("SELECT DIGERDOVKUR FROM BFORMMAS"))
            line.KaynakDovKur = taxpayer[0].AsString();
    Store(line);
    wroteAny_ = true;
}

bool PostingLineWriter::WroteAny() const
{
    return wroteAny_;
}

void PostingLineWriter::Store(const TavFis_rec& l)
{
    const Variant none;
    const Variant user = Session().GetKullaniciAdi().left(12);
    const Variant now = Now();
    const bool changed = !author_.isEmpty();
    TKSPCall call("KSP_TAVFIS_DBOP");
    call.XQuery.Log = withLog_;
    // clang-format off
    call.Run({l.AY_KODU, l.FISNO, l.SIRA, l.HES_KOD, l.TARIH, l.BA, l.ACIKLAMA.left(100), l.TUTAR.Round(decimals_),
              l.MIKTAR, l.REF_KOD, l.ACIKLAMA2, l.DOVIZTIP, l.DOVIZTUT, l.FIRMADOVTIP, l.FIRMADOVTUT, l.UPDATEKODU,
              DateOrNull(l.EVRAKTARIHI), "", l.YONTEM, l.ENTEGREFKEY, "", "", 0, 0, l.VadeGunu, 0, 0, " ", " ", 0, none,
              l.PROJE_KODU, l.SubeKodu, " ", 0,
              changed ? Variant(author_) : user, changed ? Variant(entered_) : now,
              changed ? user : none, changed ? now : none,
              "", "", l.ISLEMSIRANO, l.GUID, l.KAYITSEKLI, "I", l.MGECDK, Session().GetKullaniciNo(), l.IslemTipi,
              l.YIL_KODU});
    // clang-format on
    InsertDocumentRows({&l, 1}, branch_);
}

} // namespace tavelmor
