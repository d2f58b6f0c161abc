// Puts the lines of a month's vouchers in the classic order: debits first, then by account, each line keeping its place
// among those of its side and account.

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/exception_engine.h"
#include "core/lib/rights.h"
#include "core/session/modules.h"
#include "ledger/maintenance/maintenance_dialog.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/line_numbers.h"
#include "ledger/vouchers/voucher_guards.h"
#include "platform/clock.h"
#include "platform/errors.h"

#include <QSet>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Ay{455};
constexpr Message IlkFis{473};
constexpr Message SonFis{474};
constexpr Message YilKodu{1428};
constexpr Message AyKodu{529};
constexpr Message SiralamaDurduruldu{1726};
constexpr Message IslemTamamlandi{657};
constexpr Message KilitliFisler{15059};
} // namespace msg

constexpr int kSortingProgram = 21;
constexpr qsizetype kVouchersPerRun = 500;

QString Clock()
{
    return Now().time().toString("HH:mm:ss");
}

} // namespace

class TTavKsortform : public MaintenanceDialog {
public:
    explicit TTavKsortform(const ProgramContext& context) : MaintenanceDialog(context)
    {
        SetCaption("Klasik Fiş Sıralama");
        Form{
            Row{Field{msg::YilKodu, yilkodu}, Field{msg::AyKodu, aykodu}},
            VoucherNumberField("Başlangıç Fiş No", basfisno, [this] { return CheckedMonth(); }),
            VoucherNumberField("Bitiş Fiş No", bitfisno, [this] { return CheckedMonth(); }),
            BranchChoice(),
            ProgressLine(),
            OkCancel{"tamambtn", [this] { tamambtnClick(); }, "iptalbtn", [this] { StopOrClose(); }},
        }
            .AttachTo(*this);
        RequireYear(yilkodu);
        aykodu.OnExit += [this] { ProposeRange(); };
        for (TKovEdit* number : {&basfisno, &bitfisno})
            number->OnExit += [this, number] { RequireHeader(*number); };
    }

private:
    Period Month() const { return {yilkodu.AsYearCode(), aykodu.AsDBMonthCode()}; }

    /// A lookup needs a year and a month.
    Period CheckedMonth() const
    {
        if (yilkodu.Text().trimmed().isEmpty() || yilkodu.AsInteger() < 1)
            RefuseAt(yilkodu);
        const int month = aykodu.Text().trimmed().toInt();
        if (month < 1 || month > 12)
            RefuseAt(aykodu);
        return Month();
    }

    /// The first and the last voucher of the month that has lines.
    void ProposeRange()
    {
        if (ActiveControl() == Find<Control>("iptalbtn"))
            return;
        const DbRow range = SelectRow("SELECT MIN(FISNO) AS ILK, MAX(FISNO) AS SON FROM TAVFIS "
                                      "WHERE YIL_KODU = :yil AND AY_KODU = :ay" +
                                          OwnBranchOnly("SUBE_KODU"),
                                      {{"yil", Month().year}, {"ay", Month().month}});
        if (!range || range["ILK"].IsNull())
            return;
        basfisno.SetText(range["ILK"].AsString());
        bitfisno.SetText(range["SON"].AsString());
    }

    void RequireHeader(TKovEdit& number)
    {
        if (number.Text().isEmpty() || ActiveControl() == Find<Control>("iptalbtn"))
            return;
        if (!Exists(QString("SELECT 1 FROM TAVMAS") + kWhereHeader + OwnBranchOnly("SUBE_KODU"),
                    VoucherKey{Month(), number.Text()}.ToParams()))
            RefuseAt(number);
    }

    void tamambtnClick()
    {
        if (Running())
            return;
        const QDate first = DayOfMonth(yilkodu, aykodu, false);
        const QDate last = DayOfMonth(yilkodu, aykodu, true);
        for (const QDate day : {first, last}) {
            if (!HakVeTarihKilidiKontrol(nmTavelmor, kSortingProgram, Access::Change, day, false))
                RefuseAt(aykodu);
        }
        for (TKovEdit* number : {&basfisno, &bitfisno}) {
            number->SetText(PaddedNumber(number->Text()));
            if (number->Text().isEmpty())
                RefuseAt(*number);
        }
        if (basfisno.Text() > bitfisno.Text()) {
            const QString swapped = basfisno.Text();
            basfisno.SetText(bitfisno.Text());
            bitfisno.SetText(swapped);
        }
        if (!EDefterTarihKontrol(nmTavelmor, kSortingProgram, true, first))
            return;

        const QStringList subject{GetCaption(),
                                  "Yıl:",
                                  yilkodu.Text() + "-" + msg::Ay.Text(),
                                  aykodu.Text(),
                                  msg::IlkFis.Text(),
                                  basfisno.Text(),
                                  msg::SonFis.Text(),
                                  bitfisno.Text()};
        const Period month = Month();
        const QString query = QString("SELECT MAS_FISNO, COALESCE(%1, '') = 'U' AS UFRS FROM TAVMAS "
                                      "WHERE MAS_FISNO BETWEEN :ilk AND :son AND YIL_KODU = :yil AND AY_KODU = :ay")
                                  .arg(spare::tavmas::Defter) +
                              OwnBranchOnly("SUBE_KODU") + " ORDER BY MAS_FISNO";
        const Params params{
            {"ilk", basfisno.Text()}, {"son", bitfisno.Text()}, {"yil", month.year}, {"ay", month.month}};
        auto kept = std::make_shared<QStringList>();
        RunInBackground({.subject = subject,
                         .run = [this, month, query, params, kept] { *kept = SortVouchers(month, query, params); },
                         .done = [kept] { return Caption(DoneText(*kept)); },
                         .stopped = msg::SiralamaDurduruldu,
                         .after = [this](bool) { Close(ModalResult::Ok); }});
    }

