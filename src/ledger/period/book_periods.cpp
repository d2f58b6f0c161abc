#include "ledger/period/book_periods.h"

#include "core/db/sql.h"
#include "core/session/session.h"
#include "platform/clock.h"

namespace tavelmor {

namespace {

/// The records whose period moves on at the opening of :yil on :acilis. A record is moved on once for a year: one
/// that holds both dates keeps the period it leaves, by which another branch's opening of the year, or the same one
/// again, finds it moved; one that lacks a date, by the year's closed-year row.
constexpr const char* kEnded = R"( (F.MKHDONEMBAS IS NOT NULL OR F.MKHDONEMBIT IS NOT NULL)
                                   AND (F.MKHDONEMBIT IS NULL OR F.MKHDONEMBIT < :acilis)
                                   AND CASE WHEN F.MKHDONEMBAS <= F.MKHDONEMBIT
                                            THEN NOT EXISTS (SELECT 1 FROM TBLBOOKPERIODS K
                                                             WHERE (K.ISLETME_KODU, K.SUBE_KODU) =
                                                                   (F.ISLETME_KODU, F.SUBE_KODU)
                                                               AND K.FISYIL = :yil)
                                            ELSE NOT EXISTS (SELECT 1 FROM TBLDEVIRSIZLOG WHERE FISYIL = :yil) END )";

QDate FirstOfMonth(QDate date)
{
    return {date.year(), date.month(), 1};
}

} // namespace

void MoveEndedBookPeriodsOn(int year, QDate openingDate)
{
    const Params params{
        {"yil", year}, {"acilis", openingDate}, {"kullanici", Session().GetKullaniciAdi()}, {"simdi", Now()}};
    // One statement: the records are chosen once, before either the kept periods or the records change.
    Execute(QString(R"(WITH ENDED AS (SELECT F.ISLETME_KODU, F.SUBE_KODU, F.MKHDONEMBAS, F.MKHDONEMBIT
                                      FROM TBLBFORMMAS F
                                      WHERE)") +
                kEnded +
                R"(FOR UPDATE OF F),
                   KEPT AS (INSERT INTO TBLBOOKPERIODS (ISLETME_KODU, SUBE_KODU, MKHDONEMBAS, MKHDONEMBIT, FISYIL,
                                                        KAYITYAPANKUL, KAYITTARIHI)
                            SELECT ISLETME_KODU, SUBE_KODU, MKHDONEMBAS, MKHDONEMBIT, :yil, :kullanici, :simdi
                            FROM ENDED
                            WHERE MKHDONEMBAS <= MKHDONEMBIT
                            ON CONFLICT (ISLETME_KODU, SUBE_KODU, MKHDONEMBAS) DO UPDATE
                            SET MKHDONEMBIT = EXCLUDED.MKHDONEMBIT, FISYIL = EXCLUDED.FISYIL,
                                DUZELTMEYAPANKUL = EXCLUDED.KAYITYAPANKUL, DUZELTMETARIHI = EXCLUDED.KAYITTARIHI)
                   UPDATE TBLBFORMMAS F
                   SET MKHDONEMBAS = CASE WHEN F.MKHDONEMBAS IS NULL OR F.MKHDONEMBIT IS NULL
                                          THEN F.MKHDONEMBAS + INTERVAL '1 year' ELSE F.MKHDONEMBIT + INTERVAL '1 day' END,
                       MKHDONEMBIT = CASE WHEN F.MKHDONEMBAS IS NULL OR F.MKHDONEMBIT IS NULL
                                          THEN F.MKHDONEMBIT + INTERVAL '1 year'
                                          ELSE F.MKHDONEMBIT + INTERVAL '1 day' + INTERVAL '1 year' - INTERVAL '1 day' END
                   FROM ENDED E
                   WHERE (F.ISLETME_KODU, F.SUBE_KODU) = (E.ISLETME_KODU, E.SUBE_KODU))",
            params);
}

void MoveBookPeriodsBack(int year)
{
    // A record whose period has been changed since the opening keeps it, and the period it left stays known.
    Execute(R"(WITH BACK AS (DELETE FROM TBLBOOKPERIODS K
                             USING TBLBFORMMAS F
                             WHERE K.FISYIL = :yil
                               AND (F.ISLETME_KODU, F.SUBE_KODU) = (K.ISLETME_KODU, K.SUBE_KODU)
                               AND F.MKHDONEMBAS = K.MKHDONEMBIT + INTERVAL '1 day'
                             RETURNING K.ISLETME_KODU, K.SUBE_KODU, K.MKHDONEMBAS, K.MKHDONEMBIT)
               UPDATE TBLBFORMMAS F SET MKHDONEMBAS = B.MKHDONEMBAS, MKHDONEMBIT = B.MKHDONEMBIT
               FROM BACK B
               WHERE (F.ISLETME_KODU, F.SUBE_KODU) = (B.ISLETME_KODU, B.SUBE_KODU))",
            {{"yil", year}});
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
