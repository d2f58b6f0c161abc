#pragma once

#include "declarations/framework/declaration_form.h"
#include "ui/controls/edit.h"

namespace tavelmor {

/// The identity of a taxpayer who files the declaration himself, with his telephone number, in place of whatever
/// the window held.
inline void FillOwnIdentity(TFrmBeyannameBase& window)
{
    for (TKovEdit* edit : {&window.txtTcKimlikNo, &window.txtAdi, &window.txtTicSicilNo, &window.txtEposta,
                           &window.txtDuzenlemeTCKimlikNo, &window.txtDuzenlemeAdi, &window.txtDuzenlemeTicaretSicilNo,
                           &window.txtDuzenlemeEPosta})
        edit->SetText({});
    for (TKovEdit* edit : {&window.txtVergiKimlikNo, &window.txtDuzenlemeVergiKNo})
        edit->SetText("1234567890");
    for (TKovEdit* edit : {&window.txtSoyadi, &window.txtDuzenlemeSoyadi})
        edit->SetText("Deniz Ticaret");
    for (TKovEdit* edit : {&window.txtIrtibatTel__1, &window.txtDuzenlemeTelNo__1})
        edit->SetText("216");
    for (TKovEdit* edit : {&window.txtIrtibatTel__2, &window.txtDuzenlemeTelNo__2})
        edit->SetText("5550000");
}

} // namespace tavelmor
