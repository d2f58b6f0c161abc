#include "platform/table/table_bars.h"

#include "platform/errors.h"
#include "platform/table/table_body.h"
#include "platform/table/table_view.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/theme.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message GruplamaKutusu{-5436};
constexpr Message FiltreSatiriBilgisi{-7247};
} // namespace msg

constexpr int kArrowWidth = 12;
/// Where a wrapped title breaks, in average characters of the header's font.
constexpr int kWrappedTitleCharacters = 20;
/// A filter waits for a pause in the typing, since it looks at every record.
constexpr int kFilterDelayMs = 250;

} // namespace

QFont BoldFont(const QWidget& widget)
{
    QFont font = widget.font();
    font.setBold(true);
    return font;
}

TableHeader::TableHeader(TableView& view, QTableView& body)
    : QHeaderView(Qt::Horizontal, &body), view_(view), body_(body)
{
    setSectionsMovable(true);
    setSectionsClickable(true);
    setMinimumSectionSize(2 * kCellPadding);
    connect(this, &QHeaderView::sectionClicked, this, [this](int column) {
        Guarded([&] { view_.ClickTitle(column, QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
    });
    OnSignal(this, &QHeaderView::sectionResized, [this] { PlaceFilters(); });
    OnSignal(this, &QHeaderView::sectionMoved, [this] { PlaceFilters(); });
}

QStringList TableHeader::TitleLines(int column) const
{
    if (!view_.WrapTitles)
        return view_.ColumnAt(column).Title.Text().split(u'\n');
    int room = fontMetrics().averageCharWidth() * kWrappedTitleCharacters;
    if (view_.FitToWidth && sectionSize(column) > 0)
        room = std::min(room, sectionSize(column) - 2 * kCellPadding - kArrowWidth);
    return TitleLines(column, room);
}

QStringList TableHeader::TitleLines(int column, int room) const
{
    return Breaks(column).Lines(room);
}

const TitleBreaks& TableHeader::Breaks(int column) const
{
    if (font() != measuredFont_) {
        breaks_.clear();
        measuredFont_ = font();
    }
    const QString title = view_.ColumnAt(column).Title.Text();
    const QString key = QString::number(view_.FitToWidth) + u'\n' + title;
    auto known = breaks_.constFind(key);
    if (known == breaks_.cend())
        known = breaks_.insert(key, TitleBreaks(title, view_.FitToWidth, fontMetrics()));
    return *known;
}

int TableHeader::TitleHeight() const
{
    // A title on several lines makes the row of titles as high as its lines.
    qsizetype lines = 1;
    for (int column = 0; column < view_.ColumnCount(); ++column) {
        if (view_.ColumnAt(column).ColVisible)
            lines = std::max(lines, TitleLines(column).size());
    }
    return int(lines) * fontMetrics().lineSpacing() + 8 - (fontMetrics().lineSpacing() - fontMetrics().height());
}

int TableHeader::TitleWidth(int column) const
{
    const QStringList lines = view_.WrapTitles
                                  ? TitleLines(column, fontMetrics().averageCharWidth() * kWrappedTitleCharacters)
                                  : TitleLines(column);
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, fontMetrics().horizontalAdvance(line));
    return widest + 2 * kCellPadding + kArrowWidth;
}

int TableHeader::TitleLinesAt(int column, int width) const
{
    return Breaks(column).LineCount(width - 2 * kCellPadding - kArrowWidth);
}

int TableHeader::TitleWidthIn(int column, int lines) const
{
    return Breaks(column).WidestLineWithin(lines) + 2 * kCellPadding + kArrowWidth;
}

QSize TableHeader::sizeHint() const
{
    return {length(), TitleHeight() * (filterRow_ ? 2 : 1)};
}

bool TableHeader::FilterRowVisible() const
{
    return filterRow_;
}

void TableHeader::ShowFilterRow(bool show)
{
    filterRow_ = show;
    SyncFilters();
    Q_EMIT geometriesChanged();
}

QLineEdit* TableHeader::MakeFilterEdit(int column)
{
    auto* edit = new QLineEdit(this);
    edit->setToolTip(msg::FiltreSatiriBilgisi.Text());
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setCursor(Qt::IBeamCursor);
    const auto apply = [this, edit, column] {
        const auto known = view_.Filters().find(column);
        ColumnFilter filter = known == view_.Filters().end() ? ColumnFilter{} : known->second;
        edit->setModified(false);
        if (column < view_.ColumnCount() && std::exchange(filter.expression, edit->text()) != edit->text())
            view_.SetFilter(column, filter);
    };
    auto* pause = new QTimer(edit);
    pause->setSingleShot(true);
    OnSignal(pause, &QTimer::timeout, apply);
    OnSignal(edit, &QLineEdit::textEdited, [pause] { pause->start(kFilterDelayMs); });
    // Enter and Down take the filter and go back to the rows, as Up from the first row came here; Escape gives the
    // filter up. Left to travel on, Enter would also move on to the window's next field and Escape close the window.
    const auto onKey = [edit](QKeyCombination key, std::function<void()> run) {
        auto* shortcut = new QShortcut(QKeySequence(key), edit);
        shortcut->setContext(Qt::WidgetShortcut);
        OnSignal(shortcut, &QShortcut::activated, std::move(run));
    };
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Enter),
                                      Qt::KeypadModifier | Qt::Key_Enter, QKeyCombination(Qt::Key_Down)}) {
        onKey(key, [this, apply] {
            apply();
            body_.setFocus();
        });
    }
    onKey(QKeyCombination(Qt::Key_Escape), [this, edit, apply] {
        edit->clear();
        apply();
        body_.setFocus();
    });
    return edit;
}

