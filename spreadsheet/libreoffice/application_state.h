// What a LibreOfficeApplication holds: the running office and the open workbook, and the
// lookups every operation starts with. Shared by the files that implement the operations.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/uno/Any.hxx>
#include <com/sun/star/uno/Sequence.hxx>

#include "spreadsheet/libreoffice/libreoffice_application.h"
#include "spreadsheet/libreoffice/office_session.h"

namespace tallyleaf {

struct LibreOfficeApplication::Impl {
    explicit Impl(const OfficeOptions& options) : session(options) {}

    template <typename Operation>
    auto run(Operation&& operation) -> decltype(operation()) {
        return session.run(std::forward<Operation>(operation));
    }

    // Each of these throws SpreadsheetError(operationFailed) for a workbook not open or a
    // sheet or cell outside it; call them inside run().
    const css::uno::Reference<css::sheet::XSpreadsheetDocument>& openDocument() const;
    int sheetCount() const;
    css::uno::Reference<css::sheet::XSpreadsheet> sheetAt(int sheet) const;
    std::string sheetName(int sheet) const;
    css::uno::Reference<css::table::XCellRange> rangeAt(int sheet, const CellRange& range) const;
    css::uno::Reference<css::beans::XPropertySet> rangeProperties(int sheet,
                                                                  const CellRange& range) const;

    // Opens the workbook at `templatePath` as a template, or a new one when it is empty.
    // Throws SpreadsheetError(templateNotWorkbook) for a template that loads as no workbook.
    void load(const std::string& templatePath);
    void closeDocument();

    OfficeSession session;
    css::uno::Reference<css::sheet::XSpreadsheetDocument> document;
    bool quitDone = false;
};

css::uno::Sequence<css::beans::PropertyValue> propertyValues(
    const std::vector<std::pair<std::string, css::uno::Any>>& values);

void setProperty(const css::uno::Reference<css::beans::XPropertySet>& object,
                 const std::string& name, const css::uno::Any& value);
css::uno::Any getProperty(const css::uno::Reference<css::beans::XPropertySet>& object,
                          const std::string& name);

SpreadsheetError operationFailed(const std::string& what);

}  // namespace tallyleaf
