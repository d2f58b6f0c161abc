/*
 * Draws a table's user-defined fields as controls in two columns and moves their values between
 * those controls, a data set, item arrays, JSON and import rows. DrawUserDefinedFields comes
 * first: it fills fields_, and Place stores in each field the control made for it, which the later
 * methods dereference. ItemOf is then the common way to read a value and SetValue the common way
 * to write one. Both use the data set's field once AttachToDataSet has set dataSet_, and the
 * control itself before that or without a source.
 */
#include "ui/userfields/user_field_panel.h"

#include "core/lib/parameter_cache.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "platform/data/data_source.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/link_label.h"
#include "ui/controls/list_box.h"
#include "ui/controls/memo.h"
#include "ui/excel/import_row.h"
#include "ui/forms/base_form.h"
#include "ui/forms/form_extensions.h"
#include "ui/grid/grid_settings.h"
#include "ui/links/form_link.h"

#include <QJsonArray>
#include <QSplitter>
#include <QTimer>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message ZorunluSahalariGirin{1682, 22};
constexpr Message ListeSorgusuHatali{1799, 22};
constexpr Message BaglantiAlaniYok{-6766};
} // namespace msg

// Gives null when the field's control is of another kind, so ItemOf and SetValue can try one kind
// after another.
template <class Kind>
Kind* ControlAs(const TCRMKulAlanNesne& field)
{
    return dynamic_cast<Kind*>(field.KulAlanObj);
}

/// A byte's 0 is a value.
bool IsBlank(const TUretCustCtrlItem& item)
{
    // For the other types null and 0 both count as blank, so a mandatory number left at 0 is
    // reported as empty.
    const Variant value = item.Value();
    return item.FieldType != ftSmallint && (value.IsNull() || value == Variant(0));
}

} // namespace

TPnlCRMKulAlan::TPnlCRMKulAlan(const Options& tables) : tables_(tables) {}

TPnlCRMKulAlan::TPnlCRMKulAlan(TDataSource& source, const Options& tables) : tables_(tables), source_(&source) {}

// A pending save has to run in this body: the splitter is a child widget, which the base class's
// destructor deletes afterwards.
TPnlCRMKulAlan::~TPnlCRMKulAlan()
{
    // A split moved just before the window closes is kept too.
    if (splitSettles_ && splitSettles_->isActive() && HasSession())
        Guarded([this] { SaveSplit(); });
    // The handlers capture this panel, so they must not outlive it. The QPointer is null if the
    // data set was destroyed first.
    if (dataSet_) {
        dataSet_->BeforePost.Remove(this);
        dataSet_->AfterInsert.Remove(this);
    }
}

void TPnlCRMKulAlan::DrawUserDefinedFields()
{
    // A second call does nothing once fields were read. A table without user fields leaves fields_
    // empty, so there each call reads the definitions again.
    if (!fields_.empty() || (source_ && !source_->DataSet()))
        return;
    fields_ = ReadUserFields(tables_);
    if (fields_.empty())
        return;
    ArrangeUserDefinedFields();
    // Only a bound panel gets the handlers and the message about failed list queries; without a
    // source both are left out.
    if (source_) {
        AttachToDataSet();
        CheckErrorCondition();
    }
}

