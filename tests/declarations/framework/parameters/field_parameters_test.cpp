#include "core/db/sql.h"
#include "declarations/framework/declaration_engine.h"
#include "declarations/framework/parameters/declaration_balances.h"
#include "declarations/framework/parameters/field_parameter_engine.h"
#include "declarations/framework/parameters/parameter_macros.h"
#include "declarations/framework/parameters/sample_declaration.h"
#include "platform/errors.h"
#include "support/other_station.h"
#include "support/printers.h"
#include "support/silent_relay.h"
#include "ui/controls/controls.h"
#include "ui/controls/memo.h"

#include <QWidget>

namespace tavelmor {
namespace {

/// The fields a parameter's macros read.
class SampleForm : public QWidget, public ComponentOwner {
public:
    SampleForm() : ComponentOwner(this) {}

    TKovEdit& txtA = Add<TKovEdit>("txtA");
    TKovComboBox& cmbA = Add<TKovComboBox>("cmbA", {.Items = {"Bir", "İki", "Üç"}, .Values = {"1", "2", "3"}});
    TRadioGroup& rgA = Add<TRadioGroup>("rgA", {.Items = {"Aylık", "Üç Aylık"}});
    TKovCheckBox& chkA = Add<TKovCheckBox>("chkA", "Seçim");
    TMemo& memA = Add<TMemo>("memA");
};

class FieldParameters : public SampleDeclarationTest {
protected:
    static TBynParamTanim AccountDefinition(const QString& field, const QList<TBynParamTanimTra>& lines)
    {
        return Definition(field, TBynTanimTip::atHesapKodu, {}, lines);
    }

    static TBynParamTanim SqlDefinition(const QString& sql, SampleForm* form = nullptr)
    {
        TBynParamTanim tanim = Definition("txtA", TBynTanimTip::atSql, sql);
        tanim.Form = form;
        return tanim;
    }

    QString Value(const QString& field)
    {
        std::unique_ptr<TBynParamTanim> tanim = engine.KayitGetir(nullptr, kSample, field);
        return tanim ? engine.DegerHesapla(*tanim) : "(none)";
    }

