#pragma once

// The XML document that describes lookup lists with SQL of their own. Members are named as its attributes, and start
// with what an absent attribute means.

#include <QString>
#include <QStringList>

#include <vector>

namespace tavelmor {

struct TVeriTabaniType {
    /// The session's database; the other members count only without it.
    bool AktifVT = true;
    int KovrelPrg = 0;
    int VTTip = 0;
    QString VTSunucuAdi = {};
    QString VTAdi = {};
    QString VTKullanici = {};
    QString VTSifre = {};
};

struct TKolonType {
    QString Adi = {};
    QString Baslik = {};
    int SahaTipi = 0; ///< A `TFieldType`.
    bool Arama = true;
    int NDSTipi = 0; ///< A `TNDSType`.
    QString Filter = {};
    int ColWidth = 0;
};

struct TKolonlarType {
    std::vector<TKolonType> Kolon = {};
    /// The field whose value is returned, and those that order the rows.
    QString GeriyeDonus = {};
    QString IlkSiralama = {};
    int IlkSiralamaType = 1;
};

struct TParamType {
    QString DataField = {};
    QString DefaultValue = {};
};

struct TAksiyonType {
    int ID = 0;
    QString Caption = {};
    bool AktifSatir = false;
    std::vector<TParamType> params = {};
};

struct TRehberType {
    QString Numara = {};
    QString Baslik = {};
    QString SQL = {};
    TKolonlarType Kolonlar = {};
    TVeriTabaniType VeriTabani = {};
    std::vector<TAksiyonType> Aksiyonlar = {};
    bool GridYukle = false;
    QString Restriction = {};
    QString Versiyon = {};
    QString ViewName = {};
    int type = 0;
    QString Caption = {};
    int CustomizationId = -1;
    bool Customized = false;
    int NDSModulNo = -1;
    int NDSProgNo = -1;
    bool OtoDegistir = true;
};

struct TKovrelRehberType {
    /// Raises for a text that is no such document.
    static TKovrelRehberType FromXml(const QString& xml);
    /// Without an XML declaration.
    QString ToXml() const;

    QString Baslik = {};
    std::vector<TRehberType> Rehber = {};
};

/// Shows the lists of such a document.
struct DefinedLookupService {
    static constexpr const char* kServiceName = "Rehber";

    struct Choice {
        /// A line for each row; none when the user cancelled.
        QStringList lines;
        bool severalRows = false;
    };

    virtual ~DefinedLookupService() = default;
    virtual Choice DonusTipliYeniRehberAc(const QString& xml) = 0;
};

} // namespace tavelmor
