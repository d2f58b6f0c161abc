/*
 * Holds the rules that a monthly VAT return must keep, version by version, and runs them for the
 * XML writer. `Kdv1Kurallari` picks a version's list, which is the earlier version's list with
 * named rules replaced, dropped or put in, and `Kdv1KurallariniUygula` runs it in order over one
 * `Kdv1Denetim`. Each rule reads grids and fields through that object and tells a breach by
 * `Fail`, which the rules count on not to return, so the order of the list and of the tests in a
 * rule decides which message the user sees. `Indirimler()` tells the rules which grid holds the
 * deductions. `Check109KayitSatirlari` stands apart from the lists and reads the window's source
 * itself.
 */
#include "declarations/vat1/vat1_checks.h"

#include "core/lib/conversions.h"
#include "core/lib/number_settings.h"
#include "core/lib/text_helpers.h"
#include "declarations/framework/declaration_source.h"
#include "declarations/vat1/kdv1_engine.h"
#include "declarations/vat1/kdv1_special_base.h"
#include "declarations/vat1/vat1_xml_writer.h"
#include "platform/clock.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/whole_characters.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace tavelmor {
namespace {

/// A message too long for one entry of the catalogue: two entries, read as one text.
struct LongMessage {
    Message head;
    Message tail;

    // The caption is built from the joined text and carries the head's entry alone, so the pair
    // passes wherever a `Caption` is asked for, as in `Fail`.
    operator Caption() const { return Caption(head.Text() + tail.Text(), head); }
    template <class... Arguments>
    Caption Format(const Arguments&... arguments) const
    {
        // The arguments go into the joined text and not into each half, so the places of head and
        // tail are filled from one list.
        return Caption(FormatText(head.Text() + tail.Text(), {Variant(arguments)...}), head);
    }
};

namespace msg {
constexpr Message AnaTablolar{10401};
constexpr Message IndirimTuruTek{10402};
constexpr Message IndirimVergi{10403};
constexpr Message KisTevEkiKimlikBos{10404};
constexpr Message KisTevEkiTckn{10405};
constexpr Message KisTevEkiVkn{10406};
constexpr Message YatTesSahteVkn{10407};
constexpr Message YatTesVkn{10408};
constexpr Message YatTesVd{10409};
constexpr Message YatTesAd{10410};
constexpr Message YatTesCins{10411};
constexpr Message YatTesMiktar{10412};
constexpr Message YatTesTutar{10413};
constexpr Message YatTesFaturaTarihi{10414};
constexpr Message YatTesFaturaSayisi{10415};
constexpr Message YatTesBelgeTarihi{10416};
constexpr Message YatTesBelgeSayisi{10417};
constexpr Message IhracOranMatrah{10418};
constexpr Message IhracYuklenilen{10419};
constexpr Message Iade91{10420};
constexpr Message Ek107{10421};
constexpr Message DegersizKimlik{10422};
constexpr Message DegersizKdv{10423};
constexpr Message Degersiz111Yok{10424};
constexpr Message DegersizEkYok{10425};
constexpr Message DegersizToplam{10426};
constexpr Message K7440Matrah{10427};
constexpr Message K7440OranEksi{10428};
constexpr Message K7440Oran{10429};
constexpr Message K7440OranTekrar{10430};
constexpr Message TevkifatsizOranTek{10431};
constexpr Message IhracTeslimBedeli{10432};
constexpr Message IhracOran{10433};
constexpr Message Ihrac18{10434};
constexpr LongMessage TamKismi212Yok{10435, 10436};
constexpr LongMessage TamKismi316Yok{10437, 10438};
constexpr LongMessage TamKismi212Toplam{10439, 10440};
constexpr LongMessage TamKismi316Toplam{10441, 10442};
constexpr LongMessage TamKismi212Ek{10443, 10444};
constexpr LongMessage TamKismi316Ek{10445, 10446};
constexpr Message CepYuzdeBir{10447};
constexpr Message CepAlisSeri16{10448};
constexpr Message CepSatisSeri16{10449};
constexpr Message CepAlisTarihi{10450};
constexpr Message CepSatisTarihi{10451};
constexpr Message CepSatisDonem{10452};
constexpr Message CepSatisEFatura{10453};
constexpr Message CepAlisSeriBicim{10454};
constexpr Message CepSatisSeriBicim{10455};
constexpr Message CepSaticiKimlikNo{10456};
constexpr Message CepAliciKimlikNo{10457};
constexpr Message CepTarihSirasi{10458};
constexpr Message CepAliciKimlikTuru{10459};
constexpr Message CepSaticiKimlikTuru{10460};
constexpr Message CepSaticiAdi{10461};
constexpr Message CepAlisBedeli{10462};
constexpr Message CepAlisBelgeTuru{10463};
constexpr Message CepOdenenKdv{10464};
constexpr Message CepMarka{10465};
constexpr Message CepModel{10466};
constexpr Message CepImei{10467};
constexpr Message CepSatisBelgeTuru{10468};
constexpr Message CepSatisSeri{10469};
constexpr Message CepAliciAdi{10470};
constexpr Message CepSatisBedeli{10471};
constexpr Message CepAlisYili{10472};
constexpr Message CepSatisYili{10473};
constexpr Message IstBagMatrah{10474};
constexpr Message IstBagKdvOrani{10475};
constexpr LongMessage IstBagEkteIslemTuru{10476, 10477};
constexpr Message IstBagEkSiraNo{10478};
constexpr Message IstBagEkUnvan{10479};
constexpr Message IstBagEkTarih{10480};
constexpr Message IstBagEkTckn{10481};
constexpr Message IstBagEkVkn{10482};
constexpr Message IstBagEkKimlikBos{10483};
constexpr LongMessage IstBagEkVergiToplami{10484, 10485};
constexpr Message IstBagEkIslemTuru{10486};
constexpr Message IstBagEkYil{10487};
constexpr Message IstBagEkYok{10488};
constexpr Message IstBagTabloYok{10489};
constexpr Message IstBagIstisnaIslemTuru{10490};
constexpr Message TelefonBos{10491};
constexpr Message TelefonAlanKodu{10492};
constexpr Message TelefonNumara{10493};
constexpr Message MukellefKimlikBos{10494};
constexpr Message Vkn10{10495};
constexpr Message Tckn11{10496};
constexpr Message TablolarBos{10497};
constexpr Message HsvKimlikBos{10498};
constexpr Message DuzenleyenKimlikBos{10499};
constexpr Message DuzenleyenSoyadi{10500};
constexpr Message DuzenleyenSoyadi30{10501};
constexpr Message EPosta{10502};
constexpr LongMessage KisTevIslemTuruEkte{10503, 10504};
// Taken in the place of the entry above from version 42 on: `Kdv1_42Kurallari` hands it to
// `CheckKismiTevkifatIslemTurleri`, which is a template because the wording may be of either
// message type.
constexpr LongMessage KisTevIslemTuruEkte42{10701, 10702};
constexpr Message KisTevKdvOrani{10505};
constexpr Message KisTevIslemTuru{10506};
constexpr Message KisTevTabloYok{10507};
constexpr Message KisTevEkYok{10508};
constexpr Message KisTevEkUnvan{10509};
constexpr Message KisTevEkSiraNo{10510};
constexpr Message KisTevEkIslemTuru{10511};
constexpr Message KisTevEkTarih{10512};
constexpr Message KisTevEkYil{10513};
constexpr Message KisTevEkMatrah{10514};
constexpr Message DigerIslemVergi{10515};
constexpr Message KisIstTek{10516};
constexpr Message KisIstYuklenilen{10517};
constexpr Message KisIstTeslim{10518};
constexpr Message KisIstYukKdv{10519};
constexpr Message TamIstTek{10520};
constexpr Message TamIstYuklenilen{10521};
constexpr Message TamIstTeslim{10522};
constexpr Message TamIstYukKdv{10523};
constexpr Message TamIstKdvsizMal{10524};
constexpr Message DigIadeTek{10525};
constexpr Message DigIadeYuklenilen{10526};
constexpr Message DigIadeTeslim{10527};
constexpr Message DigIadeYukKdv{10528};
constexpr Message DigIade402{10529};
constexpr Message Tgb223{10530};
constexpr Message TgbIlIlce{10531};
constexpr Message TgbTarih{10532};
constexpr Message TgbBedel{10533};
constexpr Message TgbKdv{10534};
constexpr Message K13f310{10535};
constexpr Message K13fKurulus{10536};
constexpr Message K13fVerilenTarih{10537};
constexpr Message K13fVerilenSayi{10538};
constexpr Message K13fOnayTarih{10539};
constexpr Message K13fOnaySayi{10540};
constexpr Message K13fAliciUnvan{10541};
constexpr Message K13fAliciVkn{10542};
constexpr Message K13fSiraNo{10543};
constexpr Message K13fCins{10544};
constexpr Message K13fOlcuBirimi{10545};
constexpr Message K13fMiktar{10546};
constexpr Message K13fFaturaTarihi{10547};
constexpr Message K13fFaturaNo{10548};
constexpr Message K13fFaturaBedeli{10549};
constexpr Message K3065Kimlik{10550};
constexpr Message K3065Uyruk{10551};
constexpr Message K3065IlIlce{10552};
constexpr Message K3065Nitelik{10553};
constexpr Message K3065Ada{10554};
constexpr Message K3065Parsel{10555};
constexpr Message K3065Uavt{10556};
constexpr Message K3065Zemin{10557};
constexpr Message K3065SatisTarihi{10558};
constexpr Message K3065SatisSayisi{10559};
constexpr Message K3065SatisTutari{10560};
constexpr Message K3065Ek328{10561};
constexpr Message OncDonAciklama{10562};
constexpr Message OncDonKdv{10563};
constexpr Message BuDonKdv{10564};
constexpr Message BuDonSoru{10565};
constexpr Message XmlIptal{10566};
constexpr Message ThkBiletAdedi{10567};
// The `Kayit109` entries belong to `Check109KayitSatirlari`, the `Ek109` ones further down to
// `Check109Bildirim`: the two test the same annex separately, each with its own wording.
constexpr Message Kayit109VergiTuru{10576};
constexpr Message Kayit109DosyaNo{10577};
constexpr Message Kayit109DosyaNo20{10578};
constexpr Message Kayit109DonemBicimi{10579};
constexpr Message Kayit109Donem2024{10580};
constexpr Message Kayit109TalepDonemi{10581};
constexpr Message Kayit109Tarih{10582};
constexpr Message Kayit109Tutar{10583};
constexpr Message Ek109Toplam{10584};
constexpr Message Ek109Donem2024{10585};
constexpr Message Ek109DonemGecersiz{10586};
constexpr Message Ek109DonemBuyuk{10587};
// The halves of these two are not neighbours: 10588 goes on in 10593 and 10589 in 10594, so a
// tail's number cannot be worked out from its head's.
constexpr LongMessage Ek109MahsupYasak{10588, 10593};
constexpr LongMessage Ek109MahsupGerekli{10589, 10594};
constexpr Message BedelKumulatif{10590};
constexpr Message KdvsizMalBedeli{10591};
constexpr Message ThkTekSatir{10592};
constexpr Message IndirimTuru9Yok{10200};
constexpr Message YatTesSahteVkn40{10201};
constexpr Message YatTesVkn40{10202};
constexpr Message YatTesVd40{10203};
constexpr Message YatTesAd40{10204};
constexpr Message YatTesCins40{10205};
constexpr Message YatTesMiktar40{10206};
constexpr Message YatTesTutar40{10207};
constexpr Message YatTesFaturaTarihi40{10208};
constexpr Message YatTesFaturaSayisi40{10209};
constexpr Message YatTesBelgeTarihi40{10210};
constexpr Message YatTesBelgeSayisi40{10211};
constexpr Message YatTesSeriSira16{10212};
constexpr Message YatTesFinansalKiralamaVkn{10704};
// The investment annex's wording from version 43 on. `SaticilarEki43` puts these over the version
// 40 set; the message for the placeholder tax number has no entry here and stays
// `YatTesSahteVkn40`.
constexpr Message YatTesVkn43{10740};
constexpr Message YatTesVd43{10741};
constexpr Message YatTesAd43{10742};
constexpr Message YatTesCins43{10743};
constexpr Message YatTesMiktar43{10744};
constexpr Message YatTesTutar43{10745};
constexpr Message YatTesFaturaTarihi43{10746};
constexpr Message YatTesFaturaSayisi43{10747};
constexpr Message YatTesBelgeTarihi43{10748};
constexpr Message YatTesBelgeSayisi43{10749};
constexpr Message YatTesSeriSira1643{10750};
constexpr Message DevirBirlesmeAciklama{10712};
constexpr Message CikFatKimlikBos{10713};
constexpr Message CikFatDonemBos{10714};
constexpr Message CikFatKdvHaricBos{10715};
constexpr Message CikFatKdvBos{10716};
constexpr Message CikFatKimlikUzunlugu{10717};
constexpr Message CikFatDonemBicimi{10718};
constexpr Message CikFatKdvHaricSifir{10719};
constexpr Message CikFatKdvSifir{10720};
constexpr LongMessage CikFatToplam{10721, 10722};
constexpr LongMessage CikFatEkYok{10723, 10724};
// The entries ending in 45, from here to `BuDonToplam45`, are used by
// `CheckBuDonemIndirimDagilimi`, where the distribution is compared kind by kind and most wordings
// need the kind or the row put in.
constexpr LongMessage BuDonDagilimYok45{10725, 10726};
constexpr Message BuDonKdv45{10727};
constexpr LongMessage BuDonIndirimYok45{10728, 10729};
constexpr LongMessage BuDonDagilimdaYok45{10730, 10731};
constexpr LongMessage BuDonToplam45{10732, 10733};
constexpr Message DegersizFaturaTarihiIleri{10213};
constexpr Message DegersizTarihIleri{10214};
constexpr Message DegersizSeriSira16{10215};
constexpr Message IhracTevkifatsizYok{10216};
constexpr LongMessage IhracIslemTuruMatrah{10217, 10218};
constexpr LongMessage IhracIslemTuruSatir{10219, 10220};
constexpr Message TamKismiYukKdv{10221};
constexpr Message KisTevEkFaturaTuru{10222};
constexpr LongMessage KisTevEkIadeTutari{10223, 10224};
constexpr LongMessage KisTevEkIadeKdv{10225, 10226};
constexpr Message KisTevEkSeriSira16{10227};
constexpr Message K3065SeriSira16{10228};
constexpr Message BuDon108Yok{10230};
constexpr Message BuDon108Toplam{10231};
constexpr Message OzelMatrahDusulecek{10232};
constexpr Message IndirimTuruTekrar40{10233};
constexpr Message OzelMatrahDahilOlmayan{10234};
constexpr Message OzelMatrahOran20{10235};
constexpr Message OzelMatrahOran1006{10236};
constexpr Message OncDonIndirimTuru{10237};
constexpr Message OncDonIndirimTuruListedeYok{15141};
constexpr Message DigIndirimTuru{10238};
constexpr Message KismiTevIadeIslemTuru{10239};
constexpr Message BuDonOran{10240};
constexpr Message IhracIslemTuru{10241};
constexpr Message KisIstTur{10242};
constexpr Message TamIstTur{10243};
constexpr Message DigIadeTur{10244};
constexpr Message Ek109OdemeTuru{10245};
constexpr Message TevkifatsizIslemTuru{10290};
constexpr Message DigerIslemTuru{10291};
} // namespace msg

// The grids that the rules read.
constexpr char kTevkifatsiz[] = "cxgrdtblvwTevUyglnmynIslmlr";
// These names are keys: the rows are asked from the source by them, and `HasColumn` and
// `TableEmpty` look the same names up in the version's descriptor, so a name changed here must
// change there too.
constexpr char kKismiTevkifat[] = "cxgrdtblvwKismiTevUygIslmlr";
constexpr char kDigerIslemler[] = "cxgrdtblvwDigerIslemler";
constexpr char k7440[] = "cxgrdtblvw7440SayKanIslmlr";
constexpr char kIstegeBagliTevkifat[] = "cxgrdtblvwIstBagTamTevUygIslmlr";
constexpr char kOncekiDonem[] = "cxgrdtblvwOncDonDevKDVDeg";
constexpr char kBuDonem[] = "cxgrdtblvwBuDonIndKDVDag";
constexpr char kIhracKaydiyla[] = "cxgrdtblvwIhrKayTes";
constexpr char kDigerIade[] = "cxgrdtblvwDigerIadeHakki";
constexpr char kIstegeBagliIstisna[] = "cxgrdtblvwIstBagTamTev";
constexpr char kTamIstisna[] = "cxgrdtblvwTamIstisna";
constexpr char kKismiIstisna[] = "cxgrdtblvwKismiIstisna";
constexpr char kKismiTevkifatEki[] = "cxgrdtblvwKismiTevUygKap";
constexpr char kIstegeBagliEki[] = "cxgrdtblvwIstBagliTamTev";
constexpr char kDegersiz[] = "cxgrdtblvwDegHaleGelenAla";
constexpr char kEk107[] = "cxgrdtblvw107KodNumSatir";
// One grid name serves the purchases of versions 37 to 39 and the sales from version 40 on. Which
// of the two is being checked is told by the `YatirimTesvikEki` that the version's rule passes.
constexpr char kYatirimTesvik[] = "cxgrdtblvwYatTesBelKap";
constexpr char kTamVeKismi[] = "cxgrdtblvwTamVeKismiIst";
constexpr char kCepTelefonu[] = "cxgrdtblvwYenCepTelSat";
constexpr char kTeknoloji[] = "cxgrdtblvwTekGelBol";
constexpr char k13f[] = "cxgrdtblvwKdvKan13fMad";
constexpr char k3065[] = "cxgrdtblvw3065SayKan13i";
constexpr char kHavaKuvvetleri[] = "cxgrdtblvwTurkHavaKuvGuc";
constexpr char k109[] = "cxgrdtblvw109SifOdeKdv";
constexpr char kOncekiDonemIndirim[] = "cxgrdtblvwOncDonIndKDV";
constexpr char kKismiTevkifatIade[] = "cxgrdtblvwKismiTevGirIslmlr";
constexpr char kOzelMatrah[] = "cxgrdtblvwOzelMatTesEdIslmlr";
// The column's name holds a dotless i, written as an escape so that the source file's encoding
// cannot alter it. The name is looked up as it stands, so a plain "i" here would be another
// column.
constexpr char kDegersizSeriSira[] = "clDegHaleGelAlaDegFatSeriS\u0131ra";
/// An invoice's series and sequence number: three letters, four digits of year, nine of number.
constexpr int kSeriSiraUzunlugu = 16;
/// The payments of the 109 annex: paid, paid from a deposit, and offset against a refund file.
constexpr int kOdendi = 1;
constexpr int kEmanettenMahsuben = 2;
constexpr int kIadeDosyasindanMahsup = 3;
/// The first period whose VAT paid as the responsible party the return takes.
constexpr int kIlk109Yili = 2024;
// Asked of the refund file's number only where the payment is an offset, and measured on the text
// untrimmed, so a blank at either end counts as a character.
constexpr int kDosyaNoUzunlugu = 20;

/// The text of a code or rate: trimmed, and a number by its value ("20,00" and "20" are one rate).
QString CodeText(const Variant& value)
{
    // An empty cell gives an empty text, which equals no real code. Two empty cells do equal each
    // other, though, which is why `Unique` refuses two rows that both lack their code.
    if (value.IsNull())
        return {};
    // A text loses its outer blanks and nothing else. A code passed to `Has`, `FindRow` or the
    // filtered `Sum` is compared with this form, so it must be written the same way, as "108".
    if (value.IsText())
        return value.AsString().trimmed();
    return value.AsDecimal().ToString();
}

/// Whether the text is a whole number of 32 bits: blanks before it, a sign, and digits up to its end; no blank after.
bool IsInteger(const QString& text)
{
    static const QRegularExpression form(R"(^ *[+-]?[0-9]+$)");
    bool ok = false;
    // The conversion guards the range and the pattern guards the form. "99999999999" has the form
    // but does not fit 32 bits; "2024 " converts once trimmed but fails the pattern for its
    // trailing blank.
    text.trimmed().toInt(&ok);
    return ok && form.match(text).hasMatch();
}

/// Rows visited from the first, numbered from 1 in the messages.
template <class Test>
void EachRow(const Kdv1Denetim& d, const QString& grid, Test test)
{
    // A `return` inside `test` leaves the current row only and the loop goes on with the next one.
    // The rules use this to pass over a row, as `CheckIhracKaydiylaSatirlar` does before version
    // 40.
    for (int row = 0; row < d.Rows(grid); ++row)
        test(row, row + 1);
}

/// A cell of an annex's row that must be given: a text, or an amount that is not 0.
struct GivenCell {
    // The column's name in the grid. The same list may serve several versions, as a column that
    // the descriptor lacks is passed over.
    const char* column;
    // Decides what counts as missing: true refuses a value of 0, and an empty cell with it since
    // that reads 0; false refuses an empty text only, so a "0" passes.
    bool amount;
    Message message;
    /// Asked for only where its text is "0": an empty cell counts as given.
    bool zeroText = false;
};

/// Asks, in the list's order, for each cell that the row `row` (numbered `n` in the messages) of `grid` leaves empty;
/// a column that the version's grid does not have is not asked for.
template <std::size_t N>
void RequireGiven(const Kdv1Denetim& d, const QString& grid, int row, int n, const GivenCell (&given)[N])
{
    // The list's order is the order in which the user hears of the gaps, so moving an entry
    // changes which message comes first for a row that lacks several cells.
    for (const auto& [column, amount, message, zeroText] : given) {
        if (!d.HasColumn(grid, column))
            continue;
        // `zeroText` goes before `amount`. With both set, as for the unit of measure of the 13/f
        // annex from version 45 on, an empty cell passes and "0" fails. With `amount` alone both
        // fail, as both read 0.
        if (zeroText ? d.Text(grid, row, column) == u"0"
            : amount ? d.Amount(grid, row, column) == 0
                     : d.Empty(grid, row, column))
            d.Fail(message.Format(n));
    }
}

// General information.

void CheckTelefonNumaralari(const Kdv1Denetim& d)
{
    // Both parts of these two numbers must be given, but their lengths are left alone. The contact
    // number below is the one whose area code and number are measured.
    for (const char* edit :
         {"txtBynDuzTelNo__1", "txtBynDuzTelNo__2", "txtDuzenlemeTelNo__1", "txtDuzenlemeTelNo__2"}) {
        if (d.Field(edit).trimmed().isEmpty())
            d.Fail(msg::TelefonBos);
    }
    // An empty area code has length 0 and fails here too, so the contact number is required
    // although no separate test asks for it. A part of 3 and a part of 7 digits pass, as "212" and
    // "5550000".
    if (d.Field("txtIrtibatTel__1").trimmed().size() != 3)
        d.Fail(msg::TelefonAlanKodu);
    if (d.Field("txtIrtibatTel__2").trimmed().size() != 7)
        d.Fail(msg::TelefonNumara);
}

/// A number, trimmed, that is given but not of its length.
bool WrongLength(const QString& text, int length)
{
    // An empty text is not of a wrong length, since the callers decide whether a number must be
    // given. The length is the whole test: whether the characters are digits is not asked.
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && trimmed.size() != length;
}

// Either number is enough, but one that is given must have its own length even when the other is
// right. A tax number of 10 digits typed into the citizen number's field is told as `Tckn11`.
void CheckMukellefKimlik(const Kdv1Denetim& d)
{
    const QString tckn = d.Field("txtTcKimlikNo");
    const QString vkn = d.Field("txtVergiKimlikNo");
    if (tckn.trimmed().isEmpty() && vkn.trimmed().isEmpty())
        d.Fail(msg::MukellefKimlikBos);
    if (WrongLength(vkn, 10))
        d.Fail(msg::Vkn10);
    if (WrongLength(tckn, 11))
        d.Fail(msg::Tckn11);
}

/// The totals are held to the text "0" as the window shows them (the partial withholding's trimmed), so that a total
/// shown as "0,00" or left empty counts as given: a month of optional full withholding or of Law 7440 alone, which the
/// main tables' rule lets pass, shows them as "0,00" and is written.
void CheckGenelBilgiler(const Kdv1Denetim& d)
{
    // The last control's name comes from `Indirimler()`, because the field with the total of the
    // deductions changes at version 40 together with the grid.
    const QString totals[] = {"txtTevUyglnmynIslmlrVergiTop", "txtKisTevUygIslmlrVergiTop", "txtDigIslVergiToplami",
                              d.Indirimler().toplam};
    // Starts true and falls with the first total that shows anything but a plain "0". So the
    // return is refused only where all the totals read "0": with "0", "0", "0" and "0,00" it
    // passes.
    bool allZero = true;
    for (const QString& total : totals) {
        const QString shown = total == totals[1] ? d.Field(total).trimmed() : d.Field(total);
        allZero = allZero && shown == u"0";
    }
    if (allZero)
        d.Fail(msg::TablolarBos);
    // For the filer and, below, for the preparer one of two numbers must be given: a citizen
    // number or a tax number. This comes before the lengths, as `WrongLength` lets an empty number
    // pass.
    if (d.Field("txtDuzenlemeTCKimlikNo").trimmed().isEmpty() && d.Field("txtDuzenlemeVergiKNo").trimmed().isEmpty())
        d.Fail(msg::HsvKimlikBos);
    if (d.Field("txtBynDuzTCKimlikNo").trimmed().isEmpty() && d.Field("txtBynDuzVergiKNo").trimmed().isEmpty())
        d.Fail(msg::DuzenleyenKimlikBos);
    // The two citizen numbers share one message, which does not say whose number is wrong.
    if (WrongLength(d.Field("txtDuzenlemeTCKimlikNo"), 11) || WrongLength(d.Field("txtBynDuzTCKimlikNo"), 11))
        d.Fail(msg::Tckn11);
    if (WrongLength(d.Field("txtBynDuzVergiKNo"), 10))
        d.Fail(msg::Vkn10);
    const QString soyadi = d.Field("txtBynDuzSoyadi").trimmed();
    if (soyadi.isEmpty())
        d.Fail(msg::DuzenleyenSoyadi);
    // A surname of 30 characters passes and one of 31 does not. The blanks around it were trimmed
    // off beforehand and do not count.
    if (CharacterCount(soyadi) > 30)
        d.Fail(msg::DuzenleyenSoyadi30);
}

// An address is checked only where one is given: an empty field, or one of blanks, passes for each
// of the three. They share one message.
void CheckEPostaAdresleri(const Kdv1Denetim& d)
{
    for (const char* edit : {"txtDuzenlemeEPosta", "txtBynDuzEPosta", "txtEposta"}) {
        const QString address = d.Field(edit).trimmed();
        if (!address.isEmpty() && !IsValidEMail(address))
            d.Fail(msg::EPosta);
    }
}

// The Matrah page.

void CheckAnaTablolar(const Kdv1Denetim& d)
{
    // One table that is not empty is enough and ends the rule. The deductions grid is taken from
    // `Indirimler()`, so the rule follows the change of grid at version 40; from version 42 on the
    // list no longer holds it.
    for (const QString& grid : {QString(kTevkifatsiz), QString(kKismiTevkifat), QString(kDigerIslemler),
                                QString(kIstegeBagliTevkifat), d.Indirimler().grid, QString(k7440)}) {
        // Empty is meant in the sense of `TableEmpty`: no rows, or a described column left without
        // text in some row. Such a table does not count as filled in here.
        if (!d.TableEmpty(grid))
            return;
    }
    d.Fail(msg::AnaTablolar);
}

// The bases without withholding are given once per rate. Two rows without a rate clash as well,
// since their codes are both the empty text. The rule ends with version 39: from 40 on rows of
// different kinds may share a rate.
void CheckTevkifatUygulanmayanOranlar(const Kdv1Denetim& d)
{
    if (!d.Unique(kTevkifatsiz, "clTevUyglnmynIslmlrKDVOrani"))
        d.Fail(msg::TevkifatsizOranTek);
}

/// `ekteYok` tells a code of the table that the annex lacks or gives another ratio.
template <class Wording>
void CheckKismiTevkifatIslemTurleri(const Kdv1Denetim& d, const Wording& ekteYok)
{
    // The kind is a whole number on both sides, so one left empty reads, and is told, as "0".
    const auto kind = [&d](const char* grid, int row, const char* column) {
        // Brings the cells of both grids to one form, so that a number and a text of the same code
        // compare equal, with "0" for a cell that holds none.
        const QString code = CodeText(d.Cell(grid, row, column));
        return code.isEmpty() ? QString("0") : code;
    };
    // Gives the first annex row of the kind, or -1. The ratio is compared with that row's, so the
    // order of the annex's rows matters where one kind stands there with several ratios.
    const auto annexRowOf = [&](const QString& code) {
        for (int row = 0; row < d.Rows(kKismiTevkifatEki); ++row) {
            if (kind(kKismiTevkifatEki, row, "clKismiTevUygKapIslemtur") == code)
                return row;
        }
        return -1;
    };
    // The annex is asked before the row's own cells. A row without a kind is therefore looked up
    // as "0" first, and the message that it has no kind comes only when the annex holds a row of
    // kind "0" with the same ratio.
    EachRow(d, kKismiTevkifat, [&](int row, int n) {
        const QString code = kind(kKismiTevkifat, row, "clKisTevUyIslemTuru");
        const int annexRow = annexRowOf(code);
        // The test for -1 must stay in front: it keeps the ratio from being read from a row that
        // does not exist. The ratios are compared as the texts of the cells and not as values.
        if (annexRow < 0 || d.Text(kKismiTevkifat, row, "clKisTevUyTevkifatOrani") !=
                                d.Text(kKismiTevkifatEki, annexRow, "clKismiTevUygKapTevOran"))
            d.Fail(ekteYok.Format(code));
        // Tax without a rate cannot have been worked out from the row's base. A row whose tax is 0
        // may lack its rate.
        if (d.Amount(kKismiTevkifat, row, "clKisTevUyVergi") != 0 &&
            d.Amount(kKismiTevkifat, row, "clKisTevUyKdvOrani") == 0)
            d.Fail(msg::KisTevKdvOrani.Format(n));
        if (d.Amount(kKismiTevkifat, row, "clKisTevUyIslemTuru") <= 0)
            d.Fail(msg::KisTevIslemTuru.Format(n));
    });
}

/// No row's tax above its base; then each row names its kind: the window counts its tax whatever it holds, and its
/// item in the file would be of kind 0, none of the list's.
void CheckDigerIslemler(const Kdv1Denetim& d)
{
    // A tax equal to its base still passes. The kinds are asked for in a second pass, so a tax
    // above its base in the last row is told before a missing kind in the first.
    EachRow(d, kDigerIslemler, [&](int row, int) {
        if (d.Amount(kDigerIslemler, row, "clDigIslVergi") > d.Amount(kDigerIslemler, row, "clDigIslMatrah"))
            d.Fail(msg::DigerIslemVergi);
    });
    // `amount` is true because the kind is a number: both an empty cell and 0 are refused.
    static const GivenCell tur[] = {{"clDigIslslemTuru", true, msg::DigerIslemTuru}};
    EachRow(d, kDigerIslemler, [&](int row, int n) { RequireGiven(d, kDigerIslemler, row, n, tur); });
}

// Goes from the table to the annex: each kind in the table must stand in the annex.
// `CheckIstegeBagliTamTevkifatEki` goes the other way, so with both rules the two grids hold the
// same kinds.
void CheckIstegeBagliTamTevkifat(const Kdv1Denetim& d)
{
    EachRow(d, kIstegeBagliTevkifat, [&](int row, int n) {
        if (d.Amount(kIstegeBagliTevkifat, row, "clIstBagTamTevUygMatrah") == 0)
            d.Fail(msg::IstBagMatrah.Format(n));
        if (d.Amount(kIstegeBagliTevkifat, row, "clIstBagTamTevUygKdvOrani") == 0)
            d.Fail(msg::IstBagKdvOrani.Format(n));
        // `IstegeBagliEkteIslemTuruVar`
        if (!d.Has(kIstegeBagliEki, "clIstBagTamTevIBTTKIslTuru",
                   CodeText(d.Cell(kIstegeBagliTevkifat, row, "clIstBagTamTevUygIslemTuru"))))
            d.Fail(msg::IstBagEkteIslemTuru);
    });
}

// The İndirimler page.

void CheckIndirimler(const Kdv1Denetim& d)
{
    // Kinds are tested before amounts, and two rows without a kind count as a repetition. From
    // version 40 on `CheckIndirimTurleri` takes this rule's place, and repeated kinds are sought
    // by `CheckIndirimTuruTekrari`.
    if (!d.Unique(d.Indirimler().grid, d.Indirimler().tur))
        d.Fail(msg::IndirimTuruTek);
    EachRow(d, d.Indirimler().grid, [&](int row, int n) {
        // An empty amount reads 0 and is refused with the zero and negative ones.
        if (d.Amount(d.Indirimler().grid, row, d.Indirimler().vergi) <= 0)
            d.Fail(msg::IndirimVergi.Format(n));
    });
}

// Each change to the VAT carried forward needs an explanation and an amount above 0. Only the
// lists of versions 37 to 39 hold this rule; the deductions carried forward have a grid of their
// own from version 40 on.
void CheckOncekiDonemDevredenKdv(const Kdv1Denetim& d)
{
    EachRow(d, kOncekiDonem, [&](int row, int n) {
        if (d.Empty(kOncekiDonem, row, "clOncDonDevKDVDegAcik"))
            d.Fail(msg::OncDonAciklama.Format(n));
        if (d.Amount(kOncekiDonem, row, "clOncDonDevKDVDegKDVTut") <= 0)
            d.Fail(msg::OncDonKdv.Format(n));
    });
}

void CheckBuDonemIndirilecekKdv(const Kdv1Denetim& d)
{
    // Worked out once, as it does not depend on the row. With any of the three kinds among the
    // deductions the user is not asked at all.
    const bool deduction = d.Has(d.Indirimler().grid, d.Indirimler().tur, "108") ||
                           d.Has(d.Indirimler().grid, d.Indirimler().tur, "109") ||
                           d.Has(d.Indirimler().grid, d.Indirimler().tur, "110");
    EachRow(d, kBuDonem, [&](int row, int n) {
        // The amount comes before the question, so the user is not asked about a row that will be
        // refused anyway. With three good rows and no such deduction the question appears up to
        // three times, and the first refusal ends in `XmlIptal`.
        if (d.Amount(kBuDonem, row, "clBuDonemIndirKDVDagKDVTutari") <= 0)
            d.Fail(msg::BuDonKdv.Format(n));
        // Asked for each row, as long as the user goes on.
        if (!deduction && !d.Ask(msg::BuDonSoru))
            d.Fail(msg::XmlIptal);
    });
}

/// Each rate of this period's deductible VAT is named: the file gives its row as a rate, which an empty cell would
/// write as 0, and its purchases worked out from it.
void CheckBuDonemOranlari(const Kdv1Denetim& d)
{
    // `amount` is false on purpose: a rate of 0 that was typed is a rate given, and only a cell
    // left empty is refused.
    static const GivenCell oran[] = {{"clBuDonIndKDVDagKDVOrani", false, msg::BuDonOran}};
    EachRow(d, kBuDonem, [&](int row, int n) { RequireGiven(d, kBuDonem, row, n, oran); });
}

// The İhraç Kaydıyla Teslimler page.

void CheckIhracKaydiylaTutarlar(const Kdv1Denetim& d, const QString& iadeListesi)
{
    // Each rate's delivered amount is held to the base without withholding at that rate, each rate summed once.
    QSet<QString> seen;
    // The check is by rate and not by row. With exports of 600 and 500 at 20 against a base of
    // 1,000 at 20, the first row already compares 1,100 with 1,000 and fails; had it passed, the
    // second would be skipped through `seen`.
    EachRow(d, kIhracKaydiyla, [&](int row, int) {
        const QString rate = CodeText(d.Cell(kIhracKaydiyla, row, "clIhrKayTesKDVOrani"));
        if (seen.contains(rate))
            return;
        seen += rate;
        // Both sums leave out amounts of 0 and below, so a negative row does not make room for a
        // larger export.
        if (d.Sum(kIhracKaydiyla, "clIhrKayTesTeslimBedeli", "clIhrKayTesKDVOrani", rate) >
            d.Sum(kTevkifatsiz, "clTevUyglnmynIslmlrMatrah", "clTevUyglnmynIslmlrKDVOrani", rate))
            d.Fail(msg::IhracOranMatrah);
    });
    // Compares the two totals as their fields show them, not as the rows add up.
    if (d.FieldAmount("txtIhrKayTesYuklenilenKDV") > d.FieldAmount("txtIhrKayTesBedeliToplami"))
        d.Fail(msg::IhracYuklenilen);
    // `DigerIadede91Var`
    bool iade91 = false;
    // Whether a refund falls under article "9/1" is not in the grid; it is looked up by the row's
    // code in the version's list, whose name the caller gives. Once one is found, the `||` spares
    // the remaining rows their lookup.
    EachRow(d, kDigerIade, [&](int row, int) {
        const QString code = CodeText(d.Cell(kDigerIade, row, "clDigerIadeIslemTuru"));
        iade91 = iade91 || d.ListField(iadeListesi, code, "Madde") == u"9/1";
    });
    // A refund of that article arises from a withholding, so the partial-withholding table must
    // have at least one row. `CheckDigerIadeHakki` asks the same for code 402.
    if (iade91 && d.Rows(kKismiTevkifat) == 0)
        d.Fail(msg::Iade91);
}

/// Each export names its kind, its amount and its rate; from version 40 on its kind of operation stands among the
/// sales without withholding, whose first row of that kind and rate has the export's amount as its base.
void CheckIhracKaydiylaSatirlar(const Kdv1Denetim& d, bool surum40)
{
    // Stays true for a grid without rows, so the test after the loop also refuses VAT borne where
    // there is no export at all.
    bool all18 = true;
    EachRow(d, kIhracKaydiyla, [&](int row, int n) {
        // Compared as text: "18" keeps the flag, while "18,00" clears it.
        all18 = all18 && d.Text(kIhracKaydiyla, row, "clIhrKayTesKDVOrani").trimmed() == u"18";
        // A delivery of no kind would defer its VAT all the same, and stand in the file as one of kind 0.
        if (d.Amount(kIhracKaydiyla, row, "clIhrKayTesIslemTuru") <= 0)
            d.Fail(msg::IhracIslemTuru.Format(n));
        if (d.Amount(kIhracKaydiyla, row, "clIhrKayTesTeslimBedeli") == 0)
            d.Fail(msg::IhracTeslimBedeli.Format(n));
        if (d.Amount(kIhracKaydiyla, row, "clIhrKayTesKDVOrani") <= 0)
            d.Fail(msg::IhracOran.Format(n));
        // Leaves this row only. Versions 37 to 39 are done with it here, but the loop goes on so
        // that `all18` takes in each row.
        if (!surum40)
            return;
        // Asked inside the loop, so a return without exports needs no sales without withholding.
        if (d.Rows(kTevkifatsiz) == 0)
            d.Fail(msg::IhracTevkifatsizYok);
        // The cell's own text is kept for the message, and its `CodeText` form beside it for the
        // comparison with the sales.
        const QString kind = d.Text(kIhracKaydiyla, row, "clIhrKayTesIslemTuru");
        const QString code = CodeText(Variant(kind));
        // Rates are compared as whole numbers here, unlike the text comparison of `all18` above.
        const int rate = SafeStrToInt(d.Text(kIhracKaydiyla, row, "clIhrKayTesKDVOrani"));
        // The sale of the kind at the export's own rate: a kind sold at two rates holds each rate's export to its
        // own sale, whichever of them stands first, and an export at a rate at which its kind was not sold has none.
        int match = -1;
        // The condition on `match` ends the search at the first sale that has both the kind and
        // the rate, so a later sale of the same pair is not looked at.
        for (int sale = 0; sale < d.Rows(kTevkifatsiz) && match < 0; ++sale) {
            if (CodeText(d.Cell(kTevkifatsiz, sale, "clTevUyglnmynIslmlrIslemTuru")) == code &&
                SafeStrToInt(d.Text(kTevkifatsiz, sale, "clTevUyglnmynIslmlrKDVOrani")) == rate)
                match = sale;
        }
        // Nothing below may run with `match` at -1, as it is used as a row number. The rule relies
        // on `Fail` to leave it here.
        if (match < 0)
            d.Fail(msg::IhracIslemTuruSatir);
        // A difference of up to 0.000001 passes, which takes up the tail of a division but not a
        // kuruş: 1,000.00 against 1,000.01 fails. Each export is compared by itself with the sale,
        // not summed with others of its kind.
        if ((d.Amount(kIhracKaydiyla, row, "clIhrKayTesTeslimBedeli") -
             d.Amount(kTevkifatsiz, match, "clTevUyglnmynIslmlrMatrah"))
                .Abs() > Decimal::FromUnits(Decimal::kUnitsPerOne / 1000000))
            d.Fail(msg::IhracIslemTuruMatrah.Format(kind));
    });
    // Where all exports are at 18, the VAT borne must be 0. One row at another rate lifts the rule
    // for the whole grid.
    if (all18 && d.FieldAmount("txtIhrKayTesYuklenilenKDV") != 0)
        d.Fail(msg::Ihrac18);
}

// The exemptions and refunds.

/// The tests that the three exemption and refund grids share: a unique code, a VAT borne not above the amount, each
/// row with a code must have both amounts, and each row a code.
struct IstisnaTablosu {
    // The grid and its three columns are plain names, so one function serves three grids whose
    // columns are alike but named differently.
    const char* grid;
    const char* code;
    const char* amount;
    const char* vat;
    // The messages are filled by position in the callers' braces, so their order here is part of
    // the contract: two swapped ones still compile and tell the user the wrong thing.
    Message unique, above, amountMissing, vatMissing, codeMissing;
};

/// `everyRow`: the exemption tables ask every row for its amounts, one without a code too; the other refunds only
/// the rows whose code is a number other than 0. A row without a code is then asked for it: its VAT borne would be
/// refundable all the same, and its item in the file of kind 0.
void CheckIstisnaTablosu(const Kdv1Denetim& d, const IstisnaTablosu& t, bool everyRow)
{
    // Two rows without a code are a repetition too, so the user hears of that before being asked
    // for either code.
    if (!d.Unique(t.grid, t.code))
        d.Fail(t.unique);
    // Runs over the whole grid before the amounts are asked for. A row with VAT borne of 50 and no
    // amount is thus told as 50 being above 0, and not as a missing amount.
    for (int row = 0; row < d.Rows(t.grid); ++row) {
        if (d.Amount(t.grid, row, t.vat) > d.Amount(t.grid, row, t.amount))
            d.Fail(t.above);
    }
    EachRow(d, t.grid, [&](int row, int n) {
        // A code that is empty or 0 reads 0 and is none.
        const bool coded = d.Amount(t.grid, row, t.code) != 0;
        if (everyRow || coded) {
            if (d.Amount(t.grid, row, t.amount) == 0)
                d.Fail(t.amountMissing.Format(n));
            if (d.Amount(t.grid, row, t.vat) == 0)
                d.Fail(t.vatMissing.Format(n));
        }
        // Comes last for the row: under `everyRow` a row that lacks all three is first asked for
        // its amounts.
        if (!coded)
            d.Fail(t.codeMissing.Format(n));
    });
}

void CheckKismiIstisna(const Kdv1Denetim& d)
{
    // The plain case: the shared tests alone, with the amounts asked of each row. Codes 212 and
    // 223 of this grid tie it to annexes, which `CheckTamVeKismiIstisnaEki` and
    // `CheckTeknolojiGelistirmeEki` look after.
    CheckIstisnaTablosu(d,
                        {kKismiIstisna, "clKisIstIstisnaTuru", "clKisIstTeslimVeHizmetTut", "clKisIstYuklenilenKDV",
                         msg::KisIstTek, msg::KisIstYuklenilen, msg::KisIstTeslim, msg::KisIstYukKdv, msg::KisIstTur},
                        true);
}

// Adds to the shared tests that goods bought without VAT may be stated for codes 301, 322 and 338
// only.
void CheckTamIstisna(const Kdv1Denetim& d)
{
    CheckIstisnaTablosu(d,
                        {kTamIstisna, "clTamIstIstisnaTuru", "clTamIstTeslimVeHizmetTut", "clTamIstYuklenilenKDV",
                         msg::TamIstTek, msg::TamIstYuklenilen, msg::TamIstTeslim, msg::TamIstYukKdv, msg::TamIstTur},
                        true);
    // `CheckTamIstisnaKdvsizMalBedeli`
    EachRow(d, kTamIstisna, [&](int row, int) {
        const QString code = CodeText(d.Cell(kTamIstisna, row, "clTamIstIstisnaTuru"));
        // Rows without a code, or with no such goods, are outside the rule. A row of code 310 with
        // goods of 100 fails, and the same row with 0 or an empty cell passes.
        if (d.Amount(kTamIstisna, row, "clTamIstIstisnaTuru") > 0 &&
            d.Amount(kTamIstisna, row, "clTamIstKDVsizMalBedeli") > 0 && code != u"301" && code != u"322" &&
            code != u"338")
            d.Fail(msg::TamIstKdvsizMal);
    });
}

// The amounts are asked only of rows with a code, so a row without one is told of its missing code
// straight away. Code 402 then needs a row of partial withholding.
void CheckDigerIadeHakki(const Kdv1Denetim& d)
{
    CheckIstisnaTablosu(d,
                        {kDigerIade, "clDigerIadeIslemTuru", "clDigerIadeTeslimVeHizmetTut", "clDigerIadeYuklenilenKDV",
                         msg::DigIadeTek, msg::DigIadeYuklenilen, msg::DigIadeTeslim, msg::DigIadeYukKdv,
                         msg::DigIadeTur},
                        false);
    // `CheckDigerIade402`
    EachRow(d, kDigerIade, [&](int row, int) {
        if (CodeText(d.Cell(kDigerIade, row, "clDigerIadeIslemTuru")) == u"402" && d.Rows(kKismiTevkifat) == 0)
            d.Fail(msg::DigIade402);
    });
}

/// `sifirBos`: in versions 38 and 39 the kind is a whole number, so that 0 is none.
void CheckIstegeBagliTamTevkifatIstisna(const Kdv1Denetim& d, bool sifirBos = false)
{
    EachRow(d, kIstegeBagliIstisna, [&](int row, int n) {
        // `Empty` looks at the text, for which a "0" is a value given, so the flag is needed to
        // refuse a kind of 0. Version 38's list sets it, version 39 shares that list, and version
        // 40's puts the plain test back.
        if (d.Empty(kIstegeBagliIstisna, row, "clIstBagTamTevIslemTuru") ||
            (sifirBos && SafeStrToInt(CodeText(d.Cell(kIstegeBagliIstisna, row, "clIstBagTamTevIslemTuru"))) == 0))
            d.Fail(msg::IstBagIstisnaIslemTuru.Format(n));
    });
}

// The annexes.

void CheckKismiTevkifatEkiKimlik(const Kdv1Denetim& d)
{
    // At least one of the two numbers is needed and each one given must have its length. The texts
    // are not trimmed, so unlike in `WrongLength` a trailing blank makes 10 digits 11 characters
    // long.
    EachRow(d, kKismiTevkifatEki, [&](int row, int n) {
        const QString tckn = d.Text(kKismiTevkifatEki, row, "clKismiTevUygKaptcKimlikNo");
        const QString vkn = d.Text(kKismiTevkifatEki, row, "clKismiTevUygKapvergiNo");
        if (tckn.isEmpty() && vkn.isEmpty())
            d.Fail(msg::KisTevEkiKimlikBos.Format(n));
        if (!tckn.isEmpty() && tckn.size() != 11)
            d.Fail(msg::KisTevEkiTckn.Format(n));
        if (!vkn.isEmpty() && vkn.size() != 10)
            d.Fail(msg::KisTevEkiVkn.Format(n));
    });
}

/// From version 40 on the annex holds an invoice's kind and its series and number in one cell, and agrees with the
/// partial withholding's refunds on the exemptions page.
void CheckKismiTevkifatEki(const Kdv1Denetim& d, bool surum40)
{
    // The table and its annex must both have rows or both have none. After the two tests below, a
    // loop over the annex can take it that the table has rows as well.
    const int table = d.Rows(kKismiTevkifat);
    const int annex = d.Rows(kKismiTevkifatEki);
    if (table == 0 && annex > 0)
        d.Fail(msg::KisTevTabloYok);
    if (table > 0 && annex == 0)
        d.Fail(msg::KisTevEkYok);
    // Each code's bases, summed once.
    std::map<QString, bool> agrees;
    // Keeps the result by code because each comparison walks through both grids: a hundred rows of
    // one kind cost two sums and not two hundred.
    EachRow(d, kKismiTevkifatEki, [&](int row, int n) {
        const QString code = CodeText(d.Cell(kKismiTevkifatEki, row, "clKismiTevUygKapIslemtur"));
        if (d.Empty(kKismiTevkifatEki, row, "clKismiTevUygKapsoyadi"))
            d.Fail(msg::KisTevEkUnvan.Format(n));
        // The sequence number had a column of its own until version 39. From 40 on it stands in
        // the series cell, whose 16 characters are tested at the end of the row.
        if (!surum40 && d.Empty(kKismiTevkifatEki, row, "clKismiTevUygKapBelgeSira"))
            d.Fail(msg::KisTevEkSiraNo.Format(n));
        if (code.isEmpty() || code == u"0")
            d.Fail(msg::KisTevEkIslemTuru.Format(n));
        // The validity is tested before the year, as an invalid date has none to compare. The year
        // alone is held to the return's; a document of another month passes.
        const QDate date = d.Date(kKismiTevkifatEki, row, "clKismiTevUygKapBelgeTarih");
        if (!date.isValid())
            d.Fail(msg::KisTevEkTarih.Format(n));
        if (date.year() != d.Yil())
            d.Fail(msg::KisTevEkYil.Format(n));
        // Both sides are rounded before they are compared. For one kind, a base of 1,000 in the
        // table agrees with annex rows of 600 and 400. Amounts of 0 and below are in neither sum.
        if (!agrees.contains(code))
            agrees[code] =
                Kdv1Denetim::Rounded(d.Sum(kKismiTevkifat, "clKisTevUyMatrah", "clKisTevUyIslemTuru", code)) ==
                Kdv1Denetim::Rounded(
                    d.Sum(kKismiTevkifatEki, "clKismiTevUygKapKDVHarTut", "clKismiTevUygKapIslemtur", code));
        if (!agrees[code])
            d.Fail(msg::KisTevEkMatrah.Format(code, code));
        // What follows relies on columns and a refund grid that come with version 40.
        if (!surum40)
            return;
        // Trimmed, unlike the other texts of the row: a kind made of blanks counts as missing.
        if (d.Text(kKismiTevkifatEki, row, "clKismiTevUygKapTevFatTur").trimmed().isEmpty())
            d.Fail(msg::KisTevEkFaturaTuru.Format(n));
        // The annex's amounts are those that the exemptions page offers for refund.
        if (Kdv1Denetim::Rounded(d.Sum(kKismiTevkifatEki, "clKismiTevUygKapKDVHarTut")) !=
            Kdv1Denetim::Rounded(d.Sum(kKismiTevkifatIade, "clKismiTevTesHizTut")))
            d.Fail(msg::KisTevEkIadeTutari);
        // These two are totals of the whole grids, not of the row. They stand in the loop, so they
        // are asked only when the annex has rows, and after the tests of its first row.
        if (Kdv1Denetim::Rounded(d.Sum(kKismiTevkifatEki, "clKismiTevUygKapTevtutar")) !=
            Kdv1Denetim::Rounded(d.Sum(kKismiTevkifatIade, "clKismiTevYukKdv")))
            d.Fail(msg::KisTevEkIadeKdv);
        if (d.Text(kKismiTevkifatEki, row, "clKismiTevUygKapBelgeSeri").size() != kSeriSiraUzunlugu)
            d.Fail(msg::KisTevEkSeriSira16.Format(n));
    });
}

void CheckIstegeBagliTamTevkifatEki(const Kdv1Denetim& d)
{
    // Taken before the loop, as are the totals: neither changes from row to row, and the totals
    // take a pass through both grids.
    const bool table = d.Rows(kIstegeBagliTevkifat) > 0;
    const bool totalsAgree = Kdv1Denetim::Rounded(d.Sum(kIstegeBagliTevkifat, "clIstBagTamTevUygVergi")) ==
                             Kdv1Denetim::Rounded(d.Sum(kIstegeBagliEki, "clIstBagTamTevIBTTKVergi"));
    // Tells after the loop whether the annex had rows at all.
    bool seen = false;
    EachRow(d, kIstegeBagliEki, [&](int row, int n) {
        // From version 40 on the series column holds the number too; the sequence column is gone.
        if (d.Empty(kIstegeBagliEki, row,
                    d.HasColumn(kIstegeBagliEki, "clIstBagTamTevIBTTKSiraNo") ? "clIstBagTamTevIBTTKSiraNo"
                                                                              : "clIstBagTamTevIBTTKSeriNo"))
            d.Fail(msg::IstBagEkSiraNo.Format(n));
        if (d.Empty(kIstegeBagliEki, row, "clIstBagTamTevIBTTKUnvan"))
            d.Fail(msg::IstBagEkUnvan.Format(n));
        // Set before the tests of the date and numbers, since for the question after the loop the
        // row's mere presence counts.
        seen = true;
        const QDate date = d.Date(kIstegeBagliEki, row, "clIstBagTamTevIBTTKFatTar");
        if (!date.isValid())
            d.Fail(msg::IstBagEkTarih.Format(n));
        const QString tckn = d.Text(kIstegeBagliEki, row, "clIstBagTamTevIBTTKTcKn");
        const QString vkn = d.Text(kIstegeBagliEki, row, "clIstBagTamTevIBTTKVKN");
        if (!tckn.isEmpty() && tckn.size() != 11)
            d.Fail(msg::IstBagEkTckn.Format(n));
        if (!vkn.isEmpty() && vkn.size() != 10)
            d.Fail(msg::IstBagEkVkn.Format(n));
        if (tckn.isEmpty() && vkn.isEmpty())
            d.Fail(msg::IstBagEkKimlikBos.Format(n));
        // A matter of the whole annex told in the row loop, so an empty annex does not reach it
        // and is told as missing below.
        if (!totalsAgree)
            d.Fail(msg::IstBagEkVergiToplami);
        // `IstegeBagliTabloIslemTuruVar`
        if (!d.Has(kIstegeBagliTevkifat, "clIstBagTamTevUygIslemTuru",
                   CodeText(d.Cell(kIstegeBagliEki, row, "clIstBagTamTevIBTTKIslTuru"))))
            d.Fail(msg::IstBagEkIslemTuru);
        // As in the partial-withholding annex, the document must be of the return's year; its
        // month is not tested. An invalid date was refused further up.
        if (date.year() != d.Yil())
            d.Fail(msg::IstBagEkYil.Format(n));
    });
    // A table with rows needs its annex. It is tested here because the loop above does nothing for
    // an annex without rows.
    if (table && !seen)
        d.Fail(msg::IstBagEkYok);
    if (!table && seen)
        d.Fail(msg::IstBagTabloYok);
}

/// From version 40 on no date after today, and the invoice's series and number of 16.
void CheckDegersizAlacaklarEki(const Kdv1Denetim& d, bool surum40)
{
    // The annex and deduction 111 go together: VAT in the annex needs the deduction, and the
    // deduction needs VAT in the annex of the same total.
    const bool has111 = d.Has(d.Indirimler().grid, d.Indirimler().tur, "111");
    Decimal total;
    EachRow(d, kDegersiz, [&](int row, int n) {
        // Rounded row by row, so that `total` is a sum of amounts as they are shown, to be
        // compared with the rounded deduction at the end.
        const Decimal kdv = Kdv1Denetim::Rounded(d.Amount(kDegersiz, row, "clDegHaleGelAlaDegKdv"));
        const Decimal tutar = Kdv1Denetim::Rounded(d.Amount(kDegersiz, row, "clDegHaleGelAlaDegTutar"));
        // One cell takes either number, so both lengths are right: 11 for a citizen, 10 for a tax
        // number. An empty cell has length 0 and fails.
        const qsizetype length = d.Text(kDegersiz, row, "clDegHaleGelAlaDegTcvkn").size();
        if (length != 11 && length != 10)
            d.Fail(msg::DegersizKimlik.Format(n));
        // The VAT may be at most 20 % of the amount: for an amount of 1,000 a VAT of 200 passes
        // and one of 201 fails.
        if (kdv > tutar * 20 / 100)
            d.Fail(msg::DegersizKdv.Format(n));
        // A row whose VAT is 0 or below needs no deduction and adds nothing to the total.
        if (!has111 && kdv > 0)
            d.Fail(msg::Degersiz111Yok);
        if (kdv > 0)
            total += kdv;
        if (!surum40)
            return;
        // Today's date passes. So does an empty one: `Date` gives an invalid `QDate` for it, which
        // does not compare as later than a valid date.
        if (d.Date(kDegersiz, row, "clDegHaleGelAlaDegFatTar") > Today())
            d.Fail(msg::DegersizFaturaTarihiIleri.Format(n));
        if (d.Date(kDegersiz, row, "clDegHaleGelAlaDegTarih") > Today())
            d.Fail(msg::DegersizTarihIleri.Format(n));
        if (d.Text(kDegersiz, row, kDegersizSeriSira).size() != kSeriSiraUzunlugu)
            d.Fail(msg::DegersizSeriSira16.Format(n));
    });
    // With deduction 111 present, an annex without rows and one whose VAT is all 0 are the same
    // breach.
    if (total == 0 && has111)
        d.Fail(msg::DegersizEkYok);
    const Decimal vergi111 =
        Kdv1Denetim::Rounded(d.Sum(d.Indirimler().grid, d.Indirimler().vergi, d.Indirimler().tur, "111"));
    // An exact comparison, as both sides are already rounded. Annex rows of 120 and 80 need
    // deductions of kind 111 that come to 200.
    if (vergi111 > 0 && total != vergi111)
        d.Fail(msg::DegersizToplam);
}

// Runs three checks under one name in the rule list: deduction 107 against its annex, then the
// annex of deduction 111, then the rates of Law 7440. The last two have no entry of their own, so
// dropping this one would drop them too.
void Check107KodluIndirim(const Kdv1Denetim& d, const QList<int>& oranlar7440, bool surum40)
{
    const Decimal vergi107 =
        Kdv1Denetim::Rounded(d.Sum(d.Indirimler().grid, d.Indirimler().vergi, d.Indirimler().tur, "107"));
    // `Ek107KdvToplami` of the declaration's month and year.
    Decimal annex;
    EachRow(d, kEk107, [&](int row, int) {
        const Decimal deducted = d.Amount(kEk107, row, "cl107KodNumSatFatIndKDV");
        // Only the rows arranged in the return's own month and year count. For a return of May
        // 2024 a row of 4 and 2024 is left out of the sum, without a message.
        if (deducted > 0 && SafeStrToInt(d.Text(kEk107, row, "cl107KodNumSatFatDuzAy")) == d.Ay() &&
            SafeStrToInt(d.Text(kEk107, row, "cl107KodNumSatFatDuzenYil")) == d.Yil())
            annex += Kdv1Denetim::Rounded(deducted);
    });
    // A difference up to 0.001 passes. Without deduction 107 and without rows of the month both
    // sides are 0, so the rule asks nothing of such a return.
    if ((vergi107 - annex).Abs() > Decimal::FromUnits(Decimal::kUnitsPerOne / 1000))
        d.Fail(msg::Ek107);
    CheckDegersizAlacaklarEki(d, surum40);
    Check7440SayiliKanun(d, oranlar7440);
}

/// The messages of the investment annex: of the purchases until version 39, of the sales from 40 on, where a buyer
/// without a tax number (1111111111) has no tax office and the invoice's series and number have 16 characters.
struct YatirimTesvikEki {
    // `AlicilarEki` and `SaticilarEki` fill the members by name, which the language allows only in
    // the order they are declared here, so a new member must keep that order in both.
    Message sahteVkn, vkn, vd, ad, cins, miktar, tutar, faturaTarihi, faturaSayisi, belgeTarihi, belgeSayisi;
    // Switches on the test of 16 characters for the invoice's series and number.
    bool saticilar = false;
    /// From version 38 on the placeholder number (1111111111) is not asked for a tax office.
    bool sahteVknVergiDairesiz = false;
    /// The tax number of the financial leasing company, from version 43 on: ten digits when given.
    bool finansalKiralama = false;
    /// The sellers' series and number of 16.
    Message seriSira16 = msg::YatTesSeriSira16;
    /// From version 43 on a buyer without a tax number refuses any tax office given, not only one above 0.
    bool vdVerildiyse = false;
};

void CheckYatirimTesvikEki(const Kdv1Denetim& d, const YatirimTesvikEki& m)
{
    const QString g = kYatirimTesvik;
    EachRow(d, g, [&](int row, int n) {
        // The number that stands for a party without a tax number. It counts as a number given and
        // changes what is asked about the tax office.
        const bool sahte = d.Text(g, row, "clYatTesBelKapSatVergiKNo").trimmed() == u"1111111111";
        // Until version 42 the office is read as a number, so a "0" there passes with the
        // placeholder. From version 43 on a "0" is a value given and is refused.
        if (sahte && (m.vdVerildiyse ? !d.Empty(g, row, "clYatTesBelKapSatVerD")
                                     : SafeStrToInt(d.Text(g, row, "clYatTesBelKapSatVerD")) > 0))
            d.Fail(m.sahteVkn.Format(n));
        if (d.Empty(g, row, "clYatTesBelKapSatVergiKNo"))
            d.Fail(m.vkn.Format(n));
        // The office is asked of each party but the placeholder, and of that one too in version
        // 37, where the flag is off.
        if (!(m.sahteVknVergiDairesiz && sahte) && d.Empty(g, row, "clYatTesBelKapSatVerD"))
            d.Fail(m.vd.Format(n));
        if (d.Empty(g, row, "clYatTesBelKapSatAdSoy"))
            d.Fail(m.ad.Format(n));
        if (d.Empty(g, row, "clYatTesBelKapAlMalCins"))
            d.Fail(m.cins.Format(n));
        if (d.Amount(g, row, "clYatTesBelKapAlMalMik") == 0)
            d.Fail(m.miktar.Format(n));
        if (d.Amount(g, row, "clYatTesBelKapAlMalTut") == 0)
            d.Fail(m.tutar.Format(n));
        // The invoice's date and number and the certificate's, each with its message, in the order
        // in which they are asked for.
        const std::pair<const char*, Message> documents[] = {{"clYatTesBelKapAlFatTarih", m.faturaTarihi},
                                                             {"clYatTesBelKapAlFatSay", m.faturaSayisi},
                                                             {"clYatTesBelKapYatTesTarih", m.belgeTarihi},
                                                             {"clYatTesBelKapYatTesSay", m.belgeSayisi}};
        for (const auto& [column, message] : documents) {
            if (d.Empty(g, row, column))
                d.Fail(message.Format(n));
        }
        // Comes after the emptiness test above, so a missing number is told as missing and this
        // message is left for one of another length.
        if (m.saticilar && d.Text(g, row, "clYatTesBelKapAlFatSay").size() != kSeriSiraUzunlugu)
            d.Fail(m.seriSira16.Format(n));
        // The leasing company's number is optional: an empty cell passes, and only a number given
        // is held to its 10 digits.
        if (m.finansalKiralama && !d.Empty(g, row, "clYatTesBelKapAlFinKirSirVkn") &&
            d.Text(g, row, "clYatTesBelKapAlFinKirSirVkn").size() != 10)
            d.Fail(msg::YatTesFinansalKiralamaVkn.Format(n));
    });
}

void CheckTamVeKismiIstisnaEki(const Kdv1Denetim& d, bool surum40)
{
    // Partial exemption 212 and full exemption 316 are tied to this annex in both directions: an
    // annex row needs its exemption, an exemption needs its annex row, and the amounts of each
    // code must agree.
    const bool kis212 = d.Has(kKismiIstisna, "clKisIstIstisnaTuru", "212");
    const bool tam316 = d.Has(kTamIstisna, "clTamIstIstisnaTuru", "316");
    const auto annexSum = [&](const char* code) {
        return Kdv1Denetim::Rounded(
            d.Sum(kTamVeKismi, "clTamVeKismiIsttvkiTesBed", "clTamVeKismiIsttvkiIstTuru", code));
    };
    // The four sums are taken once before the loop. They are whole-grid totals, and the loop only
    // decides which of them a row's code calls for.
    const Decimal a212 = annexSum("212");
    const Decimal a316 = annexSum("316");
    const Decimal k212 =
        Kdv1Denetim::Rounded(d.Sum(kKismiIstisna, "clKisIstTeslimVeHizmetTut", "clKisIstIstisnaTuru", "212"));
    const Decimal t316 =
        Kdv1Denetim::Rounded(d.Sum(kTamIstisna, "clTamIstTeslimVeHizmetTut", "clTamIstIstisnaTuru", "316"));
    bool seen212 = false;
    bool seen316 = false;
    // A row of code 212 is tested against 212 alone. Should the annex give 300 and 200 for it, the
    // exemptions page must show 500 under 212, whatever it holds for 316. Rows of other codes get
    // none of these tests.
    EachRow(d, kTamVeKismi, [&](int row, int) {
        const QString code = CodeText(d.Cell(kTamVeKismi, row, "clTamVeKismiIsttvkiIstTuru"));
        if (code == u"212" && !kis212)
            d.Fail(msg::TamKismi212Yok);
        if (code == u"316" && !tam316)
            d.Fail(msg::TamKismi316Yok);
        if (code == u"212" && a212 != k212)
            d.Fail(msg::TamKismi212Toplam);
        if (code == u"316" && a316 != t316)
            d.Fail(msg::TamKismi316Toplam);
        // From version 40 on the VAT borne may not exceed the delivery's amount. An empty cell is
        // left out of the test and is not asked for.
        if (surum40 && !d.Empty(kTamVeKismi, row, "clTamVeKismiIsttvkiYukKdv") &&
            d.Amount(kTamVeKismi, row, "clTamVeKismiIsttvkiYukKdv") >
                d.Amount(kTamVeKismi, row, "clTamVeKismiIsttvkiTesBed"))
            d.Fail(msg::TamKismiYukKdv);
        seen212 = seen212 || code == u"212";
        seen316 = seen316 || code == u"316";
    });
    // Needed after the loop, as an exemption whose code never came up in the annex gives no row on
    // which to tell it.
    if (kis212 && !seen212)
        d.Fail(msg::TamKismi212Ek);
    if (tam316 && !seen316)
        d.Fail(msg::TamKismi316Ek);
}

void CheckYenilenmisCepTelefonuEki(const Kdv1Denetim& d)
{
    const QString g = kCepTelefonu;
    // The annex presupposes sales taxed at 1 % with a tax above 0 among those without withholding.
    // It is worked out once, yet told inside the loop, so a return without such phones need not
    // have them.
    const bool yuzdeBir =
        d.Has(kTevkifatsiz, "clTevUyglnmynIslmlrKDVOrani", "1") &&
        Kdv1Denetim::Rounded(d.Sum(kTevkifatsiz, "clTevUyglnmynIslmlrVergi", "clTevUyglnmynIslmlrKDVOrani", "1")) > 0;
    // The serial: three letters of series, four digits of year, nine of number.
    const auto wellFormed = [](const QString& serial) {
        // For "ABC2024000000001" the parts are "2024" and "000000001". The three letters are not
        // tested. Nine digits fit the 32 bits that `IsInteger` allows, as 999999999 is below
        // 2147483647.
        return IsInteger(serial.mid(3, 4)) && IsInteger(serial.mid(7, 9));
    };
    // Used only after `wellFormed` has passed for the serial, so the four characters are known to
    // be a number.
    const auto serialYear = [](const QString& serial) { return serial.mid(3, 4).toInt(); };
    EachRow(d, g, [&](int row, int n) {
        if (!yuzdeBir)
            d.Fail(msg::CepYuzdeBir);
        const QString alisSeri = d.Text(g, row, "clYenCepTelSatAlBelSerSirNo");
        const QString satisSeri = d.Text(g, row, "clYenCepTelSatSatBelSerSirNo");
        // The length is taken from the trimmed text, but the parts are cut from the text as it
        // stands: with a blank in front, the year would be cut one place off and the form test
        // refuses the serial.
        if (alisSeri.trimmed().size() != 16)
            d.Fail(msg::CepAlisSeri16.Format(n));
        if (satisSeri.trimmed().size() != 16)
            d.Fail(msg::CepSatisSeri16.Format(n));
        const QDate alis = d.Date(g, row, "clYenCepTelSatAlBelTar");
        const QDate satis = d.Date(g, row, "clYenCepTelSatSatBelTar");
        if (!alis.isValid())
            d.Fail(msg::CepAlisTarihi.Format(n));
        if (!satis.isValid())
            d.Fail(msg::CepSatisTarihi.Format(n));
        // The sale must fall in the return's period, while the purchase may be older; it is only
        // kept from being after the sale further down.
        if (!d.IsTarihInDonem(satis))
            d.Fail(msg::CepSatisDonem.Format(n));
        const Decimal satisTuru = d.Amount(g, row, "clYenCepTelSatSatBelgeTur");
        // Document types 1 and 2 are accepted from 2021 on. The date's year is tested here, and
        // the year inside the serial at the end of the row.
        if ((satisTuru == 1 || satisTuru == 2) && satis.year() < 2021)
            d.Fail(msg::CepSatisEFatura.Format(n));
        if (!wellFormed(alisSeri))
            d.Fail(msg::CepAlisSeriBicim.Format(n));
        if (!wellFormed(satisSeri))
            d.Fail(msg::CepSatisSeriBicim.Format(n));
        // An identity of type 1 (citizen), 2 (tax number) or 3 (passport) has 11, 10 or 9 characters.
        const auto identity = [&](const char* type, const char* number, Message message) {
            // A type outside 1 to 3 gets no length test. Type 0 is refused below as not given.
            const int kind = int(d.Amount(g, row, type).ToInteger());
            // The leading 0 only fills place 0, so that the type itself serves as the index: type
            // 2 finds 10.
            const int lengths[] = {0, 11, 10, 9};
            if (kind >= 1 && kind <= 3 && d.Text(g, row, number).size() != lengths[kind])
                d.Fail(message.Format(n, lengths[kind]));
        };
        identity("clYenCepTelSatSatKimTur", "clYenCepTelSatSatKimNo", msg::CepSaticiKimlikNo);
        identity("clYenCepTelSatAlKimTur", "clYenCepTelSatAlKimNo", msg::CepAliciKimlikNo);
        // A phone bought and sold on the same day passes.
        if (alis > satis)
            d.Fail(msg::CepTarihSirasi.Format(n));
        const std::pair<const char*, Message> zero[] = {{"clYenCepTelSatAlKimTur", msg::CepAliciKimlikTuru},
                                                        {"clYenCepTelSatSatKimTur", msg::CepSaticiKimlikTuru}};
        for (const auto& [column, message] : zero) {
            if (d.Amount(g, row, column) == 0)
                d.Fail(message.Format(n));
        }
        // The cells that must be given, in the order they are asked for.
        const GivenCell given[] = {{"clYenCepTelSatSatAdSoyUn", false, msg::CepSaticiAdi},
                                   {"clYenCepTelSatAlisBedeli", true, msg::CepAlisBedeli},
                                   {"clYenCepTelSatAlisBelgeTur", true, msg::CepAlisBelgeTuru},
                                   {"clYenCepTelSatAlBilgOdKdv", true, msg::CepOdenenKdv},
                                   {"clYenCepTelSatyctsibMarka", false, msg::CepMarka},
                                   {"clYenCepTelSatyctsibModel", false, msg::CepModel},
                                   {"clYenCepTelSatyctsibImeiNo", false, msg::CepImei},
                                   {"clYenCepTelSatSatBelgeTur", true, msg::CepSatisBelgeTuru},
                                   {"clYenCepTelSatSatBelSerSirNo", false, msg::CepSatisSeri},
                                   {"clYenCepTelSatAlAdSoyUn", false, msg::CepAliciAdi},
                                   {"clYenCepTelSatSatBed", true, msg::CepSatisBedeli}};
        // Runs after the tests of form, so for an empty sale serial the message about its 16
        // characters comes first.
        RequireGiven(d, g, row, n, given);
        const int alisTuru = SafeStrToInt(d.Text(g, row, "clYenCepTelSatAlisBelgeTur"));
        // The purchase's year is taken from its serial and not from its date: "ABC2020000000001"
        // with document type 1 fails even if the date says 2021.
        if ((alisTuru == 1 || alisTuru == 2) && serialYear(alisSeri) < 2021)
            d.Fail(msg::CepAlisYili.Format(n));
        const int satisTuruMetni = SafeStrToInt(d.Text(g, row, "clYenCepTelSatSatBelgeTur"));
        if ((satisTuruMetni == 1 || satisTuruMetni == 2) && serialYear(satisSeri) < 2021)
            d.Fail(msg::CepSatisYili.Format(n));
    });
}

void CheckTeknolojiGelistirmeEki(const Kdv1Denetim& d)
{
    // One way only: rows in the annex need partial exemption 223, but the exemption without any
    // row here is not refused by this rule.
    if (!d.Has(kKismiIstisna, "clKisIstIstisnaTuru", "223") && d.Rows(kTeknoloji) > 0)
        d.Fail(msg::Tgb223);
    EachRow(d, kTeknoloji, [&](int row, int n) {
        // A text of blanks counts as given, as `Empty` does not trim.
        if (d.Empty(kTeknoloji, row, "clTekGelBolIlIlce"))
            d.Fail(msg::TgbIlIlce.Format(n));
        if (d.Empty(kTeknoloji, row, "clTekGelBolRuhsatTarih"))
            d.Fail(msg::TgbTarih.Format(n));
        // Amounts are decided by their value, however the cell shows them.
        if (d.Amount(kTeknoloji, row, "clTekGelBolTesHizBedeli") == 0)
            d.Fail(msg::TgbBedel.Format(n));
        if (d.Amount(kTeknoloji, row, "clTekGelBolYuklenilenKDV") == 0)
            d.Fail(msg::TgbKdv.Format(n));
    });
}

/// `emptyUnit`: a unit of measure left empty is no unit asked for, only one of "0".
void CheckKdvKanunu13fEki(const Kdv1Denetim& d, bool emptyUnit = false)
{
    // As with exemption 223 and its annex, rows here need full exemption 310, and the exemption
    // alone asks for no rows.
    if (!d.Has(kTamIstisna, "clTamIstIstisnaTuru", "310") && d.Rows(k13f) > 0)
        d.Fail(msg::K13f310);
    // Built on each call and not static, because the unit's entry takes `emptyUnit`, which differs
    // by version: false up to version 44, true in 45.
    const GivenCell given[] = {{"clKdvKan13fMadDuzVergiNo", false, msg::K13fKurulus},
                               {"clKdvKan13fMadVerilenTarih", false, msg::K13fVerilenTarih},
                               {"clKdvKan13fMadVerilenSayisi", false, msg::K13fVerilenSayi},
                               {"clKdvKan13fMadOnaylananTar", false, msg::K13fOnayTarih},
                               {"clKdvKan13fMadOnaylananSay", false, msg::K13fOnaySayi},
                               {"clKdvKan13fMadAliciUnvani", false, msg::K13fAliciUnvan},
                               {"clKdvKan13fMadAliciVergiNo", false, msg::K13fAliciVkn},
                               {"clKdvKan13fMadHizmetSiraNo", false, msg::K13fSiraNo},
                               {"clKdvKan13fMadHizmetCinsi", false, msg::K13fCins},
                               {"clKdvKan13fMadHizmetOlcBir", true, msg::K13fOlcuBirimi, emptyUnit},
                               {"clKdvKan13fMadHizmetMiktari", true, msg::K13fMiktar},
                               {"clKdvKan13fMadFaturaTarihi", false, msg::K13fFaturaTarihi},
                               {"clKdvKan13fMadFaturaNo", false, msg::K13fFaturaNo},
                               {"clKdvKan13fMadFaturaBedeli", true, msg::K13fFaturaBedeli}};
    EachRow(d, k13f, [&](int row, int n) { RequireGiven(d, k13f, row, n, given); });
}

void Check3065SayiliKanun13iEki(const Kdv1Denetim& d)
{
    // From version 40 on the invoice's series and number stand in one cell of 16, and its count is gone.
    const bool seriSira = d.HasColumn(k3065, "cl3065SayKan13iFatSeriSiraNo");
    const GivenCell given[] = {{"cl3065SayKan13iAliciUyruk", true, msg::K3065Uyruk},
                               {"cl3065SayKan13iTasIlIlce", false, msg::K3065IlIlce},
                               {"cl3065SayKan13iTasNitelik", true, msg::K3065Nitelik},
                               {"cl3065SayKan13iTasinmazAda", false, msg::K3065Ada},
                               {"cl3065SayKan13iTasParsel", false, msg::K3065Parsel},
                               {"cl3065SayKan13iTasUAVT", false, msg::K3065Uavt},
                               {"cl3065SayKan13iTasZemin", false, msg::K3065Zemin},
                               {"cl3065SayKan13iSatisTarih", false, msg::K3065SatisTarihi},
                               {"cl3065SayKan13iSatisSayi", false, msg::K3065SatisSayisi},
                               {"cl3065SayKan13iSatisTutar", true, msg::K3065SatisTutari}};
    EachRow(d, k3065, [&](int row, int n) {
        // The buyer's citizen and tax number share a cell, so 10 and 11 characters are both right
        // and an empty one is refused.
        const qsizetype length = d.Text(k3065, row, "cl3065SayKan13iAliciVKNTCKN").size();
        if (length != 11 && length != 10)
            d.Fail(msg::K3065Kimlik.Format(n));
        RequireGiven(d, k3065, row, n, given);
        if (seriSira && d.Text(k3065, row, "cl3065SayKan13iFatSeriSiraNo").size() != kSeriSiraUzunlugu)
            d.Fail(msg::K3065SeriSira16.Format(n));
    });
    // Here the exemption asks for the annex: code 328 without a row is refused, while rows without
    // the code are not. In the 13/f rule it is the other way round.
    if (d.Has(kTamIstisna, "clTamIstIstisnaTuru", "328") && d.Rows(k3065) == 0)
        d.Fail(msg::K3065Ek328);
}

void CheckTurkHavaKuvvetleriEki(const Kdv1Denetim& d)
{
    EachRow(d, kHavaKuvvetleri, [&](int row, int n) {
        // A share is reckoned on tickets sold, so one without any tickets is refused. A row whose
        // share is 0 passes whatever its count.
        if (d.Amount(kHavaKuvvetleri, row, "clTurkHavaKuvGucBilBasPay") != 0 &&
            d.Amount(kHavaKuvvetleri, row, "clTurkHavaKuvGucSatBilet") == 0)
            d.Fail(msg::ThkBiletAdedi.Format(n));
    });
}

void CheckBedelToplamlari(const Kdv1Denetim& d)
{
    // The month's amount is part of the running total and cannot exceed it. In the first month of
    // a year the two may be equal, and that passes.
    if (d.FieldAmount("txtSonHesTesHizKarBedAy") > d.FieldAmount("txtSonHesTesHizKarBedYil"))
        d.Fail(msg::BedelKumulatif);
    // The goods bought without VAT are held to the total of the exports, both as their fields show
    // them.
    if (d.FieldAmount("txtIhrKayTesKDVOdeTemEdiMal") > d.FieldAmount("txtIhrKayTesBedeliToplami"))
        d.Fail(msg::KdvsizMalBedeli);
}

/// A code given: neither empty nor 0.
bool CodeGiven(const QString& code)
{
    return !code.isEmpty() && code != u"0";
}

void Check109Bildirim(const Kdv1Denetim& d)
{
    const IndirimTablosu& indirimler = d.Indirimler();
    const Decimal annex = Kdv1Denetim::Rounded(d.Sum(k109, "cl109_KdvTutari"));
    // Compared only when the annex has an amount: a deduction of kind 109 without any annex row
    // passes this rule.
    if (annex > 0 && annex != Kdv1Denetim::Rounded(d.Sum(indirimler.grid, indirimler.vergi, indirimler.tur, "109")))
        d.Fail(msg::Ek109Toplam);
    EachRow(d, k109, [&](int row, int n) {
        // "yyyy/mm-yyyy/mm", read by the places of its parts; a part beyond the text reads 0.
        const QString period = d.Text(k109, row, "cl109_VergiDonemi");
        // `from` counts from 1. In "2024/03-2024/05" the parts (1, 4), (6, 2), (9, 4) and (14, 2)
        // give 2024, 3, 2024 and 5. The separators are not looked at.
        const auto part = [&](int from, int length) { return SafeStrToInt(period.mid(from - 1, length)); };
        const int startYear = part(1, 4), startMonth = part(6, 2);
        if (startYear < kIlk109Yili)
            d.Fail(msg::Ek109Donem2024);
        if (startMonth < 1 || startMonth > 12)
            d.Fail(msg::Ek109DonemGecersiz);
        // Nor is one that ends before it starts, or in a month that no year has.
        const int endYear = part(9, 4), endMonth = part(14, 2);
        // "2024/05-2024/03" fails by its months and "2025/01-2024/12" by its years. A start and an
        // end in the same month pass.
        if (endMonth < 1 || endMonth > 12 || endYear < startYear || (endYear == startYear && endMonth < startMonth))
            d.Fail(msg::Ek109DonemGecersiz);
        // True when the given month comes after the return's own. For a return of 2024/04 it holds
        // for 2024/05 and 2025/01, and not for 2024/04.
        const auto after = [&](int year, int month) { return d.Yil() < year || (d.Yil() == year && d.Ay() < month); };
        // A quarterly return's period runs to the last of its three months, as its dates do (`IsTarihInDonem`): a
        // payment of its second or third month is not after it.
        const int lastMonth = d.DonemTipi() == u"3aylik" ? d.Ay() + 2 : d.Ay();
        if (d.Yil() < startYear || (d.Yil() == startYear && lastMonth < startMonth))
            d.Fail(msg::Ek109DonemBuyuk);
        // A monthly return also holds the end of the payment's period to its own month. For the
        // other types only the start is tested.
        if (d.DonemTipi() == u"aylik" && after(endYear, endMonth))
            d.Fail(msg::Ek109DonemBuyuk);
        // The three cells that describe the refund file. The two codes count as missing when "0",
        // the claim's period only when empty.
        const bool vergiTuru = CodeGiven(CodeText(d.Cell(k109, row, "cl109_VergiTuru")));
        const bool talepDonemi = !d.Empty(k109, row, "cl109_TalepVrgDnm");
        const bool dosyaNo = CodeGiven(d.Text(k109, row, "cl109_TalepDosyaNo"));
        const Decimal odemeTuru = d.Amount(k109, row, "cl109_OdemeTuru");
        // A payment of no kind would stand in the file as one of kind 0, which is none of the three.
        if (odemeTuru == 0)
            d.Fail(msg::Ek109OdemeTuru.Format(n));
        // The two refund tests are opposites: a payment, or one from a deposit, may have none of
        // the three cells, while an offset must have all of them. One cell filled is enough to
        // fail here, one cell missing is enough to fail below.
        if ((odemeTuru == kOdendi || odemeTuru == kEmanettenMahsuben) && (vergiTuru || talepDonemi || dosyaNo))
            d.Fail(msg::Ek109MahsupYasak);
        if (odemeTuru == kIadeDosyasindanMahsup && !(vergiTuru && talepDonemi && dosyaNo))
            d.Fail(msg::Ek109MahsupGerekli);
    });
}

void CheckTurkHavaKuvvetleriTekSatir(const Kdv1Denetim& d)
{
    // The share is one record of the file: a second row would silently stand in for the first.
    if (d.Rows(kHavaKuvvetleri) > 1)
        d.Fail(msg::ThkTekSatir);
}

// From version 40 on.

void CheckIndirimTurleri(const Kdv1Denetim& d)
{
    // The former deductions grid, whose kinds were held unique here, is gone; the other deductions are held once
    // each last of all (`CheckIndirimTuruTekrari`), where a row without a kind is passed over.
    // The VAT carried from the previous period stands in its own row.
    if (!d.Has(kOncekiDonemIndirim, "clOncDonIndKDVIslemTuru", "9"))
        d.Fail(msg::IndirimTuru9Yok);
}

void CheckIndirilecekKdvDagilimi(const Kdv1Denetim& d)
{
    // The amounts are refused one by one before the totals are compared. The sums pass over
    // amounts of 0 and below, so such a row would otherwise go unnoticed in them.
    EachRow(d, kBuDonem, [&](int row, int n) {
        if (d.Amount(kBuDonem, row, "clBuDonemIndirKDVDagKDVTutari") <= 0)
            d.Fail(msg::BuDonKdv.Format(n));
    });
    const IndirimTablosu& indirimler = d.Indirimler();
    // Rows by rate need a deduction of kind 108 to belong to. With neither of them the rule goes
    // on, and the comparison below finds 0 on both sides.
    if (!d.Has(indirimler.grid, indirimler.tur, "108") && !d.TableEmpty(kBuDonem))
        d.Fail(msg::BuDon108Yok);
    // The deductions of kind 108 are what the distribution by rates adds up to, to the kuruş.
    if (d.Sum(indirimler.grid, indirimler.vergi, indirimler.tur, "108") !=
        d.Sum(kBuDonem, "clBuDonemIndirKDVDagKDVTutari"))
        d.Fail(msg::BuDon108Toplam);
}

void CheckOzelMatrahSekli(const Kdv1Denetim& d)
{
    EachRow(d, kOzelMatrah, [&](int row, int n) {
        // For the codes that deduct, `OzelMatrah41` takes the base as the amount less the
        // deduction, so 1,200 taken from 1,000 would give a base of -200. A deduction equal to the
        // amount passes.
        if (d.Amount(kOzelMatrah, row, "clOzelMatDusTut") > d.Amount(kOzelMatrah, row, "clOzelIslemBedeli"))
            d.Fail(msg::OzelMatrahDusulecek.Format(n));
    });
}

void CheckIndirimTuruTekrari(const Kdv1Denetim& d)
{
    const IndirimTablosu& indirimler = d.Indirimler();
    QSet<QString> seen;
    EachRow(d, indirimler.grid, [&](int row, int) {
        const QString kind = d.Text(indirimler.grid, row, indirimler.tur).trimmed();
        // Passed over, so that several rows without a kind do not count as a repetition;
        // `CheckIndirimVeIadeTurleri` asks for the kind itself.
        if (kind.isEmpty())
            return;
        if (seen.contains(kind))
            d.Fail(msg::IndirimTuruTekrar40);
        // Recorded only after the test, so the first row of a kind passes and the second is the
        // one that fails.
        seen += kind;
    });
}

/// Each row of the deductions carried forward, of the other deductions and of the partial withholding's refunds
/// names its kind: its item in the file is known by it, while the window counts the row's amount whatever it holds.
void CheckIndirimVeIadeTurleri(const Kdv1Denetim& d)
{
    struct Tablo {
        const char* grid;
        // An array of one, since `RequireGiven` takes its list by reference to an array and reads
        // the length from the type.
        GivenCell tur[1];
    };
    static const Tablo tablolar[] = {
        {kOncekiDonemIndirim, {{"clOncDonIndKDVIslemTuru", false, msg::OncDonIndirimTuru}}},
        {"cxgrdtblvwDigIndmlr", {{"clDigIndmlrIndrmTuru", false, msg::DigIndirimTuru}}},
        {kKismiTevkifatIade, {{"clKismiTevIslemTuru", false, msg::KismiTevIadeIslemTuru}}},
    };
    // The grids are taken in the table's order, each to its last row before the next begins.
    for (const Tablo& tablo : tablolar)
        EachRow(d, tablo.grid, [&](int row, int n) { RequireGiven(d, tablo.grid, row, n, tablo.tur); });
}

/// Each sale without withholding names its kind, as its item in the file does.
void CheckTevkifatsizIslemTurleri(const Kdv1Denetim& d)
{
    // `amount` is false, so a kind counts as given as soon as the cell has any text.
    static const GivenCell tur[] = {{"clTevUyglnmynIslmlrIslemTuru", false, msg::TevkifatsizIslemTuru}};
    EachRow(d, kTevkifatsiz, [&](int row, int n) { RequireGiven(d, kTevkifatsiz, row, n, tur); });
}

// From version 41 on.

/// `sifirVerilmemis`: from version 45 on an amount outside the special base of 0 counts as not given.
void CheckOzelMatrahBildirimTuru(const Kdv1Denetim& d, bool sifirVerilmemis = false)
{
    // The codes that only the general rate may tax, and the periodicals, which may be taxed at 1 % too.
    static const QSet<QString> yirmi{"1001", "1002", "1003", "1004", "1007", "1008", "1009", "1010", "1011", "1013"};
    EachRow(d, kOzelMatrah, [&](int row, int n) {
        const QString code = CodeText(d.Cell(kOzelMatrah, row, "clOzelIslemTuru"));
        // Compared as trimmed text: the rate must read "20" exactly, and "20,00" does not count as
        // it.
        const QString rate = d.Text(kOzelMatrah, row, "clOzelKdvOran").trimmed();
        // A row declared without its VAT has nothing to show but the amount outside the special
        // base, so that one must be there. `OzelMatrah41` empties the code of such a row, and the
        // tests of rates below then find no code to hold it to.
        if (d.Text(kOzelMatrah, row, "clOzelBildirimTuru") == kOzelMatrahKdvsiz &&
            (d.Empty(kOzelMatrah, row, "clOzelMatDahOlmynBed") ||
             (sifirVerilmemis && d.Amount(kOzelMatrah, row, "clOzelMatDahOlmynBed") == 0)))
            d.Fail(msg::OzelMatrahDahilOlmayan.Format(n));
        // The code goes into the message beside the row's number, as the allowed rate depends on
        // it. Codes outside the set, such as 1012, have no rate imposed here.
        if (yirmi.contains(code) && rate != u"20")
            d.Fail(msg::OzelMatrahOran20.Format(n, code));
        if (code == u"1006" && rate != u"20" && rate != u"1")
            d.Fail(msg::OzelMatrahOran1006.Format(n));
    });
}

} // namespace

