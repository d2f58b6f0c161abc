/*
 * Drives the engine that files declarations with the authority's web service, against a server on
 * this machine that records requests and plays back prepared answers. A test sets the answer for a
 * path, calls the engine with a declaration read from the database, and then checks the caller's
 * declaration, the stored record, the requests that went out and the text of the failure. A
 * successful call asks the identity service for a token first and the gateway second, so a test
 * can tell from the two request lists how far a refused call got. An answer has to be registered
 * before the call that needs it. The download tests add a temporary folder and look at the files
 * left there.
 */
#include "core/lib/cipher.h"
#include "declarations/framework/declaration_data.h"
#include "declarations/framework/gateway/e_beyan_engine.h"
#include "declarations/framework/gateway/loopback_gateway.h"
#include "platform/errors.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

// GoogleTest builds a new fixture for each test, so a limit or timeout that one test sets on the
// engine does not reach the next.
class EBeyanEngine : public GatewayTest {
protected:
    // Reads the stored declaration and changes the type and the identifier in memory only. The
    // record still has no identifier while the object says B-77, so the tests can tell what the
    // engine did to the object from what it stored.
    TBeyannameBaseData Declaration(TBeyannameTipi tipi = TBeyannameTipi::btKDV1)
    {
        TBeyannameBaseData data = TBeyannameBaseData::Read(kBeyannameNo);
        data.BeyannameTipi = tipi;
        // An identifier left from before: where a test later finds it empty, the engine has
        // cleared it.
        data.BeyannameId = "B-77";
        return data;
    }

    TEBeyanEngine engine;
};

TEST_F(EBeyanEngine, FilesWithATokenAskedForInAFormAndKeepsTheGatewaysId)
{
    gateway.Answer("/kdv1/beyanname/toplu", {.body = R"({"data": {"id": "B-1", "durum": "GONDERILDI"}})"});
    TBeyannameBaseData data = Declaration();

    // The declaration goes in by reference: the engine writes the identifier and the status into
    // it as well as into the record. The letter ş takes two bytes in UTF-8, so a body sent in
    // another encoding would not compare equal below.
    const std::optional<QJsonObject> answer = engine.SendEBeyan("1234567890", R"({"a": "ş"})", data);

    ASSERT_TRUE(answer);
    EXPECT_EQ(data.BeyannameId, "B-1");
    EXPECT_EQ(data.BeyannameGibDurum, "GONDERILDI");
    EXPECT_EQ(StoredFiling(), "B-1|GONDERILDI");

    // With no request recorded, value(0) gives an empty one, so the checks below fail instead of
    // reading past the end of the list.
    const LoopbackServer::Request token = gateway.TokenRequests().value(0);
    EXPECT_EQ(token.verb, "POST");
    // No secret in the address, which proxies and servers log.
    EXPECT_EQ(token.path, LoopbackGateway::kTokenPath);
    EXPECT_EQ(token.headers["content-type"], "application/x-www-form-urlencoded");
    const QUrlQuery form(QString::fromUtf8(token.body));
    EXPECT_EQ(form.queryItemValue("grant_type"), "password");
    EXPECT_EQ(form.queryItemValue("client_secret"), LoopbackGateway::kClientSecret);
    // The password holds the characters that a form gives a meaning to. A bare & would end the
    // field after "p", and QUrlQuery does not read + as a space, so the space has to arrive
    // percent-encoded for this to match.
    EXPECT_EQ(form.queryItemValue("password", QUrl::FullyDecoded), "p&ss=1 +%");
    EXPECT_EQ(form.queryItemValue("username", QUrl::FullyDecoded), "muhasebe@ornek.example");

    const LoopbackServer::Request filing = gateway.GatewayRequests().value(0);
    EXPECT_EQ(filing.verb, "POST");
    EXPECT_EQ(filing.path, "/gib/kdv1/beyanname/toplu");
    EXPECT_EQ(QString::fromUtf8(filing.body), R"({"a": "ş"})");
    EXPECT_EQ(filing.headers["authorization"], "Bearer erisim");
    EXPECT_EQ(filing.headers["gibtoken"], "gib-jetonu");
    EXPECT_EQ(filing.headers["mukellefvkn"], "1234567890");
    EXPECT_EQ(filing.headers["clientcode"], "KOVREL");
    EXPECT_EQ(filing.headers["content-type"], "application/json; charset=utf-8");
}

