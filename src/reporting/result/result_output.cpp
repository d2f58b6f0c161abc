#include "reporting/result/result_output.h"

#include "core/db/internal_log.h"
#include "core/lib/desktop.h"
#include "core/lib/environment.h"
#include "core/lib/exception_engine.h"
#include "core/lib/special_parameters.h"
#include "core/lib/text_helpers.h"
#include "core/session/host.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/turkish_text.h"
#include "reporting/result/result_form.h"
#include "reporting/result/result_services.h"
#include "ui/workbook/print_job.h"
#include "ui/workbook/printout.h"
#include "ui/workbook/workbook_file.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message BasilacakBilgiYok{1132, 10};
constexpr Message BasimHatasi{1133, 10};
constexpr Message RaporSayfaTutuyor{14778};
constexpr Message DosyaZatenVar{14779};
constexpr Message DosyalarinImzalanmasi{14780};
constexpr Message YazdirmaSistemiYok{14914};
} // namespace msg

void LogPrint(const QString& printer, int pages)
{
    if (auto* log = FindService<SavedResultService>())
        log->LogPrint(printer, pages);
}

DraftPrint DraftOf(TRaporForm& result)
{
    return DraftYaz(result.Report.Book, result.Report.Layout.Perfore, result.Output.AltSatSifirla, TaslakOku(result));
}

/// Qt draws pages; bytes with printer codes go to the spooler as they are.
void SpoolRaw(const QByteArray& bytes, const QString& title)
{
    QStringList arguments{"-o", "raw", "-t", title};
    if (!SessionPrinter().printerName().isEmpty())
        arguments << "-d" << SessionPrinter().printerName();
    QProcess spooler;
    spooler.start("lp", arguments);
    spooler.write(bytes);
    spooler.closeWriteChannel();
    if (!spooler.waitForFinished())
        throw Exception(msg::YazdirmaSistemiYok);
    if (spooler.exitCode() != 0)
        throw Exception(QString::fromLocal8Bit(spooler.readAllStandardError()));
}

/// A dot-matrix job is named by the main window's caption, " - " and the report's.
QString DraftTitle(const TRaporForm& result)
{
    const QWidget* main = Host().MainWindow();
    return main ? main->windowTitle() + " - " + result.GetCaption() : result.GetCaption();
}

/// False when the user called the print off in its dialog: nothing was printed, and no print is to be logged.
bool Print(TRaporForm& result)
{
    const int copies = result.Output.KopyaSayisi;
    if (result.Report.Layout.Taslak) {
        const QByteArray bytes = DraftOf(result).bytes.repeated(copies);
        // A printer that the user sent to a file takes the job there, in the bytes that the printer would be sent.
        if (const QString file = SessionPrinter().outputFileName(); !file.isEmpty())
            WriteFileBytes(file, bytes);
        else
            SpoolRaw(bytes, DraftTitle(result));
        return true;
    }

    QPrinter& printer = SessionPrinterFor(result.GetCaption());
    const bool ask = !IsDesktopWebStyle() && !GetPrgParamBool("RAPOR", "YAZICIAYARLARISORULMASIN");
    if (ask) {
        QPrintDialog dialog(&printer, &result);
        ProposeFileName(dialog);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    const Printout printout(result.Report.Book, printer.pageLayout().pageSize());
    for (int copy = 0; copy < copies; ++copy) {
        printout.Print(printer);
        LogPrint(printer.printerName(), printout.PageCount());
    }
    return true;
}

void TellPageCount(TRaporForm& result)
{
    // Counted on the paper that a print would take, as the print counts them.
    const int pages = result.Report.Layout.Taslak
                          ? DraftOf(result).pages
                          : Printout(result.Report.Book, SessionPrinter().pageLayout().pageSize()).PageCount();
    Tell(msg::RaporSayfaTutuyor.Format(pages * result.Output.KopyaSayisi));
}

/// The text file of each sheet: the name itself for a single sheet.
QStringList TextFilesOf(const TRaporBook& book, const QString& fileName)
{
    QStringList files;
    for (int sheet = 1; sheet <= book.NumSheets(); ++sheet)
        files << (book.NumSheets() == 1 ? fileName : fileName + QString("_%1.txt").arg(sheet));
    return files;
}

void txtKaydet(const TRaporBook& book, const QString& fileName)
{
    const QStringList files = TextFilesOf(book, fileName);
    for (int sheet = 1; sheet <= book.NumSheets(); ++sheet)
        WriteSheetAsText(book.Sheet(sheet), files.at(sheet - 1));
}

bool Exists(const QString& path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace

TDraftParam TaslakOku(const TRaporForm& result)
{
    auto* stored = FindService<ReportExtensionService>();
    const auto setup =
        stored && result.Output.SaklanmisTaslak ? stored->TaslakParamOku(result.ReportUnqId()) : std::nullopt;
    return setup.value_or(TDraftParam());
}

void YaziciyaGonder(TRaporForm& result)
{
    if (result.Output.KopyaSayisi <= 0)
        return;
    if (result.Report.Book.IsEmpty())
        return Tell(msg::BasilacakBilgiYok);
    try {
        if (result.Output.YaziciIslemi == TYaziciIslemi::yiSayfaGoster)
            TellPageCount(result);
        else if (!Print(result))
            return;
        if (Session().RaporlarLogaYazilsin)
            WriteInternalLog("RAPOR-YAZICI", result.GetCaption());
    } catch (const Exception& error) {
        TellFailure(msg::BasimHatasi, error);
    }
}

void FilePrintPreview(TRaporForm& result)
{
    const TRaporBook& book = result.Report.Book;
    QPrinter& printer = SessionPrinterFor(result.GetCaption());
    // Margins that leave the cells no room are told once, and no preview without pages opens for them.
    Printout(book, printer.pageLayout().pageSize());
    QPrintPreviewDialog preview(&printer, &result);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter* shown) {
        Guarded([&] { Printout(book, shown->pageLayout().pageSize()).Print(*shown); });
    });
    preview.resize(result.size());
    preview.exec();
    // The pages that the preview showed, on the paper that it showed them on: a result without cells shows one. A paper
    // chosen in the preview that leaves the cells no room showed none, and its painting told why.
    int pages = 0;
    try {
        pages = Printout(book, printer.pageLayout().pageSize()).PageCount();
    } catch (const EKovrelWarning&) {
        return;
    }
    LogPrint("RAPOR-YAZICI", std::max(pages, 1));
}

