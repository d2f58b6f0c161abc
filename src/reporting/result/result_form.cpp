#include "reporting/result/result_form.h"

#include "core/db/db_errors.h"
#include "core/db/internal_log.h"
#include "core/lib/desktop.h"
#include "core/lib/exception_engine.h"
#include "core/lib/rights.h"
#include "core/lib/version.h"
#include "core/session/host.h"
#include "platform/data/data_set_error.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/whole_characters.h"
#include "platform/widgets/file_dialogs.h"
#include "reporting/dialogs/hint_window.h"
#include "reporting/drafts/column_width_dialog.h"
#include "reporting/drafts/report_save_options.h"
#include "reporting/result/page_setup_form.h"
#include "reporting/result/result_output.h"
#include "reporting/result/result_services.h"
#include "reporting/result/sheet_dialogs.h"
#include "reporting/result/sheet_view.h"
#include "ui/controls/controls.h"
#include "ui/controls/input_box.h"
#include "ui/controls/progress_bar.h"
#include "ui/controls/status_bar.h"
#include "ui/links/form_link.h"
#include "ui/workbook/print_job.h"
#include "ui/workbook/web_navigator.h"
#include "ui/workbook/workbook_file.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

#include <span>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message AktarimHakkiYok{-7032};
constexpr Message SonucSaklanamadi{-6606};
constexpr Message KuralSonucuSaklamadi{14591};
constexpr Message EnEskiSonucKaldi{14620};
constexpr Message Aciklama{1975};
constexpr Message RaporAlinamadi{14587};
constexpr Message ArdindakiIslemYapilamadi{14589};
} // namespace msg

constexpr int kXlsFormat = 4;
/// The hint window reaches so far right of and below the mouse.
constexpr int kHintWidth = 260, kHintHeight = 100;

/// In the user's documents folder, or in the home folder where there is none.
QString InDocuments(const QString& name)
{
    QDir folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (!folder.exists())
        folder.setPath(QDir::homePath());
    return IsDesktopWebStyle() ? name : folder.filePath(QString(name).replace('/', '-'));
}

/// The file dialog's form of a filter.
QString FilterOf(std::span<const BookFile> kinds)
{
    QStringList parts;
    for (const BookFile kind : kinds)
        parts << FileFilterOf(kind).section(" (", 0, 0) << '*' + ExtensionOf(kind);
    return parts.join('|');
}

/// Keeps the result, and says so where it was not kept: a rule of the database that refused it as not kept, followed
/// by the rule's own words, as the rules' other refusals are told, since the program's usual words would send the user
/// to a connection that was sound; any other refusal of the server in the program's words, with the server's folded
/// into the details. A result kept whose oldest beyond the limit stayed is told so, with why, in the same way.
void KeepResult(SavedResultService& saved, TRaporForm& result, const QString& description)
{
    try {
        const SavedResultService::Saving saving = saved.SaveResult(result, description);
        if (!saving.kept) {
            Warn(msg::SonucSaklanamadi);
        } else if (saving.oldestStayed) {
            Notice told = FailureNotice(msg::EnEskiSonucKaldi, saving.oldestStayed);
            told.kind = MessageKind::Warning;
            PresentNotice(told);
        }
    } catch (const EANSDBError& refusal) {
        TellFailure(msg::KuralSonucuSaklamadi, refusal, MessageKind::Warning);
    } catch (const EDatabaseError& error) {
        TellFailure(msg::SonucSaklanamadi, error, MessageKind::Warning);
    }
}

} // namespace

struct TRaporForm::Parts {
    TRaporForm& form;
    QToolBar& tbRapor = form.Add<QToolBar>("tbRapor");
    SheetView& RaporBook = form.Add<SheetView>("RaporBook");
    QTabBar& Sayfalar = form.Add<QTabBar>("Sayfalar");
    TKovStatusBar& RaporStatus = form.Add<TKovStatusBar>("RaporStatus");
    TProgressBar& frmOlcek = form.Add<TProgressBar>("frmOlcek");
    TKovBitButton& btnDurdur = form.Add<TKovBitButton>("btnDurdur", "Durdur", nbtnCancel);
    TPopupMenu& mnRapSec = form.Add<TPopupMenu>("mnRapSec");
    QTimer statusTimer = QTimer();

    void Show(std::initializer_list<const char*> items, bool shown) const
    {
        for (const char* name : items)
            mnRapSec.Item(name).SetVisible(shown);
    }
};

