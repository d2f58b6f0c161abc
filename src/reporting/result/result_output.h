#pragma once

// Where a finished result goes: to the printer, into files, to the user's own machine.

class QWidget;

namespace tavelmor {

class TRaporForm;
struct TDraftParam;

/// The set-up of the result's dot-matrix printing that is kept for its report, where its options ask to follow it;
/// otherwise a zeroed one.
TDraftParam TaslakOku(const TRaporForm& result);

/// Prints the result as many times as its options say, or tells how many pages it has. Errors are shown, not raised.
void YaziciyaGonder(TRaporForm& result);
void FilePrintPreview(TRaporForm& result);
void FilePrintSetupDlg(QWidget& over);
/// Writes the side files that the result's options name.
void DigerDosyalariSakla(TRaporForm& result);
/// Hands the result to a desktop that is served over the web: as a PDF to look at, or as a spreadsheet.
void DownloadReportFile(TRaporForm& result, bool showPreview);

} // namespace tavelmor
