// Asks for a distribution voucher, and lists the ones that earlier runs wrote in the month.

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/exception_engine.h"
#include "core/lib/rights.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/distribution/distribution_run.h"
#include "ledger/distribution/key_lookups.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/posting/voucher_writer.h"
#include "ledger/vouchers/line_numbers.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "ledger/vouchers/voucher_guards.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/table/list_source.h"
#include "platform/table/table_view.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/status_line.h"
#include "ui/forms/kov_form.h"
#include "ui/links/form_link.h"
#include "ui/services/window_run.h"

#include <tuple>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message FisNo{532};
constexpr Message Aciklama{541};
constexpr Message Aciklama3{1813};
constexpr Message FisRehberi{652};
constexpr Message OranDagitim{1596};
constexpr Message MiktarDagitim{1597};
constexpr Message OncekiFisler{3387};
constexpr Message BaskaSubeDagitti{15081};
constexpr Message FisGeriAlindi{1724};
constexpr Message FisSecilmedi{1477, nmMCek};
constexpr Message FislerSilinemedi{1478, nmMCek};
constexpr Message ListedeFisDegisti{14665};
constexpr Message Hata{188, nmKovrel};
constexpr Message NumaraGecersiz{925};
} // namespace msg

constexpr int kKeyTableProgram = 7;
constexpr int kNumberLength = 15;

/// Whether the month's earlier runs are the session's branch's alone: where branches keep their own books, or away from
/// the head office. Another branch's lines in one of their vouchers are then not the session's to delete.
bool OwnBranchOnly()
{
    return Session().SubeliTavelmor || !Session().MerkezMi;
}

/// The lines of the earlier runs of a month, as far as the session may see them.
QString EarlierLinesCondition()
{
    QString condition = "F.ENTEGREFKEY = :anahtar AND F.YIL_KODU = :yil AND F.AY_KODU = :ay";
    if (OwnBranchOnly())
        return condition + " AND F.SUBE_KODU = :sube";
    return condition + " AND SB.ISLETME_KODU = :isletme";
}

Params EarlierLinesParams(const QString& key, Period period)
{
    return {{"anahtar", key},
            {"yil", period.year},
            {"ay", period.month},
            {"sube", Session().GetSubeKodu()},
            {"isletme", Session().Isletme_Kodu}};
}

/// The month's distribution vouchers of other branches, where branches keep no books and the session is away from the
/// head office: the run's source balances are the company's, and so hold what those runs distributed, but its list
/// shows the branch's own vouchers alone. Each as its number and its branch, for the question before the run.
QStringList OtherBranchesRuns(const QString& key, Period period)
{
    if (Session().SubeliTavelmor || Session().MerkezMi)
        return {};
    QStringList runs;
    for (const DbRow& row :
         Select("SELECT F.FISNO, MIN(F.SUBE_KODU) AS SUBE FROM TAVFIS F WHERE F.ENTEGREFKEY = :anahtar AND "
                "F.YIL_KODU = :yil AND F.AY_KODU = :ay AND F.SUBE_KODU <> :sube GROUP BY F.FISNO ORDER BY F.FISNO",
                EarlierLinesParams(key, period)))
        runs << QString("%1 (şube %2)").arg(row["FISNO"].AsString(), row["SUBE"].AsString());
    return runs;
}

/// A typed number in fifteen digits.
void PadNumber(TKovEdit& edit)
{
    if (!edit.Text().trimmed().isEmpty())
        edit.SetText(edit.Text().trimmed().rightJustified(kNumberLength, u'0'));
}

struct EarlierVoucher {
    bool chosen = false;
    int branch = 0;
    QString number;
    QDate date;
    QString description;
    QString description2;

    static EarlierVoucher Of(const DbRow& row)
    {
        return {.branch = row["FISSUBE_KODU"].AsInteger(),
                .number = row["FISNO"].AsString(),
                .date = row["TARIH"].AsDate(),
                .description = row["ACIK"].AsString(),
                .description2 = row["ACIK1"].AsString()};
    }
    /// What the list shows of it.
    bool SameAs(const EarlierVoucher& other) const
    {
        return std::tie(branch, number, date, description, description2) ==
               std::tie(other.branch, other.number, other.date, other.description, other.description2);
    }
};