void TPnlCRMKulAlan::ArrangeUserDefinedFields()
{
    // Rounds up, so the left column takes the odd field. With 5 fields leftCount is 3: after two
    // plain fields a group of two goes left and raises placed to 4, so the last field becomes the
    // fifth and goes right.
    const int leftCount = (GetUserDefinedFieldCount() + 1) / 2;
    LayoutItems left;
    LayoutItems right;
    int placed = 0;
    for (TCRMKulAlanNesne& field : fields_) {
        // Already placed by the inner loop below, as a member of an earlier field's group.
        if (field.KulAlanObj)
            continue;
        // An unbound panel ignores the groups and lays out each field on its own.
        if (field.GrupBaslik.isEmpty() || !source_) {
            (++placed <= leftCount ? left : right).push_back(Place(field));
            continue;
        }
        // A group stands where its first field would, and is never split.
        LayoutItems& side = placed <= leftCount ? left : right;
        // Searches the whole list, since a group's members need not stand next to each other.
        LayoutItems members;
        for (TCRMKulAlanNesne& member : fields_) {
            if (member.GrupBaslik == field.GrupBaslik)
                members.push_back(Place(member));
        }
        placed += static_cast<int>(members.size());
        side.push_back(Group{field.GrupBaslik, Column(members)});
    }
    left.push_back(Stretch{});
    right.push_back(Stretch{});
    Column{Grow{Scroll{Splitter{Qt::Horizontal, Grow{Column(left)}, Grow{Column(right)}}}}}.AttachTo(*this);

    // The splitter exists only after AttachTo has built the layout. The key is kept in layoutKey_,
    // so that SaveSplit, which may run from the destructor, writes to the setting read here
    // without working out the owner again.
    auto* splitter = findChild<QSplitter*>();
    layoutKey_ = LayoutKey();
    splitter->restoreState(QByteArray::fromBase64(ReadGridSetting(layoutKey_).toLatin1()));
    splitSettles_ = new QTimer(this);
    // Dragging emits splitterMoved many times and each start() restarts the timer, so the split is
    // written once, 300 ms after the last move.
    splitSettles_->setSingleShot(true);
    splitSettles_->setInterval(std::chrono::milliseconds(300));
    connect(splitter, &QSplitter::splitterMoved, splitSettles_, [this] { splitSettles_->start(); });
    connect(splitSettles_, &QTimer::timeout, this, [this] { Guarded([this] { SaveSplit(); }); });
}

void TPnlCRMKulAlan::SaveSplit()
{
    // Base64 turns the binary state into text that a setting can hold; ArrangeUserDefinedFields
    // decodes it again.
    if (const auto* splitter = findChild<QSplitter*>())
        WriteGridSetting(layoutKey_, QString::fromLatin1(splitter->saveState().toBase64()));
}

const TBasisKovForm* TPnlCRMKulAlan::OwnerForm() const
{
    // Climbs from owner to owner until it meets a window. An owner that is not a Component ends
    // the climb, and the result is then null.
    const ComponentOwner* owner = Owner();
    while (owner && !dynamic_cast<const TBasisKovForm*>(owner)) {
        const auto* frame = dynamic_cast<const Component*>(owner);
        owner = frame ? frame->Owner() : nullptr;
    }
    return dynamic_cast<const TBasisKovForm*>(owner);
}

QString TPnlCRMKulAlan::LayoutKey() const
{
    // The window, not the frame that may hold the panel inside it.
    const TBasisKovForm* form = OwnerForm();
    // A bound panel "Pnl" in a window of class "TWin" under module 3 gets "CrmKulAlan3_TWin_Pnl".
    // Changing this form would orphan the splits already stored.
    return QString("%1%2_%3_%4")
        .arg(source_ ? "CrmKulAlan" : "UretKulAlan")
        .arg(Session().GetModulNo())
        .arg(form ? form->ClassName() : QString(), Name());
}

// Has to be given the element of fields_ itself, not a copy: the control is stored in it, and the
// lookup button keeps a reference to it. For the same reason fields_ must not be refilled or
// resized once drawn.
LayoutItem TPnlCRMKulAlan::Place(TCRMKulAlanNesne& field)
{
    Control& control = AddControl(field);
    field.KulAlanObj = &control;
    // Applies a viewing mode that was set before the controls existed.
    control.SetEnabled(!izleme_);
    LayoutItem line = control.Widget();
    // Check boxes and radio groups are given the title as their own caption, so they get no label,
    // and therefore no bold mark or link either.
    if (field.EkranKontrolTipi != CustCtrlChBox && field.EkranKontrolTipi != CustCtrlRadioGrp) {
        auto& label = Add<TKovLabel>(field.CtrlName + "_L", field.Baslik);
        label.SetBold(field.Zorunlu);
        LinkCaption(label, field.LinkData);
        line = Field{label, control.Widget()};
        if (field.EkranKontrolTipi == CustCtrlEdit && field.EkRehber) {
            auto& button = Add<TRehberBtn>("rb_" + field.CtrlName);
            button.OnClick += [this, &field] { OpenSpecialLookup(field); };
            line = Field{label, control.Widget(), button};
        }
    }
    if (!field.Cizgili)
        return line;
    auto& rule = Add<QFrame>("PNL" + field.CtrlName);
    rule.setFrameShape(QFrame::HLine);
    return Column{line, rule};
}

