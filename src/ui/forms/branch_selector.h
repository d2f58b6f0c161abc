#pragma once

#include "ui/controls/controls.h"

#include <QHash>

namespace tavelmor {

class TXQuery;

/// The code of a business unit or branch that a record shares with all others.
constexpr int CommonOwner = -1;
/// "Ortak": the name shown for `CommonOwner`.
QString CommonOwnerName();
/// The name of an active business unit, and "Ortak" for -1, which is common to all; nothing for one that is not active.
std::optional<QString> UnitName(int unit);
/// The same for a branch of the unit.
std::optional<QString> BranchName(int unit, int branch);
/// The pick-lists of business units and of branches, under the caller's restriction.
LookupRequest UnitLookupRequest(const QString& restriction, const Params& parameters = {});
LookupRequest BranchLookupRequest(const QString& restriction, const Params& parameters = {});

/// The business unit and the branch that a definition record belongs to; -1 makes it common to all. At holding level
/// the user chooses both, at the head office the branch, and elsewhere neither.
class TSubeIsletme : public TFrame {
public:
    enum class Fault { None, BusinessUnit, Branch };

    TSubeIsletme();

    /// Follows the source's query from now on: gives new rows their owner, shows the names, and silently refuses a row
    /// whose owner is not active. The panel shows while the query has both fields.
    void Attach(TDataSource& source);
    /// What is wrong with the row's owner; the branch when both are. It asks the database each time.
    Fault Check() const;
    /// While many records are entered in a row, as by an import, the names on show are those that the panel read
    /// last for the same codes, instead of being read again for each record; a check reads them anew.
    void KeepNames(bool keep);

    /// New records belong to the session's unit, which cannot be changed, and to all branches; the head office may
    /// still choose one of its branches.
    bool Entegre = false;

    TDBNumber& IsletmeKodu = Add<TDBNumber>("IsletmeKodu", {.DataField = "ISLETME_KODU", .Width = 6});
    TDBNumber& SubeKodu = Add<TDBNumber>("SubeKodu", {.DataField = "SUBE_KODU", .Width = 6});

private:
    bool HasOwnerFields() const;
    void AfterOpen();
    void AfterInsert();
    void BeforePost();
    void ShowOwner();
    void EnableBySession(bool branchOfOneUnit);
    void IsletmeKoduExit();
    void SubeKoduExit();
    void MakeCommonToUnits();
    void EditExcludedBranches();
    LookupRequest UnitLookup() const;
    LookupRequest BranchLookup() const;
    int Unit() const;
    int Branch() const;
    std::optional<QString> ShownUnitName() const;
    std::optional<QString> ShownBranchName() const;
    std::optional<QString> CheckedUnitName() const;
    std::optional<QString> CheckedBranchName() const;

    TXQuery* query_ = nullptr;
    TDataSource* source_ = nullptr;
    /// The codes whose names are on show.
    std::optional<std::pair<int, int>> shown_;
    struct KeptNames {
        QHash<int, std::optional<QString>> units;
        QHash<std::pair<int, int>, std::optional<QString>> branches;
    };
    /// While `KeepNames` holds: the names last read, by code.
    mutable std::optional<KeptNames> kept_;
    TRehberBtn& IsletmeKoduRhb = Add<TRehberBtn>("IsletmeKoduRhb", IsletmeKodu, [this] { return UnitLookup(); });
    TRehberBtn& SubeKoduRhb = Add<TRehberBtn>("SubeKoduRhb", SubeKodu, [this] { return BranchLookup(); });
    TKovEdit& IsletmeKoduAck = Add<TKovEdit>("IsletmeKoduAck", {.Width = 28, .ReadOnly = true});
    TKovEdit& SubeKoduAck = Add<TKovEdit>("SubeKoduAck", {.Width = 28, .ReadOnly = true});
    TKovSpeedButton& IsletmelerdeOrtakBtn =
        Add<TKovSpeedButton>("IsletmelerdeOrtakBtn", "İşletmelerde Ortak", nbtnSelectAll);
    TKovSpeedButton& SubelelerdeOrtakBtn =
        Add<TKovSpeedButton>("SubelelerdeOrtakBtn", "Şubelerde Ortak", nbtnSelectAll);
    TKovLabel& SubeHaricLbl = Add<TKovLabel>("SubeHaricLbl");
};

} // namespace tavelmor
