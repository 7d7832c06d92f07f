// Starting and ending, opening workbooks, and the cell values.
#include "spreadsheet/libreoffice/libreoffice_application.h"

#include <filesystem>
#include <variant>

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/io/IOException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/util/CloseVetoException.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include "spreadsheet/libreoffice/application_state.h"
#include "spreadsheet/libreoffice/office_connection.h"
#include "spreadsheet/libreoffice/uno_strings.h"
#include "spreadsheet/template_files.h"

namespace tallyleaf {

namespace fs = std::filesystem;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

// --- shared helpers -------------------------------------------------------------------------

SpreadsheetError operationFailed(const std::string& what) {
    return SpreadsheetError(SpreadsheetFailure::operationFailed, what);
}

Sequence<css::beans::PropertyValue> propertyValues(
    const std::vector<std::pair<std::string, Any>>& values) {
    std::vector<css::beans::PropertyValue> properties;
    for (const auto& [name, value] : values) {
        css::beans::PropertyValue property;
        property.Name = toOUString(name);
        property.Value = value;
        properties.push_back(property);
    }
    return Sequence<css::beans::PropertyValue>(properties.data(),
                                               static_cast<sal_Int32>(properties.size()));
}

void setProperty(const Reference<css::beans::XPropertySet>& object, const std::string& name,
                 const Any& value) {
    object->setPropertyValue(toOUString(name), value);
}

Any getProperty(const Reference<css::beans::XPropertySet>& object, const std::string& name) {
    return object->getPropertyValue(toOUString(name));
}

namespace {

// The filter the office read the file with, e.g. "MS Excel 97"; empty when it does not say.
std::string filterName(const Reference<css::lang::XComponent>& component) {
    const Reference<css::frame::XModel> model(component, UNO_QUERY);
    if (!model.is()) return {};
    for (const auto& argument : model->getArgs()) {
        rtl::OUString filter;
        if (argument.Name == toOUString("FilterName") && (argument.Value >>= filter))
            return toUtf8(filter);
    }
    return {};
}

}  // namespace

// --- Impl -----------------------------------------------------------------------------------

const Reference<css::sheet::XSpreadsheetDocument>& LibreOfficeApplication::Impl::openDocument()
    const {
    if (!document.is()) throw operationFailed("no workbook is open");
    return document;
}

int LibreOfficeApplication::Impl::sheetCount() const {
    const Reference<css::container::XIndexAccess> sheets(openDocument()->getSheets(),
                                                         UNO_QUERY_THROW);
    return static_cast<int>(sheets->getCount());
}

Reference<css::sheet::XSpreadsheet> LibreOfficeApplication::Impl::sheetAt(int sheet) const {
    const Reference<css::container::XIndexAccess> sheets(openDocument()->getSheets(),
                                                         UNO_QUERY_THROW);
    if (sheet < 1 || sheet > sheets->getCount()) {
        throw operationFailed("sheet " + std::to_string(sheet) + " of " +
                              std::to_string(sheets->getCount()));
    }
    return Reference<css::sheet::XSpreadsheet>(sheets->getByIndex(sheet - 1), UNO_QUERY_THROW);
}

std::string LibreOfficeApplication::Impl::sheetName(int sheet) const {
    return toUtf8(Reference<css::container::XNamed>(sheetAt(sheet), UNO_QUERY_THROW)->getName());
}

Reference<css::table::XCellRange> LibreOfficeApplication::Impl::rangeAt(
    int sheet, const CellRange& range) const {
    if (range.firstRow < 1 || range.firstColumn < 1 || range.lastRow < range.firstRow ||
        range.lastColumn < range.firstColumn) {
        throw operationFailed("invalid range " + std::to_string(range.firstRow) + "," +
                              std::to_string(range.firstColumn) + ":" +
                              std::to_string(range.lastRow) + "," +
                              std::to_string(range.lastColumn));
    }
    // Outside the sheet the office throws IndexOutOfBoundsException: operationFailed.
    return sheetAt(sheet)->getCellRangeByPosition(range.firstColumn - 1, range.firstRow - 1,
                                                  range.lastColumn - 1, range.lastRow - 1);
}

Reference<css::beans::XPropertySet> LibreOfficeApplication::Impl::rangeProperties(
    int sheet, const CellRange& range) const {
    return Reference<css::beans::XPropertySet>(rangeAt(sheet, range), UNO_QUERY_THROW);
}

void LibreOfficeApplication::Impl::load(const std::string& templatePath) {
    closeDocument();
    const bool asTemplate = !templatePath.empty();
    const auto notWorkbook = [&](const std::string& detail) {
        return SpreadsheetError(SpreadsheetFailure::templateNotWorkbook, templatePath, detail);
    };
    std::vector<std::pair<std::string, Any>> arguments{
        {"Hidden", Any(true)},
        // Templates come from the working directory, where anyone may have put a workbook:
        // nothing in one may run or reach out when it opens.
        {"MacroExecutionMode", Any(css::document::MacroExecMode::NEVER_EXECUTE)},
        {"UpdateDocMode", Any(css::document::UpdateDocMode::NO_UPDATE)},
    };
    // A template is never written back: AsTemplate leaves no lock file and refuses store().
    // (ReadOnly would refuse filling it too.)
    if (asTemplate) arguments.emplace_back("AsTemplate", Any(true));
    std::error_code error;
    const std::string url =
        asTemplate ? fileUrl(fs::absolute(templatePath, error).lexically_normal().string())
                   : "private:factory/scalc";
    Reference<css::lang::XComponent> component;
    try {
        component = Reference<css::frame::XComponentLoader>(session.desktop(), UNO_QUERY_THROW)
                        ->loadComponentFromURL(toOUString(url), toOUString("_blank"), 0,
                                               propertyValues(arguments));
    } catch (const css::lang::IllegalArgumentException& exception) {
        // The office's type detection found nothing it can open there.
        if (asTemplate) throw notWorkbook(toUtf8(exception.Message));
        throw;
    } catch (const css::io::IOException& exception) {
        if (asTemplate) throw notWorkbook(toUtf8(exception.Message));
        throw;
    }
    Reference<css::sheet::XSpreadsheetDocument> loaded(component, UNO_QUERY);
    // A file the office reads as something else (a text, a drawing) opens as no workbook, or as
    // a workbook imported by another filter; neither is the template the output is built on.
    const std::string filter = loaded.is() && asTemplate ? filterName(component) : "";
    if (!loaded.is() || (asTemplate && !filter.starts_with("MS Excel"))) {
        if (const Reference<css::util::XCloseable> closeable{component, UNO_QUERY}; closeable.is())
            closeable->close(true);
        if (asTemplate) throw notWorkbook(loaded.is() ? "read as " + filter : "no workbook");
        throw operationFailed("not a spreadsheet: " + url);
    }
    // Row heights follow the contents on every write otherwise: several times slower in bulk.
    setProperty(Reference<css::beans::XPropertySet>(loaded, UNO_QUERY_THROW),
                "IsAdjustHeightEnabled", Any(false));
    // Nobody undoes an output's writes; keeping undo copies makes every call dearer, the more
    // so the more sheets the workbook has.
    setProperty(Reference<css::beans::XPropertySet>(loaded, UNO_QUERY_THROW), "IsUndoEnabled",
                Any(false));
    document = loaded;
}

void LibreOfficeApplication::Impl::closeDocument() {
    if (!document.is()) return;
    const Reference<css::util::XCloseable> closeable(document, UNO_QUERY);
    document.clear();
    try {
        if (closeable.is()) closeable->close(true);
    } catch (const css::util::CloseVetoException&) {
        // Someone still holds it; ownership passed to them and the office ends it on exit.
    }
}

// --- LibreOfficeApplication -----------------------------------------------------------------

std::unique_ptr<LibreOfficeApplication> LibreOfficeApplication::start(
    const OfficeOptions& options) {
    return std::unique_ptr<LibreOfficeApplication>(
        new LibreOfficeApplication(std::make_unique<Impl>(options)));
}

LibreOfficeApplication::LibreOfficeApplication(std::unique_ptr<Impl> impl)
    : impl_(std::move(impl)) {}

LibreOfficeApplication::~LibreOfficeApplication() {
    try {
        quit();
    } catch (...) {
        // quit() does not throw; a destructor must not either.
    }
}

void LibreOfficeApplication::quit() {
    if (impl_->quitDone) return;
    impl_->quitDone = true;
    try {
        impl_->run([&] { impl_->closeDocument(); });
    } catch (const SpreadsheetError&) {
        // The office is gone already or refused; ending it below covers both.
    }
    impl_->document.clear();
    impl_->session.end();
}

pid_t LibreOfficeApplication::processId() const { return impl_->session.processId(); }

void LibreOfficeApplication::openTemplate(const std::string& path) {
    checkTemplateFile(path);
    impl_->run([&] { impl_->load(path); });
}

void LibreOfficeApplication::newWorkbook() {
    impl_->run([&] { impl_->load({}); });
}

int LibreOfficeApplication::sheetCount() {
    return impl_->run([&] { return impl_->sheetCount(); });
}

std::string LibreOfficeApplication::sheetName(int sheet) {
    return impl_->run([&] { return impl_->sheetName(sheet); });
}

void LibreOfficeApplication::writeValues(int sheet, int row, int column, const CellBlock& values) {
    if (values.rows <= 0 || values.columns <= 0) return;
    if (values.cells.size() !=
        static_cast<std::size_t>(values.rows) * static_cast<std::size_t>(values.columns))
        throw operationFailed("a block's cells do not match its size");
    impl_->run([&] {
        const auto range = impl_->rangeAt(sheet, CellRange::rows(row, row + values.rows - 1, column,
                                                                 column + values.columns - 1));
        Sequence<Sequence<Any>> data(values.rows);
        Sequence<Any>* rows = data.getArray();
        for (int r = 0; r < values.rows; ++r) {
            Sequence<Any> line(values.columns);
            Any* cells = line.getArray();
            for (int c = 0; c < values.columns; ++c) {
                const CellValue& value = values.at(r, c);
                // A text goes in as a text: setDataArray never parses it as a number or date.
                if (const auto* text = std::get_if<std::string>(&value))
                    cells[c] <<= toOUString(*text);
                else
                    cells[c] <<= std::get<double>(value);
            }
            rows[r] = line;
        }
        Reference<css::sheet::XCellRangeData>(range, UNO_QUERY_THROW)->setDataArray(data);
    });
}

CellBlock LibreOfficeApplication::readValues(int sheet, const CellRange& range) {
    return impl_->run([&] {
        const auto data =
            Reference<css::sheet::XCellRangeData>(impl_->rangeAt(sheet, range), UNO_QUERY_THROW)
                ->getDataArray();
        CellBlock block(range.rowCount(), range.columnCount());
        for (int r = 0; r < block.rows && r < data.getLength(); ++r) {
            const Sequence<Any>& line = data[r];
            for (int c = 0; c < block.columns && c < line.getLength(); ++c) {
                double number = 0;
                rtl::OUString text;
                // An empty cell comes back as an empty text.
                if (line[c] >>= number)
                    block.at(r, c) = number;
                else if (line[c] >>= text)
                    block.at(r, c) = toUtf8(text);
            }
        }
        return block;
    });
}

CellValue LibreOfficeApplication::readValue(int sheet, int row, int column) {
    return readValues(sheet, CellRange::cell(row, column)).at(0, 0);
}

SpreadsheetStarter libreOfficeStarter(OfficeOptions options) {
    return [options]() -> std::unique_ptr<SpreadsheetApplication> {
        return LibreOfficeApplication::start(options);
    };
}

}  // namespace tallyleaf
