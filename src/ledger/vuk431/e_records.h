#pragma once

// The electronic records that a taxpayer keeps for the tax authority: documents with their lines, stock cards with
// their figures for the period, and produced items with their components. The records hold values only.

#include <QDate>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace tavelmor {

/// Record groups, as `KAYITTIPI` of the restrictions stores them.
enum TVUK431KayitTip { vuk431kayitFatura, vuk431kayitDisTicaret, vuk431kayitStok, vuk431kayitUretim };

/// Record kinds; tabs, grids, sheets and parts of the file are found by this number.
enum TVUK431DetayKayitTipi {
    vuk431detNone,
    vuk431detSatisFat,
    vuk431detAlisFat,
    vuk431detIthalat,
    vuk431detIhracat,
    vuk431detStok,
    vuk431detUretimGirdi,
    vuk431detUretimCikti,
    vuk431detUretimRecete,
    vuk431detUretimReceteSeri
};

/// How the columns of a kind are laid out: documents with lines, stock cards, produced items with components.
enum class ERecordFamily { Invoice, ForeignTrade, Stock, Recipe, Serial };

/// Everything by which one kind of record differs from another of its family.
struct EKayitKind {
    TVUK431DetayKayitTipi kind;
    TVUK431KayitTip group;
    ERecordFamily family;
    /// The restriction column of its own direction, empty for none; `ownPositive` when it selects rather than excludes.
    const char* ownRestriction;
    bool ownPositive;
    /// Of the commercial documents it reads.
    const char* ftirsip;
    /// Whose `FATURADA_SERI_VARMI` says whether the series is part of an invoice's number.
    const char* parameterTable;
    /// The party in the captions: "Alıcı" or "Satıcı".
    const char* role;
    /// The short word, the plural caption of the records, and the display name of tabs and progress.
    const char* detay;
    const char* detayAciklama;
    const char* displayName;
    const char* sheetName;
    /// The part element of the file and its record element; none for recipe serials.
    const char* xmlPart;
    const char* xmlRecord;
    /// Ends the names of the kind's controls.
    const char* suffix;
};

/// Kinds 0 to 9, in order.
const std::vector<EKayitKind>& VUK431Kinds();
const EKayitKind& KindOf(TVUK431DetayKayitTipi kind);
/// The tab of a kind in the e-record window and the XML viewer: its caption, and its name ("tsVUKFaturaSatis": the
/// documents' are named in full, the recipes' too).
QString EKayitTabCaption(TVUK431DetayKayitTipi kind);
QString EKayitTabName(TVUK431DetayKayitTipi kind);
TVUK431KayitTip GetKayitTipByDetay(TVUK431DetayKayitTipi kind);

struct TVUKEKayitBelgeTra {
    QString UrunKodu;
    QString UrunAd;
    QString MalCins;
    double MalMiktar = 0;
    /// The quantity as the file and the sheet show it.
    QString MalMiktarStr;
    QString OlcuBrm;
    double BirimFiyat = 0;
    double MalTutar = 0;
    /// The stock movement it comes from.
    int KovIncKeyNo = 0;
    // Of a foreign-trade line.
    QString GTIPNo;
    double MalBrutMiktar = 0;
    double MalVudMiktar = 0;

    QString Key() const { return QString::number(KovIncKeyNo); }
};

/// One document on one journal voucher, with its lines. A null date is no date.
struct TVUKEKayitBelgeMas {
    TVUK431DetayKayitTipi kind = vuk431detNone;
    QDate YevmiyeTarih;
    QString YevmiyeNo;
    QDate BelgeTarih;
    QString BelgeSeriNo;
    QString BelgeSiraNo;
    QString CariUnvan;
    QString CariSoyad;
    QString CariVergiTCKNo;
    double KDV = 0;
    double OTV = 0;
    double SatIsk = 0;
    double MFazIsk = 0;
    double GenIsk1T = 0;
    double GenIsk2T = 0;
    double GenIsk3T = 0;
    double FatAltM1 = 0;
    double FatAltM2 = 0;
    double GenelToplam = 0;
    /// The commercial document it comes from.
    QString KovFTIRSIP;
    QString KovFatirsNo;
    QString KovCariKod;
    int KovSiraNo = 0;
    // Of a foreign-trade document.
    QString UlkeKodu;
    QString UlkeAd;
    QString GumrukIdare;
    QDate FiiliTarih;
    double FiiliMiktar = 0;
    QDate GumrukBeyanTescilTar;
    QString GumrukBeyanTescilNo;
    QString Banka;
    QString Sube;
    QString Hesap;
    QString Iban;
    std::vector<TVUKEKayitBelgeTra> BelgeTraList;

