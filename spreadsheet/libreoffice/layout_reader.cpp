// Reading back a sheet's column widths and page settings (tests and tools).
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/sheet/XPrintAreas.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>

#include "spreadsheet/libreoffice/application_state.h"

namespace tallyleaf {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

// Runs inside impl_->run and returns the 1-based column's "Width" property in 1/100 mm; sheetAt
// throws operationFailed for a sheet outside 1..count.
int LibreOfficeApplication::columnWidth(int sheet, int column) {
    return impl_->run([&] {
        const auto columns =
            Reference<css::table::XColumnRowRange>(impl_->sheetAt(sheet), UNO_QUERY_THROW)
                ->getColumns();
        // The office counts columns from 0, so column 1 reads index 0; 0 or anything past
        // getCount() fails before getByIndex is reached.
        if (column < 1 || column > columns->getCount())
            throw operationFailed("column " + std::to_string(column));
        // Stays 0 if the property does not extract as sal_Int32.
        sal_Int32 width = 0;
        getProperty(
            Reference<css::beans::XPropertySet>(columns->getByIndex(column - 1), UNO_QUERY_THROW),
            "Width") >>= width;
        return static_cast<int>(width);
    });
}

// Finds the sheet's page style by name in the document's "PageStyles" family, then copies its
// paper size, orientation, header, footer, fit-to-pages counts and repeated title rows into a
// PrintLayout.
PrintLayout LibreOfficeApplication::printLayout(int sheet) {
    return impl_->run([&] {
        const auto sheetObject = impl_->sheetAt(sheet);
        rtl::OUString styleName;
        getProperty(Reference<css::beans::XPropertySet>(sheetObject, UNO_QUERY_THROW),
                    "PageStyle") >>= styleName;
        const auto pageStyles = Reference<css::container::XNameAccess>(
            Reference<css::style::XStyleFamiliesSupplier>(impl_->openDocument(), UNO_QUERY_THROW)
                ->getStyleFamilies()
                ->getByName(rtl::OUString("PageStyles")),
            UNO_QUERY_THROW);
        const Reference<css::beans::XPropertySet> page(pageStyles->getByName(styleName),
                                                       UNO_QUERY_THROW);
        PrintLayout layout;
        css::awt::Size size;
        getProperty(page, "Size") >>= size;
        layout.paperWidth = size.Width;
        layout.paperHeight = size.Height;
        getProperty(page, "IsLandscape") >>= layout.landscape;
        getProperty(page, "HeaderIsOn") >>= layout.header;
        getProperty(page, "FooterIsOn") >>= layout.footer;
        sal_Int16 pages = 0;
        // Assigned only when the Any extracts as sal_Int16; otherwise pagesWide keeps 0, the "not
        // fitted" value.
        if (getProperty(page, "ScaleToPagesX") >>= pages) layout.pagesWide = pages;
        pages = 0;
        if (getProperty(page, "ScaleToPagesY") >>= pages) layout.pagesTall = pages;

        const Reference<css::sheet::XPrintAreas> printAreas(sheetObject, UNO_QUERY_THROW);
        // Title rows are copied only when title-row printing is on, converted from the office's
        // 0-based rows: StartRow 0 and EndRow 1 give rows 1..2. Otherwise both fields stay 0.
        if (printAreas->getPrintTitleRows()) {
            const auto rows = printAreas->getTitleRows();
            layout.firstTitleRow = rows.StartRow + 1;
            layout.lastTitleRow = rows.EndRow + 1;
        }
        return layout;
    });
}

}  // namespace tallyleaf