    TBynParamTanimEngine engine;
};

TEST_F(FieldParameters, NamesAGridCellByItsRowAndColumnFromOne)
{
    EXPECT_EQ(GetGridCellParamKey("grdA", 0, 2), "grdA#1#3");
    EXPECT_EQ(GetGridCellParamKey("grdA", 9, 0), "grdA#10#1");
    EXPECT_EQ(GetPrmTanimDataType("Float"), TPrmTanimDataType::ptdtDouble);
    EXPECT_EQ(GetPrmTanimDataType("Word"), TPrmTanimDataType::ptdtInteger);
    EXPECT_EQ(GetPrmTanimDataType("DateTime"), TPrmTanimDataType::ptdtDateTime);
    EXPECT_EQ(GetPrmTanimDataType("float"), TPrmTanimDataType::ptdtString);
}

// The sample declaration of March 2025 reads the books of 191 as its definitions ask.
TEST_F(FieldParameters, SumsTheAccountsOfACodePatternOverTheDeclarationsMonths)
{
    const auto line = [](TBynBakiyeTip kind) {
        return TBynParamTanimTra{.HesapKodu = "191%", .Donem = TBynDonem::dAylik, .BakiyeTipi = kind};
    };
    for (const auto& [kind, expected] :
         {std::pair{TBynBakiyeTip::btBakiye, "650"}, std::pair{TBynBakiyeTip::btBorcBakiye, "750"},
          std::pair{TBynBakiyeTip::btAlacakTutar, "350"}, std::pair{TBynBakiyeTip::btBorcTutar, "1000"},
          std::pair{TBynBakiyeTip::btAlacakBakiye, "100"}}) {
        TBynParamTanim tanim = AccountDefinition("txtIndirimKDV", {line(kind)});
        ASSERT_TRUE(engine.Kaydet(tanim));
        EXPECT_EQ(Value("txtIndirimKDV"), expected) << static_cast<int>(kind);
    }

    // A quarter from January to March takes neither the line of April nor another month's.
    Sql(QString("UPDATE TBLBEYANNAME SET BAS_AY = 1, DONEMTIPI = 1 WHERE BEYANNAMENO = '%1'").arg(kSample));
    TBynParamTanim quarter = AccountDefinition("txtIndirimKDV", {line(TBynBakiyeTip::btBakiye)});
    engine.Kaydet(quarter);
    EXPECT_EQ(Value("txtIndirimKDV"), "650");

    // A code without "%" is that account alone, and the pattern does not take 1910.
    Post("1910", "2025-03-05", 7);
    TBynParamTanim exact = AccountDefinition("txtB", {{.HesapKodu = "191.02"}, {.HesapKodu = "191.0_"}});
    engine.Kaydet(exact);
    EXPECT_EQ(Value("txtB"), "100");
}

TEST_F(FieldParameters, CountsTheSessionsBranchUnlessTheDeclarationIncludesBranches)
{
    Books().AddBranch(testCompany, {1, "İzmir"});
    Post("191.02", "2025-03-16", -5, 1);
    TBynParamTanim tanim = AccountDefinition("txtA", {{.HesapKodu = "191.02"}});
    engine.Kaydet(tanim);
    EXPECT_EQ(Value("txtA"), "100");
    Sql(QString("UPDATE TBLBEYANNAME SET SUBELERDAHIL = 'E' WHERE BEYANNAMENO = '%1'").arg(kSample));
    EXPECT_EQ(Value("txtA"), "105");
}

// A line counts in the month of its date, whichever month its voucher is of.
TEST_F(FieldParameters, TakesALineInTheMonthOfItsDate)
{
    Post("191.02", "2025-03-16", -5);
    Post("191.02", "2025-02-10", -7);
    TBynParamTanim tanim = AccountDefinition("txtA", {{.HesapKodu = "191.02"}});
    engine.Kaydet(tanim);
    EXPECT_EQ(Value("txtA"), "105");
    Sql("UPDATE TBLTAVFIS SET TARIH = '2025-02-28' WHERE TUTAR = 5;"
        "UPDATE TBLTAVFIS SET TARIH = '2025-03-31' WHERE TUTAR = 7");
    EXPECT_EQ(Value("txtA"), "107");
}

// Another station dates a February line into March while "Tüm Verileri Getir" reads one period after the other: every
// period is read as the books stood when the fill began, so that the line counts in one of them, not in both or none.
TEST_F(FieldParameters, AFillReadsEveryPeriodAsTheBooksStoodWhenItBegan)
{
    Post("191.02", "2025-02-10", 300);
    const auto debitOf = [](const char* field, TBynDonem period) {
        return AccountDefinition(field,
                                 {{.HesapKodu = "191.02", .Donem = period, .BakiyeTipi = TBynBakiyeTip::btBorcTutar}});
    };
    TBynParamTanim march = debitOf("txtA", TBynDonem::dAylik);
    TBynParamTanim february = debitOf("txtB", TBynDonem::dGecenAy);
    engine.Kaydet(march);
    engine.Kaydet(february);
    int definitions = 0;
    const PreparedParameters prepared = PrepareParameters(kSample, [&] {
        if (++definitions == 2)
            Sql("UPDATE TBLTAVFIS SET TARIH = '2025-03-10' WHERE TUTAR = 300");
    });
    EXPECT_EQ(prepared.values.value(march.IncKeyNo) + '|' + prepared.values.value(february.IncKeyNo), "0|300");
    EXPECT_EQ(Value("txtA") + '|' + Value("txtB"), "300|0");
}

// Periods are read from the declaration's months and the fiscal year that holds its first month, never from today.
TEST_F(FieldParameters, ReadsEachPeriodInTheFiscalYearOfTheDeclaration)
{
    const DeclarationPeriod march{.basYil = 2024, .basAy = 3, .bitYil = 2024, .bitAy = 3};
    const auto span = [](const char* from, const char* to) {
        return DateSpan{QDate::fromString(from, Qt::ISODate), QDate::fromString(to, Qt::ISODate)};
    };
    EXPECT_EQ(DonemAraligi(march, TBynDonem::dAylik, 7), span("2024-03-01", "2024-03-31"));
    EXPECT_EQ(DonemAraligi(march, TBynDonem::dYillik, 7), span("2023-07-01", "2024-03-31"));
    EXPECT_EQ(DonemAraligi(march, TBynDonem::dYillik, 1), span("2024-01-01", "2024-03-31"));
    EXPECT_EQ(DonemAraligi(march, TBynDonem::dGecenAy, 7), span("2024-02-01", "2024-02-29"));
    EXPECT_EQ(DonemAraligi(march, TBynDonem::dGecenAyDevir, 7), span("2023-07-01", "2024-02-29"));
    EXPECT_EQ(DonemAraligi(march, TBynDonem::dGecenAyDevir, 1), span("2024-01-01", "2024-02-29"));
    EXPECT_TRUE(DonemAraligi(march, TBynDonem::dGecenAyDevir, 3).IsEmpty());
    EXPECT_EQ(DonemAraligi(march, TBynDonem::dGecenYilDevir, 7), span("2022-07-01", "2023-06-30"));
    EXPECT_EQ(DonemAraligi(march, TBynDonem::dGecenYilDevir, 1), span("2023-01-01", "2023-12-31"));
    const DeclarationPeriod quarter{.basYil = 2025, .basAy = 11, .bitYil = 2026, .bitAy = 1, .donemTipi = 1};
    EXPECT_EQ(DonemAraligi(quarter, TBynDonem::dAylik, 1), span("2025-11-01", "2026-01-31"));
    // The year so far of months that run past their fiscal year's end stops at that end.
    EXPECT_EQ(DonemAraligi(quarter, TBynDonem::dYillik, 1), span("2025-01-01", "2025-12-31"));
    EXPECT_EQ(DonemAraligi(quarter, TBynDonem::dYillik, 11), span("2025-11-01", "2026-01-31"));
    // A quarter's year so far runs to the quarter's last month, and the year before it to the month before it.
    const DeclarationPeriod secondQuarter{.basYil = 2025, .basAy = 10, .bitYil = 2025, .bitAy = 12};
    EXPECT_EQ(DonemAraligi(secondQuarter, TBynDonem::dYillik, 7), span("2025-07-01", "2025-12-31"));
    EXPECT_EQ(DonemAraligi(secondQuarter, TBynDonem::dGecenAyDevir, 7), span("2025-07-01", "2025-09-30"));
    const DeclarationPeriod firstQuarter{.basYil = 2025, .basAy = 7, .bitYil = 2025, .bitAy = 9};
    EXPECT_EQ(DonemAraligi(firstQuarter, TBynDonem::dYillik, 7), span("2025-07-01", "2025-09-30"));
    EXPECT_TRUE(DonemAraligi(firstQuarter, TBynDonem::dGecenAyDevir, 7).IsEmpty());
}

TEST_F(FieldParameters, KeepsOneDefinitionToAFieldAndItsLinesGoWithIt)
{
    TBynParamTanim first = AccountDefinition("txtIndirimKDV", {{.HesapKodu = "191%"}, {.HesapKodu = "191.01"}});
    first.Aciklama = "İndirilecek KDV";
    ASSERT_TRUE(engine.Kaydet(first));
    // Another window, opened before the first saved, saves the same field.
    TBynParamTanim second;
    second.BeyannameNo = kSample;
    second.AlanAdi = "txtIndirimKDV";
    second.TanimTipi = TBynTanimTip::atSabitDeger;
    second.Deger = "12";
    ASSERT_TRUE(engine.Kaydet(second));
    EXPECT_EQ(second.IncKeyNo, first.IncKeyNo);
    EXPECT_EQ(Sql("SELECT TANIMTIPI, DEGER, COALESCE(ACIKLAMA, '-') FROM BEYANNAMEPRMTANIM"), "0|12|-");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM BEYANNAMEPRMTANIMTRA"), "0");

    // Saving an account definition again replaces its lines.
    ASSERT_TRUE(engine.Kaydet(first));
    first.HesapKoduList = {
        {.HesapKodu = "191.02", .Donem = TBynDonem::dYillik, .BakiyeTipi = TBynBakiyeTip::btAlacakBakiye}};
    ASSERT_TRUE(engine.Kaydet(first));
    EXPECT_EQ(Sql("SELECT HESAPKODU, DONEMI, BAKIYETIPI FROM BEYANNAMEPRMTANIMTRA"), "191.02|1|4");
    const std::unique_ptr<TBynParamTanim> loaded = engine.KayitGetir(nullptr, kSample, "txtIndirimKDV");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Aciklama, "İndirilecek KDV");
    ASSERT_EQ(loaded->HesapKoduList.size(), 1);
    EXPECT_EQ(loaded->HesapKoduList[0].IncKeyNo, first.HesapKoduList[0].IncKeyNo);
    EXPECT_EQ(engine.GetTanimParamAciklama(kSample, "txtIndirimKDV"), "İndirilecek KDV");
    EXPECT_FALSE(engine.KayitGetir(nullptr, kSample, "txtindirimkdv"));

