// Program 12/279: prepares a month of the books for the e-ledger.

#include "core/lib/desktop.h"
#include "core/session/session.h"
#include "ledger/eledger/e_ledger_preparation.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/widgets/file_dialogs.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/list_box.h"
#include "ui/controls/status_bar.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_run.h"

#include <utility>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message IsletmelerDahil{1399};
constexpr Message DosyaAcilsinMi{2126};
constexpr Message GecerliYilDegil{14736};
} // namespace msg

/// The sources in the order of the list: item p is the kind p + 1.
const Choices kSourceItems{Message{318, 255}, Message{330, 255}, Message{89, 6},   Message{2559, 1},
                           Message{324, 255}, Message{322, 255}, Message{195, 37}, Message{1508, 255},
                           Message{5321, 0},  Message{1488, 255}};

// Serves twice: as the first status text when the run starts, and in place of an empty text that
// the manager reports through OnWaiting.
constexpr auto kHazirlaniyor = "E-Defter hazırlığı yapılıyor...";

// Gathers the year, month, branch scope and ticked sources into a TEDefterManager, checks them on
// the window's side, then hands a copy of the manager to run_, which carries out ProcessHazirlik.
// Whatever the run has to show comes back through the manager's callbacks, which pass it to run_
// rather than touch the controls themselves.
class TFrmEDefHazirlik : public TKovForm {
public:
    // The controls exist before this body runs, since the member initializers at the end of the
    // class add them; the layout here only places them.
    explicit TFrmEDefHazirlik(const ProgramContext& context) : TKovForm(context)
    {
        SetCaption("E-Defter Hazırlık");
        Form{
            Row{Field{"Yıl Kodu", YilKodu}, Field{"Ay Kodu", cbAylar}},
            SubeDahil,
            cbMevcutBelgeBilgiDegistirilsin,
            PAN_Desc,
            Group{"Belge Seçenekleri", clbBelgeler, Row{btnHepsi, btnHicbiri, Stretch{}}},
            OkCancel{"btnTamam", [this] { btnTamamClick(); }, "iptalbtn", [this] { run_.StopOrClose(); }},
            StatusBarInfo,
        }
            .AttachTo(*this);
        YilKodu.SetText(QString::number(Session().GetSirketYili()));
        // Where the choice is hidden the box is ticked, so the run gets SubelerDahil = true and
        // its line queries do not filter by branch. Where it is shown it starts unticked, and only
        // the session's own branch is read until the user ticks it.
        const bool branches = (Session().MerkezMi || Session().HoldingMi()) && Session().SubeliTavelmor;
        SubeDahil.SetVisible(branches);
        SubeDahil.SetChecked(!branches);
        if (Session().HoldingMi())
            SubeDahil.SetCaption(msg::IsletmelerDahil);
        CheckAll(true);
        btnHepsi.OnClick += [this] { CheckAll(true); };
        btnHicbiri.OnClick += [this] { CheckAll(false); };
    }

    ~TFrmEDefHazirlik() override { Session().LogSystemActive = logWasActive_; }

private:
    // Checks go from the cheap ones on the input to the questions, and the run starts only after
    // all of them. The code after each AbortAt, Abort or AskOrAbort counts on not being reached
    // when the check fails.
    void btnTamamClick()
    {
        if (run_.Running())
            return;
        if (YilKodu.Text().trimmed().isEmpty())
            AbortAt(YilKodu);
        TEDefterManager manager;
        // A reference into the manager, so each value set through it is already part of what the
        // run gets.
        TEDefterParamData& run = manager.EDefterParamData;
        run.Yil = YilKodu.Text().trimmed().toInt();
        // The list starts at 0 with January, so item 2 is March and gives 3.
        run.Ay = cbAylar.ItemIndex() + 1;
        run.BasTarih = QDate(run.Yil, run.Ay, 1);
        // No year before the books' first dates: the run would number nothing, or fail on the dates.
        if (IsEmptyDate(QDate(run.Yil, 1, 1))) {
            Warn(msg::GecerliYilDegil.Format(YilKodu.Text().trimmed()));
            AbortAt(YilKodu);
        }
        // The last day of the month, whatever its length: for February 2024, 1 March less one day
        // gives 29 February.
        run.BitTarih = run.BasTarih.addMonths(1).addDays(-1);
        run.SubelerDahil = SubeDahil.Checked();
        run.MevcutKayitlarDegistirilsin = cbMevcutBelgeBilgiDegistirilsin.Checked();
        if (!PreparationAllowed(run.BasTarih, run.BitTarih))
            Abort();
        // Before any question, though the run refuses it too.
        RefuseClosedPeriod(run);
        // The position alone decides the kind: ticking the first and third items selects kinds 1
        // and 3. Reordering kSourceItems without the enum would prepare other sources than those
        // ticked.
        for (int item = 0; item < clbBelgeler.Count(); ++item) {
            if (clbBelgeler.Checked(item))
                manager.SelectedDocTypes.insert(TPrepEntegKeyType(item + 1));
        }
        // With nothing ticked the run is still allowed, for the journal entry numbers alone. The
        // question about rebuilding documents is then left out, even if that box is ticked.
        if (manager.SelectedDocTypes.empty())
            AskOrAbort("Yevmiye madde numaraları ataması yapılacaktır. Devam etmek istiyor musunuz?");
        else if (run.MevcutKayitlarDegistirilsin)
            AskOrAbort("Mevcut düzenlediğiniz/oluşturulan belge bilgileri varsayılan belge detayları ile yeniden "
                       "oluşturulacaktır. Emin misiniz?");

        // The callbacks must be set before Start, because the run works on a copy of the manager
        // taken there. The lines are captured by value, so the call passed to the window's thread
        // has its own list.
        manager.OnEFaturaError = [this](const QStringList& lines) {
            run_.OnWindowThread([this, lines] { OfferAmbiguousInvoices(lines); });
        };
        manager.OnCekSenetError = [this](const QString& message) { run_.OnWindowThread([message] { Warn(message); }); };
        manager.OnWaiting = [this](const QString& text) { run_.Progress(text.isEmpty() ? kHazirlaniyor : text); };
        // Pressed during the run it could not start another.
        Find<Control>("btnTamam")->SetEnabled(false);
        // The closure owns its copy of the manager, so the local one may go when this handler
        // returns, and later changes to the fields do not reach a run under way. It is mutable
        // because the captured copy would otherwise be const.
        run_.Start({.subject = {"E-Defter Hazırlık", QString::number(run.Yil), MonthName(run.Ay)},
                    .run =
                        [this, manager]() mutable {
                            run_.Progress(kHazirlaniyor);
                            manager.ProcessHazirlik();
                        },
                    .stopped = WindowRun::Stopped,
                    .failed = Message{668},
                    .ownFailureWords = true,
                    .ended = [this] { TamamBack(); }});
    }

