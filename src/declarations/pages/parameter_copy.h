#pragma once

#include "declarations/lookups/tax_office_table.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"

#include <optional>

namespace tavelmor::pages {

/// The text that a period's key shows as: "2025 ( Ocak-Subat-Mart ) " for "20252010203".
QString PeriodKeyCaption(const QString& beyanKod);
/// The periods whose parameters this company keeps for the form, without the rows of its print margins.
QStringList ParameterPeriods(const QString& kaynakAdi);
/// The company of the installation of that name in any case, as the installation writes it; none for another name.
std::optional<QString> InstallationCompany(const QString& typed);
/// Whether the copy may write into the company: this one for a user who may add in the copy's program, another one
/// only for its user whose password there the edit holds, with the right to copy there (`MayAddInOtherCompany`).
/// Otherwise the user is told, and for another company the password is emptied and focused.
bool MayCopyInto(const QString& company, TKovEdit& password);

/// A form's parameters of one period of this company, to be kept for another period in a company and unit.
struct ParameterCopy {
    QString kaynakAdi;
    QString sourceKod;
    QString targetKod;
    QString company;
    int unit = 0;
    /// Only the rows of this tax office; empty for those without one.
    QString vdKod;
};
/// Whether the target already keeps parameters of its period.
bool TargetHasParameters(const ParameterCopy& copy);
/// Whether the source period keeps parameters of the copy's tax office (or without one).
bool SourceHasParameters(const ParameterCopy& copy);
/// Replaces the target's parameters of its period by the source's, all or none; the number of rows copied. A source
/// without rows of the tax office leaves the target as it was, and gives 0.
int CopyParameters(const ParameterCopy& copy);

/// Copies the parameters of a declaration page of one period to the period that the page's window shows, in a
/// company of the installation and one of its business units.
class TFrmBeyanKopyala : public TKovForm {
public:
    /// Tells and gives up, so that the dialog does not open, when the form keeps no parameters.
    TFrmBeyanKopyala(const ProgramContext& context, QString resName, QString destSegment);

    /// The unit list of the company typed, when it is one of the installation.
    void NedtSirketExit();
    void txtVdKodExit();
    void NRtxtVdKodClick();
    void BtnTamamClick();

    TKovEdit& NedtSirket = Add<TKovEdit>("NedtSirket", {.MaxLength = 30, .Width = 24});
    /// The user's password in another company, which the copy writes into.
    TKovEdit& Sifre = Add<TKovEdit>("Sifre", {.MaxLength = 100, .Width = 24, .Password = true});
    TKovComboBox& ChbIsl = Add<TKovComboBox>("ChbIsl", {.Width = 30});
    TKovEdit& txtVdKod = Add<TKovEdit>("txtVdKod", {.MaxLength = 10, .Width = 10});
    TKovSpeedButton& NRtxtVdKod = Add<TKovSpeedButton>("NRtxtVdKod", Caption(), nbtnRehber);
    TKovEdit& txtVDAd = Add<TKovEdit>("txtVDAd", {.Width = kTaxOfficeNameWidth, .ReadOnly = true});
    TKovComboBox& CmbSourceBeyan = Add<TKovComboBox>("CmbSourceBeyan", {.Width = 30});
    TKovBitButton& BtnTamam = Add<TKovBitButton>("BtnTamam", Caption(-44), nbtnOk);
    TKovBitButton& BtnIptal = Add<TKovBitButton>("BtnIptal", Caption(-25), nbtnCancel);

private:
    /// The company typed when it is one of the installation, none when none is typed; tells and gives up for another.
    std::optional<QString> CheckedCompany();

    QString FDremvast;
    QString FDestSegment;
    QString FVDKod;
    /// The periods that the source list shows, in its order.
    QStringList FSourceList;
    QList<int> units_;
};

} // namespace tavelmor::pages
