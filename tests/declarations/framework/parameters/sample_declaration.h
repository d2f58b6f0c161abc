#pragma once

#include "core/db/sql.h"
#include "declarations/framework/parameters/field_parameter_engine.h"
#include "support/company_fixture.h"

namespace tavelmor {

inline constexpr const char* kSample = "000000000000001";

/// The sample declaration "XXX" 1 for March 2025, monthly, over the books of 191: 191.01 with a debit of 1.000 on
/// 10.03, a credit of 250 on 20.03 and a debit of 400 on 02.04, and 191.02 with a credit of 100 on 15.03.
class SampleDeclarationTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Sql(QString(R"(INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM, BAS_YIL, BAS_AY, BIT_YIL, BIT_AY)
                       VALUES ('%1', 7, '1', 2025, 3, 2025, 3);
                       INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI) VALUES ('191', 'A', 'İndirilecek KDV'),
                           ('191.01', 'M', 'Yurt İçi'), ('191.02', 'M', 'İthalat'), ('1910', 'M', 'Başka');)")
                .arg(kSample));
        Post("191.01", "2025-03-10", 1000);
        Post("191.01", "2025-03-20", -250);
        Post("191.01", "2025-04-02", 400);
        Post("191.02", "2025-03-15", -100);
    }

    /// A voucher of one line; a negative amount is a credit.
    void Post(const QString& account, const QString& day, Decimal amount, int branch = 0)
    {
        const QDate date = QDate::fromString(day, Qt::ISODate);
        const Params month{{"YIL_KODU", date.year()}, {"AY_KODU", date.month()}, {"SUBE_KODU", branch}};
        const QString number = QString::number(++lastNumber_);
        InsertRow("TBLTAVMAS", month + Params{{"MAS_FISNO", number}, {"FISTIP", "M"}});
        InsertRow("TBLTAVFIS", month + Params{{"FISNO", number},
                                              {"HES_KOD", account},
                                              {"TARIH", date},
                                              {"BA", amount < 0 ? "2" : "1"},
                                              {"TUTAR", amount.Abs()}});
    }

    /// A definition of the sample declaration: the value of a fixed one, else the script or the statement.
    static TBynParamTanim Definition(const QString& field, TBynTanimTip kind, const QString& text = {},
                                     const QList<TBynParamTanimTra>& lines = {})
    {
        TBynParamTanim tanim;
        tanim.BeyannameNo = kSample;
        tanim.AlanAdi = field;
        tanim.TanimTipi = kind;
        (kind == TBynTanimTip::atSabitDeger ? tanim.Deger : tanim.Data) = text;
        tanim.HesapKoduList = lines;
        return tanim;
    }

private:
    int lastNumber_ = 0;
};

} // namespace tavelmor
