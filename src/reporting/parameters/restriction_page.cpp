/*
 * Lets the user build a report's restrictions and writes them into the shared Criteria. KisitLB
 * runs parallel to criteria_.restrictions, so a list index is also the row index. A field is first
 * appended as a pending row and opened by BeginEdit; ButtonTamamClick checks the entry and
 * replaces the row, while ButtonIptClick drops pending rows. Choosing a line runs
 * LoadRestrictionRow, which fills the editors and ends in UpdateControlStates, where controls are
 * enabled and OnChange is raised. While editing_ is set both lists are locked, so the chosen index
 * stays on the edited line.
 */
#include "reporting/parameters/restriction_page.h"

#include "core/lib/standard_lookups.h"
#include "platform/errors.h"
#include "reporting/parameters/report_fields.h"

#include <QRegularExpression>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message ListeCokUzun{-7441};
} // namespace msg

// Counted in characters of the typed text, separators included, not in values: 1000 pass, 1001 are
// refused.
constexpr int kLongestList = 1000;
constexpr char kListSeparator[] = "; ";

// LineOf indexes this table by Bracket::Open minus the row's bracket, so Open is entry 0 and each
// further entry needs an enumerator one lower. Reordering either side gives lines the wrong
// caption.
constexpr struct {
    Bracket bracket;
    const char* name;
    const char* caption;
} kOpenings[] = {{Bracket::Open, "mnParAc", "("},
                 {Bracket::AndOpen, "mnAndParAc", "And ("},
                 {Bracket::OrOpen, "mnOrParAc", "Or ("},
                 {Bracket::NotOpen, "mnNotParAc", "Not ("}};

/// A line that is too long for its list shows whole under the pointer.
void ShowItemHints(TListBox& list)
{
    for (int index = 0; index < list.count(); ++index)
        list.item(index)->setToolTip(list.item(index)->text());
}

} // namespace

void OnListChoice(TListBox& list, const std::function<void()>& action, const std::function<void()>& remove)
{
    list.OnDblClick += action;
    // The functions are captured by copy, because callers pass temporaries that are gone by the
    // time a key is pressed.
    list.OnKeyDown += [=](KeyStroke& key) {
        // An empty function counts as no action, so Delete on a list that was given no `remove`
        // stays unhandled.
        const auto& run = key.Is(Qt::Key_Space) ? action : key.Is(Qt::Key_Delete) ? remove : nullptr;
        key.Handled = bool(run);
        if (run)
            run();
    };
}

QStringList CaptionsOf(const QList<ReportField>& fields)
{
    QStringList captions;
    for (const ReportField& field : fields)
        captions << field.caption;
    return captions;
}

