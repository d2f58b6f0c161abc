#pragma once

// Results that a user keeps of a report's runs, to open again without running it; and the log of printing.

#include <QDateTime>
#include <QString>

#include <exception>
#include <vector>

namespace tavelmor {

class TRaporBook;

struct TRaporSonuc {
    int INCKEYNO = 0;
    QDateTime RAPOR_TARIHI;
    QString RAPOR_ACIKLAMA;
    QString RAPOR_GUID;
    int RAPOR_TIPI = 1;
    int TASLAKID = 0;
};

/// The session user's results of the running program, and of one draft. In module 14 those of every program.
class TRaporSonucEng {
public:
    /// `book` may be null for an engine that only lists and removes.
    TRaporSonucEng(const TRaporBook* book, int taslakId);

    /// Oldest first.
    std::vector<TRaporSonuc> List;

    /// Keeps the book's result; beyond the limit the oldest goes. False when it failed, or the database's error,
    /// for the caller to tell; either way no file is left without its row. Where the result was kept but the oldest
    /// could not go, `OldestStayed` holds why.
    bool SaveRapor(const QString& description);
    std::exception_ptr OldestStayed;
    /// The row, the file and the entry. False when the file could not be moved from its place, or the database's error
    /// (a rule's refusal also where it kept the row without a word), for the caller to tell; either way a row that
    /// stays keeps its file.
    bool RemoveRapor(const TRaporSonuc& item);
    /// The same for the listed result of `guid`; true for one not listed.
    bool RemoveRapor(const QString& guid);

    /// Where a result's file is.
    QString FileOf(const QString& guid) const;

private:
    const TRaporBook* book_;
    int taslakId_;
    int limit_;
    QString folder_;
};

/// Whether the company keeps results (the commercial line only), how many, and where.
struct SavedResultSettings {
    bool enabled = false;
    int limit = 0;
    QString folder;
};
SavedResultSettings ReadSavedResultSettings();

/// One row of the print log, when the company keeps it.
void WriteBasimLog(const QString& key, const QString& printer, const QString& error, int designType, int designNo,
                   int pages, int copies);
/// "<STOK>VALUE</STOK>" for kind 3: a part of a document's key in the print log.
QString BasimLogEtiketi(int kind, const QString& value);

} // namespace tavelmor