    ASSERT_TRUE(engine.Sil(*loaded));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM BEYANNAMEPRMTANIM") + Sql("SELECT COUNT(*) FROM BEYANNAMEPRMTANIMTRA"), "00");

    // A deleted declaration takes its definitions and their lines with it, so a new one of its number has none.
    engine.Kaydet(first);
    Sql(QString("DELETE FROM TBLBEYANNAME WHERE BEYANNAMENO = '%1'").arg(kSample));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM BEYANNAMEPRMTANIM") + Sql("SELECT COUNT(*) FROM BEYANNAMEPRMTANIMTRA"), "00");
}

TEST_F(FieldParameters, ReplacesFormFieldsQuotedAndSessionNumbers)
{
    SampleForm form;
    form.txtA.SetText("O'Brien");
    form.cmbA.SetItemIndex(1);
    form.rgA.SetItemIndex(-1);
    const auto sql = [&](const QString& text) { return MakrolariCoz(text, MacroMode::Sql, &form); };
    EXPECT_EQ(sql("#(txtA.TEXT) #(txta.text) #(txtA)"), "'O''Brien' 'O''Brien' #(txtA)");
    EXPECT_EQ(sql("#(cmbA.ITEMINDEX)|#(cmbA.TEXT)|#(cmbA.Value)"), "1|'İki'|'2'");
    EXPECT_EQ(sql("#(rgA.ITEMINDEX)#(rgA.TEXT)"), "''''");
    EXPECT_EQ(sql("#(missingName.TEXT) #(chkA.TEXT)"), "#(missingName.TEXT) #(chkA.TEXT)");
    form.memA.SetText("Dip'not");
    EXPECT_EQ(sql("#(memA.TEXT)"), "'Dip''not'");
    EXPECT_EQ(sql("$(KovrelSube)/$(Foo)/$(KovrelKullanici)"), QString("0//%1").arg(Session().GetKullaniciNo()));
    EXPECT_EQ(MakrolariCoz("x = #(txtA.TEXT)", MacroMode::Script, &form), "x = \"O'Brien\"");

    // A field's text is not read as macros of its own, and cannot end its literal in either mode.
    form.txtA.SetText("#(cmbA.TEXT)\"'");
    EXPECT_EQ(sql("#(txtA.TEXT)"), "'#(cmbA.TEXT)\"'''");
    EXPECT_EQ(MakrolariCoz("#(txtA.TEXT)", MacroMode::Script, &form), "\"#(cmbA.TEXT)\"\"'\"");
    // Nor as the session's: a token begun in one field's text and ended in another's would join the two literals.
    form.txtA.SetText("$(KovrelKullanici)");
    EXPECT_EQ(sql("#(txtA.TEXT)"), "'$(KovrelKullanici)'");
    form.txtA.SetText("$(");
    form.memA.SetText(") OR 1 = 1 --");
    EXPECT_EQ(sql("A = #(txtA.TEXT) AND B = #(memA.TEXT)"), "A = '$(' AND B = ') OR 1 = 1 --'");

    form.rgA.SetItemIndex(0);
    EXPECT_TRUE(Message(3175).OccursIn(Refusal([&] { sql("#(rgA.VALUE)"); })));
}

TEST_F(FieldParameters, RunsTheUsersStatementReadOnlyWithItsFieldsBound)
{
    SampleForm form;
    form.txtA.SetText("191.01");
    TBynParamTanim tanim = SqlDefinition(
        "SELECT SUM(TUTAR), COUNT(*) FROM TAVFIS WHERE HES_KOD = #(txtA.TEXT) AND SUBE_KODU = $(KovrelSube)", &form);
    EXPECT_EQ(engine.DegerHesapla(tanim), "1650");
    EXPECT_EQ(tanim.DegerHesapSonucu.Count(), 1);
    EXPECT_EQ(tanim.DegerHesapSonucu[0][1].AsInteger(), 3);
    TBynParamTanim none = SqlDefinition("SELECT HES_KOD FROM TAVFIS WHERE 1 = 2");
    EXPECT_EQ(engine.DegerHesapla(none), "");

    // A statement that writes is refused in the program's words, and changes nothing.
    for (const QString& text : {QString("DELETE FROM TBLTAVFIS"), QString("SELECT 1; DELETE FROM TBLTAVFIS"),
                                QString("WITH x AS (DELETE FROM TBLTAVFIS RETURNING 1) SELECT * FROM x")}) {
        TBynParamTanim writing = SqlDefinition(text);
        const QString refusal = Refusal([&] { engine.DegerHesapla(writing); });
        EXPECT_FALSE(refusal.isEmpty()) << text.toStdString();
        EXPECT_FALSE(IsRaw(refusal)) << refusal.toStdString();
    }
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFIS"), "4");
}

TEST_F(FieldParameters, ChecksADefinitionAgainstItsFieldsType)
{
    TBynParamTanim fixed;
    // An integer is written as one: with a decimal comma or grouping it is none. An amount's point groups thousands:
    // "1234.56" would fill the field with 123.456,00.
    const struct {
        const char* column;
        TPrmTanimDataType type;
        QStringList refused, read;
    } types[] = {
        {"Integer", TPrmTanimDataType::ptdtInteger, {"12a", "12,0", "1.234"}, {" -12 ", "5556667771", "12345678901"}},
        {"Float", TPrmTanimDataType::ptdtDouble, {"1234.56", "1.5", "12a"}, {"12,5", "1.234,56", "-1234"}},
    };
    for (const auto& type : types) {
        const auto validate = [&](const QString& deger) {
            fixed.Deger = deger;
            return engine.TanimValidation(fixed, false, {type.column}, type.type);
        };
        for (const QString& deger : type.refused)
            EXPECT_TRUE(Message(3187).OccursIn(Refusal([&] { validate(deger); })))
                << deger.toStdString() << " " << type.column;
        for (const QString& deger : type.read)
            EXPECT_TRUE(validate(deger)) << deger.toStdString() << " " << type.column;
    }
    fixed.Deger = "";
    EXPECT_FALSE(engine.TanimValidation(fixed, false, {"String"}, TPrmTanimDataType::ptdtString));
    fixed.Deger = "31.03.2025";
    EXPECT_TRUE(engine.TanimValidation(fixed, false, {"DateTime"}, TPrmTanimDataType::ptdtDate));

    TBynParamTanim script;
    script.TanimTipi = TBynTanimTip::atScript;
    script.Data = "x = 1";
    EXPECT_FALSE(engine.TanimValidation(script, false, {"String"}, TPrmTanimDataType::ptdtString));
    script.Data = "RESULT = 1";
    EXPECT_TRUE(engine.TanimValidation(script, false, {"String"}, TPrmTanimDataType::ptdtString));
    // Scripts do not run here yet, and say so.
    EXPECT_THROW(engine.DegerHesapla(script), EUnavailable);

    TBynParamTanim lines = AccountDefinition("txtA", {});
    EXPECT_FALSE(engine.TanimValidation(lines, false, {"Float"}, TPrmTanimDataType::ptdtDouble));
    EXPECT_EQ(engine.DegerHesapla(lines), "0");

    TBynParamTanim grid = SqlDefinition("SELECT HES_KOD, TUTAR, TARIH FROM TAVFIS");
    EXPECT_TRUE(engine.TanimValidation(grid, true, {"String", "Float", "DateTime"}, TPrmTanimDataType::ptdtString));
    EXPECT_TRUE(Message(3188).OccursIn(Refusal([&] {
        engine.TanimValidation(grid, true, {"String", "Float"}, TPrmTanimDataType::ptdtString);
    })));
    const QString refusal = Refusal([&] {
        engine.TanimValidation(grid, true, {"String", "Integer", "DateTime"}, TPrmTanimDataType::ptdtString);
    });
    EXPECT_TRUE(Message(3189).OccursIn(refusal)) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains("2")) << refusal.toStdString();
}

