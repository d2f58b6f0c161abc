/*
 * Shows rows from a statement or a given list in a box, lets the user choose among them and
 * returns the choice in the caller's parameters. Without filters `ShowGridBox` loads the rows at
 * once; with them, a first page asks for the values and its button loads. `LoadRows` takes the
 * rows from `QueryRows` or `ListRows` and hands them to `Fill`, which adds a tick column where
 * selection is on. `btnTamamClick` gathers the chosen rows into `ResultList`. `ReturnValue` is 0
 * while the box is open, 1 when rows were taken and -1 when it was closed otherwise.
 */
#include "ui/grid/grid_box.h"

#include "core/db/db_errors.h"
#include "core/db/sql.h"
#include "core/db/sql_scan.h"
#include "core/lib/exception_engine.h"
#include "core/lib/sql_text.h"
#include "core/lib/text_helpers.h"
#include "core/lib/trace.h"
#include "core/session/session.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/grid_export.h"
#include "ui/grid/list_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Secim{5589, 0};
constexpr Message Vazgec{-37};
constexpr Message Tamam{-44};
constexpr Message Gonder{-1466};
constexpr Message Gruplama{872, 4};
constexpr Message Tablo{-1677};
constexpr Message Excel{-5420};
constexpr Message TumunuSec{-5684};
constexpr Message TumunuKaldir{-5953};
constexpr Message Ileri{-6245};
constexpr Message Kisit{-6623};
constexpr Message SecimleriYapistir{-6811};
constexpr Message GosterilecekKayitYok{-7033};
constexpr Message HataOlustu{-439};
constexpr Message SecimYapin{-7331};
} // namespace msg

// With `SelectionField` on, `Fill` puts the tick column at this index and the given columns move
// one to the right. Without it, index 0 is an ordinary column.
constexpr int kTickColumn = 0;
// Above this many records the export warns that it may take long, but still runs.
constexpr int kLongExport = 64'000;
constexpr int kWidthForFourButtons = 467;
constexpr int kWidthForTwoButtons = 237;
const QColor kNotSelectable(0x80, 0x80, 0x80);

using Rows = std::vector<std::vector<Variant>>;

/// What two texts are compared by.
QString Folded(const QString& text)
{
    // " ANKARA " is compared as "ankara", but on Oracle as "ANKARA", where only the spaces around
    // it go.
    return Session().GetDBType() == dtOracle ? text.trimmed() : TurkishLower(text.trimmed());
}

/// A field called "#1558,255" is titled with message 1558 of module 255.
Caption TitleOfField(const QString& name)
{
    const QStringList numbers = name.mid(1).split(',');
    // A name without the "#", or without exactly one comma, is its own title. A part that is not a
    // number counts as 0.
    if (!name.startsWith('#') || numbers.size() != 2)
        return name;
    return Message(numbers[0].toInt(), numbers[1].left(5).toInt());
}

// The form works on its own copy of the parameters, so a box that is not modal does not depend on
// the caller's. `Params` is public because `ShowGridBox` moves the results out of it.
class TfrmKovGridBox : public TKovForm {
public:
    explicit TfrmKovGridBox(const TKovGridBoxParams& params);

    /// False when there is nothing to show.
    bool LoadRows();
    QSize sizeHint() const override;

    TKovGridBoxParams Params;

protected:
    void FormClose() override;
    void DoFormReady() override;

private:
    LayoutItem FilterRows();
    void btnNextToTableClick();
    Rows QueryRows(std::vector<TableColumn>& columns) const;
    Rows ListRows() const;
    void Fill(std::vector<TableColumn> columns, const Rows& rows);
    void ConnectGrid();
    void AddMenuItems(QMenu& menu);
    void PreSelect();
    int MarkColumn() const;
    bool IsSelectable(int record) const;
    void Tick(bool ticked, const std::function<bool(int record)>& wanted = {});
    void PasteSelections();
    std::vector<TGridRow> RowOf(int record) const;
    void btnTamamClick();

