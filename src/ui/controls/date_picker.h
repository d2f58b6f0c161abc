#pragma once

#include "ui/controls/data_aware.h"

#include <QDateTimeEdit>

#include <optional>

namespace tavelmor {

enum TDateTimeKind { dtkDate, dtkTime, dtkDateTime };

struct DatePickerOptions {
    TDateTimeKind Kind = dtkDate;
    bool ReadOnly = false;
    /// By default the field that is called like the control.
    QString DataField = {};
};

/// A date with a drop-down calendar, or a time; bound to a field or not. It is never empty: it starts on today, and for
/// a null field goes on showing the day it showed. A date that may be left out needs a `TDateEdit` or `TDBNEdit`.
class TDateTimePicker : public QDateTimeEdit, public Control, public DataAware {
public:
    using Options = DatePickerOptions;
    explicit TDateTimePicker(const Options& options = {});
    explicit TDateTimePicker(TDataSource& source, const Options& options = {});

    QDate AsDate() const;
    /// A time lies on 01.01.1900.
    QDateTime AsDateTime() const;
    /// From code: `OnChange` does not fire. Null changes nothing.
    void SetValue(const Variant& value);
    void SetReadOnly(bool readOnly);

    QString Text() const override;
    void SetText(const QString& text) override;
    void Input(const QString& text) override;
    bool HasValue() const override;

    /// The user changed it.
    Event<> OnChange;

protected:
    void Loaded() override;
    void DoExit() override;
    void KeyDown(KeyStroke& key) override;
    void keyPressEvent(QKeyEvent* event) override;
    void ShowField(const TField* field) override;
    void StoreField(TField& field) override;

private:
    TDateTimePicker(TDataSource* source, const Options& options);
    QDateTime Parse(const QString& text) const;
    void UserChanged();
    /// Takes the day held as the date that the parts now make, or tells that there is no such date, when \a whole.
    void CheckHeldDay(bool whole);

    TDateTimeKind kind_;
    std::optional<QDateTime> lastValue_;
    /// The part to which the caret moved on by itself as a digit filled the one before, and the text then.
    std::optional<std::pair<int, QString>> movedOn_;
    /// The day typed into the day part, which the month and year shown may not hold, and the text then shown.
    std::optional<std::pair<int, QString>> heldDay_;
    /// The first digit of the day, after which the caret moved on though a second one can still make a day, as 3 in
    /// February.
    struct OpenDay {
        int digit;
        /// The text then shown.
        QString text;
        /// The date before the digit.
        QDateTime before;
    };
    std::optional<OpenDay> openDay_;
};

using TDBDateTime = TDateTimePicker;

} // namespace tavelmor