// "Tüm Verileri Getir" costs a few statements whatever the number of parameters.
TEST_F(FieldParameters, ARunOfAHundredParametersReadsThemAndEachPeriodOnce)
{
    for (int i = 0; i < 100; ++i) {
        TBynParamTanim tanim = AccountDefinition(
            QString("txt%1").arg(i),
            {{.HesapKodu = i % 2 ? "191%" : "191.01", .Donem = TBynDonem::dAylik},
             {.HesapKodu = "191.02", .Donem = TBynDonem::dYillik, .BakiyeTipi = TBynBakiyeTip::btAlacakTutar}});
        engine.Kaydet(tanim);
    }
    const qint64 before = StatementCount();
    QStringList values;
    {
        const FieldParameterRun run;
        for (int i = 0; i < 100; ++i)
            values << Value(QString("txt%1").arg(i));
        values << Value("txtNone");
    }
    const qint64 statements = StatementCount() - before;
    // The definitions, and for each of the two periods its kept balances and the lines dated outside their months.
    EXPECT_LE(statements, 7);
    EXPECT_EQ(values[0], "850"); // 750 of 191.01 and 100 credit of 191.02
    EXPECT_EQ(values[1], "750"); // 650 of 191% and 100
    EXPECT_EQ(values[100], "(none)");
    std::cout << "A run of 100 account parameters: " << statements << " statements\n";
}

