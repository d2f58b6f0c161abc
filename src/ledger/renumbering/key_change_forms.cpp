// Corrections of one saved voucher: another number within its month, or another date for all its lines.

#include "core/db/procedure_call.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/local_calendar.h"
#include "core/lib/rights.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/maintenance/maintenance_dialog.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/voucher_guards.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/controls/period_edits.h"
#include "ui/forms/kov_form.h"

#include <optional>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message FisTarihiDegisikligi{81};
constexpr Message Ay{455};
constexpr Message FisNo{456};
constexpr Message YeniFisNo{457};
constexpr Message YeniTarih{458};
constexpr Message AyKodu{529};
constexpr Message FisNoCaption{532};
constexpr Message Tarih{533};
constexpr Message NumaradaFisVar{658};
constexpr Message BaskaSubeninFisi{1371};
constexpr Message FisTipleriFarkli{1711};
constexpr Message TarihAyDisinda{2085};
constexpr Message EvrakTarihiAyDisinda{2402};
constexpr Message TarihDegisikligiYil{2973};
constexpr Message AktarimKoduFarkli{3169};
constexpr Message EvrakTarihiYilDisinda{3265};
constexpr Message TarihYilDisinda{3266};
constexpr Message NumaraBuAradaVerildi{14663};
constexpr Message FisBuAradaDegisti{14664};
constexpr Message BirlesecekFisDegisti{14667};
constexpr Message BirlestirilmeyenFisler{15058};
constexpr Message NumaraGecersiz{925};
} // namespace msg

constexpr int kNumberChangeProgram = 8;
constexpr int kDateChangeProgram = 9;

/// The first line of a voucher, as the session sees it.
DbRow FirstLine(const VoucherKey& key, const QString& columns)
{
    return SelectRow("SELECT " + columns + " FROM TAVFIS" + kWhereLines + "ORDER BY SIRA LIMIT 1", key.ToParams());
}

/// The lines that the change moves are in the e-ledger of their own branch too: a head office that gives a branch's
/// lines another number or date is bound by the e-ledger that the branch produced of its own, as by its own.
void RequireLineBranchesOpen(const VoucherKey& key)
{
    const QDate month(key.period.year, key.period.month, 1);
    for (const int branch : LineBranches({.key = key}))
        RequireMonthOpen(month, branch);
}

} // namespace

/// Gives a voucher another number within its month.
class TTavHiz1Form : public MaintenanceDialog {
public:
    explicit TTavHiz1Form(const ProgramContext& context) : MaintenanceDialog(context)
    {
        SetCaption("Fiş Numara Değişikliği");
        Form{
            Row{Field{1428, yilkodu}, Field{msg::AyKodu, Ay}},
            VoucherNumberField(msg::FisNoCaption, fisno, [this] { return ThePeriod(); }),
            Field{"Yeni Fiş No", yfisno},
            // Shown while the change waits for another station's work on the month's numbers.
            ProgressLine(),
            OkCancel{"tamambtn", [this] { tamambtnClick(); }, "iptalbtn", [this] { StopOrClose(); }},
        }
            .AttachTo(*this);
        SubeDahil.SetVisible(false);
        StatusBarInfo.SetVisible(false);
        yilkodu.SetDateValue(Session().GetEntegrasyonTarihi());
        Ay.SetDateValue(Session().GetEntegrasyonTarihi());
        fisno.OnExit += [this] { ReadCurrent(); };
        yfisno.OnExit += [this] { ReadNew(); };
    }

private:
    Period ThePeriod() const { return {yilkodu.AsYearCode(), Ay.AsDBMonthCode()}; }
    VoucherKey Current() const { return {ThePeriod(), fisno.Text()}; }
    VoucherKey Target() const { return {ThePeriod(), yfisno.Text()}; }

    void ReadCurrent()
    {
        if (fisno.Text().isEmpty())
            return;
        const DbRow line = FirstLine(Current(), "TARIH, MGECDK");
        if (!line)
            RefuseAt(fisno);
        EskiTar = line["TARIH"].AsDate();
        EskiMgecdk = line["MGECDK"].AsString();
    }

