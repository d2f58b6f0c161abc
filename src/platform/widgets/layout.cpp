#include "platform/widgets/layout.h"

#include "platform/errors.h"
#include "platform/widgets/window_decoration.h"

#include <QBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>

namespace tavelmor {
namespace {

constexpr int kWindowMargin = 10;
constexpr int kPageMargin = 8;
constexpr int kBoxMargin = 6;
constexpr int kRowSpacing = 6;
constexpr int kColumnSpacing = 4;
/// Between a field and the caption of the next one in its row, on top of the usual spacing.
constexpr int kFieldGap = 8;

ComponentOwner* OwnerOf(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto* owner = dynamic_cast<ComponentOwner*>(widget))
            return owner;
    }
    return nullptr;
}

// The alignment packs the items to the start for as long as none of them wants to grow.

QBoxLayout* NewColumn()
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins({});
    column->setSpacing(kColumnSpacing);
    column->setAlignment(Qt::AlignTop);
    return column;
}

QBoxLayout* NewRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins({});
    row->setSpacing(kRowSpacing);
    row->setAlignment(Qt::AlignLeft);
    return row;
}

bool IsColumn(const QBoxLayout& box)
{
    return box.direction() == QBoxLayout::TopToBottom;
}

/// The line of a field that more of its row follows. It takes the width of the widest line in the same place of the
/// other rows, so that what follows starts at one x in all of them.
class FieldLine : public QHBoxLayout {
public:
    using Peers = std::shared_ptr<std::vector<FieldLine*>>;

    explicit FieldLine(Peers peers) : peers_(std::move(peers))
    {
        setContentsMargins({});
        setSpacing(kRowSpacing);
        setAlignment(Qt::AlignLeft);
        peers_->push_back(this);
    }

    ~FieldLine() override { std::erase(*peers_, this); }

    QSize sizeHint() const override
    {
        QSize size = QHBoxLayout::sizeHint();
        if (std::exchange(ownHint_, size) != size)
            UpdatePeers();
        for (const FieldLine* peer : *peers_) {
            if (peer != this && !peer->isEmpty())
                size.rwidth() = std::max(size.width(), peer->QHBoxLayout::sizeHint().width());
        }
        return size;
    }

    QSize minimumSize() const override
    {
        QSize size = QHBoxLayout::minimumSize();
        if (std::exchange(ownMinimum_, size) != size)
            UpdatePeers();
        for (const FieldLine* peer : *peers_) {
            if (peer != this && !peer->isEmpty())
                size.rwidth() = std::max(size.width(), peer->QHBoxLayout::minimumSize().width());
        }
        return size;
    }

    /// The room beyond its own stays empty after the line, as it would beside a row that is packed to the start.
    void setGeometry(const QRect& rect) override
    {
        QRect packed = rect;
        if (!(expandingDirections() & Qt::Horizontal))
            packed.setWidth(std::min(rect.width(), QHBoxLayout::sizeHint().width()));
        QHBoxLayout::setGeometry(packed);
    }

private:
    /// Lines in other boxes are laid out again only when their own box is; a change here asks for that. Hiding a field
    /// needs no word: its caption, aligned with those of its place, has them laid out again.
    void UpdatePeers() const
    {
        for (FieldLine* peer : *peers_) {
            if (peer != this)
                peer->update();
        }
    }

    Peers peers_;
    mutable QSize ownHint_;
    mutable QSize ownMinimum_;
};

/// A scrolling column that asks for the whole of its content, as the column would without the scroll, within the room
/// that a window has on its screen; Qt's own hint stops at 36 by 24 heights of the font, and the window opened smaller
/// than its screen had room for. Where the content is taller than that room, it asks for the scroll bar's width on top
/// of the content's, so that the content keeps its width beside the bar, and likewise for the sideways bar's height.
class WholeScroll : public QScrollArea {
public:
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        QSize size = widget()->sizeHint() + QSize(frame, frame);
        const QSize room = screen()->availableGeometry().marginsRemoved(WindowDecoration(*window())).size();
        if (size.height() > room.height())
            size.rwidth() += verticalScrollBar()->sizeHint().width();
        if (size.width() > room.width())
            size.rheight() += horizontalScrollBar()->sizeHint().height();
        return size.boundedTo(room);
    }
};

} // namespace

