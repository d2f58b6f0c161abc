// Closes the rounding differences of a month's vouchers one by one, and lists what became of each.

#include "core/db/sql.h"
#include "core/lib/exception_engine.h"
#include "core/lib/rights.h"
#include "core/session/modules.h"
#include "ledger/maintenance/maintenance_dialog.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/rounding.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/reports/accounting_report_form.h"
#include "ledger/vouchers/voucher_guards.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/whole_characters.h"
#include "ui/links/link_action.h"

#include <QMap>

#include <vector>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message HesapAdi{504};
constexpr Message Borc{514};
constexpr Message Alacak{515};
constexpr Message AyKodu{529};
constexpr Message FisNo{651};
constexpr Message Hepsi{705};
constexpr Message RaporTamamlandi{1028};
constexpr Message HesapKodu{1100};
constexpr Message YilKodu{1428};
constexpr Message Ay{1432};
constexpr Message Yuvarlananlar{1870};
constexpr Message HataAlanlar{1871};
constexpr Message FarkKalanlar{1872};
constexpr Message Yuvarlandi{1873};
constexpr Message FarkBuyuk{1874};
constexpr Message HataAldi{1875};
constexpr Message SatirNo{1876};
constexpr Message Fark{1877};
constexpr Message Durum{1878};
constexpr Message Aciklama{1879};
constexpr Message BorcAlacak{1887};
constexpr Message BitenFislerKaldi{1726};
constexpr Message YuvarlamaYapilmadi{14588};
} // namespace msg

constexpr int kRoundingProgram = 255;

using Results = std::vector<FisYuvRec>;

/// Of the report's choice: rounded, failed, left over, or all.
constexpr TFisYuvResult kShownResult[] = {yrYuvarlandi, yrHataAldi, yrFarkVar};

/// The account of each raised line, which the rounding did not name.
QMap<std::pair<QString, int>, std::pair<QString, QString>> RaisedLineAccounts(const Results& results)
{
    QMap<std::pair<QString, int>, std::pair<QString, QString>> accounts;
    QList<Variant> numbers;
    for (const FisYuvRec& result : results) {
        if (result.SIRA > 0 && result.HESKOD.isEmpty())
            numbers << result.key.number;
    }
    if (numbers.isEmpty())
        return accounts;
    const Period period = results.front().key.period;
    for (const DbRow& row : Select(R"(SELECT F.FISNO, F.SIRA, F.HES_KOD, M.HS_ADI FROM TBLTAVFIS F
                                      JOIN TBLMUPLAN M ON M.HESAP_KODU = F.HES_KOD
                                      WHERE F.YIL_KODU = :yil AND F.AY_KODU = :ay AND F.FISNO IN (:fisnolar))",
                                   {{"yil", period.year}, {"ay", period.month}, {"fisnolar", numbers}})) {
        accounts[{row["FISNO"].AsString(), row["SIRA"].AsInteger()}] = {row["HES_KOD"].AsString(),
                                                                        row["HS_ADI"].AsString()};
    }
    return accounts;
}

void WriteRoundingResults(const Results& results, int shown, ReportWriter& report)
{
    report.SetColumns({TextColumn(msg::YilKodu), TextColumn(msg::Ay), TextColumn(msg::FisNo), TextColumn(msg::SatirNo),
                       TextColumn(msg::HesapKodu).Linked(ActMuplan), TextColumn(msg::HesapAdi),
                       TextColumn(msg::BorcAlacak), AmountColumn(msg::Fark), TextColumn(msg::Durum),
                       TextColumn(msg::Aciklama)});
    report.Titles();
    const auto accounts = RaisedLineAccounts(results);
    for (const FisYuvRec& result : results) {
        if (shown < int(std::size(kShownResult)) && result.Durum != kShownResult[shown])
            continue;
        auto [code, name] = std::pair{result.HESKOD, result.HesIsmi};
        if (code.isEmpty() && result.SIRA > 0)
            std::tie(code, name) = accounts.value({result.key.number, result.SIRA});
        const QStringList key{QString::number(result.key.period.year), QString::number(result.key.period.month),
                              result.key.number};
        const Message status = result.Durum == yrYuvarlandi ? msg::Yuvarlandi
                               : result.Durum == yrFarkVar  ? msg::FarkBuyuk
                                                            : msg::HataAldi;
        report.Detail({key[0], key[1], ReportCell(result.key.number).Linked(ActYevmiyeFis, key),
                       QString::number(result.SIRA), code, name, result.FARK < Decimal() ? msg::Borc : msg::Alacak,
                       result.FARK.Abs(), status, result.Hata});
    }
    report.SetStatus(msg::RaporTamamlandi);
}

} // namespace