    TPageControl& pgcKovGridBox = Add<TPageControl>("pgcKovGridBox");
    TTabSheet& tsKisit = Add<TTabSheet>("tsKisit", msg::Kisit);
    TTabSheet& tsTablo = Add<TTabSheet>("tsTablo", msg::Tablo);
    TKovBitButton& btnNextToTable = Add<TKovBitButton>("btnNextToTable", msg::Ileri, nbtnNext);
    TStrGrid2& Grd = Add<TStrGrid2>("Grd");
    TPanel& pnlBottom = Add<TPanel>("pnlBottom");
    TKovBitButton& btnTumunuSec = Add<TKovBitButton>("btnTumunuSec", msg::TumunuSec, nbtnSelectAll);
    TKovBitButton& btnTumunuKaldir = Add<TKovBitButton>("btnTumunuKaldir", msg::TumunuKaldir, nbtnUnselectAll);
    TKovBitButton& btnTamam = Add<TKovBitButton>("btnTamam", msg::Tamam, nbtnOk);
    TKovBitButton& btnVazgec = Add<TKovBitButton>("btnVazgec", msg::Vazgec, nbtnCancel);
};

TfrmKovGridBox::TfrmKovGridBox(const TKovGridBoxParams& params)
    : TKovForm({.program = params.KovrelProgramNo, .owner = params.AOwner}), Params(params)
{
    // Clears the outcome of an earlier showing; `FormClose` takes a remaining 0 as a sign that
    // nothing was chosen.
    Params.ReturnValue = 0;
    SetCaption(Params.Caption);
    SetCanDoSaveFormLayout(false);
    const Column table{Grow{Grd},
                       Panel{pnlBottom, Row{Stretch{}, btnTumunuSec, btnTumunuKaldir, btnTamam, btnVazgec, Stretch{}}}};
    if (Params.Filters.empty()) {
        Form{Grow{table}}.AttachTo(*this);
    } else {
        Form{Tabs{pgcKovGridBox, Page{tsKisit, FilterRows(), Stretch{}, Buttons{btnNextToTable}},
                  Page{tsTablo, Grow{table}}}}
            .AttachTo(*this);
        tsTablo.SetVisible(false);
    }
    pnlBottom.SetVisible(Params.ShowButtons);
    for (TKovBitButton* button : {&btnTumunuSec, &btnTumunuKaldir})
        button->SetVisible(Params.SelectionField && Params.MaxAllowedSelection != 1);

    // Enter on the list takes the rows chosen, as the button does.
    btnTamam.setDefault(true);
    btnNextToTable.OnClick += [this] { btnNextToTableClick(); };
    btnTumunuSec.OnClick += [this] { Tick(true); };
    btnTumunuKaldir.OnClick += [this] { Tick(false); };
    btnTamam.OnClick += [this] { btnTamamClick(); };
    btnVazgec.OnClick += [this] { Close(); };
    ConnectGrid();
}

QSize TfrmKovGridBox::sizeHint() const
{
    // The buttons must fit side by side.
    const int narrowest = !Params.ShowButtons ? 0 : Params.SelectionField ? kWidthForFourButtons : kWidthForTwoButtons;
    return {std::max(Params.Width, narrowest), Params.Height};
}

LayoutItem TfrmKovGridBox::FilterRows()
{
    LayoutItems rows;
    for (const TGridFilter& filter : Params.Filters) {
        const auto isItsColumn = [&](const TableColumn& column) {
            return SameText(column.DataField, filter.FieldName);
        };
        // A filter whose field is not among the given columns gets no edit. The later steps look
        // for the edit by its name, "txt" and the field, and a filter without one restricts
        // nothing.
        if (std::ranges::none_of(Params.Columns, isItsColumn))
            continue;
        auto& edit = Add<TKovEdit>("txt" + filter.FieldName);
        if (!filter.OnRehberCall) {
            rows.push_back(Field{filter.Caption, edit});
            continue;
        }
        auto& button = Add<TRehberBtn>("rhb" + filter.FieldName);
        // `edit` refers to the control itself and not to a local object, so the captured reference
        // stays valid after this method returns.
        button.OnClick += [&edit, call = filter.OnRehberCall] { call(edit); };
        rows.push_back(Field{filter.Caption, edit, button});
    }
    return Column(rows);
}

void TfrmKovGridBox::btnNextToTableClick()
{
    // The typed texts are put into `Params`, where `QueryRows` and `ListRows` read them. An empty
    // text lifts the restriction of an earlier round.
    for (TGridFilter& filter : Params.Filters) {
        const Component* edit = FindComponent("txt" + filter.FieldName);
        filter.FilterValue = edit ? edit->Text() : QString();
    }
    LoadRows();
    tsTablo.SetVisible(true);
    pgcKovGridBox.SetActivePage(tsTablo);
}

