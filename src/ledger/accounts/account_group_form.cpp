/*
 * Edits the account groups on one data-bound form, driven by leaving the code box. That exit saves
 * pending work, then either moves to the group with the typed code or begins a new row under it.
 * The code that began the row is remembered until the next insert, so that an untouched new row
 * can be told from one with typed names.
 */
#include "ledger/accounts/account_group_form.h"

#include "core/lib/accounting_settings.h"
#include "core/session/session.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message HesapGrupKayitlari{39};
constexpr Message GrupKodu{537};
constexpr Message GrupIsmi{538};
constexpr Message YabanciIsim{1398};
} // namespace msg

} // namespace

REGISTER_FORM(Ttavgrupform);

Ttavgrupform::Ttavgrupform(const ProgramContext& context) : TGrup1Form(context)
{
    ShowGrup_Form(tavagrp_ds, {.caption = msg::HesapGrupKayitlari,
                               .codeLabel = msg::GrupKodu,
                               .nameLabel = msg::GrupIsmi,
                               .more = Field{msg::YabanciIsim, grup_yabanci_isim}});
    AddColumn(msg::YabanciIsim, "INGILIZCE_ISIM");
    grup_yabanci_isim.SetEnabled(TavSettings().Is("DIGER"));

    grup_kod.OnExit += [this] { grup_kodExit(); };
    Tavagrp_Inq.AfterInsert += [this] { begun_.clear(); };
    Tavagrp_Inq.BeforePost += [this] { Tavagrp_InqBeforePost(); };
    Tavagrp_Inq.AfterPost += [this] { grup_kod.SetFocus(); };
    Tavagrp_Inq.AfterDelete += [this] { grup_kod.SetFocus(); };
}

void Ttavgrupform::StartGroup(const QString& code)
{
    AfterConstruction();
    if (Tavagrp_Inq.State() != dsInsert)
        Tavagrp_Inq.Insert();
    Tavagrp_Inq["GRUP_KOD"] = code;
    // Set after the insert, because the AfterInsert handler clears it.
    begun_ = code;
    grup_isim.SetFocus();
}

void Ttavgrupform::grup_kodExit()
{
    // Read before anything is saved, so that the search below uses the code as typed.
    const QString code = grup_kod.Text();
    if (code.isEmpty())
        return;
    if (!SaveChangedRow(Tavagrp_Inq, "GRUP_KOD", grup_kod))
        return;
    // A new group begun is kept under its code: only its names count as typed.
    SaveTypedBegunRow(Tavagrp_Inq, "GRUP_KOD", begun_, code, {"GRUP_ISIM", "INGILIZCE_ISIM"});
    if (!Tavagrp_Inq.FindKey({code}))
        StartGroup(code);
}

void Ttavgrupform::Tavagrp_InqBeforePost()
{
    Tavagrp_Inq["ISLETME_KODU"] = Session().Isletme_Kodu;
    // A code of spaces counts as empty. Abort leaves the handler by an exception, so the row is
    // not posted.
    if (grup_kod.Text().trimmed().isEmpty()) {
        grup_kod.SetFocus();
        Abort();
    }
}

} // namespace tavelmor