/// What became of each voucher that had a difference.
class TfrmYuvFarkRap : public TTavOnSorguFrm {
public:
    TfrmYuvFarkRap(const ProgramContext& context, Results results)
        : TTavOnSorguFrm(context), results_(std::move(results))
    {
        SetCaption("Fiş Bazında Yuvarlama Farkı Sonuç Raporu");
        SetReportTitle("Fiş Bazında Yuvarlama Farkı Sonuç Raporu");
        SubeDahil.SetVisible(false);
        LayOutCriteria({rgSonuc});
    }

private:
    void RaporBtn1Click() override
    {
        StartReport([results = results_, shown = rgSonuc.ItemIndex()](ReportWriter& report) {
            WriteRoundingResults(results, shown, report);
        });
        Close(ModalResult::Ok);
    }

    const Results results_;
    TRadioGroup& rgSonuc =
        Add<TRadioGroup>("rgSonuc", {.Caption = msg::Durum,
                                     .Items = {msg::Yuvarlananlar, msg::HataAlanlar, msg::FarkKalanlar, msg::Hepsi},
                                     .ItemIndex = 3});
};

class TfrmTavFisYuv : public MaintenanceDialog {
public:
    TfrmTavFisYuv(const ProgramContext& context, Results& results) : MaintenanceDialog(context), results_(results)
    {
        SetCaption("Fiş Bazında Yuvarlama Farkı Kapatma");
        Form{
            Row{Field{msg::YilKodu, YilKodu}, Field{msg::AyKodu, aykodu}},
            VoucherRangeField(msg::FisNo, FisNo__1, FisNo__2, [this] { return Month(); }),
            RGFisTip,
            cbBasilmisDahil,
            cbKayit,
            ProgressLine(),
            OkCancel{"BtnTamam", [this] { BtnTamamClick(); }, "BtnIptal", [this] { StopOrClose(); }},
        }
            .AttachTo(*this);
        RequireYear(YilKodu);
        FisNo__1.OnExit += [this] {
            if (FisNo__2.Text().isEmpty())
                FisNo__2.SetText(FisNo__1.Text());
        };
    }

private:
    Period Month() const { return {YilKodu.AsYearCode(), aykodu.AsDBMonthCode()}; }

    void RequireVoucher(TKovEdit& number) const
    {
        number.SetText(PaddedNumber(number.Text()));
        if (!number.Text().isEmpty() &&
            !Exists(QString("SELECT 1 FROM TAVMAS") + kWhereHeader, VoucherKey{Month(), number.Text()}.ToParams()))
            RefuseAt(number);
    }