/// Turns the declared items into Qt's layouts.
class LayoutBuilder {
public:
    explicit LayoutBuilder(QWidget& container) : owner_(OwnerOf(&container)) {}

    void Attach(const LayoutItem& item, QWidget& container)
    {
        if (item.kind_ == Kind::Form || item.kind_ == Kind::Column)
            Fill(container, item.items_, item.kind_ == Kind::Form ? kWindowMargin : 0, NewCaptions());
        else if (item.kind_ == Kind::Page && item.widget_ == &container)
            Fill(container, item.items_, kPageMargin, NewCaptions());
        else
            Fill(container, {item}, 0, NewCaptions());
    }

private:
    using Kind = LayoutItem::Kind;
    using Captions = TLabel::AlignedLabels;

    static Captions NewCaptions() { return std::make_shared<std::vector<TLabel*>>(); }

    void Fill(QWidget& container, const LayoutItems& items, int margin, const Captions& captions)
    {
        auto* column = dynamic_cast<QBoxLayout*>(container.layout());
        if (!column) {
            column = NewColumn();
            column->setContentsMargins(margin, margin, margin, margin);
            container.setLayout(column);
        }
        for (const LayoutItem& item : items)
            Place(item, *column, captions);
    }

    /// `captions` are those that a caption at the start of the item lines up with; null in the middle of a row.
    void Place(const LayoutItem& item, QBoxLayout& box, const Captions& captions)
    {
        const Captions inherited = captions ? captions : NewCaptions();
        switch (item.kind_) {
        case Kind::Nothing: break;
        case Kind::Stretch: box.addStretch(1); break;
        case Kind::Widget: PlaceWidget(*item.widget_, item.stretch_, box); break;
        case Kind::Form:
        case Kind::Column: PlaceColumn(item, box, inherited); break;
        case Kind::Row: PlaceRow(item.items_, Nest(box, NewRow(), item.stretch_), captions); break;
        case Kind::Field: PlaceField(item, box, captions); break;
        case Kind::Above: PlaceAbove(item, box); break;
        case Kind::Box: PlaceBox(item, box, inherited); break;
        case Kind::Page: PlaceTabs(LayoutItem(Kind::Tabs, {item}), box); break;
        case Kind::Tabs: PlaceTabs(item, box); break;
        case Kind::Splitter: PlaceSplitter(item, box); break;
        case Kind::Scroll: PlaceScroll(item, box); break;
        case Kind::Made:
            if (!owner_)
                throw Exception("Bu yerleşim yalnızca bileşenleri olan bir pencerede kullanılabilir.");
            Place(item.make_(*owner_), box, captions);
            break;
        }
    }

    static QBoxLayout& Nest(QBoxLayout& box, QBoxLayout* inner, int stretch)
    {
        if (stretch > 0)
            inner->setAlignment({});
        box.addLayout(inner, stretch);
        return *inner;
    }

    static void PlaceWidget(QWidget& widget, int stretch, QBoxLayout& box)
    {
        QSizePolicy policy = widget.sizePolicy();
        if (stretch > 0) {
            if (IsColumn(box))
                policy.setVerticalPolicy(QSizePolicy::Expanding);
            else
                policy.setHorizontalPolicy(QSizePolicy::Expanding);
            widget.setSizePolicy(policy);
        }
        // A control of fixed width would hold the whole column to that width.
        const bool fillsWidth = (policy.horizontalPolicy() & QSizePolicy::GrowFlag) && !widget.inherits("QLineEdit");
        if (IsColumn(box) && !fillsWidth)
            Nest(box, NewRow(), 0).addWidget(&widget);
        else
            box.addWidget(&widget, stretch);
    }

    void PlaceColumn(const LayoutItem& item, QBoxLayout& box, const Captions& captions)
    {
        if (!IsColumn(box) && box.count() > 0)
            box.addSpacing(kFieldGap);
        QBoxLayout& column = Nest(box, NewColumn(), item.stretch_);
        for (const LayoutItem& inner : item.items_)
            Place(inner, column, captions);
    }

