/*
 * Checks which forms version 11 of btMuhSgk2 refuses, with which message, and how its annexes
 * stand in the written file. The refusal tests start from a January2025 form that passes, change a
 * few cells and compare FirstRefusal with the exact text, an empty text meaning that the form is
 * accepted. Since one message comes back at a time, the order of the rules is part of what is
 * tested. The last test skips the refusals and hands a sparsely filled form straight to the XML
 * writer.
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

// These names are the keys of the form's grids. Indexing with an unknown key creates an empty grid
// instead of failing, so a mistyped name would show up as a puzzling refusal or as a case that
// passes for nothing.
constexpr char kMatrah[] = "cxgrdtblvwVergiyeTabiIslemler";
constexpr char kCalisan[] = "cxgrdtblvwVergiBildirimi";
constexpr char kArge[] = "cxgrdtblvwGVSE";
constexpr char kTeknoloji[] = "cxgrdtblvwG4KB";
constexpr char kAltyapi[] = "cxgrdtblvwBKBI2";
constexpr char kGvk17[] = "cxgrdtblvwGvkMad17Kap";

/// An employee given shares on 2 August 2024, with an exemption of a tenth of the year's wage.
Row Shares()
{
    // Each value leaves room for the rules tested below: 2 August 2024 is the first day accepted,
    // 40.000 is within the wage of 400.000, and the tax of 6.000 is 15 per cent of the exempt
    // 40.000. Changing an amount here means changing the values that are meant to lie one kuruş
    // above it.
    return {{"clGvkMad17Kap_1", "AYŞE YILMAZ"},     {"clGvkMad17Kap_2", "10000000146"},
            {"clGvkMad17Kap_3", QDate(2024, 8, 2)}, {"clGvkMad17Kap_4", Decimal(400000)},
            {"clGvkMad17Kap_7", Decimal(40000)},    {"clGvkMad17Kap_8", Decimal(6000)}};
}

using Case = RefusalCase<January2025>;

TEST(MuhSgk2Version11, ItsRulesAreVersion12sWithoutTheShips)
{
    // Collects the ids in the order in which the rules are listed, so that the comparison below
    // covers their order as well as their presence.
    const auto ids = [](const char* surum) {
        QStringList ids;
        for (const MuhSgkKural& rule : MuhSgkKurallari(TBeyannameTipi::btMuhSgk2, surum))
            ids << rule.id;
        return ids;
    };
    EXPECT_EQ(ids("11").size(), 22);
    // Appending the ship rule to the 22 of version 11 must give the list of version 12 exactly.
    // That also fixes the ship rule as the last of the 23; a rule inserted in one version alone
    // breaks this line.
    EXPECT_EQ(ids("11") << "gemi-calisanlari", ids("12"));
}

// What version 11 refuses where it differs from version 7: the other workers of code 012, the exemption of the month,
// the employees of the R&D, technology-zone and research-infrastructure annexes by their new columns, and the shares
// given to employees.
TEST(MuhSgk2Version11, EachChangedRuleRefusesWhatItsTextSays)
{
    // The opening shared by the messages for an empty cell of the R&D employees and by most of
    // those for the technology zone's, whose table bears the same title in the messages.
    const char* rd = "Terkin Edilecek Tutara İlişkin Bilgiler tablosunda 1. satırda ";
    const char* law = "Bildirim Kapsamında Bulunan İşyerlerinin Çalışanlarına ve Vergilendirmeye İlişkin Bilgiler "
                      "tablosunda 1. satırda ";
    // Stops right after the row number because the messages go on differently: ". satırdaki",
    // ".satırdaki" or ".satırında". The blank belongs to the expected text, so each message below
    // brings its own.
    const QString shares = "GVK Madde 17 Pay Senedi Verilen Hizmet Erbabına Sağlanan Menfaate İlişkin Bilgiler "
                           "Tablosunun 1";
    // Each case names its situation, changes a fresh form and gives the first refusal expected.
    // The first case changes nothing and proves that the starting form passes, without which the
    // refusals of the others would say little.
    const Case cases[] = {
        {"the month as it is", [](January2025&) {}, ""},
        // Code 012 and the month's other workers, in the grid's second row alone.
        {"code 012 without the other workers' count",
         [](January2025& f) { f.Workers().remove("clVBToplamCalisanSay"); },
         "Ödeme tür kodu olarak 012 seçilmiş ise Aylık Diğer Ücretli alanı dolu olmalıdır."},
        {"code 012 in a grid of one row", [](January2025& f) { f.grids[kCalisan].removeLast(); },
         "Ödeme tür kodu olarak 012 seçilmiş ise Aylık Diğer Ücretli alanı dolu olmalıdır."},
        {"code 012 with other workers counted in a fourth row only",
         [](January2025& f) {
             // The count has to leave the month's own row first; otherwise code 012 would be
             // satisfied there and the later row would not matter.
             f.Workers().remove("clVBToplamCalisanSay");
             // The grid starts with two rows, so this empty one is the third and the count lands
             // in the fourth. A rule that added up the whole grid would find 1 worker and let the
             // form pass.
             f.grids[kCalisan].append(Row());
             f.grids[kCalisan].append({{"clVBToplamCalisanSay", 1}});
         },
         "Ödeme tür kodu olarak 012 seçilmiş ise Aylık Diğer Ücretli alanı dolu olmalıdır."},
        // The exemption from income tax of the month: version 11's own table of 2025.
        {"ten employees' exemption of 33.157,00 in June 2025",
         [](January2025& f) { f.TenEmployeesIn(2025, 6, Decimal(33157)); }, ""},
        {"ten employees' exemption of 33.157,01 in June 2025",
         [](January2025& f) { f.TenEmployeesIn(2025, 6, 33157.01_d); },
         "Asgari Ücret İstisna GV Tutarı Toplamı, 3.315,70*Toplam Çalışan İşçi Sayısını geçemez."},
        {"ten employees' exemption of 42.575,70 in July 2025",
         [](January2025& f) { f.TenEmployeesIn(2025, 7, 42575.70_d); }, ""},
        {"ten employees' exemption of 42.575,71 in July 2025",
         [](January2025& f) { f.TenEmployeesIn(2025, 7, 42575.71_d); },
         "Asgari Ücret İstisna GV Tutarı Toplamı, 4.257,57*Toplam Çalışan İşçi Sayısını geçemez."},
        {"ten employees' exemption of 44.209,30 in December 2025",
         [](January2025& f) { f.TenEmployeesIn(2025, 12, 44209.30_d); }, ""},
        {"ten employees' exemption of 44.209,31 in December 2025",
         [](January2025& f) { f.TenEmployeesIn(2025, 12, 44209.31_d); },
         "Asgari Ücret İstisna GV Tutarı Toplamı, 4.420,93*Toplam Çalışan İşçi Sayısını geçemez."},
        // The R&D annex's employees.
        {"a whole R&D employee", Research, ""},
        {"no R&D employees under code 014 alone",
         [](January2025& f) { f.grids[kMatrah][0]["clVTIOdemeTurKodu"] = "014"; }, ""},
        {"an R&D employee under code 014 alone",
         [](January2025& f) {
             // The annex is filled before the code changes, so the form differs from the preceding
             // case by the R&D rows alone. That case passes under code 014 and this one does not,
             // which shows that the filled annex calls for code 011 or 012.
             Research(f);
             f.grids[kMatrah][0]["clVTIOdemeTurKodu"] = "014";
         },
         "Matrah ve Vergi Bildirimi tablosunda 011 veya 012 odeme tür kodu için bilgi girilmemiş ise Ar-Ge Kapsamında "
         "Gelir Vergisi Stopajı Teşvikine Ilişkin Bildirim eki doldurulmamalıdır."},
        {"an R&D employee's offset above the ceiling that version 12 sets",
         [](January2025& f) {
             // One kuruş above 3.315,70, the offset that version 12 refuses for 2025. The empty
             // refusal pins that version 11 has no such ceiling, so a ceiling shared by both
             // versions would fail here.
             Research(f);
             f.grids[kArge][0]["clGVSEGVMahEdVerTut"] = 3315.71_d;
         },
         ""},
        {"an R&D maximum base above the R&D wage base",
         [](January2025& f) {
             // This relies on Research giving a wage base below 500,01. Raising that base in the
             // fixture would turn the case into an accepted form.
             Research(f);
             f.grids[kArge][0]["clGVSEGVAzUcMat"] = 500.01_d;
         },
         "Ar-Ge, Yenilik veya Tasarım Faaliyeti kapsamında çalışmaya ilişkin teşvik kapsamındaki azami ücret matrahı "
         "sütununa girilen tutar,  Ar-Ge, Yenilik veya Tasarım Faaliyeti kapsamında çalışmaya ilişkin ücret matrahı "
         "sütununa girilen tutardan büyük olamaz."},
        {"an R&D incentive's tax above its maximum base",
         [](January2025& f) {
             // Here the tax is compared with the maximum base and not with the wage base, so
             // Research must keep the maximum base below 400,01 for the refusal to come.
             Research(f);
             f.grids[kArge][0]["clGVSEGVTesUcMatUzHesVerTut"] = 400.01_d;
         },
         "Ar-Ge, Yenilik veya Tasarım Faaliyeti kapsamında çalışmaya ilişkin teşvik kapsamındaki ücret matrahı "
         "üzerinden hesaplanan vergi tutarı sütununa girilen tutar,  Ar-Ge, Yenilik veya Tasarım Faaliyeti kapsamında "
         "çalışmaya ilişkin teşvik kapsamındaki azami ücret matrahı sütununa girilen tutardan büyük olamaz."},
        {"R&D taxes on the wage base equal to the tax withheld under 011, 012 and 014",
         [](January2025& f) {
             // The withheld tax of the starting month comes to 509,30 for these codes, and
             // equality is allowed. The next case goes one kuruş higher, to 509,31, and is
             // refused; together they fix the limit and its direction.
             Research(f);
             f.grids[kArge][0]["clGVSEGVUcMatUzHesVerTut"] = 509.30_d;
         },
         ""},
        {"R&D taxes on the wage base above the tax withheld under 011, 012 and 014",
         [](January2025& f) {
             Research(f);
             f.grids[kArge][0]["clGVSEGVUcMatUzHesVerTut"] = 509.31_d;
         },
         "Ar-Ge, Yenilik veya Tasarım Kapsamında Gelir Vergisi Stopajı Teşvikine İlişkin Bildirimdeki Terkin Edilecek "
         "Tutara İlişkin Bilgiler tablosunda bulunan Ar-Ge, Yenilik veya Tasarım Faaliyeti kapsamında çalışmaya "
         "ilişkin ücret matrahı üzerinden hesaplanan vergi tutarı, 011, 012 ve 014 tür kodlu ödemelerin Gelir Vergisi "
         "Kesinti Tutarı toplamından büyük olamaz. "},
        {"a second R&D employee without a name",
         [](January2025& f) {
             // The workplace's number of employees rises to 2 together with the second row, so
             // that the two tables still agree and the missing name is what remains to refuse.
             Research(f);
             f.grids["cxgrdtblvwGVSK"][0]["clGVSKGVtojPsolSis"] = 2;
             // A copy of the first row, so removing the name leaves the first employee whole. The
             // expected message must therefore say row 2, which proves that the check goes on
             // beyond the first row and counts from 1.
             Row second = f.grids[kArge][0];
             second.remove("clGVSEGVtojCisAdya");
             second["clGVSEGVtojAeUettri"] = Decimal(9);
             f.grids[kArge].append(second);
         },
         "Terkin Edilecek Tutara İlişkin Bilgiler tablosunda 2. satırda Çalışanın Adı Soyadı bilgisi girilmelidir."},
        // The technology zone's employees: no name nor citizen number asked for any more.
        {"a technology-zone employee without name, citizen number, zone or project",
         [](January2025& f) { f.grids[kTeknoloji] = {TechnologyZoneEmployee()}; }, ""},
        {"a technology-zone employee without a start",
         [](January2025& f) {
             f.grids[kTeknoloji] = {TechnologyZoneEmployee()};
             f.grids[kTeknoloji][0].remove("clG4KBgv46CasaseslaTih");
         },
         "G.V.K. 4691. Madde Kapsamına İlişkin Bildirim ekinde Bildirim Kapsamında Bulunan İşyerlerinin Çalışanlarına "
         "İlişkin Bilgiler tablosunda 1. satırda İşe Başlama Tarihi bilgisi girilmelidir."},
        {"a technology-zone employee who starts today",
         [](January2025& f) {
             // Today is read when the test runs, so the case holds on any date. The start must lie
             // strictly before today, and the current day is the nearest value that fails.
             f.grids[kTeknoloji] = {TechnologyZoneEmployee()};
             f.grids[kTeknoloji][0]["clG4KBgv46CasaseslaTih"] = Today();
         },
         "Terkin Edilecek Tutara İlişkin Bilgiler tablosundaki 1. satırda İşe Başlama Tarihi, bugünün tarihinden önce "
         "olmalıdır."},
        {"code 017 without technology-zone employees",
         [](January2025& f) {
             // Zones supplies code 017 with the employees of both annexes, a form that passes as
             // it is. Taking the technology-zone grid away leaves the research-infrastructure
             // employees in place, so the refusal can be laid to the missing grid.
             Zones(f);
             f.grids.remove(kTeknoloji);
         },
         "G.V.K. 4691-Bildirim Kapsamında Bulunan İşyerlerinin Çalışanlarına İlişkin Bilgiler Eki Doldurulmalıdır"},
        {"a technology-zone maximum base above the wage base",
         [](January2025& f) {
             // The amount also exceeds the 1.040.220 that version 12 allows for 2025. The refusal
             // expected here speaks of the wage base instead, so the comparison between the two
             // columns is what is tested.
             f.grids[kTeknoloji] = {TechnologyZoneEmployee()};
             f.grids[kTeknoloji][0]["clG4KBgv46ArgeAzUcrMat"] = 2000000.01_d;
         },
         "Teknoloji Geliştirme Bölgeleri Kanunu ekinde AR-GE Tasarım ve Destek Faaliyeti kapsamında çalışmaya ilişkin "
         "teşvik kapsamında azami ücret matrahı sütununa girilen tutar,  AR-GE Tasarım ve Destek Faaliyeti kapsamında "
         "çalışmaya ilişkin ücret matrahı sütununa girilen tutardan büyük olamaz."},
        // The research infrastructures' employees: no citizen number nor time worked asked for any more.
        {"code 017 with its employees", Zones, ""},
        {"a research-infrastructure employee without code 017",
         [](January2025& f) {
             // The row also lacks its exempt and taxable wages, which are required cells further
             // down. The missing code 017 is reported first, so the code is checked before the
             // cells.
             f.grids[kAltyapi] = {{{"clBKBIkaun50linCIBUT", Decimal(2000)}}};
         },
         "6550 Sayılı Kanun Kap. Bildirim ekini doldurabilmeniz için Matrah ve Vergi Bildirimi tablosunda 017 tür "
         "kodu olan kayıt girilmelidir."},
        {"a research-infrastructure exempt wage above the gross wage",
         [](January2025& f) {
             Zones(f);
             f.grids[kAltyapi][0]["clBKBIkaun50linIKUM"] = 2000000.01_d;
         },
         "İstisna Kapsamındaki Ücret Matrahı sütununa girilen tutar,  Çalışmaya İlişkin Brüt Ücret Tutarı Toplamı "
         "sütununa girilen tutardan büyük olamaz."},
        // The shares given to employees, checked last.
        {"shares given on 2 August 2024", [](January2025& f) { f.grids[kGvk17] = {Shares()}; }, ""},
        {"shares whose exemption is the year's wage, and no amounts of tax",
         [](January2025& f) {
             // An exemption equal to the year's wage is the highest one allowed: 400.000 against
             // 400.000. With the tax cell gone there is nothing to compare with the exemption, and
             // its absence is no refusal of its own.
             f.grids[kGvk17] = {Shares()};
             f.grids[kGvk17][0]["clGvkMad17Kap_7"] = Decimal(400000);
             f.grids[kGvk17][0].remove("clGvkMad17Kap_8");
         },
         ""},
        {"shares with no amounts at all",
         [](January2025& f) {
             // Removing the three amounts shows that they are optional: neither the wage nor the
             // exemption nor its tax is asked for, and comparisons between empty cells refuse
             // nothing.
             f.grids[kGvk17] = {Shares()};
             for (const char* column : {"clGvkMad17Kap_4", "clGvkMad17Kap_7", "clGvkMad17Kap_8"})
                 f.grids[kGvk17][0].remove(column);
         },
         ""},
        {"an athlete without a rate, and shares given on 1 August 2024",
         [](January2025& f) {
             // Two errors stand in one form: an athlete without a rate and shares dated one day
             // too early. The athlete's message must win, which proves that the shares come later
             // in the order.
             f.grids["cxgrdtblvwGG7M"] = {{{"clGG7MgvGeciKiik", "10000000146"}}};
             f.grids[kGvk17] = {Shares()};
             f.grids[kGvk17][0]["clGvkMad17Kap_3"] = QDate(2024, 8, 1);
         },
         "Gelir Vergisi Kanunu`nun Geçici 72. Maddesi Kapsamında Yapılan Gelir Vergisi Tevkifat Tutarlarına İlişkin "
         "Bildirim tablosunda 1. satırda Tevkifat Oranı bilgisi girilmelidir."},
    };
    for (const Case& c : cases) {
        // A new form for each case keeps one case's rows and codes out of the next. The comparison
        // is an EXPECT, so a failing case is named by its description and the others still run.
        January2025 form("11");
        c.change(form);
        EXPECT_EQ(FirstRefusal(form), QString::fromUtf8(c.refusal)) << c.what;
    }

    // Each cell that an R&D, a technology-zone or a research-infrastructure employee must have, in its order.
    const struct {
        // A list of its own, since these cases share one procedure: fill both annexes, empty one
        // cell, read the message. The column is also the label printed on failure.
        const char* grid;
        const char* column;
        QString message;
    } cells[] = {
        {kArge, "clGVSEGVtojCisAdya", rd + QString("Çalışanın Adı Soyadı bilgisi girilmelidir.")},
        {kArge, "clGVSEGVtojCisTC", rd + QString("Çalışan TC Kimlik Nosu bilgisi girilmelidir.")},
        {kArge, "clGVSEGVtojIasmari", rd + QString("İşe Başlama Tarihi bilgisi girilmelidir.")},
        {kArge, "clGVSEGVtojButreopm", rd + QString("Çalışmaya İlişkin Brüt Ücret Toplamı bilgisi girilmelidir.")},
        {kArge, "clGVSEGVtojAeUettri",
         rd + QString("Ar-ge Ve Yenilik Faaliyeti Kapsamında Çalışmaya İlişkin Ücret Matrahı bilgisi girilmelidir.")},
        {kArge, "clGVSEGVAzUcMat",
         rd + QString("AR-GE Tasarım ve Destek Faaliyeti Kapsamında Çalışmaya İlişkin Teşvik Kapsamındaki Azami Ücret "
                      "Matrahı bilgisi girilmelidir.")},
        {kArge, "clGVSEGVTesUcMatUzHesVerTut",
         rd + QString("AR-GE Tasarım ve Destek Faaliyeti Kapsamında Çalışmaya İlişkin Teşvik Kapsamındaki Ücret "
                      "Matrahı Üzerinden Hesaplanan Vergi Tutarı bilgisi girilmelidir.")},
        {kArge, "clGVSEGVUcMatUzHesVerTut",
         rd + QString("AR-GE Tasarım ve Destek Faaliyeti Kapsamında Çalışmaya İlişkin Ücret Matrahı Üzerinden "
                      "Hesaplanan Vergi Tutarı bilgisi girilmelidir.")},
        {kArge, "clGVSEGVMahEdVerTut",
         rd + QString("Mahsup Edilebilecek Asgari Ücrete İsabet Eden Vergi Tutarı bilgisi girilmelidir.")},
        {kArge, "clGVSEGVAsUcVerTut",
         rd + QString("Asgari Ücrete İsabet Eden Verginin Mahsubu Sonrası Vergi Tutarı bilgisi girilmelidir.")},
        {kArge, "clGVSEGVtojTkira", rd + QString("Terkin Oranı bilgisi girilmelidir.")},
        {kTeknoloji, "clG4KBgv46ArgeUcrMat",
         rd + QString("AR-GE Tasarım ve Destek Faaliyeti Kapsamında Çalışmaya İlişkin Ücret Matrahı bilgisi "
                      "girilmelidir.")},
        // A full stop and no blank after "satırda", as the authority words it.
        {kTeknoloji, "clG4KBgv46ArgeAzUcrMat",
         QString("Terkin Edilecek Tutara İlişkin Bilgiler tablosunda 1. satırda.AR-GE Tasarım ve Destek Faaliyeti "
                 "Kapsamında Çalışmaya İlişkin Teşvik Kapsamındaki Azami Ücret Matrahı bilgisi girilmelidir.")},
        {kTeknoloji, "clG4KBgv46ArgeVergiTut",
         rd + QString("AR-GE Tasarım ve Destek Faaliyeti Kapsamında Çalışmaya İlişkin Teşvik Kapsamındaki Ücret "
                      "Matrahı Üzerinden Hesaplanan Vergi Tutarı bilgisi girilmelidir.")},
        {kTeknoloji, "clG4KBgv46ArgeVergiTut2",
         rd + QString("AR-GE Tasarım ve Destek Faaliyeti Kapsamında Çalışmaya İlişkin Ücret Matrahı Üzerinden "
                      "Hesaplanan Vergi Tutarı bilgisi girilmelidir.")},
        {kTeknoloji, "clG4KBgv46MahEdVerTut",
         rd + QString("Mahsup Edilebilecek Asgari Ücrete İsabet Eden Vergi Tutarı bilgisi girilmelidir.")},
        {kAltyapi, "clBKBIkaun50linCIBUT",
         law + QString("Çalışmaya İlişkin Brüt Ücret Tutarı Toplamı bilgisi girilmelidir.")},
        {kAltyapi, "clBKBIkaun50linIKUM", law + QString("İstisna Kapsamındaki Ücret Matrahı bilgisi girilmelidir.")},
        {kAltyapi, "clBKBIkaun50linVTUM", law + QString("Vergiye Tabi Ücret Matrahı bilgisi girilmelidir.")},
    };
    for (const auto& cell : cells) {
        January2025 form("11");
        Research(form);
        Zones(form);
        // Stops the test if the filled form is not accepted. Without this guard a fault in the
        // fixtures would appear as a wrong message for each cell instead of once at its source.
        ASSERT_EQ(FirstRefusal(form), "");
        // The cell is removed and not set to zero, because an amount of 0 is a value while the
        // messages ask for a missing one. Each employee grid has its one employee in row 0.
        form.grids[cell.grid][0].remove(cell.column);
        EXPECT_EQ(FirstRefusal(form), cell.message) << cell.column;
    }

    // The shares' rules in their order, each row by its number.
    const struct {
        // The values lie just beyond the limits of Shares: 400.000,01 over the wage of 400.000,
        // 40.000,01 over the exemption of 40.000, the day before 2 August 2024, and citizen
        // numbers of 10 and 12 digits around the required 11. The first message is written out
        // whole because it has "ilişkin" with a small letter where the common opening has a
        // capital.
        const char* column;
        // Variant, because the cells tried here hold amounts, a date and texts.
        Variant value;
        QString message;
    } share[] = {
        {"clGvkMad17Kap_7", 400000.01_d,
         "GVK Madde 17 Pay Senedi Verilen Hizmet Erbabına Sağlanan Menfaate ilişkin Bilgiler Tablosunun 1. satırdaki "
         "istisnaya konu edilen tutar, hizmet erbabının bir yıllık brüt ücretinden büyük olamaz"},
        {"clGvkMad17Kap_8", 40000.01_d,
         shares + ". satırdaki İstisna Tutara İsabet Eden Gelir Vergisi, İstisnaya Konu Edilen Tutardan büyük olamaz."},
        {"clGvkMad17Kap_3", QDate(2024, 8, 1),
         shares + ".satırdaki Pay Senetlerinin Veriliş Tarihi 02.08.2024 tarihinden önce olamaz."},
        {"clGvkMad17Kap_2", "1000000014",
         shares + ".satırında girdiğiniz T.C. Kimlik Kimlik Numarası bilgisi geçerli değildir."},
        {"clGvkMad17Kap_2", "100000001460",
         shares + ".satırında girdiğiniz T.C. Kimlik Kimlik Numarası bilgisi geçerli değildir."},
    };
    for (const auto& rule : share) {
        January2025 form("11");
        form.grids[kGvk17] = {Shares()};
        form.grids[kGvk17][0][rule.column] = rule.value;
        EXPECT_EQ(FirstRefusal(form), rule.message) << rule.column;
    }
}

// Where version 11 lets pass what version 10 refuses, and the other way round.
TEST(MuhSgk2Version11, ItsChangesStandAgainstVersion10)
{
    // Version 10 asks a technology-zone employee for a name; 11 no longer does.
    January2025 zone("10");
    zone.grids[kTeknoloji] = {TechnologyZoneEmployee()};
    // The project is filled in so that version 10 has the missing name to complain about and not
    // the project.
    zone.grids[kTeknoloji][0]["clG4KBgv46IsrilgePjedu"] = "201-P1";
    EXPECT_EQ(FirstRefusal(zone),
              "G.V.K. 4691. Madde Kapsamına İlişkin Bildirim ekinde Bildirim Kapsamında Bulunan "
              "İşyerlerinin Çalışanlarına İlişkin Bilgiler tablosunda 1. satırda Çalışanın Adı Soyadı "
              "bilgisi girilmelidir.");
    // The rules follow the version held in the form's data, so changing it is enough to have the
    // same rows judged by version 11. Nothing else differs between the two results.
    zone.data.Surum = "11";
    EXPECT_EQ(FirstRefusal(zone), "");

    // Version 10 takes the other workers of a quarter's later rows for code 012, and then refuses them as a month's;
    // 11 looks for them in the month's own row.
    January2025 quarter("10");
    // The same rows as in the fourth-row case above: no count in the month's row, an empty third
    // row and 1 worker in the fourth. Both versions refuse the form, so the difference lies in the
    // message alone.
    quarter.Workers().remove("clVBToplamCalisanSay");
    quarter.grids[kCalisan].append(Row());
    quarter.grids[kCalisan].append({{"clVBToplamCalisanSay", 1}});
    EXPECT_EQ(FirstRefusal(quarter), "Lütfen Çalıştırılan İşçi Sayılarını Doldurunuz (Aylık)");
    quarter.data.Surum = "11";
    EXPECT_EQ(FirstRefusal(quarter),
              "Ödeme tür kodu olarak 012 seçilmiş ise Aylık Diğer Ücretli alanı dolu olmalıdır.");
}

// The file of version 11: its three annexes' employees by their new columns, the article 33 month as a whole number,
// and the shares given to employees last among the annexes, before `beyanimVarYok`.
TEST(MuhSgk2Version11, TheReworkedEmployeesAndTheSharesStandInTheFileAsItsSchemaHasThem)
{
    January2025 form("11");
    // The rows are deliberately incomplete, to show what the writer does with empty cells: amounts
    // become 0 and dates are left out. The rules would refuse such rows, and this test does not
    // ask them.
    form.grids[kTeknoloji] = {{{"clG4KBgv46Casascur", "1"}, {"clG4KBgv46ArgeVergiTut2", Decimal(1000)}}};
    form.grids[kAltyapi] = {{{"clBKBI2kaun50IsciTuru", "Destek Personeli"}, {"clBKBIkaun50linVTUM", Decimal(1200)}}};
    form.grids["cxgrdtblvwIEHE"] = {{{"clIEHEGV33tiaml", "2025"}, {"clIEHEGV33tiam", "09"}}};
    form.grids[kGvk17] = {Shares()};
    TMuhSgkBeyannamesiXmlHazirla writer(form, DeclarationVersion::Find(TBeyannameTipi::btMuhSgk2, "11")->Descriptor(),
                                        {});
    // The file is in the Turkish code page ISO-8859-9. Decoding it as UTF-8 would spoil the
    // Turkish letters in the text that the checks below search.
    const QString file = QStringDecoder("ISO-8859-9").decode(*writer.Build());
    // The article 33 annex was filled after the research-infrastructure one, yet it precedes it
    // here. The writer's own order decides, not the order in which the grids were filled.
    EXPECT_EQ(ChildrenOf(file, "ozel", "ekler"),
              "gvk4691KapsamindakiBildirim yurtDisiIsletmeIndirimBildirimi gvk6550KapsamindakiBildirim "
              "gvk17KapsamindakiUcretBildirimi");
    EXPECT_TRUE(file.contains("</ekler>\n    <beyanimVarYok>1</beyanimVarYok>\n  </ozel>")) << file.toStdString();
    // A technology-zone employee without a start date has none; the amounts stand, 0 where they are empty.
    EXPECT_EQ(ChildrenOf(file, "calisanBilgileri4691", "calisanBilgisi"),
              "isciTuru calisanBilgileriBolgeVeProjeKodu calisanAdSoyad calisanTCKN ucretToplam argeUcretMatrahi "
              "argeTesvikKapsamiAzamiUcret argeTesvikKapsamiMatrahVergisi argeCalismayaIliskinUcretVergisi "
              "argeMahsupAsgariUcretVergisi argeMahsupSonrasiAsgariUcretVergisi terkinEdilecekTutar");
    // The 1.000 was stored as a whole number and appears as 1000.0, so amounts keep at least one
    // decimal in the file. The empty wage is written as 0.0 by the same rule.
    EXPECT_TRUE(file.contains("<argeCalismayaIliskinUcretVergisi>1000.0</argeCalismayaIliskinUcretVergisi>"));
    EXPECT_TRUE(file.contains("<ucretToplam>0.0</ucretToplam>")) << file.toStdString();
    // A research-infrastructure employee of the support staff, without a start date.
    EXPECT_EQ(ChildrenOf(file, "calisanBilgileri6550", "calisanBilgisi"),
              "isciTuru projeKodu tckn toplamBrutUcret istisnaUcret vergiyeTabiUcret");
    EXPECT_TRUE(file.contains("<isciTuru>Destek Personeli</isciTuru>"));
    // The month "09" of an article 33 wage is 9.
    EXPECT_TRUE(file.contains("<ay>9</ay>"));
}

} // namespace
} // namespace tavelmor