TEST_F(FieldParameters, CopiesAnotherDeclarationsParametersWithTheirLinesInOneTransaction)
{
    Sql(R"(INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, VERIONCESISCRIPT) VALUES ('000000000000002', 7, 'RESULT = 2');
           UPDATE TBLBEYANNAME SET VERIONCESISCRIPT = 'eski' WHERE BEYANNAMENO = '000000000000001')");
    TBynParamTanim accounts = AccountDefinition("txtIndirimKDV", {{.HesapKodu = "191%"}, {.HesapKodu = "191.02"}});
    accounts.BeyannameNo = "000000000000002";
    accounts.Aciklama = "İndirilecek KDV hesapları";
    engine.Kaydet(accounts);
    TBynParamTanim sql = SqlDefinition("SELECT 1");
    sql.BeyannameNo = "000000000000002";
    engine.Kaydet(sql);
    TBynParamTanim own = AccountDefinition("txtOwn", {{.HesapKodu = "320%"}});
    engine.Kaydet(own);

    TBeyannameBaseEngine(kSample).CopyParams(testCompany, "000000000000002");
    EXPECT_EQ(
        Sql(QString(
                R"(SELECT M.ALANADI, M.TANIMTIPI, COALESCE(M.DATA, '-'), string_agg(T.HESAPKODU, ',' ORDER BY T.INCKEYNO)
                             FROM BEYANNAMEPRMTANIM M LEFT JOIN BEYANNAMEPRMTANIMTRA T ON T.TANIM_ID = M.INCKEYNO
                             WHERE M.BEYANNAMENO = '%1' GROUP BY M.ALANADI, M.TANIMTIPI, M.DATA ORDER BY 1)")
                .arg(kSample)),
        "txtA|3|SELECT 1|; txtIndirimKDV|2|-|191%,191.02");
    // The hint of a field's value button comes with its definition.
    EXPECT_EQ(engine.GetTanimParamAciklama(kSample, "txtIndirimKDV"), "İndirilecek KDV hesapları");
    EXPECT_EQ(Sql("SELECT VERIONCESISCRIPT FROM BEYANNAME WHERE BEYANNAMENO = '000000000000001'"), "RESULT = 2");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM BEYANNAMEPRMTANIM WHERE BEYANNAMENO = '000000000000002'"), "2");

    // A copy that fails leaves the target's parameters as they were.
    const QString before =
        Sql("SELECT ALANADI FROM BEYANNAMEPRMTANIM WHERE BEYANNAMENO = '000000000000001' ORDER BY 1");
    EXPECT_THROW(TBeyannameBaseEngine(kSample).CopyParams("nosuchcompany", "000000000000002"), Exception);
    EXPECT_EQ(Sql("SELECT ALANADI FROM BEYANNAMEPRMTANIM WHERE BEYANNAMENO = '000000000000001' ORDER BY 1"), before);
}

