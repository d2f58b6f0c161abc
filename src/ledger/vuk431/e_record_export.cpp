#include "ledger/vuk431/e_record_export.h"

#include "core/lib/desktop.h"
#include "core/lib/text_helpers.h"
#include "ledger/vuk431/e_record_workbook.h"
#include "ledger/vuk431/e_record_xml_viewer.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "ui/workbook/excel_writer.h"

#include <QDir>
#include <QFileInfo>

namespace tavelmor {

TVUK431ExportPartType GetExpPartType(TVUK431DetayKayitTipi kind)
{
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
    return QDir(HomeFolder()).filePath(QString("%1 Aktarımı").arg("Excel") + GetDosyaAdi());
}

void TExcelVUK431ExportHelper::ExcelOlustur()
{
    if (!ExpParam)
        return;
    TExcelWriter writer(true);
    static const EKayitSet none;
    const QString base = BaseFileName();
    try {
        WriteVUK431Workbook(records_ ? *records_ : none, ExpParam->ExportPartType, writer);
    } catch (const Exception&) {
        // On the web-style desktop the user has only the file: what was written is saved.
        if (IsDesktopWebStyle() && !writer.SaveAs(base + ".xls"))
            Warn(writer.LastError());
        throw;
    }
    if (IsDesktopWebStyle()) {
        if (!writer.SaveAs(base + ".xls"))
            Warn(writer.LastError());
        return;
    }
    if ((QFileInfo::exists(base + ".xls") || QFileInfo::exists(base + ".xlsx")) &&
        !Ask(base + " dosyası mevcut. Üstüne yazılsın mı?"))
        return;
    if (!writer.SaveAs(base))
        Warn(writer.LastError());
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
    if (helper_ && param && (param->FExportOpt == vuk431eoExcel || param->FExportOpt == vuk431eoXML))
        helper_->Initialize(records, std::move(param));
}

void TVUK431ExportManager::XMLOlustur(const ProgramContext& owner)
{
    if (auto* xml = dynamic_cast<TXMLVUK431ExportHelper*>(helper_.get()))
        xml->XMLOlustur(owner);
}

void TVUK431ExportManager::ExcelOlustur()
{
    if (auto* excel = dynamic_cast<TExcelVUK431ExportHelper*>(helper_.get()))
        excel->ExcelOlustur();
}

} // namespace tavelmor
