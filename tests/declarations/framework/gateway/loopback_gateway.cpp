/*
 * Leads the program's e-declaration calls to a local server by writing its addresses into the
 * settings, and stores the account and the declaration that those calls need. Token answers are
 * ready from construction, while a test adds the gateway's answers by path. All requests land in
 * one list, which the two readers split by whether the path contains /oauth/.
 */
#include "declarations/framework/gateway/loopback_gateway.h"

#include "core/lib/cipher.h"
#include "platform/settings.h"

namespace tavelmor {

LoopbackGateway::LoopbackGateway()
{
    const Settings settings = Settings::User();
    // Two of the four addresses end in a slash and two do not; the paths expected by the tests
    // have single slashes either way.
    settings.Write("EBeyanname/Adres", server.Url("/gib/"));
    settings.Write("EBeyanname/TestAdres", server.Url("/gibtest"));
    settings.Write("EBeyanname/KimlikAdres", server.Url("/kimlik"));
    settings.Write("EBeyanname/KimlikTestAdres", server.Url("/kimliktest/"));
    settings.Write("EBeyanname/IstemciNo", "0d6f3b1e-2a4c-4f8e-9b7d-1c2e3f4a5b6c");
    settings.Write("EBeyanname/HesapAlani", "@ornek.example");
    Settings::Secrets().Write("EBeyanname/IstemciSifresi", kClientSecret);
    const QByteArray token = R"({"access_token": "erisim", "token_type": "bearer"})";
    server.answers[kTokenPath].body = token;
    server.answers["/kimliktest/legacy/sts/api/oauth/token"].body = token;
}

void LoopbackGateway::Answer(const QString& path, LoopbackServer::Reply reply)
{
    // The key includes any query string, and a second answer for the same path replaces the first.
    server.answers["/gib" + path] = std::move(reply);
}

QList<LoopbackServer::Request> LoopbackGateway::GatewayRequests() const
{
    QList<LoopbackServer::Request> found;
    for (const LoopbackServer::Request& request : server.requests)
        if (!request.path.contains("/oauth/"))
            found += request;
    return found;
}

QList<LoopbackServer::Request> LoopbackGateway::TokenRequests() const
{
    QList<LoopbackServer::Request> found;
    for (const LoopbackServer::Request& request : server.requests)
        if (request.path.contains("/oauth/"))
            found += request;
    return found;
}

void GatewayTest::SetUp()
{
    CompanyTest::SetUp();
    // The password holds characters that form encoding must escape, so sending it raw would change
    // it.
    StoreCredentials("muhasebe", "p&ss=1 +%", "gib-jetonu");
    Sql(QString("INSERT INTO BEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM, BAS_YIL, BAS_AY, BIT_YIL, BIT_AY, DURUM) "
                "VALUES ('%1', 0, '44', 2025, 3, 2025, 3, 1)")
            .arg(kBeyannameNo));
}

void GatewayTest::StoreCredentials(const QString& userName, const QString& password, const QString& gibToken)
{
    // The old row is deleted first, so a test can call this again with other credentials and still
    // have a single row.
    Sql(QString("DELETE FROM TBLBFORMMAS; INSERT INTO TBLBFORMMAS (ISLETME_KODU, SUBE_KODU, EVYRAKULAD, EVYRASIFRE, "
                "GIBTOKEN) VALUES (1, 0, '%1', '%2', '%3')")
            .arg(ProtectText(userName), ProtectText(password), ProtectText(gibToken)));
}

QString GatewayTest::StoredFiling()
{
    // A declaration that was never filed gives "|" alone.
    return Sql(QString("SELECT BEYANNAMEID, GIB_DURUM FROM BEYANNAME WHERE BEYANNAMENO = '%1'").arg(kBeyannameNo));
}

} // namespace tavelmor