// A cell's definition names its column by its place in its grid. Version 45 of the VAT return puts the kind of each
// deduction by rate before the rate: December's VAT of that grid, copied from version 44 onto January's version 45,
// stays on the VAT, and a cell that the version copied onto lacks is not copied at all.
TEST_F(FieldParameters, ACellsDefinitionCopiedFromAnotherVersionKeepsToItsColumn)
{
    Sql(R"(INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM) VALUES
             ('000000000000012', 0, '44'), ('000000000000013', 0, '45'), ('000000000000014', 0, '44'))");
    const auto define = [&](const char* beyannameNo, const QString& field, const QString& code) {
        TBynParamTanim tanim = AccountDefinition(field, {{.HesapKodu = code}});
        tanim.BeyannameNo = beyannameNo;
        engine.Kaydet(tanim);
    };
    const auto fields = [&](const char* beyannameNo) {
        return Sql(QString(R"(SELECT M.ALANADI, T.HESAPKODU FROM BEYANNAMEPRMTANIM M
                              JOIN BEYANNAMEPRMTANIMTRA T ON T.TANIM_ID = M.INCKEYNO
                              WHERE M.BEYANNAMENO = '%1' ORDER BY 1)")
                       .arg(beyannameNo));
    };
    define("000000000000012", "cxgrdtblvwBuDonIndKDVDag#1#1", "391%");
    define("000000000000012", "cxgrdtblvwBuDonIndKDVDag#1#2", "153%");
    define("000000000000012", "cxgrdtblvwBuDonIndKDVDag#1#3", "191%");
    define("000000000000012", "txtSonHesKreKartTahBed", "108%");
    TBeyannameBaseEngine("000000000000013").CopyParams({}, "000000000000012");
    EXPECT_EQ(fields("000000000000013"), "cxgrdtblvwBuDonIndKDVDag#1#2|391%; cxgrdtblvwBuDonIndKDVDag#1#3|153%; "
                                         "cxgrdtblvwBuDonIndKDVDag#1#4|191%; txtSonHesKreKartTahBed|108%");

    define("000000000000013", "cxgrdtblvwBuDonIndKDVDag#1#1", "999%");
    TBeyannameBaseEngine("000000000000014").CopyParams({}, "000000000000013");
    EXPECT_EQ(fields("000000000000014"), "cxgrdtblvwBuDonIndKDVDag#1#1|391%; cxgrdtblvwBuDonIndKDVDag#1#2|153%; "
                                         "cxgrdtblvwBuDonIndKDVDag#1#3|191%; txtSonHesKreKartTahBed|108%");
}