TEST_F(EBeyanEngine, FilesTheSecondVatReturnUnderItsOwnPathAndAnswersWithoutDataKeepNothing)
{
    // The second return's path ends in a segment of its own. The answer is a JSON object without
    // "data": the call still gives it back, but the B-77 of the declaration is cleared and the
    // record stays empty.
    gateway.Answer("/kdv2/beyanname/toplu/4017", {.body = R"({"sonuc": "tamam"})"});
    TBeyannameBaseData data = Declaration(TBeyannameTipi::btKDV2);

    EXPECT_TRUE(engine.SendEBeyan("1234567890", "{}", data));
    EXPECT_EQ(data.BeyannameId, "");
    EXPECT_EQ(StoredFiling(), "|");
}

// An identifier or a status longer than the declaration's record keeps was told in the database's words, and left the
// identifier on the open declaration while its record kept none. Such a filing is told in the program's words, and
// the declaration keeps nothing of it; the longest that the record keeps is kept.
TEST_F(EBeyanEngine, AFilingWhoseIdentifierOrStatusTheRecordCannotKeepIsToldAndKeepsNothing)
{
    const auto filing = [](const QByteArray& id, const QByteArray& durum) {
        return R"({"data": {"id": ")" + id + R"(", "durum": ")" + durum + R"("}})";
    };
    // The longest values that are kept: 100 characters of identifier and 500 of status. The
    // refused cases below are one longer each.
    const QByteArray longestId(100, 'B');
    const QByteArray longestDurum(500, 'G');
    gateway.Answer("/kdv1/beyanname/toplu", {.body = filing(longestId, longestDurum)});
    TBeyannameBaseData data = Declaration();
    ASSERT_TRUE(engine.SendEBeyan("1234567890", "{}", data));
    EXPECT_EQ(StoredFiling(), QString(longestId + "|" + longestDurum));

    // In each case one value is too long and the other fits, so each limit is tested alone. The
    // number is the length that the message must name: 100 + 1 = 101 for the identifier, 500 + 1 =
    // 501 for the status.
    const std::pair<QByteArray, int> refused[] = {{filing(longestId + "9", "GONDERILDI"), 101},
                                                  {filing("B-1", longestDurum + "X"), 501}};
    for (const auto& [answer, length] : refused) {
        // The accepted filing above filled both columns. They are emptied before each case, so
        // that the check at the end of the round does not meet the earlier filing's values.
        Sql(QString("UPDATE BEYANNAME SET BEYANNAMEID = NULL, GIB_DURUM = NULL WHERE BEYANNAMENO = '%1'")
                .arg(kBeyannameNo));
        gateway.Answer("/kdv1/beyanname/toplu", {.body = answer});
        // Puts B-77 back into the object, so that the empty identifier expected below is this
        // refusal's doing.
        data = Declaration();
        QStringList lines;
        const QString refusal = Refusal([&] { engine.SendEBeyan("1234567890", "{}", data, &lines); });
        EXPECT_EQ(refusal, Message(-188).Text() + "#" + Message(14281).Format(length).Text());
        EXPECT_EQ(lines, QStringList{refusal});
        EXPECT_EQ(data.BeyannameId, "");
        EXPECT_EQ(StoredFiling(), "|");
    }
}

