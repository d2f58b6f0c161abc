/*
 * Reads the rows of a statement, the grid's own or its source query's, into the table and decides
 * when that happens. Opening goes through `Refresh`, which marks a load as pending, to
 * `RetrieveData`, which runs `Load` and deals with its failure. `Load` sets up the columns once,
 * reads a first packet, puts the new rows in place of the old and then finds the current record
 * and the source's record again. `loadedSql_` and `loadedValues_` remember what the rows were read
 * with, so that a reload of the same list keeps its position. Setting another source or statement
 * closes the grid first.
 */
#include "ui/grid/query_grid.h"

#include "core/lib/environment.h"
#include "core/lib/rights.h"
#include "platform/class_name.h"
#include "platform/services.h"
#include "platform/turkish_text.h"
#include "platform/widgets/guarded.h"
#include "ui/grid/grid_extensions.h"
#include "ui/grid/grid_settings.h"
#include "ui/grid/grid_statement.h"
#include "ui/grid/query_rows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QMenu>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message KullaniciTanimliKolonlar{-7132};
constexpr Message VeriYuklemeyiAc{-7250};
constexpr Message VeriYuklemeyiKapat{-7251};
} // namespace msg

constexpr int kFirstPacket = 1000;
/// The program whose change right allows defining columns.
constexpr int kColumnDesignModule = 22;
constexpr int kColumnDesignProgram = 85;

// Flattens the parameters so that two sets can be compared with `==`; two parameters give six
// entries, and a changed order counts as a difference.
QList<Variant> ValuesOf(const Params& params)
{
    QList<Variant> values;
    for (const Param& param : params)
        values << param.Name << param.Value << param.Items;
    return values;
}

bool OffersCustomColumns(const TStrGrid& grid)
{
    return grid.CustomColumnsEnabled() && HasSession() && Session().GetUrunTipi() == ptCommercial;
}

} // namespace

TKovrelGrid2::TKovrelGrid2() : TKovrelGrid2(Style::List) {}

TKovrelGrid2::TKovrelGrid2(Style style) : style_(style)
{
    // The filter set in `LoadDetails` looks at the current record each time it runs, so a move to
    // another row needs only a rearrangement, not another read.
    OnFocusRowChanged += [this](int, int) {
        if (detail_)
            detail_->Rearrange();
    };
}

TKovrelGrid2::~TKovrelGrid2()
{
    // `source_` is a `QPointer`: it is null here when the query was destroyed before the grid.
    if (source_)
        StopListening(*source_);
}

TXQuery* TKovrelGrid2::SourceQuery() const
{
    return source_;
}

void TKovrelGrid2::SetSourceQuery(TXQuery* query)
{
    if (query == source_)
        return;
    SetActive(false);
    if (source_)
        StopListening(*source_);
    source_ = query;
    if (source_)
        Listen(*source_);
}

const QString& TKovrelGrid2::SQL() const
{
    return sql_;
}

void TKovrelGrid2::SetSQL(const QString& sql, const Params& params)
{
    if (sql == sql_ && ValuesOf(params) == ValuesOf(params_))
        return;
    SetActive(false);
    sql_ = sql;
    params_ = params;
}

TXQuery& TKovrelGrid2::GridQuery()
{
    return gridQuery_;
}

// The grid's own SQL wins over the source's. A list grid keeps the order of its own SQL as
// written; a paged grid's SQL, and the source's statement in both styles, go through
// `WithDefaultOrder` with the key fields.
QString TKovrelGrid2::Statement() const
{
    const bool own = !sql_.trimmed().isEmpty() || !source_;
    const QString sql = WithoutServerHints(own ? sql_ : source_->SetParamsValues());
    return sql.isEmpty() || (own && style_ == Style::List) ? sql : WithDefaultOrder(sql, KeyFields());
}

// The source's parameters also serve the grid's own SQL as long as `SetSQL` was given none.
Params TKovrelGrid2::Parameters() const
{
    return params_.isEmpty() && source_ ? source_->NamedParams() : params_;
}

QStringList TKovrelGrid2::KeyFields() const
{
    QStringList fields;
    for (const QString& field : source_ ? source_->MasterFields() : QStringList()) {
        if (!field.startsWith('*'))
            fields << WithoutTablePrefix(field);
    }
    return fields;
}

QueryRows* TKovrelGrid2::Rows() const
{
    return dynamic_cast<QueryRows*>(Source());
}

bool TKovrelGrid2::Active() const
{
    return active_;
}

