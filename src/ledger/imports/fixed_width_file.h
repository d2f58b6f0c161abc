#pragma once

// The text files of fixed-width lines that the chart and the vouchers are imported from.

#include <QString>
#include <QStringList>

namespace tavelmor {

/// The lines of the file: UTF-8 or Windows-1254, with either line ending; blank lines at its end are no lines.
/// Raises a warning that names the file for one that cannot be read or is no text.
QStringList ReadFixedWidthFile(const QString& path);

/// A line whose fields are cut at their columns, counted in characters from 1.
class FixedWidthLine {
public:
    explicit FixedWidthLine(const QString& line);
    /// The field of `width` characters at `column`, trimmed; empty past the line's end.
    QString Cut(int column, int width) const;

private:
    const QString& line_;
    /// Of a line with letters beyond the basic plane, which take two units of a text but one column.
    QList<uint> characters_;
};

QString CutField(const QString& line, int column, int width);

/// The error line of a field, in the form that the files have always had: "TEXT.SATIR:5 SUTUN: 61 UZUNLUK: 1".
QString FieldError(const QString& what, int line, int column, int width);

/// Writes an import's error file, and returns its path: beside the imported file when the user may write there, else
/// into the user's own data folder. The folder may be shared: a link is never followed, nor a file replaced that is not
/// the user's own alone; the name then takes a number ("TAVFISAKTAR-2.ERR"), under which a new file is made.
QString WriteErrorFile(const QString& importedFile, const QString& name, const QString& text);

} // namespace tavelmor
