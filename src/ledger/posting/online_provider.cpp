#include "ledger/posting/online_provider.h"

#include "core/db/sql.h"
#include "core/lib/special_parameters.h"
#include "core/lib/text_helpers.h"
#include "core/lib/version.h"
#include "core/session/host.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/posting/deleted_vouchers.h"
#include "ledger/posting/integrated_documents.h"
#include "ledger/posting/posting_line_writer.h"
#include "ledger/posting/posting_vouchers.h"
#include "ledger/posting/voucher_lines.h"
#include "ledger/posting/voucher_numbers.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/formats.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <set>

namespace tavelmor {

namespace msg {
constexpr Message OnayBekliyor{297, 38};
constexpr Message KasaTahsilToplami{1201, 13};
constexpr Message KasaTediyeToplami{1202, 13};
constexpr Message MusteriBorcToplami{1203, 13};
constexpr Message MusteriAlacakToplami{1204, 13};
constexpr Message SaticiBorcToplami{1205, 13};
constexpr Message SaticiAlacakToplami{1206, 13};
constexpr Message YuvarlamaFarki{1207, 13};
constexpr Message KasaninHesabiYok{14705};
constexpr Message TarihsizSatirAktarilamaz{14706};
constexpr Message FarkinKarsiHesabiYok{14707};
} // namespace msg

namespace {

/// Where the balancing line goes.
struct CounterAccount {
    QString code;
    Message description;
    int currency = 0;
};

Side SideOfLine(const Enteg_rec& line)
{
    if (PositiveIsCredit(line.MGecDK))
        return Opposite(SideOfSign(line.Tutar));
    return SideOfSign(line.Tutar != 0 ? line.Tutar : line.DovTut);
}

void SetDocument(TavFis_rec& line, const Enteg_rec& source, const QString& voucherNumber)
{
    const TBasisClass& session = Session();
    if (session.GetUrunTipi() == ptPayroll) {
        line.BelgeTipi = "Ücret Bordrosu İcmali";
        line.BelgeNumarasi = voucherNumber;
        line.BelgeTarihi = line.TARIH;
    } else if (session.GetUrunTipi() != ptFixedAssets) {
        line.BelgeTipi = source.Belge_Tipi;
        line.BelgeNumarasi = source.Belge_No;
        line.BelgeTarihi = source.Belge_Tarih;
        line.OdemeTuru = source.Odeme_Turu;
        line.KaynakDovKur = source.KaynakDovKurBilgisi;
    } else if (session.GetModulNo() != nDemirEnt || session.GetProgramNo() != 7) {
        line.BelgeTipi = source.Belge_Tipi.isEmpty() ? "Diğer" : source.Belge_Tipi;
        line.BelgeNumarasi = source.Belge_No.isEmpty() ? voucherNumber : source.Belge_No;
        line.BelgeTarihi = line.TARIH;
    }
}

/// The last line of a cash invoice is often its tax or its exchange difference; the cash line names only the invoice.
QString WithoutTaxSuffix(const QString& description)
{
    for (const char* suffix : {"KDVSI", "KUR FARKI", "STOPAJ", "SSDF"})
        if (const qsizetype at = description.indexOf(QLatin1String(suffix)); at > 0)
            return description.left(at);
    return description;
}

} // namespace

/// One run of the provider, inside its transaction.
class TOnlineARProvider::Posting {
public:
    Posting(TOnlineARProvider& provider, int branch);
    /// Returns the voucher of the new lines, or else that of the reversing ones.
    std::optional<VoucherKey> Run();

private:
    QString Condition(const Earlier& earlier) const;
    DbRows EarlierLines(const Earlier& earlier) const;
    void LockPeriods() const;
    void DeleteEarlier(const Earlier& earlier);
    bool HoldsOnlyEarlierLines(const VoucherKey& key, const Earlier& earlier, const DbRows& lines) const;
    void ReverseEarlier(const Earlier& earlier);
    void WriteLines();
    void ChooseVoucher(const Enteg_rec& first);
    bool DeleteVoucherIfEmpty() const;
    TavFis_rec LineOf(const Enteg_rec& source) const;
    void SetCurrency(TavFis_rec& line, int currency, Decimal amount) const;
    int BranchOf(const Enteg_rec& source) const;
    CounterAccount CounterAccountOf(const Enteg_rec& last, Side side) const;
    QString BalancingText(const Enteg_rec& last, Message standard) const;
    bool WriteBalancingLine(const Enteg_rec& last);
    void BookRounding(bool mustBalance);