bool TfrmKovGridBox::LoadRows()
{
    // There must be columns, given or to be created, and a source of rows. A statement that finds
    // no rows still passes and shows an empty table.
    if ((Params.Columns.empty() && !Params.AutoCreateColumns) || (Params.SQL.isEmpty() && Params.ListSource.empty())) {
        Tell(msg::GosterilecekKayitYok);
        return false;
    }
    // A copy, since `Fill` adds the tick column and changes titles. The next load, with other
    // filters, starts from the given columns again.
    std::vector<TableColumn> columns = Params.Columns;
    const Rows rows = Params.SQL.isEmpty() ? ListRows() : QueryRows(columns);
    Fill(std::move(columns), rows);
    return true;
}

Rows TfrmKovGridBox::QueryRows(std::vector<TableColumn>& columns) const
{
    QStringList conditions;
    // The namespace is spelled out because the member `Params` hides the type of that name here.
    tavelmor::Params values = Params.SQLParams;
    for (const TGridFilter& filter : Params.Filters) {
        if (filter.FilterValue.isEmpty() || !FindComponent("txt" + filter.FieldName))
            continue;
        const QString& field = CheckedSQLName(filter.FieldName);
        const QString name = "ngb_" + BareName(field);
        // The server compares as the list's rows are compared: trimmed, and in any case but on Oracle.
        const QString text = QString("btrim(CAST(%1 AS varchar(4000)), E' \\t\\n\\r\\f\\v')").arg(field);
        conditions << QString("%1 = :%2").arg(TurkishCaselessSQL(text), name);
        values.append({name, Folded(filter.FilterValue)});
    }
    DbRows found;
    try {
        // The statement becomes a subquery, so that the conditions apply to its result columns.
        // The line break ends a `--` comment in its last line, which would otherwise swallow the
        // closing bracket.
        found =
            Select(conditions.isEmpty() ? Params.SQL
                                        : "SELECT * FROM (" + Params.SQL + "\n) NGB WHERE " + conditions.join(" AND "),
                   values);
        // A column that the statement lacks is its fault, also when it finds no rows.
        for (const TableColumn& column : columns) {
            if (!Params.AutoCreateColumns && found.Columns().IndexOf(column.DataField) < 0)
                throw EDatabaseError(QString("Sorgu: \"%1\" alanı bulunamadı.").arg(column.DataField));
        }
    } catch (const Exception& error) {
        // A statement is no reason for a user, and may hold values that its caller wrote into it: it goes to the
        // developers' trace, and the user reads the program's words, with the server's folded away.
        WriteDebugInfo(error.Message, Params.SQL);
        RaiseFailure(msg::HataOlustu, error);
    }
    if (Params.AutoCreateColumns) {
        columns.clear();
        for (const DbColumn& field : found.Columns())
            columns.emplace_back(field.Name, TitleOfField(field.Name));
    }
    Rows rows;
    for (const DbRow& row : found) {
        std::vector<Variant>& cells = rows.emplace_back();
        // Cells are fetched by field name but kept in the order of `columns`, as `Fill` matches
        // them by position.
        for (const TableColumn& column : columns)
            cells.push_back(row[column.DataField]);
    }
    return rows;
}

Rows TfrmKovGridBox::ListRows() const
{
    // The cells of a list row belong to the columns by position. Each filter works on what the one
    // before left, so a row must match them all, and a row too short to reach the column drops
    // out.
    Rows rows = Params.ListSource;
    for (size_t column = 0; column < Params.Columns.size(); ++column) {
        for (const TGridFilter& filter : Params.Filters) {
            if (filter.FilterValue.isEmpty() || !SameText(filter.FieldName, Params.Columns[column].DataField))
                continue;
            std::erase_if(rows, [&](const std::vector<Variant>& row) {
                return column >= row.size() || Folded(row[column].AsString()) != Folded(filter.FilterValue);
            });
        }
    }
    return rows;
}