bool TableHeader::FocusFilter(int column)
{
    if (!filterRow_)
        return false;
    const auto takes = [this](int at) {
        return at >= 0 && at < std::ssize(filters_) && !isSectionHidden(at) && filters_[at]->isEnabled();
    };
    // Where no row is left to stand on, the filter that hid them all is likeliest to be changed.
    for (const bool filtered : {true, false}) {
        for (int visual = 0; !takes(column) && visual < count(); ++visual) {
            const int at = logicalIndex(visual);
            if (!filtered || view_.Filters().contains(at))
                column = takes(at) ? at : column;
        }
    }
    if (!takes(column))
        return false;
    filters_[column]->setFocus(Qt::OtherFocusReason);
    filters_[column]->selectAll();
    return true;
}

void TableHeader::SyncFilters()
{
    const int wanted = filterRow_ ? view_.ColumnCount() : 0;
    for (; std::ssize(filters_) > wanted; filters_.pop_back()) {
        filters_.back()->hide();
        filters_.back()->deleteLater();
    }
    while (std::ssize(filters_) < wanted)
        filters_.push_back(MakeFilterEdit(static_cast<int>(filters_.size())));
    for (int column = 0; column < wanted; ++column) {
        const auto filter = view_.Filters().find(column);
        const QString expression = filter == view_.Filters().end() ? QString() : filter->second.expression;
        if (!filters_[column]->isModified() && filters_[column]->text() != expression)
            filters_[column]->setText(expression);
        filters_[column]->setEnabled(view_.ColumnAt(column).Filterable);
    }
    PlaceFilters();
}

void TableHeader::PlaceFilters()
{
    for (int column = 0; column < std::ssize(filters_); ++column) {
        filters_[column]->setGeometry(sectionViewportPosition(column), TitleHeight(), sectionSize(column),
                                      TitleHeight());
        filters_[column]->setVisible(!isSectionHidden(column));
    }
}

void TableHeader::paintSection(QPainter* painter, const QRect& rect, int column) const
{
    if (column >= view_.ColumnCount())
        return;
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = QRect(rect.topLeft(), QSize(rect.width(), TitleHeight()));
    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);

    const Qt::Alignment alignment = view_.FormatOf(column).Alignment({});
    QRect area = option.rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
    const auto sorted = std::ranges::find(view_.SortKeys(), column, &SortKey::column);
    if (sorted != view_.SortKeys().end()) {
        const bool onLeft = alignment & Qt::AlignRight;
        option.rect = QRect(onLeft ? area.left() - 2 : area.right() - kArrowWidth + 3, 0, kArrowWidth, area.height());
        style()->drawPrimitive(sorted->descending ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowUp,
                               &option, painter, this);
        area.adjust(onLeft ? kArrowWidth : 0, 0, onLeft ? 0 : -kArrowWidth, 0);
    }
    painter->setFont(font());
    painter->setPen(view_.Filters().contains(column) ? ThemeColor(Tone::Accent)
                                                     : palette().color(QPalette::ButtonText));
    QStringList lines = TitleLines(column);
    for (QString& line : lines)
        line = fontMetrics().elidedText(line, Qt::ElideRight, area.width() + 1);
    painter->drawText(area, int(alignment | Qt::AlignVCenter), lines.join(u'\n'));
    painter->restore();
}