    /// The run goes on a thread of its own, voucher by voucher: the window answers, and `BtnIptal` or closing the
    /// window stops it within a second, keeping the vouchers rounded before and leaving the one at hand as it was.
    void BtnTamamClick()
    {
        if (Running())
            return;
        const int month = aykodu.Text().trimmed().toInt();
        if (month < 1 || month > 12)
            RefuseAt(aykodu);
        RequireVoucher(FisNo__1);
        RequireVoucher(FisNo__2);
        for (const QDate day : {DayOfMonth(YilKodu, aykodu, false), DayOfMonth(YilKodu, aykodu, true)}) {
            if (!HakVeTarihKilidiKontrol(nmTavelmor, kRoundingProgram, Access::Change, day, true))
                RefuseAt(aykodu);
        }
        // Rounding writes the month's lines, which a produced e-ledger closes; only telling what it would do does not.
        // The refusal leaves the cursor in the month, where it is put right.
        if (cbKayit.Checked() && !EDefterDonemAcikMi(DayOfMonth(YilKodu, aykodu, false))) {
            aykodu.SetFocus();
            aykodu.SelectAll();
            RequireMonthOpen(DayOfMonth(YilKodu, aykodu, false));
        }
        results_.clear();
        apply_ = cbKayit.Checked();
        printedToo_ = cbBasilmisDahil.Checked();
        RunInBackground({
            .subject = {GetCaption(), YilKodu.Text(), aykodu.Text(), FisNo__1.Text(), FisNo__2.Text()},
            .run =
                [this, vouchers = VoucherQuery()] {
                    const DbRows rows = Select(vouchers.first, vouchers.second);
                    for (int index = 0; index < rows.Count(); ++index) {
                        const VoucherKey key = VoucherKey::Of(rows[index]);
                        const QString line = QString("Fiş işleniyor: %1 (%2 / %3)")
                                                 .arg(key.number, FormatNumber(Decimal(index + 1), 0),
                                                      FormatNumber(Decimal(rows.Count()), 0));
                        Progress(line);
                        CloseVoucher(key, rows[index]["SUBE_KODU"].AsInteger(), line);
                    }
                },
            .done = [] { return Caption(); },
            .stopped = msg::BitenFislerKaldi,
            .after =
                [this](bool worked) {
                    if (!worked)
                        return;
                    if (results_.empty()) {
                        Tell("Yuvarlama farkı bulunan fiş bulunmamaktadır!");
                        aykodu.SetFocus();
                        aykodu.SelectAll();
                        return;
                    }
                    Close(ModalResult::Ok);
                },
        });
    }

