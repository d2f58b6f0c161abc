/*
 * Composes one SQL batch as text and runs nothing itself, so the books change only when the caller
 * executes the result. Year, day, account and voucher number are fixed; month, amount, grid and
 * statement vary.
 */
#include "support/grid_statement_books.h"

namespace tavelmor {

QString SalesLinesUnderGridStatement(int month, int amount, const QString& grid, const QString& statement)
{
    const auto line = [&](int row) {
        return QString("(2025, %1, '000000000000001', %2, '600-01-001', '2025-%3-20', '2', %4, 0)")
            .arg(month)
            .arg(row)
            .arg(month, 2, 10, QChar('0'))
            .arg(amount);
    };
    // Doubling each quote keeps a statement with literals of its own whole: 'E' is stored from
    // '''E'''.
    const auto quoted = [](QString text) { return "'" + text.replace('\'', "''") + "'"; };
    // A single call with all five values fills the marks in one pass, so a %1 inside the caller's
    // statement stays as written.
    return QString(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_BLKZ, CALIS_TIP, HS_GRKOD, HS_ADI)
                          VALUES ('600-01-001', 'M', 'I', 'A', '60', 'Yurt içi satışlar');
                      INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU)
                          VALUES (2025, %1, '000000000000001', 'M', 0);
                      INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU)
                          VALUES %2, %3;
                      INSERT INTO TBLBEYANNAMEPRMTANIM (BEYANNAMENO, ALANADI, TANIMTIPI, DEGER, DATA)
                          VALUES ('000000000000001', %4, 3, '', %5))")
        .arg(QString::number(month), line(1), line(2), quoted(grid), quoted(statement));
}

} // namespace tavelmor
