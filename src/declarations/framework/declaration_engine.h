#pragma once

// The record-level core of every declaration: its number, its draft, copies of it, its state, and the lookup tables
// its window asks for. A family derives its engine from `TBeyannameBaseEngine` and overrides only `RehberleriOlustur`.

#include "declarations/framework/declaration_data.h"
#include "declarations/framework/lookup_table.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

namespace tavelmor {

/// What a declaration's window asks of its engine. Failures raise, with the database's words where it gave them;
/// nothing here answers a failure with false.
class IBeyannameEngine {
public:
    virtual ~IBeyannameEngine() = default;

    /// Stores the window's contents as the declaration's one draft and marks it saved (state 1). Without contents
    /// the draft row is kept as it is.
    virtual void SaveFormData(const std::optional<QByteArray>& formData) = 0;
    /// The draft's contents; empty when the declaration has none.
    virtual std::optional<QByteArray> GetFormSavedData() = 0;
    /// Copies the declaration under the next number with the window's contents as its draft, and makes `data` the
    /// copy's: a new declaration, saved, that the authority does not know (no BEYANNAMEID, no GIB_DURUM). Raises when
    /// the declaration no longer exists.
    virtual void SaveAs(TBeyannameBaseData& data, const QByteArray& formData) = 0;
    /// Saves the window's contents and marks the declaration as saved for the version `farkliSurum` (state 3).
    virtual void SaveAsDifferentVersion(TBeyannameBaseData& data, const QByteArray& formData,
                                        const QString& farkliSurum) = 0;
    /// Replaces this declaration's field parameters and scripts by those of declaration `kaynakNo` of company
    /// `kaynakSirket` (empty: this one), in one transaction.
    virtual void CopyParams(const QString& kaynakSirket, const QString& kaynakNo) = 0;
    virtual void SetBeyannameNo(const QString& beyannameNo) = 0;
    virtual QString GetBeyannameNo() const = 0;

    /// The lookup table of that name, built on first request and kept while the engine lives; null when no builder
    /// knows the name. Names are exact: case counts.
    virtual const TBynRehber* GetRehber(const QString& name) = 0;
    /// Lets the user pick a row of the table; its key, or empty when the user cancelled or there is no such table.
    virtual QString GetValueFromRehber(const QString& name, const Caption& caption) = 0;
    /// The text shown for a code; the code itself when the table, its row or the cell is missing.
    virtual QString GetRehberDisplayValue(const QString& name, const QString& key) = 0;
    /// Another column of a code's row, by the column's caption; the code itself when something is missing.
    virtual QString GetRehberFieldValue(const QString& name, const QString& key, const QString& fieldName) = 0;
    /// Whether the table exists and holds the code exactly.
    virtual bool ValidateRehberValue(const QString& name, const QString& key) = 0;
    /// Builds the project-code table from "name=value" lines; other names do nothing.
    virtual void RehbereEkle(const QString& name, const QStringList& lines) = 0;
};

/// The base engine of every family. Its builder of lookup tables knows the code lists that all families share
/// (`SharedLookup`); a family's builder asks it first.
class TBeyannameBaseEngine : public IBeyannameEngine {
public:
    explicit TBeyannameBaseEngine(const QString& beyannameNo);
    ~TBeyannameBaseEngine() override;

    void SaveFormData(const std::optional<QByteArray>& formData) override;
    std::optional<QByteArray> GetFormSavedData() override;
    void SaveAs(TBeyannameBaseData& data, const QByteArray& formData) override;
    void SaveAsDifferentVersion(TBeyannameBaseData& data, const QByteArray& formData,
                                const QString& farkliSurum) override;
    void CopyParams(const QString& kaynakSirket, const QString& kaynakNo) override;
    void SetBeyannameNo(const QString& beyannameNo) override;
    QString GetBeyannameNo() const override;

    const TBynRehber* GetRehber(const QString& name) override;
    QString GetValueFromRehber(const QString& name, const Caption& caption) override;
    QString GetRehberDisplayValue(const QString& name, const QString& key) override;
    QString GetRehberFieldValue(const QString& name, const QString& key, const QString& fieldName) override;
    bool ValidateRehberValue(const QString& name, const QString& key) override;
    void RehbereEkle(const QString& name, const QStringList& lines) override;

