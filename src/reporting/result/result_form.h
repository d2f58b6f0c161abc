#pragma once

#include "reporting/result/report_writer.h"
#include "ui/forms/kov_form.h"
#include "ui/forms/unattended_report.h"

#include <exception>

namespace tavelmor {

class SheetView;
enum class BookFile;

/// What becomes of a finished report.
enum class TYaziciIslemi { yiYazMa, yiYaz, yiSayfaGoster, yiDownload };

struct ResultOutput {
    TYaziciIslemi YaziciIslemi = TYaziciIslemi::yiYazMa;
    int KopyaSayisi = 1;
    /// A dot-matrix page keeps no lines free at its foot.
    bool AltSatSifirla = false;
    /// A dot-matrix print follows the report's stored set-up.
    bool SaklanmisTaslak = false;
    /// The user asked for extra title information on the pages of a dot-matrix print. No report supplies any.
    bool FUseTitleExInfoOnPage = false;
    /// Side files, written when the report is finished; an empty name writes none.
    QString ExcelFileName, TextFileName, HTMLFileName, PdfFileName;
    QString PdfPassWord;
    bool SignFiles = false;
    QString DownloadReportFileName;
    /// The description under which the result is kept.
    QString DosyaAck;
};

/// The window of a report's result. It is opened before the run and shows its progress; the workbook appears once
/// `RapFormat` hands it over, so the worker never shares it with the screen.
class TRaporForm : public TFormChild, public IReportResult {
public:
    /// The context is that of the report: its program, caption and `reportId`.
    explicit TRaporForm(const ProgramContext& context);
    ~TRaporForm() override;

    /// The worker's until the run ends.
    ReportWriter Report;
    ResultOutput Output;
    /// The draft that the report was run from; -1 for none.
    int RapForDataSiraNo = -1;
    /// Without the right to change the program's records, the result cannot be edited.
    bool CheckRight = true;
    /// The window shows a result that was kept earlier.
    bool ReportFileLoading = false;

    /// The user stops the run, or the window goes. A handler returns only when the worker has ended.
    Event<> OnStop;
    Event<> OnKovScrSys_RaporAcilis, OnKovScrSys_RaporKapanis;

    /// How far the run is; without a total the bar only shows that it goes on. Main thread.
    void SetProgress(int done, int total);
    /// The run has ended well: shows the result, writes the side files, and prints or downloads it and closes.
    void RapFormat();
    /// The run has failed or was stopped: nothing is put out, the error is shown, and the window closes.
    void ReportFailed(std::exception_ptr error);
    /// The run has failed, and the error has been shown and the window closed: for whoever asked for the report to
    /// take the user to what must change. Neither after a stop nor in an unattended run.
    Event<const std::exception_ptr&> OnFailed;
    bool Finished() const;

    const QString& ReportUnqId() const;
    bool DuzeltmeHakki() const;
    SheetView& View() const;
    /// Raises unless the user may take the result out of the program, in a file of whatever kind.
    void CheckExportRight();
    /// Saves as that kind, with the check of the export right; answers the path written, which ends in the kind's
    /// extension: an extension of another kind gives way to it, any other dot stays in the name.
    QString SaveAs(const QString& fileName, BookFile kind);

    void WaitForReport() override;
    void SaveWorkbook(const QString& fileName, int format) override;
    QString ResultText() override;
    QString GetSettingsName() const override;

protected:
    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(KeyStroke& key) override;

private:
    struct Parts;

    void BuildWindow();
    void Stop();
    void SetBitti();
    void MarkFrozen();
    void KilitKontrol();
    void PutOut();
    void FollowLink(int row, int col);
    /// Over a linked cell, the shared hint window says where the link leads.
    void ShowLinkHint(int row, int col);
    void mnKaydetClick();
    void tbSendToExcelClick();
    void mnSonucuKaydetClick();

    std::unique_ptr<Parts> parts_;
    bool finished_ = false;
    bool ended_ = false;
    std::exception_ptr failure_;
};

} // namespace tavelmor
