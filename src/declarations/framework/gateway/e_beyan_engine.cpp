/*
 * Sends, calculates, approves, withdraws and queries declarations at the gateway in JSON, and
 * downloads their PDFs. An operation builds a GatewayCall, which takes the addresses from the
 * settings, checks them, and then supplies the headers with a fresh access token and the stored
 * gateway token. Sending, approving and deleting also bring the BEYANNAME row and the caller's
 * data up to date, while calculating and querying just hand the answer back. A refusal over HTTP
 * is reworded into the gateway's own message before it reaches the caller.
 */
#include "declarations/framework/gateway/e_beyan_engine.h"

#include "core/db/sql.h"
#include "core/lib/cipher.h"
#include "core/lib/rest_client.h"
#include "core/lib/special_parameters.h"
#include "core/lib/text_helpers.h"
#include "declarations/framework/declaration_data.h"
#include "platform/errors.h"
#include "platform/settings.h"
#include "platform/turkish_text.h"

#include <QBuffer>
#include <QHostAddress>
#include <QJsonArray>
#include <QUrl>

#include <array>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message GibTokenYok{3439};
constexpr Message EBeyanKullaniciYok{3440};
constexpr Message Hata{-188};
constexpr Message Bilgi{-189};
constexpr Message Uyari{3443};
constexpr Message PdfDegil{3595};
constexpr Message AdresHttpsDegil{3596};
constexpr Message AdresYok{3586};
constexpr Message GibKimligiUzun{14281};
} // namespace msg

// Has no slash in front because it is appended to the identity address, which FromSettings ends
// with one.
constexpr const char* kTokenPath = "legacy/sts/api/oauth/token";
/// The status the gateway gives an approved declaration; it does not send one itself.
constexpr const char* kOnaylandi = "ONAYLANDI";
// The order counts: PdfFileNames and DownloadPdfToPath pair file names and addresses by position
// in this list.
constexpr std::array kPenaltyKinds = {"352", "355", "344"};

/// What of the gateway's answers the declaration's record keeps.
enum class GibRecord { Filed, Withdrawn, Approved };

// Percent-encodes the UTF-8 bytes, so that a character such as `&` or `=` inside a value cannot
// end its form field or query parameter: `a&b` becomes `a%26b`.
QString Encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString Setting(const Settings& settings, const QString& key)
{
    // A setting of blanks alone reads as empty and is thus told as missing by RequireTls.
    return settings.Read("EBeyanname/" + key).AsString().trimmed();
}

/// The services are sent the account's password, the client's secret and the tokens: only over TLS, whose certificate
/// the HTTP client verifies. A service on this machine alone may be spoken to in plain HTTP. An address left out of
/// the settings is told as missing.
void RequireTls(const QString& address)
{
    if (address.isEmpty())
        RaiseWarning(msg::AdresYok);
    const QUrl url(address);
    // Only a literal IP address parses here. A host name leaves it null, which is why `localhost`
    // is compared by its text and no name is looked up.
    const QHostAddress host(url.host());
    const bool local =
        url.host().compare("localhost", Qt::CaseInsensitive) == 0 || (!host.isNull() && host.isLoopback());
    // The message shows the address without its user info and query, so that a secret written
    // there does not appear on the screen.
    if (url.scheme().compare("https", Qt::CaseInsensitive) != 0 && !(url.scheme() == u"http" && local))
        RaiseWarning(msg::AdresHttpsDegil.Format(url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)));
}

/// What the gateway gave for a document is saved only when it is a PDF: its header comes first, or within the first
/// kilobyte, as readers allow.
bool IsPdf(const QByteArray& bytes)
{
    constexpr qsizetype kHeaderWithin = 1024;
    // The whole marker must lie within the window: with its five characters it starts at offset
    // 1019 at the latest.
    return bytes.left(kHeaderWithin).contains("%PDF-");
}

/// Ids and states are texts, though a service may send a number.
QString JsonText(const QJsonValue& value)
{
    // A number 123 becomes `123`; a missing value becomes an empty text.
    return value.isString() ? value.toString() : value.toVariant().toString();
}

