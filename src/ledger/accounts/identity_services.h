#pragma once

// Clients of two outside services: one verifies an external user's identity, the other gives a taxpayer's registered
// data. A member that is `std::optional` is sent only when it was given. The members bear the services' own names.

#include "core/lib/soap_client.h"

#include <QDateTime>

namespace tavelmor::identity {

using Text = std::optional<QString>;

enum class NPSIslemTipi { Belirtilmemis, AracSatisi, DefterOnayi, SendikaUyelik, BelgeOnayi };
enum class KimlikNOTipi { Belirtilmemis, TCKN, VKN, MTKN, TCSN };
enum class DisKullaniciTipi { Belirtilmemis, NoterlikKullanicisi, MaliMusavir };
enum class GIBFaalKodlari { Belirtilmemis, Faal, Tanimsiz };
enum class GIBSirketTurleri {
    Belirtilmemis,
    Gercek,
    Adi,
    Kollektif,
    AdiKomandit,
    ESHKomandit,
    LTD,
    Anonim,
    Koop,
    Diger
};
/// The other values of `ProgramAdi` are those of the service's description.
inline constexpr const char* kProgramBelirtilmemis = "Belirtilmemis";

struct Kayit {
    int ID = 0;
    Text KayitDurumu;
};

struct DisKullaniciKimlik : Kayit {
    QString ProgramAdi = kProgramBelirtilmemis;
    Text KimlikNO;
    identity::KimlikNOTipi KimlikNOTipi{};
    Text NoterlikKodu;
    Text NoterlikKullaniciAdi;
    identity::DisKullaniciTipi DisKullaniciTipi{};
    Text Sifre;
};

struct NoterlikKimlik : Kayit {
    Text NoterlikKodu;
    qint64 NoterTCKN = 0;
    qint64 ImzaYetkiliTCKN = 0;
    Text SertifikaID;
    Text KullaniciAdi;
    QString ProgramAdi = kProgramBelirtilmemis;
};

struct BilgiServisHeader {
    NPSIslemTipi IslemTipi{};
    QString Program = kProgramBelirtilmemis;
    qint64 NPSBelgeNO = 0;
    Text Sifre;
};

struct ServisHata {
    Text Mesaj;
    Text Kod;
};

struct Adres {
    Text MahalleSemt, CaddeSokak, KapiNO, DaireNO, IlceAdi, IlKodu, IlAdi;
};

struct Meslek {
    Text MeslekAdi, MeslekKodu;
};

struct MerkezBilgiSorguSonuc {
    int SonucKod = 0;
    Text SonucAciklama;
    qint64 SonucReferansNO = 0;
    Text Adi, Soyadi, BabaAdi, VergiDairesiAdi, VergiDairesiKodu, VKN, Unvan;
    std::optional<Adres> IsAdresi, IkametgahAdresi;
    std::vector<Meslek> MeslekListesi;
    GIBFaalKodlari FaalTerkBilgisi{};
    GIBSirketTurleri SirketTuru{};
    KimlikNOTipi SorguKimlikNOTipi{};
    Text SorguKimlikNO;
};

/// A taxpayer's data from the "<operation>Result" of a query's answer; what it lacks stays unset.
MerkezBilgiSorguSonuc ReadTaxpayer(const QDomElement& result);

/// What both services have.
class Service {
public:
    explicit Service(SoapEndpoint endpoint) : endpoint_(std::move(endpoint)) {}

    /// The service's clock.
    QDateTime BaglantiTesti();

    /// The error that the last answer's header reported, if it did.
    std::optional<ServisHata> ServisHataHeader;

protected:
    SoapAnswer Call(const QString& operation, const std::vector<SoapElement>& arguments,
                    const std::vector<SoapElement>& headers = {});

private:
    SoapEndpoint endpoint_;
};

/// Identity verification. What the number that it returns means is the service's affair.
class ServiceSoap : public Service {
public:
    using Service::Service;

    qint64 DisKullaniciKimlikDogrula(const DisKullaniciKimlik& user, NPSIslemTipi operation, const QDateTime& now);
    /// The same, with the time sent in its parts.
    qint64 DisKullaniciKimlikDogrula2(const DisKullaniciKimlik& user, NPSIslemTipi operation, const QDateTime& now);
};

/// Taxpayer information, by a company's tax number or a person's identity number.
class GIBBilgiServisiSoap : public Service {
public:
    using Service::Service;

    MerkezBilgiSorguSonuc TuzelSahisMukellefMerkezBilgiSorgu(const QString& vkn);
    MerkezBilgiSorguSonuc GercekSahisMukellefMerkezBilgiSorgu(qint64 tckn);

    /// Sent with both queries.
    std::optional<identity::BilgiServisHeader> BilgiServisHeader;
    std::optional<NoterlikKimlik> NoterlikKimlikHeader;

private:
    MerkezBilgiSorguSonuc Query(const QString& operation, const SoapElement& key);
};

} // namespace tavelmor::identity