TRaporForm::TRaporForm(const ProgramContext& context) : TFormChild(context), parts_(new Parts{*this})
{
    Report.Book.Title = GetCaption();
    BuildWindow();
    SetDesignedSize(150, 30);
    setProperty("busy", true);

    Parts& p = *parts_;
    p.frmOlcek.Start(0);
    p.btnDurdur.OnClick += [this] { Close(); };
    p.RaporBook.OnCellOpen += [this](int row, int col) { FollowLink(row, col); };
    p.RaporBook.OnSelectionChanged +=
        [this] { parts_->RaporStatus.SetPanelText(1, FirstCharacters(View().Text(), 80)); };
    p.RaporBook.OnCellHover += [this](int row, int col) { ShowLinkHint(row, col); };
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            TKovrelHintWindow::FreeAndNil();
    });
    connect(&p.Sayfalar, &QTabBar::currentChanged, this, [this](int index) {
        Guarded([&] {
            View().SetSheet(index < 0 ? nullptr : &Report.Book.Sheet(index + 1));
            MarkFrozen();
        });
    });
    connect(&p.statusTimer, &QTimer::timeout, this,
            [this] { Guarded([this] { parts_->RaporStatus.SetText(Report.Status()); }); });
    p.statusTimer.start(100);
}

TRaporForm::~TRaporForm()
{
    Guarded([this] { Stop(); });
    TKovrelHintWindow::FreeAndNil();
    View().SetSheet(nullptr);
    parts_->Sayfalar.disconnect(this);
}

void TRaporForm::BuildWindow()
{
    Parts& p = *parts_;
    const auto print = [this] { IsDesktopWebStyle() ? DownloadReportFile(*this, true) : YaziciyaGonder(*this); };
    const auto freeze = [this] { View().FreezePanel(parts_->mnRapSec.Item("mnDondur").Checked()); };
    const auto stored = [this](void (ReportExtensionService::*command)(TRaporForm&)) {
        return [this, command] {
            (RequireService<ReportExtensionService>().*command)(*this);
            SetBitti();
        };
    };
    const auto wizard = [this] {
        RequireService<CustomColumnService>().ShowWizard(*this);
        SetBitti();
    };
    p.mnRapSec.AddItems({
        {"mnYaz", -132, print, "document-print", "Ctrl+P"},
        {"mnOnIzle", -56, [this] { FilePrintPreview(*this); }, "document-print-preview"},
        {"mnSayfaDuzeni", -103, [this] { ShowPageSetup(*this); }, "zoom-fit-page"},
        {"mnPrinterSettings", -134, [this] { FilePrintSetupDlg(*this); }, "printer"},
        {"mnTaslakAyar", -1422, stored(&ReportExtensionService::TaslakGoster), "configure"},
        {},
        {"mnKaydet", -363, [this] { mnKaydetClick(); }, "document-save", "Ctrl+S"},
        {"tbSendToExcel", -5961, [this] { tbSendToExcelClick(); }, "x-office-spreadsheet"},
        {"mnEPosta", -1381, [this] { RequireService<ReportMailService>().RaporPostala(*this); }, "mail-send"},
        {"mnSonucuKaydet", -6611, [this] { mnSonucuKaydetClick(); }, "archive-insert"},
        {"mnOzelSakla", -1420, stored(&ReportExtensionService::RaporSakla), "document-save-as"},
        {"mnOzelOku", -1421, stored(&ReportExtensionService::RaporOku), "document-open"},
        {"mnRapSave", 1500, [this] { ShowRapSaveForm(*this); }, "folder"},
        {},
        {"mnKes1", -337, [this] { View().EditCut(); }, "edit-cut", "Ctrl+X"},
        {"mnKopyala1", -339, [this] { View().EditCopy(); }, "edit-copy", "Ctrl+C"},
        {"mnYaptr1", -341, [this] { View().EditPaste(); }, "edit-paste", "Ctrl+V"},
        {"mnBul", -343, [this] { FindDlg(*this, false); }, "edit-find"},
        {"mnDegistir", -345, [this] { FindDlg(*this, true); }, "edit-find-replace"},
        {},
        {"mnHucreBic", -57, [this] { HucreBicimle(*this); }, "format-text-color"},
        {"mnYakin", -46, [this] { ZoomDlg(*this); }, "zoom-in"},
        {"mnSutunGenisligi", "Sütun Genişliği...", [this] { ShowHWDlg(*this, false); }, "object-columns"},
        {"mnSatirYuksekligi", "Satır Yüksekliği...", [this] { ShowHWDlg(*this, true); }, "format-line-spacing-normal"},
        {"mnDondur", -1258, freeze, "window-pin"},
        {},
        {"mnPrepGraph", -2494, [this] { RequireService<ReportChartService>().PrepChartByReport(*this); },
         "office-chart-bar"},
        {"mnCustomColWizard", -7132, wizard, "edit-table-insert-column-right"},
    });
    p.mnRapSec.Item("mnDondur").SetChecked(false);
    for (QAction* action : p.mnRapSec.actions())
        action->setEnabled(false);
    p.tbRapor.setIconSize({18, 18});
    p.tbRapor.addActions(p.mnRapSec.actions());
    p.Sayfalar.setShape(QTabBar::RoundedSouth);
    p.Sayfalar.setExpanding(false);
    Form{p.tbRapor, Grow{p.RaporBook}, p.Sayfalar, Row{Grow{p.RaporStatus, 3}, Grow{p.frmOlcek}, p.btnDurdur}}.AttachTo(
        *this);
    p.Sayfalar.hide();
}