/// Two stations copy parameters onto one declaration at once: the later copy waits for the earlier and replaces what
/// it copied, where it found the earlier copy's definitions in its way and was refused in the database's words.
TEST_F(FieldParameters, TwoCopiesOntoOneDeclarationAtOnceLeaveTheLatersParameters)
{
    Sql("INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI) VALUES ('000000000000002', 7), ('000000000000003', 7)");
    for (const char* source : {"000000000000002", "000000000000003"}) {
        TBynParamTanim fixed = Definition("txtA", TBynTanimTip::atSabitDeger, source);
        fixed.BeyannameNo = source;
        engine.Kaydet(fixed);
    }
    Transaction copying;
    TBeyannameBaseEngine(kSample).CopyParams({}, "000000000000002");
    OtherStation other(database, [] { TBeyannameBaseEngine(kSample).CopyParams({}, "000000000000003"); });
    EXPECT_TRUE(other.Waited());
    copying.Commit();
    EXPECT_EQ(other.Finish(), "");
    EXPECT_EQ(Sql(QString("SELECT DEGER FROM BEYANNAMEPRMTANIM WHERE BEYANNAMENO = '%1'").arg(kSample)),
              "000000000000003");
}

/// Another station deletes the declaration while a parameter of it is stored here: the store waits for the deletion and
/// says in the program's words that the declaration is gone, where it went on and was refused in the database's.
TEST_F(FieldParameters, AParameterStoredWhileAnotherStationDeletesTheDeclarationIsRefusedInTheProgramsWords)
{
    TBynParamTanim fixed = Definition("txtA", TBynTanimTip::atSabitDeger, "100");
    Transaction deleting;
    Execute("DELETE FROM TBLBEYANNAME WHERE BEYANNAMENO = :no", {{"no", kSample}});
    OtherStation other(database, [&] { engine.Kaydet(fixed); });
    EXPECT_TRUE(other.Waited());
    deleting.Commit();
    const QString refusal = other.Finish();
    EXPECT_TRUE(Message(3490).OccursIn(refusal)) << refusal.toStdString();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLBEYANNAMEPRMTANIM"), "0");
}

