/*
 * Turns identity and taxpayer requests into SOAP elements, sends them, and reads the answers back
 * into plain structures. Both clients go through Service::Call, which posts to the object's
 * endpoint and keeps the error reported in the answer's header. That error is stored, not raised,
 * and the next call on the same object clears it, so a caller looks at ServisHataHeader right
 * after each call. Enumerations travel as names, translated both ways by tables whose positions
 * are the enumerators' values.
 */
#include "ledger/accounts/identity_services.h"

#include <span>

namespace tavelmor::identity {

namespace {

using Elements = std::vector<SoapElement>;
using Names = std::span<const char* const>;

// In the order of the enumerations.
constexpr const char* kOperations[] = {"Belirtilmemis", "AracSatisi", "DefterOnayi", "SendikaUyelik", "BelgeOnayi"};
constexpr const char* kNumberKinds[] = {"Belirtilmemis", "TCKN", "VKN", "MTKN", "TCSN"};
constexpr const char* kUserKinds[] = {"Belirtilmemis", "NoterlikKullanicisi", "MaliMusavir"};
constexpr const char* kActivityStates[] = {"Belirtilmemis", "Faal", "Tanimsiz"};
constexpr const char* kCompanyKinds[] = {"Belirtilmemis", "Gercek", "Adi",    "Kollektif", "AdiKomandit",
                                         "ESHKomandit",   "LTD",    "Anonim", "Koop",      "Diger"};

template <class Enum>
Text NameOf(Enum value, Names names)
{
    // Unchecked: the value must lie within the table, and the table must be the enumeration's own,
    // since a mismatched pair compiles too. KimlikNOTipi::VKN is 2 and gives "VKN" from
    // kNumberKinds.
    return names[static_cast<size_t>(value)];
}

/// A name that we do not know counts as not given.
template <class Enum>
Enum ValueOf(const Text& name, Names names)
{
    // An unset text equals no name, so it ends at 0 (Belirtilmemis) just as an unknown one does.
    // "Faal" stands at position 1 of kActivityStates and becomes GIBFaalKodlari::Faal.
    const auto found = std::find_if(names.begin(), names.end(), [&](const char* each) { return name == each; });
    return static_cast<Enum>(found == names.end() ? 0 : found - names.begin());
}

// The members that are not optional go out even when untouched: ID as 0, ProgramAdi and the two
// kinds as "Belirtilmemis".
SoapElement ElementOf(const DisKullaniciKimlik& user)
{
    return {"disKullaniciKimlik", Elements{{"ID", user.ID},
                                           {"KayitDurumu", user.KayitDurumu},
                                           {"ProgramAdi", user.ProgramAdi},
                                           {"KimlikNO", user.KimlikNO},
                                           {"KimlikNOTipi", NameOf(user.KimlikNOTipi, kNumberKinds)},
                                           {"NoterlikKodu", user.NoterlikKodu},
                                           {"NoterlikKullaniciAdi", user.NoterlikKullaniciAdi},
                                           {"DisKullaniciTipi", NameOf(user.DisKullaniciTipi, kUserKinds)},
                                           {"Sifre", user.Sifre}}};
}

SoapElement ElementOf(const NoterlikKimlik& notary)
{
    const SoapElement identity{"NoterlikKimlik", Elements{{"ID", notary.ID},
                                                          {"KayitDurumu", notary.KayitDurumu},
                                                          {"NoterlikKodu", notary.NoterlikKodu},
                                                          {"NoterTCKN", notary.NoterTCKN},
                                                          {"ImzaYetkiliTCKN", notary.ImzaYetkiliTCKN},
                                                          {"SertifikaID", notary.SertifikaID},
                                                          {"KullaniciAdi", notary.KullaniciAdi},
                                                          {"ProgramAdi", notary.ProgramAdi}}};
    // The record sits one level deeper, inside the header element, whereas BilgiServisHeader
    // carries its fields directly.
    return {"NoterlikKimlikHeader", Elements{identity}};
}

SoapElement ElementOf(const BilgiServisHeader& header)
{
    return {"BilgiServisHeader", Elements{{"IslemTipi", NameOf(header.IslemTipi, kOperations)},
                                          {"Program", header.Program},
                                          {"NPSBelgeNO", header.NPSBelgeNO},
                                          {"Sifre", header.Sifre}}};
}

std::optional<Adres> ReadAddress(const QDomElement& address)
{
    // An absent address is told apart from one that is present but has no parts: the latter gives
    // an Adres.
    if (address.isNull())
        return std::nullopt;
    const auto text = [&](const char* name) { return SoapText(address, name); };
    // Filled by position, and all seven members share one type: the order must follow the
    // declaration of Adres, as a swap would compile unnoticed.
    return Adres{text("MahalleSemt"), text("CaddeSokak"), text("KapiNO"), text("DaireNO"),
                 text("IlceAdi"),     text("IlKodu"),     text("IlAdi")};
}

} // namespace

MerkezBilgiSorguSonuc ReadTaxpayer(const QDomElement& result)
{
    const auto text = [&](const char* name) { return SoapText(result, name); };
    std::vector<Meslek> professions;
    // Each child element counts as a profession, whatever its tag. Without a list there is no
    // first child, and the vector stays empty.
    for (QDomElement each = SoapChild(result, "MeslekListesi").firstChildElement(); !each.isNull();
         each = each.nextSiblingElement())
        professions.push_back({SoapText(each, "MeslekAdi"), SoapText(each, "MeslekKodu")});
    // A number that is missing or unreadable becomes 0, so a SonucKod of 0 may also mean that the
    // answer held no code.
    return {.SonucKod = SoapChild(result, "SonucKod").text().toInt(),
            .SonucAciklama = text("SonucAciklama"),
            .SonucReferansNO = SoapChild(result, "SonucReferansNO").text().toLongLong(),
            .Adi = text("Adi"),
            .Soyadi = text("Soyadi"),
            .BabaAdi = text("BabaAdi"),
            .VergiDairesiAdi = text("VergiDairesiAdi"),
            .VergiDairesiKodu = text("VergiDairesiKodu"),
            .VKN = text("VKN"),
            .Unvan = text("Unvan"),
            .IsAdresi = ReadAddress(SoapChild(result, "IsAdresi")),
            .IkametgahAdresi = ReadAddress(SoapChild(result, "IkametgahAdresi")),
            .MeslekListesi = professions,
            .FaalTerkBilgisi = ValueOf<GIBFaalKodlari>(text("FaalTerkBilgisi"), kActivityStates),
            .SirketTuru = ValueOf<GIBSirketTurleri>(text("SirketTuru"), kCompanyKinds),
            .SorguKimlikNOTipi = ValueOf<KimlikNOTipi>(text("SorguKimlikNOTipi"), kNumberKinds),
            .SorguKimlikNO = text("SorguKimlikNO")};
}

QDateTime Service::BaglantiTesti()
{
    // Text that is not an ISO date gives an invalid QDateTime.
    return QDateTime::fromString(Call("BaglantiTesti", {}).result.text(), Qt::ISODateWithMs);
}

SoapAnswer Service::Call(const QString& operation, const Elements& arguments, const Elements& headers)
{
    // Cleared before sending, so that an earlier call's error does not remain if this one throws
    // or reports none.
    ServisHataHeader.reset();
    SoapAnswer answer = CallSoap(endpoint_, operation, arguments, headers);
    const QDomElement error = SoapChild(SoapChild(answer.header, "ServisHataHeader"), "ServisHata");
    if (!error.isNull())
        ServisHataHeader = {SoapText(error, "Mesaj"), SoapText(error, "Kod")};
    return answer;
}

qint64 ServiceSoap::DisKullaniciKimlikDogrula(const DisKullaniciKimlik& user, NPSIslemTipi operation,
                                              const QDateTime& now)
{
    // Qt writes the offset into ISO text only for a time that is held with an offset; a plain
    // local time would go out without its zone. At three hours ahead of UTC the text ends in
    // "+03:00".
    const Elements arguments{ElementOf(user),
                             {"islemTipi", NameOf(operation, kOperations)},
                             {"istemciTarihi", now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate)}};
    return Call("DisKullaniciKimlikDogrula", arguments).result.text().toLongLong();
}

