// Closes the fiscal period on one page, and opens the next on the other.

#include "core/db/internal_log.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/exception_engine.h"
#include "core/lib/local_calendar.h"
#include "core/lib/rights.h"
#include "core/lib/standard_lookups.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ledger/period/closing_voucher.h"
#include "ledger/period/year_opening.h"
#include "ledger/posting/voucher_numbers.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/widgets/pages.h"
#include "reporting/parameters/report_fields.h"
#include "reporting/parameters/view_filter_frame.h"
#include "ui/controls/controls.h"
#include "ui/controls/list_box.h"
#include "ui/controls/memo.h"
#include "ui/controls/period_edits.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_run.h"

#include <QElapsedTimer>
#include <QThread>

#include <memory>
#include <optional>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message KapanisOlusturuluyor{235};
constexpr Message FisTarihi{236};
constexpr Message IslenenHesap{237};
constexpr Message AcilisOlusturuluyor{255};
constexpr Message IslemTamamlandi{657};
constexpr Message IslemTamamlanamadi{668};
constexpr Message BilgilerKaydedildi{2109};
constexpr Message IslemGeriAlindi{-4440};
constexpr Message GecenSure{490, 24};
constexpr Message FirmaDoviziKapatiliyor{564, 24};
constexpr Message KapatilanHesap{566, 24};
constexpr Message KapanisNoBos{568, 24};
constexpr Message AcilisNoBos{569, 24};
constexpr Message AcilisTarihiGecersiz{570, 24};
constexpr Message KapanisNoSubeninDegil{571, 24};
constexpr Message AcilisNoSubeninDegil{572, 24};
constexpr Message AcilisNoKullanilmis{573, 24};
constexpr Message FisGeriAlindi{1724};
constexpr Message KapatilacakBakiyeYok{14767};
constexpr Message KapanisTarihiGecersiz{14906};
} // namespace msg

// PadNumber fills numbers up to this length, and both number edits accept no more, so the padding
// has no longer number to deal with. The first number that ProposeOpening puts together, five
// digits of prefix and ten of counter, has the same length.
constexpr int kNumberLength = 15;
constexpr int kProductWithoutInflation = 2;
constexpr int kProductWithoutCurrencies = 3;
constexpr const char* kClosingTitle = "Dönem Sonu Kapanış Fişi";
constexpr const char* kOpeningTitle = "Dönem Başı Açılış Fişi";

// Asked for the closing date and, on the opening page, for both the closing month and the opening
// date. On false the callers put the focus back and stop, without a message of their own.
bool MayPostOn(QDate date)
{
    return HakVeTarihKilidiKontrol(CurrentProgram, 0, Access::Add, date);
}

/// Fills the edit's number up with zeros; false when it is empty.
bool PadNumber(TKovEdit& edit)
{
    // A number of blanks only counts as empty, and the edit is then left as it is. "42" becomes
    // thirteen zeros followed by 42.
    const QString number = edit.Text().trimmed();
    if (!number.isEmpty())
        edit.SetText(number.rightJustified(kNumberLength, u'0'));
    // Judged by what was typed, as `number` still holds the text from before the padding.
    return !number.isEmpty();
}

// Selects the whole text too, so that the next key typed replaces the refused value.
void ReturnTo(TCustomEdit& edit)
{
    edit.SetFocus();
    edit.SelectAll();
}

/// The session's branch, then the other branches of its unit.
QList<int> Branches()
{
    // The order matters: OfferBranches ticks the entry at index 0, which has to be the session's
    // own branch.
    return QList<int>{Session().GetSubeKodu()} + Session().SubelerListesi;
}

} // namespace

