#pragma once

#include "core/session/connection_settings.h"

#include <QString>
#include <QStringList>

#include <array>

namespace tavelmor {

/// What the settings file, the command line and the machine say about this installation of a product line.
/// Every folder ends in "/".
struct Installation {
    /// Reads the settings, then lets the "Name=value" `arguments` override them.
    static Installation Read(int urunTipi, const QStringList& arguments);

    QString KokDizin;
    QString ProgramDizini;
    QString OrtakDizin() const;
    QString YardimDizini() const;
    QString DilDizini() const;
    QString DokumanDizini() const;
    QString AnahtarDizini() const;

    QString ProductLineKey; ///< The settings group of the product line; empty for a type that has none.
    QString FormInfoDizini; ///< The settings group under which windows keep their layouts.

    QString BilgisayarAdi;
    QString SystemUser; ///< The account under which the process runs.
    bool TerminalServer = false;
    bool Debug = false;
    bool RightToLeft = false;

    /// For a process without a host to choose them.
    ConnectionSettings Connection;
    QString Sirket;
    bool KarakterCevir = false;
    int DilNo = 0;
    int KulturNo = 0;

    QString DBDateFormat; ///< Empty leaves it to the database type.
    QChar SayiAyirac = u'.';
    /// From "DBSecur.Key": the keys of product types 0 to 8, then that of the suite's own database user.
    std::array<QString, 10> DBKeys;
};

} // namespace tavelmor
