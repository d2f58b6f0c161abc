#pragma once

// The strips around a `TableView`'s cells.

#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QStringList>

#include "platform/table/title_breaks.h"

#include <vector>

class QLineEdit;
class QTableView;

namespace tavelmor {

class TableView;

/// Between a cell's edge and its text.
inline constexpr int kCellPadding = 5;

QFont BoldFont(const QWidget& widget);

/// The titles, with the filter row below them.
class TableHeader : public QHeaderView {
public:
    TableHeader(TableView& view, QTableView& body);

    int TitleHeight() const;
    /// With room for the arrow of a sorted column.
    int TitleWidth(int column) const;
    /// The narrowest width at which the title takes no more than so many lines; its longest word stays whole.
    int TitleWidthIn(int column, int lines) const;
    /// The lines the title takes in a column of that width.
    int TitleLinesAt(int column, int width) const;
    bool FilterRowVisible() const;
    void ShowFilterRow(bool show);
    /// Gives every column its filter edit, holding its filter.
    void SyncFilters();
    void PlaceFilters();
    /// Puts the keyboard in the filter of that column; where it takes none, in the first filter that holds something,
    /// else in the first that takes one. False where none does.
    bool FocusFilter(int column);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int column) const override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    /// The lines of a column's title: those it is given, each broken between words when the view wraps titles; in a
    /// view that fits its width, within the column's width.
    QStringList TitleLines(int column) const;
    /// The lines given, each broken between words into lines of no more than `room` pixels where it can be.
    QStringList TitleLines(int column, int room) const;
    QLineEdit* MakeFilterEdit(int column);

    TableView& view_;
    QTableView& body_;
    std::vector<QLineEdit*> filters_;
    int pressed_ = -1;
    bool filterRow_ = false;
    /// How each title breaks, in the header's font.
    const TitleBreaks& Breaks(int column) const;
    mutable QHash<QString, TitleBreaks> breaks_;
    mutable QFont measuredFont_;
};

/// The columns' totals.
class TableFooter : public QWidget {
public:
    TableFooter(TableView& view, QTableView& body);

    /// Computes them anew, and hides the strip when there are none.
    void Sync();
    QString TextOf(int column) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TableView& view_;
    QTableView& body_;
    QStringList texts_;
};

/// The grouped columns, each a button that takes it out again.
class TableGroupBar : public QWidget {
public:
    explicit TableGroupBar(TableView& view);

    void Sync();

private:
    TableView& view_;
    std::vector<int> shown_ = {-1};
};

} // namespace tavelmor
