#include "declarations/framework/lookup_catalogue.h"

#include "platform/turkish_text.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <mutex>

namespace tavelmor {
namespace {

constexpr char kIntegerColumn[] = ":Integer";

enum CatalogueField { Key, Name, Title, DisplayColumn, Width, Height, Columns, RowsFile, RowCount, FieldCount };

[[noreturn]] void Malformed(const QString& path, int line, const QString& what)
{
    throw Exception(QString("The code list file %1, line %2: %3.").arg(path).arg(line).arg(what));
}

/// The lines of a file that hold data: neither empty nor a comment, with their numbers from 1.
QList<std::pair<int, QString>> DataLines(const QString& path)
{
    QList<std::pair<int, QString>> lines;
    const QStringList all = ReadTextFile(path).split('\n');
    for (int index = 0; index < all.size(); ++index) {
        if (!all[index].isEmpty() && !all[index].startsWith('#'))
            lines.append({index + 1, all[index]});
    }
    return lines;
}

int Number(const QString& path, int line, const QString& text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok)
        Malformed(path, line, QString("\"%1\" is no number").arg(text));
    return number;
}

struct Entry {
    int line = 0;
    QStringList fields;
};

/// A row of a list as read, with where it was read for the messages about it.
struct Line {
    QString file;
    int line = 0;
    QStringList values;
};

/// Marks a file of rows that patches the rows before it.
constexpr QChar kPatchMark = '~';
/// Before the files of a list, keeps its rows in the files' order wherever they are offered.
constexpr QChar kFileOrderMark = '=';

/// The rows with a patch's lines applied, in their order: "-CODE" drops the code's row, ">CODE" makes the new rows
/// that follow stand after the code's row, one after another, and a row whose code stands already takes its place.
/// New rows before any ">" go at the end. A code that the rows lack is a fault of the file.
void ApplyPatch(const QString& file, const QList<std::pair<int, QString>>& lines, QList<Line>& rows)
{
    const auto indexOf = [&](int line, const QString& code) {
        for (qsizetype index = 0; index < rows.size(); ++index) {
            if (rows[index].values.value(0) == code)
                return index;
        }
        Malformed(file, line, QString("the code \"%1\" is not among the rows it patches").arg(code));
    };
    qsizetype insertAt = -1;
    for (const auto& [line, text] : lines) {
        if (text.startsWith('-')) {
            const qsizetype index = indexOf(line, text.mid(1));
            rows.removeAt(index);
            if (insertAt > index)
                --insertAt;
            continue;
        }
        if (text.startsWith('>')) {
            insertAt = indexOf(line, text.mid(1)) + 1;
            continue;
        }
        Line row{file, line, text.split('\t')};
        const auto present =
            std::ranges::find_if(rows, [&](const Line& old) { return old.values.value(0) == row.values.value(0); });
        if (present != rows.end())
            *present = std::move(row);
        else if (insertAt < 0)
            rows.append(std::move(row));
        else
            rows.insert(insertAt++, std::move(row));
    }
}

} // namespace

struct LookupCatalogue::State {
    QString path;
    QStringList keys;
    QHash<QString, Entry> entries;
    std::mutex mutex;
    /// Built tables by their line without the key, so that two keys of one definition share a table.
    QHash<QString, TBynRehberP> built;

    TBynRehberP Build(const Entry& entry) const
    {
        const QStringList& field = entry.fields;
        auto table = std::make_shared<TBynRehber>(
            field[Name], field[Title], Number(path, entry.line, field[DisplayColumn]),
            Number(path, entry.line, field[Width]), Number(path, entry.line, field[Height]));
        for (QString column : field[Columns].split('|')) {
            // A column of codes that are numbers says so after its width.
            const bool integer = column.endsWith(kIntegerColumn);
            if (integer)
                column.chop(qsizetype(std::size(kIntegerColumn)) - 1);
            const qsizetype colon = column.lastIndexOf(':');
            if (colon < 0)
                Malformed(path, entry.line, QString("the column \"%1\" has no width").arg(column));
            table->Columns.AddColumn(column.left(colon), integer ? ftInteger : ftString, taLeftJustify,
                                     Number(path, entry.line, column.mid(colon + 1)));
        }
        // An edition is often an earlier one's rows and a few more: its files are joined by "+", and "file#N" takes
        // a file's first N rows. A file marked "~" is a patch of the rows before it (`ApplyPatch`).
        // A list that a window offers as it stands, such as a drop-down's entries, keeps its order, not its codes'.
        QString files = field[RowsFile];
        if (files.startsWith(kFileOrderMark)) {
            files.remove(0, 1);
            table->Columns.SortByColIndex = -1;
        }
        QList<Line> rows;
        for (const QString& part : files.split('+')) {
            const bool patch = part.startsWith(kPatchMark);
            const QString file = patch ? part.mid(1) : part;
            const qsizetype hash = file.indexOf('#');
            const QString rowsPath = QDir::cleanPath(QFileInfo(path).path() + '/' + file.left(hash));
            QList<std::pair<int, QString>> lines = DataLines(rowsPath);
            if (hash >= 0)
                lines = lines.mid(0, Number(path, entry.line, file.mid(hash + 1)));
            if (patch) {
                ApplyPatch(rowsPath, lines, rows);
                continue;
            }
            for (const auto& [line, text] : lines)
                rows.append({rowsPath, line, text.split('\t')});
        }
        for (const Line& row : rows) {
            if (row.values.size() != table->Columns.Count())
                Malformed(row.file, row.line,
                          QString("%1 values for %2 columns").arg(row.values.size()).arg(table->Columns.Count()));
            try {
                table->Rows.AddRow(row.values[0], row.values);
            } catch (const EDuplicateListKey&) {
                Malformed(row.file, row.line, QString("the code \"%1\" comes twice").arg(row.values[0]));
            }
        }
        if (const int expected = Number(path, entry.line, field[RowCount]); table->Rows.Count() != expected)
            Malformed(path, entry.line,
                      QString("%1 holds %2 rows, not %3").arg(field[RowsFile]).arg(table->Rows.Count()).arg(expected));
        return table;
    }
};

LookupCatalogue::LookupCatalogue(QString path) : state_(std::make_unique<State>())
{
    state_->path = std::move(path);
    for (const auto& [line, text] : DataLines(state_->path)) {
        const QStringList fields = text.split('\t');
        if (fields.size() != FieldCount)
            Malformed(state_->path, line, QString("%1 fields where %2 belong").arg(fields.size()).arg(int(FieldCount)));
        if (state_->entries.contains(fields[Key]))
            Malformed(state_->path, line, QString("the key \"%1\" comes twice").arg(fields[Key]));
        state_->keys.append(fields[Key]);
        state_->entries.insert(fields[Key], {line, fields});
    }
}

LookupCatalogue::~LookupCatalogue() = default;

TBynRehberP LookupCatalogue::Find(const QString& key) const
{
    const auto entry = state_->entries.constFind(key);
    if (entry == state_->entries.constEnd())
        return nullptr;
    const QString definition = entry->fields.mid(Name).join('\t');
    // Engines on other threads may ask at the same time; a list is read once all the same.
    const std::lock_guard lock(state_->mutex);
    TBynRehberP& table = state_->built[definition];
    if (!table)
        table = state_->Build(*entry);
    return table;
}

QStringList LookupCatalogue::Keys() const
{
    return state_->keys;
}

} // namespace tavelmor
