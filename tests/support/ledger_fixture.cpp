#include "support/ledger_fixture.h"

#include "platform/errors.h"
#include "platform/turkish_text.h"

namespace tavelmor {

void LedgerTest::SetUp()
{
    CompanyTest::SetUp();
    QStringList statements;
    for (const QString& step : ReadTextFile("tests/support/fixtures/small_chart.scn").split(u'\n'))
        if (step.startsWith("sql "))
            statements << step.mid(4);
    Configure(statements.join(u';'));
}

void LedgerTest::CloseELedger(Period period)
{
    Configure(QString(R"(INSERT INTO TBLBFORMMAS (ISLETME_KODU, SUBE_KODU) VALUES (1, 0) ON CONFLICT DO NOTHING;
                         UPDATE TBLBFORMMAS SET EDEFTERBELGEKONTROL = 'E';
                         INSERT INTO kovrel.TBLEDEFTER (SIRKET, ISLETME_KODU, SUBE_KODU, YIL_KODU, AY_KODU)
                         VALUES ('%1', 1, 0, %2, %3))")
                  .arg(testCompany)
                  .arg(period.year)
                  .arg(period.month));
}

QString LedgerTest::CashAndSalesBooks()
{
    return Sql("SELECT string_agg(RIGHT(MAS_FISNO, 1), ' ' ORDER BY MAS_FISNO) FROM TBLTAVMAS") + " / " +
           Sql(R"(SELECT RIGHT(FISNO, 1), string_agg(trim_scale(TUTAR)::text, ' ' ORDER BY SIRA) FROM TBLTAVFIS
                  GROUP BY FISNO ORDER BY 1)") +
           " / " + Sql(R"(SELECT trim_scale(SUM(BOAY_TUT3)), trim_scale(SUM(ALAY_TUT3)) FROM BAKIYEPARCA
                  WHERE HESAP_KODU IN ('100-01-001', '600-01-001') GROUP BY HESAP_KODU ORDER BY HESAP_KODU)");
}

} // namespace tavelmor
