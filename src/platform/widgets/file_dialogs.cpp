#include "platform/widgets/file_dialogs.h"

#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/turkish_text.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QScopeGuard>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message DosyaTuruGecersiz{-6364};
}

FilePresenter& Presenter()
{
    static FilePresenter presenter;
    return presenter;
}

QString Folded(const QString& text)
{
    return AsciiUpper(TurkishToAscii(text));
}

QStringList Patterns(const QString& list)
{
    QStringList patterns;
    for (const QString& pattern : list.split(';')) {
        if (!pattern.trimmed().isEmpty())
            patterns << pattern.trimmed();
    }
    return patterns;
}

QStringList NameFilters(const QString& filter)
{
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (qsizetype index = 1; index < parts.size(); index += 2) {
        const QString patterns = Patterns(parts[index]).join(' ').replace("*.*", "*");
        filters << QString("%1 (%2)").arg(parts[index - 1].section('(', 0, 0).trimmed(), patterns);
    }
    return filters;
}

QString FirstExtension(const QString& filter)
{
    static const QRegularExpression pattern(R"(\*\.(\w+))");
    return pattern.match(filter).captured(1);
}

FileAnswer ShowDialog(const FileRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.Title);
    switch (request.Purpose) {
    case FileRequest::Kind::Open: dialog.setFileMode(QFileDialog::ExistingFile); break;
    case FileRequest::Kind::Save: dialog.setAcceptMode(QFileDialog::AcceptSave); break;
    case FileRequest::Kind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    const QStringList filters = NameFilters(request.Filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (request.Purpose == FileRequest::Kind::Save) {
        dialog.setDefaultSuffix(request.DefaultExt.isEmpty() ? FirstExtension(request.Filter) : request.DefaultExt);
        QObject::connect(&dialog, &QFileDialog::filterSelected, [&dialog](const QString& chosen) {
            if (const QString extension = FirstExtension(chosen); !extension.isEmpty())
                dialog.setDefaultSuffix(extension);
        });
    }
    if (QFileInfo(request.FileName).isDir())
        dialog.setDirectory(request.FileName);
    else if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return {dialog.selectedFiles().value(0), int(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

FileAnswer Present(FileRequest request, FileRequest::Kind purpose)
{
    request.Purpose = purpose;
    auto* host = FindService<FileDialogHost>();
    if (host)
        host->ModalState(true);
    const auto done = qScopeGuard([host] {
        if (host)
            host->ModalState(false);
    });
    if (!Presenter())
        return ShowDialog(request);
    FileAnswer answer = Presenter()(request);
    if (answer.FilterIndex == 0 && !answer.Path.isEmpty())
        answer.FilterIndex = FilterListing(request.Filter, answer.Path);
    return answer;
}

QString ExtensionOf(const QString& fileName)
{
    const QFileInfo file(fileName);
    return file.fileName().contains('.') ? "." + file.suffix() : QString();
}

} // namespace

QString AskOpenFile(FileRequest request)
{
    const QString chosen = Present(request, FileRequest::Kind::Open).Path;
    if (chosen.isEmpty() || FilterAccepts(request.Filter, chosen))
        return chosen;
    Tell(msg::DosyaTuruGecersiz.Format(Folded(ExtensionOf(chosen))));
    return {};
}

QString AskSaveFile(FileRequest request)
{
    return Present(std::move(request), FileRequest::Kind::Save).Path;
}

QString AskFolder(FileRequest request)
{
    return Present(std::move(request), FileRequest::Kind::Folder).Path;
}

FileAnswer AskSaveFileAndFilter(FileRequest request)
{
    return Present(std::move(request), FileRequest::Kind::Save);
}

bool FilterAccepts(const QString& filter, const QString& fileName)
{
    const QStringList parts = filter.split('|');
    QStringList patterns;
    for (qsizetype index = 1; index < parts.size(); index += 2)
        patterns += Patterns(parts[index]);
    if (patterns.isEmpty())
        return true;
    const QString extension = Folded(ExtensionOf(fileName));
    static const QStringList programs = {".EXE", ".BAT", ".CMD", ".SH", ".JS", ".PS1"};
    if (auto* host = FindService<FileDialogHost>(); host && programs.contains(extension) && host->RefusesPrograms())
        return false;
    return std::ranges::any_of(patterns, [&extension](const QString& pattern) {
        return pattern == "*" || pattern == "*.*" || Folded(ExtensionOf(pattern)) == extension;
    });
}

int FilterListing(const QString& filter, const QString& fileName)
{
    const QStringList parts = filter.split('|');
    const QString extension = Folded(ExtensionOf(fileName));
    for (qsizetype index = 1; index < parts.size(); index += 2) {
        if (!extension.isEmpty() && std::ranges::any_of(Patterns(parts[index]), [&extension](const QString& pattern) {
                return Folded(ExtensionOf(pattern)) == extension;
            }))
            return int(index / 2) + 1;
    }
    return parts.size() > 1 ? 1 : 0;
}

void SetFilePresenter(FilePresenter presenter)
{
    Presenter() = std::move(presenter);
}

} // namespace tavelmor