    void ReadNew()
    {
        yfisno.SetText(PaddedNumber(yfisno.Text()));
        if (yfisno.Text().isEmpty())
            return;
        if (const DbRow line = FirstLine(Target(), "MGECDK"))
            YeniMgecdk = line["MGECDK"].AsString();
    }

    void tamambtnClick() { Change({}); }

    /// `seenBefore` is the voucher as the click found it, where the change then waited for the numbers.
    void Change(const std::optional<QString>& seenBefore)
    {
        if (!HakVeTarihKilidiKontrol(nmTavelmor, kNumberChangeProgram, Access::Change, EskiTar))
            RefuseAt(Ay);
        fisno.SetText(PaddedNumber(fisno.Text()));
        yfisno.SetText(PaddedNumber(yfisno.Text()));
        if (Session().SubeliTavelmor &&
            !FisNoSubeKontrol(yfisno.Text(), TavSettings().Is(spare::tavaprm::SubeBazindaFisNo)))
            RefuseAt(yfisno);
        if (fisno.Text().isEmpty() || yfisno.Text().isEmpty()) {
            Clear();
            return;
        }
        // As the voucher window: a number of other signs would stop every next number of its month. The current
        // number is not asked, so that a voucher given such a number before can be given a proper one.
        if (!IsVoucherNumberText(yfisno.Text())) {
            Tell(msg::NumaraGecersiz);
            RefuseAt(yfisno);
        }
        if (fisno.Text() == yfisno.Text())
            RefuseAt(yfisno);
        // Every line takes the new number, also one of another day than the first line's on which the user may not
        // work, and one of another branch that the session does not see.
        for (const QDate day : AllVoucherLineDates(Current())) {
            if (!HakVeTarihKilidiKontrol(nmTavelmor, kNumberChangeProgram, Access::Change, day))
                RefuseAt(Ay);
        }
        if (Session().EntegrasyonSecenegi && TavSettings().Is("GUNBAZAKTARIM") && EskiMgecdk != YeniMgecdk) {
            Tell(msg::AktarimKoduFarkli);
            RefuseAt(fisno);
        }
        const Period period = ThePeriod();
        if (!EDefterTarihKontrol(nmTavelmor, kNumberChangeProgram, true, QDate(period.year, period.month, 1)))
            Abort();
        RequireLineBranchesOpen(Current());
        // The voucher as it stood when the user asked, also where the change waits for the numbers first.
        const QString asSeen = seenBefore ? *seenBefore : VoucherAsSeen(Current());
        if (!NumbersFreeOrAwait(period, [this, asSeen] { Change(asSeen); }))
            return;
        Commit(asSeen, ConfirmExistingTarget());
    }

    /// `merges` is the voucher of the new number as the user agreed to merge with it. The question may stand long:
    /// another station that took the month's numbers meanwhile, as the official journal book does, is waited for
    /// beside the window, as before the question, and the answer is kept.
    void Commit(const QString& asSeen, const std::optional<QString>& merges)
    {
        const Period period = ThePeriod();
        if (!NumbersFreeOrAwait(period, [this, asSeen, merges] { Commit(asSeen, merges); }))
            return;
        RunLogged({msg::Ay.Text() + Ay.Text(), msg::FisNo.Text() + fisno.Text(), msg::YeniFisNo.Text() + yfisno.Text()},
                  [&] {
                      Transaction transaction;
                      LockVoucherNumbers(period);
                      // Once the numbers are held: a month produced while the change waited for them is seen, and
                      // so is a voucher that another station gave the new number meanwhile, which the user has not
                      // agreed to merge with.
                      RequireMonthOpen(QDate(period.year, period.month, 1));
                      RequireLineBranchesOpen(Current());
                      if (VoucherAsSeen(Current()) != asSeen)
                          throw EKovrelWarning(msg::FisBuAradaDegisti.Format(fisno.Text()));
                      if (!merges && Exists(QString("SELECT 1 FROM TAVMAS") + kWhereHeader, Target().ToParams()))
                          throw EKovrelWarning(msg::NumaraBuAradaVerildi.Format(yfisno.Text()));
                      // Nor is the voucher merged with one that another station renumbered onto the new number while
                      // the user was asked.
                      if (merges && VoucherAsSeen(Target()) != *merges)
                          throw EKovrelWarning(msg::BirlesecekFisDegisti.Format(yfisno.Text()));
                      // Nor with one that was printed or locked while the user was asked.
                      if (const QStringList kept = merges ? KeptFromMerge(true) : QStringList(); !kept.isEmpty())
                          throw EKovrelWarning(msg::BirlestirilmeyenFisler.Format(kept.join(", ")));
                      TKSPCall("KSP_FNO_UPDATE")
                          .Run({QString::number(period.month).rightJustified(2, u'0'), fisno.Text(), yfisno.Text(),
                                EskiTar.isValid() ? Variant(EskiTar) : Variant(), period.year});
                      transaction.Commit();
                  });
        Clear();
    }