// Two independent jobs on two pages: the closing page writes one closing voucher per chosen
// branch, the opening page reverses a closing voucher into the next year. Each OK button checks
// the edits on the main thread, copies what the job needs, and hands it to Run, which works on a
// thread of its own. Both pages share `run_` and `clock_`, so only one job may run at a time;
// SetBusy sees to that by disabling both OK buttons.
class TFrmDonemSonuKapanisAcilisIslem : public TFormChild {
public:
    explicit TFrmDonemSonuKapanisAcilisIslem(const ProgramContext& context) : TFormChild(context)
    {
        SetCaption("Dönem Sonu Kapanış/Açılış Fişi");
        LayOut();
        OfferOptions();
        KapYil.SetText(QString::number(Session().GetSirketYili()));
        KapAy.SetDateValue(LocalizationConvert::GetLastDayDateOfYear(Today()));

        // A date that is not valid only keeps the focus here; the message comes from
        // CloseThePeriod, which tests the date again.
        KapTar.OnExit += [this] {
            if (!KapTar.AsDate().isValid())
                KapTar.SetFocus();
        };
        cbSubeKapanisOlusturulsun.OnClick += [this] { OfferBranches(); };
        BtnHepsi.OnClick += [this] { ClSubeler.CheckAll(true); };
        BtnHicbiri.OnClick += [this] { ClSubeler.CheckAll(false); };
        vwkTavDevK.OnNeedGuide += [](const ReportField& field, QString& value) {
            // The list searched holds just this field, so position 0 means that it is the account
            // code. An empty choice further down leaves `value` as it was.
            const bool isAccount = FieldCalled({field}, "HESAP_KODU") == 0;
            // The accounts' list gives the code before the first semicolon; a column's list answers with the one value
            // chosen, which may itself hold a semicolon.
            if (const QString chosen = RehberCagir(isAccount ? AccountLookup() : ValueLookup(field)); !chosen.isEmpty())
                value = isAccount ? chosen.section(u';', 0, 0) : chosen;
        };

        pcIslem.OnChange += [this] {
            if (pcIslem.ActivePage() == &tsAcilis)
                ReturnTo(KapYil);
        };
        // Text that is no number converts to 0 and is held back as well.
        KapYil.OnExit += [this] {
            if (KapYil.Text().toInt() < 1)
                KapYil.SetFocus();
        };
        // Overwrites the closing number, the opening date and the first opening number each time
        // the month is left, also where the user had typed others.
        KapAy.OnExit += [this] { ProposeOpening(); };
        // The closing voucher has to exist. PadNumber must run first, because ClosingKey reads the
        // padded number back from the edit. An empty number may be left here; CheckOpening refuses
        // it with a message.
        KapFisNo.OnExit += [this] {
            if (PadNumber(KapFisNo) && !Exists(QString("SELECT 1 FROM TAVMAS") + kWhereHeader, ClosingKey().ToParams()))
                ReturnTo(KapFisNo);
        };
        // The reverse of the closing number: the opening number must still be free. The date is
        // tested before the lookup because OpeningKey takes its period from it.
        IlkFisNo.OnExit += [this] {
            if (PadNumber(IlkFisNo) && AcTarih.AsDate().isValid() && VoucherExists(OpeningKey()))
                ReturnTo(IlkFisNo);
        };
    }

protected:
    void FormShow() override
    {
        // The month before the fiscal year's first one. With a start in January that is December,
        // and the date proposed is 31 December of the company's year.
        const int lastMonth = OncekiAy(ToDBMonth(TavSettings().TavBasAy));
        KapTar.SetValue(LastDayOfMonth(Session().GetSirketYili(), lastMonth));
        tsTavKSubeler.SetVisible(false);
        // The fields of the chart of accounts can be restricted. Only the condition of the filter
        // goes into the closing, so the tab for ordering has no use here.
        vwkTavDevK.Activate(FieldsOf("MUPLAN", {}, {}, "MUPLAN"));
        vwkTavDevK.SetShowOrderTab(false);
        KapTar.SetFocus();
    }

private:
    void LayOut()
    {
        SetDesignedSize(96, 32);
        // The names given to the two OK buttons are the ones by which SetBusy finds them; rename
        // them in both places. The memo and the buttons of the closing page stand outside
        // `pcKapanis`, so that Cancel still answers when SetBusy disables those tabs.
        Form{Tabs{
                 pcIslem,
                 Page{tsKapanis,
                      Tabs{pcKapanis,
                           Page{tsGenel, Field{"Kapanış Tarihi", KapTar}, Proje, Doviz, Enflasyon, cbReferans,
                                CbFDTutar, cbSubeKapanisOlusturulsun, Stretch{}},
                           Page{tsTavKKisit, Grow{vwkTavDevK}},
                           Page{tsTavKSubeler, ClSubeler, Row{BtnHepsi, BtnHicbiri, Stretch{}}}},
                      memInfoK,
                      OkCancel{"btnOkKapanis", [this] { CloseThePeriod(); }, "btnCancelKapanis",
                               [this] { CancelClick(); }}},
                 Page{tsAcilis, Field{"Kapanış Yılı", KapYil}, Field{"Kapanış Ayı", KapAy},
                      Field{"Kapanış Fişno", KapFisNo}, Field{"Açılış Tarihi", AcTarih}, Field{"İlk Fişno", IlkFisNo},
                      memInfoA,
                      OkCancel{"btnOkAcilis", [this] { OpenThePeriod(); }, "btnCancelAcilis",
                               [this] { CancelClick(); }}},
             }}
            .AttachTo(*this);
    }

