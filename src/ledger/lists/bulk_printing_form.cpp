// Prints a month's vouchers by a range of numbers or of days.

#include "core/db/sql.h"
#include "core/lib/rights.h"
#include "core/session/session.h"
#include "core/session/suite_services.h"
#include "ledger/lists/list_criteria.h"
#include "ledger/reports/accounting_report_form.h"
#include "ledger/reports/code_texts.h"
#include "ledger/vouchers/voucher_printing.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "ui/controls/changed_since_entered.h"
#include "ui/services/message_list.h"

#include <QScopeGuard>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message FisNoRakamOlmali{925};
constexpr Message IsletmelerDahil{1399};
constexpr Message AralikGirilmeli{1830};
constexpr Message IslemYetkisiYok{-22};
} // namespace msg

// Goes to the printer with every voucher that is printed singly; the bulk print does not use it.
constexpr int kJournalVoucherDesign = 31;
constexpr int kVoucherProgram = 4;
// Numbers are stored into the edits at full length because the range in ChosenVouchers compares
// text: "000000000000009" sorts before "000000000000010", whereas a bare "9" would sort after
// "10".
constexpr int kNumberLength = 15;
/// A day that the month lacks, or day 0, is told by the run, which names the date that it cannot read.
constexpr int kLastDay = 31;

// A text of nothing but spaces counts as empty, so blanks left in an edit never pass for an entry.
bool IsBlank(const TCustomEdit& edit)
{
    return edit.Text().trimmed().isEmpty();
}

/// Keeps the focus in an edit that holds a number outside the bounds, or a text that is none. An empty edit passes.
bool CheckBetween(TCustomEdit& edit, int least, int greatest)
{
    bool isNumber = false;
    const int number = edit.Text().toInt(&isNumber);
    // The flag has to be tested beside the bounds: toInt gives 0 for a text that is no number, and
    // 0 is within the bounds of the day edits.
    if (IsBlank(edit) || (isNumber && number >= least && number <= greatest))
        return true;
    // A text that is no number is erased, while a number outside the bounds stays visible to be
    // corrected. Both count as failed.
    if (!isNumber)
        edit.Clear();
    edit.SetFocus();
    return false;
}

// Brings a voucher number to its full length with leading zeros, dropping spaces wherever they
// stand: "12 3" becomes "000000000000123". An empty edit stays empty, which the run reads as no
// range. A refused text is left in place and selected, so that typing replaces it.
void CheckVoucherNumber(TKovEdit& edit)
{
    if (IsBlank(edit))
        return;
    if (KarakterKontrol("0123456789 ", edit.Text())) {
        edit.SetText(edit.Text().remove(' ').rightJustified(kNumberLength, '0'));
        return;
    }
    Warn(msg::FisNoRakamOlmali);
    edit.SetFocus();
    edit.SelectAll();
}

// The start edits decide what a run does: a blank start switches its range off, whatever the end
// holds. A run checks the edits, reads the matching vouchers once through ChosenVouchers and hands
// the list to one of two printers, singly or in bulk.
class TTopluBasim : public TTavOnSorguFrm {
public:
    explicit TTopluBasim(const ProgramContext& context) : TTavOnSorguFrm(context)
    {
        LayOutCriteria({Field{1428, Yil_kodu}, Field{529, aykodu}, Field{701, FisNo_1, Rehber1, FisNo_2, Rehber2},
                        Field{700, gun_1, SabitTarih1, gun_2, SabitTarih2}, Field{"Kullanıcı No", Kullanici1},
                        cbDizaynsorulsun, CBSubeDahil});
        SetCaption("Fiş Toplu Basımı");
        TabGenelKst.SetCaption("Ön Sorgulama");
        // No workbook comes of it, and the branch option has a name of its own here.
        tsOlcek.SetVisible(false);
        PrintTabSheet.SetVisible(false);
        // The form's own option takes over the state of the inherited one. If that was already
        // checked, this one is checked and hidden, so the branch condition in ChosenVouchers is
        // not added.
        CBSubeDahil.SetChecked(SubeDahil.Checked());
        CBSubeDahil.SetVisible(!SubeDahil.Checked());
        SubeDahil.SetVisible(false);
        if (Session().HoldingMi())
            CBSubeDahil.SetCaption(msg::IsletmelerDahil);

        const QDate day = Session().GetEntegrasyonTarihi();
        Yil_kodu.SetDateValue(day);
        // Two digits, as the edit's mask has two places: March is set as "03".
        aykodu.SetText(QString::number(day.month()).rightJustified(2, '0'));
        // The exit handlers are attached further down, so the captions beside the days are filled
        // by a direct call here.
        aykoduExit();

        // The captions show the year as well as the month, so leaving either edit renews them.
        Yil_kodu.OnExit += [this] { aykoduExit(); };
        aykodu.OnExit += [this] { aykoduExit(); };
        // The start of a range that is typed is its end too, until the end is typed; passing through the start, as
        // on the way back to another field or with the cursor still in it as the run starts, leaves the end as it is.
        FisNo_1.OnExit += [this] {
            // The check comes before the copy so that the end receives the padded number: typing
            // "12" puts "000000000000012" into both edits.
            CheckVoucherNumber(FisNo_1);
            if (fisNo1Changed_())
                FisNo_2.SetText(FisNo_1.Text());
        };
        FisNo_2.OnExit += [this] { CheckVoucherNumber(FisNo_2); };
        gun_1.OnExit += [this] {
            // The tests run from left to right: a blank start or a day above 31 ends them, and the
            // end day keeps its text.
            if (!IsBlank(gun_1) && CheckBetween(gun_1, 0, kLastDay) && gun1Changed_())
                gun_2.SetText(gun_1.Text());
        };
        gun_2.OnExit += [this] { CheckBetween(gun_2, 0, kLastDay); };
    }

private:
    int Month() const { return aykodu.Text().toInt(); }

