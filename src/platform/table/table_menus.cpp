// The part of TableView that the user arranges: the two menus, and the layout as a text.

#include "platform/table/table_bars.h"
#include "platform/table/table_body.h"
#include "platform/table/table_view.h"
#include "platform/turkish_text.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/menu.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenu>
#include <QWidgetAction>

namespace tavelmor {

namespace {

namespace msg {
// Each constant wraps a number whose wording comes from Text(), so these captions can change
// without touching the code. Captions without such a number are written out as literals further
// down.
constexpr Message Gruplama{-5421};
constexpr Message Kolonlar{-5434};
constexpr Message Bos{-5462};
constexpr Message TumunuTemizle{-5470};
constexpr Message FiltreyiUygula{-5489};
constexpr Message KolonlariSigdir{-5650};
constexpr Message FiltreSatiri{-7246};
} // namespace msg

// The most different texts one value list offers. Reading stops once this many are gathered, so a
// text that first appears in a later record is not listed.
constexpr int kMostFilterValues = 1000;

/// The column's different texts, in its own order.
QStringList DistinctTexts(TableView& view, int column)
{
    // Values can also stand in records not fetched yet, so the whole source is read before any are
    // gathered.
    view.FetchAllRecords();
    const CellFormat format = view.FormatOf(column);
    // The hash has one entry per display text, so records that look alike share it and the key
    // read last wins. That key serves only the sort below, which goes by CellFormat's order of
    // values and not by the letters shown.
    QHash<QString, Variant> keys;
    for (int record = 0; record < view.RecordCount() && keys.size() < kMostFilterValues; ++record)
        keys.insert(view.TextAt(column, record), format.Key(view.ValueAt(column, record)));
    QStringList texts = keys.keys();
    std::sort(texts.begin(), texts.end(),
              [&](const QString& a, const QString& b) { return CellFormat::Compare(keys[a], keys[b]) < 0; });
    return texts;
}

/// A list in which the user ticks the values to show; with none ticked, all show.
void FillValueFilter(QMenu& menu, TableView& view, int column)
{
    // A copy, so that the command below can keep the column's expression and replace only its
    // ticked texts.
    const ColumnFilter filter = view.Filters().contains(column) ? view.Filters().at(column) : ColumnFilter{};
    const QStringList texts = DistinctTexts(view, column);
    auto* list = new QListWidget;
    // Items go in following texts, so item n stands for texts[n]. The command below relies on
    // this: an empty text is shown under the Bos caption, and the caption must not end up in the
    // filter.
    for (const QString& text : texts) {
        auto* item = new QListWidgetItem(text.isEmpty() ? msg::Bos.Text() : text, list);
        item->setCheckState(filter.texts && filter.texts->contains(text) ? Qt::Checked : Qt::Unchecked);
    }
    // The action takes over the list and the menu owns the action, so the list lives as long as
    // the command that reads its ticks.
    auto* holder = new QWidgetAction(&menu);
    holder->setDefaultWidget(list);
    menu.addAction(holder);
    AddMenuCommand(menu, "mnApplyFilter", msg::FiltreyiUygula, [&view, column, filter, texts, list] {
        QSet<QString> ticked;
        for (int item = 0; item < list->count(); ++item) {
            if (list->item(item)->checkState() == Qt::Checked)
                ticked << texts[item];
        }
        // With no ticks the set is left out altogether instead of being stored empty; only the
        // expression then limits the column.
        view.SetFilter(column, {filter.expression, ticked.isEmpty() ? std::nullopt : std::optional(ticked)});
    });
}

// Offers the summaries that suit the column and marks the one in use. Choosing one writes through
// ChangeColumn, whose temporary announces the change at the end of that statement.
void AddFooterMenu(QMenu& parent, TableView& view, int column)
{
    static const std::pair<Summary, const char*> kinds[] = {{Summary::None, "Yok"},         {Summary::Sum, "Toplam"},
                                                            {Summary::Average, "Ortalama"}, {Summary::Min, "En Küçük"},
                                                            {Summary::Max, "En Büyük"},     {Summary::Count, "Adet"}};
    QMenu& menu = AddSubMenu(parent, "mnFooter", "Alt Toplam");
    // The value in record 0 helps to settle the type. In a table without records ValueAt gives an
    // empty value, and the format alone has to decide.
    const CellType type = view.FormatOf(column).TypeOf(view.ValueAt(column, 0));
    for (const auto& entry : kinds) {
        const Summary kind = entry.first;
        // Adding up needs numbers, so a text column is offered only none, smallest, largest and
        // count.
        if ((kind == Summary::Sum || kind == Summary::Average) && type != CellType::Number && type != CellType::Integer)
            continue;
        AddMenuCommand(
            menu, {}, entry.second, [&view, column, kind] { view.ChangeColumn(column)->Footer = kind; },
            view.ColumnAt(column).Footer == kind);
    }
}

void AddColumnsMenu(QMenu& parent, TableView& view)
{
    QMenu& menu = AddSubMenu(parent, "mnColumns", msg::Kolonlar);
    for (int column = 0; column < view.ColumnCount(); ++column) {
        const TableColumn& design = view.ColumnAt(column);
        // RestoreLayout respects the same flag, so neither this menu nor a stored layout shows a
        // column that was withheld from the user.
        if (!design.Customizable)
            continue;
        // Taken when the menu is built and captured by value, so the command turns the column to
        // the opposite of what its mark showed.
        const bool shown = design.ColVisible;
        // A hidden column can always be switched on, but a shown one can be switched off only
        // while another is visible. The table thus keeps at least one column, and with it a title
        // to open this menu from.
        AddMenuCommand(
            menu, {}, design.Title, [&view, column, shown] { view.ChangeColumn(column)->ColVisible = !shown; }, shown)
            .setEnabled(!shown || view.VisibleColumns().size() > 1);
    }
}

} // namespace

// Adds one command that calls run when triggered, and returns its action so that callers can go on
// to enable or disable it.
QAction& AddMenuCommand(QMenu& menu, const QString& name, const Caption& caption, std::function<void()> run,
                        std::optional<bool> checked)
{
    QAction* action = menu.addAction(caption.Text());
    action->setObjectName(name);
    // No value for checked makes a plain command; false makes a checkable one that starts without
    // its mark.
    action->setCheckable(checked.has_value());
    action->setChecked(checked.value_or(false));
    OnSignal(action, &QAction::triggered, std::move(run));
    return *action;
}

QMenu& AddSubMenu(QMenu& menu, const QString& name, const Caption& caption)
{
    QMenu* child = menu.addMenu(caption.Text().trimmed());
    // The name goes on the submenu's action because that is what stands in the parent menu, beside
    // the named commands.
    child->menuAction()->setObjectName(name);
    return *child;
}

void TableView::SetPopupMenu(TPopupMenu* menu)
{
    windowMenu_ = menu;
}

// Puts the window's commands first, then the table's own unless OwnMenuOnly is set. OnBuildMenu
// runs last, so its handler sees the complete menu and can still change it.
void TableView::BuildMenu(QMenu& menu)
{
    if (auto* own = static_cast<TPopupMenu*>(windowMenu_.data())) {
        // Runs before the actions are copied over, so any the handler adds or removes are taken
        // into account.
        own->OnPopup();
        menu.addActions(own->actions());
        menu.addSeparator();
    }
    if (!OwnMenuOnly)
        AddMenuItems(menu);
    OnBuildMenu(menu);
}

// The marks show the state at building time, while each command reads the state again when it
// runs.
void TableView::AddMenuItems(QMenu& menu)
{
    AddMenuCommand(
        menu, "mnInternalSetGrouping", msg::Gruplama, [this] { ShowGroupByBox(!GroupByBoxVisible()); },
        GroupByBoxVisible());
    AddMenuCommand(
        menu, "mnAutoFilterRow", msg::FiltreSatiri, [this] { ShowFilterRow(!FilterRowVisible()); }, FilterRowVisible());
    AddMenuCommand(menu, "mnAutosizeColumns", msg::KolonlariSigdir, [this] { ApplyBestFit(); });
}

// Builds the menu of a column title. A negative column means no particular one, and then only the
// list of columns is offered.
void TableView::BuildTitleMenu(QMenu& menu, int column)
{
    PostEdit();
    if (column >= 0 && ColumnAt(column).Sortable) {
        AddMenuCommand(menu, "mnSortAscending", "Artan Sırala", [this, column] { SortBy(column); });
        AddMenuCommand(menu, "mnSortDescending", "Azalan Sırala", [this, column] { SortBy(column, true); });
        AddMenuCommand(menu, "mnClearSorting", "Sıralamayı Kaldır", [this] {
            SetSortKeys({});
        }).setEnabled(!SortKeys().empty());
        const bool grouped = std::ranges::count(GroupColumns(), column) > 0;
        // Erasing nothing means the column was not grouped, so it is added last. From groups {2,
        // 5}, column 5 leaves {2}, and column 3 gives {2, 5, 3}.
        const auto toggleGroup = [this, column] {
            std::vector<int> columns = GroupColumns();
            if (std::erase(columns, column) == 0)
                columns.push_back(column);
            SetGroupColumns(columns);
        };
        AddMenuCommand(menu, "mnGroupByColumn", "Bu Kolona Göre Grupla", toggleGroup, grouped);
        menu.addSeparator();
    }
    if (column >= 0 && ColumnAt(column).Filterable) {
        QMenu* values = &AddSubMenu(menu, "mnFilterValues", "Değerlere Göre Filtrele");
        // Listing the values reads the whole source, so it waits until they are asked for.
        OnSignal(values, &QMenu::aboutToShow, [this, values, column] {
            // Filled only once per menu, so closing and reopening the submenu keeps ticks that are
            // not applied yet.
            if (values->isEmpty())
                FillValueFilter(*values, *this, column);
        });
        // Clears the filters of all columns, so it is enabled even when only another column is
        // filtered.
        AddMenuCommand(menu, "mnClearFilters", msg::TumunuTemizle, [this] {
            ClearFilters();
        }).setEnabled(!Filters().empty());
        menu.addSeparator();
    }
    if (column >= 0)
        AddFooterMenu(menu, *this, column);
    AddColumnsMenu(menu, *this);
}

// Writes the columns in index order, each with its place on screen, because sorting and groups
// refer to columns by index. RestoreLayout reads the same keys.
QString TableView::LayoutText() const
{
    QJsonArray columns;
    for (int column = 0; column < ColumnCount(); ++column) {
        const TableColumn& design = ColumnAt(column);
        QJsonObject stored{{"DataBinding_Field", design.DataField},
                           {"position", body_->Header().visualIndex(column)},
                           {"width", states_[column].width},
                           {"visible", design.ColVisible},
                           {"footer", static_cast<int>(design.Footer)}};
        // Columns without a filter get neither key, and "texts" is written only where a set
        // exists, so that no set and an empty set stay distinct.
        if (const auto filter = Filters().find(column); filter != Filters().end()) {
            stored["filter"] = filter->second.expression;
            if (filter->second.texts)
                stored["texts"] = QJsonArray::fromStringList(filter->second.texts->values());
        }
        columns.append(stored);
    }
    QJsonArray sorting;
    for (const SortKey& key : SortKeys())
        sorting.append(QJsonObject{{"column", key.column}, {"descending", key.descending}});
    QJsonArray groups;
    for (const int column : GroupColumns())
        groups.append(column);
    const QJsonObject layout{{"columns", columns},
                             {"sorting", sorting},
                             {"groups", groups},
                             {"groupBox", GroupByBoxVisible()},
                             {"filterRow", FilterRowVisible()}};
    return QJsonDocument(layout).toJson(QJsonDocument::Compact);
}

// Applies a text made by LayoutText. All checks come before the first change, so false means that
// the table is as it was. Text that is not valid JSON parses to an empty object and fails at the
// column count.
bool TableView::RestoreLayout(const QString& text)
{
    const QJsonObject layout = QJsonDocument::fromJson(text.toUtf8()).object();
    const QJsonArray columns = layout["columns"].toArray();
    if (columns.isEmpty() || columns.size() != std::ssize(states_))
        return false;
    // Every index in the text must still mean the same field, so a renamed or reordered column
    // rejects the whole layout.
    for (int column = 0; column < columns.size(); ++column) {
        if (!SameText(columns[column]["DataBinding_Field"].toString(), ColumnAt(column).DataField))
            return false;
    }

    // Holds announcements back until the end, so the table is arranged once and not after each
    // setting.
    const TableUpdate update(*this);
    std::map<int, int> columnsByPosition;
    for (int column = 0; column < columns.size(); ++column) {
        const QJsonValue stored = columns[column];
        columnsByPosition[stored["position"].toInt()] = column;
        // A missing or zero width leaves the present one alone.
        if (stored["width"].toInt() > 0)
            SetColumnWidth(column, stored["width"].toInt());
        // What the window or its security hides stays hidden.
        if (ColumnAt(column).Customizable)
            ChangeColumn(column)->ColVisible = stored["visible"].toBool(true);
        // A number outside the range moves to its nearer end before the cast, and a missing one
        // reads as 0.
        ChangeColumn(column)->Footer =
            static_cast<Summary>(std::clamp(stored["footer"].toInt(), 0, int(Summary::Average)));
        ColumnFilter filter{stored["filter"].toString(), {}};
        if (stored["texts"].isArray()) {
            const QStringList texts = stored["texts"].toVariant().toStringList();
            filter.texts.emplace(texts.begin(), texts.end());
        }
        // Called for columns with no stored filter too, which replaces a filter set before the
        // restore with an empty one.
        SetFilter(column, filter);
    }
    // The map yields positions from left to right, so a later move does not disturb a column
    // already placed. With stored positions 2, 0, 1 the order goes from 0,1,2 to 1,0,2 and then to
    // 1,2,0.
    for (const auto& [position, column] : columnsByPosition)
        MoveColumn(column, position);

    std::vector<SortKey> keys;
    for (const QJsonValue key : layout["sorting"].toArray())
        keys.push_back({key["column"].toInt(), key["descending"].toBool()});
    SetSortKeys(keys);
    std::vector<int> groups;
    for (const QJsonValue column : layout["groups"].toArray())
        groups.push_back(column.toInt());
    SetGroupColumns(groups);
    ShowGroupByBox(layout["groupBox"].toBool());
    // A restored filter brings the row up even if it was stored as hidden, so the user can see why
    // records are missing.
    ShowFilterRow(layout["filterRow"].toBool() || !Filters().empty());
    return true;
}

} // namespace tavelmor