    // Offers only what the session's books support. Project and reference also start ticked where
    // they are in use, so that the closing is broken down by them unless the user decides
    // otherwise.
    void OfferOptions()
    {
        const auto& session = Session();
        Proje.SetEnabled(session.ProjeUygulamasi);
        Proje.SetChecked(session.ProjeUygulamasi);
        cbReferans.SetEnabled(session.RefKullanim);
        cbReferans.SetChecked(session.RefKullanim);
        Doviz.SetEnabled(session.UrunNumarasi != kProductWithoutCurrencies);
        Enflasyon.SetEnabled(session.UrunNumarasi != kProductWithoutInflation && session.DovizliTavelmorVar != u'T');
        // Closing for several branches takes the head office, books kept by branch and a
        // sufficient version, all three. Where the box is hidden it cannot be ticked, and
        // ChosenBranches falls back to the session's branch.
        cbSubeKapanisOlusturulsun.SetVisible(session.MerkezMi && session.SubeliTavelmor && IsVersionAtLeast(9, 0, 25));
    }

    void OfferBranches()
    {
        tsTavKSubeler.SetVisible(cbSubeKapanisOlusturulsun.Checked());
        // The list is filled at the first tick only, so that taking the tick away and setting it
        // again keeps the branches already marked.
        if (!cbSubeKapanisOlusturulsun.Checked() || ClSubeler.Count() > 0)
            return;
        // Each entry has to begin with the branch code and a space: ChosenBranches reads the code
        // back from there.
        for (const int branch : Branches())
            ClSubeler.AddItem(
                QString::number(branch) + " - " +
                SelectValue("SELECT UNVAN FROM TBLSUBELER WHERE SUBE_KODU = :sube", {{"sube", branch}}).AsString());
        ClSubeler.SetChecked(0, Session().MerkezMi);
    }

    // Never empty: without the box, or with no branch marked, it is the session's own branch.
    QList<int> ChosenBranches() const
    {
        QList<int> chosen;
        // Marks in the list count only while the box is ticked, since they outlast its being
        // cleared. An entry such as "12 - Merkez" gives 12, the part before the first space.
        if (cbSubeKapanisOlusturulsun.Checked())
            for (const QString& entry : ClSubeler.CheckedItems())
                chosen << entry.section(u' ', 0, 0).toInt();
        return chosen.isEmpty() ? QList<int>{Session().GetSubeKodu()} : chosen;
    }