TEST_F(EBeyanEngine, TakesTheTestServicesUnderTheirParameter)
{
    SetSpecialParameter("BEYANNAME", "USESTGSERVER");
    // Set on the server itself, because gateway.Answer registers its paths under /gib, and the
    // test service lies under /gibtest.
    gateway.server.answers["/gibtest/kdv1/beyanname/toplu/hesapla"].body = R"({"data": {}})";
    TBeyannameBaseData data = Declaration();

    EXPECT_TRUE(engine.CalculateEBeyan("1234567890", "{}", data));
    // Stops the test here if the count is wrong, since the next lines index the list. One
    // parameter moves both services: the token comes from the test identity service, then the
    // calculation goes to the test gateway.
    ASSERT_EQ(gateway.server.requests.size(), 2);
    EXPECT_EQ(gateway.server.requests[0].path, "/kimliktest/legacy/sts/api/oauth/token");
    EXPECT_EQ(gateway.server.requests[1].path, "/gibtest/kdv1/beyanname/toplu/hesapla");
}

TEST_F(EBeyanEngine, NeedsTheAccountAndTheAuthoritysToken)
{
    TBeyannameBaseData data = Declaration();
    gateway.Answer("/kdv1/beyanname/toplu/hesapla", {.body = "{}"});

    // With neither name nor password the call ends before the identity service is asked, so the
    // server has seen no request at all.
    StoreCredentials("", "", "gib-jetonu");
    EXPECT_EQ(Refusal([&] { engine.CalculateEBeyan("1", "{}", data); }), Message(3440).Text());
    EXPECT_TRUE(gateway.server.requests.isEmpty());

    // A name without a password is still tried; the missing token stops before the gateway.
    StoreCredentials("muhasebe", "", "");
    EXPECT_EQ(Refusal([&] { engine.CalculateEBeyan("1", "{}", data); }), Message(3439).Text());
    ASSERT_EQ(gateway.TokenRequests().size(), 1);
    EXPECT_EQ(QUrlQuery(QString::fromUtf8(gateway.TokenRequests()[0].body)).queryItemValue("password"), "");
    EXPECT_TRUE(gateway.GatewayRequests().isEmpty());

    // A token that another installation's key protected, or that was changed, cannot be read: it is missing.
    QString changed = ProtectText("gib-jetonu");
    // The sixth character from the end becomes B if it was A, and A otherwise, so the text differs
    // from the protected one whatever it held.
    changed[changed.size() - 6] = changed[changed.size() - 6] == u'A' ? u'B' : u'A';
    Sql(QString("UPDATE TBLBFORMMAS SET GIBTOKEN = '%1'").arg(changed));
    EXPECT_EQ(Refusal([&] { engine.CalculateEBeyan("1", "{}", data); }), Message(3439).Text());
}

TEST_F(EBeyanEngine, ARejectedFilingGivesEveryMessageAsALineAndKeepsNoId)
{
    // Five entries give three lines: the surrounding spaces are trimmed, the bare number 7 is
    // passed over, and the warning made of spaces alone is dropped.
    gateway.Answer(
        "/kdv1/beyanname/toplu",
        {.status = 400,
         .body = R"({"messages": {"errorMessages": [{"message": " Dönem kapalı "}, {"message": "VKN yok"}, 7],
                                             "warningMessages": [{"message": "Geç"}, {"message": "  "}]}})"});
    TBeyannameBaseData data = Declaration();
    // The list starts with an old line, which must be gone afterwards: the engine replaces what
    // the caller's list held and does not add to it.
    QStringList lines{"eski"};

    const QString refusal = Refusal([&] { engine.SendEBeyan("1", "{}", data, &lines); });

    const QString hata = Message(-188).Text();
    const QString uyari = Message(3443).Text();
    // Errors come before warnings, each under its own heading and a #. The failure's text is these
    // same lines joined, so the list and the message cannot tell different things.
    EXPECT_EQ(lines, QStringList({hata + "#Dönem kapalı", hata + "#VKN yok", uyari + "#Geç"}));
    EXPECT_EQ(refusal, lines.join('\n'));
    EXPECT_EQ(data.BeyannameId, "");
}

