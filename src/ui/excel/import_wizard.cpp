// The three pages that lead from a workbook, or from typed rows, to a window's import.

#include "core/lib/desktop.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "platform/class_name.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/menu.h"
#include "platform/widgets/pages.h"
#include "ui/controls/controls.h"
#include "ui/controls/input_box.h"
#include "ui/controls/link_label.h"
#include "ui/controls/progress_bar.h"
#include "ui/excel/import_preview.h"
#include "ui/excel/import_template.h"
#include "ui/forms/data_import.h"
#include "ui/forms/kov_form.h"
#include "ui/workbook/excel_writer.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMimeData>
#include <QScopeGuard>
#include <QStandardPaths>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Aktar{-2112};
constexpr Message Ileri{-2722};
constexpr Message DosyaOkunamadi{-5270};
constexpr Message TekDosya{-5271};
constexpr Message YalnizExcel{-5272};
constexpr Message OnIzlemeSilinsinMi{-5287};
constexpr Message SatirSayisi{-6318};
constexpr Message KolonSecin{3932, 16};
constexpr Message KolonYok{3933, 16};
} // namespace msg

constexpr int kMostRowsAdded = 50;
constexpr int kShowProgressEveryMs = 100;

/// The columns of the assignment grid.
enum { colOriginal, colExcel, colSel, colDefVal };

/// The programs that can leave existing records alone.
bool OffersOnlyNewRecords(int module, int program)
{
    // Module first, then its programs: module 37 with program 9 gives true. A module that is not
    // listed yields an empty list and so false.
    static const QHash<int, QList<int>> programs{
        {5, {2, 6, 82}},           {37, {9}},          {12, {2}}, {4, {360, 16}},
        {16, {12, 42, 1, 15, 51}}, {30, {47, 45, 12}}, {28, {2}}};
    return programs.value(module).contains(program);
}

/// In any case; -1 when it is not there.
qsizetype IndexOfName(const QStringList& names, const QString& wanted)
{
    // Of names that differ only in case the first one wins.
    const auto found = std::ranges::find_if(
        names, [&](const QString& name) { return name.compare(wanted, Qt::CaseInsensitive) == 0; });
    return found == names.end() ? -1 : found - names.begin();
}

// One window holds the three pages and moves forward with the one button btnIleri. The source page
// fills sheets_, the column page turns a sheet or the ticked columns into rows of grdPreview, and
// the preview page hands those rows to target_. TurnTo sets what is visible on each page, and
// UpdateNext decides whether the button can be pressed. target_ is held by reference and not
// owned, so it must outlive the window.
class TfrmKovExcelImport : public TKovForm {
public:
    TfrmKovExcelImport(const ProgramContext& context, DataImportTarget& target, std::shared_ptr<ImportLayout> layout,
                       QJsonObject extraColumns)
        : TKovForm(context),
          target_(target),
          layout_(std::move(layout)),
          extraColumns_(std::move(extraColumns)),
          columns_(OfferedColumns(*layout_, extraColumns_))
    {
        SetCaption("Excel'den Kovrel'e Aktarım");
        SetDesignedSize(120, 30);
        setWindowFlag(Qt::WindowStaysOnTopHint);
        setAcceptDrops(true);
        LayOut();
        ConnectSourcePage();
        ConnectColumnPage();
        ConnectPreviewPage();
        btnIleri.OnClick += [this] { Next(); };
        // No page can be left during a run, and the order of the tests keeps the question from
        // being asked then. Otherwise only leaving the preview asks first.
        pcMain.OnChanging += [this](bool& allowed) {
            allowed = !running_ && (pcMain.ActivePage() != &tsPreview || Ask(msg::OnIzlemeSilinsinMi));
        };
        pcMain.OnChange += [this] { TurnTo(*pcMain.ActivePage()); };
        TurnTo(tsFileSelection);
    }

    // Serves both the wizard's opening and a dropped file. The source goes back to the workbook
    // first, so a file dropped while typed rows are chosen is still read. A name that CheckFile
    // refuses, such as an empty one, merely stays in the edit field and the page does not change.
    void OpenFile(const QString& fileName)
    {
        rgSelection.SetItemIndex(isExcel);
        txtFileName.SetText(fileName);
        LoadXLS();
    }