    /// The fields of the rows of one column line up in columns of their own: the n-th item of each row aligns its
    /// caption with the n-th of the others, and a field that more of its row follows takes the width of the widest in
    /// its place. Boxes of one shape side by side give their captions one width.
    void PlaceRow(const LayoutItems& items, QBoxLayout& row, const Captions& captions)
    {
        std::map<QString, Captions> boxes;
        std::size_t place = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const LayoutItem& item = items[i];
            if (item.kind_ == Kind::Nothing)
                continue;
            const LayoutItem* next = i + 1 < items.size() ? &items[i + 1] : nullptr;
            const Captions first = row.count() == 0 ? captions : nullptr;
            const Captions column = captions && place > 0 ? ColumnOf(captions, place) : first;
            if (item.kind_ == Kind::Box) {
                Captions& shared = boxes[Shape(item)];
                if (!shared)
                    shared = first ? first : NewCaptions();
                Place(item, row, shared);
            } else if (item.kind_ == Kind::Field && captions && next && next->kind_ != Kind::Stretch) {
                FieldLine::Peers& widths = widths_[{captions, place}];
                if (!widths)
                    widths = std::make_shared<std::vector<FieldLine*>>();
                PlaceField(item, row, column, widths);
            } else if (item.kind_ == Kind::Field) {
                Place(item, row, column);
            } else if (captions && IsCaption(item, next)) {
                static_cast<TLabel*>(item.widget_)->AlignWith(column);
                Place(item, row, nullptr);
            } else {
                Place(item, row, first);
            }
            ++place;
        }
    }

    /// The captions of the `place`-th items of the rows whose first captions are `captions`.
    Captions ColumnOf(const Captions& captions, std::size_t place)
    {
        Captions& column = columns_[{captions, place}];
        if (!column)
            column = NewCaptions();
        return column;
    }

    /// A label in a row that names the control after it. One that takes the row's spare room, as a run's status line
    /// beside its button, tells something of its own: aligned with the captions, its text would move the fields.
    static bool IsCaption(const LayoutItem& item, const LayoutItem* next)
    {
        if (item.kind_ != Kind::Widget || item.stretch_ > 0 || !next || next->kind_ != Kind::Widget ||
            !dynamic_cast<TLabel*>(item.widget_))
            return false;
        return !dynamic_cast<TLabel*>(next->widget_) && next->widget_->focusPolicy() != Qt::NoFocus;
    }

    static QString Shape(const LayoutItem& item)
    {
        QString shape = QString::number(static_cast<int>(item.kind_)) + '(';
        for (const LayoutItem& inner : item.items_)
            shape += Shape(inner) + ',';
        return shape + ')';
    }

    void PlaceField(const LayoutItem& item, QBoxLayout& box, const Captions& captions,
                    const FieldLine::Peers& widths = nullptr)
    {
        if (!IsColumn(box) && box.count() > 0)
            box.addSpacing(kFieldGap);
        QBoxLayout& row = Nest(box, widths ? new FieldLine(widths) : NewRow(), item.stretch_);
        TLabel& label = LabelOf(item);
        if (captions)
            label.AlignWith(captions);
        const bool tall = item.items_.front().widget_->sizePolicy().expandingDirections() & Qt::Vertical;
        row.addWidget(&label, 0, tall ? Qt::AlignTop : Qt::Alignment());
        PlaceRow(item.items_, row, nullptr);
    }

    void PlaceAbove(const LayoutItem& item, QBoxLayout& box)
    {
        QBoxLayout& column = Nest(box, NewColumn(), item.stretch_);
        column.setSpacing(1);
        Nest(column, NewRow(), 0).addWidget(&LabelOf(item));
        QBoxLayout& row = Nest(column, NewRow(), 0);
        row.setSpacing(2);
        PlaceRow(item.items_, row, nullptr);
    }

    TLabel& LabelOf(const LayoutItem& field)
    {
        QWidget* widget = field.items_.front().widget_;
        Control* control = Control::Of(widget);
        auto* label = static_cast<TLabel*>(field.widget_);
        if (!label) {
            label = new TLabel(field.caption_);
            ComponentOwner* owner = control ? control->Owner() : nullptr;
            if (owner && !owner->FindOwnComponent(control->CompanionLabelName()))
                owner->Adopt(label, control->CompanionLabelName());
        }
        // Qt wants a label and its buddy in one window before it binds their accelerator.
        label->setParent(widget->parentWidget());
        label->setBuddy(widget);
        if (control)
            control->AttachCaption(*label);
        return *label;
    }

    void PlaceBox(const LayoutItem& item, QBoxLayout& box, const Captions& captions)
    {
        QWidget* container = item.widget_ ? item.widget_ : new TGroupBox(item.caption_);
        PlaceWidget(*container, item.stretch_, box);
        // A group's border indents its captions, so they line up among themselves and with those of other groups.
        if (!dynamic_cast<TGroupBox*>(container)) {
            Fill(*container, item.items_, 0, captions);
            return;
        }
        Captions& grouped = groupCaptions_[captions];
        if (!grouped)
            grouped = NewCaptions();
        Fill(*container, item.items_, kBoxMargin, grouped);
    }

    void PlaceTabs(const LayoutItem& item, QBoxLayout& box)
    {
        auto* tabs = item.widget_ ? static_cast<TPageControl*>(item.widget_) : new TPageControl;
        PlaceWidget(*tabs, item.stretch_, box);
        for (const LayoutItem& page : item.items_) {
            auto* sheet = page.widget_ ? static_cast<TTabSheet*>(page.widget_) : new TTabSheet(page.caption_);
            tabs->AddPage(*sheet);
            Fill(*sheet, page.items_, kPageMargin, NewCaptions());
        }
    }

    void PlaceSplitter(const LayoutItem& item, QBoxLayout& box)
    {
        auto* splitter = new QSplitter(item.orientation_);
        splitter->setChildrenCollapsible(false);
        splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        box.addWidget(splitter, item.stretch_);
        for (LayoutItem pane : item.items_) {
            auto* holder = new QWidget;
            splitter->addWidget(holder);
            splitter->setStretchFactor(splitter->count() - 1, std::exchange(pane.stretch_, 0));
            Fill(*holder, {pane}, 0, NewCaptions());
        }
    }

    void PlaceScroll(const LayoutItem& item, QBoxLayout& box)
    {
        auto* area = new WholeScroll;
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setFocusPolicy(Qt::NoFocus);
        box.addWidget(area, item.stretch_);
        auto* content = new QWidget;
        area->setWidget(content);
        content->setAutoFillBackground(false);
        area->viewport()->setAutoFillBackground(false);
        Fill(*content, item.items_, 0, NewCaptions());
    }

    ComponentOwner* owner_;
    std::map<Captions, Captions> groupCaptions_;
    std::map<std::pair<Captions, std::size_t>, Captions> columns_;
    std::map<std::pair<Captions, std::size_t>, FieldLine::Peers> widths_;
};