/// The month's distribution vouchers as the list shows them: all, or the one of `number`.
DbRows EarlierVouchers(const QString& key, Period period, const QString& number = {})
{
    return Select(QString(R"(
            SELECT F.FISNO, MAX(F.TARIH) AS TARIH, MAX(F.ACIKLAMA) AS ACIK, MAX(F.ACIKLAMA2) AS ACIK1,
                   MAX(F.SUBE_KODU) AS FISSUBE_KODU
            FROM TAVFIS F JOIN TBLSUBELER SB ON SB.SUBE_KODU = F.SUBE_KODU
            WHERE %1%2 GROUP BY F.FISNO ORDER BY F.FISNO)")
                      .arg(EarlierLinesCondition(), number.isEmpty() ? "" : " AND F.FISNO = :fisno"),
                  EarlierLinesParams(key, period) + Params{{"fisno", number}});
}

/// Whether the voucher holds lines that are not the list's to delete: those that no distribution of the month wrote, as
/// in a voucher that a run added its lines to, as the user agreed, and another branch's distribution where the list
/// is the session's branch's alone, as one that the branch added to the head office's voucher.
bool HoldsOtherLines(const VoucherKey& voucher, const QString& key)
{
    return Exists(QString("SELECT 1 FROM TBLTAVFIS") + kWhereLines + "AND (ENTEGREFKEY IS DISTINCT FROM :anahtar" +
                      (OwnBranchOnly() ? " OR SUBE_KODU <> :sube)" : ")"),
                  voucher.ToParams({{"anahtar", key}, {"sube", Session().GetSubeKodu()}}));
}

/// Takes the list's distribution lines out of a voucher that holds others, behind the guards of each line; the voucher
/// and its other lines stay.
void DeleteDistributionLines(const VoucherKey& voucher, const QString& key, const std::function<void()>& requireAsRead)
{
    LockVoucherHeader(voucher);
    LockVoucherLines(voucher);
    requireAsRead();
    const Params params = voucher.ToParams({{"anahtar", key}, {"sube", Session().GetSubeKodu()}});
    const QString lines = QString(" FROM TAVFIS") + kWhereLines + "AND ENTEGREFKEY = :anahtar" +
                          (OwnBranchOnly() ? " AND SUBE_KODU = :sube" : "");
    for (const DbRow& line : Select("SELECT SIRA" + lines + " ORDER BY SIRA", params)) {
        if (const auto refusal =
                CheckVoucherChange({.key = voucher, .access = Access::Delete, .line = line["SIRA"].AsInteger()}))
            RaiseWarning(refusal->reason);
    }
    Execute("DELETE" + lines, params);
}

} // namespace

/// The vouchers that earlier runs wrote in a month, to delete those that the user marks.
class TFrmDagFisListe : public TKovForm {
public:
    TFrmDagFisListe(const ProgramContext& context, const QString& key, Period period)
        : TKovForm(context), key_(key), period_(period)
    {
        SetCaption("Dağıtım Fişleri Listesi");
        SetDesignedSize(90, 16);
        Form{Row{TumunuSec, TumunuKaldir, Stretch{}, FisleriSil}, Liste}.AttachTo(*this);
        using Row = EarlierVoucher;
        BindList(Liste, vouchers_,
                 {{&Row::chosen, TableColumn("cxColumnSec", "Seçim").Check().Editable()},
                  {&Row::branch, {"FISSUBE_KODU", "Şube Kodu"}},
                  {&Row::number, {"FISNO", "Fiş No"}},
                  {&Row::date, TableColumn("TARIH", "Tarih").As(CellType::Date)},
                  {&Row::description, {"ACIK", "Açıklama1", 220}},
                  {&Row::description2, {"ACIK1", "Açıklama2", 160}}});
        TumunuSec.OnClick += [this] { Liste.CheckAll("cxColumnSec", true); };
        TumunuKaldir.OnClick += [this] { Liste.CheckAll("cxColumnSec", false); };
        FisleriSil.OnClick += [this] { DeleteChosen(); };
        Fill();
    }

private:
    void Fill()
    {
        vouchers_.clear();
        for (const DbRow& row : EarlierVouchers(key_, period_))
            vouchers_.push_back(EarlierVoucher::Of(row));
        Liste.Reload();
    }

    /// Another station may have renumbered the month since the list was read, so that a number names another voucher.
    void RequireAsListed(const EarlierVoucher& listed) const
    {
        const DbRows now = EarlierVouchers(key_, period_, listed.number);
        if (now.IsEmpty() || !EarlierVoucher::Of(now[0]).SameAs(listed))
            throw EKovrelWarning(msg::ListedeFisDegisti.Format(listed.number));
    }

