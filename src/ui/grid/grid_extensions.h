#pragma once

// What other parts of the program add to every grid.

#include "platform/table/table_column.h"

#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace tavelmor {

class TableView;

/// Adds entries to the menu of grids for as long as it lives. Define one at namespace scope:
///
///     const GridMenuExtension excel(GridMenuExtension::SendTo, [](TableView& grid, QMenu& menu) {
///         AddMenuCommand(menu, "mnExcel", msg::Excel, [&grid] { SendToExcel(grid); });
///     });
class GridMenuExtension {
public:
    /// In the "Gönder" submenu, or at the end of the menu.
    enum Place { SendTo, End };
    using Builder = std::function<void(TableView& grid, QMenu& menu)>;

    GridMenuExtension(Place place, Builder add);
    ~GridMenuExtension();
    GridMenuExtension(const GridMenuExtension&) = delete;
    GridMenuExtension& operator=(const GridMenuExtension&) = delete;

    /// Lets all that are registered for the place add their entries.
    static void Build(Place place, TableView& grid, QMenu& menu);

private:
    Place place_;
    Builder add_;
};

/// The "Gönder" submenu with what is registered for it.
QMenu& AddSendToMenu(QMenu& menu, TableView& grid);

/// The columns that users have defined for one query grid.
class ExtraColumns {
public:
    virtual ~ExtraColumns() = default;

    /// Read once, at the grid's first load. Each `DataField` is a field of `UpdateSQLText`'s statement.
    virtual std::vector<TableColumn> Columns() = 0;
    /// The statement with those fields. When this raises, or the statement does, the grid hides the columns and runs
    /// its own.
    virtual QString UpdateSQLText(const QString& sql) = 0;
    virtual void ShowWizard(const QString& originalSql) = 0;
};

class TKovrelGrid2;

/// The service that supplies them.
struct ExtraColumnsProvider {
    static constexpr const char* kServiceName = "Kullanıcı tanımlı kolonlar";
    virtual ~ExtraColumnsProvider() = default;
    virtual std::unique_ptr<ExtraColumns> For(TKovrelGrid2& grid) = 0;
};

} // namespace tavelmor
