/*
 * Sets up this process's side of a UNO pipe connection to an office started separately.
 * localComponentContext bootstraps the local UNO environment once and keeps it for the program's
 * life. uniquePipeName and officeArguments supply the pipe name and command line the office is
 * launched with, and tryConnect must then be given that same pipe name. tryConnect makes a single
 * attempt and returns an empty reference while nothing listens yet, so a caller can retry until
 * the office accepts. fileUrl turns absolute paths, such as the profile directory, into file URLs.
 */
#include "spreadsheet/libreoffice/office_connection.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include "spreadsheet/libreoffice/uno_strings.h"

namespace tallyleaf {

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::XComponentContext;

Reference<XComponentContext> localComponentContext(const std::string& programDir) {
    // The lock makes the first bootstrap happen once even when several threads start offices at
    // the same time; later calls return that context whatever programDir they pass.
    static std::mutex mutex;
    // Kept for the program's life: tearing UNO down in static destruction order crashes.
    static Reference<XComponentContext>* context = nullptr;
    std::lock_guard lock(mutex);
    if (!context) {
        // Without it the local context lacks the office's types and the first call crashes.
        if (!std::getenv("URE_BOOTSTRAP")) {
            rtl::Bootstrap::set(
                toOUString("URE_BOOTSTRAP"),
                toOUString("vnd.sun.star.pathname:" + programDir + "/fundamentalrc"));
        }
        context =
            new Reference<XComponentContext>(cppu::defaultBootstrap_InitialComponentContext());
    }
    return *context;
}

std::string uniquePipeName() {
    static std::atomic<unsigned> counter{0};
    // The pid separates processes, and the counter separates calls within one process even inside
    // a single clock tick.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return "tallyleaf-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(static_cast<unsigned long long>(now) % 1000000007ULL);
}

std::vector<std::string> officeArguments(const std::string& profileDirectory,
                                         const std::string& pipeName) {
    return {
        "--headless",
        "--invisible",
        "--nologo",
        "--norestore",
        "--nolockcheck",
        "--nodefault",
        "-env:UserInstallation=" + fileUrl(profileDirectory),
        "--accept=pipe,name=" + pipeName + ";urp;StarOffice.ComponentContext",
    };
}

Reference<XComponentContext> tryConnect(const Reference<XComponentContext>& local,
                                        const std::string& pipeName) {
    const auto resolver = css::bridge::UnoUrlResolver::create(local);
    try {
        return Reference<XComponentContext>(
            resolver->resolve(
                toOUString("uno:pipe,name=" + pipeName + ";urp;StarOffice.ComponentContext")),
            UNO_QUERY);
    } catch (const css::connection::NoConnectException&) {
        // Only NoConnectException means "not listening yet"; every other exception reaches the
        // caller.
        return {};
    }
}

std::string fileUrl(const std::string& absolutePath) {
    static const char* const hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : absolutePath) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 0x0F];
        }
    }
    return url;
}

}  // namespace tallyleaf