    void CloseThePeriod()
    {
        const QDate date = KapTar.AsDate();
        if (!date.isValid())
            throw EConvertError(msg::KapanisTarihiGecersiz.Format(KapTar.Text()));
        if (!MayPostOn(date)) {
            KapTar.SetFocus();
            return;
        }
        // A copy of the page's state, taken before the thread starts; the work must not read the
        // controls itself.
        const ClosingOptions options{.date = date,
                                     .byProject = Proje.Checked(),
                                     .byCurrency = Doviz.Checked(),
                                     .inflation = Enflasyon.Checked(),
                                     .byReference = cbReferans.Checked(),
                                     .companyCurrencyLines = CbFDTutar.Checked(),
                                     .restriction = vwkTavDevK.Filter().SQLTxt()};
        clock_.start();
        // Filled by the work and read by the function that follows it on the main thread. The two
        // never run at once, so it needs no lock.
        struct Outcome {
            bool written = false;
            QStringList failed;
            QList<Notice> errors;
        };
        // Shared, because CloseThePeriod returns while the run goes on, and both functions given
        // to Run still need it.
        const auto outcome = std::make_shared<Outcome>();
        Run(
            kClosingTitle, memInfoK,
            [this, options, outcome, branches = ChosenBranches()] {
                // Every branch is tried on its own. If the second of the branches 1, 2 and 3
                // fails, 1 and 3 are still closed, and only 2 is named as failed at the end.
                for (const int branch : branches) {
                    // Outside the `try`, so that a stop asked for between two branches ends the
                    // loop at once.
                    run_.AbortIfStopped();
                    try {
                        outcome->written |= CloseBranch(options, branch);
                    } catch (const EAbort&) {
                        // A stop has to leave the work as a stop. Recorded as a failed branch, it
                        // would let the loop go on to the next one.
                        throw;
                    } catch (const std::exception&) {
                        // Only noted here; message boxes belong to the main thread, which shows
                        // them once the work is over.
                        outcome->failed << QString::number(branch);
                        outcome->errors << FailureNotice(msg::IslemGeriAlindi, std::current_exception());
                    }
                }
            },
            [this, outcome] {
                // First the reason of each failed branch, then one summary. The copy is meant: the
                // kind is changed before showing.
                for (Notice error : outcome->errors) {
                    error.kind = MessageKind::Warning;
                    PresentNotice(error);
                }
                // A failure outweighs success: if one branch was written and another failed, the
                // user gets the list of failed branches and no message of completion.
                if (!outcome->failed.isEmpty())
                    ReportFailure(kClosingTitle,
                                  {.text = msg::IslemTamamlanamadi.Text() +
                                           "\nKapanış fişi yazılamayan şubeler: " + outcome->failed.join(", "),
                                   .source = msg::IslemTamamlanamadi});
                else if (outcome->written)
                    ReportSuccess(kClosingTitle, memInfoK);
                else
                    Tell(msg::KapatilacakBakiyeYok);
                // The window closes after success, failure or nothing to close alike, whereas the
                // opening leaves it open.
                Close();
            });
    }

    /// Whether there was anything to close.
    bool CloseBranch(const ClosingOptions& options, int branch)
    {
        Announce(memInfoK, msg::KapanisOlusturuluyor, options.date);
        // Runs on the work's thread; the progress texts reach the memo through Inform, which
        // changes threads.
        QStringList accounts =
            WriteClosingVoucher(options, branch, [this](const QString& text) { Inform(memInfoK, text); });
        if (accounts.isEmpty())
            return false;
        // The lead is put before each account: 100 and 102 give two lines, each starting with it.
        // They go to the memo as one text, so the work waits for the window once and not once per
        // account.
        const QString lead = (options.HasBreakdown() ? msg::KapatilanHesap : msg::IslenenHesap).Text() + " ";
        Inform(memInfoK, lead + accounts.join("\n" + lead));
        if (options.inflation)
            Inform(memInfoK, msg::FirmaDoviziKapatiliyor.Text());
        return true;
    }

    // Both keys read the edits at the moment of the call. They belong on the main thread, and give
    // the stored number only after PadNumber has run.
    VoucherKey ClosingKey() const { return {{KapYil.AsDBYearCode(), KapAy.AsDBMonthCode()}, KapFisNo.Text()}; }
    VoucherKey OpeningKey() const { return {Period::Of(AcTarih.AsDate()), IlkFisNo.Text()}; }

