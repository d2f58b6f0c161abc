/*
 * Hands the gathered records to one of two outputs: a workbook written on a window run, or the XML
 * viewer. The manager picks its helper by option when it is constructed, Initialize gives that
 * helper the records and parameters, and the export call then acts only on a helper of its own
 * type. Initialize has to come first, since without parameters both exports return at once. The
 * helper owns the parameters but only points to the records, which therefore have to outlive a
 * running export.
 */
#include "ledger/vuk431/e_record_export.h"

#include "core/lib/desktop.h"
#include "core/lib/text_helpers.h"
#include "ledger/vuk431/e_record_workbook.h"
#include "ledger/vuk431/e_record_xml_viewer.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "ui/services/window_run.h"
#include "ui/workbook/excel_writer.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace tavelmor {

TVUK431ExportPartType GetExpPartType(TVUK431DetayKayitTipi kind)
{
    // The cast relies on both enums keeping the same order; a kind outside this range yields the
    // whole set.
    return kind >= vuk431detNone && kind <= vuk431detUretimRecete ? TVUK431ExportPartType(kind) : vuk431eptWhole;
}

TExportParam::TExportParam() : DosyaAdi(IsDesktopWebStyle() ? "_" + NewGuidStr() : QString("TEST")) {}

TBaseVUK431ExportHelper::~TBaseVUK431ExportHelper() = default;

QString TBaseVUK431ExportHelper::GetDosyaAdi() const
{
    return ExpParam ? ExpParam->DosyaAdi : QString();
}

void TBaseVUK431ExportHelper::Initialize(const EKayitSet& records, std::unique_ptr<TExportParam> param)
{
    records_ = &records;
    ExpParam = std::move(param);
}

void TXMLVUK431ExportHelper::XMLOlustur(const ProgramContext& owner)
{
    if (!records_ || !ExpParam)
        return;
    const auto failed = [](const QString& cause) { return Exception(VUK431XmlFailure(cause)); };
    try {
        // Handlers are tried in order, so an abort is passed on unchanged before the broader ones
        // can reword it as an XML failure.
        ShowVUK431XMLGoruntule(owner, *records_, ExpParam->ExportPartType);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& error) {
        throw failed(error.Message);
    } catch (const std::exception& error) {
        throw failed(QString::fromUtf8(error.what()));
    }
}

QString TExcelVUK431ExportHelper::BaseFileName() const
{
    // With the default name "TEST" this ends in "Excel AktarımıTEST"; before Initialize the last
    // part is empty.
    return QDir(HomeFolder()).filePath(QString("%1 Aktarımı").arg("Excel") + GetDosyaAdi());
}

void TExcelVUK431ExportHelper::ExcelOlustur(WindowRun& run)
{
    if (!ExpParam)
        return;
    // Static, so that the pointer stays valid for a run that goes on after this function has
    // returned.
    static const EKayitSet none;
    const EKayitSet* records = records_ ? records_ : &none;
    // The run captures these locals and never the helper, which may be destroyed while the
    // workbook is still being written.
    WindowRun* window = &run;
    const TVUK431ExportPartType part = ExpParam->ExportPartType;
    const QString base = BaseFileName();
    const bool webStyle = IsDesktopWebStyle();
    // Made on the window's thread, for on the web-style desktop it shows a box until the file is handed over, which
    // is done there too. Elsewhere the run saves it, and the window opens it.
    auto writer = std::make_shared<TExcelWriter>(false);
    // Shared by both callbacks: it stays false after a failure, a stop or a refused overwrite, and
    // then no file is opened.
    auto saved = std::make_shared<bool>(false);
    run.Start({.run =
                   [window, records, part, base, webStyle, writer, saved] {
                       WriteVUK431Workbook(*records, part, *writer, [window] { window->AbortIfStopped(); });
                       if (webStyle)
                           return;
                       bool overwrite = true;
                       // The base name has no extension, so a workbook of either format counts as
                       // existing.
                       if (QFileInfo::exists(base + ".xls") || QFileInfo::exists(base + ".xlsx"))
                           window->OnWindowThread(
                               [&] { overwrite = Ask(base + " dosyası mevcut. Üstüne yazılsın mı?"); });
                       if (!overwrite)
                           return;
                       // The question may have stood open for a while, so a stop made meanwhile is
                       // caught before the file is written.
                       window->AbortIfStopped();
                       if (!writer->SaveAs(base))
                           RaiseWarning(writer->LastError());
                       *saved = true;
                   },
               .done = [] { return Caption(); },
               .stopped = WindowRun::Stopped,
               .after =
                   [base, webStyle, writer, saved](bool) {
                       // On the web-style desktop the user has only the file: what was written is saved, also when
                       // the writing failed.
                       if (webStyle) {
                           if (!writer->SaveAs(base + ".xls"))
                               Warn(writer->LastError());
                       } else if (*saved) {
                           Guarded([&] { ShellCalistir("open", writer->SavedFile()); });
                       }
                   },
               .ownFailureWords = true,
               .logged = false});
}

std::unique_ptr<TBaseVUK431ExportHelper> GetExportHelper(quint8 exportOpt)
{
    switch (exportOpt) {
    case vuk431eoExcel: return std::make_unique<TExcelVUK431ExportHelper>();
    case vuk431eoXML: return std::make_unique<TXMLVUK431ExportHelper>();
    default: return nullptr;
    }
}

TVUK431ExportManager::TVUK431ExportManager(quint8 exportOpt) : helper_(GetExportHelper(exportOpt)) {}

void TVUK431ExportManager::Initialize(const EKayitSet& records, std::unique_ptr<TExportParam> param)
{
    // Parameters that are turned down are destroyed here, and the helper stays without any.
    if (helper_ && param && (param->FExportOpt == vuk431eoExcel || param->FExportOpt == vuk431eoXML))
        helper_->Initialize(records, std::move(param));
}

void TVUK431ExportManager::XMLOlustur(const ProgramContext& owner)
{
    // The cast gives null for a missing helper as well as for the other type, so one test covers
    // both.
    if (auto* xml = dynamic_cast<TXMLVUK431ExportHelper*>(helper_.get()))
        xml->XMLOlustur(owner);
}

void TVUK431ExportManager::ExcelOlustur(WindowRun& run)
{
    if (auto* excel = dynamic_cast<TExcelVUK431ExportHelper*>(helper_.get()))
        excel->ExcelOlustur(run);
}

} // namespace tavelmor
