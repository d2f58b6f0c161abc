// Program 12/276: "UFRS Peşine İndirgeme", the month's termed lines discounted to their present value and booked as
// the IFRS voucher of the month.

#include "core/db/sql.h"
#include "core/lib/lookup.h"
#include "core/session/session.h"
#include "ledger/posting/account_codes.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/valuation/adjustment_vouchers.h"
#include "ledger/valuation/ifrs_discounting.h"
#include "ledger/valuation/month_span.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/table/list_source.h"
#include "platform/table/table_view.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/status_bar.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_run.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message HesapKodu{503};
constexpr Message HesapAdi{504};
constexpr Message HesapRehberi{488};
constexpr Message KayitlarYapilacak{2459};
constexpr Message TabloYenilenecek{2460};
constexpr Message DegisikliklerKaybolacak{2461};
constexpr Message SecimlerSaklanacak{2462};
constexpr Message EminMisiniz{603, 255};
constexpr Message MuavinHesapDegil{14242};
constexpr Message IslemGeriAlindi{1724};
constexpr Message KarsiHesapBos{14731};
} // namespace msg

Caption Joined(std::initializer_list<Message> messages)
{
    QStringList texts;
    for (const Message& message : messages)
        texts << message.Text();
    return texts.join("\r\n");
}

class TfrmUFRSPesineIndirgeme : public TKovForm {
public:
    explicit TfrmUFRSPesineIndirgeme(const ProgramContext& context) : TKovForm(context)
    {
        SetCaption("UFRS Peşine İndirgeme");
        SetDesignedSize(180, 30);
        Form{
            Row{Field{"Yıl", YilKodu}, Field{"Ay", Ay}, SubeDahil, Stretch{}},
            Row{tbHepsiIslensin, tbHepsiIslenmesin, tbRefresh, tbUFRSFisOlustur, Stretch{}, tbSakla},
            ncgUFRSPesineIndirgeme,
            stbar,
        }
            .AttachTo(*this);
        YilKodu.SetText(QString::number(Today().year()));
        Ay.SetText(QString::number(Today().month()).rightJustified(2, u'0'));
        // Only a head office whose branches keep their own books may take in the other branches' lines.
        SubeDahil.SetVisible(Session().SubeliTavelmor && Session().MerkezMi);
        BindList(ncgUFRSPesineIndirgeme, rows_,
                 {{&IfrsDiscountRow::date, {"TARIH", "Tarih"}},
                  {&IfrsDiscountRow::number, {"FISNO", "Fiş No"}},
                  {&IfrsDiscountRow::line, {"SIRA", "Sıra"}},
                  {&IfrsDiscountRow::documentType, {"BELGE_TIPI", "Belge Tipi"}},
                  {&IfrsDiscountRow::documentNumber, {"BELGENO", "Belge No"}},
                  {&IfrsDiscountRow::documentDetail, {"BELGEDETAY", "Belge Detayı", 220}},
                  {&IfrsDiscountRow::documentLine, {"BELGESIRA", "Belge Sıra"}},
                  {&IfrsDiscountRow::amount, {"TUTAR", "Tutar", ndstTutar}},
                  {&IfrsDiscountRow::discount, {"VADETUTAR", "Reeskont Tutarı", ndstTutar}},
                  {&IfrsDiscountRow::account, {"HES_KOD", "Hesap Kodu"}},
                  {&IfrsDiscountRow::counterAccount, TableColumn("KARSI_KOD", "Karşı Hesap Kodu", 130)
                                                         .Editable(35)
                                                         .Button({"...", [this](int record) { PickAccount(record); }})},
                  {&IfrsDiscountRow::book, TableColumn("ISLE", "İşlensin").Check().Editable()},
                  {&IfrsDiscountRow::bookedOn, {"UFRSTARIH", "UFRS Tarihi"}},
                  {&IfrsDiscountRow::bookedIn, {"UFRS_FISNO", "UFRS Fiş No"}}});
        // The lines show whole, from their date to the IFRS voucher's number: the long titles break over lines and
        // the documents' descriptions give up room.
        ncgUFRSPesineIndirgeme.ColumnAutoWidth = ncgUFRSPesineIndirgeme.WrapTitles = ncgUFRSPesineIndirgeme.FitToWidth =
            true;
        ncgUFRSPesineIndirgeme.OnValidate += [](int column, int, Variant& value) {
            if (column != kCounterColumn || value.AsString().trimmed().isEmpty())
                return;
            // A code with its "-" is looked up as it stands: an account opened before the levels were changed keeps
            // its code, which the levels may no longer write, and the list offers it.
            QString code = value.AsString().trimmed();
            if (!AccountCodeAsKept(code) || !IsDetailAccount(code)) {
                // The cell stays open to be corrected.
                Warn(msg::MuavinHesapDegil.Format(value.AsString().trimmed()));
                Abort();
            }
            value = code;
        };
        ncgUFRSPesineIndirgeme.OnCellChanged += [this](int, int) { unsaved_ = true; };
        for (TKovEdit* edit : {&YilKodu, &Ay})
            edit->OnExit += [this] { Load(); };
        SubeDahil.OnClick += [this] { Load(); };
        tbHepsiIslensin.OnClick += [this] { MarkAll(true); };
        tbHepsiIslenmesin.OnClick += [this] { MarkAll(false); };
        tbRefresh.OnClick += [this] { Refresh(); };
        tbUFRSFisOlustur.OnClick += [this] { Book(); };
        tbSakla.OnClick += [this] { Close(); };
        AddCloseGuard([this] { return SaveIfWanted(); }, [] {});
        Load();
    }

private:
    static constexpr int kCounterColumn = 10;

