/*
 * Holds a workbook's sheets together with the styles, texts and links that its cells refer to by
 * number. Equal formats share one style number, and links without keys share one entry for each
 * target. Style numbers count from 0, while sheets and links count from 1, which leaves 0 free to
 * mean no link.
 */
#include "ui/workbook/workbook.h"

#include "platform/errors.h"

namespace tavelmor {
namespace {

/// Ends each key of a stored link; no code or number contains it.
constexpr QChar kKeyEnd(0x1F);

} // namespace

TRaporBook::TRaporBook()
{
    // Makes the default format style 0, before the first sheet exists.
    Style({});
    AddSheet();
}

TRaporBook::~TRaporBook() = default;

int TRaporBook::NumSheets() const
{
    return int(sheets_.size());
}

Worksheet& TRaporBook::Sheet(int number)
{
    return const_cast<Worksheet&>(std::as_const(*this).Sheet(number));
}

const Worksheet& TRaporBook::Sheet(int number) const
{
    if (number < 1 || number > NumSheets())
        throw Exception(QString("Çalışma kitabında %1 numaralı sayfa yok.").arg(number));
    return *sheets_[size_t(number - 1)];
}

Worksheet& TRaporBook::AddSheet(const QString& name)
{
    const QString chosen = name.isEmpty() ? QString("Sayfa%1").arg(NumSheets() + 1) : name;
    // Sheets are held by pointer, so a reference returned here stays valid when more are added.
    return *sheets_.emplace_back(std::make_unique<Worksheet>(*this, chosen));
}

bool TRaporBook::IsEmpty() const
{
    return std::ranges::all_of(sheets_, [](const auto& sheet) { return sheet->LastRow() == 0; });
}

void TRaporBook::Clear()
{
    // Links go together with the texts, since their keys point into that pool. Styles stay, so
    // numbers given out earlier remain valid.
    sheets_.clear();
    links_.clear();
    keylessLinks_.clear();
    texts_ = {};
    AddSheet();
}

StyleId TRaporBook::Style(const TCellFormat& format)
{
    if (const auto known = styleIds_.constFind(format); known != styleIds_.cend())
        return *known;
    const StyleId style = StyleCount();
    styles_.push_back(format);
    styleIds_.insert(format, style);
    return style;
}

const TCellFormat& TRaporBook::Format(StyleId style) const
{
    return styles_.at(style);
}

StyleId TRaporBook::StyleCount() const
{
    return StyleId(styles_.size());
}

TCellFormat TRaporBook::ResolvedFormat(StyleId style) const
{
    TCellFormat format = Format(style);
    if (format.FontName.isEmpty())
        format.FontName = DefaultFontName;
    if (format.FontSize <= 0)
        format.FontSize = DefaultFontSize;
    return format;
}

std::uint32_t TRaporBook::AddLink(const StoredLink& link)
{
    if (link.target == 0)
        return 0;
    if (!link.keys.isEmpty()) {
        // Each key gets its end mark, the last one too: A and B are stored as A, mark, B, mark.
        links_.push_back({texts_.Add(link.keys.join(kKeyEnd) + kKeyEnd), link.target});
        return std::uint32_t(links_.size());
    }
    // A target seen for the first time gets 0 from the map, which no stored link has as its
    // number.
    std::uint32_t& shared = keylessLinks_[link.target];
    if (shared == 0) {
        links_.push_back({{}, link.target});
        shared = std::uint32_t(links_.size());
    }
    return shared;
}

StoredLink TRaporBook::Link(std::uint32_t number) const
{
    if (number == 0)
        return {};
    const LinkEntry& entry = links_[number - 1];
    QStringList keys = QString::fromUtf8(entry.keys.data(), qsizetype(entry.keys.size())).split(kKeyEnd);
    // The text ends with a mark, so the split yields one empty piece too many. For a link without
    // keys that piece is the only one, and the list becomes empty.
    keys.removeLast();
    return {entry.target, keys};
}

} // namespace tavelmor