    /// Tamam takes its turn again, and the keyboard too where İptal took it as Tamam was shut for the run: the next
    /// Enter runs another month rather than closing the window.
    void TamamBack()
    {
        // OkCancel creates both buttons and the class keeps no member for them, so they are found
        // by the names given in the constructor; the names must stay the same in both places.
        Control& tamam = *Find<Control>("btnTamam");
        tamam.SetEnabled(true);
        // The focus moves only from İptal: a user who has gone on to another field meanwhile stays
        // there.
        if (ActiveControl() == Find<Control>("iptalbtn"))
            tamam.SetFocus();
    }

    void CheckAll(bool checked)
    {
        for (int item = 0; item < clbBelgeler.Count(); ++item)
            clbBelgeler.SetChecked(item, checked);
    }

    /// The invoice lines that more than one e-invoice matches, to keep as a text file.
    void OfferAmbiguousInvoices(const QStringList& lines)
    {
        Tell("Aynı fatura kaydına bağlı birden fazla e-Fatura kaydı bulunmaktadır.\n"
             "Kontrol sonuç listesini saklayabilirsiniz.");
        const QString name = AskSaveFile({.Title = "Kontrol Sonuç Dosyasını Kaydet",
                                          .Filter = "Text file|*.txt",
                                          .DefaultExt = "txt",
                                          .Purpose = FileRequest::Kind::Save});
        // Without a file name nothing is written, and the run's result is not affected.
        if (name.isEmpty())
            return;
        SaveAmbiguousInvoiceLines(name, lines);
        // On a web-style desktop the question is not even asked, as the file is opened through the
        // shell.
        if (!IsDesktopWebStyle() && Ask(msg::DosyaAcilsinMi))
            ShellCalistir("open", name);
    }

    // While the window is open, the session logs what it does.
    const bool logWasActive_ = std::exchange(Session().LogSystemActive, true);
    TKovEdit& YilKodu = Add<TKovEdit>("YilKodu", {.TypeOfField = taInteger, .MaxLength = 4});
    TKovComboBox& cbAylar = Add<TKovComboBox>("cbAylar", {.Items = MonthNames()});
    TKovCheckBox& SubeDahil = Add<TKovCheckBox>("SubeDahil", "Şubeler Dahil Edilsin");
    TKovCheckBox& cbMevcutBelgeBilgiDegistirilsin =
        Add<TKovCheckBox>("cbMevcutBelgeBilgiDegistirilsin", "Mevcut Belge Bilgileri Yeniden Oluşturulsun");
    TKovLabel& PAN_Desc = Add<TKovLabel>("PAN_Desc", "Lütfen işlem sırasında kullanılacak belgeleri seçiniz");
    TDBCheckListBox& clbBelgeler =
        Add<TDBCheckListBox>("clbBelgeler", {.Items = kSourceItems, .Lines = 5, .Width = 102, .Columns = 3});
    TKovBitButton& btnHepsi = Add<TKovBitButton>("btnHepsi", "&Hepsi");
    TKovBitButton& btnHicbiri = Add<TKovBitButton>("btnHicbiri", "Hiç&biri");
    TKovStatusBar& StatusBarInfo = Add<TKovStatusBar>("StatusBarInfo");
    // Declared after the controls, so it is built once StatusBarInfo is bound and is the first
    // member destroyed. The progress callback uses that reference, so keep this order.
    WindowRun run_{*this, [this](const QString& text) { StatusBarInfo.SetText(text); }};

    // Static, as it is called from the initializer of cbAylar while the form is still being built.
    // The order from 1 to 12 is what lets the click handler turn an item's index into a month.
    static Choices MonthNames()
    {
        Choices names;
        for (int month = 1; month <= 12; ++month)
            names.push_back(MonthName(month));
        return names;
    }
};
REGISTER_FORM(TFrmEDefHazirlik);

} // namespace
} // namespace tavelmor