    void DeleteChosen()
    {
        Liste.PostEdit();
        QList<EarlierVoucher> chosen;
        for (const EarlierVoucher& voucher : vouchers_) {
            if (voucher.chosen)
                chosen << voucher;
        }
        if (chosen.isEmpty())
            TellAndAbort(msg::FisSecilmedi);
        try {
            // All or none: each behind the guards that any deletion of a voucher passes. A voucher that holds lines of
            // its own besides the distribution's keeps them, and loses only the distribution's.
            Transaction transaction;
            for (const EarlierVoucher& voucher : chosen) {
                const VoucherKey key{period_, voucher.number};
                const auto asListed = [&] { RequireAsListed(voucher); };
                if (HoldsOtherLines(key, key_))
                    DeleteDistributionLines(key, key_, asListed);
                else
                    DeleteVoucher(key, {.requireAsRead = asListed});
            }
            transaction.Commit();
        } catch (const Exception& error) {
            TellFailure(msg::FislerSilinemedi, error, MessageKind::Warning, "\n" + msg::Hata.Text() + ": ");
            Fill();
            Abort();
        }
        Fill();
    }

    const QString key_;
    const Period period_;
    std::vector<EarlierVoucher> vouchers_;
    TButton& TumunuSec = Add<TButton>("TumunuSec", "Tümünü Seç");
    TButton& TumunuKaldir = Add<TButton>("TumunuKaldir", "Tümünü Kaldır");
    TButton& FisleriSil = Add<TButton>("FisleriSil", "Fişleri Sil", nbtnDelete);
    TableView& Liste = Add<TableView>("Liste");
};

class TDagitFisForm : public TKovForm {
public:
    explicit TDagitFisForm(const ProgramContext& context) : TKovForm(context)
    {
        SetCaption("Dağıtım Fişi Oluşturma");
        Form{
            Field{"Fiş Tarih", tarih},
            Field{fisno_l, fisno, HesapRehber},
            Field{bassirano_l, bassirano, SpeedButton1},
            Field{bitsirano_l, bitsirano, SpeedButton2},
            Field{DFisNo1_L, DFisNo1, SpeedButton3},
            Field{DFisno2_L, DFisNo2, SpeedButton4},
            Field{"Fiş Açıklama", FisAcik},
            dagtur,
            prjcheck,
            Kumulecheck,
            // Shown while the run waits for another station's work on the month's numbers.
            StatusBarInfo,
            OkCancel{"tamambtn", [this] { tamambtnClick(); }, "iptalbtn", [this] { CancelClick(); }},
        }
            .AttachTo(*this);
        prjcheck.SetVisible(Session().ProjeUygulamasi);
        StatusBarInfo.SetVisible(false);
        const QChar mode = TavSettings().TavDovizliKod;
        Kumulecheck.SetVisible(Session().RefKullanim || Session().ProjeUygulamasi ||
                               QStringView(u"EBN").contains(mode));
        LinkLabels();

        tarih.OnExit += [this] {
            if (ActiveControl() != Find<Control>("iptalbtn") && !ProposeNumber())
                tarih.SetFocus();
        };
        for (TKovEdit* number : {&fisno, &DFisNo1, &DFisNo2})
            number->OnExit += [number] { PadNumber(*number); };
    }

protected:
    void FormShow() override
    {
        TKovForm::FormShow();
        tarih.SetValue(Today());
        period_ = Period::Of(Today());
    }

private:
    void LinkLabels()
    {
        fisno_l.SetKovFormLinkEnabled(true);
        fisno_l.OnKovlinkExecute += [this] {
            fisno_l.KovFormLink = [period = period_, number = fisno.Text()] {
                OpenLink(ActYevmiyeFis, {QString::number(period.year), QString::number(period.month), number});
            };
        };
        for (auto [label, edit, control] : {std::tuple{&bassirano_l, &bassirano, "ISLEMSIRANO"},
                                            {&bitsirano_l, &bitsirano, "ISLEMSIRANO"},
                                            {&DFisNo1_L, &DFisNo1, "FISNO"},
                                            {&DFisno2_L, &DFisNo2, "FISNO"}}) {
            label->SetKovFormLinkEnabled(true);
            label->OnKovlinkExecute += [label, edit, control] {
                label->KovFormLink = [value = edit->Text(), control] {
                    TKovFormLink{.ModulNo = nmTavelmor, .ProgramNo = kKeyTableProgram, .Controls = {{control, value}}}
                        .LinkExecute();
                };
            };
        }
    }