TEST_F(EBeyanEngine, ARefusalIsToldInTheGatewaysWords)
{
    TBeyannameBaseData data = Declaration();
    // Where the text comes from, case by case: the "error" field; the error list when "message" is
    // blank; and the HTTP status line when the body is HTML or broken JSON and so has no words to
    // take.
    const struct {
        LoopbackServer::Reply reply;
        QString told;
    } cases[] = {
        {{.status = 401, .body = R"({"error": "invalid_token"})"}, "invalid_token"},
        {{.status = 422, .body = R"({"message": " ", "messages": {"errorMessages": [{"message": "Tutar eksik"}]}})"},
         "Tutar eksik"},
        {{.status = 500, .body = "<html>hata</html>", .contentType = "text/html"}, "HTTP/1.1 500 Answer"},
        {{.status = 400, .body = "{kırık"}, "HTTP/1.1 400 Answer"},
    };
    for (const auto& [reply, told] : cases) {
        gateway.Answer("/kdv1/beyanname/toplu/hesapla", reply);
        EXPECT_EQ(Refusal([&] { engine.CalculateEBeyan("1", "{}", data); }), told) << reply.body.toStdString();
    }

    // The identity service's refusal alike, before the gateway is asked.
    gateway.server.answers[LoopbackGateway::kTokenPath] = {.status = 400, .body = R"({"error": "invalid_grant"})"};
    // The refusals above did reach the gateway. Without clearing them the last check would find
    // those requests.
    gateway.server.requests.clear();
    EXPECT_EQ(Refusal([&] { engine.CalculateEBeyan("1", "{}", data); }), "invalid_grant");
    EXPECT_TRUE(gateway.GatewayRequests().isEmpty());
}

TEST_F(EBeyanEngine, ApprovesAndWithdrawsTheFiling)
{
    Sql(QString("UPDATE BEYANNAME SET BEYANNAMEID = 'B 7&x', GIB_DURUM = 'TAHAKKUK' WHERE BEYANNAMENO = '%1'")
            .arg(kBeyannameNo));
    // Read directly and not through Declaration(), which would replace the identifier under test
    // with B-77.
    TBeyannameBaseData data = TBeyannameBaseData::Read(kBeyannameNo);
    // The answer carries no status, so the ONAYLANDI expected below is set by the engine after a
    // successful approval. The identifier stays as it was.
    gateway.Answer("/kdv1/beyanname/toplu/onayla", {.body = R"({"data": null})"});
    // The space must go out as %20 and the & as %26. A bare & would cut the identifier to "B 7"
    // and make x a parameter of its own.
    gateway.Answer("/kdv1/beyanname?beyannameIdList=B%207%26x", {.body = "{}"});

    EXPECT_TRUE(engine.ApproveEBeyan("1", R"({"beyannameId": "B 7&x"})", data));
    EXPECT_EQ(data.BeyannameGibDurum, "ONAYLANDI");
    EXPECT_EQ(StoredFiling(), "B 7&x|ONAYLANDI");
    EXPECT_EQ(gateway.GatewayRequests().last().verb, "PATCH");

    EXPECT_TRUE(engine.DeleteEBeyan("1", data));
    EXPECT_EQ(gateway.GatewayRequests().last().verb, "DELETE");
    EXPECT_EQ(data.BeyannameId, "");
    EXPECT_EQ(data.BeyannameGibDurum, "");
    // Asks for NULL itself: an empty string left in either column would fail here.
    EXPECT_EQ(Sql(QString("SELECT BEYANNAMEID IS NULL AND GIB_DURUM IS NULL FROM BEYANNAME WHERE BEYANNAMENO = '%1'")
                      .arg(kBeyannameNo)),
              "t");
}

