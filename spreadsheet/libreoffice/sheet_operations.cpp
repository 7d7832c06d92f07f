// Sheets as a whole: copying, naming, links between them, rows, columns and the page layout.
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XPrintAreas.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/style/XStyle.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>

#include "spreadsheet/libreoffice/application_state.h"
#include "spreadsheet/libreoffice/uno_strings.h"

namespace tallyleaf {

namespace {

using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

// A4 in hundredths of a millimetre: 21000 is 210 mm.
constexpr sal_Int32 kA4Width = 21000;  // 1/100 mm
constexpr sal_Int32 kA4Height = 29700;

std::string unusedSheetName(const Reference<css::sheet::XSpreadsheets>& sheets,
                            const std::string& base) {
    // Tries base (2), base (3) and so on, and returns the first free name: with "Jan (2)" taken,
    // "Jan" gives "Jan (3)".
    for (int n = 2;; ++n) {
        const std::string name = base + " (" + std::to_string(n) + ")";
        if (!sheets->hasByName(toOUString(name))) return name;
    }
}

std::string quotedSheetName(const std::string& name) {
    std::string quoted = "'";
    for (const char c : name) {
        // An embedded quote is doubled: O'Neil becomes 'O''Neil'.
        if (c == '\'') quoted += '\'';
        quoted += c;
    }
    return quoted + "'";
}

}  // namespace

void LibreOfficeApplication::copySheetAfterItself(int sheet) {
    impl_->run([&] {
        const std::string name = impl_->sheetName(sheet);
        const auto sheets = impl_->openDocument()->getSheets();
        // The caller renames the copy; until then it needs a name of its own.
        sheets->copyByName(toOUString(name), toOUString(unusedSheetName(sheets, name)),
                           static_cast<sal_Int16>(sheet));
    });
}

void LibreOfficeApplication::renameSheet(int sheet, const std::string& name) {
    impl_->run([&] {
        const Reference<css::container::XNamed> named(impl_->sheetAt(sheet), UNO_QUERY_THROW);
        named->setName(toOUString(name));
        // An invalid or taken name is refused without an error.
        if (toUtf8(named->getName()) != name)
            throw operationFailed("cannot name sheet " + std::to_string(sheet) + " \"" + name +
                                  "\"");
    });
}

void LibreOfficeApplication::linkToSheet(int sheet, int row, int column,
                                         const std::string& targetSheet) {
    impl_->run([&] {
        const Reference<css::text::XText> text(
            impl_->rangeAt(sheet, CellRange::cell(row, column))->getCellByPosition(0, 0),
            UNO_QUERY_THROW);
        const Reference<css::lang::XMultiServiceFactory> factory(impl_->openDocument(),
                                                                 UNO_QUERY_THROW);
        const Reference<css::text::XTextContent> field(
            factory->createInstance(toOUString("com.sun.star.text.TextField.URL")),
            UNO_QUERY_THROW);
        const Reference<css::beans::XPropertySet> properties(field, UNO_QUERY_THROW);
        // Saved as .xls, a field covering the whole cell becomes the cell's hyperlink. Quoted,
        // since an unquoted name ends at its first dot.
        setProperty(properties, "URL", Any(toOUString("#" + quotedSheetName(targetSheet) + ".A1")));
        setProperty(properties, "Representation", Any(toOUString(targetSheet)));
        // Empties the cell, so the field becomes its whole content.
        text->setString(rtl::OUString());
        // A cursor on the now empty text marks the insert point; false inserts without replacing
        // that range.
        text->insertTextContent(
            Reference<css::text::XTextRange>(text->createTextCursor(), UNO_QUERY_THROW), field,
            false);
    });
}

void LibreOfficeApplication::deleteRowsFrom(int sheet, int firstRow) {
    if (firstRow < 1) throw operationFailed("row " + std::to_string(firstRow));
    impl_->run([&] {
        const auto sheetObject = impl_->sheetAt(sheet);
        // Through the last row with contents or lines, not to the sheet's end: the template's
        // rows below move up with their heights and alignment, so a refilled sheet looks the
        // same as the first fill did.
        const Reference<css::sheet::XUsedAreaCursor> cursor(sheetObject->createCursor(),
                                                            UNO_QUERY_THROW);
        cursor->gotoEndOfUsedArea(false);
        const sal_Int32 lastUsed =
            Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)
                ->getRangeAddress()
                .EndRow;
        // Rows are 1-based and EndRow is 0-based: firstRow 5 with EndRow 9 removes index 4 for 6
        // rows, that is rows 5 to 10. A firstRow past the used area removes nothing.
        if (firstRow - 1 > lastUsed) return;
        Reference<css::table::XColumnRowRange>(sheetObject, UNO_QUERY_THROW)
            ->getRows()
            ->removeByIndex(firstRow - 1, lastUsed - (firstRow - 1) + 1);
    });
}