    /// The end of a run, with the vouchers whose lines stayed as they were.
    static QString DoneText(const QStringList& kept)
    {
        QString text = msg::IslemTamamlandi.Text();
        if (!kept.isEmpty())
            text += "\n" + msg::KilitliFisler.Format(kept.join(", ")).Text();
        return text;
    }

    /// Each voucher is sorted whole or not at all; a failure or a stop ends the run, and those before stay sorted. The
    /// vouchers go in runs of a few hundred, each with the same few statements; where a run fails, its vouchers go one
    /// by one, so that those before the failing one are sorted and the failure names it.
    /// A voucher locked against the user keeps its lines' order, as the voucher window keeps it from any change: those
    /// are returned.
    QStringList SortVouchers(const Period& month, const QString& query, const Params& params)
    {
        Progress(Clock() + " " + "Fişler sıralanıyor...");
        QStringList numbers;
        QSet<QString> ifrs;
        for (const DbRow& row : Select(query, params)) {
            numbers << row["MAS_FISNO"].AsString();
            if (row["UFRS"].AsBool())
                ifrs << numbers.last();
        }
        numbers.sort();
        QStringList kept;
        for (qsizetype first = 0; first < numbers.size(); first += kVouchersPerRun) {
            const QStringList run = numbers.mid(first, kVouchersPerRun);
            Progress(Clock() + " " + run.first());
            try {
                kept << SortLines(month, run, ifrs);
                continue;
            } catch (const EAbort&) {
                throw;
            } catch (const Exception&) {
            }
            for (const QString& number : run) {
                Progress(Clock() + " " + number);
                try {
                    kept << SortLines(month, {number}, ifrs);
                } catch (const EAbort&) {
                    throw;
                } catch (const Exception& error) {
                    RaiseFailure(number + " numaralı fiş sıralanamadı; ondan öncekiler sıralandı.", error);
                }
            }
        }
        kept.sort();
        return kept;
    }

    /// The lines keep every column and their document rows: only their numbers change. The vouchers locked against the
    /// user stay as they are, and are returned: their locks are read once the sort holds the month's numbers, so that a
    /// voucher that another station locked while the sort waited for them, as a voucher's save or the official journal
    /// book holds them, is left as well.
    static QStringList SortLines(const Period& month, const QStringList& numbers, const QSet<QString>& ifrs)
    {
        Transaction transaction;
        LockVoucherNumbers(month);
        QList<VoucherKey> statutory;
        QList<VoucherKey> ifrsKeys;
        for (const QString& number : numbers)
            (ifrs.contains(number) ? ifrsKeys : statutory) << VoucherKey{month, number};
        const QList<VoucherKey> locked = LockedVouchers(statutory, Access::Change, Ledger::Statutory) +
                                         LockedVouchers(ifrsKeys, Access::Change, Ledger::Ifrs);
        QStringList sorted;
        QStringList kept;
        for (const QString& number : numbers)
            (locked.contains(VoucherKey{month, number}) ? kept : sorted) << number;
        if (!sorted.isEmpty()) {
            OrderLines(month, sorted, "BA, HES_KOD, SIRA");
            // Every sorted line has its document row afterwards, as a blank one where it had none.
            Execute(
                R"(INSERT INTO TBLTAVFISEK (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, SUBE_KODU, AYSIRA, ISLEM_TIPI)
                       SELECT YIL_KODU, AY_KODU, FISNO, SIRA, SUBE_KODU, 0, 0 FROM TBLTAVFIS f
                       WHERE YIL_KODU = :yil AND AY_KODU = :ay AND FISNO IN (:fisnolar)
                       ON CONFLICT (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA) DO NOTHING)",
                {{"yil", month.year}, {"ay", month.month}, {"fisnolar", sorted}});
        }
        transaction.Commit();
        return kept;
    }

    TKovrelYilKodu& yilkodu = Add<TKovrelYilKodu>("yilkodu");
    TKovrelAyKodu& aykodu = Add<TKovrelAyKodu>("aykodu");
    TKovEdit& basfisno = Add<TKovEdit>("basfisno", {.MaxLength = 15});
    TKovEdit& bitfisno = Add<TKovEdit>("bitfisno", {.MaxLength = 15});
};
REGISTER_FORM(TTavKsortform);

} // namespace tavelmor