    /// The voucher of the new number as the questions found it, which the user has agreed to merge with; none where
    /// the number is free.
    std::optional<QString> ConfirmExistingTarget()
    {
        const DbRow existing = SelectRow(QString("SELECT FISTIP FROM TAVMAS") + kWhereHeader, Target().ToParams());
        if (!existing)
            return std::nullopt;
        const QString asSeen = VoucherAsSeen(Target());
        if (const QStringList kept = KeptFromMerge(false); !kept.isEmpty()) {
            Tell(msg::BirlestirilmeyenFisler.Format(kept.join(", ")));
            RefuseAt(yfisno);
        }
        if (!Ask(msg::NumaradaFisVar))
            RefuseAt(yfisno);
        const DbRow current = SelectRow(QString("SELECT FISTIP FROM TAVMAS") + kWhereHeader, Current().ToParams());
        if (current && current["FISTIP"].AsString() != existing["FISTIP"].AsString() && !Ask(msg::FisTipleriFarkli))
            RefuseAt(yfisno);
        return asSeen;
    }

    /// Of the two vouchers that a merge joins, those that stay as they are: one printed in the official journal book,
    /// which would lose its entry number or take lines that the book does not show, and one locked against the user,
    /// which would lose its lock or take lines past it. A voucher that moves whole to a free number keeps both, and is
    /// not asked about. Within the change the headers are held, so that a print under way is waited for and then read
    /// as it left them.
    QStringList KeptFromMerge(bool hold) const
    {
        QStringList kept;
        for (const VoucherKey& key : {Current(), Target()}) {
            const bool printed =
                SelectValue(QString("SELECT COALESCE(RES_YEVM_NO, 0) >= 1 OR COALESCE(IAS_RES_YEVM_NO, 0) >= 1 "
                                    "FROM TBLTAVMAS") +
                                kWhereHeader + (hold ? "FOR NO KEY UPDATE" : ""),
                            key.ToParams())
                    .AsBool();
            // The current voucher goes, its lines into the other one, which changes.
            const bool locked = LockRefusal({.key = key, .access = Access::Change}) ||
                                (key == Current() && LockRefusal({.key = key, .access = Access::Delete}));
            if (printed || locked)
                kept << key.number;
        }
        return kept;
    }

    void Clear()
    {
        fisno.Clear();
        yfisno.Clear();
        Ay.SetFocus();
    }

    TKovrelYilKodu& yilkodu = Add<TKovrelYilKodu>("yilkodu");
    TKovrelAyKodu& Ay = Add<TKovrelAyKodu>("Ay");
    TKovEdit& fisno = Add<TKovEdit>("fisno", {.MaxLength = 15});
    TKovEdit& yfisno = Add<TKovEdit>("yfisno", {.MaxLength = 15});

    QDate EskiTar;
    QString EskiMgecdk;
    QString YeniMgecdk;
};
REGISTER_FORM(TTavHiz1Form);