TEST_F(EBeyanEngine, AsksThePeriodsStatusWithItsValuesEncoded)
{
    // The month value 01&03 must arrive as 01%2603, since a bare & would end it at 01.
    gateway.Answer("/kdv1/beyanname/getirDonemeGore?DonemTipi=UC_AYLIK&Yil=2025&Ay=01%2603",
                   {.body = R"({"data": {"durum": "ONAYLANDI"}})"});
    TBeyannameBaseData data = Declaration();

    const std::optional<QJsonObject> answer = engine.GetStatusEBeyan("1", "UC_AYLIK", "2025", "01&03", data);

    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["data"]["durum"].toString(), "ONAYLANDI");
    // Asking for the status only reads: the answer says ONAYLANDI, yet the record keeps neither an
    // identifier nor a status.
    EXPECT_EQ(StoredFiling(), "|");
}

TEST_F(EBeyanEngine, GivesNothingForAnAnswerThatIsNoObjectAndFailsOnWhatIsNoAnswer)
{
    TBeyannameBaseData data = Declaration();
    // An array, or text that is no JSON, in an answer with no failure status gives an empty result
    // and no exception, so callers have to test the result before they use it.
    gateway.Answer("/kdv1/beyanname/toplu/hesapla", {.body = "[1, 2]"});
    EXPECT_FALSE(engine.CalculateEBeyan("1", "{}", data));
    gateway.Answer("/kdv1/beyanname/toplu/hesapla", {.body = "tamam"});
    EXPECT_FALSE(engine.CalculateEBeyan("1", "{}", data));

    gateway.Answer("/kdv1/beyanname/toplu/hesapla", {.body = "\x01\x02 SSH-2.0\r\n\r\n", .raw = true});
    EXPECT_NE(Refusal([&] { engine.CalculateEBeyan("1", "{}", data); }), "");

    // The body is 1 MiB of spaces and then a valid empty object, against a limit of 64 KiB.
    // Leading spaces are allowed in JSON, so only the length can be the reason for the refusal.
    engine.MaxAnswerBytes = 64 * 1024;
    gateway.Answer("/kdv1/beyanname/toplu/hesapla", {.body = QByteArray(1024 * 1024, ' ') + "{}"});
    EXPECT_TRUE(Refusal([&] { engine.CalculateEBeyan("1", "{}", data); }).contains("beklenenden uzun"));

    // Keeps the wait for a server that stays silent to about a third of a second.
    engine.TimeOut = std::chrono::milliseconds(300);
    gateway.Answer("/kdv1/beyanname/toplu/hesapla", {.status = LoopbackServer::kNeverAnswer});
    EXPECT_TRUE(Refusal([&] { engine.CalculateEBeyan("1", "{}", data); }).contains("zamanında yanıt vermedi"));
}

// A service whose certificate no authority of the system signed is told nothing: the connection ends in the handshake,
// before the request that carries the password and the client's secret.
TEST_F(EBeyanEngine, TrustsNoCertificateThatTheSystemDoesNot)
{
    QTemporaryDir folder;
    const QString key = folder.filePath("anahtar.pem");
    const QString certificate = folder.filePath("sertifika.pem");
    QProcess openssl;
    // Makes a self-signed certificate for localhost, the name used in the address below, so the
    // host name fits and only the issuer is unknown to the system. With -nodes the key is written
    // without a passphrase, and can be loaded without one. The openssl program has to be on the
    // path.
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-days", "1",
                              "-keyout", key, "-out", certificate});
    ASSERT_TRUE(openssl.waitForFinished(60'000) && openssl.exitCode() == 0) << openssl.readAllStandardError().data();
    QFile keyFile(key);
    QFile certificateFile(certificate);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly) && certificateFile.open(QIODevice::ReadOnly));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(&certificateFile, QSsl::Pem));
    tls.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem));
    // The server demands no certificate from its client, so the handshake can only fail on the
    // client's side.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    QSslServer server;
    server.setSslConfiguration(tls);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QByteArray received;
    // QSslServer hands out a connection once its handshake is complete, so whatever lands in
    // `received` is part of a request sent after the certificate was accepted.
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, [&] {
        while (QTcpSocket* client = server.nextPendingConnection())
            QObject::connect(client, &QTcpSocket::readyRead, [&received, client] { received += client->readAll(); });
    });
    // Only the identity service moves to this server. The gateway stays reachable, so its empty
    // request list shows that the call ended at the token.
    Settings::User().Write("EBeyanname/KimlikAdres", QString("https://localhost:%1/kimlik").arg(server.serverPort()));

    TBeyannameBaseData data = Declaration();
    const QString refusal = Refusal([&] { engine.SendEBeyan("1", "{}", data); });
    EXPECT_FALSE(refusal.isEmpty());
    EXPECT_TRUE(received.isEmpty()) << received.constData();
    EXPECT_TRUE(gateway.GatewayRequests().isEmpty());
}

