// The window of the journal book.

#include "core/lib/local_calendar.h"
#include "core/session/session.h"
#include "ledger/books/journal_book.h"
#include "ledger/eledger/e_ledger_preparation.h"
#include "ledger/posting/ledger_options.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/reports/accounting_report_form.h"
#include "platform/errors.h"
#include "reporting/result/result_form.h"
#include "ui/controls/focus_on_page.h"
#include "ui/services/window_run.h"

#include <optional>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message BaslangicBitistenSonra{1681};
} // namespace msg

// Gathers the month, day range, voucher range and print choices of a journal book, then hands them
// by value to a report run. Handlers on the controls keep the fields in step while the user types:
// the month sets the last day, and the branch box sets the voucher range. RaporBtn1Click checks
// the input again, builds a JournalExtent and JournalBookOptions from it, and starts the report
// with callbacks that work from those copies. If the run fails over its range, OnFailed leads back
// to the field to mend, provided the window is still there.
class TYevmiyeDefteri : public TTavOnSorguFrm {
public:
    explicit TYevmiyeDefteri(const ProgramContext& context) : TTavOnSorguFrm(context)
    {
        LayOutCriteria(
            {Row{Field{1428, Yil_kodu}, Field{529, Aykodu}}, Field{700, gun__1, lbl_bas, gun__2, lbl_bit},
             Field{1603, fisno__1, fisno__2}, HesapAdi,
             Row{Column{ResmiBasim, SadeceAnaToplam, GrupHesap, MikBas_CB, cbRefBas},
                 Column{cbOnlyMuavin, chbMuavinKumule, chbTutarSifirBasilsin, chbProjeBasilsin, DuzDegerCB}}});
        AddReportPage(TabSheet1);
        Form{Group{519, Row{Field{Caption{}, cbhesadbas}, Field{"Uzunluk", edthesaduzun}},
                   Row{Field{Caption{}, cbaciklamabas}, Field{"Uzunluk", edtacikuzun}}},
             Field{2653, cbYeniAciklama}, cbHazirlikCalis, Stretch{}}
            .AttachTo(TabSheet1);
        // The handlers are attached after this, so SetDefaults calls AykoduExit and
        // OfferAllVouchers itself to fill the fields that depend on others.
        SetDefaults();

        Yil_kodu.OnExit += [this] { Ay_Kontrol(); };
        Aykodu.OnExit += [this] { AykoduExit(); };
        // Each handler captures the pointer by value: the loop variable is gone when the handler
        // runs, but the control it points to is not.
        for (TKovEdit* day : {&gun__1, &gun__2})
            day->OnExit += [this, day] { CheckDay(*day); };
        for (TKovEdit* number : {&fisno__1, &fisno__2})
            number->OnExit += [this, number] { CheckNumber(*number); };
        // A change of the branch box replaces both voucher numbers, including ones typed by hand,
        // because the range of one branch does not fit all branches.
        SubeDahil.OnClick += [this] { OfferAllVouchers(); };
        SadeceAnaToplam.OnClick += [this] { SadeceAnaToplamClick(); };
        TieLengthToBox(cbhesadbas, edthesaduzun);
        TieLengthToBox(cbaciklamabas, edtacikuzun);
    }

private:
    void SetDefaults()
    {
        Yil_kodu.SetDateValue(Session().GetEntegrasyonTarihi());
        Aykodu.SetDateValue(Session().GetEntegrasyonTarihi());
        gun__1.SetText("01");
        // Needs the year and month set above, since the last day and the labels are worked out
        // from them.
        AykoduExit();
        OfferAllVouchers();
        // Where the setting is not found in "IB", the box is hidden and also cleared, so the
        // extent is not adjusted and its sums are taken from TUTAR rather than FIRMADOVTUT.
        const bool adjusted = QString("IB").contains(Session().DovizliTavelmorVar);
        DuzDegerCB.SetVisible(adjusted);
        DuzDegerCB.SetChecked(adjusted);
        chbProjeBasilsin.SetVisible(Session().ProjeUygulamasi);
        edthesaduzun.SetText(QString::number(YevBasimHesapAdiPrm()));
        edtacikuzun.SetText(QString::number(YevDefterAciklamaPrm()));
    }

    // Combines a day with the year and month now in the fields, so the same text gives another
    // date once either of them changes.
    QDate DayOfMonth(const QString& day) const
    {
        return LocalizationConvert::EnCodeToLocalDate(Yil_kodu.Text(), Aykodu.Text(), day);
    }

