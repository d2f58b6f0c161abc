#pragma once

#include <QString>

#include <functional>

namespace tavelmor {

/// What a file dialog is asked for.
struct FileRequest {
    enum class Kind { Open, Save, Folder };

    QString Title = {};
    /// Pairs of description and patterns: "Excel|*.xls;*.xlsx|Metin|*.txt".
    QString Filter = {};
    /// The file or folder to start from.
    QString FileName = {};
    /// Added, when saving, to a name without an extension; by default that of the chosen filter.
    QString DefaultExt = {};
    Kind Purpose = Kind::Open;
};

/// What a file dialog answered: the path, empty when the user cancelled, and the entry of the filter that was chosen,
/// counted from 1 (0 where the filter has none).
struct FileAnswer {
    FileAnswer(QString path = {}, int filterIndex = 0) : Path(std::move(path)), FilterIndex(filterIndex) {}

    QString Path;
    int FilterIndex;
};

// Each gives the chosen path, or an empty text when the user cancelled.

/// A file whose extension the filter does not list is refused with a notice.
QString AskOpenFile(FileRequest request = {});
QString AskSaveFile(FileRequest request = {});
QString AskFolder(FileRequest request = {});
/// Also tells which of the filter's entries the user chose, for a caller that writes the file by the chosen type.
FileAnswer AskSaveFileAndFilter(FileRequest request = {});

/// Whether the filter lists the file's extension. An empty filter, "*" and "*.*" accept every file.
bool FilterAccepts(const QString& filter, const QString& fileName);
/// The entry of the filter that lists the file's extension, counted from 1; else the first, or 0 for a filter without
/// entries.
int FilterListing(const QString& filter, const QString& fileName);

/// The service through which the dialogs deal with the program that hosts the module.
struct FileDialogHost {
    virtual ~FileDialogHost() = default;
    virtual void ModalState(bool entering) = 0;
    /// Whether a filter may never admit programs and scripts, as on a desktop that is served over the web.
    virtual bool RefusesPrograms() = 0;
};

/// Replaces the dialogs, for scenarios; an empty presenter brings them back. An answer that names no entry of the
/// filter chose the first entry that lists the path's extension, or else the first entry, as the dialog starts with it.
using FilePresenter = std::function<FileAnswer(const FileRequest&)>;
void SetFilePresenter(FilePresenter presenter);

} // namespace tavelmor