    QString CariKod() const { return KovCariKod; }
    /// The commercial document: type, number, account and sequence joined by "&".
    QString Key() const;
    /// Two rows belong to one document when these are equal.
    QString BelgeKey() const;
    const EKayitKind& Kind() const { return KindOf(kind); }
};

struct TStokDonemData {
    double DevirMik = 0;
    double DevirFiat = 0;
    double DonemFiat = 0;
    double DonemGirisMik = 0;
    double DonemGirisTutar = 0;
    double DonemCikisMik = 0;
    double DonemCikisTutar = 0;
    double DonemSonuMaliyet = 0;
    double DonemSonuTutar = 0;

    double DevirTut() const { return DevirMik * DevirFiat; }
    // The sums are taken in decimals: in binary, 69,833 + 13,5 - 80 is not 3,333, and its amount at 2,675 would go
    // to the file as 8.91577499999999.
    double DonemBakiyeMik() const;
    double DonemBakiyeTutar() const;
    double DonemSonuMik() const;
};

/// Stock kinds, by the letter of a stock card's kind column.
enum TVUK431MaterialType {
    vuk431mtNone,
    vuk431mtIlkMadde,
    vuk431mtAmbalaj,
    vuk431mtTicari,
    vuk431mtFason,
    vuk431mtDiger,
    vuk431mtYariMamul,
    vuk431mtYanUrun,
    vuk431mtMamul
};
/// Compared exactly; any other letter is a finished product.
TVUK431MaterialType MaterialTypeOf(const QString& letter);

/// A stock card with its period's figures, a produced item with its components, or a component.
struct TVUKEKayitStok {
    QString StokKodu;
    QString StokAd;
    QString GrupKod;
    QString GrupAd;
    QString OlcuBrm1;
    QString OlcuBrm2;
    QString OlcuBrm3;
    QString Kod1;
    QString Kod2;
    QString Kod3;
    QString Kod4;
    QString Kod5;
    QString Tur;
    QString MGrup;
    /// A configured product, with its configuration's code and description.
    bool Yapilandir = false;
    QString YapilandirKod;
    QString YapilandirAcik;
    TStokDonemData DonemData;
    // Of a produced item and of a component.
    QString FisNo;
    double Miktar = 0;
    double UretimMiktar = 0;
    double FireMiktar = 0;
    std::vector<TVUKEKayitStok> KalemList;

    QString Key() const { return StokKodu; }
    TVUK431MaterialType DetayStokTur() const { return MaterialTypeOf(Tur); }
};

/// A serial-numbered product of a production document with its serial-numbered components, or such a component.
struct TVUKEKayitSeri {
    QString SeriNo;
    QString StokKodu;
    QString StokAd;
    QString SeriAcik;
    QDate Tarih;
    QString SeriAciklama1;
    QString SeriAciklama2;
    QString GCKod;
    double Miktar = 0;
    double Miktar2 = 0;
    QString BelgeNo;
    QString BelgeTip;
    QString HarAcik;
    int SubeKodu = 0;
    int DepoKodu = 0;
    QString SipNo;
    int StraInc = 0;
    int SiraNo = 0;
    int Yedek4 = 0;
    QString KarsiSeri;
    // Of a product.
    QString FisNo;
    double UretimMiktar = 0;
    double FireMiktar = 0;
    std::vector<TVUKEKayitSeri> KalemList;

    QString Key() const { return SeriNo; }
};

/// What one kind's gathering holds.
struct EKayitPool {
    std::vector<TVUKEKayitBelgeMas> documents;
    std::vector<TVUKEKayitStok> stocks;
    std::vector<TVUKEKayitSeri> serials;
    int LineCount() const;
};

/// The records of one run, by kind. A kind that was not gathered has no pool.
struct EKayitSet {
    std::map<TVUK431DetayKayitTipi, EKayitPool> pools;
    const EKayitPool* Pool(TVUK431DetayKayitTipi kind) const;
};

/// A group's restrictions as the parameters store them: frame states, not yet SQL.
struct EKayitStoredRestriction {
    QString general;
    QString first;
    QString second;
};

/// The selection of one run.
struct TVUK431FilterData {
    QDate StartDateTime;
    QDate EndDateTime;
    TVUK431DetayKayitTipi DetailType = vuk431detNone;
    QString CurrentStockCode;
    /// The stored restrictions by group, read once for a run of several kinds, so that a save meanwhile does not give
    /// one kind the restrictions from before it and another those after it. Where unset, each kind reads them itself.
    std::shared_ptr<const std::map<int, EKayitStoredRestriction>> restrictions;
};

} // namespace tavelmor