    /// The year and month, or the focus back on the one that is none.
    IfrsDiscountPeriod Period()
    {
        const int year = YilKodu.Text().trimmed().toInt();
        if (!IsValuationYear(year))
            RefuseAt(YilKodu, YearRefused());
        const int month = CheckedMonth(Ay);
        return {.year = year, .month = ToDBMonth(month), .allBranches = SubeDahil.Checked()};
    }

    void Load()
    {
        rows_ = UfrsSatirlari(Period());
        ncgUFRSPesineIndirgeme.Reload();
        unsaved_ = false;
    }

    void MarkAll(bool book)
    {
        if (rows_.empty())
            return;
        for (IfrsDiscountRow& row : rows_)
            row.book = book;
        ncgUFRSPesineIndirgeme.Reload();
        unsaved_ = true;
    }

    void PickAccount(int record)
    {
        const QString code = RehberCagir({.Table = "MUPLAN",
                                          .Columns = {{"HESAP_KODU", msg::HesapKodu}, {"HS_ADI", msg::HesapAdi}},
                                          .Title = msg::HesapRehberi,
                                          .Restriction = "AGM = 'M'"});
        // As though typed: the code is checked and formatted, and the pick counts as a change to keep.
        if (!code.isEmpty())
            ncgUFRSPesineIndirgeme.EditCell("KARSI_KOD", record, code);
    }

    /// Computing again removes the month's IFRS voucher: the right and the lock of its date are the booking's.
    bool MayChange(const IfrsDiscountPeriod& period)
    {
        return AdjustmentAllowed(adjustment::IfrsDiscount, UfrsTarihi(period));
    }

    void Refresh()
    {
        const IfrsDiscountPeriod period = Period();
        ncgUFRSPesineIndirgeme.PostEdit();
        if (unsaved_ && !Ask(Joined({msg::DegisikliklerKaybolacak, msg::EminMisiniz})))
            return;
        if (!Ask(Joined({msg::TabloYenilenecek, msg::EminMisiniz})) || !MayChange(period))
            return;
        Run([this, period] { UfrsPesineIndirgemeHesapla(period, Saying()); });
    }

    void Book()
    {
        const IfrsDiscountPeriod period = Period();
        ncgUFRSPesineIndirgeme.PostEdit();
        if (rows_.empty() || !Ask(Joined({msg::KayitlarYapilacak, msg::TabloYenilenecek, msg::EminMisiniz})) ||
            !MayChange(period))
            return;
        for (const IfrsDiscountRow& row : rows_)
            if (row.book && row.counterAccount.trimmed().isEmpty())
                RaiseWarning(msg::KarsiHesapBos.Format(row.number, row.line));
        Run([this, period, rows = rows_] { UfrsFisOlustur(period, rows, Saying()); });
    }

    /// On a thread of its own, so that the window answers; closing the window stops it, and undoes it whole.
    /// Afterwards the grid shows the table as the run left it.
    void Run(std::function<void()> work)
    {
        if (run_.Running())
            return;
        run_.Start({.subject = {"Ay", Ay.Text()},
                    .run = std::move(work),
                    .done = [] { return Caption(); },
                    .stopped = msg::IslemGeriAlindi,
                    .after = [this](bool) { Load(); }});
    }

    /// For a run: where it waits for another station's work on the month, the status bar says so.
    Say Saying()
    {
        return [this](const QString& text) { run_.Progress(text); };
    }

    /// Before closing: the changed picks are kept where the user wants them.
    bool SaveIfWanted()
    {
        ncgUFRSPesineIndirgeme.PostEdit();
        if (rows_.empty() || !unsaved_)
            return true;
        if (Ask(Joined({msg::SecimlerSaklanacak, msg::EminMisiniz}))) {
            UfrsSecimleriSakla(Period(), rows_);
            unsaved_ = false;
        }
        return true;
    }

    std::vector<IfrsDiscountRow> rows_;
    bool unsaved_ = false;
    TKovEdit& YilKodu = Add<TKovEdit>("YilKodu", {.TypeOfField = taInteger, .MaxLength = 4});
    TKovEdit& Ay = Add<TKovEdit>("Ay", {.TypeOfField = taInteger, .MaxLength = 2});
    TKovCheckBox& SubeDahil = Add<TKovCheckBox>("SubeDahil", Session().HoldingMi() ? Message{1399} : Message{1368});
    TButton& tbHepsiIslensin = Add<TButton>("tbHepsiIslensin", "&Hepsi İşlensin");
    TButton& tbHepsiIslenmesin = Add<TButton>("tbHepsiIslenmesin", "H&epsi İşlenmesin");
    TButton& tbRefresh = Add<TButton>("tbRefresh", "Tabloyu &Güncelle");
    TButton& tbUFRSFisOlustur = Add<TButton>("tbUFRSFisOlustur", "&Kayıtları Yap");
    TButton& tbSakla = Add<TButton>("tbSakla", "&Sakla ve Çık");
    TableView& ncgUFRSPesineIndirgeme = Add<TableView>("ncgUFRSPesineIndirgeme");
    TKovStatusBar& stbar = Add<TKovStatusBar>("stbar");
    WindowRun run_{*this, [this](const QString& text) { stbar.SetText(text); }};
};

} // namespace

REGISTER_FORM(TfrmUFRSPesineIndirgeme);

} // namespace tavelmor
