// The lookup list and the quick view.

#include "core/db/list_condition.h"
#include "core/db/sql.h"
#include "core/lib/desktop.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/table/table_view.h"
#include "suite/lookup/lookup_rows.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"

#include <QScreen>

namespace tavelmor {

namespace msg {
constexpr Message EnFazlaKayitIsaretlenir{14800};
constexpr Message RehberdenSilinemez{14917};
} // namespace msg
namespace {

// The tick column's field name. FieldNames gives a result column of the same name a number, so
// that edits by this name reach the tick.
constexpr const char* tickField = "SEC";

/// Shows the matches. The field after the result's own is the tick.
class LookupSource : public TableSource {
public:
    // A `mostTicked` of zero or less sets no limit.
    LookupSource(LookupRows& rows, int mostTicked) : rows_(rows), mostTicked_(mostTicked) {}

    /// Whether one more row may be ticked.
    bool RoomForATick() const { return mostTicked_ <= 0 || rows_.TickedCount() < mostTicked_; }

    int RecordCount() const override { return rows_.MatchCount(); }

    // A repeated name gets its position appended: KOD, AD, KOD comes out as KOD, AD, KOD2,
    // followed by SEC for the tick.
    QStringList FieldNames() const override
    {
        QStringList names;
        // Two tables may give columns of one name.
        for (const DbColumn& column : rows_.Columns())
            names += names.contains(column.Name) || column.Name == tickField
                         ? column.Name + QString::number(names.size())
                         : column.Name;
        return names << tickField;
    }

    CellType FieldType(int field) const override
    {
        return IsTick(field) ? CellType::Check : CellTypeOfField(rows_.Columns()[field].DataType);
    }

    Variant Value(int field, int record) const override
    {
        return IsTick(field) ? Variant(rows_.IsTicked(record)) : rows_.Value(field, record);
    }

    // A tick beyond the limit is answered with a message and left off, yet counts as handled. With
    // a limit of 3 and three rows ticked, a fourth is turned down, while unticking one still goes
    // through.
    bool SetValue(int field, int record, const Variant& value) override
    {
        if (!IsTick(field))
            return false;
        if (value.AsBool() && !rows_.IsTicked(record) && !RoomForATick()) {
            Tell(msg::EnFazlaKayitIsaretlenir.Format(mostTicked_));
            return true;
        }
        rows_.SetTicked(record, value.AsBool());
        return true;
    }

    void Remove(int) override { throw Exception(msg::RehberdenSilinemez); }

private:
    // With two result columns the fields are 0 and 1 and the tick is 2. That index lies past the
    // end of the result's columns, so callers test for it before they look a column up.
    bool IsTick(int field) const { return field == rows_.Columns().Count(); }

    // Shared with the form, which counts and answers from the ticks set here; the rows must
    // outlive this source.
    LookupRows& rows_;
    const int mostTicked_;
};

// None only shows rows, One answers with the current row, and Several adds the tick column and
// answers with the ticked rows.
enum class Choice { None, One, Several };

/// The focus stays in the search box, where the arrow keys work the list.
class TRehberForm : public TBasisKovForm {
public:
    // Keeps references to `rows` and `request`, so both must live until the window is done with.
    TRehberForm(LookupRows& rows, const LookupRequest& request, Choice choice)
        : rows_(rows), request_(request), choice_(choice)
    {
        SetCaption(request.Title.IsEmpty() ? Caption("Rehber") : request.Title);
        Form{
            Field{"Ara", Ara},
            Liste,
            Row{Sayac, Stretch{}, Tuslar},
            OkCancel{[this] { Accept(); }},
        }
            .AttachTo(*this);
        // Three columns would give 66 and are raised to 76, five give 110, and seven would give
        // 154 and are held at 140.
        SetDesignedSize(std::clamp(22 * rows.Columns().Count(), 76, 140), 26);
        // These hints name keys that Command and Move handle; a key changed there has to be
        // changed here too.
        Tuslar.SetCaption(choice == Choice::Several ? "Ins: işaretle   Ctrl+A: tümü   Ctrl+1…9: sırala   Enter: tamam"
                          : choice == Choice::One ? "↑ ↓: gezin   Ctrl+1…9: sırala   Enter: seç"
                                                  : "↑ ↓: gezin   Ctrl+1…9: sırala");
        Tuslar.SetEnabled(false);
        // The arrows come from another font than the letters, which the label's own measure leaves out.
        Tuslar.setMinimumWidth(Tuslar.fontMetrics().horizontalAdvance(Tuslar.text()) + WidthOfCharacters(Tuslar, 2));
        FindComponent("btnIptal")->SetVisible(choice != Choice::None);
        // Runs before the handlers below are attached, so ShowRows puts up the first count itself.
        ShowRows();

        Ara.OnChange += [this] { Search(); };
        Liste.OnDblClick += [this] { choice_ == Choice::Several ? ToggleCurrent() : Accept(); };
        Liste.OnCellChanged += [this](int, int) { ShowCount(); };
        Liste.OnFilterChanged += [this] { ShowCount(); };
    }

