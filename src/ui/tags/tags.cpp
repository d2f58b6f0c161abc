/*
 * Stores tags and their uses in the database and reads them back. Saving takes one row for the tag
 * and one for each of its uses, with the table views of a use in rows of their own; `GetTags`
 * reads the join of them flat and folds it into tags, uses and views again. `PrepareData` has to
 * fill a use's key texts before it is saved, since the database recognises a stored use by them.
 * Saving and removing a use take the same lock inside a transaction, so they run one after the
 * other across stations.
 */
#include "ui/tags/tags.h"

#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "core/lib/text_helpers.h"

namespace tavelmor {

namespace {

/// So that a tag is not swept away while another station puts it to use.
const QString tagLock = "HASHTAG";

// Both the saved rows and the filter of `GetTags` use these letters, so changing one would cut off
// the uses already stored.
QString Letter(TKovrelTagType type)
{
    return type == nttMenu ? "M" : "D";
}

QString DisplayJson(const QString& text)
{
    // The two strings run in parallel: a tab is at index 4 of the first, and index 4 of the second
    // is `t`. A character added to one needs its partner at the same place in the other.
    static const QString special = "\"\\/\b\t\n\f\r";
    static const QString escapes = "\"\\/btnfr";
    QString json = R"({"DisplayText":")";
    for (const QChar character : text) {
        if (const qsizetype index = special.indexOf(character); index >= 0)
            json.append(u'\\').append(escapes[index]);
        else if (character.unicode() < 32 || character.unicode() > 127)
            json += QString("\\u%1").arg(int(character.unicode()), 4, 16, QChar(u'0'));
        else
            json += character;
    }
    return json + "\"}";
}

// Returns the number of the use's row, whether it was inserted now or stood there already.
int SaveUse(int tag, const TKovrelTagDetailItem& use)
{
    // The update on conflict changes nothing, but it makes RETURNING yield the existing row's
    // number; with DO NOTHING there would be no row to return.
    const int number = SelectValue(R"(
        INSERT INTO TBLHASHTAGTRA (TAGID, TAGGEDDATA, MODULID, PROGRAMID, PARAMVALUE, TAGTYPE)
        VALUES (:etiket, :veri, :modul, :program, :deger, :tur)
        ON CONFLICT (TAGID, TAGGEDDATA, MODULID, PROGRAMID, PARAMVALUE, TAGTYPE) DO UPDATE SET TAGTYPE = :tur
        RETURNING INCKEYNO)",
                                   {{"etiket", tag},
                                    {"veri", use.TaggedData},
                                    {"modul", use.ModulNo},
                                    {"program", use.ProgramNo},
                                    {"deger", use.ParamVal},
                                    {"tur", Letter(use.TagType)}})
                           .AsInteger();
    // The views are replaced, not merged, so saving a known use with an empty list removes the
    // views it had.
    Execute("DELETE FROM HASHTAGTRATABLEVIEW WHERE TAGTRAID = :no", {{"no", number}});
    for (const TagTableView& view : use.TableViewList)
        InsertRow("TBLHASHTAGTRATABLEVIEW",
                  {{"TAGTRAID", number}, {"TABLENAME", view.TableName}, {"VIEWNAME", view.ViewName}});
    return number;
}

} // namespace

void TKovrelTagDetailItem::PrepareData(const QStringList& keyValues, const QList<TagTableView>& tableViews)
{
    if (TagType != nttData)
        return;
    // The key values as one text identify the record; `SamePlace` and the filter of `GetTags`
    // compare exactly this text.
    TaggedData = KeyValuesToStr(QList<Variant>(keyValues.begin(), keyValues.end()));
    QString shown;
    for (const QString& value : keyValues)
        shown += shown.isEmpty() ? value : QString(" " + value);
    ParamVal = DisplayJson(shown);
    // Appends, so a second call on the same item would list the views twice.
    TableViewList += tableViews;
}

void TKovrelTagDetailItem::PrepareData(const QString& menuCaption)
{
    if (TagType != nttMenu)
        return;
    // The caption itself is the key, so a menu entry under another caption is another place.
    TaggedData = menuCaption;
    ParamVal = DisplayJson(menuCaption);
}

// `ParamVal` is left out although it belongs to the stored key: a use of the same record with
// another display text still counts as this place.
bool TKovrelTagDetailItem::SamePlace(const TKovrelTagDetailItem& other) const
{
    return ModulNo == other.ModulNo && ProgramNo == other.ProgramNo && TagType == other.TagType &&
           TaggedData == other.TaggedData;
}

std::optional<TKovrelTag> TKovrelTag::GetTag(const QString& text, int module, int program)
{
    // An empty text would switch the filter off in `GetTags` and return the first tag of the whole
    // list.
    if (text.isEmpty())
        return {};
    const std::vector<TKovrelTag> found = GetTags({.module = module, .program = program, .tag = text});
    return found.empty() ? std::optional<TKovrelTag>() : found.front();
}

