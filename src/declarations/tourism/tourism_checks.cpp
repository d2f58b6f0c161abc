/*
 * Runs the tourism rules over three grids through a short-lived Checks object that only holds a
 * reference to the source. Run goes from the activity tables to the businesses, and Refuse ends
 * the whole run, so each check may rely on those before it. Grid rows are counted from 0 in the
 * code and from 1 in the messages, while the column number n starts at 1.
 */
#include "declarations/tourism/tourism_checks.h"

#include "declarations/framework/declaration_source.h"
#include "declarations/tourism/tourism_activities.h"
#include "declarations/tourism/tourism_rows.h"
#include "platform/whole_characters.h"

namespace tavelmor {
namespace {

using namespace turizm;

namespace msg {
constexpr Message TablolarBos{13579};
constexpr Message VudBos{13580};
constexpr Message KiraBos{13581};
constexpr Message IkisiBirden{13582};
constexpr Message IkisiSifir{13583};
constexpr Message IsletmeGerekli{13584};
constexpr Message FaaliyetTekrari{13585};
constexpr Message KurumBos{13586};
constexpr Message TesisBos{13587};
constexpr Message TarihBos{13588};
constexpr Message SayiBos{13589};
constexpr Message KurumUzun{13590};
constexpr Message TesisUzun{13591};
constexpr Message TarihDonemdenSonra{13592};
constexpr Message FaaliyetSecilmedi{15117};
} // namespace msg

constexpr int kEnUzun = 36;

class Checks {
public:
    explicit Checks(DeclarationSource& source) : source_(source) {}

    void Run()
    {
        // One filled table is enough: the refusal comes only when both are empty, and it leads to
        // the first.
        if (Rows(Faaliyet) == 0 && Rows(Indirimli) == 0)
            Refuse(Faaliyet, -1, msg::TablolarBos);
        Activities(Faaliyet, captions::Faaliyetler, false);
        Activities(Indirimli, captions::IndirimliFaaliyetler, true);
        Businesses();
    }

private:
    int Rows(const char* grid) const { return source_.GridRowCount(grid); }
    Variant Cell(const char* grid, int row, int n) const { return source_.CellValue(grid, row, Sutun(grid, n)); }
    // Null reads as 0. Repeats needs this, as it looks at later rows whose cells Activities has
    // not yet checked for null.
    Decimal Amount(const char* grid, int row, int n) const
    {
        const Variant value = Cell(grid, row, n);
        return value.IsNull() ? Decimal() : value.AsDecimal();
    }

    [[noreturn]] void Refuse(const char* grid, int row, const Caption& message)
    {
        source_.FocusControl(grid, row);
        source_.RaiseBeyanErr(message);
    }

    // In both activity tables column 1 is the activity, 2 the vud sales and 3 the rent. Winter
    // tourism is recognised as the first item of the reduced list, so the order of that list
    // matters.
    void Activities(const char* grid, const Message& table, bool indirimli)
    {
        const QString name = table.Text();
        for (int row = 0; row < Rows(grid); ++row) {
            const int n = row + 1;
            if (Cell(grid, row, 2).IsNull())
                Refuse(grid, row, msg::VudBos.Format(name, n));
            if (Cell(grid, row, 3).IsNull())
                Refuse(grid, row, msg::KiraBos.Format(name, n));
            const Decimal vud = Amount(grid, row, 2);
            const Decimal kira = Amount(grid, row, 3);
            // 100 with 0 passes, 100 with 50 is refused here, and 0 with 0 by the next check. A
            // lone -50 passes both, as it is neither above 0 nor equal to it.
            if (vud > Decimal() && kira > Decimal())
                Refuse(grid, row, msg::IkisiBirden.Format(name, n));
            if (vud == Decimal() && kira == Decimal())
                Refuse(grid, row, msg::IkisiSifir.Format(name, n));
            // The file names a row's activity by its place in the list; one that is none of it owes nothing.
            const QStringList& list = indirimli ? IndirimliTurizmFaaliyetleri() : TurizmFaaliyetleri();
            if (FaaliyetKodu(list, Cell(grid, row, 1).AsString()) == 0)
                Refuse(grid, row, msg::FaaliyetSecilmedi.Format(name, n));
            // A winter-tourism business needs no description of its own.
            if (indirimli && Cell(grid, row, 1).AsString() != IndirimliTurizmFaaliyetleri().value(0) &&
                Rows(Isletme) == 0)
                Refuse(grid, row, msg::IsletmeGerekli);
            Repeats(grid, row, name);
        }
    }