void TRaporForm::FormShow()
{
    TFormChild::FormShow();
    KilitKontrol();
    OnKovScrSys_RaporAcilis();
}

void TRaporForm::FormClose()
{
    Stop();
    TFormChild::FormClose();
}

void TRaporForm::FormKeyDown(KeyStroke& key)
{
    if (finished_ && key.Is(Qt::Key_F, Qt::ControlModifier)) {
        key.Handled = true;
        FindDlg(*this, false);
    }
}

void TRaporForm::Stop()
{
    if (std::exchange(ended_, true))
        return;
    failure_ = std::make_exception_ptr(EAbort());
    setProperty("busy", false);
    OnStop();
}

void TRaporForm::SetProgress(int done, int total)
{
    parts_->frmOlcek.setRange(0, total);
    parts_->frmOlcek.SetPosition(done);
}

void TRaporForm::RapFormat()
{
    if (ended_)
        return;
    try {
        Report.Finish();
        // A kept result was kept with the user's columns that its run wrote: they are not written a second time.
        if (auto* columns = FindService<CustomColumnService>();
            columns && !ReportFileLoading && columns->Offered(*this))
            columns->WriteColumns(*this);
        if (auto* stored = FindService<ReportExtensionService>())
            stored->SayfaDuzeniOku(ReportUnqId(), Report.Book.Page);
    } catch (...) {
        return ReportFailed(std::current_exception());
    }
    ended_ = finished_ = true;
    setProperty("busy", false);
    SetBitti();
    if (Session().RaporlarLogaYazilsin)
        WriteInternalLog("RAPOR", GetCaption());
    OnKovScrSys_RaporKapanis();
    PutOut();
}

void TRaporForm::PutOut()
{
    // What the run leaves, its kept result, files, print and print log, is this report's, whichever window the user
    // went on to meanwhile; that window's program is the session's again afterwards.
    TBasisClass& session = Session();
    const auto restore = qScopeGuard([&session, module = session.GetModulNo(), program = session.GetProgramNo()] {
        session.SetModulNo(module);
        session.SetProgramNo(program);
    });
    session.SetModulNo(KovMdlNo());
    session.SetProgramNo(KovPrgNo());
    const auto put = [this] {
        auto* saved = FindService<SavedResultService>();
        // A result that was not kept is told so; the other files are still written.
        if (saved && !ReportFileLoading && saved->SavingMode() == SavedResultService::Mode::Always)
            KeepResult(*saved, *this, Output.DosyaAck);
        DigerDosyalariSakla(*this);
    };
    // The server's own words may quote what the step read or wrote: they are folded away, as the report's are.
    const auto putInProgramWords = [&put] {
        try {
            put();
        } catch (...) {
            std::rethrow_exception(InProgramWords(msg::ArdindakiIslemYapilamadi, std::current_exception()));
        }
    };
    if (IsRaporModu()) {
        // Nobody sees a box in an unattended run, so its caller gets the error.
        try {
            putInProgramWords();
        } catch (...) {
            failure_ = std::current_exception();
        }
        return;
    }
    Guarded(putInProgramWords);
    if (Output.YaziciIslemi == TYaziciIslemi::yiYazMa)
        return QApplication::alert(window());
    Guarded([this] {
        if (IsDesktopWebStyle())
            DownloadReportFile(*this, Output.YaziciIslemi == TYaziciIslemi::yiYaz);
        else
            YaziciyaGonder(*this);
    });
    CallLater([this] { Close(); });
}

