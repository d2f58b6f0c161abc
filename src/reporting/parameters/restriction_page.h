#pragma once

#include "reporting/parameters/criteria.h"
#include "ui/controls/controls.h"
#include "ui/controls/list_box.h"

namespace tavelmor {

/// Edits the restrictions of a report's criteria: the fields on the left, the restriction list on the right, and the
/// comparison of the chosen line below.
class TKisitPage : public TFrame {
public:
    explicit TKisitPage(Criteria& criteria);

    /// Shows the criteria as they now are, and ends any editing.
    void Refresh();
    bool IsEditing() const;
    /// A line opened for editing shows "is" and "and", whatever it holds, until the user chooses otherwise.
    void OpenLinesAsPositiveAnd() { opensPositiveAnd_ = true; }

    Event<> OnChange;

private:
    void Append(const Restriction& row);
    void RemoveSelected();
    void BeginEdit();
    void ButtonTamamClick();
    void ButtonIptClick();
    void LoadRestrictionRow();
    void PrepareValueEditors();
    void ClearValueEditors();
    void UpdateControlStates();
    void ShowValueLookup(int bound);
    /// The values of a list as the user typed them, or as the lookup gave them.
    QStringList TypedList(const QString& text) const;
    const ReportField* CurrentField() const;
    RestrictionType ChosenType() const;
    TCustomEdit& Editor(int bound) const;
    QString LineOf(int index) const;
    /// A comparison or a closing bracket, after which the next line is joined by "and" or "or".
    bool EndsTerm(int index) const;

    Criteria& criteria_;
    bool editing_ = false;
    bool opensPositiveAnd_ = false;
    RestrictionType enteredType_ = RestrictionType::Equal;
    QStringList listValues_;

    TListBox& SahaLB = Add<TListBox>("SahaLB", {.Lines = 7});
    TKovSpeedButton& IncBtn1 = Add<TKovSpeedButton>("IncBtn1", "Kısıt ekle", QString("go-next"));
    TKovSpeedButton& ExcBtn1 = Add<TKovSpeedButton>("ExcBtn1", "Kısıtı çıkar", QString("go-previous"));
    TListBox& KisitLB = Add<TListBox>("KisitLB", {.Lines = 7, .Width = 36});
    TPopupMenu& pmParantez = Add<TPopupMenu>("pmParantez");
    TKovSpeedButton& tbParBasla = Add<TKovSpeedButton>("tbParBasla", "(...");
    TKovSpeedButton& tbParBitir = Add<TKovSpeedButton>("tbParBitir", "...)");
    TPanel& KisitPanel = Add<TPanel>("KisitPanel");
    TKovComboBox& KisitTurCombo = Add<TKovComboBox>(
        "KisitTurCombo", {.Items = {-1230, -1231, -1232, -1233, -1234, -1235, -1236, -1364, -4214, -6410}});
    TKovEdit& Value1Edit = Add<TKovEdit>("Value1Edit", {.Width = 18});
    TDateEdit& Tarih1 = Add<TDateEdit>("Tarih1");
    TRehberBtn& RehBtn1 = Add<TRehberBtn>("RehBtn1");
    TLabel& VeLabel = Add<TLabel>("VeLabel", -1216);
    TKovEdit& Value2Edit = Add<TKovEdit>("Value2Edit", {.Width = 18});
    TDateEdit& Tarih2 = Add<TDateEdit>("Tarih2");
    TRehberBtn& RehBtn2 = Add<TRehberBtn>("RehBtn2");
    TRadioGroup& AndOrRG = Add<TRadioGroup>("AndOrRG", {.Items = {-1216, -1217}});
    TRadioGroup& NotRG = Add<TRadioGroup>("NotRG", {.Items = {-1218, -1219}});
    TKovBitButton& ButtonTamam = Add<TKovBitButton>("ButtonTamam", "Uygula", nbtnOk);
    TKovBitButton& ButtonIpt = Add<TKovBitButton>("ButtonIpt", "Vazgeç", nbtnCancel);
};

/// Runs `action` on a double click and on Space, and `remove`, if any, on Delete.
void OnListChoice(TListBox& list, const std::function<void()>& action, const std::function<void()>& remove = {});
QStringList CaptionsOf(const QList<ReportField>& fields);

} // namespace tavelmor