std::optional<QJsonObject> AsObject(const QJsonValue& answer)
{
    // An array or a bare value counts as no answer, and the operations then leave the
    // declaration's record as it was.
    if (!answer.isObject())
        return std::nullopt;
    return answer.toObject();
}

void AddJsonMessages(const QJsonValue& messages, const QString& kind, QStringList& lines)
{
    // Anything but an array yields no entries, and an entry without text is skipped. `lines` may
    // therefore stay empty, which is what RefusalLines tests before it falls back to the single
    // texts.
    for (const QJsonValue& entry : messages.toArray()) {
        const QString text = entry.isObject() ? entry["message"].toString().trimmed() : QString();
        if (!text.isEmpty())
            lines += kind + "#" + text;
    }
}

/// A refusal in the gateway's words, with its status line in the details; any other error as it was.
[[noreturn]] void RaiseInGatewayWords(const Exception& error)
{
    // The bare `throw` passes on the exception being handled with its own type, so this function
    // may be called only from inside a catch block.
    if (!VRestClient::IsRestException(error))
        throw;
    Exception refusal(ebeyan::RefusalMessage(error));
    refusal.Details = error.Message;
    throw refusal;
}

/// One gateway operation's services and HTTP client.
class GatewayCall {
public:
    explicit GatewayCall(const TEBeyanEngine& engine) : services_(EBeyanServices::FromSettings())
    {
        // Both addresses are checked in the constructor, before a token is fetched or a secret
        // sent; a refused address leaves no object to call.
        RequireTls(services_.identity);
        RequireTls(services_.gateway);
        // Without a time limit set on the engine, the client's own default stands.
        if (engine.TimeOut)
            client_.TimeOut = *engine.TimeOut;
        client_.MaxAnswerBytes = engine.MaxAnswerBytes;
    }

    QString Address(TBeyannameTipi type, const QString& tail) const
    {
        // The slashes come from the parts: FromSettings strips those at the end of the gateway
        // address, and the family's path begins with one. For btKDV1 and `/toplu` the path is
        // `/kdv1/beyanname/toplu`.
        return services_.gateway + BeyannameTipiBilgisi(type).jsonYolu + tail;
    }

    /// The four lines of every gateway request; this is where both tokens are fetched.
    QStringList SetRequestHeaders(const QString& mukellefVkn)
    {
        // Fetched in a statement of its own, so that the order is fixed: a missing gateway token
        // is told only after the identity service has answered.
        const QString access = GetAccessToken();
        return {"Authorization:Bearer " + access, "GibToken: " + GetGibToken(), "MukellefVkn: " + mukellefVkn,
                "ClientCode: KOVREL"};
    }

    VRestClient& Client() { return client_; }

private:
    /// A new token for each request: its lifetime is not the client's to track. The secrets go in the body of the
    /// request, which nothing logs, and never in its address.
    QString GetAccessToken() const
    {
        const DbRow account = SelectRow("SELECT EVYRAKULAD, EVYRASIFRE FROM BFORMMAS");
        QString userName = account["EVYRAKULAD"].AsString();
        QString password = account["EVYRASIFRE"].AsString();
        // Both texts are restored in place, so from here on they are plain and must not reach a
        // message or a log.
        SifreKaristir(userName, Scramble::Restore);
        SifreKaristir(password, Scramble::Restore);
        // What another installation's key protected reads as nothing, and is to be entered again.
        if (userName.isEmpty() && password.isEmpty())
            RaiseWarning(msg::EBeyanKullaniciYok);
        // Added after the check above, since the domain alone would make a missing account look
        // like one that was entered.
        userName += services_.accountDomain;

        // The values are encoded one by one before they are joined; encoding the finished text
        // would also change the `&` and `=` that separate the fields.
        const QString form = "client_id=" + Encoded(services_.clientId) +
                             "&client_secret=" + Encoded(services_.clientSecret) +
                             "&grant_type=password&password=" + Encoded(password) + "&username=" + Encoded(userName);
        // The token request runs on a client of its own, under the same time and size limits as
        // the call it serves.
        VRestClient identity;
        identity.TimeOut = client_.TimeOut;
        identity.MaxAnswerBytes = client_.MaxAnswerBytes;
        try {
            return identity
                .POST2JSON(services_.identity + kTokenPath, form,
                           "Content-Type: application/x-www-form-urlencoded")["access_token"]
                .toString();
        } catch (const Exception& error) {
            // Does not return, so the function ends either with the service's token text or with
            // an exception.
            RaiseInGatewayWords(error);
        }
    }