    /// The statement that finds the vouchers of the choice, and its parameters.
    std::pair<QString, Params> VoucherQuery() const
    {
        QString where = "M.YIL_KODU = :yil AND M.AY_KODU = :ay";
        if (!FisNo__1.Text().isEmpty())
            where += " AND M.MAS_FISNO >= :ilk";
        if (!FisNo__2.Text().isEmpty())
            where += " AND M.MAS_FISNO <= :son";
        const QList<VoucherType> types = ChosenTypes(RGFisTip);
        if (types.size() == 1)
            where += " AND M.FISTIP = :tip";
        if (!cbBasilmisDahil.Checked())
            where += " AND COALESCE(M.RES_YEVM_NO, 0) <= 0 AND COALESCE(M.IAS_RES_YEVM_NO, 0) <= 0";
        return {R"(SELECT M.YIL_KODU, M.AY_KODU, M.MAS_FISNO, M.SUBE_KODU FROM TAVMAS M
                   WHERE EXISTS (SELECT 1 FROM TBLTAVFIS F
                                 WHERE F.YIL_KODU = M.YIL_KODU AND F.AY_KODU = M.AY_KODU AND F.FISNO = M.MAS_FISNO)
                     AND )" +
                    where + " ORDER BY M.MAS_FISNO",
                {{"yil", Month().year},
                 {"ay", Month().month},
                 {"ilk", FisNo__1.Text()},
                 {"son", FisNo__2.Text()},
                 {"tip", types.first()}}};
    }

    /// On the run's thread. Each voucher is rounded whole or not at all; a failure is listed, and the run goes on.
    /// `shown` is the progress of the voucher, which the window shows again once a wait for its month's numbers has
    /// ended.
    void CloseVoucher(const VoucherKey& key, int branch, const QString& shown)
    {
        if (!settings_.contains(branch))
            settings_.insert(branch, RoundingSettings::Read(branch));
        FisYuvRec result{.key = key, .Durum = yrHataAldi};
        // Read anew for each voucher, once its transaction holds the month's numbers: another station may have
        // produced the month since the voucher before.
        BranchELedgerLocks eLedger;
        try {
            Transaction voucher;
            // The month's numbers, which another station's work, as a renumbering by date, may hold for a while: the
            // window says so until they are free.
            if (apply_ && LockVoucherNumbersSaying(key.period, [this](const QString& text) { Progress(text); }))
                Progress(shown);
            // A voucher locked against the user keeps its lines, as the voucher window keeps it from any change: it is
            // only looked at, and listed with the reason where it has a difference that a rounding would close, also
            // by a run that only tells what it would do. One whose difference is too large for that is listed so.
            const std::optional<VoucherRefusal> locked = LockRefusal({.key = key, .access = Access::Change});
            result = FisYuvarlamaFarkiIsle(key, {.branch = branch,
                                                 .renew = true,
                                                 .apply = apply_ && !locked,
                                                 .settings = settings_.value(branch),
                                                 .printedToo = printedToo_,
                                                 .eLedger = &eLedger});
            // The look leaves out an earlier run's rounding lines, which the locked voucher keeps: one that they
            // balance has no difference.
            if (locked && result.Durum != yrYuvarlamaYok && VoucherDifference(key).IsZero())
                result = FisYuvRec{.key = key, .Durum = yrYuvarlamaYok};
            if (locked && result.Durum == yrYuvarlandi) {
                // Listed as any failure: no line took the difference.
                result = FisYuvRec{.key = key, .Durum = yrHataAldi};
                throw EKovrelWarning(locked->reason);
            }
            voucher.Commit();
        } catch (const EAbort&) {
            // A stop, which has undone the voucher at hand.
            throw;
        } catch (const Exception&) {
            result.Durum = yrHataAldi;
            // The list keeps the reason in the program's words where the server's would quote the statement.
            result.Hata = FirstCharacters(
                ExceptionMessage(InProgramWords(msg::YuvarlamaYapilmadi, std::current_exception())), 255);
            // The difference that stays, for the list.
            Guarded([&] { result.FARK = VoucherDifference(key); });
        }
        if (result.Durum != yrYuvarlamaYok)
            results_.push_back(result);
    }

    /// Written by the run, read once it has ended.
    Results& results_;
    QMap<int, RoundingSettings> settings_;
    bool apply_ = true;
    bool printedToo_ = false;
    TKovrelYilKodu& YilKodu = Add<TKovrelYilKodu>("YilKodu");
    TKovrelAyKodu& aykodu = Add<TKovrelAyKodu>("aykodu");
    TKovEdit& FisNo__1 = Add<TKovEdit>("FisNo__1", {.MaxLength = 15});
    TKovEdit& FisNo__2 = Add<TKovEdit>("FisNo__2", {.MaxLength = 15});
    TRadioGroup& RGFisTip = AddVoucherTypes("RGFisTip", 5);
    TKovCheckBox& cbBasilmisDahil = Add<TKovCheckBox>("cbBasilmisDahil", "Yevmiyesi Basılmış Fişler Dahil");
    TKovCheckBox& cbKayit = Add<TKovCheckBox>("cbKayit", "Kayıtlara Geçilsin", true);
};

namespace {

/// The closing, and when it found differences, their list.
void CloseRoundingDifferences(const ProgramContext& context)
{
    Results results;
    TfrmTavFisYuv dialog(context, results);
    if (dialog.ShowModal() != ModalResult::Ok || results.empty())
        return;
    TfrmYuvFarkRap(context, std::move(results)).ShowModal();
}

} // namespace

REGISTER_PROGRAM(RoundingDifferenceClosing, CloseRoundingDifferences);

} // namespace tavelmor
