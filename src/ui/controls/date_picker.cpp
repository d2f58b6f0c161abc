#include "ui/controls/date_picker.h"

#include "core/lib/local_calendar.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/formats.h"
#include "platform/widgets/guarded.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace tavelmor {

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
        if (separator && std::exchange(movedOn_, std::nullopt) == here)
            return event->accept();
        QDateTimeEdit::keyPressEvent(event);
        // A digit typed with the caret in a full part and nothing marked, as after Home or a click, would be lost
        // without a word: like the parts that Tab reaches, the part takes it in place of what it held.
        if (digit && text() == here.second && currentSectionIndex() == here.first && !lineEdit()->hasSelectedText()) {
            setSelectedSection(currentSection());
            QDateTimeEdit::keyPressEvent(event);
        }
        movedOn_.reset();
        if (digit && currentSectionIndex() == here.first + 1)
            movedOn_.emplace(currentSectionIndex(), text());
    });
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
