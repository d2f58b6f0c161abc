#pragma once

// The drafts that a user may see for a report, and their saving and deletion with rights and transactions.

#include "core/db/params.h"
#include "reporting/drafts/report_draft.h"

#include <QSet>

#include <memory>
#include <vector>

namespace tavelmor {

enum class TRaporTaslakBilgiKayitResultType { krtOk, krtNotOK };
enum class TTaslakBilgiKayitResultMessageReasonType { rmrtNone, rmrtError, rmrtUnsuccessfulDBOpr, rmrtEksikYetki };
enum class TRaporTaslakSecimResultTipi { srtNone, srtFromFile, srtFromDatabase, srtTaslakBulunamadi };

struct TRaporTaslakBilgiKayitResult {
    TRaporTaslakBilgiKayitResultType KayitResultType = TRaporTaslakBilgiKayitResultType::krtOk;
    QString MessageString;
    TTaslakBilgiKayitResultMessageReasonType MessageReasonType = TTaslakBilgiKayitResultMessageReasonType::rmrtNone;

    bool Ok() const { return KayitResultType == TRaporTaslakBilgiKayitResultType::krtOk; }
};

struct TRaporTaslakSecimResult {
    TRaporTaslakSecimResultTipi SecimResultTipi = TRaporTaslakSecimResultTipi::srtNone;
    std::unique_ptr<TRaporTaslakBilgi> RaporTaslakBilgi;
    QString FileName;
    bool TekRaporTaslagiBulundu = false;
};

class TRaporTaslakEngine {
public:
    /// Saves and deletions run in a transaction of their own.
    bool KovTransaction = true;
    /// What the last fill found; the engine owns them.
    std::vector<std::unique_ptr<TRaporTaslakBilgi>> UserRaporTaslakBilgiList;

    /// The drafts of a module's report (its RAPNO) that the user may see.
    void FillUserRaporTaslakBilgiListForModulRaporlari(const QString& rapNo);
    void FillUserRaporTaslakBilgiListForRaporModulu();
    void FillUserRaporTaslakBilgiListForJustModulNoProgNo(int modulNo, int programNo, bool justModul);

    /// By RAPFORDATA serial, whoever may see it; null when there is none.
    static std::unique_ptr<TRaporTaslakBilgi> FindRaporTaslakBilgi(int rapForDataSirano);
    bool KullaniciListesindeVarMi(int rapForDataSirano) const;
    TRaporTaslakBilgi* Listed(int rapForDataSirano) const;

    /// The draft joins the list when it is saved; the list then keeps one default of the report.
    TRaporTaslakBilgiKayitResult RaporTaslakBilgiKaydet(std::unique_ptr<TRaporTaslakBilgi> draft);
    /// Saves a draft that is listed already.
    TRaporTaslakBilgiKayitResult RaporTaslakBilgiKaydet(TRaporTaslakBilgi& draft);
    /// Refused for another user's draft unless the user is an administrator. A deleted draft leaves the list, and
    /// is given back in `deleted` when asked for.
    TRaporTaslakBilgiKayitResult RaporTaslakBilgiSil(TRaporTaslakBilgi& draft,
                                                     std::unique_ptr<TRaporTaslakBilgi>* deleted = nullptr);
    /// Deletes every listed draft that may be deleted; fails when one could not be.
    TRaporTaslakBilgiKayitResult TumRaporTaslakBilgileriniSil();

    static TRaporTaslakSecimResult RaporTaslakSecimResultOlustur(int rapForDataSirano);

private:
    void FillUserRaporTaslakBilgiList(const QString& condition, const QString& visibility, const Params& params);
};

/// The reports that cannot be run as scheduled tasks.
class TReportExectionList {
public:
    static const TReportExectionList& Instance();
    bool IsInExectionList(int modulNo, int programNo) const;

private:
    TReportExectionList();
    QSet<qint64> pairs_;
};

} // namespace tavelmor