    // Lookups over the same table text share one name, whatever their columns or title.
    QString GetSettingsName() const override { return "Rehber." + request_.Table; }

    // Relies on Accept, which lets a choice through only with a current row or a tick. With
    // several allowed but none ticked, the current row's key stands in, so Enter alone picks one
    // row.
    QString Answer() const
    {
        if (choice_ != Choice::Several)
            return rows_.Answer(Liste.CurrentRecord(), request_.ReturnedValues);
        return LineBracketedList(rows_.TickedCount() > 0 ? rows_.TickedKeys()
                                                         : QStringList{rows_.Answer(Liste.CurrentRecord(), 1)});
    }

protected:
    void DoFormReady() override
    {
        TBasisKovForm::DoFormReady();
        WidenToColumns();
    }

    // The three handlers are tried in turn and the first to take the key ends the chain. While an
    // edit inside the list has the focus, none is asked, so Enter there does not close the window.
    void FormKeyDown(KeyStroke& key) override
    {
        // The grid's filter row has edits of its own.
        if (!Liste.Focused() || !dynamic_cast<QLineEdit*>(focusWidget()))
            key.Handled = Command(key) || Move(key) || TypeIntoSearch(key);
    }

private:
    void ShowRows()
    {
        auto source = std::make_unique<LookupSource>(rows_, request_.MostTicked);
        const QStringList fields = source->FieldNames();
        std::vector<TableColumn> columns;
        // The tick comes first in the list though it is the last field of the source, so the
        // result's columns stand one place further right here. Command allows for this when it
        // sorts.
        if (choice_ == Choice::Several)
            columns.push_back(TableColumn(tickField, "Seç").Check().Editable());
        // The result may have more columns than were requested, as when one requested "*" yields
        // six. Those past the request, or without a title, are headed by their field name.
        for (size_t field = 0; field < size_t(rows_.Columns().Count()); ++field) {
            const bool titled = field < request_.Columns.size() && !request_.Columns[field].Title.IsEmpty();
            columns.emplace_back(fields[field], titled ? request_.Columns[field].Title : Caption(fields[field]));
        }
        Liste.SetMultiSelect(false);
        Liste.SetColumns(std::move(columns));
        Liste.SetSource(std::move(source));
        MoveTo(0);
        ShowCount();
    }

    /// The columns fit their texts once the list shows; the window grows until all of them show whole, as far as the
    /// screen allows.
    void WidenToColumns()
    {
        int wanted = WidthOfCharacters(Liste, 7);
        for (const int column : Liste.VisibleColumns())
            wanted += Liste.ColumnWidth(column);
        // With a window 800 wide, a list of 760 and 1000 wanted, 240 is missing and the window
        // grows to 1040, or to the screen's available width if that is less.
        const int room = screen() ? screen()->availableGeometry().width() : width();
        if (const int missing = wanted - Liste.width(); missing > 0)
            window()->resize(std::min(window()->width() + missing, room), window()->height());
    }