    TOnlineARProvider& provider_;
    const int branch_;
    const QString type_ = TransactionType(false);
    const VoucherDecimals decimals_ = VoucherDecimals::Read();
    /// Each branch's read once the months' numbers are held, so that a month produced while the posting waited for
    /// them is seen: the lines of another branch's document, and earlier lines of any branch, are bound by the
    /// e-ledger of their own branch.
    BranchELedgerLocks locks_;
    GatheringRules rules_ = GatheringRules::Read();
    PostingVouchers vouchers_;
    PostingLineWriter writer_;

    /// The voucher in use, and the day that it is for where the new lines may take it over.
    std::optional<VoucherKey> voucher_;
    QDate voucherDate_;
    /// The document's earlier voucher as it stood, where deleted vouchers are kept: the new lines may yet leave it.
    std::optional<VoucherImage> earlierImage_;
    int sequence_ = 0;
    /// Debits less credits of the new lines, in the local and in their own currency.
    Decimal difference_;
    Decimal currencyDifference_;
};

TOnlineARProvider::Posting::Posting(TOnlineARProvider& provider, int branch)
    : provider_(provider),
      branch_(branch),
      vouchers_(rules_, provider.accounts_, branch, type_),
      writer_(branch, provider.accounts_.FirmaDovTipi)
{
}

std::optional<VoucherKey> TOnlineARProvider::Posting::Run()
{
    LockPeriods();
    for (const Earlier& earlier : provider_.earlier_) {
        if (provider_.isInverse_)
            ReverseEarlier(earlier);
        else
            DeleteEarlier(earlier);
    }
    if (!provider_.lines_.empty())
        WriteLines();
    writer_.Flush();
    // Once the caller's save has committed the document, as the voucher window may open its voucher at once.
    if (provider_.options_.CountLinesLater)
        CountManyLinesLater(writer_.Stored());
    else
        CountManyLines(writer_.Stored());
    if (voucher_ && DeleteVoucherIfEmpty())
        voucher_.reset();
    return writer_.WroteAny() ? voucher_ : std::nullopt;
}

QString TOnlineARProvider::Posting::Condition(const Earlier& earlier) const
{
    if (!earlier.guid.isEmpty())
        return " GUID = :guid ";
    if (provider_.isInverse_)
        return earlier.search.Condition();
    if (provider_.accounts_.SubeliTav && Session().GetModulNo() == nmMaliyetM)
        return earlier.search.Condition() + "AND SUBE_KODU = " + QString::number(branch_) + " ";
    return earlier.search.OwnBranchCondition();
}

DbRows TOnlineARProvider::Posting::EarlierLines(const Earlier& earlier) const
{
    return Select("SELECT * FROM TAVFIS WHERE" + Condition(earlier) + "ORDER BY YIL_KODU, AY_KODU, FISNO, SIRA",
                  earlier.search.ToParams({{"guid", earlier.guid}}));
}

/// Also the lock on shared vouchers' line numbers. All stations take the months in one order, so none waits in a
/// circle.
void TOnlineARProvider::Posting::LockPeriods() const
{
    std::set<Period> periods;
    if (!provider_.lines_.empty())
        periods.insert(Period::Of(provider_.lines_[0].Tarih));
    if (provider_.isInverse_)
        periods.insert(Period::Of(Today()));
    for (const Earlier& earlier : provider_.earlier_)
        for (const DbRow& line : EarlierLines(earlier))
            periods.insert(VoucherKey::Of(line).period);
    for (const Period period : periods)
        LockVoucherNumbers(period);
}

void TOnlineARProvider::Posting::DeleteEarlier(const Earlier& earlier)
{
    const DbRows lines = EarlierLines(earlier);
    if (lines.IsEmpty())
        return;
    QList<VoucherKey> keys;
    // A rounding line carries no transaction type, so the posting's first line speaks for it.
    const DbRow first = lines[0];
    for (const DbRow& line : lines) {
        locks_.RequireOpen(line["TARIH"].AsDate(), line["SUBE_KODU"].AsInteger());
        if (!keys.contains(VoucherKey::Of(line)))
            keys << VoucherKey::Of(line);
    }
    const bool reusable = !std::ranges::all_of(provider_.lines_, IsEmptyLine) &&
                          !(rules_.kulbazinda && first["KULL_ID"].AsInteger() != Session().GetKullaniciNo()) &&
                          !(rules_.islemtipbazinda && first["ISLEMTIPI"].AsString() != type_);
    if (reusable && !voucher_) {
        voucher_ = keys.takeFirst();
        voucherDate_ = first["TARIH"].AsDate();
        // Only a voucher of the document's lines alone can be left empty: a day's voucher that holds other documents'
        // lines is not read whole each time that one of them is posted again.
        if (DeletedVouchersAreKept() && HoldsOnlyEarlierLines(*voucher_, earlier, lines))
            earlierImage_ = VoucherImage::Read(*voucher_);
    }
    writer_.KeepAuthor(first["KAYITYAPANKUL"].AsString(), first["KAYITTARIHI"].AsDateTime());

    // Of the other vouchers, as of the one taken over, only those that the deletion can leave empty are read whole.
    std::vector<std::optional<VoucherImage>> images;
    if (!keys.isEmpty() && DeletedVouchersAreKept())
        for (const VoucherKey& key : keys)
            images.push_back(HoldsOnlyEarlierLines(key, earlier, lines) ? std::optional(VoucherImage::Read(key))
                                                                        : std::nullopt);
    Execute("DELETE FROM TAVFIS WHERE" + Condition(earlier), earlier.search.ToParams({{"guid", earlier.guid}}));
    for (qsizetype index = 0; index < keys.size(); ++index)
        if (keys[index] != voucher_ && PostingVouchers::DeleteIfEmpty(keys[index]) && !images.empty() && images[index])
            SilinenKayitLogla(*images[index]);
    if (voucher_ && PostingVouchers::LastLineNumber(*voucher_) > 0)
        sequence_ = 1;
}

/// Whether every line of the voucher, of any branch, is one of the document's earlier lines that the posting deletes:
/// `lines` of `earlier`, or those of its other earlier postings.
bool TOnlineARProvider::Posting::HoldsOnlyEarlierLines(const VoucherKey& key, const Earlier& earlier,
                                                       const DbRows& lines) const
{
    QSet<int> deleted;
    const auto note = [&](const DbRows& rows) {
        for (const DbRow& line : rows)
            if (VoucherKey::Of(line) == key)
                deleted.insert(line["SIRA"].AsInteger());
    };
    note(lines);
    for (const Earlier& other : provider_.earlier_)
        if (&other != &earlier)
            note(EarlierLines(other));
    return SelectValue(QString("SELECT COUNT(*) FROM TBLTAVFIS") + kWhereLines, key.ToParams()).AsInteger() ==
           deleted.size();
}

void TOnlineARProvider::Posting::ReverseEarlier(const Earlier& earlier)
{
    const DbRows rows = EarlierLines(earlier);
    // Without earlier lines the new posting is the document's first.
    if (rows.IsEmpty())
        return;
    int latest = 0;
    for (const DbRow& row : rows)
        latest = std::max(latest, row["ISLEMSIRANO"].AsInteger());
    sequence_ = std::max(sequence_, latest + 1);

    const bool apart = GetPrgParamBool("TAV", "TERSKAYITAYRIFIS");
    for (const DbRow& row : rows) {
        TavFis_rec line = TavFis_rec::Of(row);
        if (line.ISLEMSIRANO != latest || line.KAYITSEKLI != kPostingEntry)
            continue;
        line.TARIH = apart ? Today() : line.TARIH;
        line.BA = Opposite(line.BA);
        line.KAYITSEKLI = kReversingEntry;
        line.ISLEMSIRANO = sequence_;
        if (!voucher_ || voucher_->period != Period::Of(line.TARIH)) {
            locks_.RequireOpen(line.TARIH, line.SubeKodu);
            writer_.Flush();
            voucher_ = apart ? std::nullopt : vouchers_.DayVoucher(line.MGECDK, line.TARIH, line.ACIKLAMA);
            voucherDate_ = voucher_ ? QDate() : line.TARIH;
            if (!voucher_)
                voucher_ = vouchers_.Open(line.MGECDK, line.TARIH);
            writer_.MoveTo(*voucher_);
        }
        writer_.WriteUnchanged(line);
    }
}

void TOnlineARProvider::Posting::WriteLines()
{
    std::vector<Enteg_rec>& lines = provider_.lines_;
    for (Enteg_rec& line : lines) {
        if (line.OnayNum > 0 && line.OnayTipi != "A")
            RaiseWarning(msg::OnayBekliyor);
        if (!line.Tarih.isValid())
            RaiseWarning(msg::TarihsizSatirAktarilamaz);
        locks_.RequireOpen(line.Tarih, BranchOf(line));
        Normalise(line);
    }
    ChooseVoucher(lines.front());
    if (provider_.guid_.isEmpty() && provider_.IsReposting())
        provider_.guid_ =
            provider_.EarlierGuid({lines[0].EntegrefKey, provider_.options_.ExactSearchForEnRefKey}, "TAVFIS");
    if (provider_.guid_.isEmpty()) {
        provider_.guid_ = NewGuidStr();
        ++sequence_;
    }

    for (Enteg_rec& source : lines) {
        if (IsEmptyLine(source))
            continue;
        RoundAmounts(source, decimals_);
        source.RefKod = type_;
        SubstituteAccount(source);
        const TavFis_rec line = LineOf(source);
        writer_.Write(line);
        difference_ += Signed(line.BA, line.TUTAR);
        currencyDifference_ += Signed(line.BA, line.DOVIZTUT);
    }
    const bool balanced = provider_.MahsupKapatma || difference_ == 0 || WriteBalancingLine(lines.back());
    writer_.RequireDetailAccounts();
    writer_.Flush();
    BookRounding(!balanced);
}

void TOnlineARProvider::Posting::ChooseVoucher(const Enteg_rec& first)
{
    const bool byDay = rules_.gunBazinda || provider_.GetWithoutGuid;
    writer_.Flush();
    if (voucher_ && (voucherDate_ != first.Tarih || !PostingVouchers::HasTypeFor(*voucher_, first.MGecDK) ||
                     (byDay && PostingVouchers::IsAudited(*voucher_)))) {
        DeleteVoucherIfEmpty();
        voucher_.reset();
        earlierImage_.reset();
    }
    if (!voucher_ && byDay) {
        voucher_ = vouchers_.DayVoucher(first.MGecDK, first.Tarih, first.Aciklama);
        if (voucher_ && PostingVouchers::IsAudited(*voucher_))
            voucher_.reset();
    } else if (!voucher_) {
        voucher_ = vouchers_.InvoiceVoucher(first);
    }
    if (!voucher_)
        voucher_ = vouchers_.Open(first.MGecDK, first.Tarih);
    writer_.MoveTo(*voucher_);
}

/// Whether the voucher in use went, being left empty. The document's earlier voucher is then kept as any voucher that
/// a posting empties, as it stood before its lines went.
bool TOnlineARProvider::Posting::DeleteVoucherIfEmpty() const
{
    if (!PostingVouchers::DeleteIfEmpty(*voucher_))
        return false;
    if (earlierImage_ && earlierImage_->key == *voucher_)
        SilinenKayitLogla(*earlierImage_);
    return true;
}

TavFis_rec TOnlineARProvider::Posting::LineOf(const Enteg_rec& source) const
{
    TavFis_rec line{
        .HES_KOD = source.Kod,
        .TARIH = source.Tarih,
        .BA = SideOfLine(source),
        .ACIKLAMA = source.Aciklama,
        .TUTAR = source.Tutar.Abs().Round(decimals_.amount),
        .MIKTAR = source.Miktar,
        .REF_KOD = source.TavRefKod,
        .ACIKLAMA2 = source.yedek1,
        .UPDATEKODU = source.Update_kodu,
        .EVRAKTARIHI = source.EvrakTarihi,
        .YONTEM = source.yontem,
        .ENTEGREFKEY = source.EntegrefKey,
        .PROJE_KODU = source.proje_kodu,
        .VadeGunu = source.VadeGunu,
        .SubeGirilecek = true,
        .SubeKodu = BranchOf(source),
        .ISLEMSIRANO = sequence_,
        .KAYITSEKLI = kPostingEntry,
        .GUID = provider_.guid_,
        .MGECDK = source.MGecDK,
        .IslemTipi = type_,
    };
    const bool fixedAssets = Session().GetUrunTipi() == ptFixedAssets;
    // The currency amount stands as given, of either sign, as a voucher line may hold it against its side; but a line
    // of currency alone took its side from that sign, which the side then carries.
    const bool sideOfCurrency = source.Tutar == 0 && !PositiveIsCredit(source.MGecDK);
    SetCurrency(line, source.Doviz_Tipi,
                fixedAssets      ? source.DovTut.Abs().Round(decimals_.currency)
                : sideOfCurrency ? source.DovTut.Abs()
                                 : source.DovTut);
    SetDocument(line, source, voucher_->number);
    return line;
}

void TOnlineARProvider::Posting::SetCurrency(TavFis_rec& line, int currency, Decimal amount) const
{
    line.DOVIZTIP = currency;
    line.DOVIZTUT = amount;
    if (currency == provider_.accounts_.FirmaDovTipi) {
        line.FIRMADOVTIP = currency;
        line.FIRMADOVTUT = amount;
    }
}

int TOnlineARProvider::Posting::BranchOf(const Enteg_rec& source) const
{
    const int modul = Session().GetModulNo();
    if (source.Yedek5 && modul == nmDekont)
        return source.Yedek9;
    if (source.EntegrefKey.startsWith("06T") && modul == nmKasa && GetPrgParamBool("KASA", "TRANSFERSUBE"))
        return source.Sube_Kodu.value_or(branch_);
    return branch_;
}

CounterAccount TOnlineARProvider::Posting::CounterAccountOf(const Enteg_rec& last, Side side) const
{
    const PackAccountData& accounts = provider_.accounts_;
    if (IsCashCode(last.MGecDK)) {
        const DbRow cash =
            SelectRow("SELECT TAV_KOD, DOVIZTIPI FROM KASAMAS WHERE KSMAS_KOD = :kasa AND SUBE_KODU = :sube",
                      {{"kasa", last.Ks_Kod}, {"sube", branch_}});
        return {cash["TAV_KOD"].AsString(), last.MGecDK == "KB" ? msg::KasaTahsilToplami : msg::KasaTediyeToplami,
                cash["DOVIZTIPI"].AsInteger()};
    }
    const QHash<QString, CounterAccount> collective = {{"CB", {accounts.cariheskod, msg::MusteriBorcToplami}},
                                                       {"CA", {accounts.cariheskod, msg::MusteriAlacakToplami}},
                                                       {"SB", {accounts.saticiheskod, msg::SaticiBorcToplami}},
                                                       {"SA", {accounts.saticiheskod, msg::SaticiAlacakToplami}},
                                                       {"DD", {}}};
    if (!collective.contains(last.MGecDK))
        return {};
    const int product = Session().GetUrunTipi();
    if (product == ptCommercial && !collective[last.MGecDK].code.isEmpty())
        return collective[last.MGecDK];
    if (side == Side::Credit && IsVersionAtLeast(9, 0, 26))
        return {accounts.yuvalacakheskod, msg::YuvarlamaFarki};
    return {product <= ptPayroll ? accounts.yuvheskod : QString(), msg::YuvarlamaFarki};
}

QString TOnlineARProvider::Posting::BalancingText(const Enteg_rec& last, Message standard) const
{
    if (!IsCashCode(last.MGecDK) || !GetPrgParamBool("ENTEGRE", "KASAACIKLAMADETAY"))
        return standard.Text();
    const bool general = last.EntegrefKey.startsWith("06F") && !provider_.KasaGenelAcik.isEmpty();
    const QString given = general ? provider_.KasaGenelAcik : last.Aciklama;
    return given.isEmpty() ? standard.Text() : WithoutTaxSuffix(given);
}

/// False when the posting code has no account for it.
bool TOnlineARProvider::Posting::WriteBalancingLine(const Enteg_rec& last)
{
    const Side side = Opposite(SideOfSign(difference_));
    const CounterAccount counter = CounterAccountOf(last, side);
    // The cash's own line cannot be rounded away.
    if (counter.code.isEmpty() && IsCashCode(last.MGecDK))
        RaiseWarning(msg::KasaninHesabiYok.Format(last.Ks_Kod));
    if (counter.code.isEmpty())
        return false;
    const bool generalProject = Session().ProjeUygulamasi && !provider_.KasaFatGenelProje.isEmpty();
    TavFis_rec line{
        .HES_KOD = counter.code,
        .TARIH = last.Tarih,
        .BA = side,
        .ACIKLAMA = BalancingText(last, counter.description),
        .TUTAR = difference_.Abs(),
        .REF_KOD = provider_.ErefKodGetir ? last.TavRefKod : QString(),
        .EVRAKTARIHI = last.EvrakTarihi,
        .ENTEGREFKEY = last.EntegrefKey,
        .PROJE_KODU = generalProject ? provider_.KasaFatGenelProje.left(15) : last.proje_kodu,
        .SubeGirilecek = true,
        .SubeKodu = branch_,
        .ISLEMSIRANO = sequence_,
        .KAYITSEKLI = kPostingEntry,
        .GUID = provider_.guid_,
        .MGECDK = last.MGecDK,
        .IslemTipi = type_,
    };
    if (counter.currency != 0)
        SetCurrency(line, counter.currency, Signed(Opposite(side), currencyDifference_).Round(decimals_.currency));
    SetDocument(line, last, voucher_->number);
    writer_.Write(line);
    return true;
}

void TOnlineARProvider::Posting::BookRounding(bool mustBalance)
{
    FisYuvRec outcome{.Durum = mustBalance ? yrFarkVar : yrYuvarlamaYok};
    if (Session().GetUrunTipi() == ptCommercial)
        outcome = FisYuvarlamaFarkiIsle(*voucher_, {.branch = branch_, .carryKey = true});
    if (mustBalance && outcome.Durum == yrFarkVar)
        RaiseWarning(msg::FarkinKarsiHesabiYok.Format(FormatNumber(difference_.Abs(), decimals_.amount)));
    if (outcome.Durum != yrYuvarlamaYok)
        provider_.FisyuvL.push_back(outcome);
}

TOnlineARProvider::TOnlineARProvider(PackAccountData accounts, ProviderOptions options)
    : TZintaroARProvider(std::move(accounts), std::move(options))
{
    const auto connection = UseConnection();
    Gunbaz = GatheringRules::Read().gunBazinda;
}

QString TOnlineARProvider::TableName() const
{
    return "TAVFIS";
}

void TOnlineARProvider::DeleteOldPostings(const KeySearch& search)
{
    RememberEarlier(search);
}

void TOnlineARProvider::ReverseOldPostings(const KeySearch& search)
{
    RememberEarlier(search);
}

/// The lines themselves are read under the posting's lock, since another station may change them until then.
void TOnlineARProvider::RememberEarlier(const KeySearch& search)
{
    guid_ = EarlierGuid(search, TableName());
    earlier_.push_back({search, GetWithoutGuid ? QString() : guid_});
    oldRecFound_ = processOld_ = true;
}

void TOnlineARProvider::HandleNewRecord(int branch)
{
    posted_ = Posting(*this, branch).Run();
}

void TOnlineARProvider::HandleLogRecord(int, const QString&) {}

void TOnlineARProvider::FinishPosting()
{
    TZintaroARProvider::FinishPosting();
    earlier_.clear();
    const QString guid = std::exchange(guid_, {});
    const std::optional<VoucherKey> posted = std::exchange(posted_, {});
    fisNo_ = posted && LastError().isEmpty() ? posted->number : QString();
    if (fisNo_.isEmpty() || !CanDoPrint || !MayPrint())
        return;
    printPeriod_ = posted->period;
    if (OnPrintAfterSuccessSave)
        OnPrintAfterSuccessSave(guid, *posted);
    else if (TBasisKovForm* window = ActiveEntryWindow(); window && Host().MainWindow())
        EntegreFisBas(*window, *posted);
}

} // namespace tavelmor