    // Goes by way of day 1, which every month has, so the result does not depend on what is typed
    // in the day fields.
    int LastDay() const { return LocalizationConvert::GetLastDayOfMonth(DayOfMonth("1")); }

    void Ay_Kontrol()
    {
        for (TLabel* rest : {&lbl_bas, &lbl_bit}) {
            rest->SetCaption(
                LocalizationTavelmor::GetYilAyTextForCulture(Yil_kodu.AsTextYearCode(), Aykodu.AsTextMonthCode()));
        }
    }

    // Leaving the month puts its last day in gun__2, over any day typed there before. Leaving the
    // year runs Ay_Kontrol alone, which rewrites the labels and keeps the days.
    void AykoduExit()
    {
        Ay_Kontrol();
        gun__2.SetText(QString::number(LastDay()));
    }

    // Text that is empty or not a number becomes 0 in toInt and fails the lower bound. In a month
    // of 30 days, 31 fails the upper one. The exit handlers use just the move of focus, while
    // RaporBtn1Click stops on the result.
    bool CheckDay(TKovEdit& edit)
    {
        const int day = edit.Text().toInt();
        const bool exists = day >= 1 && day <= LastDay();
        if (!exists)
            edit.SetFocus();
        return exists;
    }

    // Fills the number with zeros on the left to 15 characters and writes it back to the field:
    // "123" becomes "000000000000123", and an empty field becomes fifteen zeros. Voucher numbers
    // are compared as text, in SQL ranges and against the lowest number of WholeVoucherRange, so a
    // shorter text would compare wrongly.
    static QString Padded(TKovEdit& number)
    {
        number.SetText(number.Text().rightJustified(15, u'0'));
        return number.Text();
    }

    void CheckNumber(TKovEdit& number)
    {
        // The second argument is true where the company has branches and the run is not for all of
        // them. The number is padded in the field even if the check then refuses it.
        if (!FisNoSubeKontrol(Padded(number), Session().SubeliTavelmor && !SubeDahil.Checked()))
            number.SetFocus();
    }

    // For all branches the range is fifteen zeros to fifteen nines. For one branch its code takes
    // the first five places: branch 3 gives "00003" followed by ten zeros, up to "00003" followed
    // by ten nines.
    void OfferAllVouchers()
    {
        const CodeRange all = WholeVoucherRange(SubeDahil.Checked());
        fisno__1.SetText(all.first);
        fisno__2.SetText(all.last);
    }

    // Ticking SadeceAnaToplam clears and disables both boxes. Clearing it enables them again but
    // does not bring back their ticks.
    void SadeceAnaToplamClick()
    {
        for (TKovCheckBox* box : {&GrupHesap, &chbMuavinKumule}) {
            box->SetChecked(box->Checked() && !SadeceAnaToplam.Checked());
            box->SetEnabled(!SadeceAnaToplam.Checked());
        }
    }

