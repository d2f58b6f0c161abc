/*
 * Builds the ordered list of rows that tells, for a version of the declaration, which XML element
 * is written from which field, grid column or computed fact, and supplies those facts while the
 * file is made. `MuhSgk_15XmlRows` puts the full list together from head, body and annexes; the
 * other list functions take such a list by value and return it changed, finding their places by
 * paths that earlier steps put there. A source that starts with "$" is answered by the writer
 * class, through `GetFact` or, for a grid's row, `GetRowFact`. The class also applies the
 * version's rules and names the file.
 */
#include "declarations/withholding/muhsgk_xml_writer.h"

#include "core/lib/conversions.h"
#include "declarations/framework/declaration_source.h"
#include "declarations/framework/xml/declaration_head_rows.h"
#include "declarations/framework/xml/xml_node.h"
#include "declarations/withholding/muhsgk_versions.h"
#include "platform/errors.h"
#include "platform/formats.h"

#include <utility>

namespace tavelmor {
namespace {

namespace msg {
// The four messages take the row's number counted from 1: `GetRowFact` gets rows counted from 0
// and passes `row + 1`, so a bad value in the grid's first row is reported as row 1.
constexpr Message YilTamSayiDegil{12600};
constexpr Message SureTarihDegil{12759};
constexpr Message AyTamSayiDegil{12970};
constexpr Message BaslamaTarihDegil{12971};
} // namespace msg

// The defaults differ between the two ways of adding rows: a leaf without a format is text, while
// `FileOrder::Add` takes its row for an amount. An amount in a leaf table must therefore say `A`,
// and a text row given to `Add` must say `T`.
constexpr ValueFormat T = ValueFormat::Text;
constexpr ValueFormat A = ValueFormat::Amount;
constexpr ValueFormat N = ValueFormat::Integer;
constexpr ValueFormat D = ValueFormat::Date;
// Also used with text columns such as the days and months of entry and leaving: the cell is then
// written as it stands, but only when its value is above zero.
constexpr Presence P = Presence::IfPositive;

// This grid and the next one are each named twice over: as the source of a list and as the
// `onlyWith` of the totals that belong to it. The shared name keeps a list and its totals tied to
// the same grid.
constexpr char kVergiyeTabi[] = "cxgrdtblvwVergiyeTabiIslemler";
constexpr char kVergiBildirimi[] = "cxgrdtblvwVergiBildirimi";
constexpr char kGvk33Ucretler[] = "cxgrdtblvwIEHE";
constexpr char kGvk33Yil[] = "clIEHEGV33tiaml";
// The anchor by which later versions place their annexes. It must stay the path under which
// `MuhSgk_15XmlRows` adds the marker; that call and `MuhSgk_21XmlRows` spell the path out, so a
// change has to be made in all three places.
constexpr char kBeyanimVarYok[] = "ozel/beyanimVarYok";
// The row of the list itself, not one of its leaves. It must match letter for letter what `Items`
// makes of the item's path in `MuhSgk_16XmlRows`, the closing "[]" included, because
// `MuhSgk2_8XmlRows` looks it up to put the marker before it.
constexpr char kGvk17Listesi[] =
    "ozel/ekler/gvk17KapsamindakiUcretBildirimi/gvk17KapsamindakiUcretBilgileri/gvk17KapsamindakiUcretBilgisi[]";

/// One child of a list's item: its element, its source and how it is written. A date is left out where it is empty.
struct Leaf {
    const char* element;
    // A column of the list's grid, or a name that starts with "$", for which `GetRowFact` computes
    // the value row by row.
    const char* source;
    ValueFormat format = T;
    Presence presence = Presence::Always;
};

/// Appends rows to a version's list in file order.
class FileOrder {
public:
    // Holds only a reference, so the list must outlive this object. Rows go straight into the
    // list, which is why a temporary `FileOrder` is enough to fill one.
    explicit FileOrder(RowList<XmlRow>& rows) : rows_(rows) {}