void LibreOfficeApplication::insertSheet(int position, const std::string& name) {
    impl_->run([&] {
        // Positions run from 1 to count + 1, and count + 1 appends after the last sheet.
        if (position < 1 || position > impl_->sheetCount() + 1)
            throw operationFailed("sheet position " + std::to_string(position));
        impl_->openDocument()->getSheets()->insertNewByName(toOUString(name),
                                                            static_cast<sal_Int16>(position - 1));
    });
}

void LibreOfficeApplication::setColumnWidth(int sheet, int column, int widthHundredthsOfMm) {
    impl_->run([&] {
        const auto columns =
            Reference<css::table::XColumnRowRange>(impl_->sheetAt(sheet), UNO_QUERY_THROW)
                ->getColumns();
        // Columns are 1-based and checked against the sheet's column count before the 0-based
        // lookup.
        if (column < 1 || column > columns->getCount())
            throw operationFailed("column " + std::to_string(column));
        setProperty(
            Reference<css::beans::XPropertySet>(columns->getByIndex(column - 1), UNO_QUERY_THROW),
            "Width", Any(static_cast<sal_Int32>(widthHundredthsOfMm)));
    });
}

void LibreOfficeApplication::setRowHeight(int sheet, int firstRow, int lastRow,
                                          int heightHundredthsOfMm) {
    impl_->run([&] {
        const auto rows =
            Reference<css::table::XColumnRowRange>(
                impl_->rangeAt(sheet, CellRange::rows(firstRow, lastRow, 1, 1)), UNO_QUERY_THROW)
                ->getRows();
        // Setting Height on the rows collection applies it to every row from firstRow to lastRow;
        // the one-column range serves only to pick those rows.
        setProperty(Reference<css::beans::XPropertySet>(rows, UNO_QUERY_THROW), "Height",
                    Any(static_cast<sal_Int32>(heightHundredthsOfMm)));
    });
}

void LibreOfficeApplication::setPrintLayout(int sheet, int firstTitleRow, int lastTitleRow) {
    if (firstTitleRow < 1 || lastTitleRow < firstTitleRow)
        throw operationFailed("title rows " + std::to_string(firstTitleRow) + "-" +
                              std::to_string(lastTitleRow));
    impl_->run([&] {
        const auto sheetObject = impl_->sheetAt(sheet);
        const Reference<css::beans::XPropertySet> sheetProperties(sheetObject, UNO_QUERY_THROW);
        const auto& document = impl_->openDocument();

        // A page style of the sheet's own, so that two sheets may be laid out differently.
        const auto pageStyles = Reference<css::container::XNameContainer>(
            Reference<css::style::XStyleFamiliesSupplier>(document, UNO_QUERY_THROW)
                ->getStyleFamilies()
                ->getByName(toOUString("PageStyles")),
            UNO_QUERY_THROW);
        // The style name follows the sheet name, so a sheet renamed later gets a new style on the
        // next call.
        const rtl::OUString styleName = toOUString("Tallyleaf " + impl_->sheetName(sheet));
        // An existing style is reused, since insertByName rejects a name already present.
        if (!pageStyles->hasByName(styleName)) {
            const Reference<css::style::XStyle> style(
                Reference<css::lang::XMultiServiceFactory>(document, UNO_QUERY_THROW)
                    ->createInstance(toOUString("com.sun.star.style.PageStyle")),
                UNO_QUERY_THROW);
            pageStyles->insertByName(styleName, Any(style));
        }
        setProperty(sheetProperties, "PageStyle", Any(styleName));

        const Reference<css::beans::XPropertySet> page(pageStyles->getByName(styleName),
                                                       UNO_QUERY_THROW);
        setProperty(page, "IsLandscape", Any(false));
        setProperty(page, "Size", Any(css::awt::Size(kA4Width, kA4Height)));
        // The default page prints the sheet name above and "Page N" below.
        setProperty(page, "HeaderIsOn", Any(false));
        setProperty(page, "FooterIsOn", Any(false));
        // One page wide; the 0 for Y leaves the number of pages down the sheet unlimited.
        setProperty(page, "ScaleToPagesX", Any(static_cast<sal_Int16>(1)));
        setProperty(page, "ScaleToPagesY", Any(static_cast<sal_Int16>(0)));

        const Reference<css::sheet::XPrintAreas> printAreas(sheetObject, UNO_QUERY_THROW);
        printAreas->setPrintTitleRows(true);
        // The sheet index and the rows are 0-based here: title rows 1 to 2 become rows 0 to 1.
        printAreas->setTitleRows(css::table::CellRangeAddress(
            static_cast<sal_Int16>(sheet - 1), 0, firstTitleRow - 1, 0, lastTitleRow - 1));
    });
}

}  // namespace tallyleaf