Control& TPnlCRMKulAlan::AddControl(const TCRMKulAlanNesne& field)
{
    const QString& name = field.CtrlName;
    // The type_identity argument only names the control's class, which could not be deduced from
    // the braced options. With a source, the control is also bound to the field's column.
    const auto add = [&]<class Kind>(std::type_identity<Kind>, typename Kind::Options options) -> Control& {
        if (!source_)
            return Add<Kind>(name, options);
        options.DataField = DataField(field);
        return Add<Kind>(name, *source_, options);
    };
    switch (field.EkranKontrolTipi) {
    case CustCtrlCombo:
        // The items serve as both texts and values, so the text itself is stored rather than its
        // position. Index -1 starts with nothing chosen.
        return add(std::type_identity<TKovComboBox>(), {.Items = field.Items, .Values = field.Items, .ItemIndex = -1});
    case CustCtrlRadioGrp:
        return add(std::type_identity<TRadioGroup>(),
                   {.Caption = field.Baslik, .Items = field.Items, .ItemIndex = -1, .Columns = field.SutunSay});
    case CustCtrlMemo:
        return add(std::type_identity<TMemo>(), {.Lines = 3, .Width = 24, .MaxLength = field.Type().Size});
    case CustCtrlChListBox: return add(std::type_identity<TDBCheckListBox>(), {.Items = field.Items, .Lines = 4});
    case CustCtrlChBox:
        if (!source_)
            return Add<TKovCheckBox>(name, field.Baslik);
        // Items[0] stands for checked and Items[1] for unchecked, as in ItemOf, so a check box
        // field needs at least two items.
        return Add<TKovDbCheckBox>(name, *source_, field.Baslik,
                                   DBCheckBoxOptions{field.Items[0], field.Items[1], DataField(field)});
    case CustCtrlEdit: break;
    }
    return AddEdit(field);
}

Control& TPnlCRMKulAlan::AddEdit(const TCRMKulAlanNesne& field)
{
    const int size = field.Type().Size;
    if (source_)
        return Add<TDBNEdit>(field.CtrlName, *source_, {.DataField = DataField(field), .MaxLength = size});
    // An unbound date has to leave here, because the table below has no entry for dates.
    if (field.AlanTipi == CustFldTarih)
        return Add<TDateEdit>(field.CtrlName);
    // Indexed by AlanTipi, so the order must follow that enumeration's values, which have to lie
    // between 0 and 4 here. A type without a size falls back to the field's own Uzunluk.
    constexpr TTypeOfField types[] = {taChar, taString, taInteger, taDouble, taByte};
    return Add<TKovEdit>(field.CtrlName,
                         {.TypeOfField = types[field.AlanTipi], .MaxLength = size != 0 ? size : field.Uzunluk});
}

/// What Ctrl and the key's digit open in the edit, at the field's page.
void TPnlCRMKulAlan::OpenSpecialLookup(const TCRMKulAlanNesne& field)
{
    // Key 0 is a lookup that was never chosen.
    auto* window = dynamic_cast<TBasisKovForm*>(FocusScope::Of(this));
    // Focus is tried last, so it does not move when there is no key or no window; if the control
    // refuses it, no lookup is opened.
    if (field.Tus == 0 || !window || !field.KulAlanObj->SetFocus())
        return;
    // Key 3 and a field whose Sira is 12 give "3&12".
    const QString argument = QString::number(field.Tus).left(1) + '&' + QString::number(field.Sira);
    window->RehberValueYaz(FormCommandHandler::Run(FormCommand::SpecialLookup, *window, argument).trimmed());
}

