/*
 * Each function here asks for its special parameter by group and name whenever it is called and
 * keeps nothing, so a caller that needs one answer for a whole run must hold on to it. A misspelt
 * name would still compile, since the names are plain text.
 */
#include "ledger/posting/e_ledger_documents.h"

#include "core/lib/special_parameters.h"

namespace tavelmor {

// clang-format off
namespace TEDefterOzelPrmHelper {
bool DekontBelgeTuruBosKalabilsin() { return GetPrgParamBool("EDEFTER", "DEKONT_BELGE_TURU_BOS_KALABILSIN"); }
// Read from GENEL, not EDEFTER: it is the same switch that the function of this name in the ledger
// options asks before it strips zeros from a number.
bool BelgeNoDuzenle() { return GetPrgParamBool("GENEL", "BELGENODUZENLE"); }
bool ResYevmiyeProseduruKullanilsin() { return GetPrgParamBool("EDEFTER", "RESYEVMIYE_PROSEDURU_KULLANILSIN"); }
bool KasaTekrarliKayitlarKontrolEdilsin() { return GetPrgParamBool("EDEFTER", "KASA_TEKRARLI_KAYIT"); }
bool CekKayitlarindaVadeTarihiKullanilsin() { return GetPrgParamBool("EDEFTER", "CEK_VADE_TARIHI_KULLANILSIN"); }
bool CekKayitlarindaBordroKullanilsin() { return GetPrgParamBool("EDEFTER", "CEK_BORDRO_BILGISI_KULLANILSIN"); }
bool SenetKayitlarindaBordroKullanilsin() { return GetPrgParamBool("EDEFTER", "SENET_BORDRO_BILGISI_KULLANILSIN"); }
bool KasaKayitlarindaEkKontrolYapilsin() { return GetPrgParamBool("EDEFTER", "KASA_EK_KONTROL"); }
bool FaturaKayitlarindaKayitTarihiKullanilsin() { return GetPrgParamBool("EDEFTER", "FATURA_KAYIT_TARIHI_KULLANILSIN"); }
bool DekontKayitlarindaIslemTarihiKullanilsin() { return GetPrgParamBool("EDEFTER", "DEKONT_ISLEM_TARIHI_KULLANILSIN"); }
} // namespace TEDefterOzelPrmHelper
// clang-format on

} // namespace tavelmor
