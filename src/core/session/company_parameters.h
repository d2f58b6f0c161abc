#pragma once

#include <QList>
#include <QString>

#include <array>

namespace tavelmor {

/// The version of the suite that the host vouches for; features are gated on it.
struct TOnayliVer {
    int Major = 9;
    int Minor = 0;
    int Release = 70;

    auto operator<=>(const TOnayliVer&) const = default;
};

/// The levels of an account code.
struct TTavRec {
    bool HesSevSab = false;          ///< Every level has a fixed length.
    int HsSev = 0;                   ///< The number of levels.
    std::array<int, 10> Seviyeler{}; ///< Their lengths; level 1 is at index 0.
};

enum TLookUpType { lutDefault, lutLikeDOS, lutDefaultEnter };
enum TCariKulTipi { CktNormal, CktIsletmeSube, CktSubeli };
enum TCSKulTip { csTSYok, csTarihVar, csSubeVar, csTSVar };

/// Values of `KulturNo` that change behaviour.
enum TKovrelCulture { cultureTurkish = 0, cultureFarsi = 2 };

/// The parameters that every product line has. Yes/no settings, "E" and "H" in the database, are `bool` here.
struct GeneralParameters {
    TOnayliVer OnayliVer;
    TTavRec TavRec;
    int DilNo = 0;
    int KulturNo = cultureTurkish;
    int OrtamTipi = 0; ///< 0 is the ordinary desktop.
    int UrunNumarasi = 0;
    QString MusteriNumarasi;
    QString SunucuAdi; ///< The application server; empty when there is none.
    bool KarakterCevir = false;

    QString TamParaBr;       ///< "TL"
    QString OndalikliParaBr; ///< "Kr"
    /// The kind of foreign-currency accounting; 'T' keeps the local currency only.
    QChar DovizliTavelmorVar = u'T';
    bool OtomatikIslemTipi = false;
    bool IslemHesKodAktif = false; ///< Account codes are converted by transaction type.
    bool ProjeUygulamasi = false;
    bool OzelMaliyet = false;
    bool Yedek15Param = false;
    int DokumanYonetimi = 0;

    bool EntegreFisKoruma = false;       ///< Integration is active (TAVENTEG): its vouchers are protected.
    bool EntegrasyonSecenegi = false;    ///< Integration is online (TAVCEVRIMICI).
    bool EntegrasyonVarsayilani = false; ///< The default of the integration right (TAVTERSKAYIT).

    bool LogSystemActive = false;
    bool OldLogRec = false;
    bool RaporlarLogaYazilsin = false;

    QChar IleriGuvenlikSistemi = u'H'; ///< '1' and '3' switch row-level security on.
    bool FormBazliGuvenlik = false;
    bool KulHakDevir = false; ///< Rights can be handed over to another user.
    bool YetkiTalepSistemi = false;
    QString YetkiTalepKullanicisi;

    bool EPostaSistemiVar = false;
    QString MailServer;
    QString MailUser;
    QString MailPassword;
    bool SMSSistemiVar = false;
    bool WorkplaceVarMi = false; ///< The workflow and approval system.
    bool ScriptSystemActive = false;
    bool KDIAktif = false; ///< The platform of user-defined programs.
    bool CanRunKPM = false;
    bool SeslendirmeVar = false;

    bool EnterTusDestegi = false; ///< Enter moves to the next field.
    bool MessageBeep = false;
    TLookUpType LookUpType = lutDefault;
    /// Colours are 0x00BBGGRR; with 0xFF in the top byte they name a colour of the theme.
    quint32 AktifRenk = 0xFF000002;
    quint32 IkinciRenk = 0xFF00000F;
};

/// The parameters of the commercial line, to which accounting belongs.
struct CommercialParameters {
    int Isletme_Kodu = 0; ///< The business unit; 0 is the holding above all units.
    QString Isletme_Adi;
    bool MerkezMi = false;     ///< The branch of the login is its unit's head office.
    int MerkezKodu = 0;        ///< The head office of the business unit.
    QList<int> SubelerListesi; ///< The unit's other active branches.
    bool CokluSirket = false;

    bool SubeliTavelmor = false; ///< The books are kept per branch.
    bool RefKullanim = false;
    bool Mh_Hes_Ent = false;
    QChar TavFisBas = u'H';
    int YuvarlamaBazi = 0; ///< -1 when the company has no parameter row.

    int Firma_Dov_Tipi = 0;
    bool Doviz_Takibi = false;
    int Doviz_Cevrim = 0; ///< 1 buying, 2 selling, 3 effective buying, 4 effective selling.

    TCariKulTipi CariKulTipi = CktNormal;
    bool Local_Depo = false;
    bool Promosyon = false;
    bool Fiat_Sistemi = false;
    bool Detay_Fiyat_Listesi = false;
    bool Birden_Fazla_Kasa = false;
    bool Plasiyer_Var = false;
    bool CRapKod = false;
    bool user_sor = false;
    bool Seri_Takibi = false;
    bool Karma_Koli_Uygulamasi = false;
    bool OzelHesapProjeKont = false;
    bool OzHesGostermesin = false;
    bool SubeDahilMaliyetSis = false;
    bool BankaEntegre = false;
    bool EsnekYapVarMi = false;
    QChar EsnekAcikTipi = u'Y'; ///< 'K', 'A' or 'Y'.
    QString C_Yedek6;
    QString C_Yedek7;

    QString kf_ent_borckod;
    QString kf_ent_alackod;
    QString ResHesKod;
    QString AlOTVKod;
    QString SatOTVKod;
    QString AlIadeOTVKod;
    QString SatIadeOTVKod;
    bool aliadeisk_mbaz = false;
    bool satiadeisk_mbaz = false;
    QChar aliadeisk_hangi_satkod = u' ';
    QChar satiadeisk_hangi_satkod = u' ';
    QChar alOtv_hangi_satkod = u' ';
    QChar SatOtv_hangi_satkod = u' ';

    bool HoldingMi() const;
    TCSKulTip CSKulTip() const;
    /// " (ISLETME_KODU = 1 ) "
    QString WhrIsletmeVal() const;
};

} // namespace tavelmor
