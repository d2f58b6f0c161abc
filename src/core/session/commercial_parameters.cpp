// How the commercial session is filled from the company's parameter tables.

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/mobile_service.h"
#include "core/lib/profiler.h"
#include "core/lib/sql_text.h"
#include "core/session/commercial_session.h"
#include "core/session/custom_parameters.h"
#include "core/session/host.h"
#include "core/session/integration_settings.h"
#include "core/session/parameter_columns.h"

namespace tavelmor {
namespace {

/// The first digit of a number, which is how a sales code is kept in a numeric column.
ParameterColumn::Reader FirstDigit(QChar& setting)
{
    // The text of a number is never empty, so front() always has a character to give: 12 gives '1'
    // and 0 gives '0'. The lambda holds a reference, so the setting must outlive the reader.
    return [&setting](const Variant& value) { setting = QString::number(value.AsInteger()).front(); };
}

void ReadFeatures(const DbRow& row, TG_VClass& s)
{
    // An entry with a bare pointer leaves the conversion to ReadColumns, while AnyCaseYes, IsOne
    // and Colour supply a reader of their own for that column.
    ReadColumns(row, {
                         {"LOCAL_DEPO", &s.Local_Depo},
                         {"PROMOSYON", &s.Promosyon},
                         {"FIAT_SISTEMI", &s.Fiat_Sistemi},
                         {"DETAYLI_FIAT_LISTESI", &s.Detay_Fiyat_Listesi},
                         {"BIRDEN_FAZLA_KASA", &s.Birden_Fazla_Kasa},
                         {"PLASIYER_VAR", &s.Plasiyer_Var},
                         {"DOKUMAN", &s.DokumanYonetimi},
                         {"CRAPKOD", &s.CRapKod},
                         {"USER_SOR", &s.user_sor},
                         {"WORKPLACEVARMI", AnyCaseYes(s.WorkplaceVarMi)},
                         {"KULHAKDEVIR", &s.KulHakDevir},
                         {spare::param::ProjeUygulamasi, AnyCaseYes(s.ProjeUygulamasi)},
                         {spare::param::SeriTakibi, AnyCaseYes(s.Seri_Takibi)},
                         {spare::param::EnterTusDestegi, &s.EnterTusDestegi},
                         {spare::param::Yedek15Param, &s.Yedek15Param},
                         {spare::param::KarmaKoli, &s.Karma_Koli_Uygulamasi},
                         {spare::param::OzelHesapProjeKontrol, &s.OzelHesapProjeKont},
                         {spare::param::AlisIadeIskontoMalBazinda, &s.MessageBeep},
                         {spare::param::OzelHesapGosterilmez, &s.OzHesGostermesin},
                         {spare::param::BankaEntegre, &s.BankaEntegre},
                         {spare::param::AktifRenk, Colour(s.AktifRenk)},
                         {spare::param::IkinciRenk, Colour(s.IkinciRenk)},
                         {spare::param::KullaniciProgramlari, IsOne(s.KDIAktif)},
                         {spare::param::KpmCalisabilir, &s.CanRunKPM},
                     });
    // A second colour of 0 counts as not set and takes the default member value of
    // GeneralParameters, 0xFF00000F. This has to follow the read above, which may have stored the
    // 0.
    if (s.IkinciRenk == 0)
        s.IkinciRenk = GeneralParameters().IkinciRenk;
    // These two columns are asked for only from version 9.0.34 on. Versions compare by Major, then
    // Minor, then Release, so 9.1.0 passes and 9.0.33 does not; below the limit both fields keep
    // what they held.
    if (s.OnayliVer >= TOnayliVer{9, 0, 34})
        ReadColumns(row, {{"YETKITALEPSIS", &s.YetkiTalepSistemi}, {"YETKITALEPKULLAN", &s.YetkiTalepKullanicisi}});
}

void ReadAccountLevels(const DbRow& row, TTavRec& levels)
{
    ReadColumns(row, {{"HES_SEV_SAB", &levels.HesSevSab}, {"HS_SEV", &levels.HsSev}});
    // The columns count from 1 and the array from 0: SEVIYELER1 fills index 0 and SEVIYELER10
    // fills index 9. All ten are read, whatever HsSev says.
    for (size_t level = 0; level < levels.Seviyeler.size(); ++level)
        ReadColumns(row, {{"SEVIYELER" + QString::number(level + 1), &levels.Seviyeler[level]}});
}

void ReadCurrencies(const DbRow& row, TG_VClass& s)
{
    ReadColumns(row, {
                         {"FIRMA_DOV_TIPI", &s.Firma_Dov_Tipi},
                         {"DOVIZ_TAKIBI", &s.Doviz_Takibi},
                         {"DOVIZ_CEVRIM", &s.Doviz_Cevrim},
                         {spare::param::TamParaBirimi, &s.TamParaBr},
                         {spare::param::OndalikParaBirimi, &s.OndalikliParaBr},
                     });
    // Works on the values just read, so it must stay below them. When the first name is blank,
    // both names are replaced, even if a fraction name was stored.
    if (s.OnayliVer >= TOnayliVer{3, 0, 10} && s.TamParaBr.trimmed().isEmpty()) {
        s.TamParaBr = "TL";
        s.OndalikliParaBr = s.IsYTLDonemi() ? "Kr" : "";
    }
}

void ReadPosting(const DbRow& row, TG_VClass& s)
{
    ReadColumns(row, {
                         {"MH_HES_ENT", &s.Mh_Hes_Ent},
                         {"OTOMATIK_ISLEM_TIPI", &s.OtomatikIslemTipi},
                         {"ISLTIPBAZHESKODDEGISIM", &s.IslemHesKodAktif},
                         {"KF_ENT_BORCKOD", &s.kf_ent_borckod},
                         {"KF_ENT_ALACKOD", &s.kf_ent_alackod},
                         {spare::param::AlisOtvHesabi, &s.AlOTVKod},
                         {spare::param::SatisOtvHesabi, &s.SatOTVKod},
                         {spare::param::AlisIadeOtvHesabi, &s.AlIadeOTVKod},
                         {spare::param::SatisIadeOtvHesabi, &s.SatIadeOTVKod},
                         {spare::param::AlisIadeIskontoMalBazinda, &s.aliadeisk_mbaz},
                         {spare::param::AlisIadeIskontoSatisKodu, FirstDigit(s.aliadeisk_hangi_satkod)},
                         {spare::param::SatisIadeIskontoSatisKodu, FirstDigit(s.satiadeisk_hangi_satkod)},
                         {spare::param::AlisOtvSatisKodu, FirstDigit(s.alOtv_hangi_satkod)},
                         {spare::param::SatisOtvSatisKodu, FirstDigit(s.SatOtv_hangi_satkod)},
                         {spare::param::SatisIadeIskontoMalBazinda, IsOne(s.satiadeisk_mbaz)},
                     });
    // A missing row leaves -1, which ParamLoaded takes as the sign that no parameters were found.
    // Any other default here would make such a company look loaded.
    s.YuvarlamaBazi = row ? row[spare::param::YuvarlamaBazi].AsInteger() : -1;
    // FISBAS is looked up only when HasIntegrationColumns agrees. The added 'H' keeps front()
    // valid on an empty text: "" gives 'H', while "E" becomes "EH" and gives 'E'.
    if (HasIntegrationColumns(row, s))
        s.TavFisBas = (row["FISBAS"].AsString() + u'H').front();
}

void ReadDocumentAccounts(const DbRow& row, IntegrationSettings& i)
{
    // These values go to the integration settings, not to the session. Ent_Ms, Ent_Mc, Ent_Bs and
    // Ent_Bc each take a pair of columns, so check the prefix on both lines of a pair when one is
    // changed.
    ReadColumns(row, {
                         {"MSEN_ENT", &i.Ent_Ms.ent},
                         {"MSEN_HES_KOD", &i.Ent_Ms.hes_kod},
                         {"MCEK_ENT", &i.Ent_Mc.ent},
                         {"MCEK_HES_KOD", &i.Ent_Mc.hes_kod},
                         {"BSEN_ENT", &i.Ent_Bs.ent},
                         {"BSEN_HES_KOD", &i.Ent_Bs.hes_kod},
                         {"BCEK_ENT", &i.Ent_Bc.ent},
                         {"BCEK_HES_KOD", &i.Ent_Bc.hes_kod},
                         {"TAV_MUSTD", &i.Ent_C.tav_mustd},
                         {"TAV_SATD", &i.Ent_C.tav_satd},
                         {"MUST_HES_KOD", &i.Ent_C.must_hes_kod},
                         {"SAT_HES_KOD", &i.Ent_C.sat_hes_kod},
                         {"ALIS_HES_DET", &i.Ent_S.alis_hes_det},
                         {"ALIS_HES_KOD", &i.Ent_S.alis_hes_kod},
                         {"IADEAL_HES_KOD", &i.Ent_S.iadeal_hes_kod},
                         {"SATIS_HES_DET", &i.Ent_S.satis_hes_det},
                         {"SATIS_HES_KOD", &i.Ent_S.satis_hes_kod},
                         {"IADESAT_HES_KOD", &i.Ent_S.iadesat_hes_kod},
                         {"SAT_HES_KOD1", &i.Ent_S.sat_hes_kod1},
                         {"SAT_HES_KOD2", &i.Ent_S.sat_hes_kod2},
                         {"SAT_HES_KOD3", &i.Ent_S.sat_hes_kod3},
                     });
}

// Reads in two ways: single columns are listed by name, while numbered families such as KDV_ORAN_
// go through ReadNumberedColumns. LoadDiscountAccounts runs later, relies on ozelkod2degisim from
// here and may overwrite ozelkod2degeri.
void ReadInvoiceSettings(const DbRow& row, const TOnayliVer& version, TFatura_entegre& f)
{
    ReadColumns(row, {
                         {"SATIS_FATURA_ENT", &f.satis_fatura_ent},
                         {"ALIS_FATURA_ENT", &f.alis_fatura_ent},
                         {"DEPO_TRANS_ENT", &f.depo_trans_ent},
                         {"OKOD1_SATTAVKODD", &f.okod1_sattavkodd},
                         {"SATIS_KOD_ADEDI", &f.satis_kod_adeti},
                         {"SAT_ISK_ENT", &f.sat_isk_ent},
                         {"ALIS_ISK_ENT", &f.alis_isk_ent},
                         {"OZELKOD2DEGISIM", &f.ozelkod2degisim},
                         {"OZELKOD2DEGERI", &f.ozelkod2degeri},
                         {"MIK_TAVA_GECSIN", &f.mik_tava_gecsin},
                         {"SAT_ISK_AL_DEGIS", &f.sat_isk_al_degis},
                         {"BIRDEN_FAZLA_KDV", &f.birden_fazla_kdv},
                         {"KAC_KDV", &f.kac_kdv},
                         {"OZELKOD2BAZKDV", &f.kod2_kdv},
                         {"MALBAZINDA_ISKONTO", &f.malbazinda_iskonto},
                         {"HANGI_ISKONTO", &f.hangi_iskonto},
                         {"ALISK_MBAZ", &f.alisk_mbaz},
                         {"SATISK_MBAZ", &f.satisk_mbaz},
                         {"ALISK_HANGI_SATKOD", &f.alisk_hangi_satkod},
                         {"SATISK_HANGI_SATKOD", &f.satisk_hangi_satkod},
                         {"HANGI_MIKTAR", &f.hangi_miktar},
                         {"MALBAZKDV", &f.malBazKdv},
                         {"YUVARLAMA_KODU", &f.yuvarlamakodu},
                     });
    // Read only from version 9.0.26 on; in older versions the field keeps its value, while
    // YUVARLAMA_KODU is read in either case.
    if (version >= TOnayliVer{9, 0, 26})
        ReadColumns(row, {{"YUVARLAMA_KODU_ALACAK", &f.alacakyuvarlamakodu}});
    // No count is given for these families, unlike in LoadDiscountAccounts, which passes a limit
    // of five.
    ReadNumberedColumns(row, "KODUN_DEGERI_", f.CodeValue);
    ReadNumberedColumns(row, "SATIS_KODU_", f.SalesCode);
    ReadNumberedColumns(row, "ALISM_HES_KOD_", f.PurchaseCostCode);
    ReadNumberedColumns(row, "SATISM_HES_KOD_", f.SalesCostCode);
    ReadNumberedColumns(row, "KDV_ORAN_", f.VATRatio);
    ReadNumberedColumns(row, "IND_KDV_HES_KOD_", f.DiscountedVATAccCode);
    ReadNumberedColumns(row, "TAHED_KDV_HES_KOD_", f.PromiseVATAccCode);
    ReadNumberedColumns(row, "IADEKDVIND_", f.iadekdvind);
    ReadNumberedColumns(row, "IADEKDVODE_", f.iadekdvode);
}

void LoadGeneralParameters(TG_VClass& s)
{
    s.SetSirketYili(
        SelectValue("SELECT SIRKETYILI FROM " + GetDBTableName("KOVREL", "SIRKETLER30") + " WHERE SIRKET = :sirket",
                    {{"sirket", s.CompanyKey()}})
            .AsInteger());
    // One row serves all the readers below, so they see the same state of the table. The star also
    // keeps the query valid where a newer column does not exist; naming such a column would make
    // the whole query fail.
    const DbRow row = SelectRow("SELECT * FROM TBLPARAM WHERE" + s.WhereXValue());
    ReadCommonColumns(row, s);
    ReadFeatures(row, s);
    ReadAccountLevels(row, s.TavRec);
    ReadCurrencies(row, s);
    ReadPosting(row, s);
    ReadDocumentAccounts(row, Integration());
    ReadInvoiceSettings(row, s.OnayliVer, Integration().Ent_F);
}

/// The kind of currency accounting that is left to the books when `consolidated` is done by the consolidated method.
QChar CurrencyAccountingKind(QChar kind, const QString& consolidated)
{
    static const QHash<QString, QChar> kinds = {{"II", u'T'}, {"EE", u'T'}, {"BB", u'T'}, {"IH", u'I'},
                                                {"EH", u'I'}, {"BI", u'I'}, {"BE", u'I'}};
    // The key is the kind followed by the method: 'B' with "I" looks up "BI" and gives 'I', and
    // 'I' with "I" gives 'T'. A pair that is not listed returns the kind unchanged, so 'B' with an
    // empty method stays 'B'. No key begins with 'N', so 'N' always becomes 'F'.
    return kinds.value(kind + consolidated, kind == u'N' ? QChar(u'F') : kind);
}

void LoadAccountingParameters(TG_VClass& s)
{
    // The two spare columns are put into the text by arg() because a bound parameter can stand for
    // a value but not for a column name.
    const DbRow row = SelectRow(QString("SELECT DOVIZLI_TAVELMOR, REF, %1, %2 FROM TBLTAVAPRM WHERE")
                                    .arg(spare::tavaprm::SubeliDefter, spare::tavaprm::KonsolideYontem) +
                                s.WhrIsletmeVal());
    ReadColumns(row, {{spare::tavaprm::SubeliDefter, &s.SubeliTavelmor}, {"REF", &s.RefKullanim}});
    // The added 'T' turns an empty setting into 'T', local currency only. No key of the table
    // begins with 'T', so that kind passes through whatever the consolidated method is.
    s.DovizliTavelmorVar = CurrencyAccountingKind((row["DOVIZLI_TAVELMOR"].AsString() + u'T').front(),
                                                  row[spare::tavaprm::KonsolideYontem].AsString());
}

void LoadCurrentAccountParameters(TG_VClass& s)
{
    // WHERE needs no space after it because WhrIsletmeVal begins with one: for unit 1 the query
    // ends in "WHERE (ISLETME_KODU = 1 ) ". The value goes through text, and toInt gives 0 for an
    // empty or non-numeric one.
    const int kind = SelectValue(QString("SELECT %1 FROM TBLCARIPARAM WHERE").arg(spare::cariparam::CariKullanimTipi) +
                                 s.WhrIsletmeVal())
                         .AsString()
                         .toInt();
    // Only 1 and 2 are cast to the enum. 0 and any unknown number, such as 7, become CktNormal, so
    // the field never holds a value without a name. A new kind must be added to this test as well.
    s.CariKulTipi = kind == CktIsletmeSube || kind == CktSubeli ? static_cast<TCariKulTipi>(kind) : CktNormal;
}

void LoadStockParameters(TG_VClass& s)
{
    const DbRow row = SelectRow("SELECT * FROM TBLSTOKPARAM WHERE" + s.WhrIsletmeVal());
    // C_Yedek6 and C_Yedek7 are kept as text; CSKulTip later looks only at how they begin.
    ReadColumns(row, {
                         {"OZEL_MALIYET", &s.OzelMaliyet},
                         {spare::stokparam::SubeDahilMaliyet, &s.SubeDahilMaliyetSis},
                         {spare::stokparam::EsnekYapi, &s.EsnekYapVarMi},
                         {spare::stokparam::TarihBazliMaliyet, &s.C_Yedek6},
                         {spare::stokparam::SubesizMaliyet, &s.C_Yedek7},
                     });
    // The added 'Y' makes front() valid on an empty text, and the next line lets only 'A' and 'K'
    // through besides 'Y'. So "" and "X" both give 'Y', and "A" gives 'A'.
    const QChar description = (row[spare::stokparam::EsnekAciklamaTipi].AsString() + u'Y').front();
    s.EsnekAcikTipi = description == u'A' || description == u'K' ? description : QChar(u'Y');
}

void LoadDiscountAccounts(const TG_VClass& s, TFatura_entegre& f)
{
    constexpr int discounts = 5;
    // ReadInvoiceSettings must have filled this flag already. When it is set, nothing is loaded
    // here and the account lists keep what they held.
    if (f.ozelkod2degisim)
        return;
    // Only a row with a null OZELKOD2DEGERI is wanted. If there is none, neither the code nor the
    // accounts change.
    if (const DbRow row = SelectRow("SELECT * FROM TBLFATUISK WHERE OZELKOD2DEGERI IS NULL AND" + s.WhereXValue())) {
        // Replaces the value that ReadInvoiceSettings took from TBLPARAM, so the two loads cannot
        // change places.
        f.ozelkod2degeri = u' ';
        ReadNumberedColumns(row, "ALIS_HES_KOD_", f.PurchaseAccCode, discounts);
        ReadNumberedColumns(row, "VERISK_HES_KOD_", f.SalesDiscountAccCode, discounts);
    }
}

void LoadBranches(TG_VClass& s)
{
    QList<int> branches;
    // Inactive branches and negative codes are left out. The fixed order matters for the
    // comparison at the end, since two lists with the same codes in another order would count as
    // different.
    for (const DbRow& row : Select(R"(SELECT SUBE_KODU, MERKEZMI FROM TBLSUBELER
                                      WHERE SUBE_KODU > -1 AND AKTIF = 'E' AND ISLETME_KODU = :isletme
                                      ORDER BY SUBE_KODU)",
                                   {{"isletme", s.Isletme_Kodu}})) {
        // The head office goes to MerkezKodu and stays out of the list: with 0 as head office and
        // branches 1 and 2, the list is 1, 2. If no row is marked, MerkezKodu keeps its earlier
        // value.
        if (row["MERKEZMI"].AsString() == "E")
            s.MerkezKodu = row["SUBE_KODU"].AsInteger();
        else
            branches << row["SUBE_KODU"].AsInteger();
    }
    // When a reload finds the same branches, the list is not touched, so references into it stay
    // valid.
    if (s.SubelerListesi != branches)
        s.SubelerListesi = branches;
}

} // namespace

