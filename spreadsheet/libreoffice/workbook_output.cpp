// What leaves the office: a printed sheet, a saved .xls file and a PDF file of sheets' pages.
#include <filesystem>
#include <optional>
#include <utility>

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/io/IOException.hpp>
#include <com/sun/star/view/XPrintable.hpp>

#include "spreadsheet/libreoffice/application_state.h"
#include "spreadsheet/libreoffice/office_connection.h"
#include "spreadsheet/libreoffice/uno_strings.h"
#include "spreadsheet/output_file.h"

namespace tallyleaf {

namespace {

namespace fs = std::filesystem;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

std::string printerName(const css::uno::Sequence<css::beans::PropertyValue>& printer) {
    for (const auto& property : printer) {
        rtl::OUString name;
        if (property.Name == toOUString("Name") && (property.Value >>= name)) return toUtf8(name);
    }
    return {};
}

// Shows only the sheets first..last (indexes from 0) for printing or the PDF export, which both
// leave hidden sheets out, and puts every sheet's visibility back afterwards.
class OnlySheetsVisible {
public:
    OnlySheetsVisible(const Reference<css::container::XIndexAccess>& sheets, int first, int last) {
        // At least one sheet stays visible at all times: show the ones to keep first.
        for (int index = first; index <= last; ++index)
            setProperty(properties(sheets, index), "IsVisible", Any(true));
        for (sal_Int32 index = 0; index < sheets->getCount(); ++index) {
            const auto sheet = properties(sheets, index);
            bool visible = true;
            getProperty(sheet, "IsVisible") >>= visible;
            if ((index >= first && index <= last) || !visible) continue;
            setProperty(sheet, "IsVisible", Any(false));
            hidden_.push_back(sheet);
        }
    }
    ~OnlySheetsVisible() {
        for (const auto& sheet : hidden_) {
            try {
                setProperty(sheet, "IsVisible", Any(true));
            } catch (...) {
                return;  // the office is gone; the caller reports that
            }
        }
    }
    OnlySheetsVisible(const OnlySheetsVisible&) = delete;
    OnlySheetsVisible& operator=(const OnlySheetsVisible&) = delete;

private:
    static Reference<css::beans::XPropertySet> properties(
        const Reference<css::container::XIndexAccess>& sheets, sal_Int32 index) {
        return Reference<css::beans::XPropertySet>(sheets->getByIndex(index), UNO_QUERY_THROW);
    }
    std::vector<Reference<css::beans::XPropertySet>> hidden_;
};

}  // namespace

void LibreOfficeApplication::print(int sheet, const std::string& printer) {
    impl_->run([&] {
        impl_->sheetAt(sheet);  // a sheet that does not exist is no printing failure
        const Reference<css::container::XIndexAccess> sheets(impl_->openDocument()->getSheets(),
                                                             UNO_QUERY_THROW);
        const Reference<css::view::XPrintable> printable(impl_->openDocument(), UNO_QUERY_THROW);
        try {
            // The profile prints all sheets (AllSheets), so the hidden ones stay off paper; a
            // hidden document prints only its active sheet otherwise, whatever is chosen.
            const OnlySheetsVisible onlyThis(sheets, sheet - 1, sheet - 1);
            printable->setPrinter(propertyValues({{"Name", Any(toOUString(printer))}}));
            // An unknown queue is ignored without an error and the job would go elsewhere.
            if (printerName(printable->getPrinter()) != printer)
                throw SpreadsheetError(SpreadsheetFailure::unknownPrinter, printer);
            printable->print(propertyValues({{"Wait", Any(true)}}));
        } catch (const css::uno::Exception& exception) {
            throw SpreadsheetError(SpreadsheetFailure::printFailed, printer,
                                   toUtf8(exception.Message));
        }
    });
}

void LibreOfficeApplication::storeAs(const std::string& path, const char* filter,
                                     std::optional<std::pair<int, int>> onlySheets) {
    const auto cannotWrite = [&](const std::string& detail) {
        return SpreadsheetError(SpreadsheetFailure::cannotWrite, path, detail);
    };
    std::error_code error;
    const fs::path target = fs::absolute(path, error).lexically_normal();
    if (path.empty() || error || !target.has_filename()) throw cannotWrite("not a file name");
    if (!fs::is_directory(target.parent_path(), error)) throw cannotWrite("no such folder");
    const auto existing = fs::status(target, error);
    if (fs::is_directory(existing)) throw cannotWrite("a folder of that name exists");
    // A device or a pipe would be replaced by a file of that name, not written to.
    if (fs::exists(existing) && !fs::is_regular_file(existing))
        throw cannotWrite("not a regular file");

    OutputFile output(path);
    const std::string url = fileUrl(fs::absolute(output.path(), error).lexically_normal().string());
    impl_->run([&] {
        std::optional<OnlySheetsVisible> only;
        if (onlySheets) {
            // Sheets that do not exist are no writing failure.
            impl_->sheetAt(onlySheets->first);
            impl_->sheetAt(onlySheets->second);
            const Reference<css::container::XIndexAccess> sheets(impl_->openDocument()->getSheets(),
                                                                 UNO_QUERY_THROW);
            only.emplace(sheets, onlySheets->first - 1, onlySheets->second - 1);
        }
        try {
            Reference<css::frame::XStorable>(impl_->openDocument(), UNO_QUERY_THROW)
                ->storeToURL(toOUString(url),
                             propertyValues({{"FilterName", Any(toOUString(filter))},
                                             {"Overwrite", Any(true)}}));
        } catch (const css::io::IOException& exception) {
            throw cannotWrite(toUtf8(exception.Message));
        }
    });
    output.commit();
}

void LibreOfficeApplication::saveAs(const std::string& path) {
    storeAs(path, "MS Excel 97", std::nullopt);
}

void LibreOfficeApplication::exportPdf(int firstSheet, int lastSheet, const std::string& path) {
    if (lastSheet < firstSheet)
        throw SpreadsheetError(SpreadsheetFailure::operationFailed, "no sheet to export");
    // The PDF filter lays out the pages as printing does, with the same page styles.
    storeAs(path, "calc_pdf_Export", std::pair{firstSheet, lastSheet});
}

}  // namespace tallyleaf
