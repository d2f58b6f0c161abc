/*
 * Runs the panel that shows and edits which business unit and branch a record belongs to. `Attach`
 * hooks it to a query, whose events then drive it: opening decides whether the panel shows, an
 * insert fills in the owner, a data change refreshes names and enabled controls, and a post is
 * stopped when the owner is not valid. Names are looked up in two ways: the "Checked" methods ask
 * the database, while the "Shown" ones may answer from names kept during bulk entry. The session's
 * level decides which controls can be used.
 */
#include "ui/forms/branch_selector.h"

#include "core/db/query.h"
#include "core/lib/special_parameters.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ui/forms/branch_exclusions.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Ortak{1404, nmStok};
constexpr Message SubeKoduBasligi{1051, nmCari};
constexpr Message Unvan{1721, nmCari};
constexpr Message SubeRehberi{1753, nmCari};
constexpr Message IsletmeKodu{1808, nmCari};
constexpr Message SubeKodu{1809, nmCari};
constexpr Message IsletmeKoduBasligi{1831, nmCari};
constexpr Message IsletmeRehberi{1845, nmCari};
constexpr Message IsletmeAdi{1849, nmCari};
constexpr Message HaricSubeler{2021, nmCari};
} // namespace msg

bool ChoosesBranch()
{
    return Session().HoldingMi() || Session().MerkezMi;
}

} // namespace

QString CommonOwnerName()
{
    return msg::Ortak.Text();
}

std::optional<QString> UnitName(int unit)
{
    if (unit == CommonOwner)
        return CommonOwnerName();
    const DbRow row =
        SelectRow("SELECT ADI FROM TBLISLETMELER WHERE ISLETME_KODU = :isletme AND AKTIF = 'E'", {{"isletme", unit}});
    // No row means missing or inactive. An active unit whose name is empty still gives a value, so
    // it passes as valid.
    return row ? std::optional(row[0].AsString()) : std::nullopt;
}

std::optional<QString> BranchName(int unit, int branch)
{
    if (branch == CommonOwner)
        return CommonOwnerName();
    // The branch must belong to the given unit, so a valid branch code under the wrong unit finds
    // nothing. The common code above passes under any unit.
    const DbRow row =
        SelectRow("SELECT UNVAN FROM TBLSUBELER WHERE SUBE_KODU = :sube AND ISLETME_KODU = :isletme AND AKTIF = 'E'",
                  {{"sube", branch}, {"isletme", unit}});
    return row ? std::optional(row[0].AsString()) : std::nullopt;
}

LookupRequest UnitLookupRequest(const QString& restriction, const Params& parameters)
{
    return {.Table = "TBLISLETMELER",
            .Columns = {{"ISLETME_KODU", msg::IsletmeKoduBasligi, ftInteger}, {"ADI", msg::IsletmeAdi}},
            .Title = msg::IsletmeRehberi,
            .Restriction = restriction,
            .Parameters = parameters};
}

LookupRequest BranchLookupRequest(const QString& restriction, const Params& parameters)
{
    return {.Table = "TBLSUBELER",
            .Columns = {{"SUBE_KODU", msg::SubeKoduBasligi, ftInteger}, {"UNVAN", msg::Unvan}},
            .Title = msg::SubeRehberi,
            .Restriction = restriction,
            .Parameters = parameters};
}

TSubeIsletme::TSubeIsletme()
{
    Group{
        "İşletme ve Şube",
        Field{msg::IsletmeKodu, IsletmeKodu, IsletmeKoduRhb, IsletmeKoduAck, IsletmelerdeOrtakBtn},
        Field{msg::SubeKodu, SubeKodu, SubeKoduRhb, SubeKoduAck, SubelelerdeOrtakBtn, SubeHaricLbl},
    }
        .AttachTo(*this);
    SubeHaricLbl.SetCaption(msg::HaricSubeler);
    SubeHaricLbl.SetKovFormLinkEnabled(true);

    // These handlers use `query_` without testing it, so `Attach` must have run before the user
    // can reach the controls.
    IsletmeKodu.OnExit += [this] { IsletmeKoduExit(); };
    SubeKodu.OnExit += [this] { SubeKoduExit(); };
    IsletmelerdeOrtakBtn.OnClick += [this] { MakeCommonToUnits(); };
    SubelelerdeOrtakBtn.OnClick += [this] { (*query_)[SubeKodu.DataField()] = CommonOwner; };
    SubeHaricLbl.OnClick += [this] { EditExcludedBranches(); };
}