std::vector<TKovrelTag> TKovrelTag::GetTags(const TagFilter& filter)
{
    // A tag is one tag whatever its case, and the tags are listed in Turkish order, as the texts of people compare.
    const DbRows rows =
        Select(QString(R"(
        SELECT HT.*, V.TABLENAME, V.VIEWNAME FROM HASHTAG HT LEFT JOIN HASHTAGTRATABLEVIEW V ON V.TAGTRAID = HT.TAGTRAID
        WHERE (:modul = -1 OR MODULID = :modul) AND (:program = -1 OR PROGRAMID = :program)
          AND (:tur = '' OR TAGTYPE = :tur) AND (:etiket = '' OR %1 = %2)
          AND (:veri = '' OR TAGGEDDATA = :veri) AND (:deger = '' OR PARAMVALUE = :deger)
        ORDER BY %3, HT.TAGID, HT.TAGTRAID, V.INCKEYNO)")
                   .arg(TurkishCaselessSQL("TAG"), TurkishCaselessSQL(":etiket"), TurkishOrderSQL("TAG")),
               {{"modul", filter.module},
                {"program", filter.program},
                {"tur", filter.type ? Letter(*filter.type) : QString()},
                {"etiket", filter.tag},
                {"veri", filter.taggedData},
                {"deger", filter.paramValue}});
    // Folding needs only a look at the last tag and the last use, because the query's order keeps
    // their rows together. Use 9 with two views and use 10 with none, both of tag 5, come as three
    // rows and give one tag with two uses, holding two views and none.
    std::vector<TKovrelTag> tags;
    for (const DbRow& row : rows) {
        if (tags.empty() || tags.back().TagId != row["TAGID"].AsInteger())
            tags.push_back({.TagValue = row["TAG"].AsString(), .TagId = row["TAGID"].AsInteger()});
        auto& uses = tags.back().Items;
        if (uses.empty() || uses.back().Inckeyno != row["TAGTRAID"].AsInteger())
            uses.push_back({.ModulNo = row["MODULID"].AsInteger(),
                            .ProgramNo = row["PROGRAMID"].AsInteger(),
                            .TagType = row["TAGTYPE"].AsString() == Letter(nttMenu) ? nttMenu : nttData,
                            .TaggedData = row["TAGGEDDATA"].AsString(),
                            .ParamVal = row["PARAMVALUE"].AsString(),
                            .Inckeyno = row["TAGTRAID"].AsInteger()});
        // The left join leaves the view columns null for a use without views.
        if (!row["TABLENAME"].IsEmpty())
            uses.back().TableViewList.append({row["TABLENAME"].AsString(), row["VIEWNAME"].AsString()});
    }
    return tags;
}

void TKovrelTag::DeleteTagTra(int use)
{
    Transaction transaction;
    // Taken before the first statement: otherwise the sweep below could remove a tag that another
    // station has just found and is about to give a use.
    LockUntilTransactionEnds(tagLock);
    Execute("DELETE FROM HASHTAGTRA WHERE INCKEYNO = :no", {{"no", use}});
    // Sweeps out every tag without a use, not only the one that lost its use here.
    Execute("DELETE FROM TBLHASHTAGMAS M WHERE NOT EXISTS (SELECT 1 FROM TBLHASHTAGTRA T WHERE T.TAGID = M.TAGID)");
    transaction.Commit();
}

// Fills in `TagId` and each use's `Inckeyno`, so the object carries its stored numbers afterwards.
void TKovrelTag::SaveOrUpdate()
{
    Transaction transaction;
    // The lock precedes the lookup, or two stations saving the same new text could both find
    // nothing and both insert it.
    LockUntilTransactionEnds(tagLock);
    // The tag of the text in any case is this one, and takes the case typed now; of tags that were stored apart before,
    // the one of the same case.
    const Variant found = SelectValue(QString(R"(SELECT TAGID FROM TBLHASHTAGMAS WHERE %1 = %2
                                                 ORDER BY TAG = :etiket DESC, TAGID LIMIT 1)")
                                          .arg(TurkishCaselessSQL("TAG"), TurkishCaselessSQL(":etiket")),
                                      {{"etiket", TagValue}});
    // With "Yol" stored as 3 and "YOL" as 7, typing "YOL" finds 7, while "yol" matches neither
    // exactly and takes the lower number, 3, which is then respelled "yol".
    if (found.IsNull()) {
        TagId = SelectValue("INSERT INTO TBLHASHTAGMAS (TAG) VALUES (:etiket) RETURNING TAGID", {{"etiket", TagValue}})
                    .AsInteger();
    } else {
        TagId = found.AsInteger();
        Execute("UPDATE TBLHASHTAGMAS SET TAG = :etiket WHERE TAGID = :no", {{"etiket", TagValue}, {"no", TagId}});
    }
    // A tag saved without items gets its row but no use, and the next `DeleteTagTra` sweeps it
    // away.
    for (TKovrelTagDetailItem& use : Items)
        use.Inckeyno = SaveUse(TagId, use);
    transaction.Commit();
}

// Goes by the text in any case and not by `TagId`, so it also works on an object that was never
// loaded, and removes all tags that differ only in case.
void TKovrelTag::Delete() const
{
    Execute(
        QString("DELETE FROM HASHTAGMAS WHERE %1 = %2").arg(TurkishCaselessSQL("TAG"), TurkishCaselessSQL(":etiket")),
        {{"etiket", TagValue}});
}

} // namespace tavelmor
