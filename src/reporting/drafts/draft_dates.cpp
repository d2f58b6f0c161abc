/*
 * Links a report draft's date rules with the parameter window, in two directions. FillDateRules
 * reads the window's date controls and date restrictions and makes rules for them;
 * UpdateDinamikTarihFields later computes dates from those rules and writes them back. A rule
 * finds its target again by control name, or by restriction row plus field caption, so both
 * functions must agree on these. Errors inside either go to HandleException instead of the caller.
 */
#include "reporting/drafts/draft_dates.h"

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "reporting/drafts/report_draft.h"
#include "reporting/parameters/report_form.h"
#include "ui/controls/controls.h"
#include "ui/controls/date_picker.h"

#include <QStackedWidget>

namespace tavelmor {

TOnSorguForm* TaslakOnSorguFormu = nullptr;

namespace {

/// The restriction page's own edits are not criteria of their own.
bool IsRestrictionEditor(const QString& name)
{
    return name.compare("Tarih1", Qt::CaseInsensitive) == 0 || name.compare("Tarih2", Qt::CaseInsensitive) == 0;
}

bool IsDateControl(const Component& component)
{
    return dynamic_cast<const TDateTimePicker*>(&component) || dynamic_cast<const TDateEdit*>(&component);
}

bool IsDateField(TFieldType type)
{
    return type == ftDate || type == ftDateTime || type == ftTimeStamp;
}

/// Shown on its page: a page that is not in front hides its controls without their being hidden themselves, and they
/// stay criteria of the report.
bool ShownOnItsPage(const QWidget& widget, const QWidget& form)
{
    for (const QWidget* each = &widget; each && each != &form; each = each->parentWidget()) {
        // A widget that has not been shown yet also counts as hidden in Qt; the attribute singles
        // out those hidden or shown by an explicit call.
        const bool hidden = each->isHidden() && each->testAttribute(Qt::WA_WState_ExplicitShowHide);
        if (hidden && !qobject_cast<const QStackedWidget*>(each->parentWidget()))
            return false;
    }
    return true;
}

void Report(const QString& prefix)
{
    HandleException(std::make_exception_ptr(Exception(prefix + ExceptionMessage())));
}

} // namespace

QString GetControlCaption(const TBasisKovForm& form, const Component& control)
{
    if (const auto* own = form.Find<TLabel>(control.Name() + "_L"))
        return own->Text();
    // One edit of a range, "Tarih__1", shares the range's label "Tarih_L".
    QString name = control.Name();
    QString suffix;
    // For "Tarih__1" the suffix is "1" and chop(3) leaves "Tarih", so a label "Tarih_L" with the
    // text "Date" gives "Date - 1". The test for "__" comes first and keeps back() away from an
    // empty name.
    if (name.contains("__") && name.back().isDigit()) {
        suffix = name.section("__", 1);
        name.chop(3);
    }
    const auto* label = form.Find<TLabel>(name + "_L");
    if (!label)
        return control.Name();
    return suffix.isEmpty() ? label->Text() : label->Text() + " - " + suffix;
}

void FillDateRules(TOnSorguForm& form, TRaporTaslakBilgi& draft)
{
    // Rules already there are kept, even an empty list, so the policies a user has set survive
    // when the dialog opens again.
    if (draft.DinamikTarih)
        return;
    try {
        // Filled apart and moved into the draft at the end: after an exception the draft still has
        // no rules, and the next call tries again.
        auto rules = std::make_unique<TRaporTaslakDinamikTarihList>();
        for (const Component* component : form.AllComponents()) {
            const auto* widget = dynamic_cast<const QWidget*>(component);
            if (!IsDateControl(*component) || IsRestrictionEditor(component->Name()) || !widget ||
                !ShownOnItsPage(*widget, form))
                continue;
            TRaporTaslakDinamikTarih& rule = rules->Add();
            rule.ControlName = component->Name();
            rule.ControlClassName = component->ClassName();
            rule.Description = GetControlCaption(form, *component);
        }
        const Criteria& criteria = form.GetCriteria();
        for (int row = 0; row < criteria.restrictions.size(); ++row) {
            const Restriction& restriction = criteria.restrictions[row];
            // The row counts brackets and skipped restrictions too, because it is stored as an
            // index into the whole list. The range test must precede the read of the field's type.
            if (restriction.bracket != Bracket::None || restriction.type == RestrictionType::InList ||
                restriction.field < 0 || restriction.field >= criteria.fields.size() ||
                !IsDateField(criteria.fields[restriction.field].type))
                continue;
            // A Between restriction in row 2 gives two rules, both with KisitLbIndx 2: Tag 0
            // stands for its first value and Tag 1 for its second.
            const int bounds = restriction.type == RestrictionType::Between ? 2 : 1;
            for (int bound = 0; bound < bounds; ++bound) {
                TRaporTaslakDinamikTarih& rule = rules->Add();
                rule.Description = criteria.fields[restriction.field].caption;
                rule.KisitLbIndx = row;
                rule.Tag = bound;
            }
        }
        draft.DinamikTarih = std::move(rules);
    } catch (...) {
        Report("Tarih kısıtları okunamadı: ");
    }
}

void UpdateDinamikTarihFields(TOnSorguForm& form, const TRaporTaslakBilgi& draft)
{
    if (!draft.DinamikTarih)
        return;
    try {
        const QDateTime today(Today(), QTime(0, 0));
        Criteria criteria = form.GetCriteria();
        bool changed = false;
        for (const auto& rule : draft.DinamikTarih->Items) {
            if (rule->DatePolicy() == TDatePolicy::dtpNone)
                continue;
            const QString date = FormatDate(rule->Calculate(today).date());
            if (rule->KisitLbIndx >= 0) {
                if (rule->KisitLbIndx >= criteria.restrictions.size())
                    continue;
                Restriction& restriction = criteria.restrictions[rule->KisitLbIndx];
                // The row alone is not enough: the restrictions may have been removed or reordered
                // since, so the field in that row must still carry the caption noted in the rule.
                const bool sameField = restriction.bracket == Bracket::None && restriction.field >= 0 &&
                                       restriction.field < criteria.fields.size() &&
                                       criteria.fields[restriction.field].caption == rule->Description;
                if (!sameField || restriction.type == RestrictionType::InList)
                    continue;
                // The rule replaces its own bound; a range keeps its other one.
                const int bound = restriction.type == RestrictionType::Between ? std::clamp(rule->Tag, 0, 1) : 0;
                // Missing values are padded with empty strings: with no values and bound 1, two
                // are added and the second receives the date.
                while (restriction.values.size() <= bound)
                    restriction.values << QString();
                restriction.values[bound] = date;
                changed = true;
            } else if (auto* control = form.FindComponent(rule->ControlName)) {
                auto* widget = dynamic_cast<QWidget*>(control);
                if (widget && widget->isEnabled() && ShownOnItsPage(*widget, form))
                    control->SetText(date);
            }
        }
        if (changed)
            form.SetCriteria(criteria);
    } catch (...) {
        Report("Dinamik tarihler uygulanamadı: ");
    }
}

} // namespace tavelmor
