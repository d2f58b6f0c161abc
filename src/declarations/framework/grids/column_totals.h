#pragma once

// A row of totals under a grid: each edit stands under the column it sums and is as wide as it, after one caption.
// It follows the columns as they are moved, resized or scrolled, since all of these repaint the grid, and shows no
// more of a total than the grid shows of its column, nor any of it under the captions, which stay whole.

#include "platform/messages.h"

#include <QWidget>

#include <utility>
#include <vector>

class QLabel;

namespace tavelmor {

class TableView;

class ColumnTotals : public QWidget {
public:
    ColumnTotals(const Caption& caption, const TableView& view);

    /// Places the edit under the column, from now on; the row takes it over from any layout.
    void Add(QWidget& edit, int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Place();
    /// The width of the caption that the row's totals give way to: while the grid is scrolled sideways the widest of
    /// the rows of totals under the grid, else its own.
    int CaptionsWidth(bool scrolled) const;

    const TableView& view_;
    QLabel* label_;
    /// The part of the row under the grid's cells, which holds the edits.
    QWidget* sight_;
    std::vector<std::pair<QWidget*, int>> totals_;
};

} // namespace tavelmor