void TRaporForm::ReportFailed(std::exception_ptr error)
{
    if (std::exchange(ended_, true))
        return;
    // The server's own words may quote any value that the report read or wrote, and tell a user nothing: they are
    // folded away, in the box and for an unattended run's caller alike.
    error = InProgramWords(msg::RaporAlinamadi, error);
    failure_ = error;
    setProperty("busy", false);
    parts_->statusTimer.stop();
    if (IsRaporModu())
        return;
    Guarded([&] { std::rethrow_exception(error); });
    // The handlers outlive the window.
    const Event<const std::exception_ptr&> failed = OnFailed;
    Close();
    failed(error);
}

bool TRaporForm::Finished() const
{
    return finished_;
}

/// Shows the workbook as it now is, and the commands that apply to it.
void TRaporForm::SetBitti()
{
    Parts& p = *parts_;
    p.statusTimer.stop();
    p.RaporStatus.SetText(Report.Status());
    p.frmOlcek.SetVisible(false);
    p.btnDurdur.SetVisible(false);

    {
        const QSignalBlocker quiet(p.Sayfalar);
        while (p.Sayfalar.count() > 0)
            p.Sayfalar.removeTab(0);
        for (int sheet = 1; sheet <= Report.Book.NumSheets(); ++sheet)
            p.Sayfalar.addTab(Report.Book.Sheet(sheet).SheetName);
    }
    p.Sayfalar.setVisible(Report.Book.NumSheets() > 1);
    View().SetSheet(&Report.Book.Sheet());
    MarkFrozen();
    // A book that prints in small type to fit its pages reads on the screen as large as the other results.
    if (const int size = Report.Book.DefaultFontSize; size > 0 && size < TRaporBook::kUsualFontSize)
        View().SetViewScale(100 * TRaporBook::kUsualFontSize / size);
    View().SetPopupMenu(&p.mnRapSec);
    // A result that ends behind the window the user went on to, another run's result for one, stays there: it is told
    // by the alert, and taking the keyboard would bring it to the front.
    if (Active() == this)
        View().SetFocus();

    for (QAction* action : p.mnRapSec.actions())
        action->setEnabled(true);
    for (const char* name : {"mnOzelSakla", "mnOzelOku", "mnTaslakAyar"})
        p.mnRapSec.Item(name).SetEnabled(!ReportUnqId().isEmpty());
    auto* columns = FindService<CustomColumnService>();
    p.mnRapSec.Item("mnCustomColWizard").SetEnabled(columns && columns->Offered(*this));
    auto* saved = FindService<SavedResultService>();
    p.Show({"mnSonucuKaydet"}, saved && saved->SavingMode() == SavedResultService::Mode::OnRequest);
    p.Show({"mnEPosta"}, Session().EPostaSistemiVar);
    p.Show({"mnRapSave"}, Session().GetUrunTipi() == ptCommercial);
    p.Show({"mnPrepGraph"}, IsVersionAtLeast(4, 0, 4));
    if (IsDesktopWebStyle()) {
        p.Show({"mnOnIzle", "mnPrinterSettings", "mnTaslakAyar", "mnSayfaDuzeni"}, false);
    } else if (!PrinterInstalled()) {
        // Without a printer the tool bar's print, preview and page set-up wait for one; the menu keeps its items.
        for (const char* name : {"mnYaz", "mnOnIzle", "mnSayfaDuzeni"}) {
            if (QWidget* button = p.tbRapor.widgetForAction(&p.mnRapSec.Item(name)))
                button->setEnabled(false);
        }
    }
}

/// Each sheet keeps its own panes: the mark tells those of the sheet in front, so that a click turns them over.
void TRaporForm::MarkFrozen()
{
    const Worksheet* sheet = View().Sheet();
    parts_->mnRapSec.Item("mnDondur").SetChecked(sheet && (sheet->FixedRows > 0 || sheet->FixedCols > 0));
}

bool TRaporForm::DuzeltmeHakki() const
{
    return !CheckRight || KovPrgNo() == -1 || RightsRefusal(KovMdlNo(), KovPrgNo(), Access::Change).isEmpty();
}

void TRaporForm::KilitKontrol()
{
    if (DuzeltmeHakki())
        return;
    View().AllowInCellEditing = false;
    parts_->Show({"mnOzelSakla", "mnOzelOku", "mnTaslakAyar", "mnSayfaDuzeni", "mnHucreBic", "mnDegistir", "mnKes1",
                  "mnKopyala1", "mnYaptr1"},
                 false);
    setWindowIcon(QIcon::fromTheme("object-locked"));
}