// Works on the window's source without a writer, and so without `Kdv1Denetim`. That is why it
// reads its cells through the small `text` function and raises its messages on the form.
void Check109KayitSatirlari(DeclarationSource& form)
{
    const auto text = [&](int row, const char* column) {
        const Variant value = form.CellValue(k109, row, column);
        return value.IsNull() ? QString() : value.AsString();
    };
    for (int row = 0; row < form.GridRowCount(k109); ++row) {
        // The kind of payment is compared as text with "3", the offset against a refund file. The
        // refund cells are asked for in that case alone.
        const bool mahsup = text(row, "cl109_OdemeTuru").trimmed() == QString::number(kIadeDosyasindanMahsup);
        if (mahsup) {
            if (text(row, "cl109_VergiTuru").isEmpty())
                form.RaiseBeyanErr(msg::Kayit109VergiTuru);
            const QString dosyaNo = text(row, "cl109_TalepDosyaNo");
            // Emptiness is tested before the length, so that a missing number gets its own message
            // and not the one about 20 characters.
            if (dosyaNo.isEmpty())
                form.RaiseBeyanErr(msg::Kayit109DosyaNo);
            if (dosyaNo.size() != kDosyaNoUzunlugu)
                form.RaiseBeyanErr(msg::Kayit109DosyaNo20);
        }
        const Variant period = form.CellValue(k109, row, "cl109_VergiDonemi");
        // A null period is let pass, while an empty text is refused: a cell that was never filled
        // and one that was emptied are different cases here.
        if (!period.IsNull()) {
            const QString donem = period.AsString();
            if (donem.isEmpty())
                form.RaiseBeyanErr(msg::Kayit109DonemBicimi);
            if (SafeStrToInt(ParseDonemFormat(form, donem, DonemParcasi::Yil1, true)) < kIlk109Yili)
                form.RaiseBeyanErr(msg::Kayit109Donem2024);
        }
        if (mahsup) {
            const QString talep = text(row, "cl109_TalepVrgDnm");
            if (talep.isEmpty())
                form.RaiseBeyanErr(msg::Kayit109TalepDonemi);
            ParseDonemFormat(form, talep, DonemParcasi::Hepsi, true);
        }
        if (text(row, "cl109_BelgeTarihi").trimmed().isEmpty())
            form.RaiseBeyanErr(msg::Kayit109Tarih);
        const Variant amount = form.CellValue(k109, row, "cl109_KdvTutari");
        // The order of the three parts matters: null is settled first, then a text is converted,
        // and only a remaining number is read as a decimal. An amount of 0 or below is refused
        // like a missing one.
        if (amount.IsNull() || (amount.IsText() ? SafeStrToFloat(amount.AsString()) : amount.AsDecimal()) <= 0)
            form.RaiseBeyanErr(msg::Kayit109Tutar);
    }
}