    void RehberValueYaz(const QString& value) override
    {
        if (ActiveControl() == &grdPreview)
            grdPreview.WriteCurrentCell(value);
        else
            TKovForm::RehberValueYaz(value);
    }

protected:
    /// A running import ends after its current row, and the window closes then.
    bool FormCloseQuery() override
    {
        if (running_)
            target_.ImportWindow().SetImportDataFlag(false);
        // RunImport reads this after the run has returned and closes the window then. A query with
        // no run under way clears it again.
        closeAfterRun_ = running_;
        return !running_;
    }

    // CheckFile has to pass as well, so what is removed is an existing file with a workbook's
    // name. On an ordinary desktop the user's own file stays.
    void FormClose() override
    {
        // A desktop that is served over the web hands over a temporary copy.
        if (IsDesktopWebStyle() && CheckFile())
            QFile::remove(FileName());
    }

    void FormKeyDown(KeyStroke& key) override
    {
        // While a cell is being edited the keystroke is left alone, so that it pastes into the
        // cell's text and not as new rows.
        if (key.Is(Qt::Key_V, Qt::ControlModifier) && ActiveControl() == &grdPreview && !grdPreview.IsEditing()) {
            key.Handled = true;
            grdPreview.PasteRows(QApplication::clipboard()->text());
        }
    }

    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::Drop)
            return TKovForm::event(event);
        // The event and its data do not outlive the handling of the drop, so the list of files is
        // taken into the lambda by value. running_ is tested when the lambda runs, not at the
        // drop, and a good file that arrives during a run is ignored without a message.
        RunLater(this, [this, files = static_cast<QDropEvent*>(event)->mimeData()->urls()] {
            if (files.size() != 1)
                Tell(msg::TekDosya);
            else if (!IsWorkbookName(files[0].toLocalFile()))
                Tell(msg::YalnizExcel);
            else if (!running_)
                OpenFile(files[0].toLocalFile());
        });
        return true;
    }