    static QString GetGibToken()
    {
        // Read from the database, not requested from a service; a text that is empty after
        // restoring is told as missing.
        QString token = SelectValue("SELECT GIBTOKEN FROM BFORMMAS").AsString();
        SifreKaristir(token, Scramble::Restore);
        if (token.isEmpty())
            RaiseWarning(msg::GibTokenYok);
        return token;
    }

    EBeyanServices services_;
    VRestClient client_;
};

// The row is found by the declaration's own number, not by the gateway's id. Filed writes id and
// state and Withdrawn sets both to NULL. Approved writes the state alone, so that the id stays for
// a later withdrawal or PDF download; the `id` argument is ignored there.
void UpdateBeyannameGibDurum(const QString& beyannameNo, GibRecord mode, const QString& id, const QString& durum)
{
    const Params key{{"no", beyannameNo}};
    switch (mode) {
    case GibRecord::Filed:
        Execute("UPDATE BEYANNAME SET BEYANNAMEID = :id, GIB_DURUM = :durum WHERE BEYANNAMENO = :no",
                {{"no", beyannameNo}, {"id", id}, {"durum", durum}});
        break;
    case GibRecord::Withdrawn:
        Execute("UPDATE BEYANNAME SET BEYANNAMEID = NULL, GIB_DURUM = NULL WHERE BEYANNAMENO = :no", key);
        break;
    case GibRecord::Approved:
        Execute("UPDATE BEYANNAME SET GIB_DURUM = :durum WHERE BEYANNAMENO = :no",
                {{"no", beyannameNo}, {"durum", durum}});
        break;
    }
}

/// A request of the gateway with its four headers.
template <class Request>
QJsonValue Ask(const TEBeyanEngine& engine, const QString& mukellefVkn, const Request& request)
{
    // The call lives for this one request, and its access token is not reused for the next.
    GatewayCall call(engine);
    const QStringList headers = call.SetRequestHeaders(mukellefVkn);
    return request(call, headers);
}

/// The common frame of the gateway's JSON operations: a refusal is raised in the gateway's words.
template <class Request>
std::optional<QJsonObject> Run(const TEBeyanEngine& engine, const QString& mukellefVkn, const Request& request)
{
    // Building the call and fetching the tokens lie inside the try as well, so their errors pass
    // through the same handler as those of the request.
    try {
        return AsObject(Ask(engine, mukellefVkn, request));
    } catch (const Exception& error) {
        RaiseInGatewayWords(error);
    }
}

} // namespace