// The deductions grid is chosen by the columns that the version's descriptor has, not by a version
// number. The rules that go through `Indirimler()` are thus the same code for all versions, and
// the names in the braces must stay in the order of `IndirimTablosu`.
Kdv1Denetim::Kdv1Denetim(TKDV1BeyannamesiXmlHazirla& writer) : writer_(writer), form_(writer.Source())
{
    // From version 40 on the deductions are those of the "Diğer İndirimler" grid, the former grid being gone.
    if (HasColumn("cxgrdtblvwDigIndmlr", "clDigIndmlrIndrmTuru"))
        indirimler_ = {"cxgrdtblvwDigIndmlr", "clDigIndmlrIndrmTuru", "clDigIndmlrIndKdvTut", "txtDigIndmlrIndTop"};
}

const IndirimTablosu& Kdv1Denetim::Indirimler() const
{
    return indirimler_;
}

bool Kdv1Denetim::HasColumn(const QString& grid, const QString& column) const
{
    // A writer without a descriptor, and a grid that the descriptor lacks, both answer that the
    // column is not there.
    const GridRow* row = writer_.Descriptor() ? writer_.Descriptor()->grids.Find(grid) : nullptr;
    return row && row->columns.Find(column);
}

Kdv1Denetim::~Kdv1Denetim() = default;

