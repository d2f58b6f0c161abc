#pragma once

#include "ui/excel/import_row.h"

namespace tavelmor {

/// An account as a spreadsheet gives it. Its values go through the card's own controls.
struct TMuplanExcelData : TFormExcelData {
    QString fHesapKodu;
    QString fHesapTur;
    QString fHesapAdi;
    QString fHesapTipi;
    QString fYabanciHesapAdi;
    QString fGrupKodu;
    QString fCalismaTip;
    QString fCariBaglanti;
    QString FEnvanterDefterindeRaporlansin;
    QString fDovizli;
    QString fParasalHesap;
    int fDovizTip = 0;
    QString fHesaplamaTuru;
    QString fEnfFHesKod;
    QString fkull1s, fkull2s, fkull3s, fkull4s, fkull5s, fkull6s, fkull7s, fkull8s;
    QString fkull1n, fkull2n, fkull3n, fkull4n, fkull5n, fkull6n, fkull7n, fkull8n;
    int FSubeKodu = 0;
    int FIsletmeKodu = 0;

    static ImportColumns Columns();

    /// Whether the sheet has the control's column, and the user may fill that control.
    bool Fills(const Control& control) const;
};

} // namespace tavelmor
