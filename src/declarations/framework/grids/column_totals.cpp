#include "declarations/framework/grids/column_totals.h"

#include "declarations/framework/grids/grid_queries.h"
#include "platform/table/table_view.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

namespace tavelmor {
namespace {

constexpr int kGap = 6;

} // namespace

ColumnTotals::ColumnTotals(const Caption& caption, const TableView& view)
    : view_(view), label_(new QLabel(caption.Text(), this))
{
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label_->setEnabled(false);
    for (QWidget* watched : view.findChildren<QWidget*>())
        watched->installEventFilter(this);
}

void ColumnTotals::Add(QWidget& edit, int column)
{
    edit.setParent(this);
    totals_.emplace_back(&edit, column);
    setFixedHeight(edit.sizeHint().height());
}

bool ColumnTotals::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint || event->type() == QEvent::Resize)
        Place();
    return false;
}

void ColumnTotals::resizeEvent(QResizeEvent*)
{
    Place();
}

void ColumnTotals::showEvent(QShowEvent*)
{
    Place();
}

void ColumnTotals::Place()
{
    if (totals_.empty() || !isVisible())
        return;
    int first = width();
    for (const auto& [edit, column] : totals_) {
        SetControlLeftToColumn(*edit, view_, column);
        edit->setGeometry(edit->x(), 0, edit->width(), height());
        first = std::min(first, edit->x());
    }
    label_->setGeometry(0, 0, std::max(first - kGap, 0), height());
}

} // namespace tavelmor
