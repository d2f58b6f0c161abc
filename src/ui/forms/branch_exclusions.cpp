/*
 * Lets the user tick the branches that are excluded from one shared record. The constructor fills
 * the list from the database, ticking the exclusions already stored, and OK writes the ticks back
 * in one transaction. List items and `branches_` run in parallel, so an item's index finds its
 * branch code.
 */
#include "ui/forms/branch_exclusions.h"

#include "core/db/sql.h"
#include "core/lib/rights.h"
#include "platform/turkish_text.h"
#include "ui/controls/buttons.h"

namespace tavelmor {

TfrmSubeKisit::TfrmSubeKisit(const ProgramContext& context, const QString& table, const QString& key)
    : TKovForm(context), table_("TBL" + AsciiUpper(table)), key_(key)
{
    SetCaption(-2574);
    Form{cbSubeList, OkCancel{[this] { Save(); }}}.AttachTo(*this);
    ListBranches();
}

void TfrmSubeKisit::ListBranches()
{
    // The outer join keeps branches without an exclusion, whose TABLENAME is then null and leaves
    // them unticked. A session unit of 0 or -1 lists the branches of all units.
    const DbRows rows = Select(R"(
        SELECT ISLETME.ADI, SUBE.UNVAN, SUBE.SUBE_KODU, HARIC.TABLENAME
        FROM TBLSUBELER SUBE
        INNER JOIN TBLISLETMELER ISLETME ON ISLETME.ISLETME_KODU = SUBE.ISLETME_KODU
        LEFT OUTER JOIN TBLKODHARICHAR HARIC
            ON HARIC.TABLENAME = :tablo AND HARIC.KOD = :kod AND HARIC.SUBE_KODU = SUBE.SUBE_KODU
        WHERE SUBE.MERKEZMI <> 'E' AND SUBE.AKTIF = 'E' AND SUBE.SUBE_KODU NOT IN (-1, 32767)
          AND (:isletme IN (0, -1) OR SUBE.ISLETME_KODU = :isletme)
        ORDER BY SUBE.SUBE_KODU)",
                               {{"tablo", table_}, {"kod", key_}, {"isletme", Session().Isletme_Kodu}});
    for (const DbRow& row : rows) {
        cbSubeList.AddItem(QString("%1 Şube : %2 - %3")
                               .arg(row["ADI"].AsString(), row["SUBE_KODU"].AsString(), row["UNVAN"].AsString()));
        // `branches_` grows only afterwards, so its size is still the index of the item just
        // added.
        cbSubeList.SetChecked(int(branches_.size()), !row["TABLENAME"].IsEmpty());
        branches_ += row["SUBE_KODU"].AsInteger();
    }
}

void TfrmSubeKisit::Save()
{
    // Without the right, nothing is written and the window stays open.
    if (!HakVeTarihKilidiKontrol(CurrentProgram, 0, Access::Change))
        return;
    Transaction transaction;
    for (int index = 0; index < branches_.size(); ++index) {
        const Params row{{"TABLENAME", table_}, {"KOD", key_}, {"SUBE_KODU", branches_[index]}};
        // Deleting first means that a branch ticked before and now ends with one row, and an
        // unticked one with none. Exclusions of branches not in the list are left alone.
        Execute("DELETE FROM TBLKODHARICHAR WHERE TABLENAME = :TABLENAME AND KOD = :KOD AND SUBE_KODU = :SUBE_KODU",
                row);
        if (cbSubeList.Checked(index))
            InsertRow("TBLKODHARICHAR", row);
    }
    transaction.Commit();
    Close(ModalResult::Ok);
}

} // namespace tavelmor