// Each test has its own folder, removed with the fixture, so the files listed are those that its
// own downloads wrote.
class PdfDownload : public EBeyanEngine {
protected:
    // A path without an extension: the engine adds ".pdf" for the main document and, for a
    // penalty, its kind as well, as in "_Ceza355.pdf".
    QString Base() const { return folder.filePath("beyan"); }
    QStringList Written() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir folder;
};

TEST_F(PdfDownload, WritesTheAccrualAndEachPenaltysDocumentWithOneToken)
{
    // Each body repeats the path it was registered under, so a file's content shows which request
    // filled it.
    for (const QString& path :
         {"/pdf/tahakkuk?beyannameId=B-77", "/pdf/tahakkuk?beyannameId=B-77&cezaTuru=352",
          "/pdf/tahakkuk?beyannameId=B-77&cezaTuru=355", "/pdf/tahakkuk?beyannameId=B-77&cezaTuru=344"})
        gateway.Answer("/kdv1/beyanname" + path,
                       {.body = "%PDF-1.4 " + path.toUtf8(), .contentType = "application/pdf"});

    // The main document and three penalty kinds make four. The list below is sorted by name, so it
    // does not depend on the order of the downloads.
    EXPECT_EQ(engine.DownloadPdfToPath("1", Declaration(), TPdfEBeyanTipi::petTahakkuk, Base()), 4);
    EXPECT_EQ(Written(), QStringList({"beyan.pdf", "beyan_Ceza344.pdf", "beyan_Ceza352.pdf", "beyan_Ceza355.pdf"}));
    QFile penalty(Base() + "_Ceza355.pdf");
    ASSERT_TRUE(penalty.open(QIODevice::ReadOnly));
    EXPECT_EQ(penalty.readAll(), "%PDF-1.4 /pdf/tahakkuk?beyannameId=B-77&cezaTuru=355");
    EXPECT_EQ(gateway.TokenRequests().size(), 1);
}

TEST_F(PdfDownload, CountsOnlyTheDocumentsThatCame)
{
    // For this document the main request carries an empty cezaTuru, where the accrual's leaves the
    // parameter out.
    gateway.Answer("/kdv1/beyanname/pdf/ihbarname?beyannameId=B-77&cezaTuru=", {.body = "%PDF-1.7"});
    // Empty answers are neither written nor counted, and they do not fail the download while
    // another document came: four requests, one file.
    for (const char* kind : {"352", "355", "344"})
        gateway.Answer(QString("/kdv1/beyanname/pdf/ihbarname?beyannameId=B-77&cezaTuru=") + kind, {.body = ""});

    EXPECT_EQ(engine.DownloadPdfToPath("1", Declaration(), TPdfEBeyanTipi::petIhbarname, Base()), 1);
    EXPECT_EQ(Written(), QStringList({"beyan.pdf"}));
    EXPECT_EQ(gateway.GatewayRequests().size(), 4);
}