void Kdv1Denetim::Fail(const Caption& message) const
{
    // The rules are written as if control does not come back from here: some use a row number or a
    // sum right after a test that would have failed.
    form_.RaiseBeyanErr(message);
}

bool Kdv1Denetim::BeyanimYok() const
{
    return form_.FieldValue("chkBeyanEdilecekBilgimYok").AsBool();
}

int Kdv1Denetim::Yil() const
{
    return writer_.GetYil();
}

int Kdv1Denetim::Ay() const
{
    return writer_.GetAy();
}

QString Kdv1Denetim::DonemTipi() const
{
    return writer_.GetDonemTipi();
}

bool Kdv1Denetim::IsTarihInDonem(QDate date) const
{
    return writer_.IsTarihInDonem(date);
}

int Kdv1Denetim::Rows(const QString& grid) const
{
    return form_.GridRowCount(grid);
}

Variant Kdv1Denetim::Cell(const QString& grid, int row, const QString& column) const
{
    return form_.CellValue(grid, row, column);
}

QString Kdv1Denetim::Text(const QString& grid, int row, const QString& column) const
{
    // Null becomes an empty text, so the rules need not tell the two apart. The text is handed on
    // untrimmed, and whoever wants it trimmed does so.
    const Variant value = Cell(grid, row, column);
    return value.IsNull() ? QString() : value.AsString();
}