    void ProposeOpening()
    {
        const QString ownBranch = " AND" + Session().WhereXValue();
        // The highest closing number of the month. Comparing them as text works because the
        // numbers are filled up with zeros to one length. The key's number is still the edit's old
        // one here, but the query uses only year and month.
        const QString number = SelectValue("SELECT MAX(MAS_FISNO) FROM TAVMAS "
                                           "WHERE YIL_KODU = :yil AND AY_KODU = :ay AND FISTIP = 'K'" +
                                               ownBranch,
                                           ClosingKey().ToParams())
                                   .AsString();
        // Must be set before the next query, whose ClosingKey takes the number from this edit.
        KapFisNo.SetText(number.isEmpty() ? SayidanFisNo(0) : number);
        const QDate closed =
            number.isEmpty()
                ? QDate()
                : SelectValue(QString("SELECT TARIH FROM TAVFIS") + kWhereLines + ownBranch, ClosingKey().ToParams())
                      .AsDate();
        // A closing dated 31 December 2024, with a fiscal year starting in January, proposes 1
        // January 2025. Without a closing voucher, or a date on its lines, today takes its place.
        AcTarih.SetValue(NextFiscalYearStart(TavSettings().TavBasAy, closed.isValid() ? closed : Today()));
        // Where numbers are kept by branch, branch 3 starts at 00003 0000000001, written without
        // the space; otherwise the first five digits are zeros.
        const int prefix = TavSettings().Is(spare::tavaprm::SubeBazindaFisNo) ? Session().GetSubeKodu() : 0;
        IlkFisNo.SetText(QString::number(prefix).rightJustified(5, u'0') + "0000000001");
    }

    // Repeats the checks made on leaving the edits, which let empty numbers through, and adds
    // rights and branch. The numbers are padded first because the later checks read them from the
    // edits. Whether the closing voucher has lines is left to OpenFiscalYear, which raises when
    // there are none.
    bool CheckOpening()
    {
        // Without a reason only the focus moves, as after a refusal by MayPostOn.
        const auto refuse = [this](TCustomEdit& edit, Message reason = {}) {
            ReturnTo(edit);
            if (reason != Message())
                Inform(memInfoA, reason.Text());
            return false;
        };
        const bool perBranch = TavSettings().Is(spare::tavaprm::SubeBazindaFisNo);
        if (!PadNumber(KapFisNo))
            return refuse(KapFisNo, msg::KapanisNoBos);
        if (!PadNumber(IlkFisNo))
            return refuse(IlkFisNo, msg::AcilisNoBos);
        if (IsEmptyDate(AcTarih.AsDate()))
            return refuse(AcTarih, msg::AcilisTarihiGecersiz);
        // The page knows only the year and month of the closing, so the right to post is tested
        // for the last day of that month.
        const QDate closingMonth = LocalizationConvert::EnCodeToLocalDate(KapYil.Text(), KapAy.Text(), "1");
        if (!MayPostOn(LocalizationConvert::GetLastDayDateOfMonth(closingMonth)))
            return refuse(KapAy);
        if (!MayPostOn(AcTarih.AsDate()))
            return refuse(AcTarih);
        if (!FisNoSubeKontrol(KapFisNo.Text(), perBranch))
            return refuse(KapFisNo, msg::KapanisNoSubeninDegil);
        if (!FisNoSubeKontrol(IlkFisNo.Text(), perBranch))
            return refuse(IlkFisNo, msg::AcilisNoSubeninDegil);
        // Last, as it needs a valid date and a padded number. It concerns this one number; whether
        // the year was already opened under another is tested by OpenFiscalYear.
        if (VoucherExists(OpeningKey()))
            return refuse(IlkFisNo, msg::AcilisNoKullanilmis);
        return true;
    }