    void RaporBtn1Click() override
    {
        // Repeated here because the exit handlers do not hold back a run. The first bad day ends
        // the check, so the focus stays on gun__1 when both are wrong.
        if (!CheckDay(gun__1) || !CheckDay(gun__2))
            return;
        // Days the wrong way round print nothing, and an official run would store that as the month's end.
        if (gun__1.Text().toInt() > gun__2.Text().toInt()) {
            FocusOnItsPage(gun__1);
            Tell(msg::BaslangicBitistenSonra);
            return;
        }
        // The days are trimmed because toInt ignores surrounding spaces, so CheckDay accepts a day
        // that still has them. Padded runs again for a number that has not been through its exit
        // handler.
        const JournalExtent extent{.year = Yil_kodu.AsYearCode(),
                                   .month = Aykodu.AsDBMonthCode(),
                                   .first = DayOfMonth(gun__1.Text().trimmed()),
                                   .last = DayOfMonth(gun__2.Text().trimmed()),
                                   .vouchers = {Padded(fisno__1), Padded(fisno__2)},
                                   .allBranches = SubeDahil.Checked(),
                                   .adjusted = DuzDegerCB.Checked(),
                                   .withZeros = chbTutarSifirBasilsin.Checked()};
        // Before anything is asked or prepared; the book asks again once it holds the month.
        if (ResmiBasim.Checked()) {
            // RequireBookMonthOpen returns at once for the adjusted book. Otherwise its warning
            // puts the focus on the month and is thrown on, so that nothing below runs.
            try {
                RequireBookMonthOpen(extent);
            } catch (const EKovrelWarning&) {
                FocusOnItsPage(Aykodu);
                throw;
            }
        }
        // Stays empty when no preparation is asked for, which the report callback tests. When
        // filled, it covers the same days as the book.
        std::optional<TEDefterParamData> preparation;
        if (cbHazirlikCalis.Checked()) {
            preparation = {.Ay = Aykodu.AsDBMonthCode(),
                           .Yil = Yil_kodu.AsYearCode(),
                           .SubelerDahil = SubeDahil.Checked(),
                           .MevcutKayitlarDegistirilsin = true,
                           .BasTarih = DayOfMonth(gun__1.Text().trimmed()),
                           .BitTarih = DayOfMonth(gun__2.Text().trimmed())};
            // The book asks only to read; what the preparation writes asks what its own window does.
            if (!PreparationAllowed(preparation->BasTarih, preparation->BitTarih))
                return;
        }
        const JournalBookOptions options{.extent = extent,
                                         .official = ResmiBasim.Checked(),
                                         .mainAccountsOnly = SadeceAnaToplam.Checked(),
                                         .detailAccountsOnly = cbOnlyMuavin.Checked(),
                                         .withGroups = GrupHesap.Checked(),
                                         .cumulated = chbMuavinKumule.Checked(),
                                         .withQuantity = MikBas_CB.Checked(),
                                         .withReference = cbRefBas.Checked(),
                                         .withProject = chbProjeBasilsin.Checked(),
                                         .otherName = HesapAdi.ItemIndex() == 1,
                                         .name = {cbhesadbas.Checked(), edthesaduzun.AsInteger()},
                                         .description = {cbaciklamabas.Checked(), edtacikuzun.AsInteger()},
                                         .documents = SourceDocuments(cbYeniAciklama.ItemIndex())};
        const QString caption = Aykodu.Text().rightJustified(2, u'0') + Message{1221}.Text();
        // Both callbacks capture copies and not the window, so a later change in the fields does
        // not reach a run already started.
        TRaporForm& result = StartReport(
            [options, preparation](ReportWriter& report) {
                MonthPreparation prepare;
                // The inner callback holds references to the report and to the captured
                // preparation, so it must not be called after this outer callback has returned.
                if (preparation)
                    prepare = [&](QStringList& told, const std::function<void()>& held) {
                        PrepareELedger(*preparation, report, told, held);
                    };
                WriteJournalBook(options, report, prepare);
            },
            [options] { Announce(options); });
        result.SetCaption(caption);
        // The failure may come after the window is closed. QPointer turns null when the widget is
        // destroyed, so it is tested before the plain this is used.
        result.OnFailed += [window = QPointer<QWidget>(this), this](const std::exception_ptr& error) {
            if (window)
                ShowRangeToMend(error);
        };
    }

    /// A voucher range that the official book refused is mended in the number or the day that must move, as a wrong
    /// number is.
    void ShowRangeToMend(const std::exception_ptr& error)
    {
        // The error's type is found by throwing it again. Errors other than a refused range end in
        // the empty handler and move no focus.
        try {
            std::rethrow_exception(error);
        } catch (const EJournalRangeRefused& refused) {
            FocusOnItsPage(refused.end == RangeEnd::FirstDay ? gun__1
                           : refused.end == RangeEnd::Last   ? fisno__2
                                                             : fisno__1);
        } catch (...) {
        }
    }

    /// On the report's worker, once the book has asked whether to print the month again and before it reads it: the
    /// month's e-ledger preparation over every source, rebuilding what it finds. A wait for another station's work on
    /// the month is shown where the report is, and its stop stops the run with nothing numbered. A failure is told,
    /// and the book goes on from the month as the preparation left it: as it was, or numbered where only the cheques
    /// failed. What it told of numbers to give again goes to `told`, which the book then does not tell again. `held`
    /// once it holds the month.
    static void PrepareELedger(const TEDefterParamData& run, ReportWriter& report, QStringList& told,
                               const std::function<void()>& held)
    {
        TEDefterManager manager;
        manager.EDefterParamData = run;
        // Takes every value from prepEntFatura to prepEntKeysiz, both included, so a source whose
        // value lies outside these two would be left out.
        for (int kind = prepEntFatura; kind <= prepEntKeysiz; ++kind)
            manager.SelectedDocTypes.insert(TPrepEntegKeyType(kind));
        // Kept from before the preparation: an empty waiting text means the wait is over, and this
        // status is then shown again.
        const QString status = report.Status();
        manager.OnWaiting = [&report, status](const QString& text) {
            report.SetStatus(Caption(text.isEmpty() ? status : text));
        };
        manager.OnMonthHeld = held;
        WindowRun::RunHere({.subject = {"E-Defter Hazırlık"},
                            .run = [&manager] { manager.ProcessHazirlik(); },
                            .done = [] { return Caption(); },
                            .ownFailureWords = true});
        for (const Caption& notice : manager.NumberingNotices)
            told << notice.Text();
    }