    void Repeats(const char* grid, int row, const QString& name)
    {
        const QString activity = Cell(grid, row, 1).AsString().trimmed();
        if (activity.isEmpty())
            return;
        // The row itself is the first occurrence. For one activity with sales 100, then rent 50,
        // then rent 70, the second row passes because no amount overlaps, and the third is refused
        // because the count reaches 3. Sales of 100 and then 200 are refused at the second row
        // already. The later row is the one that gets the focus.
        int count = 1;
        for (int later = row + 1; later < Rows(grid); ++later) {
            if (Cell(grid, later, 1).AsString().trimmed() != activity)
                continue;
            ++count;
            if (count > 2 || (Amount(grid, row, 2) > Decimal() && Amount(grid, later, 2) > Decimal()) ||
                (Amount(grid, row, 3) > Decimal() && Amount(grid, later, 3) > Decimal()))
                Refuse(grid, later, msg::FaaliyetTekrari.Format(name, later + 1));
        }
    }

    void Businesses()
    {
        const QString name = captions::IndirimliIsletme.Text();
        const TBeyannameBaseData& data = source_.BeyannameBaseData();
        const QDate monthStart(data.BasYil, data.BasAy, 1);
        // One month forward and one day back gives the last day whatever the month's length: 1
        // February of a leap year becomes 1 March, then 29 February. A year and month that form no
        // date leave monthEnd invalid, which switches off the date comparison below.
        const QDate monthEnd = monthStart.isValid() ? monthStart.addMonths(1).addDays(-1) : QDate();
        // No rows means nothing to refuse here; whether a business is needed at all was settled in
        // Activities.
        for (int row = 0; row < Rows(Isletme); ++row) {
            const int n = row + 1;
            const QString kurum = Cell(Isletme, row, 2).AsString();
            const QString tesis = Cell(Isletme, row, 3).AsString();
            const Variant tarih = Cell(Isletme, row, 4);
            if (kurum.isEmpty())
                Refuse(Isletme, row, msg::KurumBos.Format(name, n));
            if (tesis.isEmpty())
                Refuse(Isletme, row, msg::TesisBos.Format(name, n));
            // Null is tested first, so AsDate is asked only of a cell that holds something.
            if (tarih.IsNull() || !tarih.AsDate().isValid())
                Refuse(Isletme, row, msg::TarihBos.Format(name, n));
            if (Cell(Isletme, row, 5).AsString().isEmpty())
                Refuse(Isletme, row, msg::SayiBos.Format(name, n));
            // The length is taken without the surrounding blanks, so 36 characters with a space
            // after them still pass.
            if (CharacterCount(kurum.trimmed()) > kEnUzun)
                Refuse(Isletme, row, msg::KurumUzun.Format(name, n));
            if (CharacterCount(tesis.trimmed()) > kEnUzun)
                Refuse(Isletme, row, msg::TesisUzun.Format(name, n));
            // The last day of the month itself is accepted; only a later date is refused.
            if (monthEnd.isValid() && tarih.AsDate() > monthEnd)
                Refuse(Isletme, row, msg::TarihDonemdenSonra.Format(name, n));
        }
    }

    DeclarationSource& source_;
};

} // namespace

void TurizmKurallariniUygula(DeclarationSource& source)
{
    Checks(source).Run();
}

} // namespace tavelmor
