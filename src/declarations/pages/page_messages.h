/*
 * Numbers the texts that the declaration pages show, so that code passes a named Message and the
 * wording stays in the platform's message catalogue. Each constant holds a number only; the text
 * is obtained where it is used, through Text() or Format(), or by handing the Message to a dialog
 * such as Warn or Ask. Being constexpr at namespace scope, the constants have internal linkage, so
 * several sources may include them without clashing at link time.
 */
#pragma once

#include "platform/messages.h"

namespace tavelmor::pages::msg {

constexpr Message AySayisiUyumsuz{2077};
// This and the next constant are separate entries, 2091 and 2092, although the names are nearly
// alike; replacing one by the other changes which text is shown.
constexpr Message DevirSirketiSecin{2091};
constexpr Message DevirSirketiSeciniz{2092};
constexpr Message KdvParametreleri{2819};
constexpr Message Kdv2Beyannamesi{2818};
constexpr Message Kdv2Parametreleri{11391};
constexpr Message DamgaParametreleri{11392};
constexpr Message TurizmBeyannamesi{2838};
constexpr Message TurizmParametreleri{2839};
constexpr Message KurumlarBeyannamesi{2882};
constexpr Message KurumlarParametreleri{2883};
constexpr Message PosetBeyannamesi{2985};
constexpr Message PosetParametreleri{2986};
constexpr Message BeyanParametreKopyalama{3180};
constexpr Message KaynakBeyanname{3182};
constexpr Message Isletmeler{11393};
constexpr Message BasimBilgisiYok{11394};
constexpr Message SirketBulunamadi{11395};
constexpr Message HedefParametreVar{11396};
constexpr Message KopyalamaTamamlandi{11397};
// Formatted with the caught error's message, so the user sees the cause of a failed copy.
constexpr Message KopyalamaHatasi{11398};
constexpr Message KdvMuhKopyalama{11399};
constexpr Message KopyalanacakSirket{11400};
constexpr Message KopyalanacakAy{11401};
constexpr Message YeniAy{11402};
constexpr Message Aylik{749};
constexpr Message UcAylik{2068};
constexpr Message Ocak{901};
constexpr Message Beyanname{3617};

constexpr Message XmlOkunamadi{11200};
constexpr Message HtmlOlusturulamadi{11201};
constexpr Message BagliAlanHesaplanamadi{11202};
// Formatted with the cause as well: printing raises it in place of the original error.
constexpr Message BasimHatasi{11203};
constexpr Message GecersizDeger{11204};
constexpr Message GecersizHesapKodu{11205};
constexpr Message ZorunluAlanlar{11206};
constexpr Message FormOkunamadi{11207};
constexpr Message KayitliBilgilerOkunamadi{11208};
constexpr Message KdvBeyannamesi{11209};
constexpr Message YilAy{11210};
constexpr Message Yili{11212};
constexpr Message ParaBirimi{11215};
constexpr Message ParametreKopyala{11216};
constexpr Message BeyannameTemizle{11217};
constexpr Message Sakla{11218};
constexpr Message ParametreOku{11219};
constexpr Message TumDegerleriOku{11220};
constexpr Message SonSaklananOku{11221};
constexpr Message SayfaNo{11222};
constexpr Message Sol{11223};
constexpr Message Ust{11224};
constexpr Message Bas{11225};
constexpr Message EBeyanname{11226};
constexpr Message DevirSirketi{11227};
constexpr Message BeyannameSecimi{11228};
constexpr Message Muh34{11229};
constexpr Message MuhSgk{11230};
constexpr Message BeyanForm{11231};
constexpr Message BeyannameEkleri{11232};
constexpr Message EkBaslik{11233};
constexpr Message Aylar{11234};
constexpr Message HesapKoduRehberi{11235};
constexpr Message EskiBeyanProgrami{11236};
constexpr Message SayfaPdf{11237};
constexpr Message AySecilmeli{11370};
// The numbers do not follow the order of the list: 503 and 504 stand between 11370 and 11377.
// Search the whole list before giving a new constant a number.
constexpr Message HesapKodu{503};
constexpr Message HesapAdi{504};
constexpr Message VergiDairesiRehberi{11377};
constexpr Message Kodu{11378};
constexpr Message Adi{11379};
constexpr Message Il{11380};
constexpr Message ParametrelerSilinsinMi{11371};
constexpr Message KayitlarSilinsinMi{11372};
constexpr Message SaklananlarOkunsunMu{11373};
constexpr Message DegisiklikKaydedilsinMi{11374};

} // namespace tavelmor::pages::msg
