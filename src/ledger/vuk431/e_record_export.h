#pragma once

// What the two exports of the electronic records share: their parameters, the exporter an option selects, and the
// manager through which the window starts one. An export only reads the gathered records.

#include "ledger/vuk431/e_record_xml.h"

#include <QDate>

#include <memory>

namespace tavelmor {

struct ProgramContext;
class WindowRun;

enum TVUK431ExportOpt : quint8 { vuk431eoExcel = 1, vuk431eoXML = 2 };

/// The part of a kind: the same position; recipe serial numbers have none.
TVUK431ExportPartType GetExpPartType(TVUK431DetayKayitTipi kind);

struct TExportParam {
    /// "TEST", or on the web-style desktop "_" and a new GUID, so that two users' files never meet.
    TExportParam();

    QDate DateStart;
    QDate DateEnd;
    quint8 FExportOpt = 0;
    /// Ends the workbook's file name.
    QString DosyaAdi;
    TVUK431ExportPartType ExportPartType = vuk431eptWhole;
};

class TBaseVUK431ExportHelper {
public:
    virtual ~TBaseVUK431ExportHelper();

    virtual QString GetDosyaAdi() const;
    /// Takes the parameters over; the records stay the caller's and must outlive the export.
    virtual void Initialize(const EKayitSet& records, std::unique_ptr<TExportParam> param);
    virtual TVUK431ExportOpt GetExportType() const = 0;

protected:
    const EKayitSet* records_ = nullptr;
    std::unique_ptr<TExportParam> ExpParam;
};

/// Shows the file of the chosen part in the viewer, from which it is saved or copied.
class TXMLVUK431ExportHelper : public TBaseVUK431ExportHelper {
public:
    TVUK431ExportOpt GetExportType() const override { return vuk431eoXML; }
    void XMLOlustur(const ProgramContext& owner);
};

/// Writes the workbook of the chosen part and saves it as "Excel Aktarımı" and the file-name part in the program's
/// own folder, asking before it is saved when such a workbook exists there; on the web-style desktop it is handed over
/// unasked. A year's records take a while: the workbook is written and saved on the window's run, which closing the
/// window stops, and opened on the window's thread once saved. The records must stay as they are until the run ends.
class TExcelVUK431ExportHelper : public TBaseVUK431ExportHelper {
public:
    TVUK431ExportOpt GetExportType() const override { return vuk431eoExcel; }
    void ExcelOlustur(WindowRun& run);
    /// Without an extension.
    QString BaseFileName() const;
};

/// Null for an option that selects no exporter.
std::unique_ptr<TBaseVUK431ExportHelper> GetExportHelper(quint8 exportOpt);

/// One export: created for an option, given the records and the parameters, run once.
class TVUK431ExportManager {
public:
    explicit TVUK431ExportManager(quint8 exportOpt);

    /// Does nothing without an exporter, or when the parameters name no option.
    void Initialize(const EKayitSet& records, std::unique_ptr<TExportParam> param);
    /// Each does nothing for the other option's exporter.
    void XMLOlustur(const ProgramContext& owner);
    void ExcelOlustur(WindowRun& run);
    const TBaseVUK431ExportHelper* Helper() const { return helper_.get(); }

private:
    std::unique_ptr<TBaseVUK431ExportHelper> helper_;
};

} // namespace tavelmor