/// Gives all lines of a voucher another date, and on request another document date, within the voucher's month.
class TTavHiz2Form : public MaintenanceDialog {
public:
    explicit TTavHiz2Form(const ProgramContext& context) : MaintenanceDialog(context)
    {
        SetCaption(msg::FisTarihiDegisikligi);
        Form{
            Row{Field{1428, yilkodu}, Field{msg::AyKodu, Ay}},
            VoucherNumberField(msg::FisNoCaption, fisno, [this] { return ThePeriod(); }),
            Field{msg::Tarih, Tarih},
            Field{msg::YeniTarih.Text().remove(u':'), ytarih},
            cbEvrakTarDeg,
            Field{"Yeni Evrak Tarihi", yEvrTarih},
            // Shown while the change waits for another station's work on the month's numbers.
            ProgressLine(),
            OkCancel{"tamambtn", [this] { tamambtnClick(); }, "iptalbtn", [this] { StopOrClose(); }},
        }
            .AttachTo(*this);
        SubeDahil.SetVisible(false);
        StatusBarInfo.SetVisible(false);
        Tarih.SetEnabled(false);
        yEvrTarih.SetEnabled(false);
        yilkodu.SetDateValue(Today());
        fisno.OnExit += [this] { ReadVoucher(); };
        cbEvrakTarDeg.OnClick += [this] { DocumentDateChoice(); };
    }

private:
    Period ThePeriod() const { return {yilkodu.AsYearCode(), Ay.AsDBMonthCode()}; }
    VoucherKey Key() const { return {ThePeriod(), fisno.Text()}; }

    void ReadVoucher()
    {
        if (fisno.Text().isEmpty())
            return;
        const DbRow line = FirstLine(Key(), "TARIH, EVRAKTARIHI, SUBE_KODU");
        if (!line)
            RefuseAt(fisno);
        if (Session().SubeliTavelmor && line["SUBE_KODU"].AsInteger() != Session().GetValue().toInt()) {
            Tell(fisno.Text() + msg::BaskaSubeninFisi.Text());
            RefuseAt(fisno);
        }
        found_ = line["TARIH"].AsDate();
        foundDocument_ = line["EVRAKTARIHI"].AsDate();
        Tarih.SetValue(found_);
        ytarih.SetValue(LocalizationConvert::GetLastDayDateOfMonth(found_));
    }

    void DocumentDateChoice()
    {
        yEvrTarih.SetEnabled(cbEvrakTarDeg.Checked());
        const QDate month = foundDocument_.isValid() ? foundDocument_ : found_;
        if (cbEvrakTarDeg.Checked() && month.isValid())
            yEvrTarih.SetValue(LocalizationConvert::GetLastDayDateOfMonth(month));
        else
            yEvrTarih.Clear();
    }

    /// Refuses a new date, or a new document date, outside the voucher's own month and year. The lines take the year
    /// and month of their new date: measured against a first line dated outside its voucher's month, as one posted on
    /// the 1st of January into December, a date of that line's month would move the lines out of their voucher, into
    /// the other year's voucher of the same number where there is one. The document date is held to the same month, as
    /// its messages say: of December's voucher, not of the January that its first line shows.
    void RequireVoucherPeriod(QDate date, TCustomEdit& edit, Message otherMonth, Message otherYear)
    {
        const Period period = ThePeriod();
        if (LocalizationConvert::DateToDBMonth(date) != period.month) {
            Tell(otherMonth);
            RefuseAt(edit);
        }
        if (date.year() != period.year) {
            Tell(otherYear);
            RefuseAt(edit);
        }
    }

    void tamambtnClick() { Change({}); }