void TPnlCRMKulAlan::LinkCaption(TKovLabel& label, const QString& linkData)
{
    const std::optional<TKovFormLink> stored = TKovFormLink::Deserilize(linkData);
    if (!stored || !stored->isValid())
        return;
    // Shared by both handlers, so the controls found in OnKovlinkExecute are set in the very link
    // that LinkExecute runs, and the link lives as long as the handlers do.
    const auto link = std::make_shared<TKovFormLink>(*stored);
    label.SetKovFormLinkEnabled(true);
    label.KovFormLink = [link] { link->LinkExecute(); };
    // A stored link names, in place of each value, the control that holds it: one of the window's, which may hold the
    // panel inside a frame of its own, or one of the panel's.
    label.OnKovlinkExecute += [this, link] {
        // The window is searched before the panel, so a window's control wins over a panel's
        // control of the same name.
        const auto find = [this](const QString& name) {
            const TBasisKovForm* form = OwnerForm();
            Component* found = form ? form->FindComponent(name) : nullptr;
            return found ? found : FindComponent(name);
        };
        for (TKovFormLinkControl& target : link->Controls) {
            // A target found on an earlier click keeps its control, and one without a name needs
            // none.
            if (target.RefCtrlName || target.CtrlValue.trimmed().isEmpty())
                continue;
            const QString name = tables_.WithSuffix(target.CtrlValue);
            target.RefCtrlName = find(name);
            // The second try appends the table's name: "X" in table "T" is looked up as "X_T".
            if (!target.RefCtrlName)
                target.RefCtrlName = find(name + '_' + tables_.TableName);
            if (!target.RefCtrlName)
                TellAndAbort(msg::BaglantiAlaniYok, MessageKind::Warning);
        }
        link->ReadRefControls();
    };
}

void TPnlCRMKulAlan::AttachToDataSet()
{
    // From here on ItemOf and SetValue work on the data set. The two flags are read only now, so
    // they have to be set before DrawUserDefinedFields is called.
    dataSet_ = source_->DataSet();
    if (AttachOnBeforePost)
        dataSet_->BeforePost.Add(this, [this] { BeforePost(); });
    if (AttachOnAfterInsert)
        dataSet_->AfterInsert.Add(this, [this] { SetUserFieldDefaultValues(); });
}

QWidget& TPnlCRMKulAlan::AddTwin(ComponentOwner& window, const QString& name) const
{
    auto& twin =
        source_ ? window.Add<TPnlCRMKulAlan>(name, *source_, tables_) : window.Add<TPnlCRMKulAlan>(name, tables_);
    // The twin shares the data source, so handlers of its own would check and fill the same row a
    // second time. The flags and SuppViewName must be set before drawing, which reads them.
    twin.AttachOnBeforePost = twin.AttachOnAfterInsert = false;
    twin.SuppViewName = SuppViewName;
    twin.SetIzleme(izleme_);
    twin.DrawUserDefinedFields();
    return twin;
}

int TPnlCRMKulAlan::GetUserDefinedFieldCount() const
{
    // Counts from the table definitions rather than fields_, so it also works before drawing.
    return CountUserFields(tables_);
}

const TCRMKulAlanListe& TPnlCRMKulAlan::UserDefinedObj() const
{
    return fields_;
}

bool TPnlCRMKulAlan::CheckErrorCondition() const
{
    // True means that at least one list query failed and the user was told; a panel without fields
    // gives false.
    if (std::ranges::all_of(fields_, &QString::isEmpty, &TCRMKulAlanNesne::QueryError))
        return false;
    Tell(msg::ListeSorgusuHatali);
    return true;
}

bool TPnlCRMKulAlan::Izleme() const
{
    return izleme_;
}

void TPnlCRMKulAlan::SetIzleme(bool viewing)
{
    // Before drawing there are no fields, so only the flag is stored and Place applies it later.
    if (std::exchange(izleme_, viewing) == viewing)
        return;
    for (const TCRMKulAlanNesne& field : fields_)
        field.KulAlanObj->SetEnabled(!viewing);
}

bool TPnlCRMKulAlan::HasAnyEnableField() const
{
    return std::ranges::any_of(fields_, &Control::Enabled, &TCRMKulAlanNesne::KulAlanObj);
}