    /// The month's next number, as the voucher entry would give it: where branches keep their own books, the one after
    /// the branch's highest may be another branch's, which all share the month's numbers.
    bool ProposeNumber()
    {
        if (!tarih.AsDate().isValid())
            return false;
        period_ = Period::Of(tarih.AsDate());
        fisno.SetText(GetNextMasFisNo(period_, tarih.AsDate()));
        return true;
    }

    LookupRequest VoucherLookup() const
    {
        return {.Table = "TAVMAS",
                .Columns = {{"MAS_FISNO", msg::FisNo}, {"MASACIK1", msg::Aciklama}, {"MASACIK3", msg::Aciklama3}},
                .Title = msg::FisRehberi,
                .Restriction = QString("YIL_KODU = :yil AND AY_KODU = :ay") +
                               (Session().SubeliTavelmor ? " AND " + Session().WhereXValue() : QString()),
                .Parameters = VoucherKey{period_, {}}.ToParams()};
    }

    void CheckRequest()
    {
        const QString perBranch = TavSettings().TavParam[spare::tavaprm::SubeBazindaFisNo].AsString().left(1).toUpper();
        if (Session().SubeliTavelmor && !FisNoSubeKontrol(fisno.Text(), perBranch == "E"))
            AbortAt(fisno);
        const QDate date = tarih.AsDate();
        if (!date.isValid() || !HakVeTarihKilidiKontrol(nmTavelmor, Context().program, Access::Add, date))
            AbortAt(tarih);
        if (!EDefterTarihKontrol(Session().GetModulNo(), Session().GetProgramNo(), true, date))
            Abort();
        if (fisno.Text().trimmed().isEmpty()) {
            fisno.SelectAll();
            AbortAt(fisno);
        }
        // As the voucher window: a number of other signs would stop every next number of its month.
        if (!IsVoucherNumberText(fisno.Text())) {
            Tell(msg::NumaraGecersiz);
            fisno.SelectAll();
            AbortAt(fisno);
        }
    }

    /// The voucher is written on a thread of its own, so that the window answers; `iptalbtn` and closing the window
    /// stop the run, which undoes the voucher.
    void tamambtnClick()
    {
        if (run_.Running())
            return;
        CheckRequest();
        const Period period = Period::Of(tarih.AsDate());
        const QString key = DistributionLinesKey(period);
        if (Exists("SELECT 1 FROM TAVFIS F JOIN TBLSUBELER SB ON SB.SUBE_KODU = F.SUBE_KODU WHERE " +
                       EarlierLinesCondition(),
                   EarlierLinesParams(key, period)) &&
            Ask(msg::OncekiFisler))
            TFrmDagFisListe(OwnedContext(), key, period).ShowModal();
        // Keys whose credit account is not their source leave the source's balance standing: run again, they would
        // distribute what another branch's run has distributed already.
        if (const QStringList others = OtherBranchesRuns(key, period);
            !others.isEmpty() && !Ask(msg::BaskaSubeDagitti.Format(others.join(", "))))
            return;

        DistributionRequest request{.date = tarih.AsDate(),
                                    .number = fisno.Text(),
                                    .firstOperation = bassirano.Text().trimmed(),
                                    .lastOperation = bitsirano.Text().trimmed(),
                                    .firstVoucher = DFisNo1.Text().trimmed(),
                                    .lastVoucher = DFisNo2.Text().trimmed(),
                                    .description = FisAcik.Text(),
                                    .kind = static_cast<DistributionKind>(dagtur.ItemIndex()),
                                    .byProject = prjcheck.Checked(),
                                    .cumulative = Kumulecheck.Checked()};
        if (!DistributionMayStart(request))
            return ClearRequest();
        // A run that found nothing to distribute wrote no voucher: it says so, and keeps what the user typed, to be
        // corrected for another month, range or kind. Its start is in the log already.
        const auto written = std::make_shared<bool>(false);
        // A number that another voucher holds, as another branch's, is to be typed again.
        const auto numberHeld = std::make_shared<bool>(false);
        run_.Start({.run =
                        [this, request, written, numberHeld] {
                            try {
                                *written = WriteDistributionVoucher(request, [this](const QString& text) {
                                               run_.Progress(text);
                                           }).has_value();
                            } catch (const EVoucherNumberHeld&) {
                                *numberHeld = true;
                                throw;
                            }
                        },
                    .done = [written] { return *written ? Caption(WindowRun::Done) : Caption(kNothingDistributed); },
                    .stopped = msg::FisGeriAlindi,
                    .after =
                        [this, written, numberHeld](bool worked) {
                            if (worked && *written)
                                ClearRequest();
                            else if (!worked && *numberHeld) {
                                fisno.SetFocus();
                                fisno.SelectAll();
                            }
                        },
                    .logLine =
                        [written](Message stage) {
                            if (stage == WindowRun::Started)
                                return QString();
                            return stage == WindowRun::Done && !*written ? kNothingDistributed.Text() : stage.Text();
                        }});
    }