    /// `seenBefore` is the voucher as the click found it, where the change then waited for the numbers.
    void Change(const std::optional<QString>& seenBefore)
    {
        fisno.SetText(PaddedNumber(fisno.Text()));
        if (fisno.Text().isEmpty())
            RefuseAt(fisno);
        const QDate date = ytarih.AsDate();
        const QDate current = Tarih.AsDate();
        if (!date.isValid())
            RefuseAt(ytarih);
        if (!current.isValid())
            RefuseAt(Ay);
        if (date == current)
            RefuseAt(ytarih);
        const QDate document = cbEvrakTarDeg.Checked() ? yEvrTarih.AsDate() : QDate();
        if (cbEvrakTarDeg.Checked())
            RequireVoucherPeriod(document, yEvrTarih, msg::EvrakTarihiAyDisinda, msg::EvrakTarihiYilDisinda);
        RequireVoucherPeriod(date, ytarih, msg::TarihAyDisinda, msg::TarihYilDisinda);
        // Every line takes the new date: the days that they leave bind the change as much as the day they go to, or a
        // voucher of a day on which the user may not work would be moved out of it.
        for (const QDate day : VoucherLineDates(Key())) {
            if (!HakVeTarihKilidiKontrol(nmTavelmor, kDateChangeProgram, Access::Change, day))
                Abort();
        }
        if (!HakVeTarihKilidiKontrol(nmTavelmor, kDateChangeProgram, Access::Change, date))
            Abort();
        // A voucher locked against the user keeps its dates, as the voucher window keeps it from any change. Asked
        // again once the change holds the numbers, after the voucher is known to be still the one that was asked.
        if (!seenBefore)
            RequireVoucherUnlocked({.key = Key(), .access = Access::Change});
        const Period period = ThePeriod();
        if (!EDefterTarihKontrol(nmTavelmor, kDateChangeProgram, true, date) ||
            !EDefterTarihKontrol(nmTavelmor, kDateChangeProgram, true, QDate(period.year, period.month, 1)))
            Abort();
        RequireLineBranchesOpen(Key());
        if (!FirstLine(Key(), "SIRA"))
            RefuseAt(fisno);
        // The voucher as it stood when the user asked, also where the change waits for the numbers first.
        const QString asSeen = seenBefore ? *seenBefore : VoucherAsSeen(Key());
        if (!NumbersFreeOrAwait(period, [this, asSeen] { Change(asSeen); }))
            return;

        const QStringList subject{msg::TarihDegisikligiYil.Text() + yilkodu.Text() + "-" + msg::Ay.Text() + Ay.Text(),
                                  msg::FisNo.Text() + fisno.Text(),
                                  msg::YeniTarih.Text() + LocalizationConvert::DateToLocalStr(date)};
        const bool done = RunLogged(subject, [&] {
            Transaction transaction;
            LockVoucherNumbers(period);
            // Once the numbers are held: a month produced while the change waited for them is seen.
            for (const QDate day : {date, QDate(period.year, period.month, 1)})
                RequireMonthOpen(day);
            RequireLineBranchesOpen(Key());
            // And the voucher is still the one whose date the window shows, not one renumbered onto its number.
            if (VoucherAsSeen(Key()) != asSeen)
                throw EKovrelWarning(msg::FisBuAradaDegisti.Format(fisno.Text()));
            RequireVoucherUnlocked({.key = Key(), .access = Access::Change});
            // Only the lines: a header has no date. A line whose key would leave the header's month fails by its key.
            // Each line's last change is this one, as a line changed in the voucher window says so.
            Execute(QString("UPDATE TAVFIS SET YIL_KODU = :yeniyil, AY_KODU = :yeniay, TARIH = :tarih, "
                            "DUZELTMEYAPANKUL = :kullanici, DUZELTMETARIHI = :simdi") +
                        (document.isValid() ? ", EVRAKTARIHI = :evrak" : "") + kWhereLines,
                    Key().ToParams({{"yeniyil", date.year()},
                                    {"yeniay", LocalizationConvert::DateToDBMonth(date)},
                                    {"tarih", date},
                                    {"kullanici", Session().GetKullaniciAdi()},
                                    {"simdi", Now()},
                                    {"evrak", document}}));
            transaction.Commit();
        });
        if (done)
            Close(ModalResult::Ok);
        else
            Ay.SetFocus();
    }

    TKovrelYilKodu& yilkodu = Add<TKovrelYilKodu>("yilkodu");
    TKovrelAyKodu& Ay = Add<TKovrelAyKodu>("Ay");
    TKovEdit& fisno = Add<TKovEdit>("fisno", {.MaxLength = 15});
    TDateEdit& Tarih = Add<TDateEdit>("Tarih");
    TDateEdit& ytarih = Add<TDateEdit>("ytarih");
    TKovCheckBox& cbEvrakTarDeg = Add<TKovCheckBox>("cbEvrakTarDeg", "Evrak Tarihi Değiştirilsin");
    TDateEdit& yEvrTarih = Add<TDateEdit>("yEvrTarih");

    QDate found_;
    QDate foundDocument_;
};
REGISTER_FORM(TTavHiz2Form);

} // namespace tavelmor
