#pragma once

// The client of the tax authority's e-declaration gateway: it files a declaration, computes and approves its accrual,
// deletes it again and fetches its documents as PDF, each request with an access token of the gateway's identity
// service (OAuth 2.0, password grant) and the taxpayer's own token at the authority.

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace tavelmor {

class Exception;
struct TBeyannameBaseData;

/// The documents of a PDF download.
enum class TPdfEBeyanTipi { petBeyanname, petTahakkuk, petIhbarname };

/// Where the gateway and its identity service are, and who this client is to the latter: settings of the installation,
/// never of the code (docs/operations.md). The client secret lies in secrets.ini.
struct EBeyanServices {
    /// The gateway's address, without a trailing "/".
    QString gateway;
    /// The identity service's address, ending with "/".
    QString identity;
    QString clientId;
    QString clientSecret;
    /// "@" and a domain, appended to the company's account name.
    QString accountDomain;

    /// The test gateway and the staging identity service when BEYANNAME/USESTGSERVER is on, else production.
    static EBeyanServices FromSettings();
};

/// The gateway's identifier and status of a declaration that it took.
struct EBeyanFiling {
    QString id;
    QString durum;
};

/// The readers of the gateway's answers, which the engine stores and tells from.
namespace ebeyan {
/// What an answer to a filing gives: nothing without `data`. Raises an error in the program's words when the
/// identifier or the status is longer than the declaration's record keeps, since the gateway may have taken the filing.
std::optional<EBeyanFiling> ReadFiling(const QJsonObject& answer);
/// The gateway's words for a refusal that it explained in JSON; else the error's own.
QString RefusalMessage(const Exception& error);
/// Lines of a kind, "#" and a text: every message of a JSON refusal, else the refusal's or the error's own words.
QStringList RefusalLines(const Exception& error);
} // namespace ebeyan

/// Each operation takes a fresh access token and reads the company's credentials from BFORMMAS, where they are stored
/// enciphered; nothing survives a call. An answer is the gateway's JSON object, or nothing when it sent none. A failure
/// raises an error in the gateway's own words where it gave some. The calls may run on a worker: they touch no window.
class TEBeyanEngine {
public:
    /// Filing. Empties the declaration's `BeyannameId` first; an answer with `data` stores its `id` and `durum` on
    /// the declaration and in its record. The gateway's messages become lines "kind#text" in `pErrorList`, and a
    /// rejected filing raises them as one text.
    std::optional<QJsonObject> SendEBeyan(const QString& pMukellefVkn, const QString& pBody,
                                          TBeyannameBaseData& pBeyannameBaseData, QStringList* pErrorList = nullptr);
    /// The accrual of a filed declaration; stores nothing.
    std::optional<QJsonObject> CalculateEBeyan(const QString& pMukellefVkn, const QString& pBody,
                                               TBeyannameBaseData& pBeyannameBaseData);
    /// Approves the accrual, and records the gateway's status as approved.
    std::optional<QJsonObject> ApproveEBeyan(const QString& pMukellefVkn, const QString& pBody,
                                             TBeyannameBaseData& pBeyannameBaseData);
    /// Withdraws the filing; the declaration and its record forget the gateway's identifier and status.
    std::optional<QJsonObject> DeleteEBeyan(const QString& pMukellefVkn, TBeyannameBaseData& pBeyannameBaseData);
    /// The gateway's status of a period's declaration (`data.durum` of the answer); stores nothing.
    std::optional<QJsonObject> GetStatusEBeyan(const QString& pMukellefVkn, const QString& pDonemTipi,
                                               const QString& pYil, const QString& pAy,
                                               TBeyannameBaseData& pBeyannameBaseData);
    /// Writes the documents of a kind as `pBasePath` + ".pdf", and for the accrual and the notice also one file per
    /// penalty kind, `pBasePath` + "_Ceza352.pdf" and so on. Returns how many were written; fails when none was, with
    /// the last failure's words.
    int DownloadPdfToPath(const QString& pMukellefVkn, const TBeyannameBaseData& pBeyannameBaseData,
                          TPdfEBeyanTipi pPdfEBeyanTipi, const QString& pBasePath);
    /// The files that a download of the kind may write, the document's own first.
    static QStringList PdfFileNames(TPdfEBeyanTipi pPdfEBeyanTipi, const QString& pBasePath);

    /// How long a service may stay silent: the HTTP client's own time.
    std::optional<std::chrono::milliseconds> TimeOut;
    /// The longest answer read; a PDF of a declaration is a few hundred kilobytes.
    qint64 MaxAnswerBytes = 32 * 1024 * 1024;
};

} // namespace tavelmor
