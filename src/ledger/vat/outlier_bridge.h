#pragma once

// The client of the suite's outlier-detection service, which finds the journal lines of a period that look unusual.

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tavelmor {

/// The envelope of every answer of the service.
struct TKovrelAIResult {
    bool fIsSuccess = false;
    int fErrorCode = 0;
    QString fErrorMessage;
    /// Kept only when the service did the work.
    QJsonValue fResultObject = QJsonValue::Undefined;

    void DeSerialize(const QString& json);
};

/// What one detection run looks at.
struct TPythonOutlierInput {
    TPythonOutlierInput();

    bool fSubelerDahil = false;
    bool fRefKodBazinda = false;
    bool fProjeKodBazinda = false;
    QDateTime fBastar;
    QDateTime fBittar;
    bool fMerkezIsletme = false;

    /// One line of JSON, with every letter beyond ASCII escaped.
    QString Serialize() const;
};

/// One journal line that the service found unusual.
struct TPythonOutlierResult {
    int fAY_KODU = 0;
    int fYIL_KODU = 0;
    QString fFISNO;
    int fSIRA = 0;
    QString fHES_KOD;
    QString fREF_KOD;
    QString fPROJE_KODU;
    double fTUTAR = 0;
};

class TPythonOutlierEngine {
public:
    /// Fills the envelope and the list from the service's answer. A failed exchange is shown, and leaves both as far
    /// as they were filled.
    void RunOutlierDetection(const TPythonOutlierInput& pOptions);

    TKovrelAIResult fAIResult;
    std::vector<TPythonOutlierResult> fResultList;
    /// The service answered, and its answer fills the envelope: where it did not, the user has been told why.
    bool fAnswered = false;
};

/// "host:port", from AISERVICE/SERVER and AISERVICE/PORT, else the single sign-on host and 9009.
QString GetAIServiceAddress();
/// The start of the service's addresses: https where AISERVICE/HTTPS is set, or SERVER names it.
QString GetAIServiceUrl();
/// The trusted key of the suite's services, and the login's context, as header lines.
QStringList GetAIRequestHeaders();
/// Whether the service answers that it works; any failure is false.
bool AIHealthCheck();

} // namespace tavelmor