    // Adds a single row outside any list. `onlyWith` names a grid that must have a row for the
    // element to be written; left empty, it sets no such condition. The call returns the object,
    // so that a chain of calls reads in the order of the file.
    FileOrder& Add(const QString& path, const QString& source, ValueFormat format = A, const QString& onlyWith = {},
                   Presence presence = Presence::Always)
    {
        rows_.Add({.path = path, .source = source, .format = format, .presence = presence, .onlyWith = onlyWith});
        return *this;
    }
    /// One item for each row of the grid; nothing, not even the list, for a grid without rows.
    FileOrder& Items(const QString& item, const QString& grid, std::initializer_list<Leaf> leaves)
    {
        const QString repeated = item + "[]";
        // The list's own row has to come before its leaves and has the grid, not a column, as its
        // source. For the item "a/b" with a leaf "c" the rows are "a/b[]" and then "a/b[]/c", so
        // everything that belongs to an item shares the prefix "a/b[]/", on which
        // `MuhSgk_20XmlRows` relies.
        rows_.Add({.path = repeated, .source = grid, .presence = Presence::IfFilled});
        for (const Leaf& leaf : leaves) {
            // A date that keeps the default presence becomes `IfFilled`, so that an empty date
            // cell gives no element instead of an empty one. A leaf of another format, or a date
            // with a presence of its own, keeps what its table says.
            const Presence presence =
                leaf.format == D && leaf.presence == Presence::Always ? Presence::IfFilled : leaf.presence;
            rows_.Add({.path = repeated + '/' + leaf.element,
                       .source = leaf.source,
                       .format = leaf.format,
                       .presence = presence});
        }
        return *this;
    }

private:
    RowList<XmlRow>& rows_;
};

/// The head: the version code, the administrative data and the branch, the taxpayer as typed, the capacity and the
/// preparer. `beyanimVarYok` takes the place of the common marker, last in `ozel`.
RowList<XmlRow> HeadRows()
{
    RowList<XmlRow> rows = DeclarationHeadRows({.mukellefAsEntered = true});
    rows.Drop("beyanimYok");
    rows.Insert({.path = "ozel/subeNo", .source = "txtSubeNo"}, "genel/mukellef");
    return rows;
}

// Adds the rows of the taxed payments, the payees, the workers' counts and the insured. The order
// of the calls is the order of the rows, and the functions for other versions find rows by the
// paths written here, so an element renamed here must be renamed there too.
void BodyRows(FileOrder& file)
{
    // The totals are fields of the window and not columns, so each has a row of its own after the
    // list and names the list's grid in `onlyWith`. Without a row in that grid neither the list
    // nor its totals are written.
    file.Items("ozel/matrahBildirimleri/matrahBildirimi", kVergiyeTabi,
               {{"turKodu", "clVTIOdemeTurKodu"},
                {"gayrisafiTutar", "clVTIGayrisafiTut", A},
                {"kesintiTutari", "clVTIVergiKesTut", A}})
        .Add("ozel/toplamGayrisafiTutar", "txtToplamGayriSafiTut", A, kVergiyeTabi)
        .Add("ozel/toplamKesintiTutari", "txtToplamVergiKesTut", A, kVergiyeTabi)
        .Add("ozel/terkinTutari5225", "txt5225KanunTecilTut", A, kVergiyeTabi)
        .Add("ozel/terkinTutari5746", "txtKanun5746TecilTut", A, kVergiyeTabi)
        .Add("ozel/terkinTutari4691", "txtKanun4691TecilTut", A, kVergiyeTabi)
        .Add("ozel/terkinSonrasiTutar", "txtTerkinSonraKalanGVT", A, kVergiyeTabi)
        .Add("ozel/mahsuplar/tevkifatTutari", "txtKvk34KesintiTutari", A, kVergiyeTabi)
        .Add("ozel/mahsuplar/m678tevkifatTutari", "txtMenkulKiyTevTutar", A, kVergiyeTabi)
        .Add("ozel/mahsuplar/gvkMd33MahsupTutar", "txtGvk33KesTutari", A, kVergiyeTabi)
        .Add("ozel/mahsuplar/mevduatVadeDegisiklikTevkifatTutari", "txtMevHesDegKesTut", A, kVergiyeTabi)
        .Add("ozel/mahsuplar/mahsupToplami", "txtMahsupEdTopVergi", A, kVergiyeTabi)
        // The stamp duty on the withholding stands only when there is one.
        .Add("ozel/damgaVergileri/tevkifatDamgaVergisi", "$tevkifatDamgaVergisi", T, kVergiyeTabi, Presence::IfFilled);

    // `MuhSgk2_7XmlRows` takes this whole block out again for the second variant, by the prefix
    // "ozel/odemeBildirimleri/": the list's row and its 14 leaves. A leaf added here is thus
    // dropped there without further change.
    file.Items("ozel/odemeBildirimleri/odemeBildirimi", "cxgrdtblvwOdemeler",
               {{"soyadi", "clOdemeSoyad"},
                {"adi", "clOdemeAd"},
                {"adres", "clOdemeAdresi"},
                {"tcKimlikNo", "clOdemeTCKN"},
                {"vkno", "clOdemeVKN"},
                {"turKodu", "clOdemeTurKodu"},
                {"gayrisafiTutar", "clOdemeGayrisafiTutar", A},
                {"odemeTur", "clOdemeBelgeTuru"},
                {"odemeTarih", "clOdemeBelgeTarihi", D},
                {"odemeSeriSiraNo", "clOdemelerBelgeSeriSiraNo"},
                {"kesintiTutari", "clOdemelerKesVergiTut", A},
                // The code of the VAT withheld is written as an amount: "1.0".
                {"kdvTevkifati", "clOdemelerKdvTevkifati", A},
                {"adresNo", "clOdemelerAdresiNo"},
                {"ulkeKodu", "clOdemelerUlkeKodu"}});

    // Each month's minimum-wage and other workers, "000" to "005"; a count or an amount of 0 is left out.
    file.Items("ozel/calisanIsciler/calisanBilgileri", kVergiBildirimi,
               {{"calisanBilgisi", "$calisanBilgisi"},
                {"toplamCalisan", "clVBToplamCalisanSay", N, P},
                {"gelirVergisiMuaf", "clVBGvMuaf\u0130stisnaSay", N, P},
                {"sgkMuaf", "clVBSgkMuaf\u0130stisnaSay", N, P},
                {"gelirVergisiMatrahi", "clVBGvMatrahTop", A, P},
                {"auIstisnaGV", "clVBAUIGvTutar", A, P},
                {"auIstisnaDV", "clVBAUIDVTutariTop", A, P},
                {"gelirVergisiKesintisi", "clVBGelirVKesToplam", A, P},
                {"damgaVergisiKesintisi", "clVBDVKesintisiTop", A, P}})
        .Add("ozel/matrah", "txtVBMatrah", A, kVergiBildirimi)
        .Add("ozel/tahakkukEden", "txtVBTahakkukEden", A, kVergiBildirimi)
        .Add("ozel/mahsup", "txtVBMahsup", A, kVergiBildirimi)
        .Add("ozel/tecilEdilecekTutar", "txtVBTecilEdTutar", A, kVergiBildirimi)
        .Add("ozel/odenecek", "txtVBOdenecekVergi", A, kVergiBildirimi)
        .Add("ozel/iadeEdilecek", "txtVBIadeEdilecek", A, kVergiBildirimi)
        .Add("ozel/odenecekDamgaVergisi", "txtVBOdenecekDV", A, kVergiBildirimi);

    // The days and months of entry and leaving are text with `P`: they keep the cell's own
    // spelling, yet vanish when there is no positive value. `gvEngellilikOran` is plain text here,
    // and `MuhSgk2_7XmlRows` makes it a number by its full path.
    file.Items("ozel/sgkBildirgeleri/sgkCalisanBilgileri/sgkCalisanBilgisi", "cxtblvwSgkBildirimleri",
               {{"belgeMahiyet", "clSgkBilBelgeMahiyeti"},
                {"belgeTuru", "clSgkBilBelTuru"},
                {"kanun", "clSqkBilKanunNo"},
                {"isyeriYeniSubeKod", "clSgkBilYeniUniteK"},
                {"isyeriEskiSubeKod", "clSgkBilEskiUniteK"},
                {"isyeriSiraNo", "clSgkBilIsYeriSiraNo", N},
                {"isyeriIlKod", "clSgkBililKodu"},
                {"isyeriAraciSiraNo", "clSgkBilAltIsverenNo"},
                {"sigortaliSicil", "clSgkBilSskSicil"},
                {"tckno", "clSgkBilSGNo"},
                {"ad", "clSgkBilAd"},
                {"soyad", "clSgkBilSoyad"},
                {"gun", "clSgkBilPrimOdGunu", N},
                {"uzakCalismaGun", "clSgkBilUzaktanCalGun", N, P},
                {"hakEdilenUcret", "clSgkBilHakEdilenUcret", A},
                {"primIkramiye", "clSgkBilPrimistihkak", A},
                {"iseGirisGun", "clSgkBiliseGirisGun", T, P},
                {"iseGirisAy", "clSgkBiliseGirisAy", T, P},
                {"istenCikisGun", "clSgkBilistenCikisGun", T, P},
                {"istenCikisAy", "clSgkBilistenCikisAy", T, P},
                {"istenCikisNedeni", "clSgkBilistenCikisNedeni"},
                {"eksikGunSayisi", "clSgkBilEksikGunSay", T, P},
                {"eksikGunNedeni", "clSgkBilEksikGunNedeni"},
                {"meslekKod", "clSgkBilMeslekKodu"},
                {"rapCalisti", "ckSgkBilistSureCalisma"},
                {"tahakkukNeden", "clSgkBilTahakkukNedeni"},
                {"hizmetAy", "clSgkBilHizmetAy"},
                {"hizmetYil", "clSgkBilHizmetYil", N},
                {"gvMuafMi", "clSgkBilGVdenMuafMi"},
                {"ilgiliDonemGvMatrah", "clSgkBilGVMatrah", A},
                {"gvEngellilikOran", "clSgkBilGvEngelOran"},
                {"hgv", "clSgkBilHesapGV", A},
                {"aUIstisnaGV", "clSgkBilAUIGvTutari", A},
                {"gvKesinti", "clSgkBilGvKesintisi", A},
                {"aUIstisnaDV", "clSgkBilAUUDVTutari", A},
                {"damgaVKesinti", "clSgkBilDVKesintisi", A}});
}

/// The annexes, in the order of the fill steps; an annex stands only once one of its grids has a row.
void AnnexRows(FileOrder& file)
{
    const QString ekler = "ozel/ekler/";
    // The order of leaves matters beyond the file itself: `MuhSgk_20XmlRows` replaces the leaves
    // of an item from a named one to the item's end. In the second list here that is from
    // `argeHvt` on, so a leaf put after it is lost in version 20, while one put before it stays.
    file.Items(ekler + "argeGelirVergisiStopajiTesvik/bildirimKapIsyeriBilgileri/bildirimKapIsyeriBilgisi",
               "cxgrdtblvwGVSK",
               {{"ilIlce", "clGVSKGVtojIlc"},
                {"vdKodu", "clGVSKGVtojVod"},
                {"personelSayisi", "clGVSKGVtojPsolSis", N},
                {"sicilNo", "clGVSKGVtojSil"},
                {"adres", "clGVSKGVtojAes"}})
        .Items(ekler + "argeGelirVergisiStopajiTesvik/argeTerkinEdilecekTutarlar/argeTerkinEdilecekTutar",
               "cxgrdtblvwGVSE",
               {{"isciTuru", "clGVSEGVtojIiTu"},
                {"argeAdSoyad", "clGVSEGVtojCisAdya"},
                {"calisanTCKN", "clGVSEGVtojCisTC"},
                {"isBaslamaTarihi", "clGVSEGVtojIasmari", D},
                {"burutUcretToplam", "clGVSEGVtojButreopm", A},
                {"argeUcretMatrahi", "clGVSEGVtojAeUettri", A},
                {"argeHvt", "clGVSEGVtojAeH", A},
                {"terkinOrani", "clGVSEGVtojTkira"},
                {"terkinEdilecekTutar", "clGVSEGVtojTkidiceut", A}})
        .Items(ekler + "isyeriCalisanSGKBilgileri/calisanlarinIsyeriBilgileri/calisanlarinIsyeriBilgisi",
               "cxgrdtblvwIB",
               {{"isyeriTur", "clIBtxisr"},
                {"isyeriKod", "clIBtxisd"},
                {"ticaretSicilNo", "clIBtxiscio"},
                {"ticaretSicilMudurluk", "clIBtxisciudlu"},
                {"isyeriFaaliyetKod", "clIBtxisCE"},
                {"isyeriAdi", "clIBtxisi"},
                // Written as an amount, as the schema's readers expect of it.
                {"isyeriAdresNo", "clIBtxisreNo", A},
                {"isyeriMulkiyetDurum", "clIBtxislketru"}})
        .Items(ekler + "yeraltiVeYerustuMadenIsletmeleriBildirimi/yeraltiYerustuIsletmeBilgileri/"
                       "yeraltiYerustuIsletmeBilgisi",
               "cxgrdtblvwYMIB",
               {{"calismaYeri", "clYMIBymalmari"},
                {"ilIlce", "clYMIBymulduIl"},
                {"madenCinsi", "clYMIBymadCii"},
                {"calisanIsciSayisi", "clYMIBymscayi", N},
                {"sskNo", "clYMIBymSK"},
                {"ruhsatBaslamaTarihi", "clYMIBymasng", D},
                {"ruhsatBitisTarihi", "clYMIBymit", D},
                {"adres", "clYMIBymdr"}})
        .Items(ekler + "gvkGecici72KapsamindakiBildirim/sporcuBildirimleri/sporcuBildirimi", "cxgrdtblvwGG7M",
               {{"kimlikNo", "clGG7MgvGeciKiik"},
                {"adSoyad", "clGG7MgvGeciAdya"},
                {"sporDal", "clGG7MgvGeciSpDa"},
                {"amatorPro", "clGG7MgvGeciAmoro"},
                {"gvMatrah", "clGG7MgvGeciGvtr", A},
                {"tevkifatOran", "clGG7MgvGeciTeifOr", N},
                {"hesaplananGv", "clGG7MgvGeciHeplan", A},
                {"asgariIstVergi", "clGvk72AUIstAyVergisi", A},
                {"iadeEdilecekGv", "clGG7MgvGeciIaEdecGv", A}})
        .Items(ekler + "gvk4691KapsamindakiBildirim/isyeriBilgileri4691/isyeriBilgisi", "cxgrdtblvwG4KB2",
               {{"isyeriIlIlce", "clG4KBgv46isriil"},
                {"vdKodu", "clG4KBgv46isri"},
                // The workplace's count is typed as text, which takes no count's bounds.
                {"toplamIsci", "clG4KBgv46isriciyi", ValueFormat::Count},
                {"isyeriYeniSubeKod", "clG4KBgv46isriniit"},
                {"isyeriEskiSubeKod", "clG4KBgv46isrikiit"},
                {"isyeriSiraNo", "clG4KBgv46isriyeSiNo", N},
                {"isyeriIlKod", "clG4KBgv46isriko"},
                {"isyeriAraciSiraNo", "clG4KBgv46isritIerNo"},
                {"isyeriProjeKodu", "clG4KBgv46isriojod"},
                {"isyeriAdres", "clG4KBgv46isrire"},
                {"isYeriBolge", "clG4KBgv46isrilg"}})
        .Items(ekler + "gvk4691KapsamindakiBildirim/calisanBilgileri4691/calisanBilgisi", "cxgrdtblvwG4KB",
               {{"isciTuru", "clG4KBgv46Casascur"},
                {"calisanBilgileriBolgeVeProjeKodu", "clG4KBgv46IsrilgePjedu"},
                {"calisanAdSoyad", "clG4KBgv46CasadSad"},
                {"calisanTCKN", "clG4KBgv46Casack"},
                {"isBaslamaTarihi", "clG4KBgv46CasaseslaTih", D},
                {"ucretToplam", "clG4KBgv46CasaalmaplUct", A},
                {"argeUcretMatrahi", "clG4KBgv46CasargcrMaah", A},
                {"argeHvt", "clG4KBgv46CasargerTur", A}})
        .Items(ekler + "yurtDisiIsletmeIndirimBildirimi/indirimKapsamindaHasilatBilgileri/hasilatBilgisi",
               "cxgrdtblvwIKBH",
               {{"faaliyetKonu", "clIGvk33FaalKonu"},
                {"toplamIsci", "clIKBHGV33plIs", N},
                {"yurtIciHasilat", "clIKBHGV33Neasat", A},
                {"yurtDisiHasilat", "clIKBHGV33rtsisit", A},
                {"toplamHasilat", "clIKBHGV33sitTla", A},
                {"yurtDisiHasilatPay", "clIKBHGV33Halaay", A}})
        .Items(ekler + "yurtDisiIsletmeIndirimBildirimi/hizmetErbabiUcretiIndirimHesabiBildirimleri/"
                       "ucretIndirimBildirimi",
               kGvk33Ucretler,
               {{"faaliyetKonu", "clIEHEGV33tiamaletnu"},
                {"yil", "$ucretYili", N},
                {"ay", "clIEHEGV33tiam"},
                {"tckn", "clIEHEGV33tiamKN"},
                {"adSoyad", "clIEHEGV33tiamSod"},
                {"brutUcret", "clIEHEGV33tiamutre", A},
                {"gvMatrah", "clIEHEGV33tiamMaah", A},
                {"hesaplananGv", "clIEHEGV33tiamsaanGV", A},
                {"indirilebilecekAzami", "clIEHEGV33tiamdilelekAmi", A},
                {"indirimeKonu", "clIEHEGV33tiamdimenu", A}})
        .Items(ekler + "gvk6550KapsamindakiBildirim/isyeriBilgileri6550/isyeriBilgisi", "cxgrdtblvwBKBI",
               {{"merkez", "clBKBIkaun50yeMeez"},
                {"projeKodu", "clBKBIkaun50yePreKu"},
                {"projeBaslangicTarihi", "clBKBIkaun50yePreBlaicri", D},
                {"projeBitisTarihi", "clBKBIkaun50yePreBisri", D},
                {"sskNo", "clBKBIkaun50yeSso"},
                {"adres", "clBKBIkaun50yeAds"}})
        .Items(ekler + "gvk6550KapsamindakiBildirim/calisanBilgileri6550/calisanBilgisi", "cxgrdtblvwBKBI2",
               {{"projeKodu", "clBKBIkaun50linPjedu"},
                {"tckn", "clBKBIkaun50linTN"},
                {"calisilanSure", "$calisilanSure", D},
                {"toplamUcret", "clBKBIkaun50linTlacr", A},
                {"eldeEdilenUcret", "clBKBIkaun50linEeElecr", A},
                {"kesilmeyenGV", "clBKBIkaun50linKilyeV", A}});

    // The culture annex: the investment certificates' employees, the ventures', then the taxpayer's certificates.
    const QString kultur = ekler + "kulturYatirimlariVeGirisimleri/";
    // In the last of these lists `belgeSayisi` and `isyeriTelNo` are written as the cell holds
    // them, while `belgeTuru` and `isciSayisi` are whole numbers. `MuhSgk2_7XmlRows` changes the
    // first two to numbers, looking them up by their full paths.
    file.Items(kultur + "kulturYatirimlari/kulturYatirimi", "cxgrdtblvwKYBK",
               {{"adSoyad", "clKYBKkyStajSod"},
                {"tcKimlikNo", "clKYBKkyStajKiik"},
                {"sigortaNo", "clKYBKkyStajgoaN"},
                {"burutUcret", "clKYBKkyStajrucr", A},
                {"matrah", "clKYBKkyStajliersitri", A},
                {"hgv", "clKygKesilenGV", A},
                {"terkinAzami", "clKYBKkyStajrkAzi", A}})
        .Items(kultur + "kulturGirisimleri/kulturGirisimi", "cxgrdtblvwKGBK",
               {{"adSoyad", "clKGBKkgStajSod"},
                {"tcKimlikNo", "clKGBKkgStajKiik"},
                {"sigortaNo", "clKGBKkgStajgoaN"},
                {"burutUcret", "clKGBKkgStajrucr", A},
                {"matrah", "clKGBKkgStajliersitri", A},
                {"hgv", "clKGBKkgStajv", A},
                {"terkinAzami", "clKGBKkgStajrkAzi", A}})
        .Items(kultur + "mukellefBilgileri/mukellefBilgisi", "cxgrdtblvwKYVG",
               {{"belgeTuru", "clKYVGkybBgeru", N},
                {"belgeTarihi", "clKYVGkybBgeri", D},
                {"belgeSayisi", "clKYVGkybBgeyi"},
                {"isyeriAdresi", "clKYVGkybIerdri"},
                {"isyeriSicilNo", "clKYVGkybIericNo"},
                {"isyeriIlIlce", "clKYVGkybIerlIe"},
                {"isyeriTelNo", "clKYVGkybIerel"},
                {"isciSayisi", "clKYVGkybIiSis", N},
                {"terkinEdilecekKT", "clKYVGkybTkidiceT", A}});

    // The free zones: each sheet's workplaces and amounts, its field of activity once a grid of it has a row.
    const QString tevkifat = ekler + "tevkifatTutarlariBildirimi/";
    const QString iade = ekler + "tevkifatTutarlariBildirimiIade/";
    // The two sheets are not built alike. The first has its field of activity after both lists and
    // bound to the grid of amounts; the second has it between its lists and bound to the grid of
    // workplaces. Both fields must name `T`, since `Add` would otherwise write the text as an
    // amount.
    file.Items(tevkifat + "tevIsyerleri/tevIsyeri", "cxgrdtblvwGVTT",
               {{"serbestBolge", "clGVTTSBSeesol"},
                {"ruhsatNo", "clGVTTSBRuat"},
                {"vd", "clGVTTSBVeiDre"},
                {"sskSicilNo", "clGVTTSBSsicNo"},
                {"adres", "clGVTTSBAds"}})
        .Items(tevkifat + "tevTutarlar/tevTutar", "cxgrdtblvwGVTT2",
               {{"serbestBolgeVeRuhsatNo", "clGVTTSBSeesolVehsNo"},
                {"vergilendirmeDonemi", "clGVTTSBveildieDem"},
                {"isciSayisi", "clGVTTSBisSasi", N},
                {"ucretTutari", "clGVTTSBuctTar", A},
                {"matrah", "clGVTTSBmaah", A},
                {"hgv", "clGVTTSBhg", A}})
        .Add(tevkifat + "tevkifatFaaliyetKonusu", "txtFaaliyetKonusuGVTevTutar", T, "cxgrdtblvwGVTT2")
        .Items(iade + "tevIsyerleriIade/tevIsyeriIade", "cxgrdtblvwGVTT3",
               {{"serbestBolge", "clGVTTGVSeesol"},
                {"vd", "clGVTTGVVeiDre"},
                {"sskSicilNo", "clGVTTGVSsicNo"},
                {"adres", "clGVTTGVAds"}})
        .Add(iade + "tevkifatFaaliyetKonusuIade", "txtFaaliyetKonusu", T, "cxgrdtblvwGVTT3")
        .Items(iade + "tevTutarlarIade/tevTutarIade", "cxgrdtblvwGVTT4",
               {{"vergilendirmeDonemi", "clGVTTGVveildieDem"},
                {"isciSayisi", "clGVTTGVisSasi", N},
                {"ucretTutari", "clGVTTGVuctTar", A},
                {"matrah", "clGVTTGVmaah", A},
                {"gvt", "clGVTTGVhg", A},
                {"redIade", "clGVTTGVread", A}});
}

} // namespace

// The list from which the others are derived. Head, body and annexes are appended in that order to
// one list through one `FileOrder`, so the order of these calls is the order of the rows.
RowList<XmlRow> MuhSgk_15XmlRows()
{
    RowList<XmlRow> rows = HeadRows();
    FileOrder file(rows);
    BodyRows(file);
    AnnexRows(file);
    // Added last and without `onlyWith`, so it depends on no grid. `GetFact` gives its value, 1 or
    // 2. The later functions need this row to be there, since they insert annexes before it or
    // move it.
    file.Add("ozel/beyanimVarYok", "$beyanimVarYok", N);
    return rows;
}

// Works on its own copy of the list. The annex is first built apart, since `FileOrder` can only
// append, and is then moved row by row to its place before the marker.
RowList<XmlRow> MuhSgk_16XmlRows(RowList<XmlRow> rows)
{
    RowList<XmlRow> annex;
    FileOrder(annex).Items(
        "ozel/ekler/gvk17KapsamindakiUcretBildirimi/gvk17KapsamindakiUcretBilgileri/gvk17KapsamindakiUcretBilgisi",
        "cxgrdtblvwGvkMad17Kap",
        {{"adSoyad", "clGvkMad17Kap_1"},
         {"tcKimlikNo", "clGvkMad17Kap_2"},
         {"senetVerilisTarihi", "clGvkMad17Kap_3", D},
         {"yillikBurutUcret", "clGvkMad17Kap_4", A},
         {"senetRayicBedel", "clGvkMad17Kap_5", A},
         {"saglananMenfaat", "clGvkMad17Kap_6", A},
         {"istisnaTutar", "clGvkMad17Kap_7", A},
         {"istisnaGelirVergisi", "clGvkMad17Kap_8", A}});
    // Inserting every row before the same anchor keeps their order: the list's row goes directly
    // before the marker, `adSoyad` then goes between the two, and so on down to
    // `istisnaGelirVergisi`, which ends up next to the marker.
    for (const XmlRow& row : annex)
        rows.Insert(row, kBeyanimVarYok);
    return rows;
}

RowList<XmlRow> MuhSgk2_8XmlRows(RowList<XmlRow> rows)
{
    // The share-benefit list is written after `beyanimVarYok`: into the `ekler` of an earlier annex, or into one of
    // its own after it.
    rows = MuhSgk_16XmlRows(std::move(rows));
    // A copy, not a reference: the row is dropped from the list before it is inserted again, and a
    // reference into the list would not outlast that.
    const XmlRow marker = rows[kBeyanimVarYok];
    // `MuhSgk_16XmlRows` leaves the order annexes, share-benefit list, marker; this turns it into
    // annexes, marker, share-benefit list. The anchor is the list's own row, so the marker does
    // not end up among the leaves.
    rows.Drop(kBeyanimVarYok).Insert(marker, kGvk17Listesi);
    return rows;
}

// Puts the marker at the end of the list, whatever rows have come to stand after it. The row is
// copied first, since `Drop` removes the one in the list, and keeps its source and format. The
// marker must be in the list given.
RowList<XmlRow> MuhSgkBeyanimVarYokSonda(RowList<XmlRow> rows)
{
    const XmlRow marker = rows[kBeyanimVarYok];
    rows.Drop(kBeyanimVarYok).Add(marker);
    return rows;
}

// Makes the second variant's list out of the first one's: the payments and the workplaces go, and
// four text leaves become numbers. The rest keeps its order and sources.
RowList<XmlRow> MuhSgk2_7XmlRows(RowList<XmlRow> rows)
{
    // The paths are gathered first and dropped afterwards, because removing rows while the loop
    // runs over the same list would upset the loop. The test asks for the path itself or for the
    // path followed by "/", so an element whose name merely begins alike is kept.
    QStringList dropped;
    for (const XmlRow& row : rows) {
        for (const char* part : {"ozel/odemeBildirimleri", "ozel/ekler/isyeriCalisanSGKBilgileri"}) {
            if (row.path == part || row.path.startsWith(QString(part) + '/'))
                dropped << row.path;
        }
    }
    for (const QString& path : dropped)
        rows.Drop(path);
    // This variant reads an empty cell of whole numbers as 0, and so writes these, that stand as the cell holds them,
    // as "0" where they are empty.
    for (const char* path :
         {"ozel/sgkBildirgeleri/sgkCalisanBilgileri/sgkCalisanBilgisi[]/gvEngellilikOran",
          "ozel/ekler/argeGelirVergisiStopajiTesvik/argeTerkinEdilecekTutarlar/"
          "argeTerkinEdilecekTutar[]/terkinOrani",
          "ozel/ekler/kulturYatirimlariVeGirisimleri/mukellefBilgileri/mukellefBilgisi[]/belgeSayisi",
          "ozel/ekler/kulturYatirimlariVeGirisimleri/mukellefBilgileri/mukellefBilgisi[]/isyeriTelNo"})
        rows[path].format = ValueFormat::Number;
    return rows;
}

// Changes four things in place: the employees' leaves of three annexes and the month of an article
// 33 wage. Each item keeps its list row and its place in the file, so the rows before and after it
// are not disturbed.
RowList<XmlRow> MuhSgk_20XmlRows(RowList<XmlRow> rows)
{
    const QString ekler = "ozel/ekler/";
    // Replaces the leaves of a list's item from `first` on, up to the end of the item, by `leaves`.
    const auto relist = [&](const QString& item, const QString& grid, const char* first,
                            std::initializer_list<Leaf> leaves) {
        // `first` must name a leaf that the item has in the list given. If it is not found,
        // nothing is dropped and the new leaves are added at the very end of the list, away from
        // their item.
        const QString repeated = item + "[]/";
        // Looked up before anything is dropped, because the old leaves are what marks the end of
        // the item, and kept as a copy of the path, which stays good while the list changes. The
        // item's rows must stand together for this to find its true end.
        const QString next = [&] {
            // The row after the item's last leaf, before which the new leaves stand.
            bool inside = false;
            for (const XmlRow& row : rows) {
                if (row.path == repeated + first)
                    inside = true;
                else if (inside && !row.path.startsWith(repeated))
                    return row.path;
            }
            // Empty when the item's leaves are the last rows of the list; the new ones are then
            // appended instead of inserted.
            return QString();
        }();
        QStringList dropped;
        // Once `first` has been met the flag stays set to the end of the list, also past the item.
        // The test of the prefix is what keeps the rows of later annexes from being dropped.
        bool from = false;
        for (const XmlRow& row : rows) {
            from = from || row.path == repeated + first;
            if (from && row.path.startsWith(repeated))
                dropped << row.path;
        }
        for (const QString& path : dropped)
            rows.Drop(path);
        RowList<XmlRow> added;
        FileOrder(added).Items(item, grid, leaves);
        for (const XmlRow& row : added) {
            // `Items` adds the list's own row as well, but the old one is still in place, as its
            // path has no "/" after the "[]" and was not dropped. Without this skip the list would
            // be entered twice.
            if (row.path == item + "[]")
                continue;
            // All the new leaves go before the same row, so they keep the order of their table.
            next.isEmpty() ? rows.Add(row) : rows.Insert(row, next);
        }
    };
    // The six leaves up to `argeUcretMatrahi` stay and the three from `argeHvt` on give way to
    // seven, which makes 13 in place of 9. `terkinOrani` and `terkinEdilecekTutar` appear again in
    // the table because they stood after `argeHvt` and were dropped with it.
    relist(ekler + "argeGelirVergisiStopajiTesvik/argeTerkinEdilecekTutarlar/argeTerkinEdilecekTutar", "cxgrdtblvwGVSE",
           "argeHvt",
           {{"argeTesvikKapsamiAzamiUcret", "clGVSEGVAzUcMat", A},
            {"argeTesvikKapsamiMatrahVergisi", "clGVSEGVTesUcMatUzHesVerTut", A},
            {"argeCalismayaIliskinUcretVergisi", "clGVSEGVUcMatUzHesVerTut", A},
            {"argeMahsupAsgariUcretVergisi", "clGVSEGVMahEdVerTut", A},
            {"argeMahsupSonrasiAsgariUcretVergisi", "clGVSEGVAsUcVerTut", A},
            {"terkinOrani", "clGVSEGVtojTkira"},
            {"terkinEdilecekTutar", "clGVSEGVtojTkidiceut", A}});
    // The five leaves that identify the employee stay. `ucretToplam` and `argeUcretMatrahi` keep
    // their element names but now read other columns, so the replacement has to begin at
    // `ucretToplam` and not at `argeHvt`, the only element that disappears.
    relist(ekler + "gvk4691KapsamindakiBildirim/calisanBilgileri4691/calisanBilgisi", "cxgrdtblvwG4KB", "ucretToplam",
           {{"ucretToplam", "clG4KBgv46CaIlBrUcTut", A},
            {"argeUcretMatrahi", "clG4KBgv46ArgeUcrMat", A},
            {"argeTesvikKapsamiAzamiUcret", "clG4KBgv46ArgeAzUcrMat", A},
            {"argeTesvikKapsamiMatrahVergisi", "clG4KBgv46ArgeVergiTut", A},
            {"argeCalismayaIliskinUcretVergisi", "clG4KBgv46ArgeVergiTut2", A},
            {"argeMahsupAsgariUcretVergisi", "clG4KBgv46MahEdVerTut", A},
            {"argeMahsupSonrasiAsgariUcretVergisi", "clG4KBgv46AsUcVerTut", A},
            {"terkinEdilecekTutar", "clG4KBgv46TerEdTut", A}});
    // The month of an article 33 wage is a whole number too: "3" for "03".
    const QString ay = ekler + "yurtDisiIsletmeIndirimBildirimi/hizmetErbabiUcretiIndirimHesabiBildirimleri/"
                               "ucretIndirimBildirimi[]/ay";
    // Only source and format change. The value no longer comes straight from the column but from
    // `GetRowFact`, which raises an error for a month that is no whole number.
    rows.Replace({.path = ay, .source = "$ucretAyi", .format = N}, ay);
    // `projeKodu` is the item's first leaf, so all six old leaves are replaced by seven and only
    // the list's row remains. `calisilanSure` goes with them, and `GetRowFact` is then asked for
    // `iseBaslamaTarihi`, which reads a different column.
    relist(ekler + "gvk6550KapsamindakiBildirim/calisanBilgileri6550/calisanBilgisi", "cxgrdtblvwBKBI2", "projeKodu",
           {{"isciTuru", "clBKBI2kaun50IsciTuru"},
            {"projeKodu", "clBKBIkaun50linPjedu"},
            {"tckn", "clBKBIkaun50linTN"},
            {"iseBaslamaTarihi", "$iseBaslamaTarihi", D},
            {"toplamBrutUcret", "clBKBIkaun50linCIBUT", A},
            {"istisnaUcret", "clBKBIkaun50linIKUM", A},
            {"vergiyeTabiUcret", "clBKBIkaun50linVTUM", A}});
    return rows;
}

// Expects a list that has the mine annex with its `sskNo` and the marker `beyanimVarYok`, as both
// serve as anchors here.
RowList<XmlRow> MuhSgk_21XmlRows(RowList<XmlRow> rows)
{
    const QString maden =
        "ozel/ekler/yeraltiVeYerustuMadenIsletmeleriBildirimi/yeraltiYerustuIsletmeBilgileri/yeraltiYerustuIsletmeBilgisi[]/";
    rows.Add({.path = maden + "ruhsatSicilBilgisi", .source = "clYMIBymaRuhSicNo"}, maden + "sskNo");
    RowList<XmlRow> annex;
    FileOrder(annex).Items("ozel/ekler/k4490GemiCalisanBildirimi/k4490GemiCalisanBilgileri/k4490GemiCalisanBilgisi",
                           "cxgrdtblvw4990Gemi",
                           {{"tugsGemiSicilNo", "cl4990GemiSicilNo"},
                            {"calisanAdiSoyadi", "cl4990GemiAdSoyad"},
                            {"calisanTcNo", "cl4990GemiTcNo"},
                            {"iseBaslamaTar", "cl4990GemiIseBasTar", D},
                            {"brutUcret", "cl4990GemiBrutUcret", A},
                            {"kesilmeyenGV", "cl4990GemiKesGV", A}});
    // The ship annex goes directly before the marker, wherever the marker stands in the list
    // given, and not necessarily near the end of the file. Using one anchor for all rows keeps
    // them in order.
    for (const XmlRow& row : annex)
        rows.Insert(row, "ozel/beyanimVarYok");
    return rows;
}

// For a caller that brings its own rules. The descriptor is passed to the base by address, and
// `SetEncoding` reads the version and the file code back through `Descriptor()`.
TMuhSgkBeyannamesiXmlHazirla::TMuhSgkBeyannamesiXmlHazirla(DeclarationSource& form, const VersionDescriptor& descriptor,
                                                           MuhSgkKurallar rules)
    : TBeyannameXmlHazirla(form, &descriptor), rules_(std::move(rules))
{
}

// The usual way in: the rules are looked up by the descriptor's own variant and version, so that
// the rules and the rows cannot belong to different versions.
TMuhSgkBeyannamesiXmlHazirla::TMuhSgkBeyannamesiXmlHazirla(DeclarationSource& form, const VersionDescriptor& descriptor)
    : TMuhSgkBeyannamesiXmlHazirla(form, descriptor, MuhSgkKurallari(descriptor.tipi, descriptor.surum))
{
}

bool TMuhSgkBeyannamesiXmlHazirla::ValidateFormData()
{
    // The base's checks come first, and when they fail the version's rules are not run at all.
    if (!TBeyannameXmlHazirla::ValidateFormData())
        return false;
    // Nothing is returned from the rules to this method: whenever the call comes back, the result
    // is true.
    MuhSgkKurallariniUygula(*this, rules_);
    return true;
}

// Besides what the base does, this sets the file's name. The taxpayer's numbers are taken from the
// finished tree and not from the window, so the head must have been written to `FTarget` before
// this is called.
void TMuhSgkBeyannamesiXmlHazirla::SetEncoding()
{
    TBeyannameXmlHazirla::SetEncoding();
    // The taxpayer's citizen number names the file, else the tax number, as the file holds them. The second variant
    // up to version 11, and the first from version 21, read both from the file, and a number that the taxpayer has
    // not is left there as an empty element, after the others; elsewhere reading them leaves nothing behind.
    XmlNode& taxpayer = FTarget->Root().Child("genel").Child("mukellef");
    const int surum = Descriptor()->surum.toInt();
    // True for versions 7 to 11 of the second variant and for the first variant from 21 on. So
    // version 12 of the second variant behaves like 20 of the first, although it otherwise follows
    // version 21.
    const bool reads = Descriptor()->tipi == TBeyannameTipi::btMuhSgk2 ? surum < 12 : surum >= 21;
    const auto text = [&](const char* name) {
        // `Child` makes the element when it is missing, while `FindChild` gives null, which
        // becomes an empty text below. The name of the file comes out the same either way; only
        // the tree differs.
        const XmlNode* node = reads ? &taxpayer.Child(name) : taxpayer.FindChild(name);
        return node ? node->Text() : QString();
    };
    // Both numbers are read in every case, and the tax number first, even if the citizen number
    // will name the file. Where reading creates elements, this order decides the order in which
    // the empty ones are added, so the calls must not be swapped or made conditional.
    const QString vkn = text("vergiNo");
    const QString tckn = text("tcKimlikNo");
    FXmlName = GetDosyaAdi(Descriptor()->FileCode(), tckn.isEmpty() ? vkn : tckn);
}

QString TMuhSgkBeyannamesiXmlHazirla::GetHsvSifat()
{
    // A choice that is null or empty is sorted out before it is read as a number, so that an
    // unanswered question cannot pass for index 0. Index 0 gives "kendisi"; an unanswered question
    // or another index gives "diger".
    const Variant choice = Form().FieldValue("rgDuzenlemeHSV");
    return !choice.IsNull() && !choice.AsString().isEmpty() && choice.AsInteger() == 0 ? "kendisi" : "diger";
}

// Answers the "$" sources that belong to the declaration as a whole. An empty `Variant` means that
// the fact is known but has no value, which leaves out a row marked `IfFilled`; `nullopt` means
// that the name is not one of those handled here.
std::optional<Variant> TMuhSgkBeyannamesiXmlHazirla::GetFact(QStringView fact)
{
    if (fact == u"beyanimVarYok")
        // 1: nothing to declare in the months that follow; 2: there will be.
        return GetFormComboIndex() ? 1 : 2;
    if (fact == u"tevkifatDamgaVergisi") {
        const QString text = Form().FieldValue("txtTevDamgaVergisi").AsString();
        // An amount of zero or less gives an empty value and so no element. Otherwise the text is
        // turned into the file's form of an amount right here, which is why the row's format is
        // text and not `A`.
        if (!(SafeStrToFloat(text) > Decimal()))
            return Variant();
        return TextToXmlTutar(text);
    }
    return std::nullopt;
}

// Answers the "$" sources of list items, with `row` counted from 0. As in `GetFact`, `nullopt`
// stands for an unknown name and an empty `Variant` for a known fact without a value. A typed
// value that cannot be read raises an exception, which ends the writing of the file.
std::optional<Variant> TMuhSgkBeyannamesiXmlHazirla::GetRowFact(QStringView fact, const QString& grid, int row)
{
    // The code is the row's position: row 0 gives "000" and row 5 gives "005". The two zeros are
    // fixed, so three digits come out only for the first ten rows, and the grid's rows must stay
    // in their set order.
    if (fact == u"calisanBilgisi")
        return "00" + QString::number(row);
    if (fact == u"ucretYili") {
        // The year of an article 33 wage must be a whole number; the file cannot be written without one.
        const QString year = Form().CellValue(grid, row, kGvk33Yil).AsString().trimmed();
        if (!IsInteger(year))
            throw Exception(msg::YilTamSayiDegil.Format(row + 1).Text());
        return year.toInt();
    }
    if (fact == u"ucretAyi") {
        // From version 20 the month is a whole number too: "3" for "03".
        const QString month = Form().CellValue(grid, row, "clIEHEGV33tiam").AsString().trimmed();
        if (!IsInteger(month))
            throw Exception(msg::AyTamSayiDegil.Format(row + 1).Text());
        // `toInt` reads in base ten whatever the leading zero, so "08" gives 8. Earlier versions
        // do not ask for this fact: their row takes the month straight from the column and writes
        // "03" as it is.
        return month.toInt();
    }
    // The time worked, and from version 20 the start date, are typed as dates; a text that is none cannot be written.
    const auto typedDate = [&](const char* column, const Message& message) -> Variant {
        const Variant value = Form().CellValue(grid, row, column);
        // A blank cell is no error. The empty value makes the element disappear, since `Items` has
        // turned the presence of these date leaves into `IfFilled`.
        if (value.IsNull() || value.AsString().trimmed().isEmpty())
            return Variant();
        // A cell may hold a real date or a text typed by hand. The date is passed on unchanged;
        // only the text goes through `ParseDate`, and one that gives no valid date is reported
        // with its row.
        if (value.IsDate())
            return value;
        const QDate date = ParseDate(value.AsString().trimmed());
        if (!date.isValid())
            throw Exception(message.Format(row + 1));
        return date;
    };
    // Asked for by the rows up to version 19 of the first variant and 10 of the second; from the
    // next version on, `MuhSgk_20XmlRows` has replaced the leaf. Both facts share the reading of
    // the cell and differ in column and message.
    if (fact == u"calisilanSure")
        return typedDate("clBKBIkaun50linCisanre", msg::SureTarihDegil);
    if (fact == u"iseBaslamaTarihi")
        return typedDate("clBKBIkaun50Tarih", msg::BaslamaTarihDegil);
    return std::nullopt;
}

} // namespace tavelmor