void TKovrelGrid2::SetActive(bool active)
{
    if (active == active_)
        return;
    if (active)
        return Refresh();
    // Clearing `loadPending_` also calls off a load that `Refresh` has queued: `LoadPending` then
    // finds nothing to do.
    active_ = loadPending_ = false;
    sourceRecord_ = -1;
    SetSource(nullptr);
}

void TKovrelGrid2::Refresh()
{
    if (Statement().isEmpty())
        return SetActive(false);
    // Whoever needs the rows before the queued call runs, such as `FindKeyRecord`, calls
    // `LoadPending` itself. The queued call then finds the flag cleared, and several refreshes in
    // a row end in one load.
    active_ = loadPending_ = true;
    if (AsyncBinding)
        RunLater(this, [this] { LoadPending(); });
    else
        LoadPending();
}

void TKovrelGrid2::LoadPending()
{
    if (loadPending_)
        RetrieveData();
}

void TKovrelGrid2::RetrieveData()
{
    loadPending_ = false;
    if (!active_)
        return;
    QElapsedTimer timer;
    timer.start();
    // Taken before `Load`, which may switch `AsyncBinding` off.
    const bool deferred = AsyncBinding;
    try {
        Load();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& error) {
        // Rows of an earlier statement must not pass for this one's.
        active_ = style_ == Style::List;
        // With no loaded statement, `ShowsCurrentStatement` is false, so a list grid, which stays
        // active without rows, reads again when its source is next activated.
        loadedSql_.clear();
        SetSource(nullptr);
        RaiseWarning("XGrid - Open \r\n" + error.Message);
    }
    const qint64 fetched = timer.restart();
    Settle();
    OnAfterScroll();
    if (FindParamSwitch("SHOWGRIDMETRICS") && Owner() && Owner()->RootWidget()) {
        Owner()->RootWidget()->setWindowTitle(QString("Data Fetch %1 ms  Gridmode= %2 ms   AsyncMode: %3  ")
                                                  .arg(fetched)
                                                  .arg(timer.elapsed())
                                                  .arg(deferred ? "E" : "H"));
    }
}

bool TKovrelGrid2::ShowsCurrentStatement() const
{
    return loadedSql_ == Statement() && loadedValues_ == ValuesOf(Parameters());
}

void TKovrelGrid2::Load()
{
    SetUpColumns();
    // Must be asked before the next two lines overwrite what it compares with.
    const bool sameList = Rows() && ShowsCurrentStatement();
    loadedSql_ = Statement();
    loadedValues_ = ValuesOf(Parameters());
    if (!DataLoadEnable)
        return SetSource(nullptr);

    const QList<Variant> currentKey = sameList ? Rows()->KeyOf(CurrentRecord()) : QList<Variant>();
    const int currentRecord = sameList ? CurrentRecord() : 0;
    // The first packet reaches past the current record, so that its key can be found again: with
    // record 2500 current, 3500 rows are asked for.
    std::unique_ptr<QueryRows> rows = ReadRows(kFirstPacket + std::max(currentRecord, 0));
    if (fetchAll_ && rows->HasMore())
        rows->Fetch(true);
    const int kept = rows->FindKey(currentKey);

    // Each load comes through here, so the handler of the load before is taken off first;
    // otherwise `OnWriteData` would run twice for a record. It is given a row of `Cells`: record 0
    // is row 1 in a grid with one fixed row.
    OnPrepareRecord.Remove(this);
    if (OnWriteData)
        OnPrepareRecord.Add(this, [this](int record) { OnWriteData(record + FixedRows()); });
    // The old index means nothing in the new rows; `FollowSource` finds the new one below.
    sourceRecord_ = -1;
    {
        const TableUpdate update(*this);
        SetSource(std::move(rows));
        // When the key is gone, the position is kept as far as the rows reach: record 40 in a list
        // that now has 30 becomes record 29, and in an empty list -1.
        if (sameList)
            StoreCurrentRecord(kept >= 0 ? kept : std::min(currentRecord, RecordCount() - 1));
    }
    AsyncBinding = AsyncBinding && RecordCount() == 0;
    // The flag is set even when `SaveLayoutEnable` is off, so switching that on later does not
    // bring the stored layout in. `ReadRows` may have switched it off just above.
    if (!std::exchange(layoutRead_, true) && SaveLayoutEnable)
        LoadLayoutGrid();
    LoadDetails();

    // A list that opens at its end stays there, and only marks where its source stands.
    const bool openAtEnd = ShowLastRecord && style_ == Style::Paged && !sameList;
    if (AfterPostFocusLastRecord || openAtEnd) {
        FetchAllRecords();
        SetCurrentRow(ShownRowCount() - 1);
    } else if (!sameList) {
        SetCurrentRow(0);
    }
    FollowSource(!openAtEnd);
}