namespace ebeyan {

std::optional<EBeyanFiling> ReadFiling(const QJsonObject& answer)
{
    // The widths of BEYANNAME's columns.
    constexpr qsizetype kLongestId = 100;
    // Both limits are compared with QString sizes, that is, with UTF-16 units.
    constexpr qsizetype kLongestDurum = 500;
    if (!answer["data"].isObject())
        return std::nullopt;
    const QJsonValue data = answer["data"];
    EBeyanFiling filing{.id = JsonText(data["id"]), .durum = JsonText(data["durum"])};
    // A value that is too long raises instead of being cut, because a shortened id would no longer
    // name the filing at the gateway. The larger of the two lengths is told: an id of 120 and a
    // state of 9 give 120.
    if (filing.id.size() > kLongestId || filing.durum.size() > kLongestDurum)
        RaiseWarning(msg::GibKimligiUzun.Format(std::max(filing.id.size(), filing.durum.size())));
    return filing;
}

// Picks one text: the answer's `message`, else the first of its error messages, else `error`, else
// the exception's own message. Where two error messages came and `message` is blank, the first is
// returned; RefusalLines gives both.
QString RefusalMessage(const Exception& error)
{
    const std::optional<QString> body = VRestClient::IsRestException(error);
    const QJsonValue answer = body ? ParseJSON(*body) : QJsonValue();
    if (!answer.isObject())
        return error.Message;
    if (!answer["message"].toString().trimmed().isEmpty())
        return answer["message"].toString();
    const QJsonArray errors = answer["messages"]["errorMessages"].toArray();
    if (!errors.isEmpty() && errors.first().isObject())
        return errors.first()["message"].toString();
    if (!answer["error"].toString().trimmed().isEmpty())
        return answer["error"].toString();
    return error.Message;
}

// Lists a refusal as lines of the form kind, `#`, text: errors first, then warnings, then
// information. The single texts `message` and `error` are used only while no line was found, so a
// refusal with detailed messages does not repeat its summary.
QStringList RefusalLines(const Exception& error)
{
    const QString hata = msg::Hata.Text();
    const std::optional<QString> body = VRestClient::IsRestException(error);
    const QJsonValue answer = body ? ParseJSON(*body) : QJsonValue();
    QStringList lines;
    if (answer.isObject()) {
        if (answer["messages"].isObject()) {
            AddJsonMessages(answer["messages"]["errorMessages"], hata, lines);
            AddJsonMessages(answer["messages"]["warningMessages"], msg::Uyari.Text(), lines);
            AddJsonMessages(answer["messages"]["infoMessages"], msg::Bilgi.Text(), lines);
        }
        if (lines.isEmpty() && !answer["message"].toString().trimmed().isEmpty())
            lines += hata + "#" + answer["message"].toString();
        if (lines.isEmpty() && !answer["error"].toString().trimmed().isEmpty())
            lines += hata + "#" + answer["error"].toString();
    }
    // Covers an error that is no HTTP refusal and a body without usable text, so the list has at
    // least one line.
    if (lines.isEmpty())
        lines += hata + "#" + error.Message;
    return lines;
}

} // namespace ebeyan

EBeyanServices EBeyanServices::FromSettings()
{
    // The parameter switches the two addresses together; client id, client secret and account
    // domain are the same for the test and the live services.
    const bool test = GetPrgParamBool("BEYANNAME", "USESTGSERVER");
    const Settings settings = Settings::User();
    EBeyanServices services{
        .gateway = Setting(settings, test ? "TestAdres" : "Adres"),
        .identity = Setting(settings, test ? "KimlikTestAdres" : "KimlikAdres"),
        .clientId = Setting(settings, "IstemciNo"),
        .clientSecret = Setting(Settings::Secrets(), "IstemciSifresi"),
        .accountDomain = Setting(settings, "HesapAlani"),
    };
    while (services.gateway.endsWith('/'))
        services.gateway.chop(1);
    // An empty address stays empty: with a slash added, RequireTls would complain about its scheme
    // instead of telling that it is missing.
    if (!services.identity.isEmpty() && !services.identity.endsWith('/'))
        services.identity += '/';
    return services;
}