// Loads everything in a fixed order, because later steps use fields that earlier ones fill. It can
// run again on a session already loaded; fields that a step skips then keep their former values.
void TG_VClass::ParamDoldur()
{
    // Makes this session the current one until the method returns, so that functions called
    // without a session, such as Integration(), run under it.
    const SessionScope scope(this);
    SetParamScopeList({{"SUBE_KODU", QString::number(GetSubeKodu())}, {"ISLETME_KODU", QString::number(Isletme_Kodu)}});
    GetCustomParams().LoadPrgItems();
    TKovProfiler::Instance().ReadSwitches();
    LoadGeneralParameters(*this);
    // ReadPosting has just set this flag, so the test cannot move above LoadGeneralParameters.
    if (IslemHesKodAktif)
        FillIslemHesKodlari();
    LoadAccountingParameters(*this);
    LoadCurrentAccountParameters(*this);
    LoadStockParameters(*this);
    LoadLogParameters(*this);
    LoadDiscountAccounts(*this, Integration().Ent_F);
    LoadBranches(*this);
    LoadSmsParameter(*this);
    // Comes after the last load, so that whatever it sets off finds the new parameters complete
    // and not a mix of old and new.
    VariablesChanged();
    if (Host().MainWindow())
        TMobileErpSystemCheckThread::MobileErpSystemCheckThreadBaslat();
}

} // namespace tavelmor
