#pragma once

#include "ui/controls/list_box.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {

/// Ticks the branches that are to do without a record which is common to all, and saves them on OK.
class TfrmSubeKisit : public TKovForm {
public:
    /// `table` is the record's table without "TBL".
    TfrmSubeKisit(const ProgramContext& context, const QString& table, const QString& key);

private:
    void ListBranches();
    void Save();

    QString table_;
    QString key_;
    /// The codes of the list's items.
    QList<int> branches_;
    TCheckListBox& cbSubeList = Add<TCheckListBox>("cbSubeList", {.Lines = 10, .Width = 56});
};

} // namespace tavelmor