TKisitPage::TKisitPage(Criteria& criteria) : criteria_(criteria)
{
    Column{
        Grow{Row{Grow{Above{"Sahalar", SahaLB}, 2},
                 Column{Stretch{}, IncBtn1, ExcBtn1, tbParBasla, tbParBitir, Stretch{}},
                 Grow{Above{"Kısıtlar", KisitLB}, 3}}},
        Panel{KisitPanel,
              Row{KisitTurCombo, Value1Edit, Tarih1, RehBtn1, VeLabel, Value2Edit, Tarih2, RehBtn2, Stretch{}},
              Row{NotRG, AndOrRG, Stretch{}, ButtonTamam, ButtonIpt}},
    }
        .AttachTo(*this);

    const auto add = [this] {
        if (SahaLB.ItemIndex() < 0)
            return;
        Append({.field = SahaLB.ItemIndex(), .pending = true});
        BeginEdit();
    };
    IncBtn1.OnClick += add;
    ExcBtn1.OnClick += [this] { RemoveSelected(); };
    OnListChoice(SahaLB, add);
    OnListChoice(
        KisitLB, [this] { BeginEdit(); }, [this] { RemoveSelected(); });
    KisitLB.OnClick += [this] { LoadRestrictionRow(); };

    for (const auto& opening : kOpenings)
        pmParantez.AddItem({opening.name, opening.caption, [this, opening] { Append({.bracket = opening.bracket}); }});
    tbParBasla.OnClick += [this] { pmParantez.Popup(tbParBasla.mapToGlobal(tbParBasla.rect().bottomLeft())); };
    tbParBitir.OnClick += [this] { Append({.bracket = Bracket::Close}); };
    for (TKovSpeedButton* button : {&tbParBasla, &tbParBitir})
        button->SetShowCaption(true);

    KisitTurCombo.OnChange += [this] { PrepareValueEditors(); };
    // Values of one kind of comparison mean nothing to another: a list is not a range.
    KisitTurCombo.OnEnter += [this] { enteredType_ = ChosenType(); };
    // The type on leaving is compared with the one on entering, so going from Equal to Between and
    // back to Equal within one visit keeps the values.
    KisitTurCombo.OnExit += [this] {
        if (editing_ && ChosenType() != enteredType_)
            ClearValueEditors();
    };
    RehBtn1.OnClick += [this] { ShowValueLookup(0); };
    RehBtn2.OnClick += [this] { ShowValueLookup(1); };
    ButtonTamam.OnClick += [this] { ButtonTamamClick(); };
    ButtonIpt.OnClick += [this] { ButtonIptClick(); };
}

bool TKisitPage::IsEditing() const
{
    return editing_;
}

void TKisitPage::Refresh()
{
    editing_ = false;
    if (SahaLB.Count() != criteria_.fields.size()) {
        SahaLB.SetItems(CaptionsOf(criteria_.fields));
        ShowItemHints(SahaLB);
    }
    const int chosen = KisitLB.ItemIndex();
    KisitLB.Clear();
    for (int index = 0; index < criteria_.restrictions.size(); ++index)
        KisitLB.AddItem(LineOf(index));
    ShowItemHints(KisitLB);
    // The old index is kept but held within the shorter list: removing index 2 of three lines
    // gives min(2, 1) = 1, and an emptied list gives -1, no choice.
    KisitLB.SetItemIndex(std::min(chosen, KisitLB.Count() - 1));
    LoadRestrictionRow();
}

// Takes its words from the items of the controls, so the list reads as the editors do. A Between
// row with 1 and 5 shows "1 - 5"; a join by "and" is left unwritten.
QString TKisitPage::LineOf(int index) const
{
    const Restriction& row = criteria_.restrictions[index];
    if (row.bracket != Bracket::None)
        return row.bracket == Bracket::Close ? ")" : kOpenings[int(Bracket::Open) - int(row.bracket)].caption;
    const QString& caption = criteria_.fields[row.field].caption;
    if (row.pending)
        return caption;
    const QString values = row.values.join(row.type == RestrictionType::Between ? " - " : kListSeparator);
    return QStringList{row.joinedByOr && EndsTerm(index - 1) ? AndOrRG.Items()[1] : "", caption + ':',
                       KisitTurCombo.Items()[int(row.type)], values, row.negated ? '(' + NotRG.Items()[1] + ')' : ""}
        .join(' ')
        .trimmed();
}

// An index outside the rows gives false, so callers may pass the index before the first line, or
// size - 1 of an empty list, unchecked.
bool TKisitPage::EndsTerm(int index) const
{
    const QList<Restriction>& rows = criteria_.restrictions;
    return index >= 0 && index < rows.size() &&
           (rows[index].bracket == Bracket::None || rows[index].bracket == Bracket::Close);
}

void TKisitPage::Append(const Restriction& row)
{
    criteria_.restrictions << row;
    KisitLB.AddItem(LineOf(KisitLB.Count()));
    ShowItemHints(KisitLB);
    KisitLB.SetItemIndex(KisitLB.Count() - 1);
    LoadRestrictionRow();
}

void TKisitPage::RemoveSelected()
{
    if (KisitLB.ItemIndex() >= 0)
        criteria_.restrictions.removeAt(KisitLB.ItemIndex());
    Refresh();
}