bool TPnlCRMKulAlan::GetVisibleAndAnyEnableField() const
{
    return Visible() && Enabled() && HasAnyEnableField();
}

QString TPnlCRMKulAlan::DataField(const TCRMKulAlanNesne& field) const
{
    return SuppViewName.isEmpty() ? field.AlanAdi : SuppViewName + '.' + field.AlanAdi;
}

TUretCustCtrlItem TPnlCRMKulAlan::ItemOf(const TCRMKulAlanNesne& field) const
{
    // Text() serves the edits, memos, combos and radio groups. A bound panel replaces it with the
    // column's value, a check box with one of its two items, and a check list with its bits
    // written as a number.
    QString value = field.KulAlanObj->Text();
    if (dataSet_)
        value = (*dataSet_)[DataField(field)].AsString();
    else if (const auto* box = ControlAs<TKovCheckBox>(field))
        value = field.Items[box->Checked() ? 0 : 1];
    else if (const auto* list = ControlAs<TDBCheckListBox>(field))
        value = QString::number(list->CheckResults());
    return {field.CtrlName, value, field.AlanAdi, field.Type().FieldType};
}

void TPnlCRMKulAlan::SetValue(const TCRMKulAlanNesne& field, const QString& value)
{
    // A temporary item converts the text to the field's type, by the same Value() that IsBlank
    // uses on what ItemOf returns.
    const Variant typed = TUretCustCtrlItem{{}, value, {}, field.Type().FieldType}.Value();
    // The data set comes first, so a bound control is never written directly. In an unbound list,
    // indexOf gives -1 for a text that is not among the items, which is the index for no choice.
    if (dataSet_)
        (*dataSet_)[DataField(field)] = typed;
    else if (auto* box = ControlAs<TKovCheckBox>(field))
        box->SetChecked(value == field.Items[0]);
    else if (auto* list = ControlAs<TDBCheckListBox>(field))
        list->SetCheckResults(value.toInt());
    else if (auto* combo = ControlAs<TKovComboBox>(field))
        combo->SetItemIndex(static_cast<int>(field.Items.indexOf(value)));
    else if (auto* group = ControlAs<TRadioGroup>(field))
        group->SetItemIndex(static_cast<int>(field.Items.indexOf(value)));
    else if (auto* edit = ControlAs<TCustomEdit>(field))
        edit->SetValue(typed.IsDate() ? Variant(typed.AsDate()) : typed);
    else
        field.KulAlanObj->SetText(value);
}

/// As `SetValue`, but a check list is given its items, not their bits.
void TPnlCRMKulAlan::SetListedValue(const TCRMKulAlanNesne& field, const QString& value)
{
    auto* list = ControlAs<TDBCheckListBox>(field);
    if (!list)
        return SetValue(field, value);
    // Starts from no ticks, so that the bits read below come from this value alone.
    list->CheckAll(false);
    list->CheckItemsByVal(value);
    // The control has worked out the bits; SetValue carries them into the data set when the panel
    // is bound.
    SetValue(field, QString::number(list->CheckResults()));
}

void TPnlCRMKulAlan::SetUserFieldDefaultValues()
{
    for (const TCRMKulAlanNesne& field : fields_) {
        // A bound field without a default, or with a data set that is not active, is left
        // untouched by the next branch; only unbound fields are reset.
        if (!field.OnDeger.isEmpty() && (!dataSet_ || dataSet_->Active()))
            SetValue(field, field.OnDeger);
        else if (dataSet_ || field.EkranKontrolTipi == CustCtrlChListBox)
            continue;
        else if (field.EkranKontrolTipi == CustCtrlCombo || field.EkranKontrolTipi == CustCtrlRadioGrp)
            SetValue(field, "0");
        else
            SetValue(field, {});
    }
}

Control* TPnlCRMKulAlan::ControlFieldsMustBeEntered()
{
    for (const TCRMKulAlanNesne& field : fields_) {
        // On a bound panel this tests the data set's value, not what the control shows.
        if (field.Zorunlu && IsBlank(ItemOf(field))) {
            FocusOnItsPage(*field.KulAlanObj);
            return field.KulAlanObj;
        }
    }
    return nullptr;
}