    // A blank month takes the focus back. A month from 1 to 12 is written with its year beside
    // both day edits; one outside those bounds leaves the captions as they were.
    void aykoduExit()
    {
        if (IsBlank(aykodu)) {
            aykodu.SetFocus();
        } else if (CheckBetween(aykodu, 1, 12)) {
            for (TLabel* rest : {&SabitTarih1, &SabitTarih2})
                rest->SetCaption(LocalizationTavelmor::GetYilAyTextForCulture(Yil_kodu.AsTextYearCode(), Month()));
        }
    }

    // Offers the vouchers of the year and month in the edits. The date is computed inside a
    // derived table so that the restriction can name it like a column: a voucher without a dated
    // line has a NULL minimum there and drops out.
    LookupRequest VoucherLookup() const
    {
        Conditions where;
        where.Equal("YIL_KODU", Yil_kodu.AsDBYearCode()).Equal("AY_KODU", Month()).Add("TARIH IS NOT NULL");
        if (Session().SubeliTavelmor)
            where.Equal("SUBE_KODU", Session().GetSubeKodu());
        return {.Table = R"((SELECT M.*, (SELECT MIN(F.TARIH) FROM TAVFIS F WHERE F.YIL_KODU = M.YIL_KODU
                                          AND F.AY_KODU = M.AY_KODU AND F.FISNO = M.MAS_FISNO) AS TARIH
                             FROM TAVMAS M) FISLER)",
                .Columns = {{"MAS_FISNO", 651}, {"MASACIK1", 541}, {"TARIH", 533, ftDate}, {"MASACIK3", 1813}},
                .Title = 652,
                .Restriction = where.Sql()};
    }

    QDate DateIn(const TCustomEdit& day) const
    {
        return TypedDate(Yil_kodu.Text(), QString::number(Month()), day.Text().trimmed());
    }

    // Reads the keys of the vouchers that meet all the criteria, in the order of their numbers.
    // The day range is tested on the lines, so one line within it is enough to choose the whole
    // voucher, and a voucher without lines is not found. If both ranges are given, a voucher must
    // meet both.
    QList<VoucherKey> ChosenVouchers() const
    {
        Conditions where;
        where.Equal("M.YIL_KODU", Yil_kodu.AsYearCode()).Equal("M.AY_KODU", Month());
        where.Add(UserMarkCondition(Kullanici1.Text()));
        if (!IsBlank(FisNo_1))
            where.Add("M.MAS_FISNO BETWEEN " + SqlLiteral(FisNo_1.Text()) + " AND " + SqlLiteral(FisNo_2.Text()));
        if (!IsBlank(gun_1))
            where.Range("F.TARIH", DateIn(gun_1), DateIn(gun_2));
        // AND binds before OR in SQL: a voucher of the session's branch counts with any of its
        // lines, one of branch -1 only through lines that are of branch -1 too.
        if (!CBSubeDahil.Checked())
            where.Add(
                QString("(M.SUBE_KODU = %1 OR M.SUBE_KODU = -1 AND F.SUBE_KODU = -1)").arg(Session().GetSubeKodu()));
        QList<VoucherKey> vouchers;
        // The join gives a row for each matching line; DISTINCT keeps a voucher with ten such
        // lines from being printed ten times.
        for (const DbRow& row : Select(QString(R"(
                 SELECT DISTINCT M.YIL_KODU, M.AY_KODU, M.MAS_FISNO FROM TAVMAS M
                 JOIN TAVFIS F ON (F.YIL_KODU, F.AY_KODU, F.FISNO) = (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO)
                 WHERE %1 ORDER BY M.MAS_FISNO)")
                                           .arg(where.Sql())))
            vouchers << VoucherKey::Of(row);
        return vouchers;
    }

    // The right to print is tested first, then that at least one range has a start. The vouchers
    // are queried only after both tests, so a month is not printed whole for want of a range.
    void RaporBtn1Click() override
    {
        if (!FisBasabilirMi(KovMdlNo(), KovPrgNo())) {
            Tell(msg::IslemYetkisiYok);
        } else if (IsBlank(FisNo_1) && IsBlank(gun_1)) {
            Tell(msg::AralikGirilmeli);
            FisNo_1.SetFocus();
        } else if (cbDizaynsorulsun.Checked()) {
            PrintOneByOne(ChosenVouchers());
        } else {
            TopluBasimYap(ChosenVouchers());
        }
    }

    /// A voucher that fails does not keep the others from being printed.
    void PrintOneByOne(const QList<VoucherKey>& vouchers)
    {
        VoucherPrinter& printer = RequireService<VoucherPrinter>();
        THataForm failures(this);
        for (const VoucherKey& key : vouchers) {
            try {
                printer.FisBasim(kJournalVoucherDesign, key.number, key.period.year, key.period.month);
            } catch (const Exception& error) {
                // The message is kept and the loop goes on; Kontrol takes up the collected
                // messages after the last voucher.
                failures.Ekle(false, 0, QString(error.what()), Severity::Error);
            }
        }
        failures.Kontrol();
    }

    /// Prints them in one go, in the name of the voucher window.
    static void TopluBasimYap(const QList<VoucherKey>& vouchers)
    {
        // An empty choice ends here without a message, before the session is touched.
        if (vouchers.isEmpty())
            return;
        // The old program number is captured as the guard is made, so the guard must stand before
        // the next line. It puts the number back even if the preview raises.
        const auto restore = qScopeGuard([program = Session().GetProgramNo()] { Session().SetProgramNo(program); });
        Session().SetProgramNo(kVoucherProgram);
        RequireService<BulkVoucherPrinter>().Preview(vouchers);
    }

    // A function instead of a finished request, so that year and month are read from the edits
    // when it is called. It stands before the two lookup buttons because members are initialised
    // in the order of their declaration.
    const TRehberBtn::RequestMaker lookup_ = [this] { return VoucherLookup(); };
    TKovrelYilKodu& Yil_kodu = Add<TKovrelYilKodu>("Yil_kodu");
    TKovMaskEdit& aykodu = Add<TKovMaskEdit>("aykodu", {.EditMask = "99;1;"});
    TKovEdit& FisNo_1 = Add<TKovEdit>("FisNo_1", {.MaxLength = kNumberLength});
    TKovEdit& FisNo_2 = Add<TKovEdit>("FisNo_2", {.MaxLength = kNumberLength});
    TRehberBtn& Rehber1 = Add<TRehberBtn>("Rehber1", FisNo_1, lookup_);
    TRehberBtn& Rehber2 = Add<TRehberBtn>("Rehber2", FisNo_2, lookup_);
    TKovMaskEdit& gun_1 = Add<TKovMaskEdit>("gun_1", {.EditMask = "99;1;"});
    TKovMaskEdit& gun_2 = Add<TKovMaskEdit>("gun_2", {.EditMask = "99;1;"});
    TLabel& SabitTarih1 = Add<TLabel>("SabitTarih1");
    TLabel& SabitTarih2 = Add<TLabel>("SabitTarih2");
    TKovEdit& Kullanici1 = Add<TKovEdit>("Kullanici1", {.Width = 8});
    TKovCheckBox& cbDizaynsorulsun = Add<TKovCheckBox>("cbDizaynsorulsun", "Her Fiş Basımında Dizayn Sorulsun");
    TKovCheckBox& CBSubeDahil = Add<TKovCheckBox>("CBSubeDahil", "Şubeler Dahil Mi");
    // Declared after the edits that they refer to, which must exist first.
    const ChangedSinceEntered fisNo1Changed_{FisNo_1};
    const ChangedSinceEntered gun1Changed_{gun_1};
};
REGISTER_FORM(TTopluBasim);

} // namespace
} // namespace tavelmor