const QString& TRaporForm::ReportUnqId() const
{
    return Context().reportId;
}

QString TRaporForm::GetSettingsName() const
{
    return TFormChild::GetSettingsName() + '_' + ReportUnqId();
}

SheetView& TRaporForm::View() const
{
    return parts_->RaporBook;
}

void TRaporForm::FollowLink(int row, int col)
{
    TKovrelHintWindow::FreeAndNil();
    StoredLink link = View().Sheet()->LinkRC(row, col);
    if (link.keys.isEmpty())
        link.keys << View().Sheet()->TextRC(row, col).trimmed();
    const LinkTarget target = Report.TargetOf(link);
    if (const auto* open = std::get_if<LinkOpener>(&target))
        (*open)(link.keys);
    else if (const auto* action = std::get_if<TKovLinkAction>(&target))
        OpenLink(*action, link.keys);
}

void TRaporForm::ShowLinkHint(int row, int col)
{
    const Worksheet* sheet = View().Sheet();
    StoredLink link = sheet && row > 0 && col > 0 ? sheet->LinkRC(row, col) : StoredLink();
    if (link.target == 0 || !window()->isActiveWindow())
        return TKovrelHintWindow::FreeAndNil();
    if (link.keys.isEmpty())
        link.keys << sheet->TextRC(row, col).trimmed();
    QString hint = "Kaydı açmak için çift tıklayın (Ctrl+Boşluk)";
    const LinkTarget target = Report.TargetOf(link);
    if (const auto* action = std::get_if<TKovLinkAction>(&target)) {
        TKovFormLink formLink = GetKovLink(*action, link.keys);
        if (!formLink.isValid())
            return TKovrelHintWindow::FreeAndNil();
        formLink.InitRaporHint(true);
        hint = formLink.RaporHint.trimmed();
    }
    TKovrelHintWindow::Instance().ShowHintWindow(hint, kHintWidth, kHintHeight);
}

void TRaporForm::CheckExportRight()
{
    if (KovPrgNo() >= 0 && !ExcelAktarimHakkiVarMi(KovMdlNo(), KovPrgNo()))
        RaiseWarning(msg::AktarimHakkiYok.Text());
}

QString TRaporForm::SaveAs(const QString& fileName, BookFile kind)
{
    CheckExportRight();
    const QString path = WithExtension(fileName, kind);
    WriteWorkbook(Report.Book, path, kind);
    if (IsDesktopWebStyle())
        SendWebActionData({webActionDownload, path});
    return path;
}

void TRaporForm::mnKaydetClick()
{
    using enum BookFile;
    static constexpr std::array kinds{Xlsx, Xltx, Xls, Xlt, Csv, Txt, Htm, Html, Xml, Pdf, Vts};
    const FileAnswer answer = AskSaveFileAndFilter({.Filter = FilterOf(kinds), .FileName = InDocuments(GetCaption())});
    if (answer.Path.isEmpty())
        return;
    // The chosen type decides, whatever the typed name seems to end in.
    const BookFile kind = kinds.at(size_t(std::clamp(answer.FilterIndex, 1, int(kinds.size())) - 1));
    parts_->RaporStatus.SetText("Sonuç dosyaya yazıldı: " + QDir::toNativeSeparators(SaveAs(answer.Path, kind)));
}

void TRaporForm::tbSendToExcelClick()
{
    CheckExportRight();
    const QString file =
        AskSaveFile({.Filter = FilterOf(std::array{BookFile::Xlsx}), .FileName = InDocuments(GetCaption())});
    if (file.isEmpty())
        return;
    const QString path = WithExtension(file, BookFile::Xlsx);
    WriteWorkbook(Report.Book, path, BookFile::Xlsx);
    ShellCalistir("open", path);
}

void TRaporForm::mnSonucuKaydetClick()
{
    const QString description = AskText(msg::Aciklama, Output.DosyaAck).value_or(QString());
    if (description.isEmpty())
        return;
    KeepResult(RequireService<SavedResultService>(), *this, description);
}

void TRaporForm::WaitForReport()
{
    while (!ended_)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (failure_)
        std::rethrow_exception(failure_);
}

void TRaporForm::SaveWorkbook(const QString& fileName, int format)
{
    const BookFile kind = BookFileOf(fileName).value_or(format == kXlsFormat ? BookFile::Xls : BookFile::Xlsx);
    CheckExportRight();
    WriteWorkbook(Report.Book, fileName, kind);
}

QString TRaporForm::ResultText()
{
    return ExportToWebNavigatorData(Report.Book);
}

} // namespace tavelmor