void TfrmKovGridBox::Fill(std::vector<TableColumn> columns, const Rows& rows)
{
    for (TableColumn& column : columns) {
        if (column.Title.IsEmpty())
            column.Title = column.DataField;
        // Titles that come with a query may be in an old code page.
        if (!Params.SQL.isEmpty())
            column.Title = TurkceKarakterDuzelt(column.Title.Text());
    }
    // The tick column goes in before `SetColumns`, and each row below gets a leading false, so
    // that cells and columns stay aligned.
    if (Params.SelectionField) {
        TableColumn tick = TableColumn({}, msg::Secim, Params.SelectionFieldWidth).Check().Editable();
        tick.Sortable = tick.Customizable = false;
        tick.Filterable = Params.FilterSelectionField;
        columns.insert(columns.begin(), tick);
    }
    Grd.SetColumns(std::move(columns));
    {
        const TableUpdate update(Grd);
        Grd.ClearRecords();
        for (std::vector<Variant> row : rows) {
            if (Params.SelectionField)
                row.insert(row.begin(), false);
            // Short rows are filled up and long ones cut to the number of columns: a tick column
            // and three others make four cells.
            row.resize(Grd.ColumnCount());
            Grd.AppendRecord(row);
        }
        if (Params.SelectionField)
            PreSelect();
    }
    std::vector<int> groups;
    for (const QString& field : Params.GroupFields)
        groups.push_back(Grd.FindColumn(field));
    std::erase(groups, -1);
    // What the parameters ask for is set first, so a stored layout, loaded last, can override it.
    Grd.SetGroupColumns(groups);
    Grd.ShowFilterRow(Params.FilterRow);
    Grd.ShowGroupByBox(Params.GroupByBox);
    if (Params.ApplyBestFit)
        Grd.ApplyBestFit();
    // A layout is stored through the grid's menu, and so only a grid with the menu takes one back.
    if (Params.ShowDefaultPopUp && !Params.ShowOwnPopUp)
        Grd.LoadLayoutGrid();
    if (Grd.ShownRowCount() > 0)
        Grd.SetCurrentRow(0);
}

void TfrmKovGridBox::PreSelect()
{
    // Given keys outrank the default: only records whose `ReturnField` is among them are ticked,
    // and `SelectionFieldDefaultValueForAll` counts just when the list is empty. Without a
    // `ReturnField` column, given keys match nothing.
    const bool hasKey = !Params.ReturnField.isEmpty() && Grd.FindColumn(Params.ReturnField) >= 0;
    for (int record = 0; record < Grd.RecordCount(); ++record) {
        const bool listed = hasKey && Params.PreSelectedList.contains(
                                          Grd.ValueAt(Params.ReturnField, record).AsString(), Qt::CaseInsensitive);
        if (Params.PreSelectedList.isEmpty() ? Params.SelectionFieldDefaultValueForAll : listed)
            Grd.SetValueAt(kTickColumn, record, true);
    }
}

void TfrmKovGridBox::ConnectGrid()
{
    Grd.ColumnAutoWidth = Params.ColumnAutoWidth;
    Grd.GonderEnable = false;
    Grd.HasPopupMenu = Params.ShowDefaultPopUp;
    Grd.OwnMenuOnly = Params.ShowOwnPopUp;
    Grd.SetColumnMoving(Params.ColumnMoving || Params.GroupByBox);
    Grd.OnBuildMenu += [this](QMenu& menu) { AddMenuItems(menu); };
    Grd.OnCanEdit += [this](int column, int record, bool& allowed) {
        if (Params.SelectionField && column == kTickColumn)
            allowed = IsSelectable(record);
    };
    // The caller's drawing runs first, so the grey of a row that cannot be selected replaces its
    // background.
    Grd.OnCellStyle += [this](int column, int record, CellStyle& style) {
        if (Params.DrawCell)
            Params.DrawCell(Grd.ColumnAt(column).DataField, RowOf(record), style);
        if (!IsSelectable(record))
            style.background = kNotSelectable;
    };
    Grd.OnCellClick += [this](int column, int record) {
        if (Params.CellClick)
            Params.CellClick(Grd.ColumnAt(column).DataField, RowOf(record));
    };
    if (!Params.SelectionField && Params.DblClkOk)
        Grd.OnDblClick += [this] { btnTamamClick(); };
    // The ticks are the only cells taken, by Space: Enter on them does not go on to the next row's, but takes the
    // rows ticked, as from any other column.
    Grd.OnKeyDown += [this](KeyStroke& key) {
        const bool inFilterRow = qobject_cast<const QLineEdit*>(QApplication::focusWidget());
        if (Params.SelectionField && key.Is(Qt::Key_Return) && !EnterMovesOn() && !Grd.IsEditing() && !inFilterRow &&
            Grd.CurrentColumn() == kTickColumn) {
            key.Handled = true;
            btnTamamClick();
        }
    };
}