    static void Announce(const JournalBookOptions& options)
    {
        const JournalExtent& extent = options.extent;
        const QString first = LocalizationConvert::DateToLocalStr(extent.first);
        const QString last = LocalizationConvert::DateToLocalStr(extent.last);
        AnnounceBook({first, last, extent.vouchers.first, extent.vouchers.last, true, options.official}, 140,
                     {{529, QString::number(extent.month)},
                      {1540, first + " - " + last},
                      {1603, extent.vouchers.first + " - " + extent.vouchers.last},
                      {781, options.official ? "E" : "H"}});
    }

    // These references are initialized in the order declared and before the constructor's body,
    // which is why the layout there can already use the controls.
    TTabSheet& TabSheet1 = Add<TTabSheet>("TabSheet1", "Genel Kısıtlar-1");
    TKovrelYilKodu& Yil_kodu = Add<TKovrelYilKodu>("Yil_kodu");
    TKovrelAyKodu& Aykodu = Add<TKovrelAyKodu>("Aykodu");
    TKovEdit& gun__1 = Add<TKovEdit>("gun__1", {.MaxLength = 2});
    TKovEdit& gun__2 = Add<TKovEdit>("gun__2", {.MaxLength = 2});
    TLabel& lbl_bas = Add<TLabel>("lbl_bas");
    TLabel& lbl_bit = Add<TLabel>("lbl_bit");
    // The 15 matches the width that Padded fills and WholeVoucherRange returns; the three must
    // change together.
    TKovEdit& fisno__1 = Add<TKovEdit>("fisno__1", {.MaxLength = 15});
    TKovEdit& fisno__2 = Add<TKovEdit>("fisno__2", {.MaxLength = 15});
    // The second item, index 1, is what sets otherName in the options.
    TRadioGroup& HesapAdi = Add<TRadioGroup>("HesapAdi", {.Caption = 706, .Items = {707, 708}});
    TKovCheckBox& ResmiBasim = Add<TKovCheckBox>("ResmiBasim", 781);
    TKovCheckBox& SadeceAnaToplam = Add<TKovCheckBox>("SadeceAnaToplam", 782);
    TKovCheckBox& GrupHesap = Add<TKovCheckBox>("GrupHesap", 785);
    TKovCheckBox& MikBas_CB = Add<TKovCheckBox>("MikBas_CB", 713);
    TKovCheckBox& cbRefBas = Add<TKovCheckBox>("cbRefBas", 790);
    TKovCheckBox& cbOnlyMuavin = Add<TKovCheckBox>("cbOnlyMuavin", 1427);
    TKovCheckBox& DuzDegerCB = Add<TKovCheckBox>("DuzDegerCB", 1511);
    TKovCheckBox& chbMuavinKumule = Add<TKovCheckBox>("chbMuavinKumule", 1912);
    TKovCheckBox& chbProjeBasilsin = Add<TKovCheckBox>("chbProjeBasilsin", 1331);
    TKovCheckBox& chbTutarSifirBasilsin = Add<TKovCheckBox>("chbTutarSifirBasilsin", 2197);
    TKovCheckBox& cbhesadbas = Add<TKovCheckBox>("cbhesadbas", 706, true);
    TKovEdit& edthesaduzun = Add<TKovEdit>("edthesaduzun", {.TypeOfField = taInteger});
    TKovCheckBox& cbaciklamabas = Add<TKovCheckBox>("cbaciklamabas", 541, true);
    TKovEdit& edtacikuzun = Add<TKovEdit>("edtacikuzun", {.TypeOfField = taInteger});
    TKovCheckBox& cbHazirlikCalis = Add<TKovCheckBox>("cbHazirlikCalis", 2654);
    // The chosen index is converted directly to SourceDocuments, so the order of these items must
    // follow the values of that type.
    TKovComboBox& cbYeniAciklama = Add<TKovComboBox>("cbYeniAciklama", {.Items = {"Basılmasın", 2778, 2779}});
};
REGISTER_FORM(TYevmiyeDefteri);

} // namespace
} // namespace tavelmor
