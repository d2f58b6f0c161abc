/*
 * Checks a withholding declaration against the rules of its variant and version. A rule is a
 * function that reads the form through MuhSgkDenetim and reports a breach with Fail. The functions
 * near the end build the ordered list of rules for a version, usually by changing an earlier
 * version's list, and MuhSgkKurallariniUygula runs that list over one MuhSgkDenetim. That object
 * keeps the cells, sums and codes it has read, so a rule must not change the form while the list
 * runs. The ceilings of the minimum-wage exemption come from a table that is read once.
 */
#include "declarations/withholding/muhsgk_checks.h"

#include "core/lib/conversions.h"
#include "core/lib/number_settings.h"
#include "declarations/framework/declaration_source.h"
#include "declarations/withholding/muhsgk_versions.h"
#include "declarations/withholding/muhsgk_xml_writer.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/turkish_text.h"
#include "platform/whole_characters.h"

#include <QMap>

#include <algorithm>
#include <array>
#include <cmath>

namespace tavelmor {
namespace {

namespace msg {
// Rows count from 0 in the code and from 1 for the reader, so the rules below that name a row in a
// message pass row + 1.
constexpr Message DuzenleyenKimlikYok{12601};
constexpr Message TcknUzunluk{12602};
constexpr Message VknUzunluk{12603};
constexpr Message DuzenleyenSoyadiYok{12604};
constexpr Message Kod147017Vergi{12605};
constexpr Message KesintiGayrisafidenBuyuk{12606};
constexpr Message MatrahSatiriDoldurun{12607};
constexpr Message MatrahTurKoduGirin{12608};
constexpr Message Kod103Ocak{12609};
constexpr Message Kod012DigerUcretli{12610};
constexpr Message MatrahTablosuBos{12611};
constexpr Message DamgaVergisiEsit{12612};
constexpr Message SgkMuafKod{12613};
constexpr Message DigerUcretliKod{12614};
constexpr Message GvMuafKod{12615};
constexpr Message CalisanToplamlari{12616};
constexpr Message AuiDvMatrahi{12617};
constexpr Message AylikIlkAy{12618};
constexpr Message ToplamCalisanHane{12619};
constexpr Message GvMuafHane{12620};
constexpr Message SgkMuafHane{12621};
constexpr Message AuiGvTavan{12622};
constexpr Message AuiDvTavan{12623};
constexpr Message ArgeKod{12624};
constexpr Message Kanun6550Kod{12625};
constexpr Message MadenKod{12626};
// This entry and the next are two halves of one text and are passed to Joined in this order. A 1
// and a 2 at the end do not always mean that: SgkHesaplananGv1 and SgkHesaplananGv2 are reported
// on their own.
constexpr Message IadeEkiTutarlar1{12627};
constexpr Message IadeEkiTutarlar2{12628};
constexpr Message SerbestBolgeTutarlar1{12629};
constexpr Message SerbestBolgeTutarlar2{12630};
constexpr Message Kanun6550Calisanlar1{12631};
constexpr Message Kanun6550Calisanlar2{12632};
constexpr Message ArgeIsciSayisi{12633};
constexpr Message ArgeMatrah1{12634};
constexpr Message ArgeMatrah2{12635};
constexpr Message SerbestBolgeVergi1{12636};
constexpr Message SerbestBolgeVergi2{12637};
constexpr Message SerbestBolgeIsci{12638};
constexpr Message Kanun4691Terkin{12639};
constexpr Message ArgeKesilenVergi{12640};
constexpr Message Kod017Kanun6550{12641};
constexpr Message Gvk4691TarihYok{12642};
constexpr Message Gvk4691TarihBugun{12643};
constexpr Message Gvk4691IsyeriKod{12972};
constexpr Message Gvk4691IsyeriYok{12973};
constexpr Message Gvk4691IsyeriVergiDairesi{12800};
constexpr Message Gvk4691IsyeriYeniUnite{12801};
constexpr Message Gvk4691IsyeriEskiUnite{12802};
constexpr Message Gvk4691IsyeriIlKodu{12803};
constexpr Message Gvk4691IsyeriAltIsveren{12804};
constexpr Message Gvk4691IsyeriAdresi{12805};
constexpr Message Gvk4691IsyeriProjeKodu{12806};
constexpr Message Gvk4691IsyeriBolge{12807};
constexpr Message Gvk4691IsyeriCalisanYok{12808};
/// The same, where the table of the employees is not yet captioned as the employees whose tax is written off.
constexpr Message Gvk4691IsyeriCalisanYok_7{12852};
constexpr Message Gecici72TevkifatOrani{12809};
constexpr Message Gvk33HasilatPayi{12810};
constexpr Message Gvk33FaaliyetIsciSayisi{12811};
constexpr Message Gvk33YurtDisiOrani{12812};
constexpr Message Gvk33Tckn{12813};
constexpr Message Gvk33AdSoyad{12814};
constexpr Message Gvk33BrutUcret{12815};
constexpr Message Gvk33KesilenVergi{12816};
constexpr Message TerkinTarihBugun{12974};
constexpr Message TerkinArgeUcretMatrahi{12975};
constexpr Message TerkinAzamiUcretMatrahi{12976};
constexpr Message TerkinTesvikVergisi{12977};
constexpr Message TerkinUcretVergisi{12978};
constexpr Message TerkinMahsupEdilebilecek{12979};
constexpr Message Gvk4691CalisanYok{12980};
constexpr Message Gvk4691Azami1{12981};
constexpr Message Gvk4691Azami2{12982};
constexpr Message TerkinAdSoyad{12983};
constexpr Message TerkinTckn{12984};
constexpr Message TerkinTarih{12985};
constexpr Message TerkinBrutUcret{12986};
constexpr Message TerkinArgeYenilikMatrahi{12987};
constexpr Message TerkinMahsupSonrasi{12988};
constexpr Message TerkinOrani{12989};
constexpr Message TerkinArgeAzamiUcretMatrahi{13017};
constexpr Message GvMuafSayisiYok{13018};
// Takes the place of GvMuafKod from version 21, where code 519 also counts as a code of exempt
// employees.
constexpr Message GvMuafKod_21{13019};
constexpr Message Kod519GemiYok{13020};
constexpr Message MatrahKoduOdemedeYok{13021};
constexpr Message OdemeKoduMatrahtaYok{13022};
constexpr Message GayrisafiToplamlari{13023};
constexpr Message KesintiToplamlari{13024};
constexpr Message MadenRuhsatSicilYok{13025};
constexpr Message MadenRuhsatSicilGecersiz{13026};
constexpr Message ArgeAzami1{12990};
constexpr Message ArgeAzami2{12991};
constexpr Message ArgeTesvikVergisi1{12992};
constexpr Message ArgeTesvikVergisi2{12993};
constexpr Message ArgeUcretVergisi1{12994};
constexpr Message ArgeUcretVergisi2{12995};
constexpr Message Kanun6550BrutUcret{12996};
constexpr Message Kanun6550IstisnaUcret{12997};
constexpr Message Kanun6550VergiyeTabiUcret{12998};
constexpr Message Kanun6550IstisnaBrut{12999};
constexpr Message GemiKod{13006};
constexpr Message TeknolojiAzamiTavan{13013};
constexpr Message MahsupTavan{13014};
constexpr Message ArgeAzamiTavan{13015};
constexpr Message Kanun6550IstisnaTavan{13016};
constexpr Message GemiSicilNo{13007};
constexpr Message GemiAdSoyad{13008};
constexpr Message GemiTckn{13009};
constexpr Message GemiTarih{13010};
constexpr Message GemiBrutUcret{13011};
constexpr Message GemiKesilmeyenGv{13012};
constexpr Message FaaliyetKonusuYok{12644};
constexpr Message IadeFaaliyetKonusuFazla{12645};
constexpr Message Gvk33Azami{12646};
constexpr Message SerbestBolgeUcret{12647};
constexpr Message IadeFaaliyetKonusu{12648};
constexpr Message TevkifatFaaliyetKonusu{12649};
constexpr Message IsyeriNace{12650};
constexpr Message IsyeriAdresNo{12651};
constexpr Message IsyeriSicil9999{12652};
constexpr Message IsyeriYok{12653};
constexpr Message MadenCalismaYeri{12654};
constexpr Message MadenIlIlce{12655};
constexpr Message MadenCinsi{12656};
constexpr Message MadenSsk{12657};
constexpr Message MadenAdres{12658};
constexpr Message MadenIsciSayisi{12659};
constexpr Message AlanSayisal{12660};
constexpr Message AlanAralik{12661};
constexpr Message AlanUzunluk{12662};
constexpr Message AlanUzunlukAralik{12663};
constexpr Message SgkIsyeriSiraNo{12664};
constexpr Message SgkAltIsverenNo{12665};
constexpr Message SgkSskSicil{12666};
constexpr Message SgkTcKimlikNo{12667};
constexpr Message SgkPrimOdemeGunu{12668};
constexpr Message SgkIseGirisGun{12669};
constexpr Message SgkIseGirisAy{12670};
constexpr Message SgkIstenCikisGun{12671};
constexpr Message SgkIstenCikisAy{12672};
constexpr Message SgkEksikGunSayisi{12673};
constexpr Message SgkMeslekKodu{12674};
constexpr Message SgkEngellilikOrani{12675};
constexpr Message SgkHizmetAy{12676};
constexpr Message CikisEksik{12677};
constexpr Message CikistaGirisBos{12678};
constexpr Message GirisCikistanBuyuk{12679};
constexpr Message GirisGunAy{12680};
constexpr Message SgkGerekli{12681};
constexpr Message SgkHesaplananGv1{12682};
constexpr Message SgkHizmetDonemi{12683};
constexpr Message SgkHesaplananGv2{12684};
constexpr Message SgkAuiDvTavan{12685};
constexpr Message AltIsverenNumarasi{12686};
constexpr Message Adi{12687};
constexpr Message Soyadi{12688};
constexpr Message TahakkukNedeni{12689};
constexpr Message BelgeninMahiyeti{12690};
constexpr Message BelgeTuru{12691};
constexpr Message KanunNo{12692};
constexpr Message YeniUniteKodu{12693};
constexpr Message EskiUniteKodu{12694};
constexpr Message IsyeriSiraNumarasi{12695};
constexpr Message IlKodu{12696};
constexpr Message PrimOdemeGunu{12697};
constexpr Message HakEdilenUcret{12698};
constexpr Message HizmetDonemAy{12699};
constexpr Message HizmetDonemYil{12700};
constexpr Message IlgiliDonemGvMatrahi{12701};
constexpr Message HesaplananGelirVergisi{12702};
constexpr Message AsgariUcretIstisnaGv{12703};
constexpr Message GelirVergisiKesintisi{12704};
constexpr Message AsgariUcretIstisnaDv{12705};
constexpr Message DamgaVergisiKesintisi{12706};
constexpr Message KulturBelgeTarihi{12707};
constexpr Message KulturAdres{12708};
constexpr Message KulturSicil{12709};
constexpr Message KulturYatirimGirisimVar{12710};
constexpr Message KulturYatirimYok{12711};
constexpr Message KulturGirisimYatirimVar{12712};
constexpr Message KulturGirisimYok{12713};
constexpr Message KulturBelgeSayisiUzun{12714};
constexpr Message KulturAdresUzun{12715};
constexpr Message KulturSicilUzun{12716};
constexpr Message KulturTelUzun{12717};
constexpr Message KulturYatirimiP{12718};
constexpr Message KulturGirisimiP{12719};
constexpr Message KulturYatirimiQ{12720};
constexpr Message KulturGirisimiQ{12721};
constexpr Message KulturTcknYok{12722};
constexpr Message KulturBrutUcret{12723};
constexpr Message KulturAdSoyadUzun{12724};
constexpr Message KulturTcknUzun{12725};
constexpr Message KulturSigortaUzun{12726};
constexpr Message KulturMatrahYok{12727};
constexpr Message KulturKesilenYok{12728};
constexpr Message KulturVergiToplami{12729};
constexpr Message OdemeBelgeYok{12730};
constexpr Message OdemeBelgeGerekli{12731};
constexpr Message OdemeBelgeTam{12732};
constexpr Message OdemeUlkeKodu{12733};
constexpr Message OdemeBelgeTuruYok{12734};
constexpr Message OdemeAdresNo{12735};
constexpr Message OdemeKesilenVergi{12736};
constexpr Message OdemeKdvTevkifati{12737};
constexpr Message OdemeKimlikYok{12738};
constexpr Message OdemeMatrahUyumu{12739};
constexpr Message Gvk17P1{12740};
constexpr Message Gvk17Vergi{12741};
constexpr Message Gvk17Tarih{12742};
constexpr Message Gvk17Tckn{12743};
constexpr Message Gvk17TarihYok{12744};
constexpr Message Kod016MadenYok{13040};
constexpr Message AylikIsciSayilari{13041};
constexpr Message GvKesintiMatrahi{13042};
constexpr Message KulturIlIlce{13043};
constexpr Message KulturYatirimSatirSayisi{13044};
constexpr Message KulturGirisimSatirSayisi{13045};
constexpr Message KulturSigortaNoYok{13046};
constexpr Message ArgeTerkinYok{13047};
constexpr Message ArgeIsyeriSicil{13048};
constexpr Message ArgeIsyeriAdres{13049};
constexpr Message MadenRuhsatBaslama{13050};
constexpr Message MadenRuhsatBitis{13051};
constexpr Message Kanun6550ProjeBaslangic{13052};
constexpr Message Kanun6550ProjeBitis{13053};
constexpr Message Kanun6550SgkIsyeriNo{13054};
constexpr Message Kanun6550IsyeriAdresi{13055};
constexpr Message Gvk33Ucretler{13056};
constexpr Message Gvk33FaaliyetIsciSayisi2{13057};
/// The second variant's words for it.
constexpr Message IadeFaaliyetKonusuFazla_2{13058};
constexpr Message Gvk4691BolgeProje{12849};
constexpr Message Gvk4691CalisanAdSoyad{12850};
constexpr Message Gvk4691CalisanTckn{12851};
constexpr Message Kanun6550PersonelTckn{12861};
constexpr Message Kanun6550CalismaSuresi{12862};
} // namespace msg

/// Two entries of the catalogue read as one text, for a message longer than an entry.
Caption Joined(Message head, Message tail)
{
    // The head goes along as the caption's message, so of the two entries it is the first that
    // stands for the joined text.
    return Caption(head.Text() + tail.Text(), head);
}

// The grids and columns that the rules read.
constexpr char kMatrah[] = "cxgrdtblvwVergiyeTabiIslemler";
constexpr char kMatrahKod[] = "clVTIOdemeTurKodu";
constexpr char kMatrahGayrisafi[] = "clVTIGayrisafiTut";
constexpr char kMatrahVergi[] = "clVTIVergiKesTut";
constexpr char kCalisan[] = "cxgrdtblvwVergiBildirimi";
constexpr char kToplamCalisan[] = "clVBToplamCalisanSay";
constexpr char kGvMuaf[] = "clVBGvMuaf\u0130stisnaSay";
constexpr char kSgkMuaf[] = "clVBSgkMuaf\u0130stisnaSay";
constexpr char kGvMatrah[] = "clVBGvMatrahTop";
constexpr char kAuiGv[] = "clVBAUIGvTutar";
constexpr char kGvKesinti[] = "clVBGelirVKesToplam";
constexpr char kAuiDv[] = "clVBAUIDVTutariTop";
constexpr char kDvKesinti[] = "clVBDVKesintisiTop";
constexpr char kOdemeler[] = "cxgrdtblvwOdemeler";
constexpr char kOdemeKod[] = "clOdemeTurKodu";
constexpr char kSgk[] = "cxtblvwSgkBildirimleri";
/// "Evet" in an insured employee's "Gelir Vergisinden Muaf Mı": the code of its list, or the letter of its caption.
bool GvMuafEvet(const QString& text)
{
    // An empty cell, a small "e" or the word written out all count as no.
    return text.trimmed() == "1" || text.trimmed() == "E";
}
constexpr char kArgeIsyerleri[] = "cxgrdtblvwGVSK";
constexpr char kArgeCalisanlar[] = "cxgrdtblvwGVSE";
constexpr char kSerbestIsyerleri[] = "cxgrdtblvwGVTT";
constexpr char kSerbestTutarlar[] = "cxgrdtblvwGVTT2";
constexpr char kIadeIsyerleri[] = "cxgrdtblvwGVTT3";
constexpr char kIadeTutarlar[] = "cxgrdtblvwGVTT4";
constexpr char kKanun6550Isyerleri[] = "cxgrdtblvwBKBI";
constexpr char kTeknolojiIsyerleri[] = "cxgrdtblvwG4KB2";
constexpr char kTeknolojiCalisanlar[] = "cxgrdtblvwG4KB";
constexpr char kGvk33Ucretler[] = "cxgrdtblvwIEHE";
constexpr char kKanun6550Calisanlar[] = "cxgrdtblvwBKBI2";
constexpr char kMaden[] = "cxgrdtblvwYMIB";
constexpr char kKulturMukellef[] = "cxgrdtblvwKYVG";
constexpr char kKulturYatirim[] = "cxgrdtblvwKYBK";
constexpr char kKulturGirisim[] = "cxgrdtblvwKGBK";
constexpr char kGvk17[] = "cxgrdtblvwGvkMad17Kap";

/// The "other" workers' rows of "Vergi Bildirimi", one for each month of a quarter.
constexpr int kDigerUcretliSatirlari[] = {1, 3, 5};
/// Two amounts that differ by no more than this are equal.
const Decimal kDamgaToleransi = 0.001_d;
// The finer tolerance, used for the insured employees' stamp-duty exemption in the first variant
// before version 20; the other cases use the 0.001 above.
const Decimal kDvToleransi = 0.000001_d;
/// The most that article 33 lets be deducted for one employee, whatever the period.
const Decimal kGvk33Azami = 2550.32_d;
/// The first day on which shares given to employees fall under article 17.
const QDate kGvk17Baslangic(2024, 8, 2);

/// The payment kinds whose document must be given whole, and those whose payee must name a country.
const QSet<QString> kBelgeDolduracakKodlar = {"021", "022", "023", "031", "032", "091", "092",
                                              "093", "094", "095", "096", "221", "231", "232",
                                              "233", "137", "138", "139", "140", "279", "280"};
const QSet<QString> kUlkeKoduGirecekKodlar = {"221", "231", "232", "233", "242", "243", "251", "252", "253",
                                              "254", "256", "257", "258", "262", "263", "264", "265", "271",
                                              "272", "281", "282", "283", "284", "279", "280"};
/// The kinds whose payments and tax bases must agree, in the order they are compared.
constexpr const char* kUyumKodlari[] = {"031", "032", "042", "021", "041", "022", "091", "092", "093", "094",
                                        "095", "096", "023", "043", "137", "138", "139", "140", "279", "280"};
// These four also stand in kBelgeDolduracakKodlar, so their document must be whole, but not in
// kUlkeKoduGirecekKodlar: they need a country when the payee's tax number is 9999999999.
const QSet<QString> kSerbestMeslekKodlari = {"137", "138", "139", "140"};

// Asks whether at least one of the codes stands in the column. The comparison is of the whole cell
// text as it is, without trimming. Has keeps the column's codes after the first question, so
// calling this inside a row loop does not read the grid again.
bool AnyCode(const MuhSgkDenetim& d, const QString& grid, const QString& column,
             std::initializer_list<const char*> codes)
{
    return std::ranges::any_of(codes, [&](const char* code) { return d.Has(grid, column, code); });
}

/// The tax of the tax table's rows of these codes.
Decimal TaxOf(const MuhSgkDenetim& d, std::initializer_list<const char*> codes)
{
    // Built on SumOf, which adds up amounts above 0 alone: a negative withholding does not lower
    // the result. A code that no row has adds 0, and a code named twice in the list would be
    // counted twice.
    Decimal sum;
    for (const char* code : codes)
        sum += d.SumOf(kMatrah, kMatrahVergi, kMatrahKod, code);
    return sum;
}

bool IsDigits(const QString& text, int length)
{
    // Tests for the plain digits 0 to 9, so digits of other scripts are refused. The length must
    // match exactly, which also refuses an empty text for the lengths 6 and 10 asked for below.
    return text.size() == length && std::ranges::all_of(text, [](QChar c) { return c >= '0' && c <= '9'; });
}

/// Rounded half to even, as the sums of counts are.
qint64 RoundedCount(Decimal value)
{
    // In the default rounding mode nearbyint takes 2.5 to 2 and 3.5 to 4. The value is whole by
    // then, so llround merely turns it into an integer; used alone, it would take 2.5 to 3.
    return std::llround(std::nearbyint(value.ToDouble()));
}

// --- The preparer and the body of the declaration.

void CheckDuzenleyenBilgileri(const MuhSgkDenetim& d)
{
    // Either number is enough. When both are blank, the focus goes to the citizen number.
    if (d.Field("txtBynDuzTCKimlikNo").trimmed().isEmpty() && d.Field("txtBynDuzVergiKNo").trimmed().isEmpty())
        d.Fail(msg::DuzenleyenKimlikYok, "txtBynDuzTCKimlikNo");
    for (const char* edit : {"txtTcKimlikNo", "txtDuzenlemeTCKimlikNo", "txtBynDuzTCKimlikNo"}) {
        const QString text = d.Field(edit).trimmed();
        // Blank passes here: whether a preparer's number must be given was settled above, and this
        // loop also covers citizen numbers that may be left out. The length is taken after
        // trimming.
        if (!text.isEmpty() && text.size() != 11)
            d.Fail(msg::TcknUzunluk, edit);
    }
    for (const char* edit : {"txtVergiKimlikNo", "txtBynDuzVergiKNo"}) {
        const QString text = d.Field(edit).trimmed();
        if (!text.isEmpty() && text.size() != 10)
            d.Fail(msg::VknUzunluk, edit);
    }
    if (d.Field("txtBynDuzSoyadi").trimmed().isEmpty())
        d.Fail(msg::DuzenleyenSoyadiYok, "txtBynDuzSoyadi");
}

// Goes through the tax table once, checking each row by its code and gathering the stamp duty on
// the way, which is compared with the entered figure after the loop. What it needs from the
// workers' table is found before the loop, as it does not depend on the tax row.
void CheckMatrahVeVergiBildirimi(const MuhSgkDenetim& d)
{
    // Gathers the withheld tax of codes 301, 302 and 303. Without such a row it stays 0, and then
    // the entered stamp duty must be 0 too, within the tolerance.
    Decimal damga;
    // From its version 11 the second variant looks for its month's other workers in their own row, the second, alone.
    const bool digerUcretli = !d.IlkVaryant() && d.Surum() >= 20
                                  ? d.Filled(kCalisan, 1, kToplamCalisan)
                                  : std::ranges::any_of(kDigerUcretliSatirlari, [&](int row) {
                                        return d.Filled(kCalisan, row, kToplamCalisan);
                                    });
    // The second variant's monthly return counts its exempt employees in its month's two rows alone, before it
    // refuses the other rows; the first variant and a quarter count them in any of the six.
    const int gvMuafSatirlari = d.IlkVaryant() || !d.Aylik() ? d.Rows(kCalisan) : std::min(d.Rows(kCalisan), 2);
    // One exempt count in the rows searched is enough for all the tax rows: it is not matched to a
    // particular code or month.
    bool gvMuafSayili = false;
    for (int row = 0; row < gvMuafSatirlari; ++row)
        gvMuafSayili = gvMuafSayili || d.Filled(kCalisan, row, kGvMuaf);
    for (int row = 0; row < d.Rows(kMatrah); ++row) {
        const QString kod = d.Text(kMatrah, row, kMatrahKod);
        // Both "0" and a blank cell mean that no code is chosen. The amounts of such a row are
        // judged in the else branch below.
        const bool kodlu = kod != "0" && !kod.trimmed().isEmpty();
        const Decimal gayrisafi = d.Number(kMatrah, row, kMatrahGayrisafi);
        const Decimal vergi = d.Number(kMatrah, row, kMatrahVergi);
        // Codes 147 and 017 may carry a gross amount but no withheld tax, so an amount on either
        // side of 0 is refused.
        if ((kod == "147" || kod == "017") && vergi != Decimal())
            d.Fail(msg::Kod147017Vergi.Format(row + 1));
        if (kodlu) {
            // A withholding equal to the gross amount passes.
            if (vergi > gayrisafi)
                d.Fail(msg::KesintiGayrisafidenBuyuk);
            // A coded row needs a gross amount other than 0: an entered 0 is refused like an empty
            // cell.
            if (gayrisafi == Decimal() || d.Text(kMatrah, row, kMatrahGayrisafi).trimmed().isEmpty())
                d.Fail(msg::MatrahSatiriDoldurun.Format(row + 1));
        } else {
            // An amount of 0 does not count as given, so a row without a code passes as long as
            // its amounts are empty or 0.
            const auto given = [&](const char* column) {
                return d.Number(kMatrah, row, column) != Decimal() && !d.Text(kMatrah, row, column).trimmed().isEmpty();
            };
            if (given(kMatrahGayrisafi) || given(kMatrahVergi))
                d.Fail(msg::MatrahTurKoduGirin.Format(row + 1));
        }
        if (kodlu) {
            if (kod == "301" || kod == "302" || kod == "303")
                damga += vergi;
            // Code 103 belongs to a declaration whose month is 1, whatever the year.
            if (kod == "103" && d.Ay() != 1)
                d.Fail(msg::Kod103Ocak);
            // The second variant asks for the mines' annex of code 016 here already.
            if (kod == "016" && !d.IlkVaryant() && d.Rows(kMaden) == 0)
                d.Fail(msg::Kod016MadenYok);
        }
        // Code 012 needs a count in the rows of the other workers, as found in digerUcretli before
        // the loop.
        if (kod == "012" && !digerUcretli)
            d.Fail(msg::Kod012DigerUcretli);
        // From version 21 the codes of exempt employees, the ship employees' among them, name how many they are.
        if (d.Surum() >= 21 && kodlu && (kod == "016" || kod == "017" || kod == "019" || kod == "519") && !gvMuafSayili)
            d.Fail(msg::GvMuafSayisiYok);
    }
    // The loop above has nothing to say about a table without rows, so that case is asked for by
    // itself.
    if (d.Rows(kMatrah) == 0)
        d.Fail(msg::MatrahTablosuBos);
    // The difference may lie on either side: with 100.00 gathered, an entered 100.001 passes and
    // 100.01 is refused.
    if ((damga - d.FieldNumber("txtTevDamgaVergisi")).Abs() > kDamgaToleransi)
        d.Fail(msg::DamgaVergisiEsit);
}

/// The staff whose tax the technology-zone or the R&D annex writes off owe no stamp duty on those wages: the laws of
/// both exempt it, so their stamp duty withheld is 0. They are known by the citizen numbers of those annexes.
QSet<QString> DamgaVergisindenMuaflar(const MuhSgkDenetim& d)
{
    // A set, so an employee who stands in both annexes counts once. Its size is later compared
    // with a row's number of workers, which a double count would distort.
    QSet<QString> numbers;
    for (const auto& [grid, column] :
         {std::pair{kTeknolojiCalisanlar, "clG4KBgv46Casack"}, std::pair{kArgeCalisanlar, "clGVSEGVtojCisTC"}}) {
        for (int row = 0; row < d.Rows(grid); ++row)
            numbers << d.Text(grid, row, column).trimmed();
    }
    // Rows without a citizen number must not count as an employee. Null and empty strings are
    // equal in Qt, so this one call removes both.
    numbers.remove(QString());
    return numbers;
}

// Holds the workers' table against the codes of the tax table: a count of exempt or other workers
// needs a code that explains it, and a row with workers needs its amounts. The codes are looked up
// once, before the loop over the rows.
void CheckCalisanSayilari(const MuhSgkDenetim& d)
{
    const bool sgkMuafKodu = AnyCode(d, kMatrah, kMatrahKod, {"013", "014", "015", "018"});
    const bool digerUcretliKodu =
        AnyCode(d, kMatrah, kMatrahKod, {"012", "013", "014", "015", "016", "017", "018", "019"});
    // From version 21 the ship employees of code 519 are exempt employees too.
    const bool v21 = d.Surum() >= 21;
    // The same codes as in CheckMatrahVeVergiBildirimi, which asks the other way round: there the
    // code calls for a count, here the count calls for a code.
    const bool gvMuafKodu =
        AnyCode(d, kMatrah, kMatrahKod, {"016", "017", "019"}) || (v21 && d.Has(kMatrah, kMatrahKod, "519"));
    // Version 21 of the first variant needs the ship employees' annex when code 519 is declared.
    const bool gemiEksik =
        v21 && d.IlkVaryant() && d.Has(kMatrah, kMatrahKod, "519") && d.Rows("cxgrdtblvw4990Gemi") == 0;
    // The second variant's month names its employees in one of its two rows.
    const auto sayili = [&](int row) { return row < d.Rows(kCalisan) && d.Filled(kCalisan, row, kToplamCalisan); };
    if (!d.IlkVaryant() && d.Aylik() && !sayili(0) && !sayili(1))
        d.Fail(msg::AylikIsciSayilari);
    // The number of different employees without stamp duty in the whole declaration. The annexes
    // do not tell which row of the workers' table an employee belongs to, so each row is compared
    // with this one figure.
    const qsizetype damgaMuaf = DamgaVergisindenMuaflar(d).size();
    for (int row = 0; row < d.Rows(kCalisan); ++row) {
        if (d.Whole(kCalisan, row, kSgkMuaf) > 0 && !sgkMuafKodu)
            d.Fail(msg::SgkMuafKod);
        // Odd rows hold the other workers and even rows the minimum-wage earners, in one pair for
        // each month: rows 0 and 1, 2 and 3, 4 and 5.
        if (row % 2 == 1 && d.Whole(kCalisan, row, kToplamCalisan) > 0 && !digerUcretliKodu)
            d.Fail(msg::DigerUcretliKod);
        if (d.Whole(kCalisan, row, kGvMuaf) > 0 && !gvMuafKodu)
            d.Fail(v21 ? msg::GvMuafKod_21 : msg::GvMuafKod);
        if (d.Filled(kCalisan, row, kToplamCalisan)) {
            // The minimum-wage earners' rows withhold nothing: the exemptions take their income tax and stamp duty
            // whole, so their withholding totals are 0. A row whose employees are all exempt from income tax
            // withholds no income tax either, as the tax base's exempt codes hold, and a row whose employees are all
            // among the write-off annexes' staff no stamp duty.
            const bool asgariUcretli = row % 2 == 0;
            const int calisan = d.Whole(kCalisan, row, kToplamCalisan);
            // The second test keeps a row with 0 workers and 0 exempt from passing as one whose
            // workers are all exempt, since 0 >= 0 holds.
            const bool hepsiGvMuaf = d.Whole(kCalisan, row, kGvMuaf) >= calisan && d.Whole(kCalisan, row, kGvMuaf) > 0;
            // With 3 exempt employees in the annexes, a row of 3 workers may show a stamp duty of
            // 0, but a row of 4 may not, since at least one of them owes it.
            const bool hepsiDvMuaf = calisan > 0 && damgaMuaf >= calisan;
            for (const char* column : {kGvMatrah, kAuiGv, kGvKesinti, kAuiDv, kDvKesinti}) {
                // The columns are compared by address. This works because the loop's list and
                // these tests name the same arrays; a literal with the same text could lie
                // elsewhere and not match.
                const bool kesinti = (asgariUcretli && (column == kGvKesinti || column == kDvKesinti)) ||
                                     (hepsiGvMuaf && column == kGvKesinti) || (hepsiDvMuaf && column == kDvKesinti);
                const Decimal value = d.Number(kCalisan, row, column);
                // An amount must be above 0, except a withholding that is excused, which may also
                // be exactly 0. A negative amount is refused in both cases.
                if (!(value > Decimal()) && !(kesinti && value == Decimal()))
                    d.Fail(msg::CalisanToplamlari);
            }
        }
        // The exempted stamp duty may not exceed the income-tax base of the same row; equal
        // amounts pass.
        if (d.Number(kCalisan, row, kAuiDv) > d.Number(kCalisan, row, kGvMatrah))
            d.Fail(msg::AuiDvMatrahi);
        if (!d.IlkVaryant() && d.Number(kCalisan, row, kGvKesinti) > d.Number(kCalisan, row, kGvMatrah))
            d.Fail(msg::GvKesintiMatrahi);
        if (gemiEksik)
            d.Fail(msg::Kod519GemiYok);
    }
}

// Checks the form of the workers' rows: which of them may be filled, how long the counts are, and
// whether the exemptions stay below the ceiling of their month multiplied by the number of
// workers.
void CheckVergiBildirimiSatirlari(const MuhSgkDenetim& d)
{
    for (int row = 0; row < d.Rows(kCalisan); ++row) {
        // Each month of a quarter has its own ceiling from version 21; before, the first month's stood for all.
        const int ay = d.Surum() >= 21 ? d.Ay() + row / 2 : d.Ay();
        // When Ay() is 4 in a quarter, from version 21 rows 0 and 1 take the ceiling of month 4,
        // rows 2 and 3 that of month 5, and rows 4 and 5 that of month 6.
        const AsgariUcretIstisnasi tavan = AsgariUcretIstisnaTutari(d.Surum(), d.Yil(), ay);
        // A monthly declaration has one pair of rows, 0 and 1. Filled takes a numeric 0 as an
        // entry, so the cells of the later rows must be empty and not merely 0.
        if (d.Aylik() && row >= 2) {
            for (const char* column :
                 {kToplamCalisan, kGvMatrah, kGvMuaf, kSgkMuaf, kGvKesinti, kAuiDv, kAuiGv, kDvKesinti}) {
                if (d.Filled(kCalisan, row, column))
                    d.Fail(msg::AylikIlkAy);
            }
        }
        // Counts the characters of the cell's text, so 999999 is the longest count that fits.
        if (d.Text(kCalisan, row, kToplamCalisan).size() > 6)
            d.Fail(msg::ToplamCalisanHane);
        if (d.Text(kCalisan, row, kGvMuaf).size() > 6)
            d.Fail(msg::GvMuafHane);
        if (d.Text(kCalisan, row, kSgkMuaf).size() > 6)
            d.Fail(msg::SgkMuafHane);
        // The totals as the page shows them, against the ceiling for every employee.
        const int calisan = d.Whole(kCalisan, row, kToplamCalisan);
        // With a ceiling of 100.50 and 10 workers, a total of 1005.00 passes and 1005.01 does not.
        // A row without workers has a ceiling of 0, so an exemption above 0 is refused there.
        if (MuhSgkDenetim::AsShown(d.Number(kCalisan, row, kAuiGv)) > tavan.gelirVergisi * calisan)
            d.Fail(msg::AuiGvTavan.Format(MuhSgkDenetim::Shown(tavan.gelirVergisi)));
        if (MuhSgkDenetim::AsShown(d.Number(kCalisan, row, kAuiDv)) > tavan.damgaVergisi * calisan)
            d.Fail(msg::AuiDvTavan.Format(MuhSgkDenetim::Shown(tavan.damgaVergisi)));
    }
}

// --- The annexes.

void CheckEkToplamlari(const MuhSgkDenetim& d)
{
    // The R&D table lists one employee in each row, and the rows must be as many as the
    // workplaces' counts add up to. When both are empty the two sides are 0 and agree.
    if (d.Rows(kArgeCalisanlar) != RoundedCount(d.Sum(kArgeIsyerleri, "clGVSKGVtojPsolSis")))
        d.Fail(msg::ArgeIsciSayisi);
    // The tax withheld on wages, which limits the write-offs checked below. The free-zone
    // comparison adds code 015 to it.
    const Decimal vergi = TaxOf(d, {"011", "012", "014"});
    if (d.Sum(kArgeCalisanlar, "clGVSEGVtojAeUettri") > vergi)
        d.Fail(Joined(msg::ArgeMatrah1, msg::ArgeMatrah2));
    if (d.Sum(kSerbestTutarlar, "clGVTTSBhg") > vergi + TaxOf(d, {"015"}))
        d.Fail(Joined(msg::SerbestBolgeVergi1, msg::SerbestBolgeVergi2));
    // Only the employees are rounded: a free-zone count of 10.4 is above 10 of them.
    if (d.Sum(kSerbestTutarlar, "clGVTTSBisSasi") > Decimal(RoundedCount(d.Sum(kCalisan, kToplamCalisan))))
        d.Fail(msg::SerbestBolgeIsci);
    // The deferred or written-off amount comes from a field of the page, not from a grid; an
    // amount equal to the withheld tax passes.
    if (d.FieldNumber("txtKanun4691TecilTut") > vergi)
        d.Fail(msg::Kanun4691Terkin);
    // From version 20 the column is no longer shown nor written, yet the payroll still fills it with the R&D staff's
    // withheld tax, which the rule keeps checking against the tax withheld.
    if (d.Sum(kArgeCalisanlar, "clGVSEGVtojAeH") > vergi)
        d.Fail(msg::ArgeKesilenVergi);
    // Code 017 needs the list of law 6550 employees. The opposite direction, a list without its
    // code, is refused by the rules of that annex.
    if (d.Has(kMatrah, kMatrahKod, "017") && d.Rows(kKanun6550Calisanlar) == 0)
        d.Fail(msg::Kod017Kanun6550);
}

/// An annex table with rows needs a row of one of these codes in the tax table.
void KodGerekli(const MuhSgkDenetim& d, const QString& grid, std::initializer_list<const char*> codes,
                const Caption& message)
{
    // A table without rows needs no code. Several codes in the list are alternatives: one of them
    // is enough.
    if (d.Rows(grid) > 0 && !AnyCode(d, kMatrah, kMatrahKod, codes))
        d.Fail(message);
}

/// A technology-zone employee started on a day before today.
void CheckGvk4691BaslamaTarihi(const MuhSgkDenetim& d, int row)
{
    // The date is asked for before it is compared, so that a missing one gets its own message.
    if (!d.Filled(kTeknolojiCalisanlar, row, "clG4KBgv46CasaseslaTih"))
        d.Fail(msg::Gvk4691TarihYok.Format(row + 1));
    // Today is refused as well as later days. An empty cell gives an invalid date, which Qt orders
    // before the valid ones, so it is not reported here as too late.
    if (d.Date(kTeknolojiCalisanlar, row, "clG4KBgv46CasaseslaTih") >= Today())
        d.Fail(msg::Gvk4691TarihBugun.Format(row + 1));
}

void CheckGvk4691Calisanlari(const MuhSgkDenetim& d)
{
    for (int row = 0; row < d.Rows(kTeknolojiCalisanlar); ++row)
        CheckGvk4691BaslamaTarihi(d, row);
}

/// Whether some row holds a greater amount in column `a` than in `b`, empty cells counting 0.
bool Greater(const MuhSgkDenetim& d, const QString& grid, const QString& a, const QString& b)
{
    for (int row = 0; row < d.Rows(grid); ++row) {
        // The first such row settles the question, which is why the messages that rest on this
        // speak of the table and name no row.
        if (d.Number(grid, row, a) > d.Number(grid, row, b))
            return true;
    }
    return false;
}

/// The cells that a row must have filled, each with its message, in their order.
void Required(const MuhSgkDenetim& d, const QString& grid, int row,
              std::initializer_list<std::pair<const char*, Message>> cells)
{
    for (const auto& [column, message] : cells) {
        // Filled accepts a numeric 0, so this asks that something was entered, not that it is
        // above 0.
        if (!d.Filled(grid, row, column))
            d.Fail(message.Format(row + 1));
    }
}

/// Each row of an annex table stands under one of the codes in the tax table, and has these cells filled.
void KodluSatirlar(const MuhSgkDenetim& d, const QString& grid, std::initializer_list<const char*> codes,
                   const Message& codeMessage, std::initializer_list<std::pair<const char*, Message>> cells)
{
    for (int row = 0; row < d.Rows(grid); ++row) {
        // Asked inside the loop so that an empty table needs no code. The repeated question costs
        // little, as Has answers it from the codes it has kept.
        KodGerekli(d, grid, codes, codeMessage);
        Required(d, grid, row, cells);
    }
}

/// The yearly bounds of the employees of the R&D, technology-zone and research-infrastructure annexes from version
/// 21: forty times the gross minimum wage, and the tax on the minimum wage that one employee may offset.
struct AsgariUcretSiniri {
    int yil;
    // For 2025 this is 40 x 26005.50 = 1040220, and for 2026 it is 40 x 33030 = 1321200.
    Decimal kirkKati;
    // The most that one employee's cell of tax to be offset may hold.
    Decimal isabetEdenVergi;
};
// The years must rise without a gap. Sinirlar takes the first entry as the earliest year covered
// and the last for a year it does not find, so a year missing in the middle would be given the
// last entry's bounds.
const AsgariUcretSiniri kAsgariUcretSinirlari[] = {{2025, 1040220_d, 3315.7_d}, {2026, 1321200_d, 4211.33_d}};

/// The bounds of the declaration's year, a year after the table taking its last; none before it or before version 21.
std::optional<AsgariUcretSiniri> Sinirlar(const MuhSgkDenetim& d)
{
    // Without bounds the callers skip the ceiling checks: a version 20 declaration, or one for
    // 2024, has its cells asked for but not limited.
    if (d.Surum() < 21 || d.Yil() < std::begin(kAsgariUcretSinirlari)->yil)
        return std::nullopt;
    for (const AsgariUcretSiniri& sinir : kAsgariUcretSinirlari) {
        if (sinir.yil == d.Yil())
            return sinir;
    }
    // Reached for a year after the table: 2027, for example, takes the bounds of 2026.
    return *std::prev(std::end(kAsgariUcretSinirlari));
}

/// A cell above its bound tells the bound as an amount.
void Sinir(const MuhSgkDenetim& d, const QString& grid, int row, const QString& column, Decimal bound,
           const Message& message)
{
    // A cell equal to the bound passes, and an empty one reads as 0 and passes too; whether it
    // must be filled is for Required to ask.
    if (d.Number(grid, row, column) > bound)
        d.Fail(message.Format(row + 1, FormatPlain(bound)));
}

void CheckGvk4691Isyerleri(const MuhSgkDenetim& d)
{
    // Workplaces and code 017 go together: both present or both absent passes, and each one
    // without the other has its own message.
    const bool kod017 = d.Has(kMatrah, kMatrahKod, "017");
    if (d.Rows(kTeknolojiIsyerleri) > 0 && !kod017)
        d.Fail(msg::Gvk4691IsyeriKod);
    if (d.Rows(kTeknolojiIsyerleri) == 0 && kod017)
        d.Fail(msg::Gvk4691IsyeriYok);
}

/// The second variant's workplaces of the technology zones: each with its cells, and with the employees that their
/// own table lists, not the R&D annex's.
void CheckGvk4691Isyerleri_2(const MuhSgkDenetim& d)
{
    for (int row = 0; row < d.Rows(kTeknolojiIsyerleri); ++row) {
        Required(d, kTeknolojiIsyerleri, row,
                 {{"clG4KBgv46isri", msg::Gvk4691IsyeriVergiDairesi},
                  {"clG4KBgv46isriniit", msg::Gvk4691IsyeriYeniUnite},
                  {"clG4KBgv46isrikiit", msg::Gvk4691IsyeriEskiUnite},
                  {"clG4KBgv46isriko", msg::Gvk4691IsyeriIlKodu},
                  {"clG4KBgv46isritIerNo", msg::Gvk4691IsyeriAltIsveren},
                  {"clG4KBgv46isrire", msg::Gvk4691IsyeriAdresi},
                  {"clG4KBgv46isriojod", msg::Gvk4691IsyeriProjeKodu},
                  {"clG4KBgv46isrilg", msg::Gvk4691IsyeriBolge}});
        // A workplace counts here once its first cell is filled. One employee anywhere in the
        // annex is enough, as the employees are not matched to a workplace.
        if (d.Filled(kTeknolojiIsyerleri, row, "clG4KBgv46isri") && d.Rows(kTeknolojiCalisanlar) == 0)
            d.Fail(d.Surum() >= 20 ? msg::Gvk4691IsyeriCalisanYok : msg::Gvk4691IsyeriCalisanYok_7);
    }
}

/// The second variant's workplaces of the R&D annex: with a wage code to cancel from, with employees whose tax is
/// cancelled, and each with its registry number and address.
void CheckArgeIsyerleri_2(const MuhSgkDenetim& d)
{
    // Nothing is asked of an annex that is not used. Without this return, the missing employees
    // below would be reported for declarations without R&D workplaces.
    if (d.Rows(kArgeIsyerleri) == 0)
        return;
    KodGerekli(d, kArgeIsyerleri, {"011", "012"}, msg::ArgeKod);
    if (d.Rows(kArgeCalisanlar) == 0)
        d.Fail(msg::ArgeTerkinYok);
    for (int row = 0; row < d.Rows(kArgeIsyerleri); ++row)
        Required(d, kArgeIsyerleri, row,
                 {{"clGVSKGVtojSil", msg::ArgeIsyeriSicil}, {"clGVSKGVtojAes", msg::ArgeIsyeriAdres}});
}

/// The second variant's workplaces of law 6550, under code 017, each with its project's term, registry and address.
void CheckKanun6550Isyerleri_2(const MuhSgkDenetim& d)
{
    // The project's term must have both its dates, but their order is not compared.
    KodluSatirlar(d, kKanun6550Isyerleri, {"017"}, msg::Kanun6550Kod,
                  {{"clBKBIkaun50yePreBlaicri", msg::Kanun6550ProjeBaslangic},
                   {"clBKBIkaun50yePreBisri", msg::Kanun6550ProjeBitis},
                   {"clBKBIkaun50yeSso", msg::Kanun6550SgkIsyeriNo},
                   {"clBKBIkaun50yeAds", msg::Kanun6550IsyeriAdresi}});
}

/// The second variant's employees of the technology zones: each started before today, with its zone and project, its
/// name and its citizen number.
void CheckGvk4691Calisanlari_2(const MuhSgkDenetim& d)
{
    for (int row = 0; row < d.Rows(kTeknolojiCalisanlar); ++row) {
        // The start date comes first, so its message precedes those of the row's missing cells.
        CheckGvk4691BaslamaTarihi(d, row);
        Required(d, kTeknolojiCalisanlar, row,
                 {{"clG4KBgv46IsrilgePjedu", msg::Gvk4691BolgeProje},
                  {"clG4KBgv46CasadSad", msg::Gvk4691CalisanAdSoyad},
                  {"clG4KBgv46Casack", msg::Gvk4691CalisanTckn}});
    }
}

/// The second variant's employees of the R&D annex: under a wage code, each with its name, citizen number, start and
/// rate of write-off.
void CheckArgeTerkinTutarlari_2(const MuhSgkDenetim& d)
{
    // Unlike CheckArgeTerkinTutarlari_20, this asks for the employee's identity, start and rate
    // alone and compares no amounts.
    KodluSatirlar(d, kArgeCalisanlar, {"011", "012"}, msg::ArgeKod,
                  {{"clGVSEGVtojCisAdya", msg::TerkinAdSoyad},
                   {"clGVSEGVtojCisTC", msg::TerkinTckn},
                   {"clGVSEGVtojIasmari", msg::TerkinTarih},
                   {"clGVSEGVtojTkira", msg::TerkinOrani}});
}

/// The second variant's employees of law 6550: under code 017, each with its citizen number and time worked, and
/// some where there are workplaces.
void CheckKanun6550Calisanlari_2(const MuhSgkDenetim& d)
{
    KodluSatirlar(
        d, kKanun6550Calisanlar, {"017"}, msg::Kanun6550Kod,
        {{"clBKBIkaun50linTN", msg::Kanun6550PersonelTckn}, {"clBKBIkaun50linCisanre", msg::Kanun6550CalismaSuresi}});
    // Stands outside the row checks, because the case it looks for is an employees' table that has
    // no rows.
    if (d.Rows(kKanun6550Isyerleri) > 0 && d.Rows(kKanun6550Calisanlar) == 0)
        d.Fail(Joined(msg::Kanun6550Calisanlar1, msg::Kanun6550Calisanlar2));
}

/// Each athlete's withholding of temporary article 72 names its rate.
void CheckGvkGecici72(const MuhSgkDenetim& d)
{
    const QString grid = "cxgrdtblvwGG7M";
    for (int row = 0; row < d.Rows(grid); ++row)
        Required(d, grid, row, {{"clGG7MgvGeciTeifOr", msg::Gecici72TevkifatOrani}});
}

void CheckGvk4691Calisanlari_20(const MuhSgkDenetim& d)
{
    for (int row = 0; row < d.Rows(kTeknolojiCalisanlar); ++row) {
        // The same two tests as in CheckGvk4691BaslamaTarihi, written out here because a start of
        // today or later has a message of its own, TerkinTarihBugun.
        if (!d.Filled(kTeknolojiCalisanlar, row, "clG4KBgv46CasaseslaTih"))
            d.Fail(msg::Gvk4691TarihYok.Format(row + 1));
        if (d.Date(kTeknolojiCalisanlar, row, "clG4KBgv46CasaseslaTih") >= Today())
            d.Fail(msg::TerkinTarihBugun.Format(row + 1));
        Required(d, kTeknolojiCalisanlar, row,
                 {{"clG4KBgv46ArgeUcrMat", msg::TerkinArgeUcretMatrahi},
                  {"clG4KBgv46ArgeAzUcrMat", msg::TerkinAzamiUcretMatrahi},
                  {"clG4KBgv46ArgeVergiTut", msg::TerkinTesvikVergisi},
                  {"clG4KBgv46ArgeVergiTut2", msg::TerkinUcretVergisi},
                  {"clG4KBgv46MahEdVerTut", msg::TerkinMahsupEdilebilecek}});
        // From version 21, and for years from 2025, two cells have a ceiling for each employee:
        // the limited wage base and the tax to be offset. Otherwise Sinirlar is empty and the
        // cells need only be filled.
        if (const std::optional<AsgariUcretSiniri> sinir = Sinirlar(d)) {
            Sinir(d, kTeknolojiCalisanlar, row, "clG4KBgv46ArgeAzUcrMat", sinir->kirkKati, msg::TeknolojiAzamiTavan);
            Sinir(d, kTeknolojiCalisanlar, row, "clG4KBgv46MahEdVerTut", sinir->isabetEdenVergi, msg::MahsupTavan);
        }
    }
    // Code 017 needs technology-zone employees even when the annex is empty, a case that the loop
    // above never reaches.
    if (d.Rows(kTeknolojiCalisanlar) == 0 && d.Has(kMatrah, kMatrahKod, "017"))
        d.Fail(msg::Gvk4691CalisanYok);
    // The limited wage base is a part of the whole one, so it may equal but not exceed it.
    if (Greater(d, kTeknolojiCalisanlar, "clG4KBgv46ArgeAzUcrMat", "clG4KBgv46ArgeUcrMat"))
        d.Fail(Joined(msg::Gvk4691Azami1, msg::Gvk4691Azami2));
}

void CheckArgeTerkinTutarlari_20(const MuhSgkDenetim& d)
{
    // Added up here and not through Sum, which leaves out amounts below 0: rows of 500 and -100
    // make 400 here, where Sum would give 500.
    Decimal vergi;
    for (int row = 0; row < d.Rows(kArgeCalisanlar); ++row) {
        KodGerekli(d, kArgeCalisanlar, {"011", "012"}, msg::ArgeKod);
        Required(d, kArgeCalisanlar, row,
                 {{"clGVSEGVtojCisAdya", msg::TerkinAdSoyad},
                  {"clGVSEGVtojCisTC", msg::TerkinTckn},
                  {"clGVSEGVtojIasmari", msg::TerkinTarih},
                  {"clGVSEGVtojButreopm", msg::TerkinBrutUcret},
                  {"clGVSEGVtojAeUettri", msg::TerkinArgeYenilikMatrahi},
                  {"clGVSEGVAzUcMat", msg::TerkinArgeAzamiUcretMatrahi},
                  {"clGVSEGVTesUcMatUzHesVerTut", msg::TerkinTesvikVergisi},
                  {"clGVSEGVUcMatUzHesVerTut", msg::TerkinUcretVergisi},
                  {"clGVSEGVMahEdVerTut", msg::TerkinMahsupEdilebilecek},
                  {"clGVSEGVAsUcVerTut", msg::TerkinMahsupSonrasi},
                  {"clGVSEGVtojTkira", msg::TerkinOrani}});
        // Negative amounts count too.
        vergi += d.Number(kArgeCalisanlar, row, "clGVSEGVUcMatUzHesVerTut");
        // The bounds are the same as for the technology zones, set against this annex's own two
        // columns.
        if (const std::optional<AsgariUcretSiniri> sinir = Sinirlar(d)) {
            Sinir(d, kArgeCalisanlar, row, "clGVSEGVAzUcMat", sinir->kirkKati, msg::ArgeAzamiTavan);
            Sinir(d, kArgeCalisanlar, row, "clGVSEGVMahEdVerTut", sinir->isabetEdenVergi, msg::MahsupTavan);
        }
    }
    // Together with the comparison after it, this keeps the amounts of a row in order: the tax on
    // the incentive base is at most the limited base, and the limited base is at most the R&D
    // base.
    if (Greater(d, kArgeCalisanlar, "clGVSEGVAzUcMat", "clGVSEGVtojAeUettri"))
        d.Fail(Joined(msg::ArgeAzami1, msg::ArgeAzami2));
    if (Greater(d, kArgeCalisanlar, "clGVSEGVTesUcMatUzHesVerTut", "clGVSEGVAzUcMat"))
        d.Fail(Joined(msg::ArgeTesvikVergisi1, msg::ArgeTesvikVergisi2));
    if (vergi > Decimal() && vergi > TaxOf(d, {"011", "012", "014"}))
        d.Fail(Joined(msg::ArgeUcretVergisi1, msg::ArgeUcretVergisi2));
}

void CheckKanun6550Calisanlari_20(const MuhSgkDenetim& d)
{
    for (int row = 0; row < d.Rows(kKanun6550Calisanlar); ++row) {
        KodGerekli(d, kKanun6550Calisanlar, {"017"}, msg::Kanun6550Kod);
        // Asks for the three wage figures; the citizen number and the time worked that
        // CheckKanun6550Calisanlari_2 asks for are not among them.
        Required(d, kKanun6550Calisanlar, row,
                 {{"clBKBIkaun50linCIBUT", msg::Kanun6550BrutUcret},
                  {"clBKBIkaun50linIKUM", msg::Kanun6550IstisnaUcret},
                  {"clBKBIkaun50linVTUM", msg::Kanun6550VergiyeTabiUcret}});
        // Of the three wages the exempt one alone has a ceiling, and this only where Sinirlar
        // gives bounds.
        if (const std::optional<AsgariUcretSiniri> sinir = Sinirlar(d))
            Sinir(d, kKanun6550Calisanlar, row, "clBKBIkaun50linIKUM", sinir->kirkKati, msg::Kanun6550IstisnaTavan);
    }
    if (d.Rows(kKanun6550Isyerleri) > 0 && d.Rows(kKanun6550Calisanlar) == 0)
        d.Fail(Joined(msg::Kanun6550Calisanlar1, msg::Kanun6550Calisanlar2));
    // The exempt wage is a part of the gross wage: with a gross of 1000, an exempt 1000 passes and
    // 1000.01 is refused.
    if (Greater(d, kKanun6550Calisanlar, "clBKBIkaun50linIKUM", "clBKBIkaun50linCIBUT"))
        d.Fail(msg::Kanun6550IstisnaBrut);
}

void CheckGemiCalisanlariBildirimi(const MuhSgkDenetim& d)
{
    const QString grid = "cxgrdtblvw4990Gemi";
    for (int row = 0; row < d.Rows(grid); ++row) {
        // Rows in the ship annex need code 519. The opposite demand, code 519 without the annex,
        // is made for the first variant in CheckCalisanSayilari.
        KodGerekli(d, grid, {"519"}, msg::GemiKod);
        Required(d, grid, row,
                 {{"cl4990GemiSicilNo", msg::GemiSicilNo},
                  {"cl4990GemiAdSoyad", msg::GemiAdSoyad},
                  {"cl4990GemiTcNo", msg::GemiTckn},
                  {"cl4990GemiIseBasTar", msg::GemiTarih},
                  {"cl4990GemiBrutUcret", msg::GemiBrutUcret},
                  {"cl4990GemiKesGV", msg::GemiKesilmeyenGv}});
    }
}

void CheckFaaliyetKonusu(const MuhSgkDenetim& d)
{
    for (int row = 0; row < d.Rows("cxgrdtblvwIKBH"); ++row) {
        // A row of the revenue table must name its field of activity, as the revenue and the wages
        // of the deduction are given by field.
        if (d.Text("cxgrdtblvwIKBH", row, "clIGvk33FaalKonu").isEmpty())
            d.Fail(msg::FaaliyetKonusuYok);
    }
    // The field of activity of the refund sheet belongs to its tables; the article 33 rows need only their own.
    if (!d.Field("txtFaaliyetKonusu").trimmed().isEmpty() && d.Rows(kIadeIsyerleri) == 0 && d.Rows(kIadeTutarlar) == 0)
        d.Fail(msg::IadeFaaliyetKonusuFazla);
}

void CheckGvk33Bildirimi(const MuhSgkDenetim& d)
{
    const QString grid = "cxgrdtblvwIEHE";
    for (int row = 0; row < d.Rows(grid); ++row) {
        if (d.Text(grid, row, "clIEHEGV33tiamaletnu").isEmpty())
            d.Fail(msg::FaaliyetKonusuYok);
        // An amount of exactly 2550.32 passes. The limit holds for each row by itself, not for the
        // total of an employee who has several rows.
        if (d.Number(grid, row, "clIEHEGV33tiamdilelekAmi") > kGvk33Azami)
            d.Fail(msg::Gvk33Azami);
    }
}

/// The second variant's revenue of the article 33 deduction: each field of activity with its foreign share, of at least
/// 85 per cent, and as many employees as that field's own wage rows.
void CheckYurtDisiHasilat_2(const MuhSgkDenetim& d)
{
    const QString grid = "cxgrdtblvwIKBH";
    // Counts the wage rows of each field of activity before the revenue rows are read. Three wage
    // rows under one field make 3, which that field's headcount must then equal.
    QHash<QString, int> ucretSatirlari;
    for (int row = 0; row < d.Rows(kGvk33Ucretler); ++row)
        ++ucretSatirlari[d.Text(kGvk33Ucretler, row, "clIEHEGV33tiamaletnu")];
    for (int row = 0; row < d.Rows(grid); ++row) {
        const QString faaliyet = d.Text(grid, row, "clIGvk33FaalKonu");
        if (faaliyet.isEmpty())
            d.Fail(msg::FaaliyetKonusuYok);
        // The refund sheet's field of activity belongs to its own tables, not to this annex.
        if (!d.Field("txtFaaliyetKonusu").trimmed().isEmpty() && d.Rows(kIadeIsyerleri) == 0 &&
            d.Rows(kIadeTutarlar) == 0)
            d.Fail(msg::IadeFaaliyetKonusuFazla_2);
        // Asked before the comparison with 85 below, where an empty share would read as 0 and be
        // reported as too low.
        if (!d.Filled(grid, row, "clIKBHGV33Halaay"))
            d.Fail(msg::Gvk33HasilatPayi.Format(row + 1));
        // The headcount is compared when it is given. A field without wage rows has the value 0 in
        // the hash, so its headcount must then be 0.
        if (d.Filled(grid, row, "clIKBHGV33plIs") &&
            d.Number(grid, row, "clIKBHGV33plIs") != Decimal(ucretSatirlari.value(faaliyet)))
            d.Fail(Joined(msg::Gvk33FaaliyetIsciSayisi, msg::Gvk33FaaliyetIsciSayisi2));
        // A share of exactly 85 passes.
        if (d.Number(grid, row, "clIKBHGV33Halaay") < Decimal(85))
            d.Fail(msg::Gvk33YurtDisiOrani);
    }
}

/// The second variant's wages of the article 33 deduction, each with its employee and amounts that fit together.
void CheckYurtDisiUcretIndirim_2(const MuhSgkDenetim& d)
{
    const QString g = kGvk33Ucretler;
    for (int row = 0; row < d.Rows(g); ++row) {
        if (d.Text(g, row, "clIEHEGV33tiamaletnu").isEmpty())
            d.Fail(msg::FaaliyetKonusuYok);
        if (d.Number(g, row, "clIEHEGV33tiamdilelekAmi") > kGvk33Azami)
            d.Fail(msg::Gvk33Azami);
        Required(d, g, row, {{"clIEHEGV33tiamKN", msg::Gvk33Tckn}, {"clIEHEGV33tiamSod", msg::Gvk33AdSoyad}});
        // Two amounts are compared when both are filled, so a missing one is not taken for 0. The
        // order asked for is gross wage, tax base, withheld tax, each at least as great as the
        // next; with a base of 900, a gross wage of 800 or a tax of 950 is refused.
        const bool matrah = d.Filled(g, row, "clIEHEGV33tiamMaah");
        if (matrah && d.Filled(g, row, "clIEHEGV33tiamutre") &&
            d.Number(g, row, "clIEHEGV33tiamutre") < d.Number(g, row, "clIEHEGV33tiamMaah"))
            d.Fail(Joined(msg::Gvk33Ucretler, msg::Gvk33BrutUcret));
        if (matrah && d.Filled(g, row, "clIEHEGV33tiamsaanGV") &&
            d.Number(g, row, "clIEHEGV33tiamsaanGV") > d.Number(g, row, "clIEHEGV33tiamMaah"))
            d.Fail(Joined(msg::Gvk33Ucretler, msg::Gvk33KesilenVergi));
    }
}

// Checks the free-zone annex and the fields of activity of two sheets. The two text fields differ
// by the end of their names: txtFaaliyetKonusu goes with the refund workplaces,
// txtFaaliyetKonusuGVTevTutar with the free-zone ones.
void CheckSerbestBolgeTevkifat(const MuhSgkDenetim& d)
{
    for (int row = 0; row < d.Rows(kSerbestTutarlar); ++row) {
        // The cell's own number, whatever the separators of the user's settings.
        if (!(d.Number(kSerbestTutarlar, row, "clGVTTSBuctTar") > Decimal()))
            d.Fail(msg::SerbestBolgeUcret);
    }
    // Workplaces need amounts, but amounts without a workplace are not refused here.
    if (d.Rows(kSerbestIsyerleri) > 0 && d.Rows(kSerbestTutarlar) == 0)
        d.Fail(Joined(msg::SerbestBolgeTutarlar1, msg::SerbestBolgeTutarlar2));
    if (d.Rows(kIadeIsyerleri) > 0 && d.Field("txtFaaliyetKonusu").isEmpty())
        d.Fail(msg::IadeFaaliyetKonusu);
    if (d.Rows(kSerbestIsyerleri) > 0 && d.Field("txtFaaliyetKonusuGVTevTutar").isEmpty())
        d.Fail(msg::TevkifatFaaliyetKonusu);
}

void CheckGVTevkifatIadeEki(const MuhSgkDenetim& d)
{
    // One direction only: refund workplaces need the table of amounts.
    if (d.Rows(kIadeIsyerleri) > 0 && d.Rows(kIadeTutarlar) == 0)
        d.Fail(Joined(msg::IadeEkiTutarlar1, msg::IadeEkiTutarlar2));
}

void CheckIsyeriBilgileri(const MuhSgkDenetim& d)
{
    const QString grid = "cxgrdtblvwIB";
    for (int row = 0; row < d.Rows(grid); ++row) {
        // Exactly 6 digits after trimming, so an empty cell is refused by the same message as a
        // malformed one. The address number below works the same way with 10.
        if (!IsDigits(d.Text(grid, row, "clIBtxisCE").trimmed(), 6))
            d.Fail(msg::IsyeriNace.Format(row + 1));
        if (!IsDigits(d.Text(grid, row, "clIBtxisreNo").trimmed(), 10))
            d.Fail(msg::IsyeriAdresNo.Format(row + 1));
        const QString mudurluk = d.Text(grid, row, "clIBtxisciudlu").trimmed();
        const QString sicil = d.Text(grid, row, "clIBtxiscio").trimmed();
        // The directorate 9999 goes with a registry number of sixteen nines and no other. When
        // either cell is empty the pair is not judged.
        if (!mudurluk.isEmpty() && !sicil.isEmpty() && mudurluk == "9999" && sicil != QString(16, '9'))
            d.Fail(msg::IsyeriSicil9999.Format(row + 1));
    }
    if (d.Rows(grid) == 0)
        d.Fail(msg::IsyeriYok);
}

void CheckYeraltiMadenIsletmeleri(const MuhSgkDenetim& d)
{
    // The order here is the order of the messages. The address entry also marks the place in the
    // loop where the licence registry is asked for, so the registry would no longer be checked if
    // that entry were taken out.
    const std::pair<const char*, Message> gerekli[] = {{"clYMIBymalmari", msg::MadenCalismaYeri},
                                                       {"clYMIBymulduIl", msg::MadenIlIlce},
                                                       {"clYMIBymadCii", msg::MadenCinsi},
                                                       {"clYMIBymSK", msg::MadenSsk},
                                                       {"clYMIBymdr", msg::MadenAdres}};
    // From version 21 a mine of the first variant names its licence registry, of nine characters, before its address.
    const bool ruhsatli = d.Surum() >= 21 && d.IlkVaryant();
    for (int row = 0; row < d.Rows(kMaden); ++row) {
        KodGerekli(d, kMaden, {"016"}, msg::MadenKod);
        for (const auto& [column, message] : gerekli) {
            if (ruhsatli && message == msg::MadenAdres) {
                if (!d.Filled(kMaden, row, "clYMIBymaRuhSicNo"))
                    d.Fail(msg::MadenRuhsatSicilYok.Format(row + 1));
                // The length is that of the text as entered, blanks included. An empty cell has
                // its own message just before.
                if (d.Text(kMaden, row, "clYMIBymaRuhSicNo").size() != 9)
                    d.Fail(msg::MadenRuhsatSicilGecersiz.Format(row + 1));
            }
            if (!d.Filled(kMaden, row, column))
                d.Fail(message.Format(row + 1));
        }
        // The second variant's mines name the term of their licence.
        if (!d.IlkVaryant())
            Required(d, kMaden, row,
                     {{"clYMIBymasng", msg::MadenRuhsatBaslama}, {"clYMIBymit", msg::MadenRuhsatBitis}});
    }
    // Miners are exempt from income tax, so the exempt workers declared must be at least as many
    // as the mines employ. Both sums are rounded to whole workers first; more exempt workers than
    // miners pass, since other codes have exempt workers too.
    if (d.Rows(kMaden) > 0 && RoundedCount(d.Sum(kCalisan, kGvMuaf)) < RoundedCount(d.Sum(kMaden, "clYMIBymscayi")))
        d.Fail(msg::MadenIsciSayisi);
}

void CheckKanun6550Calisanlari(const MuhSgkDenetim& d)
{
    KodGerekli(d, kKanun6550Calisanlar, {"017"}, msg::Kanun6550Kod);
    // Asked after the code's own check and outside it, since KodGerekli says nothing about a table
    // without rows.
    if (d.Rows(kKanun6550Isyerleri) > 0 && d.Rows(kKanun6550Calisanlar) == 0)
        d.Fail(Joined(msg::Kanun6550Calisanlar1, msg::Kanun6550Calisanlar2));
}

// --- The culture annex.

void CheckKulturYatirimVeGirisimleri(const MuhSgkDenetim& d)
{
    const std::pair<const char*, Message> gerekli[] = {{"clKYVGkybBgeri", msg::KulturBelgeTarihi},
                                                       {"clKYVGkybIerdri", msg::KulturAdres},
                                                       {"clKYVGkybIericNo", msg::KulturSicil}};
    // The lengths are upper limits, counted after trimming: an address of 120 characters passes
    // and one of 121 does not.
    const std::tuple<const char*, int, Message> uzunluklar[] = {{"clKYVGkybBgeyi", 9, msg::KulturBelgeSayisiUzun},
                                                                {"clKYVGkybIerdri", 120, msg::KulturAdresUzun},
                                                                {"clKYVGkybIericNo", 30, msg::KulturSicilUzun},
                                                                {"clKYVGkybIerel", 10, msg::KulturTelUzun}};
    const QString grid = kKulturMukellef;
    for (int row = 0; row < d.Rows(grid); ++row) {
        for (const auto& [column, message] : gerekli) {
            if (d.Text(grid, row, column).trimmed().isEmpty())
                d.Fail(message);
        }
        // The second variant asks for the place of the workplace too, and for as many employees in the certificate's
        // table as the workplace employs.
        const bool ikinci = !d.IlkVaryant();
        // Asked before the kind of certificate is looked at, so the place is needed even on a row
        // that names no kind yet.
        if (ikinci && d.Text(grid, row, "clKYVGkybIerlIe").trimmed().isEmpty())
            d.Fail(msg::KulturIlIlce);
        // Without a kind of certificate it is unknown which of the two employees' tables belongs
        // to the row, so the remaining checks are passed over.
        if (!d.Filled(grid, row, "clKYVGkybBgeru"))
            continue;
        // An empty headcount is taken as 0. It is compared with the number of rows in the second
        // variant alone.
        const int isci = d.Filled(grid, row, "clKYVGkybIiSis") ? d.Whole(grid, row, "clKYVGkybIiSis") : 0;
        const int tur = d.Whole(grid, row, "clKYVGkybBgeru");
        // Kind 1 is an investment and kind 2 a venture. Each needs rows in its own table and none
        // in the other's, so a declaration cannot hold both kinds of employees.
        if (tur == 1) {
            if (d.Rows(kKulturGirisim) > 0)
                d.Fail(msg::KulturYatirimGirisimVar);
            if (d.Rows(kKulturYatirim) == 0)
                d.Fail(msg::KulturYatirimYok);
            if (ikinci && d.Rows(kKulturYatirim) != isci)
                d.Fail(msg::KulturYatirimSatirSayisi);
        } else if (tur == 2) {
            if (d.Rows(kKulturYatirim) > 0)
                d.Fail(msg::KulturGirisimYatirimVar);
            if (d.Rows(kKulturGirisim) == 0)
                d.Fail(msg::KulturGirisimYok);
        }
        // From version 21, and in the second variant, only a venture's certificate is held to the lengths.
        if ((d.Surum() >= 21 || ikinci) && tur != 2)
            continue;
        for (const auto& [column, longest, message] : uzunluklar) {
            if (CharacterCount(d.Text(grid, row, column).trimmed()) > longest)
                d.Fail(message);
        }
        // Reached in the second variant for kind 2 alone, since the condition above has already
        // passed on to the next row for any other kind.
        if (ikinci && d.Rows(kKulturGirisim) != isci)
            d.Fail(msg::KulturGirisimSatirSayisi);
    }
}

/// The employees of a culture certificate: the investment's or the venture's table, with its columns and the two
/// ways its messages name it.
struct KulturTablosu {
    // The order of the members matters: kKulturYatirimi and kKulturGirisimi fill them by position,
    // and two column names exchanged would still compile.
    const char* grid;
    const char* adSoyad;
    const char* tckn;
    const char* sigortaNo;
    const char* brutUcret;
    const char* matrah;
    const char* kesilenVergi;
    // Fills the messages of CheckKulturBelgesi about the citizen number, name, insurance number,
    // tax base and withheld tax.
    Message p;
    // Fills the message about the gross wage, which needs the name in another form.
    Message q;
};

// One check for both certificates; the table given decides which grid and columns are read. It
// goes through the employees row by row and adds up their withheld tax, to compare it at the end
// with the tax table.
void CheckKulturBelgesi(const MuhSgkDenetim& d, const KulturTablosu& t)
{
    const QString p = t.p.Text();
    Decimal kesilen;
    for (int row = 0; row < d.Rows(t.grid); ++row) {
        if (!d.Filled(t.grid, row, t.tckn))
            d.Fail(msg::KulturTcknYok.Format(p));
        // The gross wage must be above 0. An empty cell reads as 0 and is refused too.
        if (!(d.Number(t.grid, row, t.brutUcret) > Decimal()))
            d.Fail(msg::KulturBrutUcret.Format(t.q.Text()));
        if (CharacterCount(d.Text(t.grid, row, t.adSoyad).trimmed()) > 60)
            d.Fail(msg::KulturAdSoyadUzun.Format(p));
        // An upper limit only: a shorter number passes here, and a missing one was reported above.
        if (CharacterCount(d.Text(t.grid, row, t.tckn).trimmed()) > 11)
            d.Fail(msg::KulturTcknUzun.Format(p));
        if (CharacterCount(d.Text(t.grid, row, t.sigortaNo).trimmed()) > 20)
            d.Fail(msg::KulturSigortaUzun.Format(p));
        // Empty cells are kept out of the sum and are reported a few steps below. Unlike Sum, this
        // also adds amounts below 0.
        if (d.Filled(t.grid, row, t.kesilenVergi))
            kesilen += d.Number(t.grid, row, t.kesilenVergi);
        if (!d.Filled(t.grid, row, t.matrah))
            d.Fail(msg::KulturMatrahYok.Format(p));
        if (!d.Filled(t.grid, row, t.kesilenVergi))
            d.Fail(msg::KulturKesilenYok.Format(p));
        // The second variant asks each employee of an investment for the insurance number.
        if (!d.IlkVaryant() && QLatin1StringView(t.grid) == QLatin1StringView(kKulturYatirim) &&
            !d.Filled(t.grid, row, t.sigortaNo))
            d.Fail(msg::KulturSigortaNoYok.Format(row + 1));
    }
    // The limit is the withheld tax of codes 011 and 012. The R&D comparisons also count 014,
    // which is left out here.
    if (kesilen > Decimal() && kesilen > TaxOf(d, {"011", "012"}))
        d.Fail(msg::KulturVergiToplami);
}

// The values follow the member order of KulturTablosu: grid, name, citizen number, insurance
// number, gross wage, tax base, withheld tax and the two names for the messages.
const KulturTablosu kKulturYatirimi{kKulturYatirim,     "clKYBKkyStajSod",    "clKYBKkyStajKiik",
                                    "clKYBKkyStajgoaN", "clKYBKkyStajrucr",   "clKYBKkyStajliersitri",
                                    "clKygKesilenGV",   msg::KulturYatirimiP, msg::KulturYatirimiQ};
const KulturTablosu kKulturGirisimi{kKulturGirisim,     "clKGBKkgStajSod",    "clKGBKkgStajKiik",
                                    "clKGBKkgStajgoaN", "clKGBKkgStajrucr",   "clKGBKkgStajliersitri",
                                    "clKGBKkgStajv",    msg::KulturGirisimiP, msg::KulturGirisimiQ};

// --- The payments list.

void CheckOdemeler(const MuhSgkDenetim& d)
{
    // The rules of a payment follow from its code: how much of the document is needed, whether a
    // country is, and which further cells may be filled. The totals by code are left to the rules
    // that compare this table with the tax table.
    const QString g = kOdemeler;
    for (int row = 0; row < d.Rows(g); ++row) {
        const QString kod = d.Text(g, row, kOdemeKod);
        const QString belgeTuru = d.Text(g, row, "clOdemeBelgeTuru");
        const bool tarih = d.Filled(g, row, "clOdemeBelgeTarihi");
        const bool seri = d.Filled(g, row, "clOdemelerBelgeSeriSiraNo");
        // For a code outside the list the document's type decides: type 0 allows neither date nor
        // number, types 2, 4 and 5 need both, and other types are left alone. A code on the list
        // needs type, date and number together.
        if (!kBelgeDolduracakKodlar.contains(kod)) {
            if (belgeTuru == "0" && (tarih || seri))
                d.Fail(msg::OdemeBelgeYok.Format(row + 1));
            if ((belgeTuru == "2" || belgeTuru == "4" || belgeTuru == "5") && (!tarih || !seri))
                d.Fail(msg::OdemeBelgeGerekli.Format(row + 1));
        } else if (!tarih || !seri || !d.Filled(g, row, "clOdemeBelgeTuru")) {
            d.Fail(msg::OdemeBelgeTam.Format(kod, row + 1));
        }
        const bool yabanci = kUlkeKoduGirecekKodlar.contains(kod.trimmed()) ||
                             (kSerbestMeslekKodlari.contains(kod) && d.Filled(g, row, "clOdemeVKN") &&
                              d.Text(g, row, "clOdemeVKN") == "9999999999");
        // Codes on the country list need a country whatever the payee; 137 to 140 need it for the
        // tax number 9999999999.
        if (yabanci && d.Text(g, row, "clOdemelerUlkeKodu").trimmed().isEmpty())
            d.Fail(msg::OdemeUlkeKodu.Format(row + 1));
        // Type 0 is a filled cell, so it satisfies the test for a whole document above and has to
        // be refused for these four codes separately.
        if (kSerbestMeslekKodlari.contains(kod) && belgeTuru.trimmed() == "0")
            d.Fail(msg::OdemeBelgeTuruYok.Format(kod, row + 1));
        // An address number belongs to codes 041, 042 and 043; on any other code it must be left
        // empty.
        if (d.Filled(g, row, "clOdemelerAdresiNo") && kod != "041" && kod != "042" && kod != "043")
            d.Fail(msg::OdemeAdresNo);
        // Compared when both amounts are filled; a withholding equal to the gross amount passes.
        if (d.Filled(g, row, "clOdemelerKesVergiTut") && d.Filled(g, row, "clOdemeGayrisafiTutar") &&
            d.Number(g, row, "clOdemelerKesVergiTut") > d.Number(g, row, "clOdemeGayrisafiTutar"))
            d.Fail(msg::OdemeKesilenVergi);
        // VAT withheld goes with code 021. On other codes the cell may be empty or "0", and a row
        // whose code is still blank is not judged here.
        if (d.Filled(g, row, "clOdemelerKdvTevkifati") && !kod.trimmed().isEmpty() &&
            d.Text(g, row, "clOdemelerKdvTevkifati").trimmed() != "0" && kod.trimmed() != "021")
            d.Fail(msg::OdemeKdvTevkifati);
        // One of the two identity numbers is enough.
        if (!d.Filled(g, row, "clOdemeTCKN") && !d.Filled(g, row, "clOdemeVKN"))
            d.Fail(msg::OdemeKimlikYok.Format(row + 1));
    }
}

void CheckOdemeMatrahUyumu(const MuhSgkDenetim& d)
{
    const auto sums = [&](const QString& kod) {
        // The sums come in pairs: places 0 and 1 are the gross amount in the payments and in the
        // tax table, places 2 and 3 the withheld tax in the same two. The comparisons below rely
        // on this order.
        return std::array{d.SumOf(kOdemeler, "clOdemeGayrisafiTutar", kOdemeKod, kod),
                          d.SumOf(kMatrah, kMatrahGayrisafi, kMatrahKod, kod),
                          d.SumOf(kOdemeler, "clOdemelerKesVergiTut", kOdemeKod, kod),
                          d.SumOf(kMatrah, kMatrahVergi, kMatrahKod, kod)};
    };
    // The withheld tax of code 137 must first agree exactly. The loop then takes 137 again with
    // the other codes and compares gross and withheld amounts to 2 places.
    if (const auto s = sums("137"); s[2] != s[3])
        d.Fail(msg::OdemeMatrahUyumu.Format(QString("137")));
    for (const char* kod : kUyumKodlari) {
        const auto s = sums(kod);
        // A code found in neither table has 0 on both sides and passes, so the list may name codes
        // that the declaration does not use.
        if (Yuvarla(2, s[0]) != Yuvarla(2, s[1]) || Yuvarla(2, s[2]) != Yuvarla(2, s[3]))
            d.Fail(msg::OdemeMatrahUyumu.Format(QString(kod)));
    }
}

/// From version 21 every code of the tax list but the wages' stands in the payments and the other way round, with
/// the same gross and withheld totals.
void CheckVergiyeTabiIslemlerVeOdemeler(const MuhSgkDenetim& d)
{
    // Wages are declared through the employees and not as payments, so these codes are left out in
    // both directions.
    static const QSet<QString> ucretKodlari = {"011", "012", "013", "014", "015", "016",
                                               "017", "018", "019", "020", "519"};
    const auto codes = [&](const QString& grid, const QString& column) {
        QStringList list;
        for (int row = 0; row < d.Rows(grid); ++row)
            list << d.Text(grid, row, column).trimmed();
        return list;
    };
    // One entry for each row, repeated codes included; they are reduced to one when kodlar is
    // built.
    const QStringList matrah = codes(kMatrah, kMatrahKod);
    const QStringList odeme = codes(kOdemeler, kOdemeKod);
    QStringList kodlar;
    // The tax table's codes come first and then those found in the payments alone, each once. This
    // is also the order in which the messages come.
    for (const QString& kod : matrah + odeme) {
        if (!kod.isEmpty() && kod != u"0" && !ucretKodlari.contains(kod) && !kodlar.contains(kod))
            kodlar << kod;
    }
    for (const QString& kod : kodlar) {
        // At least one of the two holds, since the code was taken from one of the tables.
        const bool t = matrah.contains(kod);
        const bool p = odeme.contains(kod);
        if (t && !p)
            d.Fail(msg::MatrahKoduOdemedeYok.Format(kod, kod));
        if (p && !t)
            d.Fail(msg::OdemeKoduMatrahtaYok.Format(kod, kod));
        // Compared to 2 places, so differences in further decimals do not matter. A code that
        // several rows share is compared by its total: payments of 100 and 50 agree with one tax
        // row of 150.
        if (Yuvarla(2, d.SumOf(kOdemeler, "clOdemeGayrisafiTutar", kOdemeKod, kod)) !=
            Yuvarla(2, d.SumOf(kMatrah, kMatrahGayrisafi, kMatrahKod, kod)))
            d.Fail(msg::GayrisafiToplamlari.Format(kod, kod));
        if (Yuvarla(2, d.SumOf(kOdemeler, "clOdemelerKesVergiTut", kOdemeKod, kod)) !=
            Yuvarla(2, d.SumOf(kMatrah, kMatrahVergi, kMatrahKod, kod)))
            d.Fail(msg::KesintiToplamlari.Format(kod, kod));
    }
}

// --- The insured employees.

/// A field's format: its length, or its range as a whole number.
void CheckUzunlukVeTip(const MuhSgkDenetim& d, const QString& alanAdi, const QString& deger, int enAz, int enCok,
                       bool sayi)
{
    // The flag decides what enAz and enCok mean: bounds of the value for a number, bounds of the
    // character count for a text.
    if (sayi) {
        bool ok = false;
        // The text is trimmed, and anything that is not a whole number is refused before the range
        // is looked at.
        const int number = deger.trimmed().toInt(&ok);
        if (!ok)
            d.Fail(msg::AlanSayisal.Format(alanAdi));
        if (number < enAz || number > enCok)
            d.Fail(msg::AlanAralik.Format(alanAdi, enAz, enCok));
        return;
    }
    // The length is that of the text as passed in, without trimming. When both bounds are equal
    // the message names one length and not a range.
    if (deger.size() < enAz || deger.size() > enCok)
        d.Fail(enAz == enCok ? msg::AlanUzunluk.Format(alanAdi, enAz)
                             : msg::AlanUzunlukAralik.Format(alanAdi, enAz, enCok));
    // The subcontractor's number is a text of fixed length that must also be a whole number once
    // its dots are taken out. It is recognised by its field name, so the name passed in has to be
    // the text of this very message.
    if (alanAdi == msg::SgkAltIsverenNo.Text() && !IsInteger(QString(deger).remove('.')))
        d.Fail(msg::AlanSayisal.Format(alanAdi));
}

// Checks each insured employee in turn: the format of the cells, the dates of entry and exit, the
// cells that must hold something, and finally how the amounts relate to each other and to the
// period. The two tables below drive the first and the third step.
void CheckSigortaliCalisanBilgileri(const MuhSgkDenetim& d)
{
    struct Bicim {
        const char* column;
        // Checks the cell even when it is empty. This is set for the citizen number alone, whose
        // 11 characters an empty cell fails.
        bool always;
        // Reads the text as a whole number first and measures the number written back from it.
        bool numberText;
        int enAz;
        int enCok;
        // Tells whether the two bounds are a range of values or of lengths, as CheckUzunlukVeTip
        // uses them.
        bool sayi;
        Message alan;
    };
    // The premium days, for instance, must be a whole number from 0 to 31, while the workplace
    // number is measured by its length, at most 7 digits once leading zeros are gone.
    static const Bicim bicimler[] = {
        {"clSgkBilIsYeriSiraNo", false, true, 0, 7, false, msg::SgkIsyeriSiraNo},
        {"clSgkBilAltIsverenNo", false, false, 3, 3, false, msg::SgkAltIsverenNo},
        {"clSgkBilSskSicil", false, false, 0, 13, false, msg::SgkSskSicil},
        {"clSgkBilSGNo", true, false, 11, 11, false, msg::SgkTcKimlikNo},
        {"clSgkBilPrimOdGunu", false, true, 0, 31, true, msg::SgkPrimOdemeGunu},
        {"clSgkBiliseGirisGun", false, false, 0, 31, true, msg::SgkIseGirisGun},
        {"clSgkBiliseGirisAy", false, false, 0, 12, true, msg::SgkIseGirisAy},
        {"clSgkBilistenCikisGun", false, false, 0, 31, true, msg::SgkIstenCikisGun},
        {"clSgkBilistenCikisAy", false, false, 0, 12, true, msg::SgkIstenCikisAy},
        {"clSgkBilEksikGunSay", false, false, 0, 31, true, msg::SgkEksikGunSayisi},
        {"clSgkBilMeslekKodu", false, false, 1, 9, false, msg::SgkMeslekKodu},
        {"clSgkBilGvEngelOran", false, false, 0, 100, true, msg::SgkEngellilikOrani},
        {"clSgkBilHizmetAy", false, false, 1, 12, true, msg::SgkHizmetAy},
    };
    // Dolu asks for a cell that is not empty, Pozitif for an amount above 0, and Kesinti for an
    // amount above 0 or, where the row excuses it, exactly 0.
    enum Test { Dolu, Pozitif, Kesinti };
    static const std::tuple<const char*, Test, Message> gerekli[] = {
        {"clSgkBilAltIsverenNo", Pozitif, msg::AltIsverenNumarasi},
        {"clSgkBilAd", Dolu, msg::Adi},
        {"clSgkBilSoyad", Dolu, msg::Soyadi},
        {"clSgkBilTahakkukNedeni", Dolu, msg::TahakkukNedeni},
        {"clSgkBilBelgeMahiyeti", Dolu, msg::BelgeninMahiyeti},
        {"clSgkBilBelTuru", Dolu, msg::BelgeTuru},
        {"clSqkBilKanunNo", Dolu, msg::KanunNo},
        {"clSgkBilYeniUniteK", Dolu, msg::YeniUniteKodu},
        {"clSgkBilEskiUniteK", Dolu, msg::EskiUniteKodu},
        {"clSgkBilIsYeriSiraNo", Pozitif, msg::IsyeriSiraNumarasi},
        {"clSgkBililKodu", Dolu, msg::IlKodu},
        {"clSgkBilPrimOdGunu", Dolu, msg::PrimOdemeGunu},
        {"clSgkBilHakEdilenUcret", Pozitif, msg::HakEdilenUcret},
        {"clSgkBilHizmetAy", Pozitif, msg::HizmetDonemAy},
        {"clSgkBilHizmetYil", Pozitif, msg::HizmetDonemYil},
        {"clSgkBilGVMatrah", Pozitif, msg::IlgiliDonemGvMatrahi},
        {"clSgkBilHesapGV", Pozitif, msg::HesaplananGelirVergisi},
        {"clSgkBilAUIGvTutari", Pozitif, msg::AsgariUcretIstisnaGv},
        {"clSgkBilGvKesintisi", Kesinti, msg::GelirVergisiKesintisi},
        {"clSgkBilAUUDVTutari", Pozitif, msg::AsgariUcretIstisnaDv},
        {"clSgkBilDVKesintisi", Kesinti, msg::DamgaVergisiKesintisi},
    };
    // The ceiling of one employee for one month. It is the same for all the rows, since it goes by
    // the declaration's period and not by the month of service in the row.
    const Decimal dvTavani = AsgariUcretIstisnaTutari(d.Surum(), d.Yil(), d.Ay()).damgaVergisi;
    const QSet<QString> damgaMuaf = DamgaVergisindenMuaflar(d);
    const QString g = kSgk;
    for (int row = 0; row < d.Rows(g); ++row) {
        const auto dolu = [&](const char* column) { return d.Filled(g, row, column); };
        for (const Bicim& b : bicimler) {
            // An empty cell has no format to check. Whether it may be empty is decided by the
            // second table.
            if (!b.always && !dolu(b.column))
                continue;
            QString deger = d.Text(g, row, b.column);
            if (b.numberText) {
                // A number text drops the leading zeros of its digits; a text that is no whole number is told by name.
                bool whole = false;
                const qint64 number = deger.trimmed().toLongLong(&whole);
                if (!whole)
                    d.Fail(msg::AlanSayisal.Format(b.alan.Text()));
                // "0001234" is read as 1234 and measured with 4 characters; "0001234567" becomes
                // 1234567 and just fits the limit of 7.
                deger = QString::number(number);
            }
            CheckUzunlukVeTip(d, b.alan.Text(), deger, b.enAz, b.enCok, b.sayi);
        }
        const bool girisGun = dolu("clSgkBiliseGirisGun");
        const bool girisAy = dolu("clSgkBiliseGirisAy");
        // One half of the exit date is enough to ask for the other half and for the whole entry
        // date.
        if (dolu("clSgkBilistenCikisAy") || dolu("clSgkBilistenCikisGun")) {
            if (!dolu("clSgkBilistenCikisAy") || !dolu("clSgkBilistenCikisGun"))
                d.Fail(msg::CikisEksik);
            if (!girisGun || !girisAy)
                d.Fail(msg::CikistaGirisBos);
            const auto value = [&](const char* column) { return SafeStrToInt(d.Text(g, row, column)); };
            const int girisG = value("clSgkBiliseGirisGun");
            const int girisA = value("clSgkBiliseGirisAy");
            const int cikisG = value("clSgkBilistenCikisGun");
            const int cikisA = value("clSgkBilistenCikisAy");
            // Months are compared first and days when the months are equal: an entry on day 15 of
            // month 3 refuses an exit on day 10 of month 3 but allows day 10 of month 4. An exit
            // month or day of 0 means none and is not compared.
            if ((cikisA > 0 && cikisA < girisA) || (cikisA == girisA && cikisG > 0 && cikisG < girisG))
                d.Fail(msg::GirisCikistanBuyuk);
        }
        // The entry's day and month must be both filled or both empty, also for an employee who
        // has not left.
        if (girisGun != girisAy)
            d.Fail(msg::GirisGunAy.Format(row + 1));
        // A row whose income tax the minimum-wage exemption takes whole is a minimum-wage earner's: it withholds
        // neither income tax nor stamp duty, and its withholdings of 0 are entered figures. An employee exempt from
        // income tax withholds none either; his stamp duty stays due.
        const bool istisnaKarsilar = d.Number(g, row, "clSgkBilAUIGvTutari") >= d.Number(g, row, "clSgkBilHesapGV");
        // Read from the employee's own row, unlike the exemption from stamp duty below, which is
        // found through the citizen numbers of the two annexes.
        const bool gvMuaf = GvMuafEvet(d.Text(g, row, "clSgkBilGVdenMuafMi"));
        const bool dvMuaf = damgaMuaf.contains(d.Text(g, row, "clSgkBilSGNo").trimmed());
        for (const auto& [column, test, alan] : gerekli) {
            const Decimal value = d.Number(g, row, column);
            // The texts are compared here, because the column names in the table and in these
            // tests are separate literals whose addresses need not be equal.
            const bool sifirOlabilir = istisnaKarsilar || (gvMuaf && qstrcmp(column, "clSgkBilGvKesintisi") == 0) ||
                                       (dvMuaf && qstrcmp(column, "clSgkBilDVKesintisi") == 0);
            // With a computed tax of 300 and an exemption of 300, a withholding of 0 is accepted.
            // With 500 computed and 300 exempt it is refused, unless the row is exempt for another
            // reason.
            const bool kesinti = test == Kesinti && sifirOlabilir && value == Decimal();
            // The cell must be filled in each case, so an excused withholding has to be entered as
            // 0 and may not be left empty.
            const bool ok =
                dolu(column) && (test == Dolu ? !d.Text(g, row, column).isEmpty() : value > Decimal() || kesinti);
            if (!ok)
                d.Fail(msg::SgkGerekli.Format(row + 1, alan.Text()));
        }
        if (dolu("clSgkBilGVMatrah") && dolu("clSgkBilHesapGV") &&
            SafeStrToFloat(d.Text(g, row, "clSgkBilHesapGV")) > SafeStrToFloat(d.Text(g, row, "clSgkBilGVMatrah")))
            d.Fail(msg::SgkHesaplananGv1.Format(row + 1));
        const int hizmetYil = d.Whole(g, row, "clSgkBilHizmetYil");
        // The service may lie in the declaration's own month or earlier. For month 3 of 2025,
        // month 12 of 2024 passes and month 4 of 2025 does not.
        if (hizmetYil > d.Yil() || (hizmetYil == d.Yil() && d.Whole(g, row, "clSgkBilHizmetAy") > d.Ay()))
            d.Fail(msg::SgkHizmetDonemi.Format(row + 1));
        if (d.Number(g, row, "clSgkBilHesapGV") > d.Number(g, row, "clSgkBilGVMatrah"))
            d.Fail(msg::SgkHesaplananGv2.Format(row + 1));
        // A day or month of 0 means none: the file leaves it out, and the row keeps it, for the rule above asks an
        // exit for its entry each time the file is written.
        if (dolu("clSgkBilAUUDVTutari") && SafeStrToFloat(d.Text(g, row, "clSgkBilAUUDVTutari")) - dvTavani >
                                               (d.Surum() >= 20 || !d.IlkVaryant() ? kDamgaToleransi : kDvToleransi))
            d.Fail(msg::SgkAuiDvTavan.Format(row + 1, MuhSgkDenetim::Shown(dvTavani)));
    }
}

// --- The share-benefit list of article 17.

void CheckGvk17KapsamindakiUcretBildirimi(const MuhSgkDenetim& d)
{
    for (int row = 0; row < d.Rows(kGvk17); ++row) {
        // Together with the next comparison this keeps three columns in order: column 8 is at most
        // column 7, and column 7 at most column 4. Equal amounts pass.
        if (d.Number(kGvk17, row, "clGvkMad17Kap_7") > d.Number(kGvk17, row, "clGvkMad17Kap_4"))
            d.Fail(msg::Gvk17P1.Format(row + 1));
        if (d.Number(kGvk17, row, "clGvkMad17Kap_8") > d.Number(kGvk17, row, "clGvkMad17Kap_7"))
            d.Fail(msg::Gvk17Vergi.Format(row + 1));
        // A share given without its date cannot be put in the file; the row says which.
        const QDate verilis = d.Date(kGvk17, row, "clGvkMad17Kap_3");
        // The missing date is asked about before the comparison with the first day, because an
        // invalid date is ordered before that day and would be reported as too early.
        if (!verilis.isValid())
            d.Fail(msg::Gvk17TarihYok.Format(row + 1));
        // 2 August 2024 itself is accepted.
        if (verilis < kGvk17Baslangic)
            d.Fail(msg::Gvk17Tarih.Format(row + 1));
        // The length of the text as entered, so blanks around the number count and an empty cell
        // is refused as well.
        if (d.Text(kGvk17, row, "clGvkMad17Kap_2").size() != 11)
            d.Fail(msg::Gvk17Tckn.Format(row + 1));
    }
}

/// The table of minimum-wage exemptions, read once.
struct IstisnaSatiri {
    // The edition of the table that the row belongs to, compared with the version of the
    // declaration's rules.
    int surum;
    int yil;
    // First month in which the amounts hold; sonAy is the last, and both are included.
    int ilkAy;
    int sonAy;
    // The exemption of one employee for one month. The workers' table multiplies it by its number
    // of workers.
    Decimal gelirVergisi;
    Decimal damgaVergisi;
};

const QList<IstisnaSatiri>& IstisnaTablosu()
{
    // Filled at the first call and unchanged afterwards, so pointers to its rows stay valid for
    // the caller that collects them.
    static const QList<IstisnaSatiri> table = [] {
        QList<IstisnaSatiri> rows;
        // The file has six columns, in the order of the members of IstisnaSatiri.
        for (const QStringList& f : ReadTableFile(":/declarations/withholding/minimum_wage_exemptions.tsv", 6)) {
            // The file writes decimals with a dot and ParseNumber is given a comma. The parsed
            // value is taken at once, so both amounts must be numbers in each line of the file.
            rows.append({f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt(),
                         *ParseNumber(QString(f[4]).replace('.', ',')), *ParseNumber(QString(f[5]).replace('.', ','))});
        }
        return rows;
    }();
    return table;
}

} // namespace

// Keeps references to the writer and its form, which must therefore outlive this object.
MuhSgkDenetim::MuhSgkDenetim(TMuhSgkBeyannamesiXmlHazirla& writer) : writer_(writer), form_(writer.Source()) {}

void MuhSgkDenetim::Fail(const Caption& message) const
{
    form_.RaiseBeyanErr(message);
}

void MuhSgkDenetim::Fail(const Caption& message, const QString& control) const
{
    // The focus is set before the error is raised, so that the field in question is already the
    // active one when the message comes.
    form_.FocusControl(control, -1);
    form_.RaiseBeyanErr(message);
}

int MuhSgkDenetim::Yil() const
{
    return writer_.GetYil();
}

int MuhSgkDenetim::Ay() const
{
    return writer_.GetAy();
}

bool MuhSgkDenetim::Aylik() const
{
    // Any other period type is handled as a quarter by the rules above.
    return writer_.GetDonemTipi() == u"aylik";
}

int MuhSgkDenetim::Surum() const
{
    // The version of the window and of its rules, not the one it was saved into: a window keeps its own columns and
    // the list of its own rules, and the thresholds of another version would pass what these refuse.
    const VersionDescriptor* descriptor = writer_.Descriptor();
    // The second variant's own number is turned into the first variant's numbering, so the rules
    // can compare with 20 or 21 for both: its version 11 passes a test for 20. Without a
    // descriptor the form's own version is used as it is.
    return descriptor ? MuhSgkIlkVaryantSurumu(descriptor->tipi, descriptor->surum.toInt()) : form_.GetSurum().toInt();
}

bool MuhSgkDenetim::IlkVaryant() const
{
    const VersionDescriptor* descriptor = writer_.Descriptor();
    // A writer without a descriptor counts as the first variant.
    return !descriptor || descriptor->tipi != TBeyannameTipi::btMuhSgk2;
}

int MuhSgkDenetim::Rows(const QString& grid) const
{
    return form_.GridRowCount(grid);
}

Variant MuhSgkDenetim::Cell(const QString& grid, int row, const QString& column) const
{
    // The rules of a row read its cells again and again; the window is asked once for each.
    if (row != cachedRow_ || grid != cachedGrid_) {
        // One row of one grid is kept at a time. Reading another row or grid empties the cache, so
        // rules that finish a row before they turn elsewhere ask the window least.
        cachedGrid_ = grid;
        cachedRow_ = row;
        cachedCells_.clear();
    }
    auto found = cachedCells_.find(column);
    if (found == cachedCells_.end())
        found = cachedCells_.insert(column, form_.CellValue(grid, row, column));
    // Given back as a copy, because the next call for another row empties the cache that holds the
    // value.
    return *found;
}

QString MuhSgkDenetim::Text(const QString& grid, int row, const QString& column) const
{
    const Variant value = Cell(grid, row, column);
    // Null and empty become the same empty text, so the rules need not tell them apart.
    return value.IsNull() ? QString() : value.AsString();
}

bool MuhSgkDenetim::Filled(const QString& grid, int row, const QString& column) const
{
    const Variant value = Cell(grid, row, column);
    if (value.IsNull())
        return false;
    // A date cell counts when its date is valid.
    if (value.IsDate())
        return value.AsDate().isValid();
    // A number or a yes/no value counts whatever it is, so 0 and false are entries. A text counts
    // when it is not empty, and blanks alone are enough for that.
    return value.IsNumber() || value.GetType() == Variant::Type::Bool || !value.AsString().isEmpty();
}

Decimal MuhSgkDenetim::Number(const QString& grid, int row, const QString& column) const
{
    const Variant value = Cell(grid, row, column);
    // A numeric cell is taken as it is, so the separators of the user's settings play no part.
    // Text alone is converted, and an empty cell gives 0.
    if (value.IsNumber())
        return value.AsDecimal();
    return value.IsNull() ? Decimal() : SafeStrToFloat(value.AsString());
}

int MuhSgkDenetim::Whole(const QString& grid, int row, const QString& column) const
{
    const Variant value = Cell(grid, row, column);
    // The counterpart of Number for counts and codes: a numeric cell is taken directly, text is
    // converted, and an empty cell gives 0.
    if (value.IsNumber())
        return value.AsInteger();
    return value.IsNull() ? 0 : SafeStrToInt(value.AsString());
}

QDate MuhSgkDenetim::Date(const QString& grid, int row, const QString& column) const
{
    const Variant value = Cell(grid, row, column);
    // A blank cell gives an invalid date, which the callers test for or which compares as earlier
    // than the valid ones.
    return value.IsNull() || value.AsString().trimmed().isEmpty() ? QDate() : value.AsDate();
}

QString MuhSgkDenetim::Field(const QString& control) const
{
    const Variant value = form_.FieldValue(control);
    return value.IsNull() ? QString() : value.AsString();
}

Decimal MuhSgkDenetim::FieldNumber(const QString& control) const
{
    // A field without a value gives an empty text to the conversion. Amounts entered on the page
    // and sums from the grids can then be compared as Decimals.
    return SafeStrToFloat(Field(control));
}

const MuhSgkDenetim::ByCode& MuhSgkDenetim::Sums(const QString& grid, const QString& column,
                                                 const QString& codeColumn) const
{
    // The line break keeps the three names apart, so that two different sets of names cannot run
    // together into one key.
    const QString key = grid + '\n' + column + '\n' + codeColumn;
    auto found = sums_.find(key);
    if (found == sums_.end()) {
        // The whole column is read once and added up under each code, so the rules that ask for
        // one code after another do not go through the grid again.
        ByCode byCode;
        for (int row = 0; row < Rows(grid); ++row) {
            const Decimal value = Number(grid, row, column);
            // Amounts of 0 and below are left out: rows of 500 and -100 under one code make 500.
            // Without a code column everything is added under the empty text.
            if (value > Decimal())
                byCode.sums[codeColumn.isEmpty() ? QString() : Text(grid, row, codeColumn)] += value;
        }
        found = sums_.insert(key, std::move(byCode));
    }
    // A reference into the cache; the two callers here read it at once, before another call can
    // add an entry.
    return *found;
}

Decimal MuhSgkDenetim::Sum(const QString& grid, const QString& column) const
{
    Decimal total;
    // With no code column there is at most one entry, and an empty table has none and gives 0.
    for (const Decimal value : Sums(grid, column, {}).sums)
        total += value;
    return total;
}

Decimal MuhSgkDenetim::SumOf(const QString& grid, const QString& column, const QString& codeColumn,
                             const QString& code) const
{
    // A code that no row carries gives 0, as does one whose amounts are all 0 or below.
    return Sums(grid, column, codeColumn).sums.value(code);
}

bool MuhSgkDenetim::Has(const QString& grid, const QString& codeColumn, const QString& code) const
{
    // The codes are kept for each grid and column, apart from the sums, because a code must be
    // found even when its row has no amount.
    const QString key = grid + '\n' + codeColumn;
    auto found = codes_.find(key);
    if (found == codes_.end()) {
        QSet<QString> codes;
        // The texts go in as they are, so a code with blanks around it is not found under its bare
        // form.
        for (int row = 0; row < Rows(grid); ++row)
            codes.insert(Text(grid, row, codeColumn));
        found = codes_.insert(key, std::move(codes));
    }
    return found->contains(code);
}

Decimal MuhSgkDenetim::AsShown(Decimal amount)
{
    // Rounds to the same number of places that Shown prints, so a figure that a rule compares is
    // the one the user sees on the page.
    return amount.Round(GetNDSVal()[ndstTutar]);
}

QString MuhSgkDenetim::Shown(Decimal amount)
{
    return FormatNumber(amount, GetNDSVal()[ndstTutar]);
}

// The base list, from which those of all the later versions and of the second variant are made.
// The rules run in the order in which they are added here.
MuhSgkKurallar MuhSgk_15Kurallari()
{
    MuhSgkKurallar rules;
    const auto add = [&](const char* id, std::function<void(const MuhSgkDenetim&)> run) {
        // The id is the handle by which the later lists drop, replace or place a rule, so an id
        // changed here must be changed there as well.
        rules.Add({.id = id, .run = std::move(run)});
    };
    add("duzenleyen", CheckDuzenleyenBilgileri);
    add("matrah", CheckMatrahVeVergiBildirimi);
    add("calisan-sayilari", CheckCalisanSayilari);
    add("vergi-bildirimi-satirlari", CheckVergiBildirimiSatirlari);
    add("ek-toplamlari", CheckEkToplamlari);
    add("odemeler", CheckOdemeler);
    add("kultur-mukellef", CheckKulturYatirimVeGirisimleri);
    // A rule takes the MuhSgkDenetim alone, so the lambda supplies the table that tells the two
    // certificates apart.
    add("kultur-yatirim", [](const MuhSgkDenetim& d) { CheckKulturBelgesi(d, kKulturYatirimi); });
    add("kultur-girisim", [](const MuhSgkDenetim& d) { CheckKulturBelgesi(d, kKulturGirisimi); });
    add("sigortali-calisanlar", CheckSigortaliCalisanBilgileri);
    add("odeme-matrah-uyumu", CheckOdemeMatrahUyumu);
    add("gvk4691-calisanlar", CheckGvk4691Calisanlari);
    add("faaliyet-konusu", CheckFaaliyetKonusu);
    add("gvk33", CheckGvk33Bildirimi);
    // Versions 15 to 19 ask of the R&D workplaces and employees just for a wage code; the checks
    // of their cells come in with later lists.
    add("arge-isyerleri", [](const MuhSgkDenetim& d) { KodGerekli(d, kArgeIsyerleri, {"011", "012"}, msg::ArgeKod); });
    add("arge-terkin", [](const MuhSgkDenetim& d) { KodGerekli(d, kArgeCalisanlar, {"011", "012"}, msg::ArgeKod); });
    add("serbest-bolge", CheckSerbestBolgeTevkifat);
    add("serbest-bolge-iade", CheckGVTevkifatIadeEki);
    add("isyeri-bilgileri", CheckIsyeriBilgileri);
    add("maden", CheckYeraltiMadenIsletmeleri);
    add("kanun6550-isyerleri",
        [](const MuhSgkDenetim& d) { KodGerekli(d, kKanun6550Isyerleri, {"017"}, msg::Kanun6550Kod); });
    add("kanun6550-calisanlar", CheckKanun6550Calisanlari);
    return rules;
}

MuhSgkKurallar MuhSgk_16Kurallari()
{
    MuhSgkKurallar rules = MuhSgk_15Kurallari();
    // Placed at the end, so the messages of version 15's rules keep their order.
    rules.Add({.id = "gvk17", .run = CheckGvk17KapsamindakiUcretBildirimi});
    return rules;
}

MuhSgkKurallar MuhSgk_20Kurallari()
{
    MuhSgkKurallar rules = MuhSgk_16Kurallari();
    // No article 33 rule; the share-benefit list is checked in its place, the technology zone's workplaces before its
    // employees, and three annexes' employees by their new columns.
    rules.Drop("gvk33").Drop("gvk17");
    // Dropped above and put back here to change its place: it now runs right after
    // faaliyet-konusu, where gvk33 stood.
    rules.Add({.id = "gvk17", .run = CheckGvk17KapsamindakiUcretBildirimi}, "faaliyet-konusu");
    rules.Insert({.id = "gvk4691-isyerleri", .run = CheckGvk4691Isyerleri}, "gvk4691-calisanlar");
    // The three replacements keep the id and the place of the rule they stand for, so the order of
    // the messages does not change with them.
    rules.Replace({.id = "gvk4691-calisanlar", .run = CheckGvk4691Calisanlari_20}, "gvk4691-calisanlar");
    rules.Replace({.id = "arge-terkin", .run = CheckArgeTerkinTutarlari_20}, "arge-terkin");
    rules.Replace({.id = "kanun6550-calisanlar", .run = CheckKanun6550Calisanlari_20}, "kanun6550-calisanlar");
    return rules;
}

MuhSgkKurallar MuhSgk_21Kurallari()
{
    MuhSgkKurallar rules = MuhSgk_20Kurallari();
    // The same check under a second id, because gvk17 already stands earlier in the list taken
    // from version 20.
    rules.Add({.id = "gvk17-yeniden", .run = CheckGvk17KapsamindakiUcretBildirimi});
    rules.Add({.id = "gemi-calisanlari", .run = CheckGemiCalisanlariBildirimi});
    // The comparison of the listed codes gives way to one that takes its codes from the two tables
    // themselves.
    rules.Replace({.id = "odeme-matrah-uyumu", .run = CheckVergiyeTabiIslemlerVeOdemeler}, "odeme-matrah-uyumu");
    return rules;
}

MuhSgkKurallar MuhSgk2_7Kurallari()
{
    // Version 15's, without those of the payments and the workplaces that this variant has not.
    MuhSgkKurallar rules = MuhSgk_15Kurallari();
    // These three read the payments and the workplaces' annex. Left in, the last would report a
    // missing workplace on each declaration, since it refuses a table without rows.
    rules.Drop("odemeler").Drop("odeme-matrah-uyumu").Drop("isyeri-bilgileri");
    // Its technology zones' workplaces are checked before their employees, and its athletes' rates last.
    rules.Insert({.id = "gvk4691-isyerleri", .run = CheckGvk4691Isyerleri_2}, "gvk4691-calisanlar");
    // Added without a place and therefore run after the rules taken from version 15.
    rules.Add({.id = "gvk-gecici72", .run = CheckGvkGecici72});
    // Its R&D and law 6550 workplaces name what the first variant's leave to the employees.
    rules.Replace({.id = "arge-isyerleri", .run = CheckArgeIsyerleri_2}, "arge-isyerleri");
    rules.Replace({.id = "kanun6550-isyerleri", .run = CheckKanun6550Isyerleri_2}, "kanun6550-isyerleri");
    // Its employees of the technology zones, the R&D annex and law 6550 name more of their cells.
    rules.Replace({.id = "gvk4691-calisanlar", .run = CheckGvk4691Calisanlari_2}, "gvk4691-calisanlar");
    // Asks for the code row by row together with the cells, where version 15's rule asked for the
    // code alone.
    rules.Replace({.id = "arge-terkin", .run = CheckArgeTerkinTutarlari_2}, "arge-terkin");
    rules.Replace({.id = "kanun6550-calisanlar", .run = CheckKanun6550Calisanlari_2}, "kanun6550-calisanlar");
    // Its article 33 annex: the revenue by field of activity, then the wages.
    rules.Replace({.id = "faaliyet-konusu", .run = CheckYurtDisiHasilat_2}, "faaliyet-konusu");
    // The limit of 2550.32 for one employee also stands in the new check, so nothing of the
    // replaced rule is lost.
    rules.Replace({.id = "gvk33", .run = CheckYurtDisiUcretIndirim_2}, "gvk33");
    return rules;
}

MuhSgkKurallar MuhSgk2_11Kurallari()
{
    // Version 7's, with three annexes' employees checked by their new columns as in version 20 of the first variant,
    // and the shares given to employees last.
    MuhSgkKurallar rules = MuhSgk2_7Kurallari();
    // The workplaces' rules remain those of version 7; the replacements concern the employees
    // alone.
    rules.Replace({.id = "gvk4691-calisanlar", .run = CheckGvk4691Calisanlari_20}, "gvk4691-calisanlar");
    rules.Replace({.id = "arge-terkin", .run = CheckArgeTerkinTutarlari_20}, "arge-terkin");
    rules.Replace({.id = "kanun6550-calisanlar", .run = CheckKanun6550Calisanlari_20}, "kanun6550-calisanlar");
    rules.Add({.id = "gvk17", .run = CheckGvk17KapsamindakiUcretBildirimi});
    return rules;
}

MuhSgkKurallar MuhSgkKurallari(TBeyannameTipi tipi, const QString& surum)
{
    // The variant is settled first, because the two number their versions separately.
    if (tipi == TBeyannameTipi::btMuhSgk2) {
        if (surum == u"7")
            return MuhSgk2_7Kurallari();
        // Versions 8, 9 and 10 share one list: version 7's with the share-benefit check at its
        // end.
        if (surum == u"8" || surum == u"9" || surum == u"10") {
            MuhSgkKurallar rules = MuhSgk2_7Kurallari();
            rules.Add({.id = "gvk17", .run = CheckGvk17KapsamindakiUcretBildirimi});
            return rules;
        }
        if (surum == u"11")
            return MuhSgk2_11Kurallari();
        if (surum == u"12") {
            // Version 12 adds the ship employees to version 11's list, as version 21 does in the
            // first variant.
            MuhSgkKurallar rules = MuhSgk2_11Kurallari();
            rules.Add({.id = "gemi-calisanlari", .run = CheckGemiCalisanlariBildirimi});
            return rules;
        }
        // An unknown version is an error: it is not checked by the rules of a neighbouring
        // version. A new version must therefore be entered here before its declarations can be
        // checked.
        throw EDescriptorKey(surum);
    }
    if (surum == u"15")
        return MuhSgk_15Kurallari();
    // Versions 16 to 19 have one list, though a rule may still behave differently between them
    // through Surum().
    if (surum == u"16" || surum == u"17" || surum == u"18" || surum == u"19")
        return MuhSgk_16Kurallari();
    if (surum == u"20")
        return MuhSgk_20Kurallari();
    if (surum == u"21")
        return MuhSgk_21Kurallari();
    throw EDescriptorKey(surum);
}

void MuhSgkKurallariniUygula(TMuhSgkBeyannamesiXmlHazirla& writer, const MuhSgkKurallar& rules)
{
    // One object for the whole run lets the rules share what has been read. It is built anew for
    // each run, so figures corrected in between are read again.
    const MuhSgkDenetim denetim(writer);
    // Runs in list order, which decides the message that comes first when several rules are
    // broken.
    for (const MuhSgkKural& rule : rules)
        rule.run(denetim);
}

// The version is expected in the first variant's numbering, as Surum() gives it. The result is the
// exemption of one employee for one month; the caller multiplies it where it needs a total.
AsgariUcretIstisnasi AsgariUcretIstisnaTutari(int surum, int yil, int ay)
{
    // Each year is read from the greatest edition not after the version that names that year.
    const QList<IstisnaSatiri>& table = IstisnaTablosu();
    // Sorted by year, which the code below relies on when it takes the first and last rows as the
    // earliest and latest year.
    QMap<int, int> editionOfYear;
    for (const IstisnaSatiri& row : table) {
        // If editions 16 and 20 both name a year, version 18 reads that year from 16 and version
        // 21 reads it from 20. A year that edition 20 does not name is still read from 16.
        if (row.surum <= surum)
            editionOfYear[row.yil] = std::max(editionOfYear.value(row.yil), row.surum);
    }
    QList<const IstisnaSatiri*> rows;
    for (auto year = editionOfYear.cbegin(); year != editionOfYear.cend(); ++year) {
        // Within a year the rows keep the order of the file, so the last row of all should be that
        // of the year's last months.
        for (const IstisnaSatiri& row : table) {
            if (row.yil == year.key() && row.surum == year.value())
                rows.append(&row);
        }
    }
    // No edition is as old as the version asked for, so there is no amount to give. The test also
    // protects front() and back() below, which need at least one row.
    if (rows.isEmpty())
        throw EDescriptorKey(QString::number(surum));
    // Before the table its first amounts stand, after it its last year's.
    if (yil < rows.front()->yil)
        return {rows.front()->gelirVergisi, rows.front()->damgaVergisi};
    // A year after the table is replaced by its last year, and the month is then looked up in that
    // year.
    const int year = std::min(yil, rows.back()->yil);
    for (const IstisnaSatiri* row : rows) {
        // Both ends of the span count: a row for months 1 to 6 serves month 6, and month 7 needs
        // the next row.
        if (row->yil == year && ay >= row->ilkAy && ay <= row->sonAy)
            return {row->gelirVergisi, row->damgaVergisi};
    }
    // Reached when no row covers the month, or when the year is missing between two others; the
    // latest amounts then apply.
    return {rows.back()->gelirVergisi, rows.back()->damgaVergisi};
}

} // namespace tavelmor