bool TPnlCRMKulAlan::BeforePost()
{
    Control* empty = ControlFieldsMustBeEntered();
    if (!empty)
        return true;
    // Without a handler the warning is raised, so the line below is reached only when one is set.
    // The lambda in AttachToDataSet drops the result, so false reaches direct callers only.
    if (!OnKulAlanBeforePostWarning)
        RaiseWarning(msg::ZorunluSahalariGirin);
    OnKulAlanBeforePostWarning(*empty);
    return false;
}

TUretCustCtrlItemArray TPnlCRMKulAlan::GetNewCustCtrlItemsInstance() const
{
    TUretCustCtrlItemArray items;
    for (const TCRMKulAlanNesne& field : fields_)
        items.push_back(ItemOf(field));
    return items;
}

TUretCustCtrlItemArray TPnlCRMKulAlan::GetNewCustCtrlItemsInstance(const TDataSet& row) const
{
    // The panel's own items supply names and types, and their values are then overwritten.
    // DbFieldName carries no SuppViewName, so the row must know its columns by their plain names.
    TUretCustCtrlItemArray items = GetNewCustCtrlItemsInstance();
    for (TUretCustCtrlItem& item : items)
        item.CtrlValue = row[item.DbFieldName].AsString();
    return items;
}

void TPnlCRMKulAlan::SetCustCtrlItemsValues(const TUretCustCtrlItemArray& items)
{
    // Items that match no field are ignored, and fields that no item names keep their values.
    for (const TUretCustCtrlItem& item : items) {
        for (const TCRMKulAlanNesne& field : fields_) {
            if (SameText(field.CtrlName, item.CtrlName))
                SetValue(field, item.CtrlValue);
        }
    }
}

void TPnlCRMKulAlan::SetCustCtrlItemsValuesFromJSON(const QJsonObject& json)
{
    // Keys are upper-cased on both sides, so names match in either case. Of two entries with one
    // name the later wins, and a missing name yields an empty text.
    QHash<QString, QString> values;
    for (const QJsonValue entry : json["Controls"].toArray())
        values[AsciiUpper(entry["Name"].toString())] = entry["Value"].toVariant().toString();
    for (const TCRMKulAlanNesne& field : fields_)
        SetListedValue(field, values.value(AsciiUpper(field.CtrlName)));
}

QJsonObject TPnlCRMKulAlan::Serialize() const
{
    return UserFieldTemplate(fields_);
}

bool TPnlCRMKulAlan::DataImportValidation(TBaseExcel& row) const
{
    return ValidateImportedFields(fields_, row);
}

void TPnlCRMKulAlan::ImportValues(const TBaseExcel& row)
{
    for (const QJsonValue entry : row.ExJSon["Controls"].toArray()) {
        // Reads the cell through the same ImportedText as the validation, but checks nothing
        // itself, so DataImportValidation should have accepted the row first.
        const QString text = ImportedText(entry.toObject());
        for (const TCRMKulAlanNesne& field : fields_) {
            // An empty cell leaves the field as it was instead of clearing it.
            if (entry["IncludedField"].toBool() && !text.isEmpty() &&
                SameText(field.CtrlName, entry["RefControlName"].toString()))
                SetListedValue(field, text);
        }
    }
}

bool BelgedeKonfigurasyonVarmi(int documentKind)
{
    static const QHash<int, QString> switches{{7, "SIPARIS_KONFIG"}, {14, "TALEP_KONFIG"}, {15, "TEKLIF_KONFIG"}};
    // Other document kinds and older versions are answered without a query.
    if (!switches.contains(documentKind) || !IsVersionAtLeast5010())
        return false;
    const std::optional<DbRows> rows = GetCachedQuery("CONFIGPARAMS", "SELECT * FROM CONFIGPARAMS");
    // Only the first row counts, and a value that begins with 'E' means yes. A query that gives no
    // rows object means no.
    return rows && (*rows)[0][switches[documentKind]].AsString().startsWith('E');
}

} // namespace tavelmor
