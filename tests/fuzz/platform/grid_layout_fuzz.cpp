// A grid's layout as the user's settings give it back when its window opens again: the columns' places, widths,
// visibility, footers and filters, the sort order and the groups. An input is the stored text. Whatever it holds, the
// grid takes it or refuses it whole, and then shows, sums, filters and groups its rows, and saves a layout that it
// takes back as it stands. With TAVELMOR_FUZZ_SEED set to a path, the program writes there the layout of a grid that
// is sorted, grouped, filtered and rearranged, and stops.

#include "platform/errors.h"
#include "platform/table/table_view.h"
#include "platform/widgets/application.h"
#include "platform/widgets/focus.h"
#include "platform/widgets/layout.h"

#include <QCoreApplication>
#include <QFile>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace tavelmor;

namespace {

class Window : public QWidget, public ComponentOwner, public FocusScope {
public:
    Window() : ComponentOwner(this), FocusScope(this) {}
};

[[noreturn]] void Fault(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::abort();
}

TableView& Grid()
{
    static TableView* grid = [] {
        auto* window = new Window;
        auto& made = window->Add<TableView>("Grid");
        made.SetColumns({
            TableColumn("AD", "Ad").Editable(8),
            TableColumn("TUR", "Tür").Choices({{"A", "Alış"}, {"S", "Satış"}}).Editable(),
            TableColumn("TARIH", "Tarih").As(CellType::Date).Editable(),
            TableColumn("TUTAR", "Tutar", ndstTutar).Editable().Sum(),
            TableColumn("ADET", "Adet").As(CellType::Integer).Editable().Sum(),
            TableColumn("SEC", "Seç").Check("E", "H").Editable(),
        });
        made.AppendRecord({"Zeytin", "S", QDate(2025, 3, 1), 1234.5_d, 3, "E"});
        made.AppendRecord({"çay", "A", QDate(2025, 1, 15), 20, 1});
        made.AppendRecord({"Irmak", "S", QDate(2024, 12, 31), 100, {}, "H"});
        made.AppendRecord({"İncir", "A", {}, -3, -7});
        made.AppendRecord({{}, {}, {}, {}, {}, {}});
        Form{made}.AttachTo(*window);
        window->resize(600, 300);
        window->show();
        return &made;
    }();
    return *grid;
}

/// The grid's columns, sorting, groups and filters as they stand at first.
const QString& FirstLayout()
{
    static const QString layout = Grid().LayoutText();
    return layout;
}

/// What a user sees of the grid: every shown row's cells, each group's line and every footer.
QString Shown(const TableView& grid)
{
    QStringList rows;
    for (int row = 0; row < grid.ShownRowCount(); ++row) {
        QStringList cells;
        const RecordGroup* group = grid.GroupOfRow(row);
        for (int column = 0; column < grid.ColumnCount(); ++column)
            cells << (group ? grid.FooterText(column, group) : grid.TextAt(column, grid.RecordOfRow(row)));
        rows << (group ? "[" + group->text + "] " : QString()) + cells.join(u'|');
    }
    for (int column = 0; column < grid.ColumnCount(); ++column)
        rows << grid.FooterText(column);
    return rows.join(u'\n');
}

void WriteSeed(const char* path)
{
    TableView& grid = Grid();
    grid.SortBy("TUTAR", true);
    grid.SetGroupColumns({1});
    grid.MoveColumn("TUTAR", 1);
    grid.SetColumnWidth("AD", 133);
    grid.ChangeColumn("ADET")->Footer = Summary::Average;
    grid.SetFilter("TARIH", {"01.01.2025..31.03.2025"});
    grid.SetFilter("AD", {"*a*", QSet<QString>{"Zeytin", "çay"}});
    grid.ShowFilterRow(true);
    const QByteArray layout = grid.LayoutText().toUtf8();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(layout) != layout.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static const Application* application = new Application(*argc, *argv);
    (void)application;
    (void)FirstLayout();
    if (const char* seed = std::getenv("TAVELMOR_FUZZ_SEED")) {
        WriteSeed(seed);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TableView& grid = Grid();
    // The filter row's fields and the group box's buttons that the last layout replaced go when the event loop next
    // runs, as it does in the program between one opening of a window and the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!grid.RestoreLayout(FirstLayout()))
        Fault("The grid refuses its own first layout");
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        if (!grid.RestoreLayout(text))
            return 0;
    } catch (const Exception&) {
        return 0;
    }
    const QString shown = Shown(grid);
    (void)grid.grab();
    (void)grid.VisibleColumns();

    const QString saved = grid.LayoutText();
    if (!grid.RestoreLayout(FirstLayout()) || !grid.RestoreLayout(saved))
        Fault("The grid refuses the layout that it saved: " + saved);
    if (Shown(grid) != shown)
        Fault("The layout that the grid saved shows it otherwise: " + saved + "\n" + shown + "\n---\n" + Shown(grid));
    return 0;
}
