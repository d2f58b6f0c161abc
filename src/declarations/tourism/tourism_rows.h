#pragma once

// The tourism contribution declaration's names, which drafts, parameters, imports and the writer keep, and its one
// version's table.

#include "declarations/framework/version_descriptor.h"
#include "declarations/recovery/contribution_file.h"

namespace tavelmor {

namespace turizm {
inline constexpr char MatrahSayfasi[] = "tsMatrah";
inline constexpr char IsletmeSayfasi[] = "tsIndIslBil";
inline constexpr char VergiBildirimiSayfasi[] = "tsVergiBildirimi";
inline constexpr char DuzenleyenGrubu[] = "gbBynDuz";

inline constexpr char Faaliyet[] = "cxgrdtblvwTurPayTabFaa";
inline constexpr char Indirimli[] = "cxgrdtblvwIndTurPayTab";
inline constexpr char Isletme[] = "cxgrdtblvwIndIslBil";

inline constexpr char FaaliyetListesi[] = "cbTurPayTabFaa_1";
inline constexpr char IndirimliListesi[] = "cbIndTurPayTab_1";
inline constexpr char IsletmeListesi[] = "cbIndIslBil_1";

inline constexpr char FaaliyetTutar[] = "txtTurPayTabFaaTutTop";
inline constexpr char FaaliyetKira[] = "txtTurPayTabFaaKiraTop";
inline constexpr char FaaliyetPay[] = "txtTurPayTabFaaTutHesTurTop";
inline constexpr char IndirimliTutar[] = "txtIndTurPayTabFaaTutTop";
inline constexpr char IndirimliKira[] = "txtIndTurPayTabFaaKiraTop";
inline constexpr char IndirimliPay[] = "txtIndTurPayTabFaaTutHesTurTop";
inline constexpr char GenelTutar[] = "txtMatrahGenelTutTop";
inline constexpr char GenelKira[] = "txtMatrahGenelKiraTop";
inline constexpr char GenelPay[] = "txtMatrahGenelHesTurTop";
inline constexpr char Matrah[] = "txtMatrahTop";
inline constexpr char HesaplananPay[] = "txtHesTurPay";
inline constexpr char OdenecekPay[] = "txtOdeTurPay";

namespace captions {
/// The captions of the two activity tables and of the reduced-rate businesses, which the table, the window and the
/// checks name alike.
inline constexpr Message Faaliyetler{13560};
inline constexpr Message IndirimliFaaliyetler{13561};
inline constexpr Message IndirimliIsletme{13562};
} // namespace captions

} // namespace turizm

VersionDescriptor Turizm_3();

} // namespace tavelmor