    // A search renumbers the matches, so the list is reloaded before MoveTo and ShowCount ask it
    // how many rows it shows.
    void Search()
    {
        rows_.Search(Ara.Text());
        Liste.Reload();
        MoveTo(0);
        ShowCount();
    }

    // Gives, for example, "12 / 340 kayıt, 3 işaretli". The first number allows for both the
    // search and the list's own filter; the ticked count includes rows that either of them hides.
    void ShowCount()
    {
        const auto count = [](int number) { return FormatNumber(Decimal(number), 0); };
        QString text = count(rows_.RowCount()) + " kayıt";
        if (Liste.ShownRowCount() < rows_.RowCount())
            text.prepend(count(Liste.ShownRowCount()) + " / ");
        if (rows_.TickedCount() > 0)
            text += ", " + count(rows_.TickedCount()) + " işaretli";
        Sayac.SetCaption(text);
    }

    // Returns whether the key was used. Plain Space ticks only from the list, since in the search
    // box it belongs to the text, and Enter is left alone when another control, such as a button,
    // has the focus.
    bool Command(const KeyStroke& key)
    {
        const bool several = choice_ == Choice::Several;
        const bool inList = Ara.Focused() || Liste.Focused();
        if (key.Is(Qt::Key_Escape))
            Close();
        else if (key.Is(Qt::Key_Return) && inList)
            Accept();
        else if (several && (key.Is(Qt::Key_Insert) || key.Is(Qt::Key_Space, Qt::ControlModifier) ||
                             (key.Is(Qt::Key_Space) && Liste.Focused())))
            ToggleAndMoveOn();
        else if (several && key.Is(Qt::Key_A, Qt::ControlModifier))
            ToggleAll();
        else if (key.Modifiers == Qt::ControlModifier && key.Key >= Qt::Key_1 && key.Key <= Qt::Key_9)
            SortBy(key.Key - Qt::Key_1 + several);
        else
            return false;
        return true;
    }

    // A page is the rows that fit the list's height less two, and at least one: 500 over rows of
    // 20 gives 23. The inner maximum prevents a division by zero when the cell has no height. Home
    // and End need Ctrl, which leaves the plain keys to the cursor in the search box.
    bool Move(const KeyStroke& key)
    {
        const int page =
            std::max(1, Liste.height() / std::max(1, Liste.CellRect(0, Liste.TopRecordIndex()).height()) - 2);
        const int row = Liste.CurrentRow();
        if (key.Is(Qt::Key_Down) || key.Is(Qt::Key_Up))
            MoveTo(row + (key.Key == Qt::Key_Down ? 1 : -1));
        else if (key.Is(Qt::Key_PageDown) || key.Is(Qt::Key_PageUp))
            MoveTo(row + (key.Key == Qt::Key_PageDown ? page : -page));
        else if (key.Is(Qt::Key_Home, Qt::ControlModifier))
            MoveTo(0);
        else if (key.Is(Qt::Key_End, Qt::ControlModifier))
            MoveTo(Liste.ShownRowCount());
        else
            return false;
        return true;
    }

    /// After a click on the list, typing goes on with the search.
    bool TypeIntoSearch(const KeyStroke& key)
    {
        if (!Liste.Focused() || key.Character.isNull() || key.Character.isSpace() ||
            key.Modifiers.testFlag(Qt::ControlModifier))
            return false;
        // Moving to the end without marking drops any selection, so the character is added to the
        // text instead of replacing it.
        Ara.SetFocus();
        Ara.end(false);
        Ara.insert(key.Character);
        return true;
    }

    // `row` is a position among the rows shown, not a match number. Callers may overshoot, as
    // Ctrl+End does by one. An empty list is left alone, because the clamp would have its upper
    // bound below its lower.
    void MoveTo(int row)
    {
        if (Liste.ShownRowCount() > 0)
            Liste.SetCurrentRow(std::clamp(row, 0, Liste.ShownRowCount() - 1));
    }

    // Counts the list's columns, tick included. Ctrl+9 in a list of three columns does nothing.
    void SortBy(int column)
    {
        if (column >= Liste.ColumnCount())
            return;
        Liste.ClickTitle(column);
        MoveTo(0);
    }

