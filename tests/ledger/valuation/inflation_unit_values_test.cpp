#include "core/db/sql.h"
#include "support/ledger_fixture.h"

namespace tavelmor {
namespace {

/// Purchases of 153-01-001 over a fiscal year from April: the index is the dollar's rate, 100 at the end of
/// September 2024 and 200 at the end of February 2025 and of March 2025.
class InflationUnitValuesTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        Configure(R"(
            UPDATE TBLPARAM SET FIRMA_DOV_TIPI = 1;
            INSERT INTO kovrel.KUR VALUES (1, 'Dolar', 1) ON CONFLICT DO NOTHING;
            INSERT INTO DOVIZ (SIRA, TARIH, DOV_ALIS, DOV_SATIS) VALUES
              (1, '2024-09-30', 100, 100), (1, '2025-02-28', 200, 200), (1, '2025-03-31', 200, 200);
            INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES
              (2024, 3, '000000000000001'), (2024, 9, '000000000000001'), (2025, 2, '000000000000001'),
              (2025, 4, '000000000000001');
            INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, MIKTAR, TUTAR, FIRMADOVTIP,
                                   FIRMADOVTUT, ACIKLAMA, SUBE_KODU) VALUES
              (2024, 3, '000000000000001', 1, '153-01-001', '2024-03-10', '1', 50, 999, 1, 99, NULL, 0),
              (2024, 9, '000000000000001', 1, '153-01-001', '2024-09-10', '1', 10, 1000, 1, 10, NULL, 0),
              (2025, 2, '000000000000001', 1, '153-01-001', '2025-02-10', '1', 10, 1000, 1, 5, NULL, 0),
              (2025, 2, '000000000000001', 2, '153-01-001', '2025-02-28', '1', 5, 500, 1, 0,
               'ENFLASYONA GÖRE DÜZELTME', 0),
              (2025, 2, '000000000000001', 3, '153-01-001', '2025-02-12', '2', 5, 500, 1, 3, NULL, 0),
              (2025, 4, '000000000000001', 1, '153-01-001', '2025-04-10', '1', 50, 999, 1, 99, NULL, 0))");
    }
};

// March 2025 weighs September's and February's purchases of the fiscal year from April 2024, not March 2024's nor
// April 2025's, nor the credit, nor the inflation run's own line: the company-currency value (10 + 5) / 20; the local
// value restates September's 1.000 to 2.000, so (2.000 + 1.000) / 20, and with the run's line (3.000 + 500) / 25.
// Branch 5 has no lines, and the cash no quantities.
TEST_F(InflationUnitValuesTest, WeighTheFiscalYearsPurchasesAcrossTheYearEnd)
{
    EXPECT_EQ(Sql("SELECT trim_scale(TAVAGIRLIKLIORTALAMA('153-01-001', 3, 4, 'H', 0, 2025)), "
                  "trim_scale(TAVAGIRLIKLIORTALAMATL('153-01-001', 3, 4, 'H', 0, 2025)), "
                  "trim_scale(TAVAGIRLIKLIORTALAMATL('153-01-001', 3, 4, 'E', 0, 2025)), "
                  "trim_scale(TAVAGIRLIKLIORTALAMA('153-01-001', 3, 4, 'H', 5, 2025)), "
                  "trim_scale(TAVAGIRLIKLIORTALAMA('100-01-001', 3, 4, 'H', 0, 2025))"),
              "0.75|150|140|0|0");
}

// The fiscal year's opening voucher brings 10 units for 1.000 in the money of March 2024, whose index is 50: they are
// worth 4.000 in March 2025, as the inflation run restates them, not the 2.500 that April's 80 would give.
TEST_F(InflationUnitValuesTest, AnOpeningVoucherIsRestatedFromTheMonthBeforeIt)
{
    Sql(R"(INSERT INTO DOVIZ (SIRA, TARIH, DOV_ALIS, DOV_SATIS) VALUES (1, '2024-03-31', 50, 50), (1, '2024-04-30', 80, 80);
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2024, 4, '000000000000001', 'A');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, MIKTAR, TUTAR, SUBE_KODU)
             VALUES (2024, 4, '000000000000001', 1, '153-01-001', '2024-04-01', '1', 10, 1000, 0))");
    EXPECT_EQ(Sql("SELECT trim_scale(TAVAGIRLIKLIORTALAMATL('153-01-001', 3, 4, 'H', 0, 2025))"), "233.33333333");
}

TEST_F(InflationUnitValuesTest, AMonthWithoutItsIndexIsAnError)
{
    Sql("DELETE FROM DOVIZ WHERE TARIH = '2024-09-30'");
    EXPECT_NE(Refusal([] {
                  SelectValue("SELECT TAVAGIRLIKLIORTALAMATL('153-01-001', 3, 4, 'H', 0, 2025)");
              }).indexOf("30.09.2024 tarihinde enflasyon endeksi bulunamadı"),
              -1);
}

} // namespace
} // namespace tavelmor
