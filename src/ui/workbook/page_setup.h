#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace tavelmor {

/// A page's header or footer. Each section may hold several lines and these codes: &P page number, &N page count,
/// &D date, &T time, &F the workbook's title, &A sheet name, &B &I &U &S toggle a style, &"name" and &12 set the
/// font, && is an ampersand.
struct PageBand {
    QString Left;
    QString Center;
    QString Right;

    /// Splits one text at its &L, &C and &R; what stands before any of them is centred.
    static PageBand FromCodes(const QString& text);
    /// Makes a text such as a company's name safe to put into a section.
    static QString Literal(QString text);

    QString ToCodes() const;
    bool IsEmpty() const;
    bool operator==(const PageBand&) const = default;
};

/// What the codes of a band stand for on one page.
struct PageFacts {
    int page = 1;
    int pageCount = 1;
    QDateTime printed;
    QString title;
    QString sheetName;
};

/// A stretch of a band's line in one font.
struct BandRun {
    QString text;
    QString fontName; ///< Empty for the workbook's default.
    int fontSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};
using BandLine = QList<BandRun>;

/// The lines of one section, its codes carried out.
QList<BandLine> ExpandBandSection(const QString& section, const PageFacts& facts);
/// The same without fonts.
QStringList PlainBandLines(const QString& section, const PageFacts& facts);

/// How a workbook is laid out on A4 paper. Margins are in inches.
struct PageSetup {
    PageBand PrintHeader;
    PageBand PrintFooter;
    double PrintTopMargin = 0.75;
    double PrintBottomMargin = 0.75;
    double PrintLeftMargin = 0.5;
    double PrintRightMargin = 0.5;
    bool PrintLandscape = false;
    bool PrintScaleFitToPage =
        true; ///< Shrinks the sheet until its columns fit one page; otherwise `PrintScale` holds.
    int PrintScale = 100;
    int PrintTitleRows = 0; ///< So many first rows of a sheet are repeated on each of its pages.
    int PrintTitleCols = 0;
    bool PrintHCenter = false;
    bool PrintVCenter = false;
    bool PrintGridLines = false;
    bool PrintNoColor = false;
    bool PrintRowHeading = false;
    bool PrintColHeading = false;
    bool PrintLeftToRight = false; ///< Pages run across before they run down.
};

} // namespace tavelmor