bool Kdv1Denetim::Empty(const QString& grid, int row, const QString& column) const
{
    // Blanks count as a value given, as nothing is trimmed here.
    return Text(grid, row, column).isEmpty();
}

Decimal Kdv1Denetim::Amount(const QString& grid, int row, const QString& column) const
{
    const Variant value = Cell(grid, row, column);
    // An empty cell reads 0. Hence a test for an amount of 0 refuses a missing value and a typed 0
    // alike.
    if (value.IsNull())
        return {};
    // A cell may hold its amount as text, for instance after typing; it is then converted, and a
    // number is taken as it is.
    return value.IsText() ? SafeStrToFloat(value.AsString()) : value.AsDecimal();
}

QDate Kdv1Denetim::Date(const QString& grid, int row, const QString& column) const
{
    const Variant value = Cell(grid, row, column);
    // An empty cell, or a text of blanks, gives an invalid date without being converted. The
    // callers test `isValid()` where a date is required.
    if (value.IsNull() || (value.IsText() && value.AsString().trimmed().isEmpty()))
        return {};
    return value.AsDate();
}

QString Kdv1Denetim::Field(const QString& control) const
{
    const Variant value = form_.FieldValue(control);
    return value.IsNull() ? QString() : value.AsString();
}

Decimal Kdv1Denetim::FieldAmount(const QString& control) const
{
    return SafeStrToFloat(Field(control));
}

