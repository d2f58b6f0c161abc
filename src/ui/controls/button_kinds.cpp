/*
 * Gives each kind of button its theme icon and the Turkish words for its meaning. Both public
 * functions look the kind up in one table through LookOf, and the buttons use the results as
 * picture and, where they have no caption, as tooltip. A kind without a row, which is only
 * nbtnCustom, yields a null icon and an empty text.
 */
#include "ui/controls/button_kinds.h"

#include "platform/widgets/theme.h"

namespace tavelmor {
namespace {

// One row of the table. The texts are literals, so the pointers stay valid for the whole run.
struct KindLook {
    TKovButtonType kind;
    const char* icon;
    const char* meaning;
};

// Rows are found by kind, so their order is free, but a second row for the same kind would never
// be reached. Icons may repeat: nbtnCancel and nbtnNo share "dialog-cancel" and differ only in
// their words.
constexpr KindLook kLooks[] = {
    {nbtnOk, "dialog-ok-apply", "Tamam"},
    {nbtnCancel, "dialog-cancel", "İptal"},
    {nbtnHelp, "help-contents", "Yardım"},
    {nbtnYes, "dialog-ok", "Evet"},
    {nbtnNo, "dialog-cancel", "Hayır"},
    {nbtnClose, "dialog-close", "Kapat"},
    {nbtnAbort, "process-stop", "Durdur"},
    {nbtnRetry, "view-refresh", "Yeniden dene"},
    {nbtnIgnore, "go-next-skip", "Yok say"},
    {nbtnAll, "edit-select-all", "Tümü"},
    {nbtnRehber, "edit-find", "Rehber"},
    {nbtnNext, "go-next", "Sonraki"},
    {nbtnPrior, "go-previous", "Önceki"},
    {nbtnOpenWeb, "internet-services", "Web sayfasını aç"},
    {nbtnOpenFile, "document-open", "Dosya aç"},
    {nbtnAdd, "list-add", "Ekle"},
    {nbtnDelete, "edit-delete", "Sil"},
    {nbtnSelectAll, "edit-select-all", "Tümünü seç"},
    {nbtnUnselectAll, "edit-select-none", "Seçimi kaldır"},
    {nbtnExportHtml, "text-html", "HTML olarak kaydet"},
    {nbtnExportXml, "text-xml", "XML olarak kaydet"},
    {nbtnExportXslt, "text-xml", "XSLT olarak kaydet"},
    {nbtnExportXls, "x-office-spreadsheet", "Excel'e aktar"},
    {nbtnExportTxt, "text-plain", "Metin olarak kaydet"},
    {nbtnRefresh, "view-refresh", "Yenile"},
    {nbtnEdit, "document-edit", "Düzenle"},
    {nbtnOrder, "view-sort-ascending", "Sırala"},
    {nbtnUp, "go-up", "Yukarı"},
    {nbtnDown, "go-down", "Aşağı"},
    {nbtnSaveRap, "document-save", "Kaydet"},
    {nbtnCancelRap, "document-close", "Vazgeç"},
    {nbtnQuestion, "help-whatsthis", "Açıklama"},
    {nbtnCheck, "checkmark", "Denetle"},
    {nbtnPrint, "document-print", "Yazdır"},
    {nbtnProcess, "run-build", "İşle"},
    {nbtnBranch, "vcs-branch", "Şubeler"},
    {nbtnAddList, "format-list-unordered", "Listeye ekle"},
    {nbtnRun, "media-playback-start", "Çalıştır"},
    {nbtnAddRow, "edit-table-insert-row-below", "Satır ekle"},
    {nbtnDeleteRow, "edit-table-delete-row", "Satır sil"},
    {nbtnEMail, "mail-send", "E-posta gönder"},
    {nbtnShowReport, "document-preview", "Raporu göster"},
    {nbtnShowDetail, "view-list-details", "Ayrıntıları göster"},
    {nbtnCopy, "edit-copy", "Kopyala"},
    {nbtnAddFile, "mail-attachment", "Dosya ekle"},
    {nbtnDeleteFile, "edit-delete", "Dosyayı sil"},
    {nbtnReport, "view-statistics", "Rapor"},
    {nbtnInvProcess, "view-financial-list", "Fatura işlemleri"},
    {nbtnEInvoice, "document-send", "e-Fatura"},
    {nbtnPaste, "edit-paste", "Yapıştır"},
    {nbtnExportDoc, "x-office-document", "Belge olarak kaydet"},
};

const KindLook* LookOf(TKovButtonType kind)
{
    // A plain search from the start, returning a pointer into the table, or null when the kind has
    // no row. Callers must test for null before reading it.
    const auto look = std::ranges::find(kLooks, kind, &KindLook::kind);
    return look == std::end(kLooks) ? nullptr : look;
}

} // namespace

QIcon ButtonIcon(TKovButtonType kind)
{
    const KindLook* look = LookOf(kind);
    // The null icon matters when a button changes to nbtnCustom: setting it removes the earlier
    // picture.
    return look ? ThemeIcon(look->icon) : QIcon();
}

QString ButtonMeaning(TKovButtonType kind)
{
    const KindLook* look = LookOf(kind);
    // The conversion to QString reads the literal as UTF-8, so this source must stay in UTF-8 for
    // words such as "İptal".
    return look ? look->meaning : QString();
}

} // namespace tavelmor