LayoutItem::LayoutItem(QWidget& widget) : kind_(Kind::Widget), widget_(&widget) {}

LayoutItem::LayoutItem(Kind kind, std::vector<LayoutItem> items, QWidget* widget, Caption caption)
    : kind_(kind), items_(std::move(items)), widget_(widget), caption_(std::move(caption))
{
}

void LayoutItem::AttachTo(QWidget& container) const
{
    LayoutBuilder(container).Attach(*this, container);
}

Form::Form(std::initializer_list<LayoutItem> items) : LayoutItem(Kind::Form, items) {}

Form::Form(LayoutItems items) : LayoutItem(Kind::Form, std::move(items)) {}

Column::Column(std::initializer_list<LayoutItem> items) : LayoutItem(Kind::Column, items) {}

Column::Column(LayoutItems items) : LayoutItem(Kind::Column, std::move(items)) {}

Row::Row(std::initializer_list<LayoutItem> items) : LayoutItem(Kind::Row, items) {}

Row::Row(LayoutItems items) : LayoutItem(Kind::Row, std::move(items)) {}

Scroll::Scroll(std::initializer_list<LayoutItem> items) : LayoutItem(Kind::Scroll, items) {}

Grow::Grow(const LayoutItem& item, int share) : LayoutItem(item)
{
    stretch_ = share;
}

Stretch::Stretch() : LayoutItem(Kind::Stretch, {}) {}

MadeItem::MadeItem(std::function<LayoutItem(ComponentOwner&)> make) : LayoutItem(Kind::Made, {})
{
    make_ = std::move(make);
}

} // namespace tavelmor
