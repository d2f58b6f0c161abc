/*
 * Puts values into a window's controls by name and reads them back. Links and imports arrive as
 * JSON with a "Controls" array; each entry is focused, filled and left again as if typed, so that
 * the exit handling of the control can object. During an import, a control that will not let go
 * has its value refused with an exception. Drafts take another path: visible values are collected
 * into one flat object and later restored from it, with no focus moves. The import flag in the
 * form data links the two sides of an import, the window and its queries.
 */
#include "ui/forms/base_form_state.h"

#include "core/db/query.h"
#include "platform/turkish_text.h"
#include "ui/controls/check_box.h"
#include "ui/forms/data_import_error.h"
#include "ui/forms/data_module.h"
#include "ui/forms/draft_values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>

namespace tavelmor {

namespace {

enum BridgeKey { captionKey = 12, customMenuKey = 13, reportFormKey = 15 };

QJsonArray ControlsOf(const QString& json)
{
    // Text that is not valid JSON, or has no "Controls" array, gives an empty array, so callers
    // then do nothing instead of failing.
    return QJsonDocument::fromJson(json.toUtf8())["Controls"].toArray();
}

QString ValueOf(const QJsonObject& entry)
{
    // Numbers and booleans become text here: 5 gives "5" and true gives "true", which `Checks`
    // accepts. A missing or null value gives an empty text.
    return entry["Value"].toVariant().toString();
}

bool Checks(const QString& value, const Control& box)
{
    // A box on a field knows the texts that its field stores, as "Evet" and "Hayır".
    if (const auto* bound = dynamic_cast<const TKovDbCheckBox*>(&box)) {
        // A text that the bound field does not recognise is not yet an error; it falls through to
        // the general spellings below.
        if (const std::optional<bool> state = bound->StateOf(value))
            return *state;
    }
    if (value == "E" || value == "1" || SameText(value, "TRUE"))
        return true;
    // "-1" counts as unchecked here, unlike the convention where any number but zero is true.
    if (value == "H" || value == "0" || value == "-1" || SameText(value, "FALSE"))
        return false;
    // The text is compared untrimmed, and anything unrecognised raises instead of being guessed.
    // Blank texts do not get this far, as `FillControl` holds them back.
    throw EDataImportException("Ekran Tarafında Hata Alındı (SetControlValues)", box.Name());
}

void PutValue(Control& control, const QString& property, const QString& value)
{
    const auto* edit = dynamic_cast<const QLineEdit*>(&control);
    // The check box test comes first, so a check box is ticked or cleared whatever property the
    // entry names. For "ItemIndex", a value of "2" is entered as "#2", and one that is no number
    // as "#0".
    if (dynamic_cast<QCheckBox*>(&control))
        control.Input(Checks(value, control) ? "on" : "off");
    else if (SameText(property, "ItemIndex"))
        control.Input("#" + QString::number(value.toInt()));
    else if (SameText(property, "Caption"))
        control.SetCaption(value);
    else if (SameText(property, "Hint"))
        control.SetHint(value);
    else if (control.HasValue() && !(edit && edit->isReadOnly()))
        control.Input(value);
    else
        control.SetText(value);
}

/// Components by the names that `FindComponent` resolves: those of a frame as "frame.name".
void CollectValues(const ComponentOwner& owner, const QString& prefix, const DraftExclusions& excluded,
                   QJsonObject& values)
{
    for (const Component* component : owner.Components()) {
        // A component without a name could not be found again by `RestoreValues`.
        if (component->Name().isEmpty() || excluded.LeavesOut(*component))
            continue;
        // A control that the window hides has no say in what it does, so its value is neither kept nor given back.
        if (component->HasValue() && component->Visible())
            values[prefix + component->Name()] = component->SaveState();
        else if (component->HasValue())
            continue;
        else if (const auto* frame = dynamic_cast<const ComponentOwner*>(component))
            CollectValues(*frame, prefix + component->Name() + ".", excluded, values);
    }
}

/// In the order of the window, since a value may decide what the next control offers.
void RestoreValues(const ComponentOwner& owner, const QString& prefix, const QJsonObject& values)
{
    // The loop runs over a copy of the list, so it does not depend on the owner's own list staying
    // unchanged while values are restored.
    for (Component* component : std::vector(owner.Components())) {
        if (const QJsonValue value = values[prefix + component->Name()]; value.isString() && component->HasValue()) {
            // Visibility is tested as each control's turn comes, so a control that an earlier
            // value has just shown still gets its own.
            if (component->Visible())
                component->RestoreState(value.toString());
        } else if (const auto* frame = dynamic_cast<const ComponentOwner*>(component))
            RestoreValues(*frame, prefix + component->Name() + ".", values);
    }
}

} // namespace

TKovFormData& TBasisKovForm::FormData() const
{
    return state_->data;
}

bool TBasisKovForm::ImportDataFlag() const
{
    // A flag that was never set reads as false.
    return FormData().Contains(formdata::ImportDataFlag) && FormData().GetData(formdata::ImportDataFlag).AsBool();
}

// Raising the flag marks only the query that is bound now; lowering it clears that one and the
// queries among the window's children.
void TBasisKovForm::SetImportDataFlag(bool importing)
{
    FormData().SetData(formdata::ImportDataFlag, importing);
    if (auto* query = dynamic_cast<TXQuery*>(state_->boundSource ? state_->boundSource->DataSet() : nullptr))
        query->isDataImporting = importing;
    // The window may have bound another of its queries since the import began.
    for (QObject* child : importing ? QObjectList() : findChildren<QObject*>()) {
        if (auto* query = dynamic_cast<TXQuery*>(child))
            query->isDataImporting = false;
    }
    if (TBasGFrmDM* module = GetMainForm(); !importing && module && module->IsBoundTo(*this))
        module->UpdateLockButtonEnabled();
}

void TBasisKovForm::SetControlValues(const QString& json, bool keepFocusOnEmpty)
{
    // Entries are applied in array order. An exception from one of them skips the rest, while the
    // values already entered stay.
    BringToFront();
    for (const QJsonValue entry : ControlsOf(json))
        state_->FillControl(entry.toObject(), keepFocusOnEmpty);
}

void TBasisKovForm::State::FillControl(const QJsonObject& entry, bool keepFocusOnEmpty)
{
    // An unknown, disabled or hidden control is passed over without an error.
    auto* control = window.Find<Control>(entry["Name"].toString());
    if (!control || !control->Enabled() || !control->Visible())
        return;
    const QString property = entry["PropName"].toString();
    // A frame is filled through the one of its own controls that the property names.
    if (const auto* frame = dynamic_cast<ComponentOwner*>(control); frame && frame->Find<Control>(property))
        control = frame->Find<Control>(property);

    // The focus must come before the value, because the step that leaves the control below is what
    // tests whether the value is accepted.
    control->SetFocus();
    const QString value = ValueOf(entry);
    // A blank value leaves the control's content as it is. With `keepFocusOnEmpty` the focus also
    // stays there; otherwise it moves on.
    if (!value.trimmed().isEmpty())
        PutValue(*control, property, value);
    else if (keepFocusOnEmpty)
        return;
    // A handler may already have moved the focus, and then there is nothing left to leave. If the
    // control holds on to it, that is an error only during an import.
    if (control->Focused() && !window.SelectNext() && window.ImportDataFlag())
        RefuseImportedValue(*control);
}

void TBasisKovForm::State::RefuseImportedValue(Control& control)
{
    control.SetText({});
    // The row under edit is given up as a whole, not just the refused field.
    if (TDataSet* rows = boundSource ? boundSource->DataSet() : nullptr; rows && rows->Editing())
        rows->Cancel();
    // The control must let go now, whatever its handlers think of an empty value.
    const Event<> onExit = std::exchange(control.OnExit, {});
    Guarded([this] { window.SelectFirst(); });
    // The handler goes back before the raise, or the control would be left without it.
    control.OnExit = onExit;
    throw EDataImportException("Ekran Tarafında Hata Alındı  (CheckActiveControl)", control.Name());
}

void TBasisKovForm::ApplyLink(const QString& json)
{
    if (json.isEmpty())
        return;
    SetControlValues(json, true);
    QStringList values;
    // Each entry is listed, even one that `FillControl` passed over: name "SubeKodu" with value 5
    // gives "SubeKodu=5".
    for (const QJsonValue entry : ControlsOf(json))
        values += entry["Name"].toString() + "=" + ValueOf(entry.toObject());
    // The flag drops only once the values are in, and stays down if `DoFormLinkApplied` does not
    // get to raise it.
    state_->linkApplied = false;
    DoFormLinkApplied(values);
}

void TBasisKovForm::DoFormLinkApplied(const QStringList&)
{
    state_->linkApplied = true;
}

bool TBasisKovForm::isOnAfterLinkExecute() const
{
    return state_->linkApplied;
}

QJsonObject TBasisKovForm::GetFormKontrolVerisi(const QStringList& excluded) const
{
    QJsonObject values;
    CollectValues(*this, {}, DraftExclusions(*this, excluded), values);
    return values;
}

void TBasisKovForm::SetFormKontrolVerisi(const QJsonObject& values)
{
    RestoreValues(*this, {}, values);
}

Variant TBasisKovForm::GetData(int key)
{
    // A key not listed here gives an empty variant, and `SetData` ignores whatever it is handed.
    switch (key) {
    case captionKey: return GetCaption();
    case customMenuKey: return FormData().GetData(formdata::SupportCustomMenu);
    case reportFormKey: return false;
    default: return {};
    }
}

void TBasisKovForm::SetData(int, const Variant&) {}

QString TBasisKovForm::GetSettingsName() const
{
    return ClassName();
}

void TBasisKovForm::RehberValueYaz(const QString& value)
{
    // The text goes to the control that is active at this moment, so the focus must still be in
    // the field to be filled.
    SetControlText(ActiveControl(), value);
}

} // namespace tavelmor