Decimal Kdv1Denetim::Sum(const QString& grid, const QString& column) const
{
    Decimal sum;
    for (int row = 0; row < Rows(grid); ++row) {
        const Decimal amount = Amount(grid, row, column);
        // Only amounts above 0 are added: rows of 100, -30 and 50 give 150 and not 120. Both sides
        // of a comparison made with this function follow the same rule.
        if (amount > 0)
            sum += amount;
    }
    return sum;
}

Decimal Kdv1Denetim::Sum(const QString& grid, const QString& column, const QString& filterColumn,
                         const QString& code) const
{
    Decimal sum;
    for (int row = 0; row < Rows(grid); ++row) {
        const Decimal amount = Amount(grid, row, column);
        // The cell is brought to its `CodeText` form but `code` is taken as given, so the caller
        // must pass it in that form. As above, amounts of 0 and below are left out.
        if (amount > 0 && CodeText(Cell(grid, row, filterColumn)) == code)
            sum += amount;
    }
    return sum;
}

Decimal Kdv1Denetim::Rounded(Decimal amount)
{
    // Rounds to the number of decimals set for amounts in the program's number settings, so a
    // change of that setting changes how closely the totals must agree.
    return amount.Round(GetNDSVal()[ndstTutar]);
}

int Kdv1Denetim::FindRow(const QString& grid, const QString& column, const QString& code) const
{
    // Gives the first row with the code, or -1. An empty `code` finds the first row whose cell is
    // empty.
    for (int row = 0; row < Rows(grid); ++row) {
        if (CodeText(Cell(grid, row, column)) == code)
            return row;
    }
    return -1;
}

