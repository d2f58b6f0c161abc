/*
 * Drives two SOAP clients against a loopback HTTP server and checks both directions: the request
 * as sent and the answer as read. A test puts a canned answer under a path of server.answers,
 * calls a method of a service built on that URL, then looks at the result and at server.requests.
 * The answer has to be in place before the call that reads it. SOAP headers travel as members of
 * the service object, set before a call or read after it, not as arguments.
 */
#include "ledger/accounts/identity_services.h"
#include "support/loopback_server.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor::identity {
namespace {

// The default namespace urn:t/ is the one the services are built with, so unprefixed elements in
// `content` belong to the service, while Header, Body and Fault need the prefix s.
QByteArray Envelope(const QByteArray& content)
{
    return "<s:Envelope xmlns:s='http://schemas.xmlsoap.org/soap/envelope/' xmlns='urn:t/'>" + content +
           "</s:Envelope>";
}

TEST(IdentityServices, SendsOnlyGivenMembersAndReadsTheErrorHeader)
{
    LoopbackServer server;
    // The result, 5000000000, does not fit in 32 bits, so a narrower integer anywhere on the way
    // would fail the comparison below.
    server.answers["/kimlik"].body = Envelope(R"(
        <s:Header><ServisHataHeader><ServisHata><Kod>7</Kod></ServisHata></ServisHataHeader></s:Header>
        <s:Body><DisKullaniciKimlikDogrula2Response>
          <DisKullaniciKimlikDogrula2Result>5000000000</DisKullaniciKimlikDogrula2Result>
        </DisKullaniciKimlikDogrula2Response></s:Body>)");
    ServiceSoap service({server.Url("/kimlik"), "urn:t/"});
    const DisKullaniciKimlik user{.KimlikNO = "1<2", .KimlikNOTipi = KimlikNOTipi::VKN};

    EXPECT_EQ(service.DisKullaniciKimlikDogrula2(user, NPSIslemTipi::DefterOnayi, {{2025, 3, 15}, {9, 5}}), 5000000000);
    EXPECT_EQ(service.ServisHataHeader.value().Kod, "7");
    const LoopbackServer::Request request = server.requests.first();
    EXPECT_EQ(request.headers["soapaction"], "\"urn:t/DisKullaniciKimlikDogrula2\"");
    EXPECT_EQ(request.headers["content-type"], "text/xml; charset=utf-8");
    // One unbroken text checks the order of the members as well as their values, and that "<" is
    // escaped. DisKullaniciTipi was not set above, yet its element is expected.
    EXPECT_TRUE(request.body.contains("<KimlikNO>1&lt;2</KimlikNO><KimlikNOTipi>VKN</KimlikNOTipi><DisKullaniciTipi>"));
    EXPECT_TRUE(request.body.contains("<islemTipi>DefterOnayi</islemTipi><istemciZamani><Yil>2025</Yil><Ay>3</Ay>"));
}

TEST(IdentityServices, ReadsTheServiceClockWithItsFractionOfASecond)
{
    LoopbackServer server;
    server.answers["/kimlik"].body = Envelope(R"(<s:Body><BaglantiTestiResponse>
          <BaglantiTestiResult>2025-03-15T09:05:01.1234567+03:00</BaglantiTestiResult>
        </BaglantiTestiResponse></s:Body>)");
    ServiceSoap service({server.Url("/kimlik"), "urn:t/"});

    // 09:05:01.1234567 at +03:00 is 06:05:01.123 UTC: the offset is applied and the seven digits
    // of the fraction are cut to milliseconds.
    EXPECT_EQ(service.BaglantiTesti().toUTC(), QDateTime({2025, 3, 15}, {6, 5, 1, 123}, Qt::UTC));
    EXPECT_EQ(server.requests.first().headers["soapaction"], "\"urn:t/BaglantiTesti\"");
}

TEST(IdentityServices, ReadsATaxpayerAndRaisesAFault)
{
    LoopbackServer server;
    server.answers["/gib"].body = Envelope(R"(
        <s:Body><TuzelSahisMukellefMerkezBilgiSorguResponse><TuzelSahisMukellefMerkezBilgiSorguResult>
          <Unvan>Işık A.Ş.</Unvan><IsAdresi><IlAdi>İzmir</IlAdi></IsAdresi><SirketTuru>Anonim</SirketTuru>
          <MeslekListesi><Meslek><MeslekKodu>1</MeslekKodu></Meslek><Meslek><MeslekKodu>2</MeslekKodu></Meslek></MeslekListesi>
        </TuzelSahisMukellefMerkezBilgiSorguResult></TuzelSahisMukellefMerkezBilgiSorguResponse></s:Body>)");
    GIBBilgiServisiSoap service({server.Url("/gib"), "urn:t/"});
    service.BilgiServisHeader = BilgiServisHeader{.NPSBelgeNO = 42};

    const MerkezBilgiSorguSonuc taxpayer = service.TuzelSahisMukellefMerkezBilgiSorgu("1234567890");
    EXPECT_EQ(taxpayer.Unvan, "Işık A.Ş.");
    EXPECT_EQ(taxpayer.IsAdresi.value().IlAdi, "İzmir");
    // An address missing from the answer stays empty, unlike IsAdresi, which was sent with only
    // its IlAdi.
    EXPECT_FALSE(taxpayer.IkametgahAdresi);
    EXPECT_EQ(taxpayer.SirketTuru, GIBSirketTurleri::Anonim);
    EXPECT_EQ(taxpayer.MeslekListesi.at(1).MeslekKodu, "2");
    EXPECT_TRUE(server.requests.first().body.contains("<NPSBelgeNO>42</NPSBelgeNO></BilgiServisHeader></soap:Header>"));

    // A fault is told in the service's words, and in the program's where the service gives none.
    const std::pair<const char*, const char*> faults[] = {
        {"<faultstring>Yetkisiz</faultstring>", "Yetkisiz"},
        {"<faultstring> </faultstring>", "GercekSahisMukellefMerkezBilgiSorgu isteğini geri çevirdi"},
        {"", "GercekSahisMukellefMerkezBilgiSorgu isteğini geri çevirdi"},
    };
    for (const auto& [fault, told] : faults) {
        // The fault comes with HTTP status 500, so the client has to read the body of a failed
        // request to find the service's words. Each round replaces the answer on the same path and
        // uses the same service again.
        server.answers["/gib"] = {500, Envelope(QByteArray("<s:Body><s:Fault>") + fault + "</s:Fault></s:Body>")};
        try {
            service.GercekSahisMukellefMerkezBilgiSorgu(10000000146);
            ADD_FAILURE() << "the fault was taken for an answer";
        } catch (const ESoapFault& error) {
            EXPECT_TRUE(error.Message.contains(told)) << qPrintable(error.Message);
        }
    }
}

// Building the document of an answer takes time that grows with the square of its depth: two megabytes of nested
// elements held the program for minutes. An answer nested far deeper than the services' own is refused in words,
// before its document is built; one of a reasonable depth is read.
TEST(IdentityServices, RefusesAnAnswerNestedFarDeeperThanTheServicesAnswer)
{
    // answer(2) nests <a><a></a></a> inside the result, itself the fourth level. Unvan stands
    // before the nest, so reading it shows that unknown elements are passed over. At 20000 the
    // nest is only 140,000 bytes, so it is the depth that is tested, not the size.
    const auto answer = [](int depth) {
        return Envelope("<s:Body><TuzelSahisMukellefMerkezBilgiSorguResponse><TuzelSahisMukellefMerkezBilgiSorguResult>"
                        "<Unvan>Işık A.Ş.</Unvan>" +
                        QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth) +
                        "</TuzelSahisMukellefMerkezBilgiSorguResult></TuzelSahisMukellefMerkezBilgiSorguResponse>"
                        "</s:Body>");
    };
    LoopbackServer server;
    GIBBilgiServisiSoap service({server.Url("/gib"), "urn:t/"});
    server.answers["/gib"].body = answer(100);
    EXPECT_EQ(service.TuzelSahisMukellefMerkezBilgiSorgu("1234567890").Unvan, "Işık A.Ş.");

    server.answers["/gib"].body = answer(20000);
    // Handlers are tried in order, so a fault is told apart before the general Exception could
    // take it.
    try {
        service.TuzelSahisMukellefMerkezBilgiSorgu("1234567890");
        ADD_FAILURE() << "the answer was read";
    } catch (const ESoapFault&) {
        ADD_FAILURE() << "the answer was taken for a fault";
    } catch (const Exception& error) {
        EXPECT_TRUE(error.Message.contains("yanıt okunamadı")) << qPrintable(error.Message);
    }
}

} // namespace
} // namespace tavelmor::identity
