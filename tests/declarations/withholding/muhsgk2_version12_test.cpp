/*
 * Checks version 12 of btMuhSgk2: the order of its rules, the message of each refusal, the layout
 * of the finished file and the file's name. Small builders supply annex rows that pass the rules,
 * and the cases then spoil one cell or leave out one partner table. FirstRefusal gives back the
 * first message, or an empty text when the form is accepted, so a case must satisfy the rules that
 * run before the one it aims at. The last two tests build the XML from filled forms and compare
 * the element names in their order.
 */
#include "declarations/framework/declaration_factory.h"
#include "declarations/withholding/muhsgk_checks.h"
#include "declarations/withholding/muhsgk_fixture.h"
#include "declarations/withholding/muhsgk_xml_writer.h"
#include "platform/clock.h"
#include "support/declaration_stub.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QStringDecoder>

#include <functional>

namespace tavelmor {
namespace {

using Row = QMap<QString, Variant>;

constexpr char kMatrah[] = "cxgrdtblvwVergiyeTabiIslemler";
// The column's name holds the letter İ, which is not ASCII, so the key is built from UTF-8
// explicitly. Cases use this constant instead of repeating the name, since a differently encoded
// key would address another cell.
const QString kGvMuaf = QString::fromUtf8("clVBGvMuafİstisnaSay");

// A mine that passes once the form has code 016 and an exempt employee. Its one worker equals the
// one exempt employee of that form, and the mine may not have more; the cases below take single
// cells away from it.
Row Mine()
{
    return {{"clYMIBymalmari", "OCAK 1"},        {"clYMIBymulduIl", "ZONGULDAK/MERKEZ"},
            {"clYMIBymadCii", "KÖMÜR"},          {"clYMIBymscayi", 1},
            {"clYMIBymSK", "1234567"},           {"clYMIBymdr", "MERKEZ"},
            {"clYMIBymasng", QDate(2020, 1, 2)}, {"clYMIBymit", QDate(2030, 1, 2)},
            {"clYMIBymaRuhSicNo", "123456789"}};
}

/// A culture certificate of the given type for a workplace of so many employees, and as many of them in its table.
void Culture(January2025& f, int type, int workers, int rows)
{
    // The certificate's row is set anew while the employees below are appended. A second call on
    // the same form would therefore replace the certificate but pile up the employees.
    f.grids["cxgrdtblvwKYVG"] = {{{"clKYVGkybBgeru", QString::number(type)},
                                  {"clKYVGkybBgeri", QDate(2024, 3, 1)},
                                  {"clKYVGkybBgeyi", 123},
                                  {"clKYVGkybIerdri", "MERKEZ"},
                                  {"clKYVGkybIericNo", "123456"},
                                  {"clKYVGkybIerlIe", "ANKARA/ÇANKAYA"},
                                  {"clKYVGkybIerel", 3121234567},
                                  {"clKYVGkybIiSis", workers}}};
    // Type 1 is the investment and any other value is treated as the venture. The choice decides
    // both the employee table and the beginning of its column names.
    const bool investment = type == 1;
    // The two tables name most columns alike after this beginning: with "goaN" it gives
    // clKYBKkyStajgoaN for an investment and clKGBKkgStajgoaN for a venture. The last column does
    // not follow the pattern and is chosen separately in the loop.
    const QString p = investment ? "clKYBKkyStaj" : "clKGBKkgStaj";
    QList<Row>& employees = f.grids[investment ? "cxgrdtblvwKYBK" : "cxgrdtblvwKGBK"];
    // The number of rows is independent of the number of workers on the certificate. That is how a
    // mismatch is made: three workers with two rows is refused, three with three passes, and 0
    // rows would leave the table empty.
    for (int row = 0; row < rows; ++row)
        employees.append({{p + "Sod", "AYŞE YILMAZ"},
                          {p + "Kiik", "10000000146"},
                          {p + "goaN", "1234567"},
                          {p + "rucr", Decimal(30000)},
                          {p + "liersitri", Decimal(25500)},
                          {investment ? "clKygKesilenGV" : "clKGBKkgStajv", Decimal(100)}});
}

// The cells a workplace needs to pass. The form must have code 017 as well, or this row is refused
// before its cells are looked at.
Row LawWorkplace()
{
    return {{"clBKBIkaun50yePreBlaicri", QDate(2024, 1, 2)},
            {"clBKBIkaun50yePreBisri", QDate(2026, 1, 2)},
            {"clBKBIkaun50yeSso", "1234567"},
            {"clBKBIkaun50yeAds", "MERKEZ"}};
}

/// A workplace of a technology zone, as the declaration's notice of it lists one.
Row TechnologyZoneWorkplace()
{
    return {{"clG4KBgv46isri", "006101"},  {"clG4KBgv46isriniit", "01"},    {"clG4KBgv46isrikiit", "01"},
            {"clG4KBgv46isriko", "006"},   {"clG4KBgv46isritIerNo", "001"}, {"clG4KBgv46isrire", "MERKEZ"},
            {"clG4KBgv46isriojod", "P-1"}, {"clG4KBgv46isrilg", "201"}};
}

// The wage is a parameter because it is the value under test: 0 is refused, while 100 serves where
// the amounts merely have to be present.
Row FreeZoneAmounts(Decimal wage)
{
    return {{"clGVTTSBSeesolVehsNo", "10001-1"}, {"clGVTTSBisSasi", 1}, {"clGVTTSBuctTar", wage}};
}

// The amounts keep the order that the rules demand: a gross wage of 30.000 above the base of
// 25.500, and that above the tax of 509,30. The deduction is exactly the highest allowed,
// 2.550,32, so one kuruş more is refused.
Row Gvk33Wage()
{
    return {{"clIEHEGV33tiamaletnu", "A"},
            {"clIEHEGV33tiaml", "2025"},
            {"clIEHEGV33tiam", "01"},
            {"clIEHEGV33tiamKN", "10000000146"},
            {"clIEHEGV33tiamSod", "AYŞE YILMAZ"},
            {"clIEHEGV33tiamutre", Decimal(30000)},
            {"clIEHEGV33tiamMaah", Decimal(25500)},
            {"clIEHEGV33tiamsaanGV", 509.30_d},
            {"clIEHEGV33tiamdilelekAmi", 2550.32_d}};
}

/// The technology zone's one employee, by the citizen number.
void ZoneStaff(January2025& f, const char* citizen)
{
    // The employee comes from the common fixture and passes the zone's rules; the citizen number
    // alone is exchanged. The grid is replaced, so the number given here is the single one that
    // can match an insured employee.
    Row employee = TechnologyZoneEmployee();
    employee["clG4KBgv46Casack"] = citizen;
    f.grids["cxgrdtblvwG4KB"] = {employee};
}

using Case = RefusalCase<January2025>;

// Compares the whole sequence as one text, so a rule that is added, dropped or moved fails here.
// The order matters to users too: when a form breaks several rules, the earliest in this list
// supplies the message.
TEST(MuhSgk2Version12, ItsTwentyThreeRulesRunInTheirOrder)
{
    QStringList ids;
    for (const MuhSgkKural& rule : MuhSgkKurallari(TBeyannameTipi::btMuhSgk2, "12"))
        ids << rule.id;
    EXPECT_EQ(
        ids.join(' '),
        "duzenleyen matrah calisan-sayilari vergi-bildirimi-satirlari ek-toplamlari kultur-mukellef kultur-yatirim "
        "kultur-girisim sigortali-calisanlar gvk4691-isyerleri gvk4691-calisanlar faaliyet-konusu gvk33 "
        "arge-isyerleri arge-terkin serbest-bolge serbest-bolge-iade maden kanun6550-isyerleri "
        "kanun6550-calisanlar gvk-gecici72 gvk17 gemi-calisanlari");
}

// The rules of version 12 in the order in which they run, each with what it refuses and what it lets pass.
TEST(MuhSgk2Version12, EachRuleRefusesWhatItsTextSaysInItsOrder)
{
    // The starting form has two rows in its tax table, so a row added by AddTax or AddExempt is
    // the third; hence the "3" in the messages about such rows. An empty last text means that the
    // form must pass.
    const Case cases[] = {
        {"the month as it is", [](January2025&) {}, ""},
        // The issuer.
        {"an issuer without a surname", [](January2025& f) { f.fields["txtBynDuzSoyadi"] = " "; },
         "Düzenleyen Bilgileri içerisinde `Soyadı` bilgisi girilmelidir."},
        {"an issuer's tax number of nine characters",
         [](January2025& f) { f.fields["txtBynDuzVergiKNo"] = "123456789"; },
         "Vergi Kimlik Numarasi 10 karakter olmalıdır."},
        // The tax table.
        {"code 017 with tax withheld, on its own row",
         [](January2025& f) { AddTax(f, "017", Decimal(100), Decimal(1)); },
         "\"Matrah ve Vergi Bildirimi” tablosunda 147 ya da 017 kodu kullanıldığında Vergi Kesinti Tutarı 0 "
         "olmalıdır. Satır:3"},
        {"a row with tax but no code", [](January2025& f) { AddTax(f, "", Decimal(), Decimal(5)); },
         "Lütfen Matrah Bildirimleri Tablosunun 3. Satırındaki Tür Kodu Bilgisini giriniz"},
        {"code 016 without the mines' annex", [](January2025& f) { AddExempt(f, "016"); },
         "\"Matrah ve Vergi Bildirimi” tablosunda 016 Tür kodlu bir kayıt var ise Yeraltı Maden İşletmeleri Bildirim "
         "eki doldurulmalıdır."},
        {"code 519 without an exempt employee", [](January2025& f) { AddTax(f, "519", Decimal(10000)); },
         "Ödeme Tür Kodu olarak 016, 017, 019 veya 519 seçilmiş ise Aylık Gelir Vergisi Muaf İşçi Sayısı alanı dolu "
         "olmalıdır"},
        {"code 519 with its exempt employee counted in the second month's row alone",
         [](January2025& f) {
             // AddTax enters the code without an exempt employee, unlike AddExempt, which supplies
             // one. The month's own row thus stays without the count, and the appended row is the
             // single place where it stands.
             AddTax(f, "519", Decimal(10000));
             f.grids["cxgrdtblvwVergiBildirimi"].append({{kGvMuaf, 1}});
         },
         "Ödeme Tür Kodu olarak 016, 017, 019 veya 519 seçilmiş ise Aylık Gelir Vergisi Muaf İşçi Sayısı alanı dolu "
         "olmalıdır"},
        {"a quarter's code 519 with its exempt employee counted in the second month's row alone",
         [](January2025& f) {
             // Period type 1 with March as its last month turns the form into a quarter. The same
             // rows that were refused for a month now pass, because the later rows belong to
             // months of the declaration.
             f.data.DonemTipi = 1;
             f.data.BitAy = 3;
             AddTax(f, "519", Decimal(10000));
             f.grids["cxgrdtblvwVergiBildirimi"].append({{kGvMuaf, 1}});
         },
         ""},
        {"a stamp duty 0,0005 off the 302 row", [](January2025& f) { f.fields["txtTevDamgaVergisi"] = "30,3205"; }, ""},
        {"a stamp duty 0,002 off the 302 row", [](January2025& f) { f.fields["txtTevDamgaVergisi"] = "30,322"; },
         "\"Vergiye Tabi İşlemler\" kısmına yazılan 301,302 ve 303 kodlu satırlardaki vergi kesinti tutarı toplamı "
         "ile \"Mahsup Edilecek Vergiler\" kısmındaki Tevkifata İlişkin Damga Vergisi eşit olmalıdır. "},
        // The employee counts against the codes.
        {"a month without employees",
         [](January2025& f) {
             // Code 012 has a message of its own for a missing count of other workers. Changing
             // the row to 011 takes that rule out of play, so that the general demand for the
             // month's counts can be seen.
             f.grids[kMatrah][0]["clVTIOdemeTurKodu"] = "011";
             f.Workers().remove("clVBToplamCalisanSay");
         },
         "Lütfen Çalıştırılan İşçi Sayılarını Doldurunuz (Aylık)"},
        {"income tax withheld above its base", [](January2025& f) { f.Workers()["clVBGelirVKesToplam"] = 25500.01_d; },
         "Gelir Vergisi Kesintisi Toplamı, Gelir Vergisi Matrahı Toplamını geçemez."},
        {"code 519 with its exempt employee and no ship employees", [](January2025& f) { AddExempt(f, "519"); }, ""},
        {"an exempt employee under a wage code of no exemption", [](January2025& f) { f.Workers()[kGvMuaf] = 1; },
         "Gelir Vergi Muaf İşçi Sayısı girilmiş ise Ödeme Tür Kodu olarak 016,017,019 veya 519 seçilmiş olmalıdır."},
        // The employee rows of the month.
        {"a count of seven digits", [](January2025& f) { f.Workers()["clVBToplamCalisanSay"] = 1234567; },
         "Sigortalı Çalışan Bilgileri tablosu - Toplam Çalışan Sayısı en fazla 6 haneli olmalıdır."},
        // The exemption ceilings of version 21's table, by the declaration's month.
        {"ten employees' exemption of 35.000 in July 2025",
         [](January2025& f) { f.TenEmployeesIn(2025, 7, Decimal(35000)); }, ""},
        {"ten employees' exemption of 42.575,71 in July 2025",
         [](January2025& f) { f.TenEmployeesIn(2025, 7, 42575.71_d); },
         "Asgari Ücret İstisna GV Tutarı Toplamı, 4.257,57*Toplam Çalışan İşçi Sayısını geçemez."},
        {"ten employees' exemption of 42.113,31 in 2026", [](January2025& f) { f.TenEmployeesIn(2026, 3, 42113.31_d); },
         "Asgari Ücret İstisna GV Tutarı Toplamı, 4.211,33*Toplam Çalışan İşçi Sayısını geçemez."},
        // The annexes' totals.
        {"code 017 without its research-infrastructure employees", [](January2025& f) { AddExempt(f, "017"); },
         "Matrah ve Vergi Bildirimi tablosuna Tür Kodu 017 olan bir kayıt  girildiyse 6550 Sayılı Kanun Kapsamında "
         "Bildirim ekini de doldurmanız gerekmektedir."},
        // The culture annex.
        {"an investment of three employees, all listed", [](January2025& f) { Culture(f, 1, 3, 3); }, ""},
        {"an investment of three employees, two listed", [](January2025& f) { Culture(f, 1, 3, 2); },
         "Kültür Teşvikine Konu Belge Türü Kültür Yatırımı Belgesine ait Çalıştırılan İşçi Sayısı Toplamı kadar "
         "Kültür Yatırımı Belgesi Kapsamında Terkin Edilecek Gelir Vergisi Stopajı Indirimine Ilişkin Bilgiler "
         "tablosuna satır girilmelidir."},
        {"a venture of two employees, one listed", [](January2025& f) { Culture(f, 2, 2, 1); },
         "Kültür Teşvikine Konu Belge Türü Kültür Girişimi Belgesine ait Çalıştırılan İşçi Sayısı Toplamı kadar "
         "Kültür Girişimi Belgesi Kapsamında Terkin Edilecek Gelir Vergisi Stopajı Indirimine Ilişkin Bilgiler "
         "tablosuna satır girilmelidir."},
        {"a workplace without its province",
         [](January2025& f) {
             // One worker and one row agree, so the tables match and the province is the single
             // thing missing. The certificate's row is at index 0 whichever type was asked for.
             Culture(f, 1, 1, 1);
             f.grids["cxgrdtblvwKYVG"][0].remove("clKYVGkybIerlIe");
         },
         "Kültür Yatırımları ve Girişimlerine Ilişkin Bildirimin Mükellef Bilgileri tablosunda İş Yerinin Bulunduğu "
         "İl/İlçe alanı doldurulmalıdır."},
        {"a venture's certificate number of ten digits",
         [](January2025& f) {
             // Ten digits against the nine that a venture's certificate may have. The following
             // case enters the same number for an investment and passes, so the limit must stay
             // tied to the certificate's type.
             Culture(f, 2, 1, 1);
             f.grids["cxgrdtblvwKYVG"][0]["clKYVGkybBgeyi"] = 1234567890;
         },
         "Kültür Yatırımları ve Girişimlerine İlişkin Bildirim - Mükellef Bilgileri ekinde Belgenin Sayısı alanına 9 "
         "karakterden uzun veri girilemez."},
        {"an investment's certificate number of ten digits",
         [](January2025& f) {
             Culture(f, 1, 1, 1);
             f.grids["cxgrdtblvwKYVG"][0]["clKYVGkybBgeyi"] = 1234567890;
         },
         ""},
        {"an investment's employee without an insurance number",
         [](January2025& f) {
             // Two employees are needed here so that the second can be the faulty one. Index 1 is
             // row 2 in the message, and a check that stopped after the first employee would let
             // the form pass.
             Culture(f, 1, 2, 2);
             f.grids["cxgrdtblvwKYBK"][1].remove("clKYBKkyStajgoaN");
         },
         "Kültür Yatırımı Belgesi Kapsamında Terkin Edilecek Gelir Vergisi Stopajı Indirimine Ilişkin Bilgiler ekinde "
         "2. satırda Sigorta Numarası alanı doldurulmalıdır."},
        {"a venture's employee without an insurance number",
         [](January2025& f) {
             // The counterpart of the case before it: a venture's employee may lack the insurance
             // number, which an investment's may not. A check shared by both tables would fail
             // here.
             Culture(f, 2, 1, 1);
             f.grids["cxgrdtblvwKGBK"][0].remove("clKGBKkgStajgoaN");
         },
         ""},
        {"a venture's employee without a gross wage",
         [](January2025& f) {
             // An absent wage is refused with the message for a wage that is not above 0, so an
             // empty cell counts as 0 in this check.
             Culture(f, 2, 1, 1);
             f.grids["cxgrdtblvwKGBK"][0].remove("clKGBKkgStajrucr");
         },
         "Kültür Girişimi Belgesi Kapsamında Terkin Edilecek Gelir Vergisi Stopajı Indirimine Ilişkin Bilgiler "
         "tablosunda Brüt Ücret alanı 0(Sıfır)dan büyük olmalıdır."},
        // The insured employees.
        {"an insured employee without a citizen number",
         [](January2025& f) { f.grids["cxtblvwSgkBildirimleri"][0].remove("clSgkBilSGNo"); },
         "Sigortalı Çalışan Bilgileri tablosu - T.C. Kimlik No alanı 11 karakter uzunluğunda olmalıdır."},
        // A registry number too long for the file stops the writing.
        {"an insured employee's SSK number of 14 characters",
         [](January2025& f) { f.grids["cxtblvwSgkBildirimleri"][0]["clSgkBilSskSicil"] = "12345678901234"; },
         "Sigortalı Çalışan Bilgileri tablosu - SSK Sicil alanı 0 ile 13 karakter arasında olmalıdır."},
        {"an insured employee's days of premium that are no number",
         [](January2025& f) { f.grids["cxtblvwSgkBildirimleri"][0]["clSgkBilPrimOdGunu"] = "3a"; },
         "Sigortalı Çalışan Bilgileri tablosu - Prim Ödeme Günü alanı yalnızca sayısal bir değer alabilir."},
        {"an insured employee's days of premium above 31",
         [](January2025& f) { f.grids["cxtblvwSgkBildirimleri"][0]["clSgkBilPrimOdGunu"] = "032"; },
         "Sigortalı Çalışan Bilgileri tablosu - Prim Ödeme Günü alanı 0 ile 31 arasında olmalıdır."},
        {"an insured employee's service after the declaration's month",
         [](January2025& f) { f.grids["cxtblvwSgkBildirimleri"][0]["clSgkBilHizmetAy"] = "02"; },
         "Sigortalı Çalışan Bilgileri tablosunun 1. satırında Hizmet Dönem Ay/Yıl alanı Beyannamenin Dönem "
         "Ay/Yıl`ından büyük olamaz."},
        // A minimum-wage earner, whose exemptions take both taxes whole, in the month's own row and among the insured.
        {"a minimum-wage earner who withholds nothing",
         [](January2025& f) {
             // Inserting a map overwrites the cells named and keeps the others. 15 per cent of the
             // base of 22.104,68 is 3.315,70, which equals the exemption and leaves no income tax;
             // the stamp duty exemption of 197,38 is likewise matched by a duty of 0. The zeros
             // are entered as values, because a total that is withheld as nothing differs from a
             // total left out.
             f.grids["cxgrdtblvwVergiBildirimi"][0].insert({{"clVBToplamCalisanSay", 1},
                                                            {"clVBGvMatrahTop", 22104.68_d},
                                                            {"clVBAUIGvTutar", 3315.70_d},
                                                            {"clVBGelirVKesToplam", Decimal()},
                                                            {"clVBAUIDVTutariTop", 197.38_d},
                                                            {"clVBDVKesintisiTop", Decimal()}});
             // The insured employee's row has to tell the same story as the month's: a computed
             // tax of 3.315,70 that is wholly exempt, and nothing withheld for either tax.
             f.grids["cxtblvwSgkBildirimleri"][0].insert({{"clSgkBilHesapGV", 3315.70_d},
                                                          {"clSgkBilGvKesintisi", Decimal()},
                                                          {"clSgkBilDVKesintisi", Decimal()}});
         },
         ""},
        // The R&D staff of a technology zone or an R&D centre, known by their citizen numbers in those annexes, owe
        // no stamp duty; any other employee does.
        {"a technology zone's R&D employee who withholds no stamp duty",
         [](January2025& f) {
             // A zero that is entered, as opposed to a cell that is removed. It is accepted here
             // because the zone's employee bears the citizen number of the insured one; the later
             // case with 10000000214 is refused for the same zero.
             f.grids["cxtblvwSgkBildirimleri"][0]["clSgkBilDVKesintisi"] = Decimal();
             ZoneStaff(f, "10000000146");
         },
         ""},
        {"a month whose other workers are all the technology zone's R&D staff, who withhold no stamp duty",
         [](January2025& f) {
             // Both levels are set to 0, the month's total and the insured employee's own cell,
             // since each has its own check. The month counts one other worker and the zone lists
             // one, so nobody is left who would owe the duty.
             f.Workers()["clVBDVKesintisiTop"] = Decimal();
             f.grids["cxtblvwSgkBildirimleri"][0]["clSgkBilDVKesintisi"] = Decimal();
             ZoneStaff(f, "10000000146");
         },
         ""},
        {"a month of two other workers, one of them the technology zone's, who withhold no stamp duty",
         [](January2025& f) {
             // The second worker is not in the zone's list, so a total of 0 can no longer be
             // explained and the month's row is refused. The insured employee's cell stays as it
             // was, because the refusal is expected from the totals.
             f.Workers()["clVBToplamCalisanSay"] = 2;
             f.Workers()["clVBDVKesintisiTop"] = Decimal();
             ZoneStaff(f, "10000000146");
         },
         "İlgili dönem için Toplam Çalışan Sayısı girildiyse, Gelir Vergisi Matrahı Toplamı,Gelir Vergisi Kesintisi "
         "Toplamı, Asgari Ücret İstisna DV Tutarı Toplamı ve Damga Vergisi Kesintisi Toplamı da girilmelidir."},
        {"an R&D centre's employee who withholds no stamp duty",
         [](January2025& f) {
             // The same zero as for the technology zone, but the citizen number is now found among
             // the employees that Research enters. Either annex is enough to explain it.
             f.grids["cxtblvwSgkBildirimleri"][0]["clSgkBilDVKesintisi"] = Decimal();
             Research(f);
         },
         ""},
        {"an employee outside the technology zone's list who withholds no stamp duty",
         [](January2025& f) {
             // The zone does have an employee, but with another citizen number. The comparison is
             // thus by person: the mere presence of the annex excuses nobody.
             f.grids["cxtblvwSgkBildirimleri"][0]["clSgkBilDVKesintisi"] = Decimal();
             ZoneStaff(f, "10000000214");
         },
         "Sigortalı Çalışan Bilgileri tablosunda 1. satırda Damga Vergisi Kesintisi bilgisi girilmelidir."},
        {"a technology zone's R&D employee whose stamp duty is left empty",
         [](January2025& f) {
             // The person is excused from the duty but not from the entry. An empty cell is
             // refused although 0 would pass, so the rule must tell a missing value from a zero.
             f.grids["cxtblvwSgkBildirimleri"][0].remove("clSgkBilDVKesintisi");
             ZoneStaff(f, "10000000146");
         },
         "Sigortalı Çalışan Bilgileri tablosunda 1. satırda Damga Vergisi Kesintisi bilgisi girilmelidir."},
        // The technology zones.
        {"a technology zone's workplace without employees",
         [](January2025& f) { f.grids["cxgrdtblvwG4KB2"] = {TechnologyZoneWorkplace()}; },
         "G.V.K. 4691. Madde Kapsamına İlişkin Bildirim ekinde Bildirim Kapsamında Bulunan İşyerlerine İlişkin "
         "Bilgiler tablosu doldurulmuş ise Terkin Edilecek Tutara İlişkin Bilgiler tablosu da doldurulmalıdır."},
        {"a technology zone's employee who starts today",
         [](January2025& f) {
             // The row is changed before it goes into the grid, which leaves the fixture's
             // employee untouched for other cases. A start of today is refused, since the date
             // must lie before the day of the run.
             Row employee = TechnologyZoneEmployee();
             employee["clG4KBgv46CasaseslaTih"] = Today();
             f.grids["cxgrdtblvwG4KB"] = {employee};
         },
         "Terkin Edilecek Tutara İlişkin Bilgiler tablosundaki 1. satırda İşe Başlama Tarihi, bugünün tarihinden "
         "önce olmalıdır."},
        {"a technology zone's employee at forty minimum wages of 2025",
         [](January2025& f) { f.grids["cxgrdtblvwG4KB"] = {TechnologyZoneEmployee()}; }, ""},
        {"a technology zone's employee above forty minimum wages of 2025",
         [](January2025& f) {
             // Forty times the gross minimum wage of 26.005,50 is 1.040.220,00. The fixture's
             // employee sits exactly on that amount and passes in the case above; one kuruş more
             // is refused.
             Row employee = TechnologyZoneEmployee();
             employee["clG4KBgv46ArgeAzUcrMat"] = 1040220.01_d;
             f.grids["cxgrdtblvwG4KB"] = {employee};
         },
         "Terkin Edilecek Tutara İlişkin Bilgiler tablosunda 1. satırda AR-GE Tasarım ve Destek Faaliyeti Kapsamında "
         "Çalışmaya İlişkin Teşvik Kapsamındaki Ücret Matrahı Sütununa girilen tutar, brüt asgari ücretin kırk katı "
         "olan 1040220 TL den fazla olamaz."},
        {"code 017 without technology-zone employees",
         [](January2025& f) {
             // Zones fills both annexes that belong to code 017. With the technology-zone table
             // removed, the law 6550 employees remain and satisfy their own rule, so the message
             // can concern the missing table alone.
             Zones(f);
             f.grids.remove("cxgrdtblvwG4KB");
         },
         "G.V.K. 4691-Bildirim Kapsamında Bulunan İşyerlerinin Çalışanlarına İlişkin Bilgiler Eki Doldurulmalıdır"},
        // Article 33.
        {"a foreign share of 84,99 per cent",
         [](January2025& f) {
             // The wage row goes with a revenue row, as in the two cases that follow, where a
             // share of 90 raises no objection. The share of 84,99 is the nearest two-decimal
             // value under the required 85.
             f.grids["cxgrdtblvwIEHE"] = {Gvk33Wage()};
             f.grids["cxgrdtblvwIKBH"] = {
                 {{"clIGvk33FaalKonu", "A"}, {"clIKBHGV33plIs", 1}, {"clIKBHGV33Halaay", 84.99_d}}};
         },
         "193 Sayılı GVK`nın 33. maddesine göre bu indirimden yararlanabilmeniz için bu faaliyetlerden elde "
         "ettiğiniz gelirin %85`nin yurtdışından elde edilmiş olması gerekmektedir."},
        {"an article 33 revenue beside the refund sheet's field of activity and no refund rows",
         [](January2025& f) {
             f.grids["cxgrdtblvwIEHE"] = {Gvk33Wage()};
             f.grids["cxgrdtblvwIKBH"] = {
                 {{"clIGvk33FaalKonu", "A"}, {"clIKBHGV33plIs", 1}, {"clIKBHGV33Halaay", Decimal(90)}}};
             // This field belongs to the refund sheet and has no rows to go with it here. The next
             // case has the same wage and revenue without the field and passes, which shows that
             // the field itself causes the refusal.
             f.fields["txtFaaliyetKonusu"] = "DESTEK";
         },
         "Gelir Vergisi Tevkifat Tutarları ile Iade Edilecek Tutarlara İlişkin Bildirim ekindeki tablolar boş olduğu "
         "için Faaliyet Konusu Alanı doldurulmamalıdır."},
        {"an article 33 revenue without free-zone rows",
         [](January2025& f) {
             f.grids["cxgrdtblvwIEHE"] = {Gvk33Wage()};
             f.grids["cxgrdtblvwIKBH"] = {
                 {{"clIGvk33FaalKonu", "A"}, {"clIKBHGV33plIs", 1}, {"clIKBHGV33Halaay", Decimal(90)}}};
         },
         ""},
        {"an article 33 deduction above 2550,32",
         [](January2025& f) {
             // One kuruş above the 2.550,32 of the builder. No revenue row is needed to reach this
             // message, so the ceiling is tested on the wage row by itself.
             Row wage = Gvk33Wage();
             wage["clIEHEGV33tiamdilelekAmi"] = 2550.33_d;
             f.grids["cxgrdtblvwIEHE"] = {wage};
         },
         "Yurt Dışına Hizmet Veren İşletmelerde İndirim Uygulamasına İlişkin Bildirim(G.V.K. Madde 33) ekinde, bir "
         "sigortalı için bu kapsamda İndirilebilecek Azami Tutar 2550.32 den fazla olamaz."},
        {"an article 33 gross wage below its base",
         [](January2025& f) {
             // The gross wage falls one kuruş under the base of 25.500. The base is left alone, so
             // its relation to the tax stays in order and the other comparison has nothing to
             // report.
             Row wage = Gvk33Wage();
             wage["clIEHEGV33tiamutre"] = 25499.99_d;
             f.grids["cxgrdtblvwIEHE"] = {wage};
         },
         "Yurt Dışına Hizmet Veren İşletmelerde İndirim Uygulamasına İlişkin Bildirim(G.V.K. Madde 33) ekinde, "
         "İstihdam Edilen Hizmet Erbabının Ücreti ve İndirim Tutarının Hesabına İlişkin Bildirim tablosundaki Brüt "
         "Ücret Tutarı, Gelir Vergisi Matrahından büyük olmalıdır."},
        {"an article 33 tax above its base",
         [](January2025& f) {
             // The opposite end of the same chain: the tax rises one kuruş above the base of
             // 25.500, while the gross wage of 30.000 still exceeds the base.
             Row wage = Gvk33Wage();
             wage["clIEHEGV33tiamsaanGV"] = 25500.01_d;
             f.grids["cxgrdtblvwIEHE"] = {wage};
         },
         "Yurt Dışına Hizmet Veren İşletmelerde İndirim Uygulamasına İlişkin Bildirim(G.V.K. Madde 33) ekinde, "
         "İstihdam Edilen Hizmet Erbabının Ücreti ve İndirim Tutarının Hesabına İlişkin Bildirim tablosundaki Gelir "
         "Vergisi Matrahı, Kesilen Gelir Vergisinden büyük olmalıdır."},
        // The R&D annex.
        {"a whole R&D workplace and employee", Research, ""},
        {"an R&D workplace under code 014 alone",
         [](January2025& f) {
             // Filling the annex first and then turning the code to 014 leaves neither 011 nor 012
             // in the tax table. The annex is complete, so the refusal rests on the codes alone.
             Research(f);
             f.grids[kMatrah][0]["clVTIOdemeTurKodu"] = "014";
         },
         "Matrah ve Vergi Bildirimi tablosunda 011 veya 012 odeme tür kodu için bilgi girilmemiş ise Ar-Ge Kapsamında "
         "Gelir Vergisi Stopajı Teşvikine Ilişkin Bildirim eki doldurulmamalıdır."},
        {"an R&D workplace of no employees and none to cancel",
         [](January2025& f) {
             // The number of employees is removed along with their table. Both then say that there
             // are none, and what is refused is a workplace that has nothing to cancel, not a
             // disagreement between the tables.
             Research(f);
             f.grids["cxgrdtblvwGVSK"][0].remove("clGVSKGVtojPsolSis");
             f.grids.remove("cxgrdtblvwGVSE");
         },
         "Ar-Ge Kapsamında Gelir Vergisi Stopajı Teşvikine İlişkin Bildirim ekinde Bildirim Kapsamında Bulunan "
         "İşyerlerine İlişkin Bilgiler tablosuna bilgi girilmiş ise, Terkin Edilecek Tutara İlişkin Bilgiler tablosu "
         "da doldurulmalıdır."},
        {"an R&D workplace without its registry number",
         [](January2025& f) {
             Research(f);
             f.grids["cxgrdtblvwGVSK"][0].remove("clGVSKGVtojSil");
         },
         "Bildirim Kapsamında Bulunan İşyerlerine İlişkin Bilgiler tablosunda 1. satırda SSK İşyeri Sicil Numarası "
         "bilgisi girilmelidir."},
        {"an R&D workplace without its address",
         [](January2025& f) {
             Research(f);
             f.grids["cxgrdtblvwGVSK"][0].remove("clGVSKGVtojAes");
         },
         "Bildirim Kapsamında Bulunan İşyerlerine İlişkin Bilgiler tablosunda 1. satırda İşyerinin Adresi bilgisi "
         "girilmelidir."},
        {"an R&D employee's offset above the ceiling of 2025",
         [](January2025& f) {
             // The same value that version 11 accepts. The ceiling of 3.315,70 appears in the
             // message as 3315,7, without its trailing zero, so the text must be compared as the
             // rule formats it.
             Research(f);
             f.grids["cxgrdtblvwGVSE"][0]["clGVSEGVMahEdVerTut"] = 3315.71_d;
         },
         "Terkin Edilecek Tutara İlişkin Bilgiler tablosunda 1. satırda Mahsup Edilebilecek Asgari Ücrete İsabet Eden "
         "Vergi Tutarı sütununa girilen tutar , 3315,7 TL den fazla olamaz."},
        // The free zones.
        {"a free zone's wage of 0", [](January2025& f) { f.grids["cxgrdtblvwGVTT2"] = {FreeZoneAmounts(Decimal())}; },
         "Istisna Edilecek Tutara Ilişkin Bilgiler tablosunda ücret tutarı alanı 0 (Sıfır)dan büyük olmalıdır."},
        {"a free zone's workplace without amounts",
         [](January2025& f) {
             // The field of activity is entered so that the missing amounts are the one gap. The
             // next case reverses the two: amounts are present and the field is missing, which
             // gives the other message.
             f.grids["cxgrdtblvwGVTT"] = {{{"clGVTTSBSeesol", "10001"}}};
             f.fields["txtFaaliyetKonusuGVTevTutar"] = "YAZILIM";
         },
         "Gelir Vergisi Tevkifat Tutarlarına İlişkin Bildirim - Bildirim Kapsamında Bulunan İşyerlerine İlişkin "
         "Bilgiler\" ekine veri girildiğinde, \"Gelir Vergisi Tevkifat Tutarlarına İlişkin Bildirim - İstisna "
         "Edilecek Tutara İlişkin Bilgiler\" eki de doldurulmalıdır."},
        {"a free zone's workplace without its field of activity",
         [](January2025& f) {
             f.grids["cxgrdtblvwGVTT"] = {{{"clGVTTSBSeesol", "10001"}}};
             f.grids["cxgrdtblvwGVTT2"] = {FreeZoneAmounts(Decimal(100))};
         },
         "Gelir Vergisi Tevkifat Tutarlarına İlişkin Bildirim ekinde Faaliyet Konusu girilmelidir."},
        {"a refund sheet's workplace without amounts",
         [](January2025& f) {
             // The refund sheet has its own pair of tables and its own field, separate from those
             // of the free zones above. The field is filled here for the same reason as there, to
             // leave the amounts as the only gap.
             f.grids["cxgrdtblvwGVTT3"] = {{{"clGVTTGVSeesol", "10001"}}};
             f.fields["txtFaaliyetKonusu"] = "YAZILIM";
         },
         "\"Gelir Vergisi Tevkifat Tutarları ile İade Edilecek Tutarlara İlişkin Bildirim - Bildirim Kapsamında "
         "Bulunan İşyerlerine İlişkin Bilgiler\" gridine bir satır yazıldığında, \"Gelir Vergisi Tevkifat Tutarları "
         "ile İade Edilecek Tutarlara İlişkin Bildirim - İstisna Edilecek Tutara İlişkin Bilgiler\" eki de "
         "doldurulmalıdır."},
        // The mines.
        {"a whole mine",
         [](January2025& f) {
             AddExempt(f, "016");
             f.grids["cxgrdtblvwYMIB"] = {Mine()};
         },
         ""},
        {"a mine without a licence registry",
         [](January2025& f) {
             // The licence registry number is optional, so this mine passes. The two cases after
             // it remove the start and the end of the licence in the same way and are refused,
             // which marks the dates as required.
             AddExempt(f, "016");
             f.grids["cxgrdtblvwYMIB"] = {Mine()};
             f.grids["cxgrdtblvwYMIB"][0].remove("clYMIBymaRuhSicNo");
         },
         ""},
        {"a mine without the start of its licence",
         [](January2025& f) {
             AddExempt(f, "016");
             f.grids["cxgrdtblvwYMIB"] = {Mine()};
             f.grids["cxgrdtblvwYMIB"][0].remove("clYMIBymasng");
         },
         "Yeraltı Maden İşletmeleri Bildirimi tablosunda 1. satırda Ruhsat Başlama Tarihi bilgisi girilmelidir."},
        {"a mine without the end of its licence",
         [](January2025& f) {
             AddExempt(f, "016");
             f.grids["cxgrdtblvwYMIB"] = {Mine()};
             f.grids["cxgrdtblvwYMIB"][0].remove("clYMIBymit");
         },
         "Yeraltı Maden İşletmeleri Bildirimi tablosunda 1. satırda Ruhsat Bitiş Tarihi bilgisi girilmelidir."},
        {"a mine of more employees than are exempt",
         [](January2025& f) {
             // AddExempt leaves fewer than two exempt employees in the month, so a mine with 2
             // workers exceeds them. The whole mine above, with 1, shows that an equal number is
             // allowed.
             AddExempt(f, "016");
             f.grids["cxgrdtblvwYMIB"] = {Mine()};
             f.grids["cxgrdtblvwYMIB"][0]["clYMIBymscayi"] = 2;
         },
         "Yeraltı Maden İşletmeleri Bildirimi tablosunda Çalışan İşçi Sayısı, Aylık Çalıştırılan Gelir Vergisi Muaf "
         "İşçi Sayısı toplamından büyük olamaz."},
        // Law 6550.
        {"a law 6550 workplace without code 017", [](January2025& f) { f.grids["cxgrdtblvwBKBI"] = {LawWorkplace()}; },
         "6550 Sayılı Kanun Kap. Bildirim ekini doldurabilmeniz için Matrah ve Vergi Bildirimi tablosunda 017 tür "
         "kodu olan kayıt girilmelidir."},
        {"a whole law 6550 workplace",
         [](January2025& f) {
             // Zones has to come along because the workplace needs code 017 in the tax table and
             // employees in the annex. With these in place the builder's row passes as it stands.
             Zones(f);
             f.grids["cxgrdtblvwBKBI"] = {LawWorkplace()};
         },
         ""},
        {"a law 6550 workplace without its project's start",
         [](January2025& f) {
             // Zones keeps the code and the employees in order, so the first thing to refuse is
             // the missing date. The case after it does the same with the address, and each
             // message names its own cell.
             Zones(f);
             f.grids["cxgrdtblvwBKBI"] = {LawWorkplace()};
             f.grids["cxgrdtblvwBKBI"][0].remove("clBKBIkaun50yePreBlaicri");
         },
         "6550 Sayılı Kanun Kap. Bildirim ekinde Bildirim Kapsamındaki İşyerlerine İlişkin Bilgiler tablosunda 1. "
         "satırda Projenin Başlangıç Tarihi bilgisi girilmelidir."},
        {"a law 6550 workplace without its address",
         [](January2025& f) {
             Zones(f);
             f.grids["cxgrdtblvwBKBI"] = {LawWorkplace()};
             f.grids["cxgrdtblvwBKBI"][0].remove("clBKBIkaun50yeAds");
         },
         "6550 Sayılı Kanun Kap. Bildirim ekinde Bildirim Kapsamındaki İşyerlerine İlişkin Bilgiler tablosunda 1. "
         "satırda İşyeri Adresi bilgisi girilmelidir."},
        {"a law 6550 employee's exempt wage above forty minimum wages of 2025",
         [](January2025& f) {
             // One kuruş over 1.040.220, the same forty minimum wages of 2025 that limit the
             // technology zone's employee. The expected text names another table and column, so
             // each annex makes the comparison for itself.
             Zones(f);
             f.grids["cxgrdtblvwBKBI2"][0]["clBKBIkaun50linIKUM"] = 1040220.01_d;
         },
         "Bildirim Kapsamında Bulunan İşyerlerinin Çalışanlarına ve Vergilendirmeye İlişkin Bilgiler tablosunda 1. "
         "satırda İstisna Kapsamındaki Ücret Matrahı Sütununa girilen tutar, brüt asgari ücretin kırk katı olan "
         "1040220 TL den fazla olamaz."},
        {"a law 6550 employee's exempt wage at forty minimum wages of 2026",
         [](January2025& f) {
             Zones(f);
             // Both years move together, so the declaration stays a single month. The ceiling
             // follows the declaration's year: 40 times 33.030 is 1.321.200 for 2026, an amount
             // that would be refused in 2025.
             f.data.BasYil = f.data.BitYil = 2026;
             f.grids["cxgrdtblvwBKBI2"][0]["clBKBIkaun50linIKUM"] = Decimal(1321200);
         },
         ""},
        {"a law 6550 employee's exempt wage above forty minimum wages of 2026",
         [](January2025& f) {
             Zones(f);
             // Without the change of year this amount would be refused too, but with the figure
             // for 2025. The 1321200 in the message therefore proves that the table of 2026 was
             // used.
             f.data.BasYil = f.data.BitYil = 2026;
             f.grids["cxgrdtblvwBKBI2"][0]["clBKBIkaun50linIKUM"] = 1321200.01_d;
         },
         "Bildirim Kapsamında Bulunan İşyerlerinin Çalışanlarına ve Vergilendirmeye İlişkin Bilgiler tablosunda 1. "
         "satırda İstisna Kapsamındaki Ücret Matrahı Sütununa girilen tutar, brüt asgari ücretin kırk katı olan "
         "1321200 TL den fazla olamaz."},
        // Article 17 and the ships.
        {"shares given on 1 August 2024",
         [](January2025& f) {
             // The other values are in order, so the date, one day before 2 August 2024, is what
             // remains to refuse. No amount is at its limit here, which keeps the comparisons of
             // amounts silent.
             f.grids["cxgrdtblvwGvkMad17Kap"] = {{{"clGvkMad17Kap_1", "AYŞE YILMAZ"},
                                                  {"clGvkMad17Kap_2", "10000000146"},
                                                  {"clGvkMad17Kap_3", QDate(2024, 8, 1)},
                                                  {"clGvkMad17Kap_4", Decimal(400000)},
                                                  {"clGvkMad17Kap_7", Decimal(40000)},
                                                  {"clGvkMad17Kap_8", Decimal(6000)}}};
         },
         "GVK Madde 17 Pay Senedi Verilen Hizmet Erbabına Sağlanan Menfaate İlişkin Bilgiler Tablosunun 1.satırdaki "
         "Pay Senetlerinin Veriliş Tarihi 02.08.2024 tarihinden önce olamaz."},
        {"a ship employee without code 519", [](January2025& f) { f.grids["cxgrdtblvw4990Gemi"] = {GemiCalisani()}; },
         "4490 sayılı Kanun Kapsamında Gemi Çalışanları Bildirimi tablosunu doldurabilmek için Matrah ve Vergi "
         "Bildirimi tablosunda 519 tür kodlu kayıt girilmelidir."},
    };
    for (const Case& c : cases) {
        // Each case gets its own form, since many of them append rows or change the period, and
        // such changes would add up otherwise. A failure prints the case's description and the
        // loop goes on.
        January2025 form("12");
        c.change(form);
        EXPECT_EQ(FirstRefusal(form), QString::fromUtf8(c.refusal)) << c.what;
    }
}

// Every annex of version 12 filled: the file holds them in the order of their pages, each item's elements in the order
// the authority reads them.
TEST(MuhSgk2Version12, TheAnnexesStandInTheOrderOfTheirPagesAndTheShipsLast)
{
    January2025 f("12");
    // The exempt codes each need their annex: 016 goes with the mine, 017 comes with Zones, and
    // 519 is added further down for the ship employee.
    AddExempt(f, "016");
    f.grids["cxgrdtblvwYMIB"] = {Mine()};
    Zones(f);
    f.grids["cxgrdtblvwBKBI"] = {LawWorkplace()};
    Research(f);
    // An investment with one worker and one row. The venture's table stays empty, which is why the
    // culture annex below has kulturYatirimlari and mukellefBilgileri and no third part.
    Culture(f, 1, 1, 1);
    f.grids["cxgrdtblvwIEHE"] = {Gvk33Wage()};
    f.grids["cxgrdtblvwIKBH"] = {{{"clIGvk33FaalKonu", "A"}, {"clIKBHGV33plIs", 1}, {"clIKBHGV33Halaay", Decimal(90)}}};
    f.grids["cxgrdtblvwGVTT"] = {{{"clGVTTSBSeesol", "10001"}}};
    // Two equal rows are needed to tell an element written once for the annex from one repeated
    // for each row. With a single row both would look the same.
    f.grids["cxgrdtblvwGVTT2"] = {FreeZoneAmounts(Decimal(100)), FreeZoneAmounts(Decimal(100))};
    f.fields["txtFaaliyetKonusuGVTevTutar"] = "YAZILIM";
    f.grids["cxgrdtblvwGVTT3"] = {{{"clGVTTGVSeesol", "10001"}}};
    f.grids["cxgrdtblvwGVTT4"] = {{{"clGVTTGVveildieDem", "202501"}}};
    f.fields["txtFaaliyetKonusu"] = "DESTEK";
    f.grids["cxgrdtblvwG4KB2"] = {TechnologyZoneWorkplace()};
    f.grids["cxgrdtblvwGG7M"] = {{{"clGG7MgvGeciKiik", "10000000146"}, {"clGG7MgvGeciTeifOr", 5}}};
    f.grids["cxgrdtblvwGvkMad17Kap"] = {{{"clGvkMad17Kap_1", "AYŞE YILMAZ"},
                                         {"clGvkMad17Kap_2", "10000000146"},
                                         {"clGvkMad17Kap_3", QDate(2024, 8, 15)},
                                         {"clGvkMad17Kap_4", Decimal(400000)},
                                         {"clGvkMad17Kap_7", Decimal(40000)},
                                         {"clGvkMad17Kap_8", Decimal(6000)}}};
    AddTax(f, "519", Decimal(1000));
    f.grids["cxgrdtblvw4990Gemi"] = {GemiCalisani()};
    // Set after the helpers have run, so that these values stand at the end: the month has three
    // exempt employees among three workers while codes 016, 017 and 519 are present together.
    f.Workers()[kGvMuaf] = 3;
    f.Workers()["clVBToplamCalisanSay"] = 3;
    TMuhSgkBeyannamesiXmlHazirla writer(f, DeclarationVersion::Find(TBeyannameTipi::btMuhSgk2, "12")->Descriptor());
    const std::optional<QByteArray> file = writer.Build();
    // Build returns nothing when the writer fails, and the collected errors are then printed. The
    // test has to stop here, because the next line reads the file's content.
    ASSERT_TRUE(file) << f.errors.join('\n').toStdString();
    const QString text = QStringDecoder("ISO-8859-9").decode(*file);

    // The opening tag is searched together with its kodVer attribute, so this line also checks
    // that the file declares itself as version 12. The annexes come right before beyanimVarYok,
    // after the premium notices.
    EXPECT_EQ(ChildrenOf(text, "beyanname kodVer=\"MuhSgk2_12\"", "ozel"),
              "subeNo matrahBildirimleri toplamGayrisafiTutar toplamKesintiTutari terkinTutari5225 terkinTutari5746 "
              "terkinTutari4691 terkinSonrasiTutar mahsuplar damgaVergileri calisanIsciler matrah tahakkukEden mahsup "
              "tecilEdilecekTutar odenecek iadeEdilecek odenecekDamgaVergisi sgkBildirgeleri ekler beyanimVarYok");
    // The mine was the first annex filled, yet the R&D annex leads in the file, and the ship
    // employees close the list. The order is the writer's own and does not depend on the order of
    // filling.
    EXPECT_EQ(ChildrenOf(text, "ozel", "ekler"),
              "argeGelirVergisiStopajiTesvik yeraltiVeYerustuMadenIsletmeleriBildirimi gvkGecici72KapsamindakiBildirim "
              "gvk4691KapsamindakiBildirim yurtDisiIsletmeIndirimBildirimi gvk6550KapsamindakiBildirim "
              "kulturYatirimlariVeGirisimleri tevkifatTutarlariBildirimi tevkifatTutarlariBildirimiIade "
              "gvk17KapsamindakiUcretBildirimi k4490GemiCalisanBildirimi");
    EXPECT_EQ(ChildrenOf(text, "yeraltiYerustuIsletmeBilgileri", "yeraltiYerustuIsletmeBilgisi"),
              "calismaYeri ilIlce madenCinsi calisanIsciSayisi sskNo ruhsatSicilBilgisi ruhsatBaslamaTarihi "
              "ruhsatBitisTarihi adres");
    EXPECT_EQ(ChildrenOf(text, "isyeriBilgileri4691", "isyeriBilgisi"),
              "isyeriIlIlce vdKodu toplamIsci isyeriYeniSubeKod isyeriEskiSubeKod isyeriSiraNo isyeriIlKod "
              "isyeriAraciSiraNo isyeriProjeKodu isyeriAdres isYeriBolge");
    EXPECT_EQ(ChildrenOf(text, "ekler", "kulturYatirimlariVeGirisimleri"), "kulturYatirimlari mukellefBilgileri");
    // Two rows of free-zone amounts name their field of activity once, after them.
    EXPECT_EQ(ChildrenOf(text, "ekler", "tevkifatTutarlariBildirimi"),
              "tevIsyerleri tevTutarlar tevkifatFaaliyetKonusu");
    // The closing bracket in the searched text matters: it keeps the surrounding tevTutarlar
    // element from being counted, so 2 is the number of rows.
    EXPECT_EQ(text.count("<tevTutar>"), 2);
    // Here the field of activity stands between the workplaces and the amounts, whereas the
    // free-zone annex has it at the end. The two annexes look alike but cannot share one order of
    // elements.
    EXPECT_EQ(ChildrenOf(text, "ekler", "tevkifatTutarlariBildirimiIade"),
              "tevIsyerleriIade tevkifatFaaliyetKonusuIade tevTutarlarIade");
    // The name carries the declaration's code with its version and ends with the first and last
    // day of the period, written as day, month and year: 1 to 31 January 2025.
    EXPECT_EQ(writer.FileName(), "006101_1234567890_MuhSgk2_12_01012025-31012025");
}

// The file's name takes the taxpayer's citizen number, else the tax number, and reading them adds neither to the file.
TEST(MuhSgk2Version12, TheFileIsNamedByTheTaxpayersNumberThatItHolds)
{
    // The three rows cover a tax number alone, a citizen number alone, and both. In the third the
    // name takes the citizen number while the file keeps both, so the choice for the name must not
    // decide what is written.
    const struct {
        const char* tckn;
        const char* vkn;
        const char* name;
        const char* taxpayer;
    } cases[] = {
        {"", "1234567890", "006101_1234567890_MuhSgk2_12_01012025-31012025", "vergiNo soyadi"},
        {"10000000146", "", "006101_10000000146_MuhSgk2_12_01012025-31012025", "soyadi tcKimlikNo"},
        {"10000000146", "1234567890", "006101_10000000146_MuhSgk2_12_01012025-31012025", "vergiNo soyadi tcKimlikNo"},
    };
    for (const auto& c : cases) {
        January2025 f("12");
        // Both fields are set in each round, with an empty text where there is no number.
        // Otherwise a number that the fixture has already entered could stay and be picked up for
        // the name.
        f.fields["txtTcKimlikNo"] = c.tckn;
        f.fields["txtVergiKimlikNo"] = c.vkn;
        TMuhSgkBeyannamesiXmlHazirla writer(f, DeclarationVersion::Find(TBeyannameTipi::btMuhSgk2, "12")->Descriptor());
        const std::optional<QByteArray> file = writer.Build();
        ASSERT_TRUE(file) << f.errors.join('\n').toStdString();
        EXPECT_EQ(writer.FileName(), c.name);
        // A missing number must leave no element behind, not even an empty one: with a tax number
        // alone the taxpayer has vergiNo and soyadi and no tcKimlikNo. The check comes after
        // FileName has been called for, and the bytes read here are those built before it.
        EXPECT_EQ(ChildrenOf(QStringDecoder("ISO-8859-9").decode(*file), "genel", "mukellef"), c.taxpayer) << c.name;
    }
}

} // namespace
} // namespace tavelmor
