#pragma once

#include "ui/forms/group_form.h"

namespace tavelmor {

/// Keeps the account groups. It is always ready for a new one; typing the code of a known one brings that up.
class Ttavgrupform : public TGrup1Form {
public:
    explicit Ttavgrupform(const ProgramContext& context);

    /// Begins a group with this code, for an account that names one which does not exist.
    void StartGroup(const QString& code);

private:
    void grup_kodExit();
    void Tavagrp_InqBeforePost();

    TXQuery& Tavagrp_Inq = AddQuery("Tavagrp_Inq", "MUGRUP", {"GRUP_KOD"});
    TDataSource& tavagrp_ds = AddDataSource("tavagrp_ds", Tavagrp_Inq);
    TDBNEdit& grup_yabanci_isim = Add<TDBNEdit>("grup_yabanci_isim", tavagrp_ds, "INGILIZCE_ISIM");
    /// The code that began the new group.
    QString begun_;
};

} // namespace tavelmor