qint64 ServiceSoap::DisKullaniciKimlikDogrula2(const DisKullaniciKimlik& user, NPSIslemTipi operation,
                                               const QDateTime& now)
{
    // The parts are those of `now` in its own zone, and no offset goes with them. They are plain
    // numbers without padding: 5 March, 14:07:09 is sent as Ay 3, Gun 5, Saat 14, Dakika 7, Saniye
    // 9.
    const Elements time{{"Yil", now.date().year()},  {"Ay", now.date().month()},      {"Gun", now.date().day()},
                        {"Saat", now.time().hour()}, {"Dakika", now.time().minute()}, {"Saniye", now.time().second()}};
    const Elements arguments{ElementOf(user), {"islemTipi", NameOf(operation, kOperations)}, {"istemciZamani", time}};
    // An answer without a readable number returns 0.
    return Call("DisKullaniciKimlikDogrula2", arguments).result.text().toLongLong();
}

MerkezBilgiSorguSonuc GIBBilgiServisiSoap::TuzelSahisMukellefMerkezBilgiSorgu(const QString& vkn)
{
    return Query("TuzelSahisMukellefMerkezBilgiSorgu", {"vkn", vkn});
}

MerkezBilgiSorguSonuc GIBBilgiServisiSoap::GercekSahisMukellefMerkezBilgiSorgu(qint64 tckn)
{
    return Query("GercekSahisMukellefMerkezBilgiSorgu", {"tckn", tckn});
}

MerkezBilgiSorguSonuc GIBBilgiServisiSoap::Query(const QString& operation, const SoapElement& key)
{
    // Headers set on the object stay for later queries until the caller resets them; an unset one
    // is left out altogether.
    Elements headers;
    if (BilgiServisHeader)
        headers.push_back(ElementOf(*BilgiServisHeader));
    if (NoterlikKimlikHeader)
        headers.push_back(ElementOf(*NoterlikKimlikHeader));
    // An answer that carries only an error still yields a structure, with its texts unset and its
    // numbers 0; ServisHataHeader then tells why.
    return ReadTaxpayer(Call(operation, {key}, headers).result);
}

} // namespace tavelmor::identity