void TableHeader::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    const auto& body = static_cast<const TableBody&>(body_);
    if (body.FrozenWidth() == 0 || offset() == 0)
        return;
    // The titles of the frozen columns stay over them.
    QPainter painter(viewport());
    for (int visual = 0; visual < count(); ++visual) {
        const int column = logicalIndex(visual);
        if (const int left = body.FrozenLeft(column); left >= 0)
            paintSection(&painter, QRect(left, 0, sectionSize(column), height()), column);
    }
}

void TableHeader::contextMenuEvent(QContextMenuEvent* event)
{
    Guarded([&] {
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        view_.BuildTitleMenu(*menu, logicalIndexAt(event->pos()));
        menu->popup(event->globalPos());
    });
}

void TableHeader::mousePressEvent(QMouseEvent* event)
{
    // Over a frozen title the column beneath it, scrolled out of sight, is neither sorted nor sized.
    if (offset() > 0 && event->pos().x() < static_cast<const TableBody&>(body_).FrozenWidth())
        return event->ignore();
    pressed_ =
        event->button() == Qt::LeftButton && cursor().shape() != Qt::SplitHCursor ? logicalIndexAt(event->pos()) : -1;
    QHeaderView::mousePressEvent(event);
}

void TableHeader::mouseReleaseEvent(QMouseEvent* event)
{
    std::vector<int> groups = view_.GroupColumns();
    const bool droppedInGroupBox = pressed_ >= 0 && event->pos().y() < 0 && view_.GroupByBoxVisible();
    if (!droppedInGroupBox || std::ranges::count(groups, pressed_) > 0)
        return QHeaderView::mouseReleaseEvent(event);

    // The drag ends without counting as a click or as a move of the column.
    const int position = visualIndex(pressed_);
    setSectionsClickable(false);
    QHeaderView::mouseReleaseEvent(event);
    setSectionsClickable(true);
    moveSection(visualIndex(pressed_), position);
    groups.push_back(pressed_);
    Guarded([&] { view_.SetGroupColumns(groups); });
}

TableFooter::TableFooter(TableView& view, QTableView& body) : QWidget(&view), view_(view), body_(body)
{
    setFixedHeight(fontMetrics().height() + 8);
    hide();
    const auto redraw = [this] { update(); };
    connect(body.horizontalScrollBar(), &QScrollBar::valueChanged, this, redraw);
    connect(body.horizontalHeader(), &QHeaderView::sectionResized, this, redraw);
    connect(body.horizontalHeader(), &QHeaderView::sectionMoved, this, redraw);
}

void TableFooter::Sync()
{
    texts_.clear();
    for (int column = 0; column < view_.ColumnCount(); ++column)
        texts_ << view_.FooterText(column);
    setVisible(view_.HasFooters());
    update();
}

QString TableFooter::TextOf(int column) const
{
    return texts_.value(column);
}

void TableFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ThemeColor(Tone::Band));
    painter.fillRect(0, 0, width(), 1, ThemeColor(Tone::Border));
    painter.setFont(BoldFont(*this));
    const int left = body_.viewport()->x();
    painter.setClipRect(left, 0, body_.viewport()->width(), height());
    for (const int column : view_.VisibleColumns()) {
        const QRect cell(left + body_.columnViewportPosition(column), 0, body_.columnWidth(column) - 1, height());
        const QRect area = cell.adjusted(kCellPadding, 0, -kCellPadding, 0);
        painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(TextOf(column), Qt::ElideRight, area.width() + 1));
    }
}

TableGroupBar::TableGroupBar(TableView& view) : QWidget(&view), view_(view)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kCellPadding, 2, kCellPadding, 2);
    row->addStretch();
    setMinimumHeight(fontMetrics().height() + 14);
    hide();
}

void TableGroupBar::Sync()
{
    if (std::exchange(shown_, view_.GroupColumns()) == view_.GroupColumns())
        return;
    for (QWidget* old : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->deleteLater();
    }
    auto& row = static_cast<QHBoxLayout&>(*layout());
    if (shown_.empty()) {
        auto* note = new QLabel(msg::GruplamaKutusu.Text());
        note->setEnabled(false);
        note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row.insertWidget(0, note, 1);
    }
    for (const int column : shown_) {
        auto* button = new QToolButton;
        button->setText(view_.ColumnAt(column).Title.Text() + "  ×");
        button->setToolTip("Bu kolona göre gruplamayı kaldır");
        button->setFocusPolicy(Qt::NoFocus);
        OnSignal(button, &QToolButton::clicked, [this, column] {
            std::vector<int> columns = view_.GroupColumns();
            std::erase(columns, column);
            view_.SetGroupColumns(columns);
        });
        row.insertWidget(row.count() - 1, button);
    }
}

} // namespace tavelmor
