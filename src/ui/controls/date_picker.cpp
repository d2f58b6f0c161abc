#include "ui/controls/date_picker.h"

#include "core/lib/local_calendar.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/widgets/guarded.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message GecersizTarih{-2577};
}

/// The numbers that the parts show, in their order; -1 for a part that holds none yet.
QList<int> PartValues(const QDateTimeEdit& edit)
{
    QList<int> values;
    for (int i = 0; i < edit.sectionCount(); ++i) {
        bool number = false;
        const int value = edit.sectionText(edit.sectionAt(i)).toInt(&number);
        values << (number ? value : -1);
    }
    return values;
}

/// Whether the part shows as many digits as it takes.
bool IsFull(const QDateTimeEdit& edit, QDateTimeEdit::Section section)
{
    return edit.sectionText(section).size() >= (section == QDateTimeEdit::YearSection ? 4 : 2);
}

} // namespace

TDateTimePicker::TDateTimePicker(TDataSource* source, const Options& options)
    : Control(this), DataAware(this, source, options.DataField), kind_(options.Kind)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setCalendar(LocalCalendar());
    setMinimumDate(EmptyDate());
    SetValue(kind_ == dtkDate ? Today().startOfDay() : Now());
    setDisplayFormat(kind_ == dtkDate ? "dd.MM.yyyy" : kind_ == dtkTime ? "HH:mm:ss" : "dd.MM.yyyy HH:mm:ss");
    setCalendarPopup(kind_ != dtkTime);
    SetReadOnly(options.ReadOnly);
    OnSignal(this, &QDateTimeEdit::dateTimeChanged, [this] { UserChanged(); });
}

TDateTimePicker::TDateTimePicker(const Options& options) : TDateTimePicker(nullptr, options) {}

TDateTimePicker::TDateTimePicker(TDataSource& source, const Options& options) : TDateTimePicker(&source, options) {}

void TDateTimePicker::Loaded()
{
    ConnectField();
}

QDate TDateTimePicker::AsDate() const
{
    return date();
}

QDateTime TDateTimePicker::AsDateTime() const
{
    return dateTime();
}

void TDateTimePicker::SetValue(const Variant& value)
{
    if (value.IsNull())
        return;
    const QSignalBlocker quiet(this);
    setDateTime(kind_ == dtkTime ? QDateTime(EmptyDate(), value.AsTime()) : value.AsDateTime());
    NoteChange();
}

void TDateTimePicker::SetReadOnly(bool readOnly)
{
    setReadOnly(readOnly);
    DataLink().SetReadOnly(readOnly);
}

QString TDateTimePicker::Text() const
{
    if (kind_ == dtkDateTime)
        return FormatDateTime(dateTime());
    return kind_ == dtkDate ? FormatDate(date()) : FormatTime(time());
}

void TDateTimePicker::SetText(const QString& text)
{
    if (const QDateTime moment = Parse(text); moment.isValid())
        SetValue(moment);
}

void TDateTimePicker::Input(const QString& text)
{
    const QDateTime moment = Parse(text);
    if (!moment.isValid() || moment.date() < minimumDate() || !CanChange())
        RefuseInput(text);
    SetValue(moment);
    UserChanged();
}

bool TDateTimePicker::HasValue() const
{
    return true;
}

void TDateTimePicker::DoExit()
{
    if (heldDay_ && heldDay_->second != text())
        heldDay_.reset();
    CheckHeldDay(true);
    interpretText();
    StoreChange();
    lastValue_ = dateTime();
    Control::DoExit();
}

void TDateTimePicker::KeyDown(KeyStroke& key)
{
    if (!key.Is(Qt::Key_Right, Qt::ControlModifier) || !lastValue_ || !CanChange())
        return;
    key.Handled = true;
    SetValue(*lastValue_);
    UserChanged();
    FocusNext();
}