std::optional<QJsonObject> TEBeyanEngine::SendEBeyan(const QString& pMukellefVkn, const QString& pBody,
                                                     TBeyannameBaseData& pBeyannameBaseData, QStringList* pErrorList)
{
    // Cleared before the request, so that after a failure the caller's data does not show the id
    // of an earlier filing. The stored row changes only once an answer with a filing has been
    // read.
    pBeyannameBaseData.BeyannameId.clear();
    std::optional<QJsonObject> answer;
    try {
        answer = AsObject(Ask(*this, pMukellefVkn, [&](GatewayCall& call, const QStringList& headers) {
            const QString tail = pBeyannameBaseData.BeyannameTipi == TBeyannameTipi::btKDV2 ? "/toplu/4017" : "/toplu";
            return call.Client().POST2JSON(call.Address(pBeyannameBaseData.BeyannameTipi, tail), pBody, headers);
        }));
        if (const std::optional<EBeyanFiling> filing = answer ? ebeyan::ReadFiling(*answer) : std::nullopt) {
            // The row is written before the caller's data; if the update raises, the data does not
            // claim a filing that the row lacks.
            UpdateBeyannameGibDurum(pBeyannameBaseData.BeyannameNo, GibRecord::Filed, filing->id, filing->durum);
            pBeyannameBaseData.BeyannameId = filing->id;
            pBeyannameBaseData.BeyannameGibDurum = filing->durum;
        }
    } catch (const EAbort&) {
        // This handler stands first so that an abort goes on as it is, instead of becoming an
        // error with a text.
        throw;
    } catch (const Exception& error) {
        // Every message of a refusal is a line, and all of them are the error.
        const QStringList lines = ebeyan::RefusalLines(error);
        // Written only on failure; after a success the caller's list still holds what it held
        // before. Null is allowed for a caller that needs just the exception.
        if (pErrorList)
            *pErrorList = lines;
        Exception refusal(lines.join('\n'));
        // An HTTP refusal's own message moves into the details, as the joined lines take its
        // place; any other error keeps the details it had.
        refusal.Details = VRestClient::IsRestException(error) ? error.Message : error.Details;
        throw refusal;
    }
    return answer;
}

std::optional<QJsonObject> TEBeyanEngine::CalculateEBeyan(const QString& pMukellefVkn, const QString& pBody,
                                                          TBeyannameBaseData& pBeyannameBaseData)
{
    // Only the family is taken from the declaration's data, to choose the address; neither the
    // data nor the stored row changes.
    return Run(*this, pMukellefVkn, [&](GatewayCall& call, const QStringList& headers) {
        return call.Client().POST2JSON(call.Address(pBeyannameBaseData.BeyannameTipi, "/toplu/hesapla"), pBody,
                                       headers);
    });
}

std::optional<QJsonObject> TEBeyanEngine::ApproveEBeyan(const QString& pMukellefVkn, const QString& pBody,
                                                        TBeyannameBaseData& pBeyannameBaseData)
{
    const std::optional<QJsonObject> answer =
        Run(*this, pMukellefVkn, [&](GatewayCall& call, const QStringList& headers) {
            return call.Client().PATCH2JSON(call.Address(pBeyannameBaseData.BeyannameTipi, "/toplu/onayla"), pBody,
                                            headers);
        });
    // The state is set only when an object came back. The empty id in the update is harmless,
    // since the Approved statement does not write that column.
    if (answer) {
        pBeyannameBaseData.BeyannameGibDurum = kOnaylandi;
        UpdateBeyannameGibDurum(pBeyannameBaseData.BeyannameNo, GibRecord::Approved, {}, kOnaylandi);
    }
    return answer;
}

std::optional<QJsonObject> TEBeyanEngine::DeleteEBeyan(const QString& pMukellefVkn,
                                                       TBeyannameBaseData& pBeyannameBaseData)
{
    const std::optional<QJsonObject> answer =
        Run(*this, pMukellefVkn, [&](GatewayCall& call, const QStringList& headers) {
            // The address needs the id, so it can be cleared only after the request, and only when
            // an object came back; otherwise a second attempt would have nothing to name.
            const QString tail = "?beyannameIdList=" + Encoded(pBeyannameBaseData.BeyannameId);
            return call.Client().DELETE2JSON(call.Address(pBeyannameBaseData.BeyannameTipi, tail), {}, headers);
        });
    if (answer) {
        pBeyannameBaseData.BeyannameId.clear();
        pBeyannameBaseData.BeyannameGibDurum.clear();
        UpdateBeyannameGibDurum(pBeyannameBaseData.BeyannameNo, GibRecord::Withdrawn, {}, {});
    }
    return answer;
}

