#pragma once

#include <QIcon>

namespace tavelmor {

/// The standard pictures of buttons.
enum TKovButtonType {
    nbtnCustom,
    nbtnOk,
    nbtnCancel,
    nbtnHelp,
    nbtnYes,
    nbtnNo,
    nbtnClose,
    nbtnAbort,
    nbtnRetry,
    nbtnIgnore,
    nbtnAll,
    nbtnRehber,
    nbtnNext,
    nbtnPrior,
    nbtnOpenWeb,
    nbtnOpenFile,
    nbtnAdd,
    nbtnDelete,
    nbtnSelectAll,
    nbtnUnselectAll,
    nbtnExportHtml,
    nbtnExportXml,
    nbtnExportXslt,
    nbtnExportXls,
    nbtnExportTxt,
    nbtnRefresh,
    nbtnEdit,
    nbtnOrder,
    nbtnUp,
    nbtnDown,
    nbtnSaveRap,
    nbtnCancelRap,
    nbtnQuestion,
    nbtnCheck,
    nbtnPrint,
    nbtnProcess,
    nbtnBranch,
    nbtnAddList,
    nbtnRun,
    nbtnAddRow,
    nbtnDeleteRow,
    nbtnEMail,
    nbtnShowReport,
    nbtnShowDetail,
    nbtnCopy,
    nbtnAddFile,
    nbtnDeleteFile,
    nbtnReport,
    nbtnInvProcess,
    nbtnEInvoice,
    nbtnPaste,
    nbtnExportDoc,
};

/// Null for `nbtnCustom`.
QIcon ButtonIcon(TKovButtonType kind);
/// What the picture means: the tooltip of a button that has no words of its own.
QString ButtonMeaning(TKovButtonType kind);

} // namespace tavelmor
