#include "ledger/period/book_periods.h"

#include "core/db/sql.h"
#include "core/session/session.h"
#include "platform/clock.h"

namespace tavelmor {

namespace {

/// The records whose period moves on at the opening.
constexpr const char* kEnded = R"( (MKHDONEMBAS IS NOT NULL OR MKHDONEMBIT IS NOT NULL)
                                   AND (MKHDONEMBIT IS NULL OR MKHDONEMBIT < :acilis)
                                   AND NOT EXISTS (SELECT 1 FROM TBLDEVIRSIZLOG WHERE FISYIL = :yil) )";

QDate FirstOfMonth(QDate date)
{
    return {date.year(), date.month(), 1};
}

} // namespace

void MoveEndedBookPeriodsOn(int year, QDate openingDate)
{
    const Params params{
        {"yil", year}, {"acilis", openingDate}, {"kullanici", Session().GetKullaniciAdi()}, {"simdi", Now()}};
    Execute(QString(R"(INSERT INTO TBLBOOKPERIODS (ISLETME_KODU, SUBE_KODU, MKHDONEMBAS, MKHDONEMBIT, FISYIL,
                                                   KAYITYAPANKUL, KAYITTARIHI)
                       SELECT ISLETME_KODU, SUBE_KODU, MKHDONEMBAS, MKHDONEMBIT, :yil, :kullanici, :simdi
                       FROM TBLBFORMMAS
                       WHERE MKHDONEMBAS <= MKHDONEMBIT AND)") +
                kEnded +
                R"(ON CONFLICT (ISLETME_KODU, SUBE_KODU, MKHDONEMBAS) DO UPDATE
                   SET MKHDONEMBIT = EXCLUDED.MKHDONEMBIT, FISYIL = EXCLUDED.FISYIL,
                       DUZELTMEYAPANKUL = EXCLUDED.KAYITYAPANKUL, DUZELTMETARIHI = EXCLUDED.KAYITTARIHI)",
            params);
    Execute(QString(R"(UPDATE TBLBFORMMAS
                       SET MKHDONEMBAS = CASE WHEN MKHDONEMBAS IS NULL OR MKHDONEMBIT IS NULL
                                              THEN MKHDONEMBAS + INTERVAL '1 year' ELSE MKHDONEMBIT + INTERVAL '1 day' END,
                           MKHDONEMBIT = CASE WHEN MKHDONEMBAS IS NULL OR MKHDONEMBIT IS NULL
                                              THEN MKHDONEMBIT + INTERVAL '1 year'
                                              ELSE MKHDONEMBIT + INTERVAL '1 day' + INTERVAL '1 year' - INTERVAL '1 day' END
                       WHERE)") +
                kEnded,
            params);
}

BookPeriod BookPeriodOfMonth(const BookPeriod& current, int unit, int branch, QDate month)
{
    if (!current.start.isValid() || !current.end.isValid() || !month.isValid() || current.start > current.end ||
        FirstOfMonth(month) >= FirstOfMonth(current.start))
        return current;
    // The periods left behind that end in the month or after it, the earliest first: the first holds the month, or
    // starts after it, as then every later one does.
    BookPeriod later = current;
    const DbRow kept = SelectRow(R"(SELECT MKHDONEMBAS, MKHDONEMBIT FROM TBLBOOKPERIODS
                                    WHERE ISLETME_KODU = :isletme AND SUBE_KODU = :sube AND MKHDONEMBIT >= :ayBasi
                                    ORDER BY MKHDONEMBAS LIMIT 1)",
                                 {{"isletme", unit}, {"sube", branch}, {"ayBasi", FirstOfMonth(month)}});
    if (kept) {
        later = {kept["MKHDONEMBAS"].AsDate(), kept["MKHDONEMBIT"].AsDate()};
        if (FirstOfMonth(later.start) <= FirstOfMonth(month))
            return later;
    }
    const int yearsBack = (later.start.year() * 12 + later.start.month() - month.year() * 12 - month.month() + 11) / 12;
    return {later.start.addYears(-yearsBack), later.end.addYears(-yearsBack)};
}

} // namespace tavelmor