    /// Ready for the next run; the month stays until the date is left again.
    void ClearRequest()
    {
        tarih.SetValue(Today());
        for (TKovEdit* edit : {&fisno, &bassirano, &bitsirano, &DFisNo1, &DFisNo2, &FisAcik})
            edit->SetText({});
        tarih.SetFocus();
    }

    void CancelClick() { run_.StopOrClose(); }

    /// The run tells nothing of how far it is, only that it waits for the month's numbers.
    WindowRun run_{*this, [this](const QString& text) {
                       StatusBarInfo.SetCaption(text);
                       StatusBarInfo.SetVisible(!text.isEmpty());
                   }};
    StatusLine& StatusBarInfo = Add<StatusLine>("StatusBarInfo");
    Period period_;
    TDateEdit& tarih = Add<TDateEdit>("tarih");
    TKovLabel& fisno_l = Add<TKovLabel>("fisno_l", "Fiş No");
    TKovEdit& fisno = Add<TKovEdit>("fisno", {.MaxLength = kNumberLength});
    TRehberBtn& HesapRehber =
        Add<TRehberBtn>("HesapRehber", fisno, TRehberBtn::RequestMaker([this] { return VoucherLookup(); }));
    TKovLabel& bassirano_l = Add<TKovLabel>("bassirano_l", "Başlangıç İşlem Sıra No");
    TKovEdit& bassirano = Add<TKovEdit>("bassirano", {.MaxLength = 10});
    TRehberBtn& SpeedButton1 = Add<TRehberBtn>("SpeedButton1", bassirano, KeyOperationLookup());
    TKovLabel& bitsirano_l = Add<TKovLabel>("bitsirano_l", "Bitiş İşlem Sıra No");
    TKovEdit& bitsirano = Add<TKovEdit>("bitsirano", {.MaxLength = 10});
    TRehberBtn& SpeedButton2 = Add<TRehberBtn>("SpeedButton2", bitsirano, KeyOperationLookup());
    TKovLabel& DFisNo1_L = Add<TKovLabel>("DFisNo1_L", "Başlangıç Dağıtım Fiş No");
    TKovEdit& DFisNo1 = Add<TKovEdit>("DFisNo1", {.MaxLength = kNumberLength});
    TRehberBtn& SpeedButton3 = Add<TRehberBtn>("SpeedButton3", DFisNo1, KeyVoucherLookup());
    TKovLabel& DFisno2_L = Add<TKovLabel>("DFisno2_L", "Bitiş Dağıtım Fiş No");
    TKovEdit& DFisNo2 = Add<TKovEdit>("DFisNo2", {.MaxLength = kNumberLength});
    TRehberBtn& SpeedButton4 = Add<TRehberBtn>("SpeedButton4", DFisNo2, KeyVoucherLookup());
    TKovEdit& FisAcik = Add<TKovEdit>("FisAcik", {.MaxLength = 35});
    TRadioGroup& dagtur = Add<TRadioGroup>(
        "dagtur", {.Caption = "Dağıtım Türü", .Items = {msg::OranDagitim, msg::MiktarDagitim}, .Columns = 2});
    TKovCheckBox& prjcheck = Add<TKovCheckBox>("prjcheck", "Proje Kodu Kontrolü Yapılsın");
    TKovCheckBox& Kumulecheck = Add<TKovCheckBox>("Kumulecheck", "Kümüle Bakiye Kontrolü Yapılsın");
};
REGISTER_FORM(TDagitFisForm);

} // namespace tavelmor
