#include "spreadsheet/libreoffice/border_lines.h"

#include <com/sun/star/table/BorderLineStyle.hpp>

namespace tallyleaf {

namespace {

namespace LineStyle = css::table::BorderLineStyle;

// Line widths in 1/100 mm. The .xls filter writes a solid line up to 18 as a hairline and one
// of 35 to 53 as a thin line; a double line survives only as DOUBLE_THIN of at most 53. The
// widest hairline is the one that still shows on a printed page.
constexpr sal_uInt32 kHairlineWidth = 18;
constexpr sal_uInt32 kThinWidth = 35;
constexpr sal_uInt32 kDoubleWidth = 35;
constexpr sal_uInt32 kWidestHairline = 18;
// Black, which is what the .xls filter saves the office's automatic colour as anyway: a headless
// office prints automatic-coloured lines in the background colour, so they never show on paper.
constexpr sal_Int32 kLineColor = 0x000000;

}  // namespace

css::table::BorderLine2 officeBorderLine(BorderLine line) {
    css::table::BorderLine2 result;
    result.Color = kLineColor;
    if (line.style == BorderStyle::doubleLine) {
        result.LineStyle = LineStyle::DOUBLE_THIN;
        result.LineWidth = kDoubleWidth;
    } else {
        result.LineStyle = LineStyle::SOLID;
        result.LineWidth = line.weight == BorderWeight::hairline ? kHairlineWidth : kThinWidth;
        result.OuterLineWidth = static_cast<sal_Int16>(result.LineWidth);
    }
    return result;
}

CellBorderLine cellBorderLine(const css::table::BorderLine2& line) {
    CellBorderLine result;
    const sal_uInt32 width = line.LineWidth != 0
                                 ? line.LineWidth
                                 : static_cast<sal_uInt32>(line.OuterLineWidth +
                                                           line.InnerLineWidth + line.LineDistance);
    if (line.LineStyle == LineStyle::NONE || width == 0) return result;
    result.present = true;
    if (line.LineStyle == LineStyle::DOUBLE || line.LineStyle == LineStyle::DOUBLE_THIN) {
        result.line.style = BorderStyle::doubleLine;
        result.line.weight = BorderWeight::hairline;  // ignored for a double line
    } else {
        result.line.style = BorderStyle::continuous;
        result.line.weight = width <= kWidestHairline ? BorderWeight::hairline : BorderWeight::thin;
    }
    return result;
}

}  // namespace tallyleaf