    /// Writes the state of a declaration; with `farkliSurum` also the version it was saved into. `data`, when given,
    /// follows. Raises when there is no such declaration. Needs no engine: the window's web actions call it too.
    static void UpdateBeyannameDurum(const QString& beyannameNo, TBeyannameDurum durum, const QString& farkliSurum = {},
                                     TBeyannameBaseData* data = nullptr);
    /// Writes the one draft of a declaration, the control values of its window (or none); gives the draft's key. Needs
    /// no engine: what a send gave the authority is kept as the draft by the web job.
    static qint64 WriteDraftOf(const QString& beyannameNo, const std::optional<QByteArray>& formData);

protected:
    /// Builds the table of that name, and only that one, and files it with `AddRehber`; a name it does not know adds
    /// nothing. A family calls this one first, then builds its own.
    virtual void RehberleriOlustur(const QString& name);
    /// Files a table under the requested name, which may differ from its own. A second table of one name raises.
    void AddRehber(const QString& name, TBynRehberP table);
    /// Whether a table of that name is filed.
    bool HasRehber(const QString& name) const;

private:
    void WriteDraft(const std::optional<QByteArray>& formData);
    /// Holds the declaration's row until the transaction ends. Raises where it no longer exists or, for this engine's
    /// own, is no longer the one the window opened, as after another station deleted it and registered another under
    /// its number, or, where `asShown`, moved it to another period or version, for which the window's figures were not
    /// made; and, unless `mayBeFiled`, where another station has sent it to the authority since.
    void HoldOpened(const QString& beyannameNo, bool mayBeFiled, bool asShown = true);
    /// Takes note of who wrote the declaration's row first, and when, and of what its figures are made for.
    void RememberOpened();

    QString beyannameNo_;
    /// The draft row of the declaration, 0 until it is known.
    qint64 taslakInckeyno_ = 0;
    /// Who wrote the row of the declaration that the window opened, and when; unknown until its draft is read.
    std::optional<QString> opened_;
    /// What the figures of the declaration that the window opened are made for, as `BeyannameKapsami` gives it.
    std::optional<QString> openedKapsam_;
    std::map<QString, TBynRehberP> rehberler_;
};

/// Holds the declaration's field parameters until the transaction ends, so that two stations that store or copy them
/// take turns; raises, in words that say so, where the declaration no longer exists, as after another station deleted
/// it: its parameters are not stored without it.
void HoldParametersOf(const QString& beyannameNo);
/// Moves the grid cells' field parameters of a declaration that the register moves from one version of its family to
/// another to the places of their columns in that version's grids, and drops those of columns that it lacks.
void MoveCellParameters(const QString& beyannameNo, TBeyannameTipi tipi, const QString& fromSurum,
                        const QString& toSurum);
/// Takes the lock that a job at the authority holds on the declaration until the transaction ends, at once or not at
/// all: false where another station's job on it is under way.
bool TakeDeclarationJobLock(const QString& beyannameNo);
/// The number after the highest stored one, as 15 digits: "000000000000001" for the first. Numbers are 64-bit.
/// Without `increment` the highest stored number itself, or the first when there is none.
QString GetNewBeyannameNo(bool increment = true);
/// A text column of the declaration's row, such as its scripts; empty when the row or the text is missing.
QString GetBeyannameBlobText(const QString& beyannameNo, const QString& column);
/// The absolute value of an amount in SQL form, rounded to 2 places and in the screen's form; blank text stays as it
/// is.
QString MutlakTutarMetni(const QString& text);
/// Whether the text holds nothing but blanks.
bool IsBosMetin(const QString& text);
/// The digits "0" to "9" of the text, in order.
QString SadeceRakamlar(const QString& text);

/// The buyer identity of an imported row: exactly one of the two, with 11 or 10 digits; other characters are ignored.
/// Empty when it is sound, else what is wrong.
QString ValidateTcVknExcel(const QString& tc, const QString& vkn);

} // namespace tavelmor