    void OpenThePeriod()
    {
        if (!CheckOpening())
            return;
        clock_.start();
        Announce(memInfoA, msg::AcilisOlusturuluyor, AcTarih.AsDate());
        // Stays empty when the opening succeeds; the function that follows the work decides by
        // that.
        const auto failure = std::make_shared<std::optional<Notice>>();
        Run(
            kOpeningTitle, memInfoA,
            [this, opening = YearOpening{ClosingKey(), AcTarih.AsDate(), IlkFisNo.Text()}, failure] {
                try {
                    OpenFiscalYear(opening, [this](const QString& step) {
                        // The step is shown before the stop is looked at. An abort raised here
                        // passes through OpenFiscalYear ahead of its Commit, so the books keep
                        // nothing of the opening.
                        Inform(memInfoA, step);
                        run_.AbortIfStopped();
                    });
                } catch (const EAbort&) {
                    throw;
                } catch (const std::exception&) {
                    *failure = FailureNotice(msg::IslemTamamlanamadi, std::current_exception());
                    // Only the bare general text gets the addition that the work was undone. A
                    // failure with details or words of its own is shown as it is.
                    if ((*failure)->details.isEmpty() && (*failure)->text == msg::IslemTamamlanamadi.Text())
                        (*failure)->text += "\n" + msg::IslemGeriAlindi.Text();
                }
            },
            [this, failure] {
                if (!failure->has_value())
                    ReportSuccess(kOpeningTitle, memInfoA);
                else
                    ReportFailure(kOpeningTitle, **failure);
            });
    }

    /// Runs the work on a thread of its own, so that the window answers while the books are written; `done` follows
    /// on the main thread. The work catches what it raises, and leaves the telling to `done`. The page's cancel
    /// button and closing the window stop the run, which undoes the voucher that it is writing; the page's memo then
    /// says so below the lines of the run, so that a run after it does not read as the same one.
    void Run(const QString& title, TMemo& memo, std::function<void()> work, std::function<void()> done)
    {
        // Set before the start and taken back by `ended`, so that no second run can begin in
        // between.
        SetBusy(true);
        run_.Start({.run = std::move(work),
                    .done =
                        [done = std::move(done)] {
                            // `done` has shown its own messages already; the empty caption leaves
                            // the run nothing to add.
                            done();
                            return Caption();
                        },
                    .stopped = msg::FisGeriAlindi,
                    .stoppedText =
                        [this, &memo] {
                            Inform(memo, msg::FisGeriAlindi.Text());
                            return Caption(msg::FisGeriAlindi);
                        },
                    .logLine =
                        [title](Message stage) {
                            // Only a stop is logged from here. ReportSuccess and ReportFailure
                            // write the entries for the other endings.
                            return stage == WindowRun::Stopped ? title + " " + stage.Text() : QString();
                        },
                    .ended = [this] { SetBusy(false); }});
    }

    /// All but the cancel buttons wait for the run.
    void SetBusy(bool busy)
    {
        setProperty("busy", busy);
        // The outer page control is left out, so the user can still turn to the other page during
        // a run, but finds its edits and OK button disabled.
        for (Control* control :
             std::initializer_list<Control*>{&pcKapanis, &KapYil, &KapAy, &KapFisNo, &AcTarih, &IlkFisNo})
            control->SetEnabled(!busy);
        for (const char* button : {"btnOkKapanis", "btnOkAcilis"})
            Find<Control>(button)->SetEnabled(!busy);
    }

    void CancelClick() { run_.StopOrClose(); }

    /// From the work too, which waits until the line is shown.
    void Inform(TMemo& memo, const QString& text)
    {
        // Called from the work, it calls itself again on the window's thread, where this test
        // fails and the line is added. Capturing by reference relies on OnWindowThread returning
        // only after that.
        if (QThread::currentThread() != thread()) {
            run_.OnWindowThread([&] { Inform(memo, text); });
            return;
        }
        memo.AddLine(text);
        // Painted at once, so that the line does not wait for the main thread to get back to its
        // event loop.
        memo.viewport()->repaint();
    }

    void Announce(TMemo& memo, Message run, QDate date)
    {
        Inform(memo, run.Text() + " " + msg::FisTarihi.Text() + " " + LocalizationConvert::DateToLocalStr(date));
    }

