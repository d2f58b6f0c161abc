/*
 * Numbers the link actions, and each number doubles as the position of the action's row in the
 * catalogue. TheCatalogue casts row positions to this type, and GetKovLink and LinkActionName
 * index the rows with it. The order here and the order of the rows in catalogue.txt therefore have
 * to stay identical.
 */
#pragma once

#include <QString>

namespace tavelmor {

// clang-format off
/// The kinds of record that one window of the suite can open in another. Each is a line of catalogue.txt.
enum TKovLinkAction : int {
    // ActNone is 0 and so takes the first catalogue row, which puts ActStsabit at row 1 and
    // ActSthar at row 2. GetLinkAction also returns it for an unknown program.
    ActNone, ActStsabit, ActSthar, ActLocalDepo, ActCasabit, ActCahar, ActSatFat, ActAlisFat, ActSatIrs, ActAlisIrs,
    // One program stands for both ActIsEmriUstIEKapali and ActIsEmriUstIEAcik; GetLinkAction
    // chooses between them by a parameter.
    ActSSip, ActMSip, ActRecete, ActUretSonFis, ActIsEmriUstIEKapali, ActIsEmriUstIEAcik, ActUretOpKodu,
    // ActDepoKodu has a rule of its own in ApplyOwnRule, which empties a value of "0".
    ActUretIstKodu, ActUretPlanRevNo, ActUrunGrubu, ActMuplan, ActProje, ActReferans, ActDepoKodu, ActPlasiyer,
    ActStokKod1, ActStokKod2, ActStokKod3, ActStokKod4, ActStokKod5, ActYapilandirma, ActStokGrupKod, ActCariKod1,
    ActCariKod2, ActCariKod3, ActCariGrupKod, ActDAT, ActAmbarCikis, ActAmbarGiris, ActGenelDekont, ActMustahsil,
    ActAsorti, ActTavDetayKod, ActFiyatGrup, ActTavelmorGrupKod, ActYevmiyeFis, ActMasrafMer, ActNakliye,
    ActNakliyeArac, ActDovizIsim, ActIlce, ActIl, ActSMMDekont, ActMsenDevir, ActMcekDevir, ActBsenDevir,
    // The controls of ActKasaKayit depend on the program version; see ApplyOwnRule.
    ActBcekDevir, ActBankaMusHavaleEft, ActKasaKayit, ActAlIrsTopFat, ActTcmbBankaKay, ActTcmbSubeKay, ActBaglantiKay,
    ActCariAltKod, ActGenelGiderCariHesapFatura, ActSevkEmri, ActYuklemeEmri, ActBankaHesapKayitlari, ActAlTemMektup,
    ActAlTalep, ActAlTeklif, ActSatTalep, ActSatTeklif, ActDinDepoHucre, ActDinDepoGrup, ActDinDepoHacim, ActIhrDosya,
    ActIthDosya, ActGumrukKodu, ActBnkSabit, ActBnkSubeSabit, ActBnkHesHareket, ActBnkTemTip, ActBnkGKSSabit,
    ActVBnkTemSabit, ActBnkHesArasHavaleEft, ActBnkHesArasVirman, ActFaizlemeKapatma, ActTeminatMektubuKomisyon,
    ActVadeliHesapAma, ActSpotKrediAma, ActUzunOrtaVadeliKrediAma, ActTaksitliKrediAma, ActSeriKodu, ActSıraNo,
    ActSozlesmeKodu, ActIsAkisYoluKodu, ActIsTipTanimlama, ActHizliTahsilat, ActKalKontKodu, ActKalKontAriza,
    ActKalKontPersonel, ActKalKontDepartman, ActKalKontOlcum, ActUAKAriza, ActUAKAktivite, ActUAKPersonel, ActUAK,
    ActMrpMakine, ActIUCMakine, ActIUCMakineGrp, ActIUCKaynak, ActIUCKaynakGrp, ActIUCOperasyon, ActIUCOperasyonGrp,
    ActIUCVardiyaPlani, ActIUCRota, ActMamulAna, ActMamulGrup, ActKasaTanimlama, ActKalKontProsesGiris, ActUakUsk,
    ActKamyonSabit, ActIHRMasrafDekont, ActITHMasrafDekont, ActMasrafKod, ActMakBkmOtonomBakimEmri,
    // ActFiktif takes any number of values, each in a control without a name.
    ActMakBkmBakimIslemKodu, ActLogRaporu, ActFireTanim, ActFIFORapor, ActFiktif, ActOzellikTanim,
    ActDinDepoHucreToplama, ActLogWSettings, ActCariRiskGirisi, ActSUsk, ActTUsk, ActMamulParcalama,
    ActPersonelTanimlama, ActMakBkmTalimatSablonlari, ActMakBkmBakimEmirleri, ActMakBkmTalepKayitlari,
    ActBankaSozlesmeTanimlari, ActMcekAlindi, ActMsenAlindi, ActBelgeBazindaLogRaporu, ActIletisimIzinKayitlari,
    ActKisiselVeriYonet, ActFiyatListeKod, ActEfaturaStok, ActStokBarkodKayitlari, ActStokHarDok, ActSerbestMalAmbRap,
    ActCariBankaKayitlari, ActCariİrtibat, ActCariHarDok, ActGenelBorcAlacak, ActTarihAraliYas, ActPoliceTanim,
    ActStokSayimGirisi, ActStokSayimIsleme, ActMasrafTip, ActMasrafNeden, ActMasrafForm, ActDovizKur, ActPerfGosterge,
    ActOzelHesapKap, ActDemirBasDetayKod, ActReceteListesi, ActUSKReceteKarsilastirma, ActDemirBasBilgiKarti,
    ActDemirBasSatis, ActHizliOdeme, ActIsEmriReceteKarsilastirma, ActSiparisAcKapa, ActSiparisOnayGeriAl, actDenKay,
    // A new action goes at the end together with a new last row. One inserted earlier without its
    // row shifts all that follow, so that they open the wrong programs.
    ActSozlesmeTanim, ActScriptLogRap, ActIsAkisTakip, ActOnlineTalep,
};
// clang-format on

/// "ActMuplan"; empty for a value that is no action.
QString LinkActionName(TKovLinkAction action);

} // namespace tavelmor