void TSubeIsletme::Attach(TDataSource& source)
{
    // The source must already have its dataset, and one that is not a `TXQuery` raises
    // `std::bad_cast`. Source and query are kept as plain pointers, so both must outlive their use
    // here.
    query_ = &dynamic_cast<TXQuery&>(*source.DataSet());
    source_ = &source;
    query_->DefDBValExceptions = IsletmeKodu.DataField() + ";" + SubeKodu.DataField();
    query_->AfterOpen += [this] { AfterOpen(); };
    query_->AfterInsert += [this] { AfterInsert(); };
    query_->BeforePost += [this] { BeforePost(); };
    source.OnDataChange += [this](TField*) { ShowOwner(); };
    // The query may have been opened before the panel was attached, in which case its own event
    // has already passed.
    AfterOpen();
}

bool TSubeIsletme::HasOwnerFields() const
{
    return query_ && query_->Active() && query_->FindField(IsletmeKodu.DataField()) &&
           query_->FindField(SubeKodu.DataField());
}

int TSubeIsletme::Unit() const
{
    // `Unit` and `Branch` read the current row without testing for the fields; where these may be
    // absent, `HasOwnerFields` must be asked first.
    return (*query_)[IsletmeKodu.DataField()].AsInteger();
}

int TSubeIsletme::Branch() const
{
    return (*query_)[SubeKodu.DataField()].AsInteger();
}

void TSubeIsletme::AfterOpen()
{
    // A record without both fields keeps no owner: the hidden panel shows the session's, and offers nothing to change.
    const bool owned = HasOwnerFields();
    SetVisible(owned);
    IsletmeKodu.SetDataSource(owned ? source_ : nullptr);
    SubeKodu.SetDataSource(owned ? source_ : nullptr);
    if (!owned) {
        IsletmeKodu.SetText(QString::number(Session().Isletme_Kodu));
        SubeKodu.SetText(QString::number(Session().GetSubeKodu()));
    }
    // Forgetting the shown codes makes `ShowOwner` read the names again, even if the reopened
    // query stands on the same owner.
    shown_.reset();
    // This cannot be left to `ShowOwner`, which returns early when the fields are absent.
    EnableBySession(!owned || Unit() != CommonOwner);
    ShowOwner();
}

void TSubeIsletme::EnableBySession(bool branchOfOneUnit)
{
    for (Control* part : std::initializer_list<Control*>{&IsletmeKodu, &IsletmeKoduRhb, &IsletmelerdeOrtakBtn})
        part->SetEnabled(Session().HoldingMi() && !Entegre);
    // An integrated record keeps the session's unit; only the head office may give it one of its branches.
    const bool branch = Entegre ? Session().MerkezMi && !Session().HoldingMi() : ChoosesBranch();
    // A record common to all units has no single unit whose branches could be offered, so the
    // branch controls are off while the unit is -1.
    for (Control* part : std::initializer_list<Control*>{&SubeKodu, &SubeKoduRhb, &SubelelerdeOrtakBtn})
        part->SetEnabled(branch && branchOfOneUnit);
}

void TSubeIsletme::AfterInsert()
{
    if (!HasOwnerFields())
        return;
    // With the parameter on and `Entegre` off, a holding session starts at -1/-1 and a head office
    // at its own unit with branch -1. Other sessions get their own unit and branch. With `Entegre`
    // on, it is the session's unit and branch -1 for all of them.
    const bool shared = GetPrgParamBool("GENEL", "ISLETMEDESUBEDEORTAK") && ChoosesBranch();
    (*query_)[IsletmeKodu.DataField()] =
        shared && Session().HoldingMi() && !Entegre ? CommonOwner : Session().Isletme_Kodu;
    (*query_)[SubeKodu.DataField()] = shared || Entegre ? CommonOwner : Session().GetSubeKodu();
}

