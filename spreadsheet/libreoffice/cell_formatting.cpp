// How cells look: number formats, borders, merging, alignment, indent, fonts.
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/table/CellHoriJustify.hpp>
#include <com/sun/star/table/CellJustifyMethod.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/CellVertJustify2.hpp>
#include <com/sun/star/table/TableBorder2.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/util/XMergeable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include "spreadsheet/libreoffice/application_state.h"
#include "spreadsheet/libreoffice/border_lines.h"
#include "spreadsheet/libreoffice/cell_formatting.h"
#include "spreadsheet/libreoffice/uno_strings.h"

namespace tallyleaf {

using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

css::lang::Locale formatCodeLocale() {
    // An en-US locale makes the office read codes with English separators.
    return css::lang::Locale(toOUString("en"), toOUString("US"), rtl::OUString());
}

void LibreOfficeApplication::setNumberFormat(int sheet, const CellRange& range,
                                             const std::string& format) {
    impl_->run([&] {
        const auto formats =
            Reference<css::util::XNumberFormatsSupplier>(impl_->openDocument(), UNO_QUERY_THROW)
                ->getNumberFormats();
        // Codes are read with English separators ("#,##0"), whatever the office's locale.
        const rtl::OUString code = toOUString(format);
        // An existing key is reused; -1 means the code is not in the document yet, so it is added
        // once.
        sal_Int32 key = formats->queryKey(code, formatCodeLocale(), false);
        if (key == -1) key = formats->addNew(code, formatCodeLocale());
        // The key is written to the range's properties, so the format applies to all of its cells.
        setProperty(impl_->rangeProperties(sheet, range), "NumberFormat", Any(key));
    });
}

namespace {

// Lines not marked valid are left as they are, so `top` and `bottom` add one edge of the
// rectangle's outline and keep every other line.
css::table::TableBorder2 tableBorder(BorderEdges edges, BorderLine line) {
    const css::table::BorderLine2 officeLine = officeBorderLine(line);
    css::table::TableBorder2 border;
    // With `top` or `bottom` only that edge is valid; `all` also sets the inner lines between
    // cells, so every cell is framed.
    if (edges == BorderEdges::all || edges == BorderEdges::top) {
        border.TopLine = officeLine;
        border.IsTopLineValid = true;
    }
    if (edges == BorderEdges::all || edges == BorderEdges::bottom) {
        border.BottomLine = officeLine;
        border.IsBottomLineValid = true;
    }
    if (edges == BorderEdges::all) {
        border.LeftLine = border.RightLine = officeLine;
        border.HorizontalLine = border.VerticalLine = officeLine;
        border.IsLeftLineValid = border.IsRightLineValid = true;
        border.IsHorizontalLineValid = border.IsVerticalLineValid = true;
    }
    return border;
}

}  // namespace

void LibreOfficeApplication::setBorders(int sheet, const CellRange& range, BorderEdges edges,
                                        BorderLine line) {
    impl_->run([&] {
        // One property write frames the whole range as a single rectangle.
        setProperty(impl_->rangeProperties(sheet, range), "TableBorder2",
                    Any(tableBorder(edges, line)));
    });
}

void LibreOfficeApplication::setBordersEach(int sheet, const std::vector<CellRange>& ranges,
                                            BorderEdges edges, BorderLine line) {
    // An empty list does nothing, not even the check for the sheet.
    if (ranges.empty()) return;
    impl_->run([&] {
        impl_->sheetAt(sheet);  // refuses a sheet that is not there
        const Reference<css::sheet::XSheetCellRangeContainer> container(
            Reference<css::lang::XMultiServiceFactory>(impl_->openDocument(), UNO_QUERY_THROW)
                ->createInstance(toOUString("com.sun.star.sheet.SheetCellRanges")),
            UNO_QUERY_THROW);
        std::vector<css::table::CellRangeAddress> addresses;
        addresses.reserve(ranges.size());
        for (const CellRange& range : ranges) {
            // The addresses are built here rather than through rangeAt, so 1-based bounds and
            // order are checked by hand; the first bad range refuses the whole list.
            if (range.firstRow < 1 || range.firstColumn < 1 || range.lastRow < range.firstRow ||
                range.lastColumn < range.firstColumn)
                throw operationFailed("invalid range in a list of " +
                                      std::to_string(ranges.size()));
            // Made 0-based in the order sheet, first column, first row, last column, last row.
            // Example: sheet 1, rows 2–3, columns 1–4 gives (0, 0, 1, 3, 2).
            addresses.emplace_back(static_cast<sal_Int16>(sheet - 1), range.firstColumn - 1,
                                   range.firstRow - 1, range.lastColumn - 1, range.lastRow - 1);
        }
        // false keeps overlapping or adjoining ranges from being joined, so each rectangle keeps
        // its own outline.
        container->addRangeAddresses(
            css::uno::Sequence<css::table::CellRangeAddress>(
                addresses.data(), static_cast<sal_Int32>(addresses.size())),
            false);
        // The office draws the outline of each rectangle of the list, as setBorders would.
        setProperty(Reference<css::beans::XPropertySet>(container, UNO_QUERY_THROW), "TableBorder2",
                    Any(tableBorder(edges, line)));
    });
}

void LibreOfficeApplication::merge(int sheet, const CellRange& range) {
    impl_->run([&] {
        // The whole range becomes one cell.
        Reference<css::util::XMergeable>(impl_->rangeAt(sheet, range), UNO_QUERY_THROW)
            ->merge(true);
    });
}

void LibreOfficeApplication::setHorizontalAlignment(int sheet, const CellRange& range,
                                                    HorizontalAlignment alignment) {
    impl_->run([&] {
        const auto properties = impl_->rangeProperties(sheet, range);
        // Excel's "distributed" is the office's justified with the distribute method.
        const bool distributed = alignment == HorizontalAlignment::distributed;
        // Every alignment other than distributed is written as centered.
        setProperty(properties, "HoriJustify",
                    Any(distributed ? css::table::CellHoriJustify_BLOCK
                                    : css::table::CellHoriJustify_CENTER));
        // The method is reset to automatic, so a range once distributed loses it when centered.
        setProperty(properties, "HoriJustifyMethod",
                    Any(distributed ? css::table::CellJustifyMethod::DISTRIBUTE
                                    : css::table::CellJustifyMethod::AUTO));
    });
}

void LibreOfficeApplication::setVerticalAlignment(int sheet, const CellRange& range,
                                                  VerticalAlignment /*alignment: center*/) {
    impl_->run([&] {
        // Always centered; the CellVertJustify2 constant is written, the form cellFormat also
        // reads.
        setProperty(impl_->rangeProperties(sheet, range), "VertJustify",
                    Any(css::table::CellVertJustify2::CENTER));
    });
}

void LibreOfficeApplication::setShrinkToFit(int sheet, const CellRange& range) {
    impl_->run(
        [&] { setProperty(impl_->rangeProperties(sheet, range), "ShrinkToFit", Any(true)); });
}

void LibreOfficeApplication::setIndent(int sheet, const CellRange& range) {
    impl_->run([&] {
        const auto properties = impl_->rangeProperties(sheet, range);
        setProperty(properties, "ParaIndent", Any(kIndentWidth));
        // Excel indents only left, right or distributed cells; make a default one left-aligned,
        // as Excel's own indent button does.
        css::table::CellHoriJustify horizontal = css::table::CellHoriJustify_STANDARD;
        // An alignment that cannot be read, or the standard one, becomes left; an explicit
        // alignment is kept.
        if (!(getProperty(properties, "HoriJustify") >>= horizontal) ||
            horizontal == css::table::CellHoriJustify_STANDARD)
            setProperty(properties, "HoriJustify", Any(css::table::CellHoriJustify_LEFT));
    });
}

void LibreOfficeApplication::setFont(int sheet, const CellRange& range, double heightPoints,
                                     bool bold) {
    impl_->run([&] {
        const auto properties = impl_->rangeProperties(sheet, range);
        // The office takes heights as float points.
        const auto height = static_cast<float>(heightPoints);
        const float weight = bold ? css::awt::FontWeight::BOLD : css::awt::FontWeight::NORMAL;
        // Japanese text is set in the Asian font, which has properties of its own.
        for (const char* suffix : {"", "Asian", "Complex"}) {
            setProperty(properties, std::string("CharHeight") + suffix, Any(height));
            setProperty(properties, std::string("CharWeight") + suffix, Any(weight));
        }
        // Row heights do not follow the contents by themselves (see load()).
        const auto rows =
            Reference<css::table::XColumnRowRange>(impl_->rangeAt(sheet, range), UNO_QUERY_THROW)
                ->getRows();
        // OptimalHeight makes the rows grow or shrink to the new font height.
        setProperty(Reference<css::beans::XPropertySet>(rows, UNO_QUERY_THROW), "OptimalHeight",
                    Any(true));
    });
}

}  // namespace tallyleaf