void TfrmKovGridBox::AddMenuItems(QMenu& menu)
{
    AddMenuCommand(AddSubMenu(menu, "mnGonder", msg::Gonder), "pExceleGoner", msg::Excel, [this] {
        if (!MayExportGrid(Grd))
            return;
        if (Grd.RecordCount() > kLongExport)
            Tell("Gösterilecek kayıt sayısı çok fazla olduğu için işlem uzun sürebilir");
        if (Params.SentToExcel)
            Params.SentToExcel();
        else
            SendToExcel(Grd);
    });
    // The grid's own menu has its grouping entry.
    if (Params.ShowOwnPopUp && Params.GroupByBox) {
        AddMenuCommand(
            menu, "mniGruplama", msg::Gruplama,
            [this] {
                // When the group box closes, column moving falls back to what the parameters say.
                const bool grouping = !Grd.GroupByBoxVisible();
                Grd.ShowGroupByBox(grouping);
                Grd.SetColumnMoving(grouping || Params.ColumnMoving);
            },
            Grd.GroupByBoxVisible());
    }
    if (Params.SelectionField)
        AddMenuCommand(menu, "pPasteFromClipBorad", msg::SecimleriYapistir, [this] { PasteSelections(); });
}

int TfrmKovGridBox::MarkColumn() const
{
    // The result -1 stands for no marking, which makes all records selectable. It comes from an
    // empty field name or value, or from a field that is no column.
    const bool marked = !Params.SelectableInfoFieldName.isEmpty() && !Params.SelectableInfoTrueValue.isEmpty();
    return marked ? Grd.FindColumn(Params.SelectableInfoFieldName) : -1;
}

bool TfrmKovGridBox::IsSelectable(int record) const
{
    const int mark = MarkColumn();
    return mark < 0 || Folded(Grd.ValueAt(mark, record).AsString()) == Folded(Params.SelectableInfoTrueValue);
}

void TfrmKovGridBox::Tick(bool ticked, const std::function<bool(int record)>& wanted)
{
    // The shown records are listed before the first tick is written, so a filter on the tick
    // column cannot change the list midway. Rows hidden by a filter keep their ticks as they are.
    const std::vector<int> records = Grd.ShownRecords();
    const TableUpdate update(Grd);
    for (const int record : records) {
        if (IsSelectable(record) && (!wanted || wanted(record)))
            Grd.SetValueAt(kTickColumn, record, ticked);
    }
}

void TfrmKovGridBox::PasteSelections()
{
    // The keys are looked for in the column after the mark column, or after the tick column when
    // nothing is marked: a mark in column 3 gives 4, no mark gives 1.
    const int keyColumn = std::max(MarkColumn(), kTickColumn) + 1;
    if (keyColumn >= Grd.ColumnCount())
        return;
    QSet<QString> keys;
    // The trimming in `Folded` also takes off a line's carriage return. Blank lines leave an empty
    // key, which is removed below, or it would tick records whose cell is empty.
    for (const QString& line : QGuiApplication::clipboard()->text().split('\n'))
        keys << Folded(line);
    keys.remove({});
    // Underscores are taken out of the cell but not out of the line, so the cell "AB_12" matches
    // the line "AB12". Ticks set earlier stay.
    Tick(true,
         [&](int record) { return keys.contains(Folded(Grd.ValueAt(keyColumn, record).AsString().remove('_'))); });
}

std::vector<TGridRow> TfrmKovGridBox::RowOf(int record) const
{
    std::vector<TGridRow> row;
    for (int column = 0; column < Grd.ColumnCount(); ++column)
        row.push_back({Grd.ColumnAt(column).DataField, Grd.ValueAt(column, record).AsString()});
    return row;
}

