#pragma once

#include "platform/table/table_column.h"

#include <QHash>
#include <QTableView>

class QLabel;

namespace tavelmor {

class TableHeader;
class TableView;
struct RecordGroup;

/// The cells of a `TableView` as one of Qt's item views. It paints, scrolls and selects; what a key or a click means
/// it leaves to the view.
class TableBody : public QTableView {
public:
    explicit TableBody(TableView& view);

    TableHeader& Header() const;
    QLabel& Corner() const;
    /// Tells Qt how many rows and columns there are now, and draws them anew.
    void Sync();
    /// The part of a cell that its buttons leave free.
    QRect TextRect(const QModelIndex& index) const;
    int ButtonsWidth(const TableColumn& column) const;
    void PaintCell(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    void keyboardSearch(const QString& search) override;

    // The frozen columns, which the view's cells scroll beneath: how wide they are together, and where one of them
    // stands in the viewport (-1 for a column that scrolls).
    int FrozenWidth() const;
    int FrozenLeft(int column) const;
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    /// Where the view keeps its rows, room for its titles, over however many lines they break, and those rows.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    class Items;

    int ButtonWidth(const CellButton& button) const;
    QRect ButtonRect(const QModelIndex& index, int button) const;
    int ButtonAt(const QPoint& position) const;
    void PaintRecordCell(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void PaintGroupTitle(QPainter& painter, int row, const RecordGroup& group) const;
    void PaintFrozen(QPainter& painter);
    QColor GridColor() const;
    void PaintGridLines(QPainter& painter) const;
    /// The columns that are frozen and shown, in their order on the screen.
    QList<int> FrozenShown() const;
    void Pressed(QMouseEvent& event);
    QString HintAt(const QPoint& position) const;

    TableView& view_;
    Items* items_;
    TableHeader* header_;
    QLabel* corner_;
    /// By row and column: summing a group at every repaint would make scrolling slow.
    mutable QHash<std::pair<int, int>, QString> groupFooters_;
    mutable bool paintFailed_ = false;
    /// The height of the titles when the geometry was last laid out: a change of it changes the least size.
    int titlesHeight_ = 0;
};

} // namespace tavelmor
