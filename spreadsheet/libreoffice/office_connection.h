// Reaching an office over a UNO pipe: the local UNO environment, pipe names, the office's
// command line, and one connection attempt.
#pragma once

#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <string>
#include <vector>

namespace tallyleaf {

// Our own UNO environment, made once per program. Throws css::uno::Exception.
css::uno::Reference<css::uno::XComponentContext> localComponentContext(
    const std::string& programDir);

// A pipe name no other office on this machine uses (a taken name makes an office never accept).
std::string uniquePipeName();

std::vector<std::string> officeArguments(const std::string& profileDirectory,
                                         const std::string& pipeName);

// The office's context when it accepts on `pipeName`, empty while nobody listens there yet.
// Throws css::uno::Exception for any other failure.
css::uno::Reference<css::uno::XComponentContext> tryConnect(
    const css::uno::Reference<css::uno::XComponentContext>& local, const std::string& pipeName);

// file:///… for an absolute path, every byte outside the unreserved set percent-encoded (so a
// Japanese path reaches the office as UTF-8).
std::string fileUrl(const std::string& absolutePath);

}  // namespace tallyleaf