bool Kdv1Denetim::Has(const QString& grid, const QString& column, const QString& code) const
{
    return FindRow(grid, column, code) >= 0;
}

bool Kdv1Denetim::Unique(const QString& grid, const QString& column) const
{
    // Codes are compared by `CodeText`, and the empty text is a code like any other here: two rows
    // without one make the column not unique.
    QSet<QString> seen;
    for (int row = 0; row < Rows(grid); ++row) {
        const QString code = CodeText(Cell(grid, row, column));
        if (seen.contains(code))
            return false;
        seen += code;
    }
    return true;
}

bool Kdv1Denetim::TableEmpty(const QString& grid) const
{
    if (Rows(grid) == 0)
        return true;
    const GridRow* columns = writer_.Descriptor()->grids.Find(grid);
    // A grid with rows but without columns in the descriptor has no cells to look at and counts as
    // filled.
    if (!columns)
        return false;
    // The first empty cell of a described column settles it: a table of five rows with one cell
    // left blank is empty in this sense, though `Rows` gives 5.
    for (int row = 0; row < Rows(grid); ++row) {
        for (const ColumnRow& column : columns->columns) {
            // A text of blanks is a value given.
            if (Text(grid, row, column.name).isEmpty())
                return true;
        }
    }
    return false;
}

TKDV1BeyannamesiEngine& Kdv1Denetim::Engine() const
{
    // Built at the first lookup in a list and kept for the following ones, so rules that need no
    // list cost nothing. It is made for the version that the return's data names.
    if (!engine_)
        engine_ = std::make_unique<TKDV1BeyannamesiEngine>(form_.BeyannameBaseData().BeyannameNo);
    return *engine_;
}

QString Kdv1Denetim::ListField(const QString& list, const QString& code, const QString& field) const
{
    return Engine().GetRehberFieldValue(list, code, field);
}

bool Kdv1Denetim::InList(const QString& list, const QString& code) const
{
    return Engine().ValidateRehberValue(list, code);
}

bool Kdv1Denetim::Ask(const Caption& question) const
{
    // The namespace must be written out: a bare `Ask` would find this member first and call itself
    // without end.
    return tavelmor::Ask(question);
}

void Check7440SayiliKanun(const Kdv1Denetim& d, const QList<int>& oranlar)
{
    // The accepted rates as text, for the message alone; the comparison below uses the numbers.
    QStringList names;
    for (const int rate : oranlar)
        names << QString::number(rate);
    QSet<QString> seen;
    EachRow(d, k7440, [&](int row, int) {
        if (d.Amount(k7440, row, "cl7440SayKanMatrah") < 0)
            d.Fail(msg::K7440Matrah);
        // Read as an amount, so an empty rate is 0. It is not negative, but it is none of the
        // accepted rates either and fails below.
        const Decimal rate = d.Amount(k7440, row, "cl7440SayKanKdvOrani");
        if (rate < 0)
            d.Fail(msg::K7440OranEksi);
        bool accepted = false;
        for (const int oran : oranlar)
            accepted = accepted || rate == oran;
        if (!accepted)
            d.Fail(msg::K7440Oran.Format(names.join(", ")));
        // Each rate may stand once. The key is made from the value read and not from the cell's
        // text, so that a rate is recognised by its number.
        if (seen.contains(rate.ToString()))
            d.Fail(msg::K7440OranTekrar);
        seen += rate.ToString();
    });
}

/// The buyers' investment annex of versions 37 to 39; from 38 on a seller of the placeholder number has no tax office.
YatirimTesvikEki AlicilarEki(bool sahteVknVergiDairesiz = false)
{
    // The members left out keep their defaults: no test of 16 characters, no leasing company, and
    // the tax office read as a number.
    return {.sahteVkn = msg::YatTesSahteVkn,
            .vkn = msg::YatTesVkn,
            .vd = msg::YatTesVd,
            .ad = msg::YatTesAd,
            .cins = msg::YatTesCins,
            .miktar = msg::YatTesMiktar,
            .tutar = msg::YatTesTutar,
            .faturaTarihi = msg::YatTesFaturaTarihi,
            .faturaSayisi = msg::YatTesFaturaSayisi,
            .belgeTarihi = msg::YatTesBelgeTarihi,
            .belgeSayisi = msg::YatTesBelgeSayisi,
            .sahteVknVergiDairesiz = sahteVknVergiDairesiz};
}

/// The sellers' investment annex of versions 40 to 42.
YatirimTesvikEki SaticilarEki()
{
    // Sets `saticilar`, which brings the test of 16 characters, and lets the placeholder go
    // without a tax office in all these versions.
    return {.sahteVkn = msg::YatTesSahteVkn40,
            .vkn = msg::YatTesVkn40,
            .vd = msg::YatTesVd40,
            .ad = msg::YatTesAd40,
            .cins = msg::YatTesCins40,
            .miktar = msg::YatTesMiktar40,
            .tutar = msg::YatTesTutar40,
            .faturaTarihi = msg::YatTesFaturaTarihi40,
            .faturaSayisi = msg::YatTesFaturaSayisi40,
            .belgeTarihi = msg::YatTesBelgeTarihi40,
            .belgeSayisi = msg::YatTesBelgeSayisi40,
            .saticilar = true,
            .sahteVknVergiDairesiz = true};
}

/// From version 43 on: the annex named as the sellers', the invoice asked for by its series and number, the leasing
/// company's tax number, and a tax office refused for a buyer without a tax number whatever it holds.
YatirimTesvikEki SaticilarEki43()
{
    // Starts from the version 40 set, so what is not set again below still holds, among it the two
    // flags and the message for the placeholder number.
    YatirimTesvikEki ek = SaticilarEki();
    ek.vkn = msg::YatTesVkn43;
    ek.vd = msg::YatTesVd43;
    ek.ad = msg::YatTesAd43;
    ek.cins = msg::YatTesCins43;
    ek.miktar = msg::YatTesMiktar43;
    ek.tutar = msg::YatTesTutar43;
    ek.faturaTarihi = msg::YatTesFaturaTarihi43;
    ek.faturaSayisi = msg::YatTesFaturaSayisi43;
    ek.belgeTarihi = msg::YatTesBelgeTarihi43;
    ek.belgeSayisi = msg::YatTesBelgeSayisi43;
    ek.finansalKiralama = true;
    ek.seriSira16 = msg::YatTesSeriSira1643;
    ek.vdVerildiyse = true;
    return ek;
}

// From version 44 on.

/// The deductions carried forward by a merger or a takeover say what they were.
void CheckIndirimTurleri44(const Kdv1Denetim& d)
{
    // The earlier rule runs first, so the row of kind 9 is still required; the explanations are
    // asked for after it.
    CheckIndirimTurleri(d);
    EachRow(d, kOncekiDonemIndirim, [&](int row, int) {
        const QString kind = d.Text(kOncekiDonemIndirim, row, "clOncDonIndKDVIslemTuru");
        // Kinds 1 and 2 are the ones that need an explanation. The text is compared untrimmed and
        // the other kinds pass without one.
        if ((kind == u"1" || kind == u"2") && d.Empty(kOncekiDonemIndirim, row, "clOncDonIndKDVAciklama"))
            d.Fail(msg::DevirBirlesmeAciklama);
    });
}

/// `cikarma` is the kind of the deductions carried forward that the invoices taken out add up to; from version 45 on
/// (`ekGerekir`) such a deduction also needs the annex.
void CheckCikarilanFaturalar(const Kdv1Denetim& d, const QString& cikarma, bool ekGerekir)
{
    constexpr char g[] = "cxgrdtblvwOncDonDevKDVCikFatIliBil";
    // Whether the return has a deduction of the kind in question. Without one the annex is still
    // checked row by row, but its total is compared with nothing.
    const bool cikarilan = d.Has(kOncekiDonemIndirim, "clOncDonIndKDVIslemTuru", cikarma);
    // In version 44 a deduction without the annex is caught too, but later and with another
    // message: the sum 0 of no rows differs from, say, 500. From version 45 on the missing annex
    // is named as such.
    if (ekGerekir && cikarilan && d.Rows(g) == 0)
        d.Fail(msg::CikFatEkYok);
    // Two months with four digits of year and two of month: "2024/03-2024/05" matches,
    // "2024/3-2024/5" and "2024/13-2024/13" do not. Whether the end lies before the start is not
    // tested.
    static const QRegularExpression donem(R"(^\d{4}/(0[1-9]|1[0-2])-\d{4}/(0[1-9]|1[0-2])$)");
    EachRow(d, g, [&](int row, int n) {
        // The four cells are asked for before their contents are judged, so an empty one is told
        // as missing and not as badly formed.
        const std::pair<const char*, Message> required[] = {
            {"clOncDonDevKdvFatIliBilVknTckn", msg::CikFatKimlikBos},
            {"clOncDonDevKdvFatIliBilVerDon", msg::CikFatDonemBos},
            {"clOncDonDevKdvFatIliBilKdvHarTut", msg::CikFatKdvHaricBos},
            {"clOncDonDevKdvFatIliBilKdvTut", msg::CikFatKdvBos}};
        for (const auto& [column, message] : required) {
            if (d.Empty(g, row, column))
                d.Fail(message.Format(n));
        }
        const qsizetype kimlik = d.Text(g, row, "clOncDonDevKdvFatIliBilVknTckn").size();
        if (kimlik != 10 && kimlik != 11)
            d.Fail(msg::CikFatKimlikUzunlugu.Format(n));
        if (!donem.match(d.Text(g, row, "clOncDonDevKdvFatIliBilVerDon").trimmed()).hasMatch())
            d.Fail(msg::CikFatDonemBicimi.Format(n));
        if (d.Amount(g, row, "clOncDonDevKdvFatIliBilKdvHarTut") <= 0)
            d.Fail(msg::CikFatKdvHaricSifir.Format(n));
        if (d.Amount(g, row, "clOncDonDevKdvFatIliBilKdvTut") <= 0)
            d.Fail(msg::CikFatKdvSifir.Format(n));
    });
    // The invoices taken out add up to the deductions carried forward of that kind, to the kuruş.
    if (cikarilan && d.Sum(g, "clOncDonDevKdvFatIliBilKdvTut") !=
                         d.Sum(kOncekiDonemIndirim, "clOncDonIndKDVTut", "clOncDonIndKDVIslemTuru", cikarma))
        d.Fail(msg::CikFatToplam.Format());
}

