#pragma once

// A character outside the basic plane takes two units of a QString. Whatever counts or cuts a text by characters
// goes by these, so that it never leaves half of one, which a file or a database can hold only as a replacement.

#include <QString>

namespace tavelmor {

/// The first so many characters.
QString FirstCharacters(const QString& text, qsizetype count);
/// The text from its character `from` on (the first is 0).
QString CharactersFrom(const QString& text, qsizetype from);
/// At most `units` units of the text, without half of a character: for the limits that a file's format counts in
/// units.
QString FirstUnits(const QString& text, qsizetype units);
/// How many characters the text holds.
qsizetype CharacterCount(QStringView text);

/// A text that something was put into, with what was put in cut to whole characters so that the text holds at most
/// `limit` of them, and where the caret stands after what was kept. `before` is the text as it was; what both share
/// at their start and at their end stays.
struct CutText {
    QString text;
    qsizetype caret = 0;
};
CutText CutToCharacters(const QString& before, const QString& after, qsizetype limit);

} // namespace tavelmor
