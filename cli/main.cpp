// tallyleaf-report: the ledger's reports as CSV or as workbooks, for scripts and batch work.
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/descriptor_output.h"
#include "cli/run_report.h"
#include "spreadsheet/libreoffice/libreoffice_application.h"

int main(int argc, char** argv) {
    // A write to an office that has just died must fail and be reported, not end the tool;
    // standard output handles a closed pipe itself (descriptor_output.h).
    std::signal(SIGPIPE, SIG_IGN);
    tallyleaf::cli::DescriptorOutput standardOutput(STDOUT_FILENO);
    std::ostream out(&standardOutput);
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const tallyleaf::CalendarDate today{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};

    return tallyleaf::cli::runReport(arguments, out, std::cerr, today,
                                     tallyleaf::libreOfficeStarter());
}
