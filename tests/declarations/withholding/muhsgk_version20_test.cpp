/*
 * Builds declarations from a March 2025 fixture and holds versions 20 and 21 (with 15 and 19 for
 * contrast) to the XML they write and the messages they refuse with. A test fills or damages the
 * form's grids, then goes one of two ways: Written returns the decoded file, Refusal returns the
 * first error message left on the form. ExpectRefusals runs a table of such changes, with a new
 * form for each case. The last two tests skip the form and compare the minimum-wage exemption
 * amounts directly, by version, year and month.
 */
#include "declarations/framework/declaration_factory.h"
#include "declarations/pages/annex_rules.h"
#include "declarations/withholding/muhsgk_checks.h"
#include "declarations/withholding/muhsgk_fixture.h"
#include "declarations/withholding/muhsgk_xml_writer.h"
#include "support/declaration_stub.h"
#include "support/printers.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

#include <functional>

namespace tavelmor {
namespace {

using Row = QMap<QString, Variant>;

// Finds the descriptor by version number. The result of Find is dereferenced without a check, so
// the number must be one that is registered for btMuhSgk.
const VersionDescriptor& Version(const char* surum)
{
    return DeclarationVersion::Find(TBeyannameTipi::btMuhSgk, surum)->Descriptor();
}

// Returns the text of the file, or an empty string when Build yields none. Exceptions from Build
// are not caught here, unlike in Refusal, and the last checks of the reworked-employees test rely
// on that. The version written is the argument, not the one that the form was made with, so one
// form can be written in two versions.
QString Written(StubDeclaration& form, const char* surum, bool withRules = true)
{
    // Passing {} as the third argument leaves out the rules, so a form with half-filled rows can
    // still be written. Tests that look only at element names and order use this.
    const std::optional<QByteArray> file = withRules ? TMuhSgkBeyannamesiXmlHazirla(form, Version(surum)).Build()
                                                     : TMuhSgkBeyannamesiXmlHazirla(form, Version(surum), {}).Build();
    // The bytes are in the Turkish Latin alphabet, ISO-8859-9, so they have to be decoded before
    // they can be compared with literals that hold letters such as İ or ş.
    return file ? QStringDecoder("ISO-8859-9").decode(*file) : QString();
}

/// A change to the fixture, in a version, and the refusal that it brings; empty for none.
/// A technology-zone employee of code 017, with the zone's row of the employee's wage, exempt wage and offset, and
/// the research infrastructure's row of the same exempt wage.
void TechnologyZone(March2025& f, Decimal wage, Decimal exemptWage, Decimal offset)
{
    // A code 017 row with a gross of 10 and no tax. The technology-zone workplaces below are
    // refused without this code, as a case of the version 20 checks shows.
    f.AddTax("017", Decimal(10), Decimal());
    // From version 21 a form with code 017 also needs a count of exempt employees. A caller that
    // wants another count must set it after this call, or it is overwritten with 1.
    f.Workers()[QString::fromUtf8("clVBGvMuafİstisnaSay")] = 1;
    // One empty row is enough for the workplaces to count as filled in; without it code 017 is
    // refused.
    f.grids["cxgrdtblvwG4KB2"] = {{}};
    f.grids["cxgrdtblvwG4KB"] = {{{"clG4KBgv46CasaseslaTih", QDate(2024, 1, 2)},
                                  {"clG4KBgv46ArgeUcrMat", wage},
                                  {"clG4KBgv46ArgeAzUcrMat", exemptWage},
                                  {"clG4KBgv46ArgeVergiTut", Decimal(1)},
                                  {"clG4KBgv46ArgeVergiTut2", Decimal(5000)},
                                  {"clG4KBgv46MahEdVerTut", offset}}};
    // The gross of 2,000,000 stays above every exempt wage that the tests pass in, the highest
    // being 1,321,200.01. The rule that the exempt wage may not exceed the gross therefore does
    // not fire before the rule under test.
    f.grids["cxgrdtblvwBKBI2"] = {{{"clBKBIkaun50linCIBUT", Decimal(2000000)},
                                   {"clBKBIkaun50linIKUM", exemptWage},
                                   {"clBKBIkaun50linVTUM", Decimal(5)}}};
}

// One row of a table: what labels a failure, surum is the version that the form is made in, and
// change alters the fresh form before it is checked. How refusal is compared depends on the loop:
// ExpectRefusals takes it as a beginning, while the payments test wants the whole message.
struct VersionCase {
    const char* what;
    const char* surum;
    std::function<void(March2025&)> change;
    const char* refusal;
};

/// The message of the first broken rule of the version; empty when every rule passed.
QString Refusal(March2025& form)
{
    // Some tests ask for the refusal of the same form several times. Without clearing, the message
    // of an earlier call would still stand first and be returned again.
    form.errors.clear();
    try {
        // The version comes from the form itself here. The temporary byte array lives until the
        // end of the full statement, so the pointer given to Version stays valid during the call.
        TMuhSgkBeyannamesiXmlHazirla(form, Version(form.data.Surum.toUtf8().constData())).Build();
    } catch (const EAbort&) {
    }
    // QStringList::value returns an empty string when the index is out of range, which is how a
    // form without errors gives an empty refusal.
    return form.errors.value(0);
}

/// Each case's change is refused with a message that begins with its refusal, or passes where that is empty.
template <std::size_t N>
void ExpectRefusals(const VersionCase (&cases)[N])
{
    // The array is taken by reference so that its size is deduced; a new case needs no count to be
    // updated.
    for (const VersionCase& c : cases) {
        // A new form for each case, so that no change carries over into the next one and the order
        // of the cases does not matter.
        March2025 form(c.surum);
        c.change(form);
        const QString refusal = Refusal(form);
        // The two outcomes are tested apart because every string starts with the empty string:
        // with startsWith alone, a case that expects no refusal would pass on any message.
        EXPECT_TRUE(*c.refusal ? refusal.startsWith(QString::fromUtf8(c.refusal)) : refusal.isEmpty())
            << c.what << ": " << refusal.toStdString();
    }
}

// Version 15's file is the baseline. The expected text of 20 and 21 is made from it by text
// replacement, so any other difference in the whole file fails the test.
TEST(MuhSgkVersion20, TheMonthsDeclarationDiffersFromVersion15OnlyInItsCode)
{
    March2025 base;
    const QString v15 = Written(base, "15");
    for (const char* surum : {"20", "21"}) {
        March2025 form(surum);
        // The replacement works on a copy, which leaves v15 unchanged for the next version in the
        // loop.
        QString expected = QString(v15).replace("MuhSgk_15", QString("MuhSgk_") + surum);
        // and version 21 in the citizen's number that it reads back for the file's name, empty
        if (QString(surum) == u"21")
            expected.replace("</soyadi>\n    </mukellef>", "</soyadi>\n      <tcKimlikNo/>\n    </mukellef>");
        EXPECT_EQ(Written(form, surum), expected) << surum << form.errors.join(QChar(10)).toStdString();
        // Written hands back only the text, so a second writer is built to ask for its name. The
        // name ends with the first and last day of the period: March 2025 gives 01032025-31032025.
        TMuhSgkBeyannamesiXmlHazirla writer(form, Version(surum));
        writer.Build();
        EXPECT_EQ(writer.FileName(), QString("034251_1234567890_MuhSgk_%1_01032025-31032025").arg(surum));
    }
}

TEST(MuhSgkVersion21, AShipEmployeeNeedsCode519AndIsListedLastAmongTheAnnexes)
{
    March2025 form("21");
    // Two annexes are filled so that the order between them can be seen, both in the file and in
    // which message comes first.
    form.grids["cxgrdtblvw4990Gemi"] = {GemiCalisani()};
    form.grids["cxgrdtblvwGvkMad17Kap"] = {PaySenediVerilen()};
    EXPECT_EQ(Refusal(form), "4490 sayılı Kanun Kapsamında Gemi Çalışanları Bildirimi tablosunu doldurabilmek için "
                             "Matrah ve Vergi Bildirimi tablosunda 519 tür kodlu kayıt girilmelidir.");
    // With the tax row in place the ship table is allowed, but code 519 in turn asks for an exempt
    // count in version 21, hence the next line as well.
    form.AddTax("519", Decimal(40000), Decimal());
    form.Workers()[QString::fromUtf8("clVBGvMuafİstisnaSay")] = 1;
    // Written with the rules on, so a file that is not empty also shows that the completed form
    // passes them.
    const QString file = Written(form, "21");
    ASSERT_FALSE(file.isEmpty()) << form.errors.join(QChar(10)).toStdString();
    // The order of the annexes matters, not just their presence: the ship annex comes after the
    // article 17 annex.
    EXPECT_EQ(ChildrenOf(file, "ozel", "ekler"),
              "isyeriCalisanSGKBilgileri gvk17KapsamindakiUcretBildirimi k4490GemiCalisanBildirimi");
    EXPECT_EQ(ChildrenOf(file, "k4490GemiCalisanBilgileri", "k4490GemiCalisanBilgisi"),
              "tugsGemiSicilNo calisanAdiSoyadi calisanTcNo iseBaslamaTar brutUcret kesilmeyenGV");
    EXPECT_TRUE(file.contains("<kesilmeyenGV>5000.0</kesilmeyenGV>"));
    // Matches the closing tags with their line breaks and indents, which shows that no other annex
    // follows the ship employees before the annexes end.
    EXPECT_TRUE(file.contains("</k4490GemiCalisanBildirimi>\n    </ekler>\n    <beyanimVarYok>1</beyanimVarYok>"))
        << file.toStdString();

    // Takes one cell out of an otherwise complete row. The message counts rows from 1, so index 0
    // is reported as "1. satırda".
    form.grids["cxgrdtblvw4990Gemi"][0].remove("cl4990GemiKesGV");
    EXPECT_EQ(Refusal(form), "4490 sayılı Kanun Kapsamında Gemi Çalışanları Bildirimi tablosunda 1. satırda "
                             "Kesilmeyen Gelir Vergisi bilgisi girilmelidir.");
    // The number has ten digits, while the identity numbers used elsewhere in these tests have
    // eleven. The ship row still lacks its withheld tax, so the form now breaks two rules; that
    // the identity number is reported first shows that the article 17 annex is checked before the
    // ships.
    form.grids["cxgrdtblvwGvkMad17Kap"][0]["clGvkMad17Kap_2"] = "1000000014";
    EXPECT_TRUE(Refusal(form).contains("T.C. Kimlik Kimlik Numarası"));
}

// Code 519, the exempt count and the ship table depend on each other. Each case leaves out at most
// one of them and expects the message for what is missing.
TEST(MuhSgkVersion21, ShipEmployeesOfCode519AreCountedAmongTheIncomeTaxExempt)
{
    const QString exempt = QString::fromUtf8("clVBGvMuafİstisnaSay");
    // A complete ship row, so that the only thing wrong in a case is what its flags leave out. Its
    // gross wage of 40,000 equals the gross of the 519 tax row.
    const Row ship = {{"cl4990GemiSicilNo", "1234567"},        {"cl4990GemiAdSoyad", "AYŞE YILMAZ"},
                      {"cl4990GemiTcNo", "10000000146"},       {"cl4990GemiIseBasTar", QDate(2024, 5, 2)},
                      {"cl4990GemiBrutUcret", Decimal(40000)}, {"cl4990GemiKesGV", Decimal(5000)}};
    // The count flag sets one exempt employee and the ships flag adds the row above. Both act on a
    // form that already has code 519.
    const struct {
        const char* what;
        const char* surum;
        bool count;
        bool ships;
        const char* refusal;
    } cases[] = {
        {"519 with its exempt count and ships", "21", true, true, ""},
        {"519 without an exempt count", "21", false, true,
         "Ödeme Tür Kodu olarak 016, 017, 019 veya 519 seçilmiş ise Aylık Gelir Vergisi Muaf İşçi Sayısı alanı dolu "
         "olmalıdır"},
        {"519 without ships", "21", true, false,
         "Matrah ve Vergi Bildirimi tablosunda 519 Tür Kodlu bir kayıt var ise 4490 sayılı Kanun Kapsamında Gemi "
         "Çalışanları Bildirimi doldurulmalıdır."},
        // Before 21 an exempt count needed one of the older codes.
        {"an exempt count by 519 alone in 20", "20", true, false,
         "Gelir Vergi Muaf İşçi Sayısı girilmiş ise Ödeme Tür Kodu olarak 016,017 veya 019 seçilmiş olmalıdır."},
    };
    for (const auto& c : cases) {
        March2025 form(c.surum);
        form.AddTax("519", Decimal(40000), Decimal());
        if (c.count)
            form.Workers()[exempt] = 1;
        if (c.ships)
            form.grids["cxgrdtblvw4990Gemi"] = {ship};
        // The whole message is compared. The wording of versions 20 and 21 differs only in the
        // list of codes near the end, which a short beginning would not tell apart.
        EXPECT_EQ(Refusal(form), QString::fromUtf8(c.refusal)) << c.what;
    }
    // A count without any of the exempt codes names 519 among them from 21.
    March2025 form("21");
    form.Workers()[exempt] = 1;
    EXPECT_EQ(Refusal(form), "Gelir Vergi Muaf İşçi Sayısı girilmiş ise Ödeme Tür Kodu olarak 016,017,019 veya 519 "
                             "seçilmiş olmalıdır.");
}

TEST(MuhSgkVersion21, EveryCodeButTheWagesStandsInBothTheTaxListAndThePaymentsWithEqualTotals)
{
    // A complete payment row, in which only the code and the two amounts vary. The other cells are
    // filled so that a case is not refused for a missing one.
    const auto payment = [](const char* kod, Decimal gross, Decimal tax) {
        return Row{{"clOdemeTurKodu", kod},
                   {"clOdemeVKN", "1234567890"},
                   {"clOdemeGayrisafiTutar", gross},
                   {"clOdemelerKesVergiTut", tax},
                   {"clOdemeBelgeTuru", "4"},
                   {"clOdemeBelgeTarihi", QDate(2025, 3, 1)},
                   {"clOdemelerBelgeSeriSiraNo", "A1"}};
    };
    // The rule works both ways: a code in the tax list needs a payment, and a code in the payments
    // needs a tax row. When both are there, the gross and the withheld totals are compared one
    // after the other.
    const VersionCase cases[] = {
        {"equal totals", "21",
         [&](March2025& f) {
             // The totals are summed by code and not compared row by row: 600 + 400 = 1,000 gross
             // and 120 + 80 = 200 withheld match the single tax row.
             f.AddTax("022", Decimal(1000), Decimal(200));
             f.grids["cxgrdtblvwOdemeler"] = {payment("022", Decimal(600), Decimal(120)),
                                              payment("022", Decimal(400), Decimal(80))};
         },
         ""},
        // A code that the older list of compared codes never held.
        {"a tax row without its payment", "21", [](March2025& f) { f.AddTax("024", Decimal(1000), Decimal(200)); },
         "Vergiye Tabi İşlemler bölümünde tür kodu 024 seçilmişse, Ödemeler bölümünde de 024 tür kodu girişi yer "
         "almalıdır."},
        {"the same in 20", "20", [](March2025& f) { f.AddTax("024", Decimal(1000), Decimal(200)); }, ""},
        {"a payment without its tax row", "21",
         [&](March2025& f) { f.grids["cxgrdtblvwOdemeler"] = {payment("022", Decimal(600), Decimal(120))}; },
         "Ödemeler bölümünde tür kodu 022 seçilmişse, Vergiye Tabi İşlemler bölümünde de 022 tür kodu girişi yer "
         "almalıdır."},
        {"unequal gross totals", "21",
         [&](March2025& f) {
             // The gross is one kuruş short, 999.99 against 1,000, while the withheld tax matches.
             // There is no tolerance of a kuruş.
             f.AddTax("022", Decimal(1000), Decimal(200));
             f.grids["cxgrdtblvwOdemeler"] = {payment("022", 999.99_d, Decimal(200))};
         },
         "Ödemeler bölümündeki 022 nolu Gayrisafi Tutar toplamı ile Vergiye Tabi İşlemler bölümündeki 022 nolu "
         "Gayrisafi Tutar toplamı eşit olmalıdır."},
        {"unequal withheld totals", "21",
         [&](March2025& f) {
             // Here the gross matches and the withheld tax is one kuruş over, 200.01 against 200,
             // so the refusal can only come from the second comparison.
             f.AddTax("022", Decimal(1000), Decimal(200));
             f.grids["cxgrdtblvwOdemeler"] = {payment("022", Decimal(1000), 200.01_d)};
         },
         "Ödemeler bölümündeki 022 nolu Kesilen Vergi Tutarı toplamı ile Vergiye Tabi İşlemler bölümündeki 022 nolu "
         "Vergi Kesinti Tutarı toplamı eşit olmalıdır."},
    };
    // Has its own loop because ExpectRefusals compares only beginnings, and these messages name
    // the differing total near their end.
    for (const auto& c : cases) {
        March2025 form(c.surum);
        c.change(form);
        EXPECT_EQ(Refusal(form), QString::fromUtf8(c.refusal)) << c.what;
    }
}

TEST(MuhSgkVersion21, AMineNamesItsNineCharacterLicenceRegistryBeforeItsAddress)
{
    // Returns a change for the given registry. The inner lambda keeps only the pointer, so the
    // argument must outlive the cases; the string literals used here do.
    const auto mine = [](const char* ruhsat) {
        return [ruhsat](March2025& f) {
            f.AddTax("016", Decimal(1000), Decimal(100));
            f.Workers()[QString::fromUtf8("clVBGvMuafİstisnaSay")] = 1;
            // The row has no address on purpose. A form that gets past the licence registry is
            // then stopped at the address, which shows the order of the two checks.
            Row row = {{"clYMIBymalmari", "1"},
                       {"clYMIBymulduIl", "ZONGULDAK"},
                       {"clYMIBymadCii", "Kömür"},
                       {"clYMIBymSK", "123"},
                       {"clYMIBymscayi", 1}};
            // An empty argument leaves the column out of the row altogether, which stands for a
            // cell that was never filled.
            if (*ruhsat)
                row["clYMIBymaRuhSicNo"] = ruhsat;
            f.grids["cxgrdtblvwYMIB"] = {row};
        };
    };
    // Eight characters are refused and nine are let through to the address check. In version 20
    // the missing registry is not noticed, and the address is the first thing refused.
    const VersionCase cases[] = {
        {"a mine without its licence registry", "21", mine(""),
         "Yeraltı Maden İşletmeleri Bildirimi tablosunda 1. satırda Ruhsat Sicil Bilgisi girilmelidir."},
        {"a licence registry of eight characters", "21", mine("12345678"),
         "Yeraltı Maden İşletmeleri Bildirimi tablosundaki 1. satırda geçerli olmayan bir Ruhsat Sicil Bilgisi "
         "bulunmaktadır."},
        {"then the address", "21", mine("123456789"),
         "Yeraltı Maden İşletmeleri Bildirimi tablosunda 1. satırda İşyerinin Adresi"},
        {"no licence registry before 21", "20", mine(""),
         "Yeraltı Maden İşletmeleri Bildirimi tablosunda 1. satırda İşyerinin Adresi"},
    };
    ExpectRefusals(cases);
}

TEST(MuhSgkVersion21, OnlyAVenturesCultureCertificateIsHeldToTheLengths)
{
    // Type 1 is an investment and type 2 a venture. The address has 121 characters, one more than
    // the 120 that the message allows.
    const auto culture = [](int tur) {
        return [tur](March2025& f) {
            f.grids["cxgrdtblvwKYVG"] = {{{"clKYVGkybBgeri", QDate(2025, 1, 2)},
                                          {"clKYVGkybIerdri", QString(121, 'A')},
                                          {"clKYVGkybIericNo", "123"},
                                          {"clKYVGkybBgeru", tur}}};
            // The type decides which second table gets its one row: KYBK for an investment, KGBK
            // for a venture.
            f.grids[tur == 1 ? "cxgrdtblvwKYBK" : "cxgrdtblvwKGBK"] = {{}};
        };
    };
    // In version 21 the investment gets past its long address and is refused by a later annex rule
    // instead, so the first two cases expect different messages for the same form.
    const VersionCase cases[] = {
        {"an investment's long address in 21", "21", culture(1), "Kültür Yatırımı Belgesi Kapsamında"},
        {"the same in 20", "20", culture(1), "Kültür Yatırımları ve Girişimlerine İlişkin Bildirim - Mükellef"},
        {"a venture's long address in 21", "21", culture(2),
         "Kültür Yatırımları ve Girişimlerine İlişkin Bildirim - Mükellef Bilgileri ekinde İşyerinin Adresi  alanına "
         "120 karakterden uzun veri girilemez."},
    };
    ExpectRefusals(cases);
}

TEST(MuhSgkVersion21, EachMonthOfAQuarterHasItsOwnExemptionCeiling)
{
    // The third quarter of 2025: July's ceiling is 4,257.57 an employee, August's 4,420.93.
    for (const char* surum : {"20", "21"}) {
        March2025 form(surum);
        // Turns the March form into one for July to September, a quarter in which the ceiling
        // changes between the first and the second month.
        form.data.BasAy = 7;
        form.data.BitAy = 9;
        form.data.DonemTipi = 1;
        // A copy of the first month's row, so the changes below leave July as it was.
        QMap<QString, Variant> august = form.Workers(1);
        august["clVBCalisanBilgisi"] = "2.Ay - Diğer Ücretli";
        august["clVBToplamCalisanSay"] = 10;
        // Exactly ten employees at August's ceiling: 10 x 4,420.93 = 44,209.30. Under July's
        // ceiling only 10 x 4,257.57 = 42,575.70 would be allowed.
        august["clVBAUIGvTutar"] = 44209.3_d;
        august["clVBGvMatrahTop"] = Decimal(500000);
        form.Workers(3) = august;
        const QString refusal = Refusal(form);
        // Version 20 holds August to July's ceiling and refuses, naming 4.257,57; version 21 uses
        // August's own and passes. The two checks together rule out a refusal for some other
        // reason.
        EXPECT_EQ(refusal.contains("4.257,57"), QString(surum) == "20") << surum << ": " << refusal.toStdString();
        EXPECT_EQ(refusal.isEmpty(), QString(surum) == "21") << surum << ": " << refusal.toStdString();
    }
}

TEST(MuhSgkVersion21, JanuaryOf2026HoldsItsEmployeesToThatYearsAmounts)
{
    // January 2026: 250,70 of stamp duty and 4.211,33 of tax on the minimum wage an employee, forty minimum wages of
    // 1.321.200. The month's two other workers, a technology-zone employee of code 017 and an insured employee.
    const auto january = [](March2025& f) {
        f.data.BasYil = f.data.BitYil = 2026;
        f.data.BasAy = f.data.BitAy = 1;
        TechnologyZone(f, Decimal(2000000), Decimal(1321200), 4211.33_d);
        // Two workers at 250.70 each make 501.40, the most that the month's total may be.
        f.Workers()["clVBAUIDVTutariTop"] = 501.4_d;
        Row employee = InsuredEmployee();
        employee["clSgkBilAUUDVTutari"] = 250.7_d;
        f.grids["cxtblvwSgkBildirimleri"] = {employee};
    };
    // Builds a case from the January form with one cell of a grid's first row replaced. It works
    // only for grids that january fills, since row 0 must exist.
    const auto with = [january](const char* grid, const char* column, Variant value) {
        // Captures by copy because the returned function runs after this call has ended, when
        // references to the parameters would no longer be valid.
        return [=](March2025& f) {
            january(f);
            f.grids[grid][0][column] = value;
        };
    };
    // The first case shows that the bounds themselves are allowed. The others go over one bound
    // each, by a kuruş except for the insured employee's 250.7005, which is 0.0005 over and still
    // accepted.
    const VersionCase cases[] = {
        {"every amount at its bound", "21", january, ""},
        {"the two workers' stamp-duty exemption a kuruş above two of 250,70", "21",
         [january](March2025& f) {
             // Changes the workers' row, which is not reached through grids, so the with helper
             // cannot be used here.
             january(f);
             f.Workers()["clVBAUIDVTutariTop"] = 501.41_d;
         },
         "Asgari Ücret İstisna DV Tutarı Toplamı, 250,70*Toplam Çalışan İşçi Sayısını geçemez."},
        {"an insured employee's stamp-duty exemption within a thousandth of 250,70", "21",
         with("cxtblvwSgkBildirimleri", "clSgkBilAUUDVTutari", 250.7005_d), ""},
        {"an insured employee's stamp-duty exemption a kuruş above 250,70", "21",
         with("cxtblvwSgkBildirimleri", "clSgkBilAUUDVTutari", 250.71_d),
         "Sigortalı Çalışan Bilgileri tablosunun 1. satırında Asgari Ücret İstisna Damga Vergisi Tutarı 250,70`den "
         "büyük girilemez."},
        {"a technology-zone offset a kuruş above 4.211,33", "21",
         with("cxgrdtblvwG4KB", "clG4KBgv46MahEdVerTut", 4211.34_d),
         "Terkin Edilecek Tutara İlişkin Bilgiler tablosunda 1. satırda Mahsup Edilebilecek Asgari Ücrete İsabet Eden "
         "Vergi Tutarı sütununa girilen tutar , 4211,33 TL den fazla olamaz."},
        {"a technology-zone maximum wage base a kuruş above forty minimum wages", "21",
         with("cxgrdtblvwG4KB", "clG4KBgv46ArgeAzUcrMat", 1321200.01_d),
         "Terkin Edilecek Tutara İlişkin Bilgiler tablosunda 1. satırda AR-GE Tasarım ve Destek Faaliyeti Kapsamında "
         "Çalışmaya İlişkin Teşvik Kapsamındaki Ücret Matrahı Sütununa girilen tutar, brüt asgari ücretin kırk katı "
         "olan 1321200 TL den fazla olamaz."},
        {"a research-infrastructure exempt wage a kuruş above forty minimum wages", "21",
         with("cxgrdtblvwBKBI2", "clBKBIkaun50linIKUM", 1321200.01_d),
         "Bildirim Kapsamında Bulunan İşyerlerinin Çalışanlarına ve Vergilendirmeye İlişkin Bilgiler tablosunda 1. "
         "satırda İstisna Kapsamındaki Ücret Matrahı Sütununa girilen tutar, brüt asgari ücretin kırk katı olan 1321200 "
         "TL den fazla olamaz."},
    };
    ExpectRefusals(cases);
}

TEST(MuhSgkVersion21, AMineNamesItsLicenceRegistryBetweenItsInsuranceNumberAndItsLicenceDates)
{
    March2025 form("21");
    // Only the insurance number and the licence registry are given. Such a row would not pass the
    // rules, so the file is written without them.
    form.grids["cxgrdtblvwYMIB"] = {{{"clYMIBymSK", "123"}, {"clYMIBymaRuhSicNo", "123456789"}}};
    const QString file = Written(form, "21", false);
    // Elements such as calismaYeri and adres are listed although the row gives them no value; the
    // registry's place right after sskNo is what counts here.
    EXPECT_EQ(ChildrenOf(file, "yeraltiYerustuIsletmeBilgileri", "yeraltiYerustuIsletmeBilgisi"),
              "calismaYeri ilIlce madenCinsi calisanIsciSayisi sskNo ruhsatSicilBilgisi adres");
    EXPECT_TRUE(file.contains("<ruhsatSicilBilgisi>123456789</ruhsatSicilBilgisi>"));
    // The same form, with the registry still in its row, is written as version 20: the element
    // depends on the version written and not on the data.
    EXPECT_FALSE(Written(form, "20", false).contains("ruhsatSicilBilgisi"));
}

TEST(MuhSgkVersion20, TheReworkedEmployeesAreWrittenFromTheirNewColumnsAndTheHiddenOnesNever)
{
    March2025 form("20");
    // The values 777, 555 and 333 sit in columns that must not be written. They are picked to
    // occur nowhere else in the file, so a plain text search can find them if they leak.
    form.grids["cxgrdtblvwGVSE"] = {{{"clGVSEGVtojIiTu", "1"},
                                     {"clGVSEGVtojAeUettri", Decimal(900)},
                                     {"clGVSEGVtojAeH", Decimal(777)},
                                     {"clGVSEGVAzUcMat", Decimal(800)},
                                     {"clGVSEGVTesUcMatUzHesVerTut", Decimal(100)},
                                     {"clGVSEGVUcMatUzHesVerTut", Decimal(1000)},
                                     {"clGVSEGVMahEdVerTut", Decimal(250)},
                                     {"clGVSEGVAsUcVerTut", Decimal(750)},
                                     {"clGVSEGVtojTkira", 80},
                                     {"clGVSEGVtojTkidiceut", Decimal(600)}}};
    form.grids["cxgrdtblvwG4KB"] = {{{"clG4KBgv46Casascur", "1"},
                                     {"clG4KBgv46CasargerTur", Decimal(555)},
                                     {"clG4KBgv46CaIlBrUcTut", Decimal(2000)},
                                     {"clG4KBgv46TerEdTut", Decimal(750)}}};
    // The second row has only an identity number, which lets the test count how many start dates
    // are written for two employees.
    form.grids["cxgrdtblvwBKBI2"] = {{{"clBKBI2kaun50IsciTuru", "Destek Personeli"},
                                      {"clBKBIkaun50linTN", "10000000146"},
                                      {"clBKBIkaun50linKilyeV", Decimal(333)},
                                      {"clBKBIkaun50Tarih", "15.03.2025"},
                                      {"clBKBIkaun50linVTUM", Decimal(1200)}},
                                     {{"clBKBIkaun50linTN", "10000000146"}}};
    form.grids["cxgrdtblvwIEHE"] = {{{"clIEHEGV33tiaml", "2025"}, {"clIEHEGV33tiam", "03"}}};
    const QString file = Written(form, "20", false);
    // The three employee tables share many element names but not their order or their extent: only
    // this one has terkinOrani, and only the technology zone's has a region and project code.
    EXPECT_EQ(ChildrenOf(file, "argeTerkinEdilecekTutarlar", "argeTerkinEdilecekTutar"),
              "isciTuru argeAdSoyad calisanTCKN burutUcretToplam argeUcretMatrahi argeTesvikKapsamiAzamiUcret "
              "argeTesvikKapsamiMatrahVergisi argeCalismayaIliskinUcretVergisi argeMahsupAsgariUcretVergisi "
              "argeMahsupSonrasiAsgariUcretVergisi terkinOrani terkinEdilecekTutar");
    EXPECT_EQ(ChildrenOf(file, "calisanBilgileri4691", "calisanBilgisi"),
              "isciTuru calisanBilgileriBolgeVeProjeKodu calisanAdSoyad calisanTCKN ucretToplam argeUcretMatrahi "
              "argeTesvikKapsamiAzamiUcret argeTesvikKapsamiMatrahVergisi argeCalismayaIliskinUcretVergisi "
              "argeMahsupAsgariUcretVergisi argeMahsupSonrasiAsgariUcretVergisi terkinEdilecekTutar");
    EXPECT_EQ(ChildrenOf(file, "calisanBilgileri6550", "calisanBilgisi"),
              "isciTuru projeKodu tckn iseBaslamaTarihi toplamBrutUcret istisnaUcret vergiyeTabiUcret");
    // These parts show the conversions: the text date 15.03.2025 becomes 15032025, a whole amount
    // gets one decimal as in 1200.0, and the month "03" is written as 3.
    for (const char* part :
         {"<isciTuru>Destek Personeli</isciTuru>", "<iseBaslamaTarihi>15032025</iseBaslamaTarihi>",
          "<vergiyeTabiUcret>1200.0</vergiyeTabiUcret>", "<ucretToplam>2000.0</ucretToplam>",
          "<argeMahsupSonrasiAsgariUcretVergisi>750.0</argeMahsupSonrasiAsgariUcretVergisi>", "<ay>3</ay>"})
        EXPECT_TRUE(file.contains(part)) << part;
    // A row without a start date has none; what the hidden columns hold never reaches the file.
    EXPECT_EQ(file.count("<iseBaslamaTarihi>"), 1);
    for (const char* gone : {"argeHvt", "777", "555", "333", "calisilanSure", "<ay>03</ay>"})
        EXPECT_FALSE(file.contains(gone)) << gone;

    // A month that is no whole number, or a start date that is no date, cannot be written.
    form.grids["cxgrdtblvwIEHE"][0]["clIEHEGV33tiam"] = "Mart";
    EXPECT_ANY_THROW(Written(form, "20", false));
    // The month is put right again before the date is spoilt. Otherwise the second exception could
    // come from the month and would prove nothing about the date.
    form.grids["cxgrdtblvwIEHE"][0]["clIEHEGV33tiam"] = "03";
    form.grids["cxgrdtblvwBKBI2"][0]["clBKBIkaun50Tarih"] = "yarın";
    EXPECT_ANY_THROW(Written(form, "20", false));
}

TEST(MuhSgkVersion20, TheChecksFollowTheVersionsOwnRules)
{
    // A row that keeps all the rules: the maximum base of 1,500 is below the R&D base of 2,000,
    // which is below the gross of 3,000. The cases below spoil one cell at a time.
    const Row rd = {{"clGVSEGVtojCisAdya", "AYŞE YILMAZ"},
                    {"clGVSEGVtojCisTC", "10000000146"},
                    {"clGVSEGVtojIasmari", QDate(2024, 1, 2)},
                    {"clGVSEGVtojButreopm", Decimal(3000)},
                    {"clGVSEGVtojAeUettri", Decimal(2000)},
                    {"clGVSEGVAzUcMat", Decimal(1500)},
                    {"clGVSEGVTesUcMatUzHesVerTut", Decimal(200)},
                    {"clGVSEGVUcMatUzHesVerTut", Decimal(300)},
                    {"clGVSEGVMahEdVerTut", Decimal(100)},
                    {"clGVSEGVAsUcVerTut", Decimal(200)},
                    {"clGVSEGVtojTkira", 80}};
    // Fills the workplace table as well as the employee table. It assigns both grids, so a case
    // must call it first and make its own change afterwards.
    const auto withRd = [rd](March2025& f) {
        f.grids["cxgrdtblvwGVSK"] = {{{"clGVSKGVtojPsolSis", 1}}};
        f.grids["cxgrdtblvwGVSE"] = {rd};
    };
    // Code 017 with its technology-zone and research-infrastructure rows, all within their rules.
    const auto zones = [](March2025& f) { TechnologyZone(f, Decimal(10), Decimal(5), Decimal(1)); };
    // The cases go by subject: the R&D row, then the technology zone with the research
    // infrastructure, then the yearly bounds and article 33. Many come in pairs, on either side of
    // a bound or in two versions.
    const VersionCase cases[] = {
        {"a whole R&D row", "20", withRd, ""},
        {"an R&D row without its rate", "20",
         [&](March2025& f) {
             withRd(f);
             // Removes the cell, which is not the same as a zero in it: a later case sets the rate
             // to 0 and passes.
             f.grids["cxgrdtblvwGVSE"][0].remove("clGVSEGVtojTkira");
         },
         "Terkin Edilecek Tutara İlişkin Bilgiler tablosunda 1. satırda Terkin Oranı bilgisi girilmelidir."},
        // The R&D table names its maximum base in its own words, not in the technology zone's.
        {"an R&D row without its maximum base", "21",
         [&](March2025& f) {
             withRd(f);
             f.grids["cxgrdtblvwGVSE"][0].remove("clGVSEGVAzUcMat");
         },
         "Terkin Edilecek Tutara İlişkin Bilgiler tablosunda 1. satırda AR-GE Tasarım ve Destek Faaliyeti Kapsamında "
         "Çalışmaya İlişkin Teşvik Kapsamındaki Azami Ücret Matrahı bilgisi girilmelidir."},
        {"a technology-zone employee without the maximum base", "21",
         [&](March2025& f) {
             zones(f);
             f.grids["cxgrdtblvwG4KB"][0].remove("clG4KBgv46ArgeAzUcrMat");
         },
         "Terkin Edilecek Tutara İlişkin Bilgiler tablosunda 1. satırda.AR-GE Tasarım ve Destek Faaliyeti Kapsamında "
         "Çalışmaya İlişkin Teşvik Kapsamındaki Azami Ücret Matrahı bilgisi girilmelidir."},
        {"a rate of 0 counts as given", "20",
         [&](March2025& f) {
             withRd(f);
             f.grids["cxgrdtblvwGVSE"][0]["clGVSEGVtojTkira"] = 0;
         },
         ""},
        {"a maximum base above the R&D base", "20",
         [&](March2025& f) {
             withRd(f);
             // One kuruş above the R&D base of 2,000 that the row declares.
             f.grids["cxgrdtblvwGVSE"][0]["clGVSEGVAzUcMat"] = Decimal(2000.01_d);
         },
         "Ar-Ge, Yenilik veya Tasarım Faaliyeti kapsamında çalışmaya ilişkin teşvik kapsamındaki azami"},
        {"R&D tax above the withheld tax", "20",
         [&](March2025& f) {
             withRd(f);
             // The month's withheld tax is 6,000, so 6,000.01 is refused, while the next case
             // shows that exactly 6,000 passes. The row's other amounts stay as they were, so the
             // form is not refused for their no longer adding up.
             f.grids["cxgrdtblvwGVSE"][0]["clGVSEGVUcMatUzHesVerTut"] = Decimal(6000.01_d);
         },
         "Ar-Ge, Yenilik veya Tasarım Kapsamında Gelir Vergisi Stopajı Teşvikine İlişkin Bildirimdeki"},
        {"R&D tax equal to the withheld tax", "20",
         [&](March2025& f) {
             withRd(f);
             f.grids["cxgrdtblvwGVSE"][0]["clGVSEGVUcMatUzHesVerTut"] = Decimal(6000);
         },
         ""},
        // The column that version 20 no longer shows, which the payroll fills, counts in 19 and in 20.
        {"a hidden R&D tax above the withheld tax in 19", "19",
         [&](March2025& f) {
             withRd(f);
             // Breaks the same bound of 6,000 through the hidden column. The message differs from
             // that of the visible column, which shows that two separate rules are at work.
             f.grids["cxgrdtblvwGVSE"][0]["clGVSEGVtojAeH"] = Decimal(6000.01_d);
         },
         "Ar-ge Kapsamında Gelir Vergisi Stopajı Teşvikine İlişkin Bildirim ekinin Terkin"},
        {"the same in 20", "20",
         [&](March2025& f) {
             withRd(f);
             f.grids["cxgrdtblvwGVSE"][0]["clGVSEGVtojAeH"] = Decimal(6000.01_d);
         },
         "Ar-ge Kapsamında Gelir Vergisi Stopajı Teşvikine İlişkin Bildirim ekinin Terkin"},
        {"a hidden R&D tax equal to the withheld tax in 20", "20",
         [&](March2025& f) {
             withRd(f);
             f.grids["cxgrdtblvwGVSE"][0]["clGVSEGVtojAeH"] = Decimal(6000);
         },
         ""},
        {"technology-zone workplaces without code 017", "20", [](March2025& f) { f.grids["cxgrdtblvwG4KB2"] = {{}}; },
         "G.V.K. 4691. Madde Kapsamına İlişkin Bildirim ekini doldurabilmek için"},
        {"code 017 without technology-zone workplaces", "20",
         [](March2025& f) {
             // Has the tax code and the research infrastructure's row but no row in the workplace
             // table, so the missing workplaces are what is reported.
             f.AddTax("017", Decimal(10), Decimal());
             f.grids["cxgrdtblvwBKBI2"] = {{{"clBKBIkaun50linCIBUT", Decimal(10)},
                                            {"clBKBIkaun50linIKUM", Decimal(5)},
                                            {"clBKBIkaun50linVTUM", Decimal(5)}}};
         },
         "G.V.K. 4691-Bildirim Kapsamında Bulunan İşyerlerine İlişkin Bilgiler Eki Doldurulmalıdır"},
        {"a technology-zone employee without the offset", "20",
         [](March2025& f) {
             // Each amount but the offset is given. Code 017 is not declared either, yet the
             // missing cell is the first thing reported.
             f.grids["cxgrdtblvwG4KB"] = {{{"clG4KBgv46CasaseslaTih", QDate(2024, 1, 2)},
                                           {"clG4KBgv46ArgeUcrMat", Decimal(10)},
                                           {"clG4KBgv46ArgeAzUcrMat", Decimal(5)},
                                           {"clG4KBgv46ArgeVergiTut", Decimal(1)},
                                           {"clG4KBgv46ArgeVergiTut2", Decimal(2)}}};
         },
         "Terkin Edilecek Tutara İlişkin Bilgiler tablosunda 1. satırda Mahsup Edilebilecek"},
        {"an exempt 6550 wage above the gross", "20",
         [](March2025& f) {
             // Spelled out instead of using TechnologyZone, whose gross of 2,000,000 could not be
             // exceeded by a small wage. Here the exempt wage is 11 against a gross of 10.
             f.AddTax("017", Decimal(10), Decimal());
             f.grids["cxgrdtblvwG4KB2"] = {{}};
             f.grids["cxgrdtblvwG4KB"] = {{{"clG4KBgv46CasaseslaTih", QDate(2024, 1, 2)},
                                           {"clG4KBgv46ArgeUcrMat", Decimal(10)},
                                           {"clG4KBgv46ArgeAzUcrMat", Decimal(5)},
                                           {"clG4KBgv46ArgeVergiTut", Decimal(1)},
                                           {"clG4KBgv46ArgeVergiTut2", Decimal(2)},
                                           {"clG4KBgv46MahEdVerTut", Decimal(1)}}};
             f.grids["cxgrdtblvwBKBI2"] = {{{"clBKBIkaun50linCIBUT", Decimal(10)},
                                            {"clBKBIkaun50linIKUM", Decimal(11)},
                                            {"clBKBIkaun50linVTUM", Decimal(5)}}};
         },
         "İstisna Kapsamındaki Ücret Matrahı sütununa girilen tutar,  Çalışmaya"},
        // From version 21 the year's bounds stand on the employees' amounts.
        {"an offset above the year's tax on the minimum wage in 21", "21",
         [&](March2025& f) {
             zones(f);
             // One kuruş above the 3,315.70 that holds for March 2025. The message writes the
             // bound without its last zero, as 3315,7.
             f.grids["cxgrdtblvwG4KB"][0]["clG4KBgv46MahEdVerTut"] = 3315.71_d;
         },
         "Terkin Edilecek Tutara İlişkin Bilgiler tablosunda 1. satırda Mahsup Edilebilecek Asgari Ücrete İsabet Eden "
         "Vergi Tutarı sütununa girilen tutar , 3315,7 TL den fazla olamaz."},
        {"an exempt 6550 wage above forty minimum wages in 21", "21",
         [&](March2025& f) {
             zones(f);
             // One kuruş above 1,040,220, which is forty times a minimum wage of 26,005.50.
             f.grids["cxgrdtblvwBKBI2"][0]["clBKBIkaun50linIKUM"] = 1040220.01_d;
         },
         "Bildirim Kapsamında Bulunan İşyerlerinin Çalışanlarına ve Vergilendirmeye İlişkin Bilgiler tablosunda 1. "
         "satırda İstisna Kapsamındaki Ücret Matrahı Sütununa girilen tutar, brüt asgari ücretin kırk katı olan 1040220 "
         "TL den fazla olamaz."},
        {"both in 20", "20",
         [&](March2025& f) {
             // Both amounts that version 21 refuses are set together; version 20 accepts them, so
             // neither bound applies there.
             zones(f);
             f.grids["cxgrdtblvwG4KB"][0]["clG4KBgv46MahEdVerTut"] = 3315.71_d;
             f.grids["cxgrdtblvwBKBI2"][0]["clBKBIkaun50linIKUM"] = 1040220.01_d;
         },
         ""},
        // The exempt employees withhold no income tax, as code 017 withholds none: the file is built.
        {"code 017's other workers all exempt and an insured employee exempt, none of them withholding income tax",
         "21",
         [&](March2025& f) {
             zones(f);
             // Must come after zones, which sets the count to 1.
             f.Workers()[QString::fromUtf8("clVBGvMuafİstisnaSay")] = 2;
             // With all the workers exempt no income tax is withheld, and the insured employee
             // below likewise has none, so the two sides agree at zero.
             f.Workers()["clVBGelirVKesToplam"] = Decimal();
             QMap<QString, Variant> employee = InsuredEmployee();
             employee["clSgkBilGVdenMuafMi"] = "1";
             employee["clSgkBilGvKesintisi"] = Decimal();
             f.grids["cxtblvwSgkBildirimleri"] = {employee};
         },
         ""},
        // Version 20 runs no article 33 rule.
        {"an article 33 deduction above its bound in 19", "19",
         [](March2025& f) {
             // The same row is used in both versions: 19 refuses the amount of 2,550.33 for March
             // 2025 and 20 lets it through.
             f.grids["cxgrdtblvwIEHE"] = {
                 {{"clIEHEGV33tiamdilelekAmi", 2550.33_d}, {"clIEHEGV33tiaml", "2025"}, {"clIEHEGV33tiam", "03"}}};
         },
         "Faaliyet"},
        {"the same in 20", "20",
         [](March2025& f) {
             f.grids["cxgrdtblvwIEHE"] = {
                 {{"clIEHEGV33tiamdilelekAmi", 2550.33_d}, {"clIEHEGV33tiaml", "2025"}, {"clIEHEGV33tiam", "03"}}};
         },
         ""},
    };
    ExpectRefusals(cases);
}

TEST(MuhSgkVersion20, TheIncomeTaxCeilingOf2025ChangesInJulyAndAugust)
{
    const struct {
        // The cases show where a version's knowledge ends. Version 19 still gives 3,315.70 in
        // August 2025, while version 20 gives 4,420.93. For 2026 and 2027 version 20 falls back on
        // its 2025 amounts, month by month, so January 2027 gives 3,315.70 and September 2027
        // gives 4,420.93. Version 21 has 2026's own amount, 4,211.33.
        int surum, yil, ay;
        Decimal gv;
    } cases[] = {{20, 2025, 6, 3315.7_d},  {20, 2025, 7, 4257.57_d}, {20, 2025, 8, 4420.93_d}, {20, 2024, 7, 3400.42_d},
                 {19, 2025, 8, 3315.7_d},  {20, 2027, 1, 3315.7_d},  {20, 2027, 9, 4420.93_d}, {21, 2026, 3, 4211.33_d},
                 {21, 2025, 8, 4420.93_d}, {20, 2026, 3, 3315.7_d}};
    for (const auto& c : cases)
        EXPECT_EQ(AsgariUcretIstisnaTutari(c.surum, c.yil, c.ay).gelirVergisi, c.gv) << c.surum << " " << c.ay;
    // The stamp-duty ceiling is checked apart, since the table above holds only the income tax. In
    // version 21 the 2026 amount for August is the same 250.70 that the January test uses.
    EXPECT_EQ(AsgariUcretIstisnaTutari(20, 2025, 8).damgaVergisi, 197.38_d);
    EXPECT_EQ(AsgariUcretIstisnaTutari(21, 2026, 8).damgaVergisi, 250.7_d);
}

TEST(MuhSgkVersion20, TheExemptionsAreTheOnesThatTheWithholdingReturnPagesAnnexesKnow)
{
    // One minimum wage, one exemption a month: the declaration's latest table and the older return's annexes agree,
    // also in the years before the table and in those after it, which take its last year's amounts.
    for (int yil = 2020; yil <= 2028; ++yil) {
        // Nine years of twelve months, with two amounts each, make 216 comparisons. They are
        // expectations and not assertions, so one run lists every month in which the two tables
        // disagree.
        for (int ay = 1; ay <= 12; ++ay) {
            const AsgariUcretIstisnasi tavan = AsgariUcretIstisnaTutari(21, yil, ay);
            // GV is compared with the income-tax ceiling and DV with the stamp-duty one. Whoever
            // changes the amounts on one side has to change the other too, or this test fails.
            EXPECT_EQ(pages::MinimumWageCeiling("GV", yil, ay), tavan.gelirVergisi) << yil << "/" << ay;
            EXPECT_EQ(pages::MinimumWageCeiling("DV", yil, ay), tavan.damgaVergisi) << yil << "/" << ay;
        }
    }
}

} // namespace
} // namespace tavelmor