// From version 45 on.

/// A deduction carried forward names a reason of this version's list. A return copied from version 44 keeps the
/// reasons that list had and this one has not, "Fatura çıkarma" and "Fatura ekleme": the window counts such a row as
/// an addition, and the file would name a reason that its version does not know.
void CheckOncekiDonemIndirimNedenleri45(const Kdv1Denetim& d)
{
    EachRow(d, kOncekiDonemIndirim, [&](int row, int n) {
        const QString kind = CodeText(d.Cell(kOncekiDonemIndirim, row, "clOncDonIndKDVIslemTuru"));
        // A row without a kind is passed over, as `CheckIndirimVeIadeTurleri` asks for it. Any
        // other kind must be found in version 45's own list, which the engine holds.
        if (!kind.isEmpty() && !d.InList("indirimNedenleri45", kind))
            d.Fail(msg::OncDonIndirimTuruListedeYok.Format(n, kind));
    });
}

/// This period's deductible VAT by rate against the other deductions, kind by kind (108 and 110).
void CheckBuDonemIndirimDagilimi(const Kdv1Denetim& d)
{
    constexpr char tur[] = "clBuDonIndirKDVDagIndTur";
    const IndirimTablosu& indirimler = d.Indirimler();
    const QString kinds[] = {"108", "110"};
    // Asked first and for both kinds together: a distribution that is missing as a whole is one
    // message, before the kinds are gone through one by one.
    if (std::ranges::any_of(kinds, [&](const QString& k) { return d.Has(indirimler.grid, indirimler.tur, k); }) &&
        d.TableEmpty(kBuDonem))
        d.Fail(msg::BuDonDagilimYok45);
    EachRow(d, kBuDonem, [&](int row, int n) {
        if (d.Amount(kBuDonem, row, "clBuDonemIndirKDVDagKDVTutari") <= 0)
            d.Fail(msg::BuDonKdv45.Format(n));
    });
    // The two directions are separate loops, so a kind missing among the deductions is told, for
    // either kind, before one missing from the distribution.
    for (const QString& k : kinds) {
        if (d.Has(kBuDonem, tur, k) && !d.Has(indirimler.grid, indirimler.tur, k))
            d.Fail(msg::BuDonIndirimYok45.Format(k));
    }
    for (const QString& k : kinds) {
        if (d.Has(indirimler.grid, indirimler.tur, k) && !d.Has(kBuDonem, tur, k))
            d.Fail(msg::BuDonDagilimdaYok45.Format(k, k));
    }
    // Each kind's deductions are what its rows by rate add up to, to the kuruş.
    for (const QString& k : kinds) {
        // Compared only for a kind that stands on both sides. For 108, rows by rate of 300 and 200
        // need deductions of 500; the rows of 110 are not mixed in.
        if (d.Has(kBuDonem, tur, k) && d.Has(indirimler.grid, indirimler.tur, k) &&
            d.Sum(kBuDonem, "clBuDonemIndirKDVDagKDVTutari", tur, k) !=
                d.Sum(indirimler.grid, indirimler.vergi, indirimler.tur, k))
            d.Fail(msg::BuDonToplam45.Format(k));
    }
}

Kdv1Kurallar Kdv1_37Kurallari()
{
    // Captured by value below, since the list with its functions lives on after this function has
    // returned.
    const QList<int> oranlar7440{1, 8, 10, 18, 20};
    return {
        {"CheckAnaTablolar", CheckAnaTablolar},
        {"CheckIndirimler", CheckIndirimler},
        {"CheckKismiTevkifatEkiKimlik", CheckKismiTevkifatEkiKimlik},
        {"CheckYatirimTesvikEki", [](const Kdv1Denetim& d) { CheckYatirimTesvikEki(d, AlicilarEki()); }},
        {"CheckIhracKaydiylaTutarlar", [](const Kdv1Denetim& d) { CheckIhracKaydiylaTutarlar(d, "digeriadeler"); }},
        {"Check107KodluIndirim", [oranlar7440](const Kdv1Denetim& d) { Check107KodluIndirim(d, oranlar7440, false); }},
        {"CheckTevkifatUygulanmayanOranlar", CheckTevkifatUygulanmayanOranlar},
        {"CheckIhracKaydiylaSatirlar", [](const Kdv1Denetim& d) { CheckIhracKaydiylaSatirlar(d, false); }},
        {"CheckTamVeKismiIstisnaEki", [](const Kdv1Denetim& d) { CheckTamVeKismiIstisnaEki(d, false); }},
        {"CheckYenilenmisCepTelefonuEki", CheckYenilenmisCepTelefonuEki},
        {"CheckIstegeBagliTamTevkifat", CheckIstegeBagliTamTevkifat},
        {"CheckIstegeBagliTamTevkifatEki", CheckIstegeBagliTamTevkifatEki},
        {"CheckIstegeBagliTamTevkifatIstisna", [](const Kdv1Denetim& d) { CheckIstegeBagliTamTevkifatIstisna(d); }},
        {"CheckTelefonNumaralari", CheckTelefonNumaralari},
        {"CheckMukellefKimlik", CheckMukellefKimlik},
        {"CheckGenelBilgiler", CheckGenelBilgiler, false},
        {"CheckEPostaAdresleri", CheckEPostaAdresleri, false},
        {"CheckKismiTevkifatIslemTurleri",
         [](const Kdv1Denetim& d) { CheckKismiTevkifatIslemTurleri(d, msg::KisTevIslemTuruEkte); }, false},
        {"CheckKismiTevkifatEki", [](const Kdv1Denetim& d) { CheckKismiTevkifatEki(d, false); }, false},
        {"CheckDigerIslemler", CheckDigerIslemler, false},
        {"CheckKismiIstisna", CheckKismiIstisna, false},
        {"CheckTamIstisna", CheckTamIstisna, false},
        {"CheckDigerIadeHakki", CheckDigerIadeHakki, false},
        {"CheckTeknolojiGelistirmeEki", CheckTeknolojiGelistirmeEki},
        {"CheckKdvKanunu13fEki", [](const Kdv1Denetim& d) { CheckKdvKanunu13fEki(d); }},
        {"Check3065SayiliKanun13iEki", Check3065SayiliKanun13iEki},
        {"CheckOncekiDonemDevredenKdv", CheckOncekiDonemDevredenKdv},
        {"CheckBuDonemIndirilecekKdv", CheckBuDonemIndirilecekKdv},
        {"CheckBuDonemOranlari", CheckBuDonemOranlari, false},
        {"CheckTurkHavaKuvvetleriEki", CheckTurkHavaKuvvetleriEki},
    };
}

Kdv1Kurallar Kdv1_38Kurallari()
{
    // Later versions change the list by the rules' names, so a name is a key: renaming a rule
    // above means renaming it in each list that replaces, drops or places something by it.
    Kdv1Kurallar rules = Kdv1_37Kurallari();
    rules
        .Replace({"CheckYatirimTesvikEki", [](const Kdv1Denetim& d) { CheckYatirimTesvikEki(d, AlicilarEki(true)); }},
                 "CheckYatirimTesvikEki")
        .Add({"CheckBedelToplamlari", CheckBedelToplamlari, false}, "CheckDigerIslemler")
        .Replace({"CheckIstegeBagliTamTevkifatIstisna",
                  [](const Kdv1Denetim& d) { CheckIstegeBagliTamTevkifatIstisna(d, true); }},
                 "CheckIstegeBagliTamTevkifatIstisna")
        .Insert({"Check109Bildirim", Check109Bildirim}, "CheckTurkHavaKuvvetleriEki")
        .Add({"CheckTurkHavaKuvvetleriTekSatir", CheckTurkHavaKuvvetleriTekSatir});
    return rules;
}

Kdv1Kurallar Kdv1_40Kurallari()
{
    // The same rates as in version 37. The rule is written anew because its flag for version 40 is
    // part of the function stored in the list.
    const QList<int> oranlar7440{1, 8, 10, 18, 20};
    Kdv1Kurallar rules = Kdv1_38Kurallari();
    rules.Replace({"CheckIndirimTurleri", CheckIndirimTurleri}, "CheckIndirimler")
        .Replace(
            {"CheckIstegeBagliTamTevkifatIstisna", [](const Kdv1Denetim& d) { CheckIstegeBagliTamTevkifatIstisna(d); }},
            "CheckIstegeBagliTamTevkifatIstisna")
        .Replace({"CheckYatirimTesvikEki", [](const Kdv1Denetim& d) { CheckYatirimTesvikEki(d, SaticilarEki()); }},
                 "CheckYatirimTesvikEki")
        .Replace({"Check107KodluIndirim",
                  [oranlar7440](const Kdv1Denetim& d) { Check107KodluIndirim(d, oranlar7440, true); }},
                 "Check107KodluIndirim")
        .Drop("CheckTevkifatUygulanmayanOranlar")
        .Replace({"CheckIhracKaydiylaSatirlar", [](const Kdv1Denetim& d) { CheckIhracKaydiylaSatirlar(d, true); }},
                 "CheckIhracKaydiylaSatirlar")
        .Replace({"CheckTamVeKismiIstisnaEki", [](const Kdv1Denetim& d) { CheckTamVeKismiIstisnaEki(d, true); }},
                 "CheckTamVeKismiIstisnaEki")
        .Replace({"CheckKismiTevkifatEki", [](const Kdv1Denetim& d) { CheckKismiTevkifatEki(d, true); }, false},
                 "CheckKismiTevkifatEki")
        .Drop("CheckOncekiDonemDevredenKdv")
        .Replace({"CheckIndirilecekKdvDagilimi", CheckIndirilecekKdvDagilimi}, "CheckBuDonemIndirilecekKdv")
        .Insert({"CheckOzelMatrahSekli", CheckOzelMatrahSekli}, "CheckTurkHavaKuvvetleriTekSatir")
        .Insert({"CheckIndirimTuruTekrari", CheckIndirimTuruTekrari}, "CheckTurkHavaKuvvetleriTekSatir")
        .Insert({"CheckIndirimVeIadeTurleri", CheckIndirimVeIadeTurleri, false}, "CheckTurkHavaKuvvetleriTekSatir")
        .Insert({"CheckTevkifatsizIslemTurleri", CheckTevkifatsizIslemTurleri, false},
                "CheckTurkHavaKuvvetleriTekSatir");
    return rules;
}

Kdv1Kurallar Kdv1_41Kurallari()
{
    // Added here without a place of its own; version 42 moves it.
    return Kdv1_40Kurallari().Add(
        {"CheckOzelMatrahBildirimTuru", [](const Kdv1Denetim& d) { CheckOzelMatrahBildirimTuru(d); }});
}

Kdv1Kurallar Kdv1_42Kurallari()
{
    // A return whose main tables are all empty may be written, as of a month of special base sales alone, whose four
    // totals show no plain "0"; a special base is held to its kind and rates in the place of its deduction.
    Kdv1Kurallar rules = Kdv1_41Kurallari();
    // The old entry must go before the new one is put in the place of `CheckOzelMatrahSekli`.
    // Otherwise the list would hold two rules of this name, and dropping by name could not tell
    // them apart.
    rules.Drop("CheckAnaTablolar")
        .Drop("CheckOzelMatrahBildirimTuru")
        .Replace({"CheckOzelMatrahBildirimTuru", [](const Kdv1Denetim& d) { CheckOzelMatrahBildirimTuru(d); }},
                 "CheckOzelMatrahSekli")
        .Replace({"CheckKismiTevkifatIslemTurleri",
                  [](const Kdv1Denetim& d) { CheckKismiTevkifatIslemTurleri(d, msg::KisTevIslemTuruEkte42); }, false},
                 "CheckKismiTevkifatIslemTurleri");
    return rules;
}

Kdv1Kurallar Kdv1_43Kurallari()
{
    // Same rule and same place in the order; only the settings passed to it change, from
    // `SaticilarEki` to `SaticilarEki43`.
    return Kdv1_42Kurallari().Replace(
        {"CheckYatirimTesvikEki", [](const Kdv1Denetim& d) { CheckYatirimTesvikEki(d, SaticilarEki43()); }},
        "CheckYatirimTesvikEki");
}

Kdv1Kurallar Kdv1_44Kurallari()
{
    // Kind "5" is the deduction carried forward that the invoices taken out must add up to in this
    // version, and a missing annex gets no message of its own. Version 45 passes "13" and asks for
    // the annex.
    return Kdv1_43Kurallari()
        .Replace({"CheckIndirimTurleri", CheckIndirimTurleri44}, "CheckIndirimTurleri")
        .Add({"CheckCikarilanFaturalar", [](const Kdv1Denetim& d) { CheckCikarilanFaturalar(d, "5", false); }});
}

Kdv1Kurallar Kdv1_45Kurallari()
{
    // `CheckBuDonemIndirimDagilimi` takes the place of `CheckIndirilecekKdvDagilimi` under its own
    // name, so a later version that changes it must use the new name.
    return Kdv1_44Kurallari()
        .Insert({"CheckOncekiDonemIndirimNedenleri45", CheckOncekiDonemIndirimNedenleri45},
                "CheckKismiTevkifatEkiKimlik")
        .Replace({"CheckBuDonemIndirimDagilimi", CheckBuDonemIndirimDagilimi}, "CheckIndirilecekKdvDagilimi")
        .Replace({"CheckCikarilanFaturalar", [](const Kdv1Denetim& d) { CheckCikarilanFaturalar(d, "13", true); }},
                 "CheckCikarilanFaturalar")
        .Replace({"CheckOzelMatrahBildirimTuru", [](const Kdv1Denetim& d) { CheckOzelMatrahBildirimTuru(d, true); }},
                 "CheckOzelMatrahBildirimTuru")
        .Replace({"CheckKdvKanunu13fEki", [](const Kdv1Denetim& d) { CheckKdvKanunu13fEki(d, true); }},
                 "CheckKdvKanunu13fEki");
}

Kdv1Kurallar Kdv1Kurallari(const QString& surum)
{
    // Each version's rules, by its text.
    static const std::map<QString, Kdv1Kurallar (*)()> versions{
        {"37", &Kdv1_37Kurallari}, {"38", &Kdv1_38Kurallari}, {"39", &Kdv1_38Kurallari},
        {"40", &Kdv1_40Kurallari}, {"41", &Kdv1_41Kurallari}, {"42", &Kdv1_42Kurallari},
        {"43", &Kdv1_43Kurallari}, {"44", &Kdv1_44Kurallari}, {"45", &Kdv1_45Kurallari}};
    // The map holds functions and not lists: a list is built when its version is asked for.
    // Version 39 points at version 38's function, as the two have the same rules.
    const auto found = versions.find(surum);
    // A version that is not in the map is an error and does not fall back on another version's
    // rules. A new version therefore needs its line above.
    if (found == versions.end())
        RaiseDescriptorKey(surum);
    return found->second();
}

void Kdv1KurallariniUygula(TKDV1BeyannamesiXmlHazirla& writer, const Kdv1Kurallar& rules)
{
    // One object serves the whole run, so the engine that it builds for the lists is made at most
    // once.
    const Kdv1Denetim d(writer);
    // Read once before the first rule, so that the whole run keeps to one answer.
    const bool beyanimYok = d.BeyanimYok();
    for (const Kdv1Kural& rule : rules) {
        // Where the user has ticked that there is nothing to declare, only the rules marked to
        // hold even then are run. Entries given `false` in the lists, such as
        // `CheckGenelBilgiler`, are then passed over.
        if (rule.beyanimYoktaDa || !beyanimYok)
            rule.run(d);
    }
}

} // namespace tavelmor