    void ReportSuccess(const QString& title, TMemo& memo)
    {
        WriteInternalLog("Tavelmor", title + " " + msg::IslemTamamlandi.Text());
        // The elapsed milliseconds are added to midnight to be formatted as a time of day: 75000
        // gives one minute and fifteen seconds. A run of a day or more would start again from
        // zero.
        Inform(memo, msg::BilgilerKaydedildi.Text() + "\n" + msg::GecenSure.Text() + " " +
                         FormatTime(QTime(0, 0).addMSecs(static_cast<int>(clock_.elapsed()))));
        Tell(msg::IslemTamamlandi);
    }

    /// The log keeps the server's words too; the box folds them away.
    static void ReportFailure(const QString& title, Notice failure)
    {
        // Texts and details may hold line breaks; `simplified` turns them into single spaces, so
        // that the log entry stays on one line.
        WriteInternalLog("Tavelmor", (title + " " + failure.text + " " + failure.details).simplified());
        failure.kind = MessageKind::Warning;
        PresentNotice(failure);
    }

    TPageControl& pcIslem = Add<TPageControl>("pcIslem");
    TTabSheet& tsKapanis = Add<TTabSheet>("tsKapanis", kClosingTitle);
    TPageControl& pcKapanis = Add<TPageControl>("pcKapanis");
    TTabSheet& tsGenel = Add<TTabSheet>("tsGenel", "Genel Parametreler");
    TDateEdit& KapTar = Add<TDateEdit>("KapTar");
    TKovCheckBox& Proje = Add<TKovCheckBox>("Proje", Message{368, 24});
    TKovCheckBox& Doviz = Add<TKovCheckBox>("Doviz", Message{369, 24});
    TKovCheckBox& Enflasyon = Add<TKovCheckBox>("Enflasyon", Message{402, 24});
    TKovCheckBox& cbReferans = Add<TKovCheckBox>("cbReferans", Message{436, 24});
    TKovCheckBox& CbFDTutar = Add<TKovCheckBox>("CbFDTutar", Message{755, 24}, true);
    TKovCheckBox& cbSubeKapanisOlusturulsun = Add<TKovCheckBox>("cbSubeKapanisOlusturulsun", Message{757, 24});
    TTabSheet& tsTavKKisit = Add<TTabSheet>("tsTavKKisit", Message{695, 24});
    TViewKisit& vwkTavDevK = Add<TViewKisit>("vwkTavDevK");
    TTabSheet& tsTavKSubeler = Add<TTabSheet>("tsTavKSubeler", Message{532, 22});
    TCheckListBox& ClSubeler = Add<TCheckListBox>("ClSubeler");
    TButton& BtnHepsi = Add<TButton>("BtnHepsi", "Hepsi");
    TButton& BtnHicbiri = Add<TButton>("BtnHicbiri", "Hiçbiri");
    TMemo& memInfoK = Add<TMemo>("memInfoK", {.ReadOnly = true});

    TTabSheet& tsAcilis = Add<TTabSheet>("tsAcilis", kOpeningTitle);
    TKovrelYilKodu& KapYil = Add<TKovrelYilKodu>("KapYil");
    TKovrelAyKodu& KapAy = Add<TKovrelAyKodu>("KapAy");
    TKovEdit& KapFisNo = Add<TKovEdit>("KapFisNo", {.MaxLength = kNumberLength});
    TDateEdit& AcTarih = Add<TDateEdit>("AcTarih");
    TKovEdit& IlkFisNo = Add<TKovEdit>("IlkFisNo", {.MaxLength = kNumberLength});
    TMemo& memInfoA = Add<TMemo>("memInfoA", {.ReadOnly = true});

    // Restarted by each run and read by ReportSuccess. `run_` stays declared after it and after
    // the controls: members are destroyed in reverse order, so the run goes first, while what its
    // functions use is still there.
    QElapsedTimer clock_;
    /// Where the run is shows in the memos.
    WindowRun run_{*this, [](const QString&) {}};
};
REGISTER_FORM(TFrmDonemSonuKapanisAcilisIslem);

} // namespace tavelmor