const ReportField* TKisitPage::CurrentField() const
{
    const int field = criteria_.restrictions.value(KisitLB.ItemIndex()).field;
    return field < 0 ? nullptr : &criteria_.fields[field];
}

RestrictionType TKisitPage::ChosenType() const
{
    // With nothing chosen, -1 becomes 0, the first type. The combo's items must stand in the order
    // of RestrictionType, since index and type are cast into each other.
    return RestrictionType(std::max(KisitTurCombo.ItemIndex(), 0));
}

// The answer depends on the chosen type and the current line, so both must be set first. A date
// field under Between uses Tarih1 and Tarih2; under InList or Like it uses the plain text editors.
TCustomEdit& TKisitPage::Editor(int bound) const
{
    const bool takesText = ChosenType() == RestrictionType::InList || ChosenType() == RestrictionType::Like;
    if (CurrentField() && IsDateFieldType(CurrentField()->type) && !takesText)
        return bound == 0 ? Tarih1 : Tarih2;
    return bound == 0 ? Value1Edit : Value2Edit;
}

void TKisitPage::ClearValueEditors()
{
    for (TCustomEdit* edit : std::initializer_list<TCustomEdit*>{&Value1Edit, &Tarih1, &Value2Edit, &Tarih2})
        edit->SetText({});
    listValues_.clear();
}

void TKisitPage::LoadRestrictionRow()
{
    const Restriction row = criteria_.restrictions.value(KisitLB.ItemIndex());
    ClearValueEditors();
    // Must come before the values are written, because Editor() picks the target by the combo's
    // type; with the previous type they could land in a hidden editor.
    KisitTurCombo.SetItemIndex(int(row.type));
    AndOrRG.SetItemIndex(row.joinedByOr);
    NotRG.SetItemIndex(row.negated);
    const bool isList = row.type == RestrictionType::InList;
    listValues_ = isList ? row.values : QStringList();
    Editor(0).SetText(isList ? row.values.join(kListSeparator) : row.values.value(0));
    Editor(1).SetText(isList ? QString() : row.values.value(1));
    UpdateControlStates();
}

void TKisitPage::PrepareValueEditors()
{
    const bool between = ChosenType() == RestrictionType::Between;
    const bool first = ChosenType() != RestrictionType::Empty;
    for (TCustomEdit* edit : std::initializer_list<TCustomEdit*>{&Value1Edit, &Tarih1, &Value2Edit, &Tarih2})
        edit->SetVisible((edit == &Editor(0) && first) || (edit == &Editor(1) && between));
    RehBtn1.SetVisible(first);
    RehBtn2.SetVisible(between);
    VeLabel.SetVisible(between);
}

void TKisitPage::UpdateControlStates()
{
    const QList<Restriction>& rows = criteria_.restrictions;
    const auto endsTerm = [this](qsizetype index) { return EndsTerm(int(index)); };
    const bool afterTerm = endsTerm(rows.size() - 1);
    const bool afterOpen = !rows.isEmpty() && rows.last().bracket == Bracket::Open;
    pmParantez.Item("mnParAc").SetEnabled(rows.isEmpty() || afterOpen);
    pmParantez.Item("mnNotParAc").SetEnabled(afterOpen);
    pmParantez.Item("mnAndParAc").SetEnabled(afterTerm);
    pmParantez.Item("mnOrParAc").SetEnabled(afterTerm);

    KisitPanel.SetEnabled(editing_);
    // While editing_ is true CurrentField() is not null, since BeginEdit refuses a line without a
    // field.
    const bool ordinary = editing_ && !CurrentField()->isTag;
    for (Control* control : std::initializer_list<Control*>{&KisitTurCombo, &RehBtn1})
        control->SetEnabled(ordinary);
    // The first line, and one that opens a bracket's contents, is joined to nothing.
    AndOrRG.SetVisible(KisitLB.ItemIndex() > 0);
    AndOrRG.SetEnabled(editing_ && endsTerm(KisitLB.ItemIndex() - 1));
    for (Control* control : std::initializer_list<Control*>{&SahaLB, &KisitLB, &IncBtn1, &tbParBasla})
        control->SetEnabled(!editing_);
    ExcBtn1.SetEnabled(!editing_ && !rows.isEmpty());
    // Asking for a finished term before the closing bracket keeps an empty pair "()" from being
    // entered.
    tbParBitir.SetEnabled(!editing_ && afterTerm && criteria_.OpenBrackets() > 0);
    PrepareValueEditors();
    OnChange();
}