// Runs once, before the first read. `Load` relies on it for the stored `DataLoadEnable`, and
// `ReadRows` for the users' columns.
void TKovrelGrid2::SetUpColumns()
{
    if (std::exchange(columnsSetUp_, true))
        return;
    RefreshColumnsNDSValues();
    if (!MD_DetailSQL.isEmpty()) {
        detail_ = new TableView;
        layout()->addWidget(detail_);
        std::vector<TableColumn> columns = Columns();
        std::erase_if(columns, [](const TableColumn& column) { return column.Level == 0; });
        detail_->SetColumns(columns);
        // Goes backwards, so that a removal does not shift the columns still to be looked at.
        for (int column = ColumnCount() - 1; column >= 0; --column) {
            if (ColumnAt(column).Level != 0)
                RemoveColumn(column);
        }
    }
    if (auto* provider = FindService<ExtraColumnsProvider>();
        provider && OffersCustomColumns(*this) && ColumnCount() > 0) {
        extraColumns_ = provider->For(*this);
        for (TableColumn& column : extraColumns_->Columns()) {
            column.Extended = true;
            AddColumn(std::move(column));
        }
    }
    if (SaveLayoutEnable && ShowDataLoadMenu) {
        const QJsonDocument stored = QJsonDocument::fromJson(ReadGridSetting(LayoutInfoKey()).toUtf8());
        // Without a stored choice the value that the program set stays.
        DataLoadEnable = stored["DataLoadEnable"].toBool(DataLoadEnable);
    }
}

// Also sets `originalSql_`, which `ReadRows` and the menu hand to the users' columns. With
// `RemoveWildCharFromQuery`, columns A and B and a key K that has no column give the fields A, B,
// K: without K the rows could not be matched with the source.
QString TKovrelGrid2::PreparedStatement()
{
    const QString sql = Statement();
    originalSql_ = UpperCaseOutsideQuotes(sql);
    if (!RemoveWildCharFromQuery)
        return sql;
    QStringList fields;
    for (const TableColumn& column : Columns()) {
        if (!column.DataField.isEmpty() && !column.Extended)
            fields << column.DataField;
    }
    for (const QString& key : KeyFields()) {
        if (FindColumn(key) < 0)
            fields << key;
    }
    return ExpandSelectStar(sql, fields);
}

std::unique_ptr<QueryRows> TKovrelGrid2::ReadRows(int packet)
{
    if (source_ && !source_->DefaultDataBase)
        gridQuery_.CopyLoginFrom(*source_);
    const QString sql = PreparedStatement();
    const auto read = [&](const QString& statement, bool userSql = false) {
        return std::make_unique<QueryRows>(gridQuery_, statement, Parameters(), KeyFields(), packet, userSql);
    };
    // After one failure the users' columns are not merged in again for the life of this grid.
    if (extraColumnsFailed_ || std::ranges::none_of(Columns(), &TableColumn::Extended))
        return read(sql);
    // An error here may come from the users' definitions alone, so it does not end the load: their
    // columns are hidden and the plain statement is read below.
    try {
        return read(extraColumns_->UpdateSQLText(originalSql_), true);
    } catch (const Exception&) {
        extraColumnsFailed_ = true;
        SaveLayoutEnable = false;
        for (int column = 0; column < ColumnCount(); ++column) {
            if (ColumnAt(column).Extended)
                ChangeColumn(column)->Hidden();
        }
    }
    return read(sql);
}

void TKovrelGrid2::LoadDetails()
{
    if (!detail_)
        return;
    TXQuery details;
    details.CopyLoginFrom(gridQuery_);
    details.FetchFromNativeQuery = true;
    details.RecSQL(WithoutServerHints(MD_DetailSQL), Parameters());
    BindSnapshot(*detail_, details);
    const QStringList masterFields = MD_MasterKeyFieldNames.split(';', Qt::SkipEmptyParts);
    const QStringList detailFields = MD_DetailKeyFieldNames.split(';', Qt::SkipEmptyParts);
    // The detail rows of all master records are read together, and this picks those of the current
    // one. Both field lists must be equally long: "A;B" against "A" shows no row, while two empty
    // lists show every row as long as a record is current.
    detail_->SetRecordFilter([=, this](int record) {
        const auto tied = [&](const QString& master, const QString& detail) {
            return FieldValue(master, CurrentRecord()) == detail_->FieldValue(detail, record);
        };
        return CurrentRecord() >= 0 && std::ranges::equal(masterFields, detailFields, tied);
    });
}

