/*
 * Offers the lines of a definition's code list in a modal window and hands back the values of the
 * chosen one. DefinitionListRows turns the list into rows of equal length, which the window keeps
 * in rows_ and shows in its table. A click or Enter copies one row to RetFlds and closes the
 * window, after which ChooseFromDefinitionList reads it.
 */
#include "declarations/pages/page_pick_list.h"

#include "core/lib/text_helpers.h"
#include "declarations/pages/page_builder.h"
#include "platform/table/table_view.h"
#include "ui/forms/kov_form.h"

namespace tavelmor::pages {

namespace {

class TFrmBeyanRehber : public TKovForm {
public:
    TFrmBeyanRehber(const DefinitionNode& list) : TKovForm(ProgramContext{})
    {
        SetCaption(list.Text("Baslik"));
        QStringList captions;
        rows_ = DefinitionListRows(list, &captions);
        std::vector<TableColumn> columns;
        for (int i = 0; i < captions.size(); ++i)
            columns.emplace_back(QString("C%1").arg(i), captions[i]);
        LwRehber.SetColumns(columns);
        // Records are appended in the order of rows_, with none left out, because a record's
        // number is later used as the index into rows_.
        for (const QStringList& row : rows_) {
            std::vector<Variant> cells(row.cbegin(), row.cend());
            LwRehber.AppendRecord(cells);
        }
        Form{Grow{LwRehber}}.AttachTo(*this);
        SetDesignedSize(60, 16);
        LwRehber.OnCellClick += [this](int, int record) { LwRehberClick(record); };
    }

    QStringList RetFlds;

protected:
    /// Enter takes the line the user stands on, as a click does: the keyboard has no other way to choose.
    void FormKeyDown(KeyStroke& key) override
    {
        if (key.Is(Qt::Key_Return) && LwRehber.CurrentRecord() >= 0) {
            key.Handled = true;
            LwRehberClick(LwRehber.CurrentRecord());
        }
    }

private:
    void LwRehberClick(int record)
    {
        // Also refuses a click that belongs to no record, so RetFlds changes only for a real line.
        if (record < 0 || record >= rows_.size())
            return;
        RetFlds = rows_[record];
        Close(ModalResult::Ok);
    }

    QList<QStringList> rows_;
    TableView& LwRehber = Add<TableView>("LwRehber");
};

} // namespace

QList<QStringList> DefinitionListRows(const DefinitionNode& list, QStringList* captions)
{
    const QStringList columns = SplitDelimited(u';', list.Text("Cols"));
    if (captions)
        *captions = columns;
    QList<QStringList> rows;
    for (const DefinitionNode& row : list.Children()) {
        if (row.Text("Alanlar").trimmed().isEmpty())
            continue;
        QStringList values = row.Text("Alanlar").split(u';');
        // Brings each row to the number of captions: with three captions "a;b" becomes a, b and an
        // empty text, while "a;b;c;d" loses d. The table and the callers can then index by column.
        values.resize(columns.size());
        rows << values;
    }
    return rows;
}

QStringList ChooseFromDefinitionList(const DefinitionNode& list)
{
    TFrmBeyanRehber window(list);
    window.ShowModal();
    // RetFlds starts empty and is filled only by a choice, so the modal result need not be looked
    // at.
    return window.RetFlds;
}

} // namespace tavelmor::pages