void TDateTimePicker::keyPressEvent(QKeyEvent* event)
{
    Guarded([&] {
        const QString typed = event->text();
        const bool digit = typed.size() == 1 && typed.front().isDigit();
        const bool separator = typed.size() == 1 && typed.front().isPrint() && !typed.front().isLetterOrNumber();
        // "10:30" and "5.3.2024" are typed with the separators that the parts already full have passed by themselves:
        // such a separator is no step to the part after, where the minutes or the year would go.
        const std::pair<int, QString> here{currentSectionIndex(), text()};
        const auto open = std::exchange(openDay_, std::nullopt);
        if (separator && std::exchange(movedOn_, std::nullopt) == here)
            return event->accept();
        // 30 and 31 are days of the month typed after them though not of February: the digit typed at once after
        // the 3 that moved the caret on still belongs to the day, which waits for its month like any day typed, or
        // makes one that cannot be, as 32.
        if (digit && open && open->text == here.second && here.first > 0 && sectionAt(here.first - 1) == DaySection) {
            const int day = open->digit * 10 + typed.front().digitValue();
            const QDate current = date();
            if (day > 31) {
                setDateTime(open->before);
                setCurrentSectionIndex(here.first - 1);
                setSelectedSection(currentSection());
                RaiseWarning(msg::GecersizTarih);
                return event->accept();
            }
            setDate(QDate(current.year(calendar()), current.month(calendar()),
                          std::min(day, current.daysInMonth(calendar())), calendar()));
            setCurrentSectionIndex(here.first);
            heldDay_.emplace(day, text());
            movedOn_.emplace(here.first, text());
            return event->accept();
        }
        const QList<int> before = PartValues(*this);
        const QDateTime shown = dateTime();
        const bool full = IsFull(*this, currentSection());
        // A digit typed over a marked part replaces it, though it may be the digit that the part held.
        const bool marked = lineEdit()->hasSelectedText();
        if (heldDay_ && heldDay_->second != here.second)
            heldDay_.reset();
        // The day that the digits typed into the day part make, the part's own number aside.
        const bool inDay = digit && sectionAt(here.first) == DaySection;
        const int typedDay = inDay ? (heldDay_ && heldDay_->first < 10 && !marked ? heldDay_->first * 10 : 0) +
                                         typed.front().digitValue()
                                   : 0;
        QDateTimeEdit::keyPressEvent(event);
        const bool refused = digit && !marked && text() == here.second && currentSectionIndex() == here.first &&
                             !lineEdit()->hasSelectedText();
        // A digit typed with the caret in a full part and nothing marked, as after Home or a click, would be lost
        // without a word: like the parts that Tab reaches, the part takes it in place of what it held.
        if (refused && full) {
            setSelectedSection(currentSection());
            QDateTimeEdit::keyPressEvent(event);
        }
        movedOn_.reset();
        // A digit that the part refuses though it has room makes a day or month that cannot be, as 13 for a month or
        // 32 for a day, and a separator that leaves a part with a number that cannot be, as a month of 0, has it take
        // the one it held. Neither is the date typed: as the date edits do, the picker says so, and marks the part to
        // be typed again, the date as it was before.
        const bool impossible = (refused && !full) || (separator && before.value(here.first) >= 0 &&
                                                       PartValues(*this).value(here.first) != before.value(here.first));
        if (impossible) {
            if (!refused)
                setDateTime(shown);
            setCurrentSectionIndex(here.first);
            setSelectedSection(currentSection());
            RaiseWarning(msg::GecersizTarih);
        }
        if (digit && currentSectionIndex() == here.first + 1) {
            movedOn_.emplace(currentSectionIndex(), text());
            if (inDay && (marked || full) && typedDay >= 1 && typedDay <= 3)
                openDay_ = OpenDay{typedDay, text(), shown};
        }
        // The month typed after the day fits the day to the month and year shown, as 29.02 typed while 2025 is shown
        // becomes 28.02: the day typed is held, and the date is judged once its year is typed in.
        if (inDay && !impossible && typedDay >= 1 && typedDay <= 31) {
            heldDay_.emplace(typedDay, text());
        } else if (inDay) {
            heldDay_.reset();
        } else if (heldDay_ && (digit || separator)) {
            CheckHeldDay(sectionAt(here.first) == YearSection && IsFull(*this, YearSection));
        } else {
            heldDay_.reset();
        }
    });
}

void TDateTimePicker::CheckHeldDay(bool whole)
{
    if (!heldDay_)
        return;
    if (!whole) {
        heldDay_->second = text();
        return;
    }
    const int day = std::exchange(heldDay_, std::nullopt)->first;
    const QDate current = date();
    if (current.day(calendar()) == day)
        return;
    const QDate typed(current.year(calendar()), current.month(calendar()), day, calendar());
    if (typed.isValid())
        return setDate(typed);
    // A day that the month and year typed cannot hold, as 31.02 or 29.02.2025, is no date: as the date edits do,
    // the picker says so and marks the day to be typed again.
    setCurrentSection(DaySection);
    setSelectedSection(DaySection);
    heldDay_.emplace(day, text());
    RaiseWarning(msg::GecersizTarih);
}

void TDateTimePicker::ShowField(const TField* field)
{
    const bool shown = field && !field->IsNull() && (kind_ == dtkTime || DateToSerial(field->AsDate()) > 0);
    SetValue(shown ? field->Value() : Variant(date().startOfDay()));
}

void TDateTimePicker::StoreField(TField& field)
{
    field.SetValue(dateTime());
}

QDateTime TDateTimePicker::Parse(const QString& text) const
{
    if (kind_ != dtkTime)
        return ParseDateTime(text);
    const QTime time = ParseTime(text);
    return time.isValid() ? QDateTime(EmptyDate(), time) : QDateTime();
}

void TDateTimePicker::UserChanged()
{
    if (AcceptChange())
        OnChange();
}

} // namespace tavelmor
