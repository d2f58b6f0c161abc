#pragma once

// The rules of the declaration register that need no window: which families it offers, how a period ends, how a
// typed number becomes a key, what each row shows, the payroll companies of a declaration, and the checks before a
// record is stored.

#include "core/lib/lookup.h"
#include "declarations/framework/declaration_types.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tavelmor {

/// The families that the register offers, in ordinal order: all that are offered for a new declaration, the sample
/// family only when `sampleFamily` (its program parameter) is set.
QList<TBeyannameTipi> SupportedBeyannameTypes(bool sampleFamily);

/// Whether the user types the end of the period: a provisional-tax declaration of a special period. Otherwise it
/// follows from the start and the period kind.
bool EndPeriodTyped(std::optional<TBeyannameTipi> tipi, int donemTipi);

struct YearMonth {
    int year = 0;
    int month = 0;
    friend bool operator==(const YearMonth&, const YearMonth&) = default;
};

/// The last month of a period that starts in `start`: the same month, or two later for a quarterly period of any
/// family but provisional tax, past December into the next year; for an ordinary provisional-tax period, the last
/// month of the quarter that holds the start.
YearMonth ComputedEndPeriod(std::optional<TBeyannameTipi> tipi, int donemTipi, YearMonth start);

struct MonthRange {
    int first = 0;
    int last = 0;
    friend bool operator==(const MonthRange&, const MonthRange&) = default;
};

/// The months of an ordinary provisional-tax period, its quarter of the year: period 2 runs from April to June.
/// Nothing for another family, a special period, or a period outside 1 to 3.
std::optional<MonthRange> ProvisionalPeriodMonths(std::optional<TBeyannameTipi> tipi, int donemTipi, int donem);
/// The first month of a provisional-tax period: of an ordinary one, its quarter's; of a special one, the first month of
/// the company's fiscal year (`fiscalFirstMonth`), which the special accounting period starts with. Nothing for
/// another family, an ordinary period outside 1 to 3, or a special period of a fiscal year that starts in January or
/// is unset, whose start the user chooses.
std::optional<int> ProvisionalFirstMonth(std::optional<TBeyannameTipi> tipi, int donemTipi, int donem,
                                         int fiscalFirstMonth);
/// The ordinary provisional-tax period that holds a start month, when the family and kind have such periods and the
/// month lies in one.
std::optional<int> ProvisionalPeriodOf(std::optional<TBeyannameTipi> tipi, int donemTipi, int month);

/// The caption of a stored period kind for a family, by its first character; an empty value counts as the family's
/// default ("0", or "1" where quarterly is the only kind). Empty for a kind the family lacks.
QString DonemTipiText(std::optional<TBeyannameTipi> tipi, const QString& value);

/// What each row of the register shows beside its stored columns.
struct RegisterRowTexts {
    QString tipi, basAy, bitAy, donem, donemTipi, durum;
};
/// From the stored ordinals and texts of a row, as they read as text.
RegisterRowTexts RowTexts(const QString& tipi, const QString& basAy, const QString& bitAy, const QString& donem,
                          const QString& donemTipi, const QString& durum, const QString& farkliSurum);

/// The columns of a pick-list of declarations over the register's lookup view, with their texts.
std::vector<LookupColumn> DeclarationLookupColumns();

/// A typed declaration number as its key: its digits, padded with "0" to 15, a blank text giving fifteen zeros.
/// Empty when it holds anything but digits and blanks, or more than 15 digits.
std::optional<QString> BeyannameNoKey(const QString& typed);

/// A field that a refused record goes back to.
enum class RegisterField { BeyannameTipi, VergiDaireNo, BasYil, BitYil, BitAy, BeyannameNo };

/// What the register holds of a record when it is about to be stored.
struct RegisterEntry {
    std::optional<TBeyannameTipi> tipi;
    QString vergiDaireNo;
    /// The year edits as they read; an empty mask reads "____" or "".
    QString basYil;
    QString bitYil;
    bool bitYilEnabled = false;
    /// Positions in the month lists, -1 for none.
    int basAyIndex = -1;
    int bitAyIndex = -1;
    QString beyannameNo;
};

struct PostRefusal {
    RegisterField field = RegisterField::BeyannameNo;
    /// Empty where the register only goes back to the field.
    Caption message;
    /// Told as a warning rather than as a notice.
    bool warning = false;
};

/// The checks before a record is stored, in their order; the first that fails. `hasRight` tells whether the user
/// holds the rights of a family's program, `activeOffice` whether a code names an active tax office.
std::optional<PostRefusal> CheckBeforePost(const RegisterEntry& entry,
                                           const std::function<bool(TBeyannameTipi)>& hasRight,
                                           const std::function<bool(const QString&)>& activeOffice);

/// A year that an edit holds: four digits above 0; empty otherwise.
std::optional<int> TypedYear(const QString& text);

} // namespace tavelmor
