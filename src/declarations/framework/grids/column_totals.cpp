#include "declarations/framework/grids/column_totals.h"

#include "declarations/framework/grids/grid_queries.h"
#include "platform/table/table_view.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>

namespace tavelmor {
namespace {

constexpr int kGap = 6;

} // namespace

ColumnTotals::ColumnTotals(const Caption& caption, const TableView& view)
    : view_(view), label_(new QLabel(caption.Text(), this)), sight_(new QWidget(this))
{
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label_->setEnabled(false);
    for (QWidget* watched : view.findChildren<QWidget*>())
        watched->installEventFilter(this);
}

void ColumnTotals::Add(QWidget& edit, int column)
{
    edit.setParent(sight_);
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

int ColumnTotals::CaptionsWidth(bool scrolled) const
{
    // While the grid scrolls sideways the rows of one grid cut their totals at one line, so that a column's totals
    // stay level with each other as they pass under the captions. Unscrolled, a row's totals give way to its own
    // caption alone: a longer caption in another row does not cut a total whose column stands in full beside this
    // row's caption.
    int widest = label_->sizeHint().width();
    if (!scrolled)
        return widest;
    if (const QWidget* page = parentWidget()) {
        // The rows are told apart by their type, which Qt's own lookup of children does not know.
        for (const QWidget* child : page->findChildren<const QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (const auto* row = dynamic_cast<const ColumnTotals*>(child); row && &row->view_ == &view_)
                widest = std::max(widest, row->label_->sizeHint().width());
        }
    }
    return widest;
}

void ColumnTotals::Place()
{
    if (totals_.empty() || !isVisible())
        return;
    // A column that the grid shows only in part has its total under that part, its amount in sight as the cells'
    // are, rather than standing out under the grid's buttons to the page's edge. The captions stay whole as the grid
    // scrolls sideways: a total whose column passes under them shows only the part beside them.
    if (const auto* body = view_.findChild<const QAbstractItemView*>()) {
        const QWidget& cells = *body->viewport();
        const QScrollBar* sideways = body->horizontalScrollBar();
        const bool scrolled = sideways && sideways->value() > sideways->minimum();
        const int left = std::max(mapFromGlobal(cells.mapToGlobal(QPoint())).x(), CaptionsWidth(scrolled) + kGap);
        const int right = std::min(mapFromGlobal(cells.mapToGlobal(QPoint(cells.width(), 0))).x(), width());
        sight_->setGeometry(left, 0, std::max(right - left, 0), height());
    } else {
        sight_->setGeometry(rect());
    }
    int first = width();
    for (const auto& [edit, column] : totals_) {
        // A hidden column has no place: its total shows nothing, rather than stay over the column that took it.
        if (view_.TitleRect(column).isEmpty()) {
            edit->setGeometry(0, 0, 0, height());
            continue;
        }
        SetControlLeftToColumn(*edit, view_, column);
        const int left = std::max(edit->x(), 0);
        const int right = std::min(edit->x() + edit->width(), sight_->width());
        edit->setGeometry(left, 0, std::max(right - left, 0), height());
        first = std::min(first, sight_->x() + edit->x());
    }
    label_->setGeometry(0, 0, std::max(first - kGap, 0), height());
}

} // namespace tavelmor
