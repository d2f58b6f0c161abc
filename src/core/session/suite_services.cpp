#include "core/session/suite_services.h"

#include "core/lib/trace.h"
#include "platform/message_box.h"
#include "platform/services.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message FisBasilsinMi{2486};
constexpr Message BasimYuklenemedi{1086, 11};
} // namespace msg

constexpr int journalVoucherDesign = 31;

} // namespace

void TavFisBasim(const QString& voucherNumber, int month, int year)
{
    if (!Ask(msg::FisBasilsinMi))
        return;
    if (auto* printer = FindService<VoucherPrinter>())
        printer->FisBasim(journalVoucherDesign, voucherNumber, year, month);
    else
        MesajGoster(msg::BasimYuklenemedi, MessageKind::Error);
}

QString ExecuteFormBridge(int first, int second)
{
    auto* bridge = FindService<FormBridge>();
    try {
        return bridge ? bridge->DoExecuteKovrelForm(first, second) : QString();
    } catch (const std::exception& error) {
        WriteDebugInfo(error.what(), "ExecuteFormBridge");
        return {};
    }
}

void ChangeLookUpDefinition(const QString& lookup)
{
    if (auto* definitions = FindService<LookupDefinitions>())
        definitions->Change(lookup);
}

} // namespace tavelmor