private:
    void LayOut()
    {
        Form{
            Tabs{pcMain,
                 Page{tsFileSelection, rgSelection, Field{"Excel Dosyanızı Seçiniz", txtFileName, FileNameBtn},
                      Grow{lblDropTarget}, lblTemplate},
                 Page{tsFileSettings, chkHeadingRow, Field{"Aktarılacak Excel Sayfasını Seçiniz", cbExcelSheets},
                      Field{"Hatalı Kayıtlar Politikası", cbHataliKayitlar}, chkOnlyNewRecord, lblExcelEslesmeleri,
                      grdAssign, Buttons{btnSablonYukle, btnSablonSakla}},
                 Page{tsPreview, grdPreview, Row{btnAddRow, btnDelRow, KovBitButton1, ProgressBar}}},
            Row{lblInfo, Stretch{}, btnIleri},
        }
            .AttachTo(*this);
        lblDropTarget.setAlignment(Qt::AlignCenter);
        lblDropTarget.setFrameShape(QFrame::StyledPanel);
        lblDropTarget.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // A window takes its rows as a whole, so a failed one always holds the others back.
        cbHataliKayitlar.SetEnabled(false);
        chkOnlyNewRecord.SetVisible(OffersOnlyNewRecords(KovMdlNo(), KovPrgNo()));
    }

    void TurnTo(TTabSheet& page)
    {
        page.SetVisible(true);
        pcMain.SetActivePage(page);
        // Only the page turned to and those before it keep their tabs. Back on tsFileSettings the
        // preview's tab goes, back on tsFileSelection both later ones go, so they are reached
        // again only through btnIleri, whose step fills them anew.
        tsPreview.SetVisible(&page == &tsPreview);
        tsFileSettings.SetVisible(&page != &tsFileSelection);
        lblInfo.SetVisible(&page != &tsFileSelection);
        btnIleri.SetCaption(&page == &tsPreview ? msg::Aktar : msg::Ileri);
        // Has to follow SetActivePage, since the answer depends on the active page.
        UpdateNext();
        // A page of fields takes the keyboard at its first one: the button that turned to it, or a field of the page
        // that is now hidden, would keep it, and Enter would press on before anything was filled in.
        const Control* active = ActiveControl();
        if (&page != &tsPreview && (!active || !page.isAncestorOf(&active->Widget())))
            SelectFirst(&page);
    }

    // On the source page a workbook needs an existing file, typed rows need nothing. The column
    // page always lets the button through and leaves it to CheckExcelSettings to name what is
    // missing. The preview holds it shut as long as a row has an error.
    void UpdateNext()
    {
        const TTabSheet* page = pcMain.ActivePage();
        btnIleri.SetEnabled(page == &tsPreview ? ReadyToImport()
                                               : page == &tsFileSettings || !FromWorkbook() || CheckFile());
    }

    /// A window takes its rows as a whole: one that is refused holds back the others.
    bool ReadyToImport() const { return !grdPreview.AnyError(); }

    // Each step turns the page itself, at its end, so a step that stops on a missing file or an
    // unmatched column leaves the user where they were.
    void Next()
    {
        if (pcMain.ActivePage() == &tsFileSelection)
            FromWorkbook() ? LoadXLS() : ShowColumnPage();
        else if (pcMain.ActivePage() == &tsFileSettings)
            FromWorkbook() ? ApplyExcelSettings() : ApplyFastEntrySettings();
        else
            RunImport();
    }

    // The source.

    void ConnectSourcePage()
    {
        rgSelection.OnClick += [this] {
            txtFileName.SetEnabled(FromWorkbook());
            FileNameBtn.SetEnabled(FromWorkbook());
            lblTemplate.SetVisible(FromWorkbook());
            UpdateNext();
        };
        txtFileName.OnChange += [this] { UpdateNext(); };
        FileNameBtn.OnClick += [this] {
            const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            // The start is the path that LoadXLS last stored for this module, or the documents
            // folder before there is one. A desktop served over the web starts with no path.
            const QString start =
                IsDesktopWebStyle() ? QString() : Settings::User().Read(LastFileKey(), documents).AsString();
            if (const QString file = AskOpenFile({.Filter = "Excel File|*.xls;*.xlsx", .FileName = start});
                !file.isEmpty())
                txtFileName.SetText(file);
        };
        lblTemplate.SetKovFormLinkEnabled(true);
        lblTemplate.OnClick += [this] { SaveBlankWorkbook(); };
    }

    bool FromWorkbook() const { return rgSelection.ItemIndex() == isExcel; }
    QString FileName() const { return txtFileName.Text().trimmed(); }
    // Looks at the name and at the disk alone; whether the contents can be read shows only in
    // LoadXLS. A folder named like a workbook fails, because isFile holds for files only.
    bool CheckFile() const { return IsWorkbookName(FileName()) && QFileInfo(FileName()).isFile(); }
    QString LastFileKey() const { return QString("%1.0/ExcelAktarimDosyaPath").arg(KovMdlNo()); }

    void SaveBlankWorkbook()
    {
        // With no columns to offer the dialog is not opened, and the empty name ends the method
        // just as a cancelled dialog does.
        const QString file = columns_.isEmpty() ? QString() : AskSaveFile({.Filter = "Excel Dosyası|*.xlsx"});
        if (file.isEmpty())
            return;
        TExcelWriter writer(true);
        // The writer's cells count from 1 and the list from 0, hence the column - 1. The captions
        // go into row 1, and a caption of 10 characters gets a width of 14.
        for (int column = 1; column <= columns_.size(); ++column) {
            writer.WriteToCell(1, column, columns_[column - 1].caption);
            writer.SetColumnWidth(column, double(columns_[column - 1].caption.size() + 4));
        }
        if (!writer.SaveAs(file))
            throw EFileError(writer.LastError());
    }

    void LoadXLS()
    {
        if (!CheckFile())
            return;
        // The busy cursor lives inside the try block, so it is gone before the error message
        // shows. When ReadWorkbook raises, the assignment does not happen and sheets_ keeps the
        // sheets read before.
        try {
            const BusyCursor busy;
            sheets_ = ReadWorkbook(FileName());
        } catch (const EFileError& error) {
            TellAndAbort(Caption(error.Message + " - " + msg::DosyaOkunamadi.Text(), msg::DosyaOkunamadi),
                         MessageKind::Error);
        }
        // Stored only after a read that succeeded, so the next file dialog starts from a file that
        // could be opened.
        Settings::User().Write(LastFileKey(), FileName());
        QStringList names;
        // The names keep the order of sheets_, because the item index of cbExcelSheets is used as
        // the index into that list.
        for (const SheetValues& sheet : sheets_)
            names += sheet.name;
        cbExcelSheets.SetItems(names);
        cbExcelSheets.SetItemIndex(0);
        ShowColumnPage();
    }

    // Sheet and columns.

    void ConnectColumnPage()
    {
        grdAssign.ColumnAutoWidth = true;
        grdAssign.SetPopupMenu(&PopupSayfaKolonSecimi);
        // Only the tick of a required column is locked. Typed rows must carry that column, so it
        // cannot be left out.
        grdAssign.OnCanEdit +=
            [this](int column, int record, bool& may) { may = column != colSel || columns_[record].optional; };
        // Changes the shown text alone. The cell's value stays empty, which is what
        // CheckExcelSettings goes by when it looks for columns without a match.
        grdAssign.OnGetDisplayText += [](int column, int, QString& text) {
            if (column == colExcel && text.isEmpty())
                text = "Seçim Yapınız";
        };
        chkHeadingRow.OnClick += [this] { MatchColumns(); };
        cbExcelSheets.OnChange += [this] { MatchColumns(); };
        btnSablonSakla.OnClick += [this] { SaveTemplate(); };
        btnSablonYukle.OnClick += [this] { LoadTemplate(); };
    }

    // Builds the grid afresh from columns_ at each visit through btnIleri, so earlier matches,
    // ticks and defaults are dropped. A workbook shows the match column, typed rows show the tick
    // and the default value instead.
    void ShowColumnPage()
    {
        const bool workbook = FromWorkbook();
        std::vector<TableColumn> shown{{"colOriginal", "Kolon Adı"},
                                       TableColumn("colExcel", -5283).Choices({}).Editable(),
                                       TableColumn("colSel", "Seçim").Check().Editable(),
                                       TableColumn("colDefVal", "Varsayılan").As(CellType::Text).Editable()};
        shown[colExcel].ColVisible = workbook;
        shown[colSel].ColVisible = shown[colDefVal].ColVisible = !workbook;
        // A record of this grid serves as an index into columns_ throughout: record 2 is
        // columns_[2]. Sorting or filtering by the user would break that link.
        for (TableColumn& column : shown)
            column.Sortable = column.Filterable = column.Customizable = false;
        grdAssign.SetColumns(std::move(shown));
        grdAssign.ClearRecords();
        // For typed rows the required columns start ticked. For a workbook no tick is set, since
        // there a column takes part when it has a match.
        for (const ImportColumn& column : columns_)
            grdAssign.AppendRecord({column.caption, "", !workbook && !column.optional});

        chkHeadingRow.SetEnabled(workbook);
        cbExcelSheets.SetEnabled(workbook);
        lblExcelEslesmeleri.SetVisible(workbook);
        PopupSayfaKolonSecimi.Item("EslestirmeleriTemizle").SetVisible(workbook);
        PopupSayfaKolonSecimi.Item("Sec1").SetVisible(!workbook);
        PopupSayfaKolonSecimi.Item("Kaldr1").SetVisible(!workbook);
        MatchColumns();
        TurnTo(tsFileSettings);
    }

    // Runs when the page is shown and whenever the sheet or the heading tick changes. It writes
    // the match of every column again, so choices made by hand for the former sheet are lost.
    void MatchColumns()
    {
        if (!FromWorkbook())
            return;
        // When no sheet is chosen the index is -1, as after a template whose sheet the workbook
        // lacks. value() then gives an empty sheet, where operator[] would reach outside the list.
        headings_ = SheetColumnNames(sheets_.value(cbExcelSheets.ItemIndex()), chkHeadingRow.Checked());
        // The empty choice comes first so that the user can take a match back.
        std::vector<CellChoice> choices{{"", ""}};
        for (const QString& heading : headings_)
            choices.push_back({heading, heading});
        const TableUpdate update(grdAssign);
        grdAssign.ChangeColumn(colExcel)->Items = choices;
        const QStringList matches = MatchExcelFields(columns_, headings_);
        for (int record = 0; record < matches.size(); ++record)
            grdAssign.SetValueAt(colExcel, record, matches[record]);
    }

    void ClearMatches()
    {
        for (int record = 0; record < columns_.size(); ++record)
            grdAssign.SetValueAt(colExcel, record, "");
    }

    // Serves both menu items: true ticks every column, false leaves only the required ones ticked.
    void SelectColumns(bool optionalOnes)
    {
        for (int record = 0; record < columns_.size(); ++record)
            grdAssign.SetValueAt(colSel, record, optionalOnes || !columns_[record].optional);
    }

    TImportSource Source() const { return FromWorkbook() ? isExcel : isFastEntry; }

    void SaveTemplate()
    {
        const std::optional<QString> name = AskText("Bir Şablon Adı Giriniz");
        if (!name)
            return;
        // The values are matched to the members of TImportTemplate by position, so their order
        // here must follow the order of declaration there.
        TImportTemplate saved{*name,
                              Source(),
                              FromWorkbook() && chkHeadingRow.Checked(),
                              cbExcelSheets.Text(),
                              cbHataliKayitlar.ItemIndex(),
                              chkOnlyNewRecord.Checked(),
                              layout_->RowClass};
        for (int record = 0; record < columns_.size(); ++record) {
            // The caption identifies the column in the template, and LoadTemplate looks for it in
            // colOriginal.
            saved.SettingsGridRows +=
                {columns_[record].caption, grdAssign.ValueAt(colExcel, record).AsString(),
                 grdAssign.IsChecked(colSel, record), grdAssign.ValueAt(colDefVal, record).AsString()};
        }
        saved.Save();
    }

    void LoadTemplate()
    {
        const std::optional<TImportTemplate> chosen = TImportTemplate::Choose(layout_->RowClass, Source());
        if (!chosen)
            return;
        chkOnlyNewRecord.SetChecked(chosen->OnlyNewRecords);
        if (FromWorkbook()) {
            // The heading tick and the sheet are set before MatchColumns, because headings_
            // follows from both. The stored rows are then laid over the automatic matches.
            chkHeadingRow.SetChecked(chosen->HasHeader);
            cbExcelSheets.SetItemIndex(int(IndexOfName(cbExcelSheets.Items(), chosen->Sheet)));
            MatchColumns();
        }
        for (const TSettingsGridRow& row : chosen->SettingsGridRows) {
            const int record = grdAssign.FindRecord(colOriginal, row.ColumnName);
            // A template may name a column that is not offered here. Its row is passed over and
            // the other columns keep what they have.
            if (record < 0)
                continue;
            // A stored heading that this sheet lacks gives -1, for which value() returns an empty
            // text. That clears the match, even one that MatchColumns has just found. A heading
            // stored in another case takes the sheet's spelling.
            grdAssign.SetValueAt(colExcel, record, headings_.value(IndexOfName(headings_, row.ExcelColumnName)));
            // A required column is ticked for typed rows even where the template holds it
            // unticked.
            grdAssign.SetValueAt(colSel, record, !FromWorkbook() && (row.Selected || !columns_[record].optional));
            grdAssign.SetValueAt(colDefVal, record, row.DefValue);
        }
    }

    /// For each offered column, that of the sheet.
    QList<qsizetype> CheckExcelSettings()
    {
        // ApplyExcelSettings indexes sheets_ by this number without testing it again, so -1 has to
        // stop here.
        if (cbExcelSheets.ItemIndex() < 0) {
            cbExcelSheets.SetFocus();
            Abort();
        }
        if (columns_.isEmpty())
            TellAndAbort(msg::KolonYok);
        QList<qsizetype> sources;
        for (int record = 0; record < columns_.size(); ++record) {
            // With the headings "Kod" and "Ad", a column matched to "Ad" gets 1. An optional
            // column without a match gets -1 and is left out of the preview; a required one ends
            // the step with its caption in the message.
            sources += IndexOfName(headings_, grdAssign.ValueAt(colExcel, record).AsString());
            if (sources.back() < 0 && !columns_[record].optional)
                TellAndAbort(msg::KolonSecin.Format(columns_[record].caption));
        }
        return sources;
    }

    void ApplyExcelSettings()
    {
        const QList<qsizetype> sources = CheckExcelSettings();
        QList<bool> included;
        for (const qsizetype source : sources)
            included += source >= 0;
        {
            // These three last until the closing brace, so they are over before ShowPreviewPage
            // turns to the grid and fits its columns.
            const BusyCursor busy;
            const TableUpdate update(grdPreview);
            const RowChecks checks(target_);
            grdPreview.Start(target_, layout_, columns_, included, extraColumns_);
            const SheetValues& sheet = sheets_[cbExcelSheets.ItemIndex()];
            // The blank rows of the sheet are not offered, but the rows keep their places on it, which the heading's
            // row, where it has one, begins.
            const qsizetype first = chkHeadingRow.Checked() ? 1 : 0;
            // With the heading at place 2, top is 3, and rows at places 3 and 5 are passed on as 0
            // and 2: the blank row between them leaves a gap. Without a heading row top is 0 and
            // the places go through unchanged.
            const int top = first > 0 && !sheet.places.isEmpty() ? sheet.places.front() + 1 : 0;
            for (qsizetype row = first; row < sheet.rows.size(); ++row) {
                const QList<Variant>& cells = sheet.rows[row];
                QList<Variant> values;
                // Every row gets one value per offered column, in the order of columns_.
                // cells.value() gives an empty Variant both for a column without a source (-1) and
                // for a row that ends before that column.
                for (int column = 0; column < columns_.size(); ++column)
                    values += SheetValue(sheet, cells.value(sources[column]), columns_[column]);
                // Where the sheet holds no place for a row, the row's index is used instead.
                grdPreview.AddRow(values, false, int(sheet.places.value(row, int(row))) - top);
            }
        }
        ShowPreviewPage();
    }

    // The ticks take the part that the matches have for a workbook. The grid has to be started
    // before the first row is added to it.
    void ApplyFastEntrySettings()
    {
        QList<bool> included;
        for (int record = 0; record < columns_.size(); ++record)
            included += grdAssign.IsChecked(colSel, record);
        grdPreview.Start(target_, layout_, columns_, included, extraColumns_);
        AddDefaultRow();
        ShowPreviewPage();
    }

    // The preview.

    void ConnectPreviewPage()
    {
        grdPreview.OnRowsChanged += [this] { UpdateNext(); };
        btnDelRow.OnClick += [this] { grdPreview.DeleteCurrentRow(); };
        KovBitButton1.OnClick += [this] { grdPreview.PasteRows(QApplication::clipboard()->text()); };
        btnAddRow.OnClick += [this] {
            const InputValues answer =
                ShowInputBox({.Caption = msg::SatirSayisi, .Type = iInteger, .InitialValue = "1"});
            // An answer of 80 adds 50 rows. Zero, a negative number, or text that toInt cannot
            // read (it gives 0) adds none.
            for (int rows = std::min(answer.value(0).AsString().toInt(), kMostRowsAdded); rows > 0; --rows)
                AddDefaultRow();
            UpdateNext();
        };
    }

    void ShowPreviewPage()
    {
        TurnTo(tsPreview);
        grdPreview.ApplyBestFit();
        ProgressBar.Start(1);
    }

    // An unticked column still gets an empty value, so that the values keep the same positions as
    // columns_. The new row becomes the current one.
    void AddDefaultRow()
    {
        QList<Variant> values;
        for (int record = 0; record < columns_.size(); ++record)
            values += grdAssign.IsChecked(colSel, record) ? grdAssign.ValueAt(colDefVal, record) : Variant();
        grdPreview.AddRow(values, true);
        grdPreview.SetCurrentRecord(grdPreview.RecordCount() - 1);
    }

    // running_ is what refuses page changes, dropped files and closing during a run. Those tests
    // are needed because ShowProgress handles input in the middle of the run.
    void SetRunning(bool running)
    {
        running_ = running;
        setProperty("busy", running);
        btnIleri.SetEnabled(!running);
        tsPreview.setEnabled(!running);
    }

    void RunImport()
    {
        // A reference to the preview's own rows, not a copy: the statuses set during the run are
        // read from the same list by ImportProgressDone and RowsDone.
        ImportRows& rows = grdPreview.ReturnList();
        if (rows.empty() || !ReadyToImport())
            return;
        grdPreview.ResetRowStatuses();
        // Rows that an earlier run stored count as done: a run that stops at its first row has not undone them.
        ProgressBar.Start(int(rows.size()));
        ProgressBar.SetPosition(RowsDone(rows));
        {
            SetRunning(true);
            // Also runs when RunDataImport raises, so that the window is not left locked with
            // running_ set.
            const auto end = qScopeGuard([this] { SetRunning(false); });
            // Positions of -1 mean that nothing has been reported, and the fresh timer is invalid,
            // so the first report of the run is shown at once.
            progress_ = {};
            target_.RunDataImport(
                rows, [this](int index) { ImportProgressDone(index); },
                chkOnlyNewRecord.Checked() ? fgOnlyNewRecord : fgNone);
            // The last reports may have fallen within the display interval and not been shown, so
            // the end state is shown here in any case. The bar then stands at the number of rows
            // done.
            progress_.position = RowsDone(rows);
            ShowProgress();
        }
        // A row that the window refused in the run holds back the next one until it is mended or deleted.
        UpdateNext();
        grdPreview.ApplyBestFit();
        // Filling the window's controls has made it the active one.
        BringToFront();
        // The run shut the button that held the keyboard. A refused row holds back the next run: the cursor goes to
        // it, where it is mended or deleted; otherwise back to the button.
        if (const int refused = grdPreview.FirstRefused(); refused >= 0) {
            grdPreview.SetCurrentRecord(refused);
            grdPreview.SetFocus();
        } else if (btnIleri.Enabled()) {
            btnIleri.SetFocus();
        }
        // closeAfterRun_ comes from a close that FormCloseQuery put off during the run. The guard
        // above has cleared running_ by now, so this Close is let through. On a desktop served
        // over the web the window closes after every run that returns.
        if (closeAfterRun_ || IsDesktopWebStyle())
            Close();
    }

    // Ignored rows count beside the stored ones: with one stored, one ignored and one in another
    // status the result is 2.
    static int RowsDone(const ImportRows& rows)
    {
        return int(std::ranges::count_if(
            rows, [](const auto& row) { return row->Status() == dsImportSuccess || row->Status() == dsIgnore; }));
    }

    // Called by the target with a row's index while it works through the rows. The row's status is
    // always painted, while the bar and the cursor are only noted in progress_ for the next
    // ShowProgress.
    void ImportProgressDone(int index)
    {
        const TImportDataStatus status = grdPreview.ReturnList()[index]->Status();
        grdPreview.ShowStatus(index);
        // The index counts from 0 and the bar from 1: finishing row 4 puts it at 5. A row that has
        // merely begun moves the cursor but not the bar.
        if (status == dsImportSuccess || status == dsIgnore)
            progress_.position = index + 1;
        if (status == dsImporting || status == dsImportSuccess)
            progress_.current = index;
        // Moving to the row, painting and handling input after every row took longer than most rows themselves: the
        // window shows how far the run is, and answers, a few times a second.
        if (!progress_.shown.isValid() || progress_.shown.hasExpired(kShowProgressEveryMs))
            ShowProgress();
    }

    void ShowProgress()
    {
        if (progress_.position >= 0)
            ProgressBar.SetPosition(progress_.position);
        if (progress_.current >= 0)
            grdPreview.SetCurrentRecord(progress_.current);
        // Lets handlers run in the middle of RunImport, which is how a request to close reaches
        // FormCloseQuery during a run. The timer starts afterwards, so the time spent here does
        // not count towards the interval.
        QApplication::processEvents();
        progress_.shown.start();
    }

    DataImportTarget& target_;
    const std::shared_ptr<ImportLayout> layout_;
    const QJsonObject extraColumns_;
    // Has to stay below layout_ and extraColumns_: members are initialised in the order of their
    // declaration, and this one is made from both.
    const QList<ImportColumn> columns_;
    QList<SheetValues> sheets_;
    // In the order of the sheet's columns, so the index of a heading is also that of its cell in a
    // row.
    QStringList headings_;
    bool running_ = false;
    bool closeAfterRun_ = false;
    /// What the run has reported since the window last showed it.
    struct {
        int position = -1;
        int current = -1;
        QElapsedTimer shown;
    } progress_;

    TPageControl& pcMain = Add<TPageControl>("pcMain");
    TTabSheet& tsFileSelection = Add<TTabSheet>("tsFileSelection", "Kaynak Seçimi");
    // The items stand in the order of TImportSource, since FromWorkbook compares the item index
    // with isExcel, which is 0.
    TRadioGroup& rgSelection = Add<TRadioGroup>("rgSelection", {.Items = {-1761, -6303}});
    TKovEdit& txtFileName = Add<TKovEdit>("txtFileName");
    TButton& FileNameBtn = Add<TButton>("FileNameBtn", "Dosya Seç", nbtnAddFile);
    TLabel& lblDropTarget = Add<TLabel>(
        "lblDropTarget", "Yukarıdan bir excel dosyası seçebilir veya dosyanızı buraya sürükleyip bırakabilirsiniz");
    TKovLabel& lblTemplate = Add<TKovLabel>("lblTemplate", "Boş bir şablon yaratmak için burayı tıklayın");

    TTabSheet& tsFileSettings = Add<TTabSheet>("tsFileSettings", "Sayfa ve Kolon Seçimi");
    TKovCheckBox& chkHeadingRow = Add<TKovCheckBox>("chkHeadingRow", "Başlık Satırı Mevcut Mu?", true);
    TKovComboBox& cbExcelSheets = Add<TKovComboBox>("cbExcelSheets", {.Width = 40});
    TKovComboBox& cbHataliKayitlar = Add<TKovComboBox>("cbHataliKayitlar", {.Items = {-5281, -5282}, .ItemIndex = 1});
    TKovCheckBox& chkOnlyNewRecord =
        Add<TKovCheckBox>("chkOnlyNewRecord", "Veri Aktarımında Mevcut Kayıtlar İçin İşlem Yapılmasın");
    TLabel& lblExcelEslesmeleri = Add<TLabel>("lblExcelEslesmeleri", "Excel Kolonlarını Eşleştiriniz");
    TableView& grdAssign = Add<TableView>("grdAssign");
    TPopupMenu& PopupSayfaKolonSecimi = Add<TPopupMenu>(
        "PopupSayfaKolonSecimi", {{"EslestirmeleriTemizle", "Eşleştirmeleri Temizle", [this] { ClearMatches(); }},
                                  {"Sec1", "Sec", [this] { SelectColumns(true); }},
                                  {"Kaldr1", "Kaldır", [this] { SelectColumns(false); }}});
    TButton& btnSablonYukle = Add<TButton>("btnSablonYukle", "Şablon Yükle");
    TButton& btnSablonSakla = Add<TButton>("btnSablonSakla", "Şablon Sakla");

    TTabSheet& tsPreview = Add<TTabSheet>("tsPreview", "Ön İzleme");
    ImportPreview& grdPreview = Add<ImportPreview>("grdPreview");
    TButton& btnAddRow = Add<TButton>("btnAddRow", "Satır Ekle", nbtnAddRow);
    TButton& btnDelRow = Add<TButton>("btnDelRow", "Satır Sil", nbtnDeleteRow);
    TButton& KovBitButton1 = Add<TButton>("KovBitButton1", "Yapıştır", nbtnPaste);
    TProgressBar& ProgressBar = Add<TProgressBar>("ProgressBar");

    TLabel& lblInfo = Add<TLabel>("lblInfo", "(*) Girilmesi Zorunlu Alan");
    TButton& btnIleri = Add<TButton>("btnIleri", msg::Ileri, nbtnNext);
};

/// One wizard at a time.
class WizardService : public ExcelImportWizard {
public:
    void Show(DataImportTarget& target, const std::shared_ptr<ImportLayout>& layout, const QString& fileName,
              const QJsonObject& extraColumns) override
    {
        // While a wizard is showing, the new target and file are dropped and the open window stays
        // as it is.
        if (current_ && current_->Showing())
            return;
        auto& wizard =
            OpenWindow<TfrmKovExcelImport>(target.ImportWindow().OwnedContext(), target, layout, extraColumns);
        // Noted before OpenFile, so that the window is known here even when reading its file ends
        // in an error.
        current_ = &wizard;
        wizard.OpenFile(fileName);
    }

private:
    // Becomes null by itself when the window is destroyed, so Show can test it without being told
    // of the closing.
    QPointer<TBasisKovForm> current_;
};

const Provide<ExcelImportWizard, WizardService> provide;

} // namespace

} // namespace tavelmor