TableView* TKovrelGrid2::DetailView() const
{
    return detail_;
}

// Takes effect with the next load. Passing false leaves the group box as it is.
void TKovrelGrid2::SetFetchAll(bool all)
{
    fetchAll_ = all;
    if (all)
        ShowGroupByBox(true);
}

QString TKovrelGrid2::SortedFieldName() const
{
    return SortKeys().empty() ? QString()
                              : AsciiUpper(WithoutTablePrefix(ColumnAt(SortKeys().front().column).DataField));
}

QString TKovrelGrid2::SortedOrder() const
{
    if (SortKeys().empty())
        return {};
    return SortKeys().front().descending ? "DESC" : "ASC";
}

const QString& TKovrelGrid2::OriginalQuerySQL() const
{
    return originalSql_;
}

QString TKovrelGrid2::GridControlName() const
{
    const QWidget* form = nullptr;
    // Goes up to the window itself and keeps the last match, so the outermost `ComponentOwner`
    // gives the name. Without one the name starts with the point.
    for (const QWidget* level = parentWidget(); level; level = level->isWindow() ? nullptr : level->parentWidget()) {
        if (dynamic_cast<const ComponentOwner*>(level))
            form = level;
    }
    return (form ? ClassNameOf(typeid(*form)) : QString()) + '.' + Name();
}

QString TKovrelGrid2::GridUniqName() const
{
    return "KCXGRIDVIEW_" + GridControlName();
}

void TKovrelGrid2::SaveDataLoadSwitch() const
{
    // `SetUpColumns` reads this back under the same key and the same JSON name; the two must
    // change together.
    if (SaveLayoutEnable)
        WriteGridSetting(LayoutInfoKey(), QJsonDocument(QJsonObject{{"DataLoadEnable", DataLoadEnable}}).toJson());
}

void TKovrelGrid2::SaveLayoutGrid()
{
    TStrGrid2::SaveLayoutGrid();
    SaveDataLoadSwitch();
}

void TKovrelGrid2::DeleteLayoutGrid()
{
    TStrGrid2::DeleteLayoutGrid();
    DeleteGridSetting(LayoutInfoKey());
}

void TKovrelGrid2::AddMenuItems(QMenu& menu)
{
    TStrGrid2::AddMenuItems(menu);
    // The entry is found by its object name, so the inherited entries must have been added before.
    if (auto* sendTo = menu.findChild<QAction*>("mnInternalGonderItem"); sendTo && !active_)
        sendTo->setEnabled(false);
    menu.addSeparator();
    if (ShowDataLoadMenu) {
        AddMenuCommand(menu, "mnInternalCanDataLoadItem",
                       DataLoadEnable ? msg::VeriYuklemeyiKapat : msg::VeriYuklemeyiAc, [this] {
                           DataLoadEnable = !DataLoadEnable;
                           SaveDataLoadSwitch();
                           // Unlike `Refresh`, this leaves a closed grid closed. When the switch
                           // went off, `Load` empties the grid.
                           RetrieveData();
                       });
    }
    // `originalSql_` stays empty until a first read, so the entry is missing while data loading
    // has been off from the start.
    if (OffersCustomColumns(*this) && !originalSql_.isEmpty()) {
        const auto define = [this] {
            if (!extraColumns_)
                extraColumns_ = RequireService<ExtraColumnsProvider>().For(*this);
            extraColumns_->ShowWizard(originalSql_);
        };
        AddMenuCommand(menu, "mnInternalCustomizationItem", msg::KullaniciTanimliKolonlar, define)
            .setEnabled(RightsRefusal(kColumnDesignModule, kColumnDesignProgram, Access::Change).isEmpty());
    }
}

TKovrelGrid::TKovrelGrid() : TKovrelGrid2(Style::Paged)
{
    SetFixedRows(1);
    SetMultiSelect(false);
    // With this off, `Refresh` has the rows in place when it returns, or has dealt with the
    // failure.
    AsyncBinding = false;
}

QString TKovrelGrid::GridUniqName() const
{
    return "XGRID_" + GridControlName();
}

void TKovrelGrid::ClickTitle(int column, bool add)
{
    // `SearchColumn` looks in the source's table, so without a table name, or while the grid is
    // closed, a click does what it does in the list grid.
    if (!Active() || !SourceQuery() || SourceQuery()->TableName.isEmpty())
        TKovrelGrid2::ClickTitle(column, add);
    else if (ColumnAt(column).DataField.trimmed().isEmpty())
        QApplication::beep();
    else
        ShowKovEdit(column);
}

} // namespace tavelmor