void TKisitPage::BeginEdit()
{
    if (!CurrentField())
        return;
    // Set before loading, because LoadRestrictionRow ends in UpdateControlStates, which enables
    // the panel only when editing_ is true.
    editing_ = true;
    LoadRestrictionRow();
    // Has to follow the loading, which puts the stored choices into both groups.
    if (opensPositiveAnd_) {
        NotRG.SetItemIndex(0);
        AndOrRG.SetItemIndex(0);
    }
    if (!KisitTurCombo.SetFocus())
        Editor(0).SetFocus();
}

void TKisitPage::ButtonTamamClick()
{
    Restriction row{.field = criteria_.restrictions[KisitLB.ItemIndex()].field,
                    .type = ChosenType(),
                    .joinedByOr = EndsTerm(KisitLB.ItemIndex() - 1) && AndOrRG.ItemIndex() == 1,
                    .negated = NotRG.ItemIndex() == 1};
    const QString first = Editor(0).Text();
    if (row.type == RestrictionType::InList) {
        if (first.trimmed().isEmpty())
            return void(Value1Edit.SetFocus());
        if (first.size() > kLongestList)
            RaiseWarning(msg::ListeCokUzun.Format(kLongestList));
        row.values = TypedList(first);
    } else if (row.type == RestrictionType::Between) {
        row.values = {first, Editor(1).Text()};
    } else if (row.type != RestrictionType::Empty) {
        row.values = {first};
    }
    // A value that cannot be read is refused here, while it can still be corrected.
    Criteria{.fields = criteria_.fields, .restrictions = {row}}.Where();

    // Reached only when the checks have passed: a raised warning leaves the stored row and the
    // editing state as they were. The new row does not set `pending`, so a later cancel leaves it
    // in place.
    criteria_.restrictions[KisitLB.ItemIndex()] = row;
    Refresh();
    KisitLB.SetFocus();
}

void TKisitPage::ButtonIptClick()
{
    // For a line that was applied before, nothing is pending and Refresh simply shows its stored
    // values again.
    criteria_.restrictions.removeIf([](const Restriction& row) { return row.pending; });
    Refresh();
    SahaLB.SetFocus();
}

// Unchanged text returns the remembered values: "A;B" and "C" show as "A;B; C" and come back as
// two values, where splitting would make three. Edited text is split at semicolons, and the blanks
// around them are dropped.
QStringList TKisitPage::TypedList(const QString& text) const
{
    static const QRegularExpression separator(R"(\s*;\s*)");
    if (text == listValues_.join(kListSeparator))
        return listValues_;
    return text.trimmed().isEmpty() ? QStringList() : text.trimmed().split(separator);
}

void TKisitPage::ShowValueLookup(int bound)
{
    // Needs a current field; the lookup buttons sit in KisitPanel, which is enabled only while a
    // line is edited.
    LookupRequest request = ValueLookup(*CurrentField(), ChosenType() == RestrictionType::InList);
    // The values already in the list stand chosen.
    if (request.MultipleChoice)
        request.Ticked = TypedList(Editor(bound).Text());
    const QString choice = RehberCagir(request);
    if (choice.isEmpty())
        return;
    listValues_ = ChosenKeys(choice);
    Editor(bound).SetText(listValues_.join(kListSeparator));
}

} // namespace tavelmor
