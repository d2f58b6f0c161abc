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

// Each gives the chosen path, or an empty text when the user cancelled.

/// A file whose extension the filter does not list is refused with a notice.
QString AskOpenFile(FileRequest request = {});
QString AskSaveFile(FileRequest request = {});
QString AskFolder(FileRequest request = {});

/// Whether the filter lists the file's extension. An empty filter, "*" and "*.*" accept every file.
bool FilterAccepts(const QString& filter, const QString& fileName);

/// The service through which the dialogs deal with the program that hosts the module.
struct FileDialogHost {
    virtual ~FileDialogHost() = default;
    virtual void ModalState(bool entering) = 0;
    /// Whether a filter may never admit programs and scripts, as on a desktop that is served over the web.
    virtual bool RefusesPrograms() = 0;
};

/// Replaces the dialogs, for scenarios; an empty presenter brings them back.
using FilePresenter = std::function<QString(const FileRequest&)>;
void SetFilePresenter(FilePresenter presenter);

} // namespace tavelmor