std::optional<QJsonObject> TEBeyanEngine::GetStatusEBeyan(const QString& pMukellefVkn, const QString& pDonemTipi,
                                                          const QString& pYil, const QString& pAy,
                                                          TBeyannameBaseData& pBeyannameBaseData)
{
    // The period selects the declarations, not BeyannameId, so the query works without a stored
    // id. What comes back is not written to the row.
    return Run(*this, pMukellefVkn, [&](GatewayCall& call, const QStringList& headers) {
        const QString tail =
            "/getirDonemeGore?DonemTipi=" + Encoded(pDonemTipi) + "&Yil=" + Encoded(pYil) + "&Ay=" + Encoded(pAy);
        return call.Client().GET2JSON(call.Address(pBeyannameBaseData.BeyannameTipi, tail), headers);
    });
}

QStringList TEBeyanEngine::PdfFileNames(TPdfEBeyanTipi pPdfEBeyanTipi, const QString& pBasePath)
{
    // The plain document is always first. For the base path `a`, petBeyanname gives just `a.pdf`;
    // the other kinds add `a_Ceza352.pdf`, `a_Ceza355.pdf` and `a_Ceza344.pdf`.
    QStringList files{pBasePath + ".pdf"};
    if (pPdfEBeyanTipi != TPdfEBeyanTipi::petBeyanname)
        for (const QString penalty : kPenaltyKinds)
            files << pBasePath + "_Ceza" + penalty + ".pdf";
    return files;
}

int TEBeyanEngine::DownloadPdfToPath(const QString& pMukellefVkn, const TBeyannameBaseData& pBeyannameBaseData,
                                     TPdfEBeyanTipi pPdfEBeyanTipi, const QString& pBasePath)
{
    GatewayCall call(*this);
    // One token and one set of headers serve every document of the call; their failure is the caller's.
    const QStringList headers = call.SetRequestHeaders(pMukellefVkn);

    const QString document = pPdfEBeyanTipi == TPdfEBeyanTipi::petTahakkuk    ? "/pdf/tahakkuk"
                             : pPdfEBeyanTipi == TPdfEBeyanTipi::petIhbarname ? "/pdf/ihbarname"
                                                                              : "/pdf";
    // petIhbarname carries `cezaTuru` even for the plain document, with an empty value; the other
    // kinds carry it only with a penalty. petTahakkuk with `352` ends in `&cezaTuru=352`.
    const auto BuildPdfUrl = [&](const QString& penalty) {
        QString tail = document + "?beyannameId=" + Encoded(pBeyannameBaseData.BeyannameId);
        if (pPdfEBeyanTipi == TPdfEBeyanTipi::petIhbarname || !penalty.isEmpty())
            tail += "&cezaTuru=" + Encoded(penalty);
        return call.Address(pBeyannameBaseData.BeyannameTipi, tail);
    };

    int written = 0;
    QString lastError;
    // A document that fails or does not exist leaves the others to be tried.
    const auto DownloadPdfFile = [&](const QString& address, const QString& fileName) {
        try {
            // The document is gathered in memory first, so that an empty answer or one that is no
            // PDF does not touch the target file.
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            call.Client().GET2PDFStream(address, headers, buffer);
            // An empty answer is passed over without a word: it neither counts as written nor
            // changes lastError.
            if (buffer.data().isEmpty())
                return;
            if (!IsPdf(buffer.data())) {
                lastError = msg::PdfDegil.Text();
                return;
            }
            WriteFileBytes(fileName, buffer.data());
            // Counted after the write, so a file that could not be written is not included.
            ++written;
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& error) {
            // Each failure replaces the one before, so the message raised at the end is that of
            // the last.
            lastError = ebeyan::RefusalMessage(error);
        }
    };

    const QStringList files = PdfFileNames(pPdfEBeyanTipi, pBasePath);
    DownloadPdfFile(BuildPdfUrl({}), files.first());
    // Index 0 is the plain document, hence the shift by one: files[1] belongs to `352`. For
    // petBeyanname the list has one entry and the loop does not run.
    for (qsizetype at = 1; at < files.size(); ++at)
        DownloadPdfFile(BuildPdfUrl(kPenaltyKinds[at - 1]), files[at]);
    // One written file makes the call a success. Failures of the others show only in the count,
    // which a caller can compare with the size of PdfFileNames.
    if (written == 0)
        throw Exception(lastError);
    return written;
}

} // namespace tavelmor