void TSubeIsletme::ShowOwner()
{
    // Data changes also come from fields that have nothing to do with the owner; comparing the
    // codes spares two name lookups each time.
    if (!HasOwnerFields() || shown_ == std::pair(Unit(), Branch()))
        return;
    shown_ = {Unit(), Branch()};
    IsletmeKoduAck.SetText(ShownUnitName().value_or(QString()));
    SubeKoduAck.SetText(ShownBranchName().value_or(QString()));
    EnableBySession(Unit() != CommonOwner);
    // Exclusions can be edited only while the branch is common, since a record of one branch has
    // no others to leave out.
    SubeHaricLbl.SetEnabled(ChoosesBranch() && Branch() == CommonOwner);
}

TSubeIsletme::Fault TSubeIsletme::Check() const
{
    if (!HasOwnerFields())
        return Fault::None;
    if (!CheckedBranchName())
        return Fault::Branch;
    return CheckedUnitName() ? Fault::None : Fault::BusinessUnit;
}

void TSubeIsletme::KeepNames(bool keep)
{
    // Each call with true starts from an empty store, so names kept earlier are dropped even if
    // keeping was already on.
    kept_ = keep ? std::optional(KeptNames()) : std::nullopt;
}

std::optional<QString> TSubeIsletme::ShownUnitName() const
{
    // Presence is tested, not the name, so a code found to be inactive is remembered too and not
    // asked for again.
    if (kept_ && kept_->units.contains(Unit()))
        return kept_->units.value(Unit());
    return CheckedUnitName();
}

std::optional<QString> TSubeIsletme::ShownBranchName() const
{
    // The key is the pair, because the same branch code can be valid under one unit and not under
    // another.
    if (kept_ && kept_->branches.contains({Unit(), Branch()}))
        return kept_->branches.value({Unit(), Branch()});
    return CheckedBranchName();
}

std::optional<QString> TSubeIsletme::CheckedUnitName() const
{
    std::optional<QString> name = UnitName(Unit());
    // A check also renews the kept name, so the panel then shows what the check has found.
    if (kept_)
        kept_->units.insert(Unit(), name);
    return name;
}

std::optional<QString> TSubeIsletme::CheckedBranchName() const
{
    std::optional<QString> name = BranchName(Unit(), Branch());
    if (kept_)
        kept_->branches.insert({Unit(), Branch()}, name);
    return name;
}

void TSubeIsletme::BeforePost()
{
    // A hidden panel has no owner to check, so its rows pass.
    const Fault fault = Visible() ? Check() : Fault::None;
    if (fault == Fault::None)
        return;
    (fault == Fault::Branch ? SubeKodu : IsletmeKodu).SetFocus();
    // The focus is already on the faulty code when the post is broken off, which is the user's
    // only hint from here.
    Abort();
}

void TSubeIsletme::IsletmeKoduExit()
{
    // A common unit forces a common branch: unit -1 with branch 5 becomes -1/-1. An unknown unit
    // pulls the focus back instead.
    if (!CheckedUnitName())
        IsletmeKodu.SetFocus();
    else if (Unit() == CommonOwner && Branch() != CommonOwner)
        MakeCommonToUnits();
}

void TSubeIsletme::SubeKoduExit()
{
    // The way back to the unit stays open, since the branch may be wrong only because the unit is.
    const FocusScope* scope = FocusScope::Of(this);
    if (!CheckedBranchName() && !(scope && scope->ActiveControl() == &IsletmeKodu))
        SubeKodu.SetFocus();
}

void TSubeIsletme::MakeCommonToUnits()
{
    (*query_)[IsletmeKodu.DataField()] = CommonOwner;
    (*query_)[SubeKodu.DataField()] = CommonOwner;
}

void TSubeIsletme::EditExcludedBranches()
{
    // The first master field serves as the record's key. While it is still empty, as on a new
    // record, there is nothing to attach exclusions to and no window opens.
    const QString key = (*query_)[query_->MasterFields().value(0)].AsString();
    if (!key.isEmpty())
        TfrmSubeKisit({}, query_->TableName, key).ShowModal();
}

LookupRequest TSubeIsletme::UnitLookup() const
{
    // The common code is kept out of the list; the button beside the field sets it.
    return UnitLookupRequest("AKTIF = 'E' AND ISLETME_KODU > -1");
}

LookupRequest TSubeIsletme::BranchLookup() const
{
    // The unit is read each time the list is requested, so the branches follow the unit now in the
    // row.
    return BranchLookupRequest("AKTIF = 'E' AND SUBE_KODU <> -1 AND ISLETME_KODU = :isletme", {{"isletme", Unit()}});
}

} // namespace tavelmor
