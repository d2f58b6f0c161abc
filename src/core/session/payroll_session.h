#pragma once

#include "core/session/session.h"

#include <array>

namespace tavelmor {

/// The session of the payroll line, whose data is partitioned by workplace.
class TPG_VClass : public TBasisClass {
public:
    explicit TPG_VClass(const ConnectionSettings& connection = {});

    QString IsYeri() const;
    /// At most eight characters count.
    void SetIsYeri(const QString& workplace);
    QString GetLogicalSegmentName() const override;

    /// Loads the workplace and its parameters.
    void ParamDoldur();
    bool ParamLoaded() const;
    void FillKDIPrograms();

    /// Sets the decimal places, which before 2005 are partly 0, and the company year: `year` with the flag 100, which
    /// also keeps all places, and else 2004.
    void InitNDSVals(int year, int flag);
    std::array<int, 9> NDSVals{};

    /// Registers the login or removes it; with `integration` also in the commercial company that the workplace posts
    /// to. A failure is shown, not raised.
    void KovSessionAyarla(bool set, bool integration);
    /// Records, or forgets, which workplace and user this connection works for. A failure to record is shown.
    void personelLoginInsert(bool insert);

    /// On Oracle, handed to the database on every new connection so that it can read the enciphered columns.
    QString DBEncSifre;
    InitInstructions GetSessInitPckInstructionSet() const override;

private:
    void LoadCurrencyNames();
    void RegisterInCommercialCompany(bool set);
    void RegisterInPayroll(bool set);
    QStringList LoginStatements(bool insert) const;

    bool paramLoaded_ = false;
};

} // namespace tavelmor