TEST_F(PdfDownload, FailsWithTheLastFailureWhenNothingCame)
{
    gateway.Answer("/kdv1/beyanname/pdf?beyannameId=B-77", {.status = 404, .body = R"({"message": "Belge yok"})"});
    EXPECT_EQ(Refusal([&] { engine.DownloadPdfToPath("1", Declaration(), TPdfEBeyanTipi::petBeyanname, Base()); }),
              "Belge yok");

    gateway.Answer("/kdv1/beyanname/pdf?beyannameId=B-77", {.body = ""});
    // An empty answer is no HTTP failure, yet the call throws, because no document came at all.
    EXPECT_THROW(engine.DownloadPdfToPath("1", Declaration(), TPdfEBeyanTipi::petBeyanname, Base()), Exception);
    EXPECT_TRUE(Written().isEmpty());
}

// A proxy's login page, or a refusal sent as a success, is no document: it is not saved under the document's name,
// and the download fails when nothing else came.
TEST_F(PdfDownload, SavesNothingThatIsNoPdf)
{
    const QByteArray answers[] = {"<html><body>Oturum açın</body></html>", R"({"message": "Belge yok"})", "tamam"};
    for (const QByteArray& answer : answers) {
        // The header claims a PDF each time, so the engine has to judge by the content.
        gateway.Answer("/kdv1/beyanname/pdf?beyannameId=B-77", {.body = answer, .contentType = "application/pdf"});
        EXPECT_TRUE(Refusal([&] {
                        engine.DownloadPdfToPath("1", Declaration(), TPdfEBeyanTipi::petBeyanname, Base());
                    }).contains("PDF"))
            << answer.constData();
        EXPECT_TRUE(Written().isEmpty()) << answer.constData();
    }
    // The accrual's main document came; a penalty kind's answer that is none is left out.
    gateway.Answer("/kdv1/beyanname/pdf/tahakkuk?beyannameId=B-77", {.body = "%PDF-1.4 tahakkuk"});
    // The kinds 355 and 344 have no answer prepared here, and add nothing to the count either.
    gateway.Answer("/kdv1/beyanname/pdf/tahakkuk?beyannameId=B-77&cezaTuru=352", {.body = "<html></html>"});
    EXPECT_EQ(engine.DownloadPdfToPath("1", Declaration(), TPdfEBeyanTipi::petTahakkuk, Base()), 1);
    EXPECT_EQ(Written(), QStringList({"beyan.pdf"}));
}

// The password, the client's secret and the tokens go to no service in plain text: an address that is no https one
// is refused before anything is sent, unless the service is on this machine.
TEST_F(EBeyanEngine, SendsTheSecretsOverTlsOnly)
{
    // Bounds the wait should the engine try to connect after all: the address lies in a range
    // reserved for documentation, where no host answers.
    engine.TimeOut = std::chrono::milliseconds(500);
    TBeyannameBaseData data = Declaration();
    for (const char* setting : {"EBeyanname/KimlikAdres", "EBeyanname/Adres"}) {
        // Put back at the end of the round, so that in the next one only the other address is
        // wrong.
        const Variant kept = Settings::User().Read(setting);
        for (const char* address : {"http://192.0.2.1/servis/", "ftp://192.0.2.1/servis/"}) {
            Settings::User().Write(setting, address);
            EXPECT_TRUE(Refusal([&] { engine.SendEBeyan("1", "{}", data); }).contains("https://"))
                << setting << " " << address;
        }
        // An address left out is told as missing, not as one of another scheme.
        Settings::User().Write(setting, "");
        EXPECT_EQ(Refusal([&] { engine.CalculateEBeyan("1", "{}", data); }), Message(3586).Text()) << setting;
        Settings::User().Write(setting, kept.AsString());
    }
    // This covers the round in which only the gateway's address was wrong: both addresses are
    // checked before the token is asked for, so the password does not go out for a call that
    // cannot be completed.
    EXPECT_TRUE(gateway.TokenRequests().isEmpty());
    EXPECT_TRUE(gateway.GatewayRequests().isEmpty());
}

} // namespace
} // namespace tavelmor
