#pragma once

// The web actions of a declaration's window: which versions offer them, which of them a state allows, and one job of
// the gateway from its start on the window's thread, through its call on the window's worker, to what its outcome
// shows and how it moves the declaration's state.

#include "declarations/framework/declaration_types.h"
#include "platform/messages.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace tavelmor {

class TEBeyanEngine;
struct TBeyannameBaseData;

enum class TEBeyanWorkType {
    ewtSend,
    ewtCalculate,
    ewtApprove,
    ewtDelete,
    ewtPdfBeyanname,
    ewtPdfTahakkuk,
    ewtPdfIhbarname
};

/// Whether the gateway takes declarations of this family and version: the type table's versions, compared as numbers.
bool IsEBeyanSurum(TBeyannameTipi tipi, const QString& surum);

/// The web buttons that a declaration's state enables while no job runs.
struct EBeyanButtons {
    bool gonder = false;
    bool tahakkuk = false;
    bool onay = false;
    bool gibSil = false;
    bool pdf = false;
    /// The accrual's and the notice's documents of the PDF menu, which stay enabled once they were.
    bool pdfBelgeleri = false;

    static EBeyanButtons ForState(TBeyannameDurum durum);
};

/// The amounts of an accrual that the gateway computed, as the window tells them; empty when the answer has none.
QString TahakkukMetni(const QJsonObject& answer);

/// An error line of the gateway, "kind#text": the kind and the text; a line without "#" has no kind.
std::pair<QString, QString> SplitHataSatiri(const QString& line);

/// Whether the job fetches documents, which moves nothing.
bool IsPdfJob(TEBeyanWorkType type);

/// Why the authority may not be asked about the declaration as the window read it; empty where it may. Not where
/// another station has sent it since, which would file it there twice and leave the record the second filing's number
/// alone; nor, for what follows a filing, where another station has worked out its accrual, approved, withdrawn or
/// filed it anew since, which would set the record back to a state that the authority no longer holds, or withdraw the
/// filing of another number's record and clear that number; nor where the declaration no longer exists.
QString FilingRefusal(TEBeyanWorkType type, const TBeyannameBaseData& data);

/// One job of the gateway. Made on the window's thread with all that the job reads, so that the worker touches no
/// control; `Work` runs on the worker, `Complete` on the window's thread once it has ended.
class EBeyanJob {
public:
    EBeyanJob(TEBeyanWorkType type, TBeyannameBaseData& data, QString mukellefVkn, QString jsonBody = {},
              QString pdfBasePath = {});

    TEBeyanWorkType Type() const { return type_; }
    /// The text of the progress while the job runs.
    Message Progress() const;

    /// The gateway's call. Every failure becomes the job's outcome; only a stop of the run is raised. A job that
    /// moves the declaration's state checks the state as read, asks the gateway and stores the next state in one
    /// transaction that holds the declaration's lock: a job of another station on it meanwhile is refused at once.
    void Work(TEBeyanEngine& engine);
    /// Shows the outcome: a filing's refused lines through `showErrorList`, an error, or the success text. A job that
    /// worked moves the declaration's state, in its record and in `data`, and then `stateChanged` runs.
    void Complete(const std::function<void(const QStringList&)>& showErrorList,
                  const std::function<void()>& stateChanged);

    const QString& Error() const { return error_; }
    const QString& SuccessMessage() const { return successMsg_; }
    const QStringList& ErrorList() const { return errorList_; }

    /// The window's control values as the body of a send was made from them: once the authority takes the filing,
    /// they are the declaration's draft, stored with its state, since a filed declaration is saved no more.
    void KeepDraft(QByteArray draft) { draft_ = std::move(draft); }
    /// Whether the job stored that draft, and the draft.
    bool DraftKept() const { return draftKept_; }
    const QByteArray& KeptDraft() const { return *draft_; }

private:
    /// The gateway's call alone, with its outcome.
    void Ask(TEBeyanEngine& engine);
    /// The state that the job that worked moves the declaration to, if any.
    std::optional<TBeyannameDurum> NextState() const;

    TEBeyanWorkType type_;
    TBeyannameBaseData& data_;
    QString mukellefVkn_;
    QString jsonBody_;
    QString pdfBasePath_;
    QString error_;
    /// What a lost connection's notice folds away: the words of what the server refused or answered before it went.
    QString errorDetails_;
    QString successMsg_;
    QStringList errorList_;
    /// The state that the job stored.
    std::optional<TBeyannameDurum> moved_;
    std::optional<QByteArray> draft_;
    bool draftKept_ = false;
};

} // namespace tavelmor
