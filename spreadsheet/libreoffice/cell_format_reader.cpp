// Reading back how one cell looks, in our own terms (tests and tools).
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSheetCellRange.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/CellJustifyMethod.hpp>
#include <com/sun/star/table/CellVertJustify.hpp>
#include <com/sun/star/table/CellVertJustify2.hpp>
#include <com/sun/star/text/XTextFieldsSupplier.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XNumberFormatTypes.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include "spreadsheet/libreoffice/application_state.h"
#include "spreadsheet/libreoffice/border_lines.h"
#include "spreadsheet/libreoffice/uno_strings.h"

namespace tallyleaf {

namespace {

using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

// A property that holds no BorderLine2 leaves the line at its defaults, whose zero width comes
// back as no border.
CellBorderLine borderOf(const Reference<css::beans::XPropertySet>& cell, const char* name) {
    css::table::BorderLine2 line;
    getProperty(cell, name) >>= line;
    return cellBorderLine(line);
}

bool partOfMergedArea(const Reference<css::sheet::XSpreadsheet>& sheet,
                      const Reference<css::table::XCellRange>& cell) {
    // The cursor grows to the whole merged area, also from a covered cell inside it.
    const Reference<css::sheet::XSheetCellCursor> cursor =
        sheet->createCursorByRange(Reference<css::sheet::XSheetCellRange>(cell, UNO_QUERY_THROW));
    cursor->collapseToMergedArea();
    const auto area =
        Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)->getRangeAddress();
    // A cell outside any merged area collapses to itself alone; any larger area means it is
    // merged.
    return area.StartColumn != area.EndColumn || area.StartRow != area.EndRow;
}

std::string formatCode(const Reference<css::sheet::XSpreadsheetDocument>& document, sal_Int32 key) {
    const auto formats =
        Reference<css::util::XNumberFormatsSupplier>(document, UNO_QUERY_THROW)->getNumberFormats();
    const auto properties = formats->getByKey(key);
    css::lang::Locale locale;
    getProperty(properties, "Locale") >>= locale;
    // The standard format's code is localised ("General", "G/標準"); name it one way.
    const sal_Int32 standard = Reference<css::util::XNumberFormatTypes>(formats, UNO_QUERY_THROW)
                                   ->getStandardFormat(css::util::NumberFormat::NUMBER, locale);
    // Compared by key, so the standard format reads "General" in any office locale.
    if (key == standard) return "General";
    rtl::OUString code;
    getProperty(properties, "FormatString") >>= code;
    return toUtf8(code);
}

std::string linkTargetOf(const Reference<css::table::XCell>& cell) {
    const Reference<css::text::XTextFieldsSupplier> supplier(cell, UNO_QUERY);
    // A cell that offers no text fields has no link.
    if (!supplier.is()) return {};
    const auto fields = supplier->getTextFields()->createEnumeration();
    while (fields->hasMoreElements()) {
        const Reference<css::beans::XPropertySet> field(fields->nextElement(), UNO_QUERY);
        rtl::OUString url;
        // The first field with a non-empty URL wins; fields without one are passed over.
        if (field.is() && (getProperty(field, "URL") >>= url) && !url.isEmpty()) return toUtf8(url);
    }
    return {};
}

}  // namespace

CellFormat LibreOfficeApplication::cellFormat(int sheet, int row, int column) {
    return impl_->run([&] {
        const auto sheetObject = impl_->sheetAt(sheet);
        // Row and column are 1-based here, as the range takes them.
        const auto range = impl_->rangeAt(sheet, CellRange::cell(row, column));
        const Reference<css::beans::XPropertySet> cell(range, UNO_QUERY_THROW);

        CellFormat format;
        format.top = borderOf(cell, "TopBorder2");
        format.bottom = borderOf(cell, "BottomBorder2");
        format.left = borderOf(cell, "LeftBorder2");
        format.right = borderOf(cell, "RightBorder2");
        format.merged = partOfMergedArea(sheetObject, range);
        // A property that cannot be read keeps the value CellFormat gave the field.
        getProperty(cell, "ShrinkToFit") >>= format.shrinkToFit;
        sal_Int16 indent = 0;
        getProperty(cell, "ParaIndent") >>= indent;
        format.indent = indent;

        css::table::CellHoriJustify horizontal = css::table::CellHoriJustify_STANDARD;
        getProperty(cell, "HoriJustify") >>= horizontal;
        sal_Int32 method = css::table::CellJustifyMethod::AUTO;
        getProperty(cell, "HoriJustifyMethod") >>= method;
        format.horizontallyCentered = horizontal == css::table::CellHoriJustify_CENTER;
        // Plain justified text is neither centered nor distributed.
        format.horizontallyDistributed = horizontal == css::table::CellHoriJustify_BLOCK &&
                                         method == css::table::CellJustifyMethod::DISTRIBUTE;

        // Older documents hand back the enum, newer ones the CellVertJustify2 constant.
        const Any vertical = getProperty(cell, "VertJustify");
        sal_Int32 verticalValue = css::table::CellVertJustify2::STANDARD;
        css::table::CellVertJustify verticalEnum;
        // When neither form can be extracted, verticallyCentered keeps its default.
        if (vertical >>= verticalEnum)
            format.verticallyCentered = verticalEnum == css::table::CellVertJustify_CENTER;
        else if (vertical >>= verticalValue)
            format.verticallyCentered = verticalValue == css::table::CellVertJustify2::CENTER;

        sal_Int32 key = 0;
        getProperty(cell, "NumberFormat") >>= key;
        format.numberFormat = formatCode(impl_->openDocument(), key);
        // getCellByPosition is 0-based and takes the column first.
        format.linkTarget = linkTargetOf(sheetObject->getCellByPosition(column - 1, row - 1));
        float height = 0;
        float weight = 0;
        getProperty(cell, "CharHeight") >>= height;
        getProperty(cell, "CharWeight") >>= weight;
        format.fontHeight = height;
        // Semibold and anything heavier reads as bold.
        format.bold = weight >= css::awt::FontWeight::SEMIBOLD;
        return format;
    });
}

}  // namespace tallyleaf
