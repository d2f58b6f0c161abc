#pragma once

#include <QDate>
#include <QString>

namespace tavelmor {

/// The edit mask of a date.
inline constexpr const char* kDateMask = "!90/90/0000;1;_";

/// Whether an edit with this mask holds a date.
bool IsDateMask(const QString& editMask);
/// Qt's form of an edit mask such as "!99/99/0000;1;_". No position is required: whoever reads the text checks it.
QString ToQtInputMask(const QString& editMask);

/// What the user sees and types for a date edit's text, and back. The two differ only in the Farsi calendar, where a
/// text that is no date goes through unchanged.
QString ToLocalDateText(const QString& text);
QString FromLocalDateText(const QString& shown);

/// The day that the user means by what a date edit shows; invalid when there is none. Outside the Farsi calendar the
/// blanks are completed from today's date.
QDate ReadTypedDate(const QString& shown);

/// Fills the blanks of a half-typed date from `today`: "15.__.____" is the 15th of this month. A day or a month of
/// one digit is that digit: "1_.3_.____" is the first of March of this year. Two digits for the year, other than this
/// century's, are a year of the century at hand: "25__" is 2025.
QString CompleteDate(const QString& typed, QDate today);

/// For a year before 1900, asks whether its last two digits were meant; on yes mends the date and answers true.
bool FixTwoDigitYearDate(QDate& date);

} // namespace tavelmor
