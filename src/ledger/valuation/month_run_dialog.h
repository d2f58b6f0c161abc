#pragma once

// The dialog of a valuation run over one month: its year, month and the date of its vouchers, OK and Cancel, and a
// status line; the run goes on a thread of its own through `WindowRun`, and Cancel or closing stops it.

#include "ui/controls/controls.h"
#include "ui/controls/status_bar.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_run.h"

namespace tavelmor {

struct AdjustmentKind;

/// The internal log's lines of a valuation run that names its months when it starts and when it is done.
std::function<QString(Message stage)> LogWithMonths(QStringList subject);

/// For the exit of a field of a valuation dialog: while `accept` is false the user is told `why` and the field keeps
/// the focus, but never from the dialog's cancel button "Iptbtn", which checks nothing.
void KeepFocusUnless(TKovForm& window, TCustomEdit& edit, std::function<bool()> accept, std::function<Caption()> why);

/// The last words of a run that writes adjustment vouchers: that it is done, and where it wrote none, that it found
/// nothing to adjust.
Caption AdjustmentDone(std::size_t vouchers);

class MonthRunDialog : public TKovForm {
protected:
    /// The names of the controls, as the program's own.
    struct Names {
        const char* year = "YilKodu";
        const char* status = "Dovmuhstbar";
    };

    MonthRunDialog(const ProgramContext& context, const Caption& caption, Names names, int year);

    int Year() const;
    int Month() const;
    /// A year after 1900, a month of 1 to 12 and a date in that month, and the kind's right, date lock and e-ledger on
    /// the date; else the user is told why, and the focus goes back to the field.
    QDate CheckedDate(const AdjustmentKind& kind);
    /// Starts the run, whose words are `subject` and which answers how many vouchers it wrote; a stop undoes it whole.
    void Start(QStringList subject, std::function<std::size_t()> run);
    /// From the run: shows where it is, and stops it once Cancel was pressed.
    void Progress(const QString& text);

private:
    virtual void OkbtnClick() = 0;
    bool InMonth(QDate date) const;

    TKovEdit& YilKodu;
    TKovEdit& Ay = Add<TKovEdit>("Ay", {.TypeOfField = taInteger, .MaxLength = 2});
    TDateEdit& Tarih = Add<TDateEdit>("Tarih");
    TKovStatusBar& status_;
    WindowRun run_;
};

} // namespace tavelmor