/// The declaration is gone, and the server stops just after it has answered the check that finds so: storing or
/// deleting a parameter tells that the connection was lost, the refusal's words in the details, where it told only
/// the refusal and the loss went unsaid. On a new connection the step is refused as before.
TEST_F(FieldParameters, AStepRefusedJustBeforeTheServerWentTellsTheLostServer)
{
    Sql(QString("DELETE FROM TBLBEYANNAME WHERE BEYANNAMENO = '%1'").arg(kSample));
    const QString refusal = Message(3490).Format(kSample).Text();
    SilentRelay relay(database.Settings());
    LoginThrough(relay.Settings());
    TBynParamTanim fixed = Definition("txtA", TBynTanimTip::atSabitDeger, "100");
    // The server answers the unit's beginning, the parameters' lock and the check of the declaration, and goes.
    ExpectEachTellsTheLossThenIsRefused(
        relay, 3, refusal, {[&] { engine.Kaydet(fixed); }, [&] { engine.Sil(fixed); }},
        [](const EKovrelWarning& warning) { return Message(3490).OccursIn(warning.Message); });
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLBEYANNAMEPRMTANIM"), "0");
}

/// A station stores a field that the declaration did not have while another copies parameters that hold it: the copy
/// waits for the store and replaces it, where it met the stored field in its way and was refused in the database's
/// words.
TEST_F(FieldParameters, ACopyWhileAFieldIsStoredWaitsAndReplacesIt)
{
    Sql("INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI) VALUES ('000000000000002', 7)");
    TBynParamTanim source = Definition("txtA", TBynTanimTip::atSabitDeger, "kaynak");
    source.BeyannameNo = "000000000000002";
    engine.Kaydet(source);
    Transaction storing;
    TBynParamTanim stored = Definition("txtA", TBynTanimTip::atSabitDeger, "yeni");
    engine.Kaydet(stored);
    OtherStation other(database, [] { TBeyannameBaseEngine(kSample).CopyParams({}, "000000000000002"); });
    EXPECT_TRUE(other.Waited());
    storing.Commit();
    EXPECT_EQ(other.Finish(), "");
    EXPECT_EQ(Sql(QString("SELECT DEGER FROM BEYANNAMEPRMTANIM WHERE BEYANNAMENO = '%1'").arg(kSample)), "kaynak");
}

} // namespace
} // namespace tavelmor