    // Goes through the list's cell, so that the source's SetValue applies the limit and its
    // message.
    void ToggleCurrent()
    {
        if (const int record = Liste.CurrentRecord(); record >= 0)
            Liste.EditCell(tickField, record, !rows_.IsTicked(record));
    }

    void ToggleAndMoveOn()
    {
        ToggleCurrent();
        MoveTo(Liste.CurrentRow() + 1);
    }

    // Unticks when all the rows shown are ticked, and otherwise ticks them; rows hidden by search
    // or filter keep their state but count towards the limit. With a limit of 5 and three ticked
    // out of sight, the first two shown are ticked. The rows are changed directly, hence the
    // reload and count at the end.
    void ToggleAll()
    {
        const std::vector<int> shown = Liste.ShownRecords();
        const bool all = std::ranges::all_of(shown, [this](int record) { return rows_.IsTicked(record); });
        for (const int record : shown) {
            // A limited choice ticks the first rows shown that it has room for.
            if (!all && !rows_.IsTicked(record) && request_.MostTicked > 0 &&
                rows_.TickedCount() >= request_.MostTicked)
                break;
            rows_.SetTicked(record, !all);
        }
        Liste.Reload();
        ShowCount();
    }

    // Enter does nothing when the search leaves no row and nothing is ticked, which keeps Answer
    // from reading a row that is not there. A quick view has no answer and may close at once.
    void Accept()
    {
        if (choice_ == Choice::None || Liste.CurrentRecord() >= 0 || rows_.TickedCount() > 0)
            Close(ModalResult::Ok);
    }

    LookupRows& rows_;
    const LookupRequest& request_;
    const Choice choice_;
    // The controls are made by these initialisers, before the constructor's body lays them out.
    TKovEdit& Ara = Add<TKovEdit>("Ara", {.MaxLength = 100});
    TableView& Liste = Add<TableView>("Liste");
    TLabel& Sayac = Add<TLabel>("Sayac");
    TLabel& Tuslar = Add<TLabel>("Tuslar");
};

LookupRows Read(const LookupRequest& request)
{
    const BusyCursor busy;
    return LookupRows(request);
}

// Reads at most 10,000 rows, from the named database if one is given. The restriction follows the
// tables as it stands, so it must bring its own WHERE, unlike that of a LookupRequest.
LookupRows Read(const QuickViewRequest& request)
{
    constexpr int mostRows = 10'000;
    const BusyCursor busy;
    std::optional<ConnectionScope> company;
    if (!request.DBName.trimmed().isEmpty())
        company.emplace(request.DBName.trimmed());
    const QString fields = request.Fields.isEmpty() ? "*" : request.Fields;
    return LookupRows(
        SelectReadOnly("SELECT " + fields + " FROM " + request.Tables + " " + request.Restriction, {}, mostRows));
}

struct LookupWindows : LookupService {
    QString Choose(const LookupRequest& request) override
    {
        LookupRows rows = Read(request);
        // Runs before any search, when the matches are still all the rows, so earlier choices are
        // found wherever they stand.
        for (int match = 0; request.MultipleChoice && match < rows.MatchCount(); ++match) {
            if (request.Ticked.contains(rows.Value(0, match).AsString()))
                rows.SetTicked(match, true);
        }
        TRehberForm list(rows, request, request.MultipleChoice ? Choice::Several : Choice::One);
        return list.ShowModal() == ModalResult::Ok ? list.Answer() : QString();
    }

    void QuickView(const QuickViewRequest& request) override
    {
        LookupRows rows = Read(request);
        // Named so that it outlives the form, which keeps a reference to it. It lists no columns,
        // so the headings are the field names.
        const LookupRequest view{.Table = request.Tables, .Title = "Hızlı Bakış"};
        TRehberForm(rows, view, Choice::None).ShowModal();
    }
};

const Provide<LookupService, LookupWindows> provide;

} // namespace
} // namespace tavelmor