void FilePrintSetupDlg(QWidget& over)
{
    QPrintDialog setup(&SessionPrinter(), &over);
    // It chooses the printer and its settings, and prints nothing: its button must not say that it prints.
    if (auto* buttons = setup.findChild<QDialogButtonBox*>()) {
        if (QPushButton* confirm = buttons->button(QDialogButtonBox::Ok))
            confirm->setText("&Tamam");
    }
    setup.exec();
}

void DigerDosyalariSakla(TRaporForm& result)
{
    const ResultOutput& output = result.Output;
    const struct {
        QString name;
        BookFile kind;
        const char* extension;
    } files[] = {{output.ExcelFileName.trimmed(), BookFile::Xls, ".XLS"},
                 {output.TextFileName.trimmed(), BookFile::Txt, ".TXT"},
                 {output.HTMLFileName.trimmed(), BookFile::Htm, ".HTM"},
                 {output.PdfFileName.trimmed(), BookFile::Pdf, ".PDF"}};

    TRaporBook& book = result.Report.Book;
    book.PdfPassWord = output.PdfPassWord;
    for (const auto& [name, kind, extension] : files) {
        if (name.isEmpty())
            continue;
        result.CheckExportRight();
        const QString path = QFileInfo(name).suffix().isEmpty() ? name + extension : name;
        // The name may have come with a draft: a file that is there already is replaced only on the user's word. The
        // text of a book of several sheets goes to a file for each.
        const QStringList written = kind == BookFile::Txt ? TextFilesOf(book, path) : QStringList(path);
        const auto there = std::ranges::find_if(written, Exists);
        if (there != written.end() &&
            MesajGoster(msg::DosyaZatenVar.Format(*there), MessageKind::Question) != Answer::Yes)
            continue;
        if (kind == BookFile::Txt)
            txtKaydet(book, path);
        else
            WriteWorkbook(book, path, kind == BookFile::Xls && BookFileOf(path) != kind ? BookFile::Xlsx : kind);
    }
    if (output.SignFiles)
        RaiseUnavailable(msg::DosyalarinImzalanmasi);
}

void DownloadReportFile(TRaporForm& result, bool showPreview)
{
    result.CheckExportRight();
    const QString& wanted = result.Output.DownloadReportFileName;
    const QString name = wanted.isEmpty() ? NewGuidStr() : TurkishToAscii(ReplaceInvalidFileNameChars(wanted, "_"));
    const BookFile kind = showPreview ? BookFile::Pdf : BookFile::Xlsx;
    const QString path = QDir(GetTempDir()).filePath(name + ExtensionOf(kind));
    WriteWorkbook(result.Report.Book, path, kind);
    SendWebActionData({showPreview ? webActionPrint : webActionDownload, path});
}

} // namespace tavelmor