void TfrmKovGridBox::btnTamamClick()
{
    // A box that found nothing to show after its restrictions has no columns, and so nothing ticked.
    const bool loaded = Grd.ColumnCount() > 0;
    // With a tick column the ticks alone decide. Otherwise the first selected record is taken, or
    // the current one when none is selected.
    std::vector<int> records = !loaded                 ? std::vector<int>()
                               : Params.SelectionField ? Grd.CheckedRecords(kTickColumn)
                                                       : Grd.SelectedRecords();
    if (!Params.SelectionField && records.empty() && Grd.CurrentRecord() >= 0)
        records = {Grd.CurrentRecord()};
    if (!Params.SelectionField && records.size() > 1)
        records.resize(1);

    std::vector<std::vector<TGridRow>> chosen;
    for (const int record : records) {
        if (Params.ReturnRow)
            chosen.push_back(RowOf(record));
        else if (!Params.ReturnField.isEmpty() && Grd.FindColumn(Params.ReturnField) >= 0)
            chosen.push_back({{Params.ReturnField, Grd.ValueAt(Params.ReturnField, record).AsString()}});
    }
    if (Params.SelectionField && Params.NotCloseWithoutSelection && chosen.empty())
        return Tell(msg::SecimYapin);
    // A negative maximum sets no limit. With a maximum of 3, four rows are refused and the box
    // stays open.
    if (Params.MaxAllowedSelection >= 0 && std::ssize(chosen) > Params.MaxAllowedSelection)
        return Tell(QString("Maksimum %1 seçim sayısı aşıldı!").arg(Params.MaxAllowedSelection));
    // Rows that the parameters held already stay in front.
    std::ranges::move(chosen, std::back_inserter(Params.ResultList));
    Params.ReturnValue = 1;
    Close(ModalResult::Ok);
}

void TfrmKovGridBox::DoFormReady()
{
    TKovForm::DoFormReady();
    // Columns fitted to their whole texts show them so: the box grows to hold them all, as far as the screen allows.
    // The other boxes keep the size they were given, their columns sharing it.
    const auto whole = [](const TableColumn& column) { return column.WholeTexts; };
    if (!Params.ApplyBestFit || std::ranges::none_of(Params.Columns, whole))
        return;
    const int missing = Grd.WidthForColumns() - Grd.width();
    if (missing <= 0)
        return;
    const QRect room = screen() ? screen()->availableGeometry() : QRect(x(), y(), width() + missing, height());
    // On a screen from 0 to 1920, a box 600 wide at 400 that lacks 200 becomes 800 wide and moves
    // to 300. As `wider` never exceeds the screen, the lower bound of the clamp below cannot pass
    // its upper one.
    const int wider = std::min(width() + missing, room.width());
    // It grows on both sides, as it stood centred, and stays on the screen.
    const int left = std::clamp(x() - (wider - width()) / 2, room.left(), room.right() + 1 - wider);
    resize(wider, height());
    move(left, y());
}

void TfrmKovGridBox::FormClose()
{
    // A 0 left here means that the box was closed without taking anything. The size is kept too,
    // so that a modal caller gets back the one the user left.
    if (Params.ReturnValue == 0)
        Params.ReturnValue = -1;
    Params.Width = width();
    Params.Height = height();
}

} // namespace

QString TKovGridBoxParams::GetKeyFields() const
{
    return KeyFields.isEmpty() ? ReturnField : KeyFields;
}

QStringList TKovGridBoxParams::ResultValues() const
{
    QStringList values;
    // Takes the first value of each row, so no row may be empty. Where just the `ReturnField` was
    // returned, that is its value.
    for (const std::vector<TGridRow>& row : ResultList)
        values << row.front().value;
    return values;
}

bool ShowGridBox(TKovGridBoxParams& params)
{
    auto box = std::make_unique<TfrmKovGridBox>(params);
    // With filters the loading waits for the first page's button. True means only that the box was
    // shown; whether rows were taken is told by `ReturnValue`.
    if (params.Filters.empty() && !box->LoadRows())
        return false;
    if (params.ShowModal) {
        box->ShowModal();
        // Results, outcome and size reach the caller only here. After a showing that is not modal,
        // `params` is as it was.
        params = std::move(box->Params);
    } else {
        // The box now frees itself on closing, so the smart pointer must give it up before it is
        // shown.
        box->SetFreeOnClose(true);
        box.release()->Show();
    }
    return true;
}

} // namespace tavelmor
